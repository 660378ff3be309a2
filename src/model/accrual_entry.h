#pragma once

#include "design/design.h"

namespace gsd {

// The accrual of a design: subjects enter uniformly over [0, accrual_period]
// or, with accrual pieces (KeyedItems), at each piece's rate up to its end.

// The entry time of a subject whose uniform draw is u: the u-quantile of the
// accrual distribution. Without pieces, or with one, it is u times the
// accrual period, evaluated in double and rounded to float (the draw of the
// uniform accrual, bit for bit); with pieces, the time at which a share u of
// the accrual's subjects has entered, in double.
float entry_time(const Design& design, float u);

// The shape of the accrual in double: one piece of the accrual period (its
// rate does not matter for shares), or the design's pieces.
struct AccrualShape {
  int piece_count = 0;
  double ends[kAccrualPieceCapacity + 1] = {};   // ends(0) = 0
  double rates[kAccrualPieceCapacity + 1] = {};  // relative rates
};

AccrualShape accrual_shape(const Design& design);

// The share of a trial's subjects entered by calendar time t: t / A within
// the accrual period A, 1 after it, 0 before 0 (A = 0: all enter at 0); with
// pieces, the accrual's cumulative subjects at t over its total.
double entered_by(const AccrualShape& accrual, double t);

// The number of a trial's `subjects` in the control group: subjects / (1 +
// allocation ratio) rounded to the nearest whole number, a half down (so 1:1
// gives half of an even number, and the smaller half of an odd one).
int control_count(const Design& design, int subjects);

}  // namespace gsd
