/*
 * Turns a design's accrual into entry times and entered shares. entry_time maps a uniform draw to
 * a calendar entry time for the simulation. accrual_shape copies the accrual into double, and
 * entered_by reads back from it the share of subjects entered by a time, for the expected-count
 * model. Both paths treat a piece count of 0 or 1 as uniform entry over the accrual period and
 * otherwise walk the pieces, with ends indexed from 0 and rates from 1. control_count splits a
 * trial's subjects by the allocation ratio.
 */
#include "model/accrual_entry.h"

#include <cmath>

namespace gsd {

namespace {

// Cumulative subjects (up to a common factor) at the end of piece i.
double cumulative_at_end(const KeyedItems& k, int i) {
  // Sums rate times piece length over pieces 1..i; rates 2, 1 with ends 0, 3, 5 give 2*3 + 1*2 = 8
  // at i = 2.
  double total = 0.0;
  for (int j = 1; j <= i; ++j) {
    total += static_cast<double>(k.accrual_rates[j]) *
             (static_cast<double>(k.accrual_ends[j]) - static_cast<double>(k.accrual_ends[j - 1]));
  }
  return total;
}

}  // namespace

float entry_time(const Design& design, float u) {
  const KeyedItems& k = design.keyed;
  if (k.accrual_piece_count <= 1) {
    return static_cast<float>(static_cast<double>(u) * static_cast<double>(design.accrual_period));
  }
  // The target is a share u of the total; in the example above u = 0.5 gives 4, reached inside
  // piece 1 at 0 + 4/2 = 2.
  const double target = static_cast<double>(u) * cumulative_at_end(k, k.accrual_piece_count);
  double before = 0.0;
  for (int i = 1; i <= k.accrual_piece_count; ++i) {
    const double start = k.accrual_ends[i - 1];
    const double rate = k.accrual_rates[i];
    const double after = before + rate * (static_cast<double>(k.accrual_ends[i]) - start);
    // The last piece takes any target not reached earlier, so rounding in u cannot run past the
    // final piece.
    if (target < after || i == k.accrual_piece_count) {
      // A zero, negative or NaN rate returns the piece's start instead of dividing by it.
      if (!(rate > 0.0)) return static_cast<float>(start);
      return static_cast<float>(start + (target - before) / rate);
    }
    before = after;
  }
  return design.accrual_period;
}

AccrualShape accrual_shape(const Design& design) {
  AccrualShape shape;
  const KeyedItems& k = design.keyed;
  if (k.accrual_piece_count <= 1) {
    shape.piece_count = 1;
    // A nonpositive or NaN period becomes 0, which entered_by reads as every subject entered at
    // any t > 0.
    shape.ends[1] = design.accrual_period > 0.0f ? design.accrual_period : 0.0;
    shape.rates[1] = 1.0;
    return shape;
  }
  shape.piece_count = k.accrual_piece_count;
  for (int i = 1; i <= k.accrual_piece_count; ++i) {
    shape.ends[i] = k.accrual_ends[i];
    shape.rates[i] = k.accrual_rates[i];
  }
  return shape;
}

double entered_by(const AccrualShape& a, double t) {
  // Times at or before 0, and NaN, give 0.
  if (!(t > 0.0)) return 0.0;
  if (a.piece_count == 1) {
    if (!(t < a.ends[1])) return 1.0;
    return t / a.ends[1];
  }
  double total = 0.0;
  for (int i = 1; i <= a.piece_count; ++i) total += a.rates[i] * (a.ends[i] - a.ends[i - 1]);
  double before = 0.0;
  for (int i = 1; i <= a.piece_count; ++i) {
    if (t < a.ends[i]) return (before + a.rates[i] * (t - a.ends[i - 1])) / total;
    before += a.rates[i] * (a.ends[i] - a.ends[i - 1]);
  }
  return 1.0;
}

int control_count(const Design& design, int subjects) {
  const double ratio = design.keyed.allocation_ratio;
  // ceil(x - 0.5) rounds halves down: at ratio 1, 7 subjects give ceil(3.0) = 3 controls and 8
  // give ceil(3.5) = 4.
  return static_cast<int>(std::ceil(static_cast<double>(subjects) / (1.0 + ratio) - 0.5));
}

}  // namespace gsd
