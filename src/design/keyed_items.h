#pragma once

#include "design/capacities.h"

namespace gsd {

// The most pieces a piecewise accrual may have.
inline constexpr int kAccrualPieceCapacity = 20;

// What a crossover does to a subject's event time.
enum class CrossoverModel {
  // The other group's event time at the subject's own quantile, as if on
  // the other treatment from entry (redrawn until past the crossover time).
  kSameQuantile = 1,
  // From the crossover time on, the other group's hazard: the residual time
  // from the other group's curve conditioned on surviving to the crossover,
  // continuous there.
  kHazardSwitch = 2,
};

// The items of a design that only keyed designs (files, or R's named
// arguments) can give: the positional file has no line for them. A
// positional design leaves every one at its default here, which gives
// exactly the run the positional file describes.
struct KeyedItems {
  // Event-driven looks: look i of a trial happens when the trial's
  // look_events(i)-th event (both groups together) occurs, or at max_time
  // when that comes first. All 0 for calendar looks; the design's look
  // times then hold the expected calendar times of the targets under the
  // design's alternative.
  int look_events[kLookCapacity + 1] = {};
  float max_time = 0.0f;

  // Treatment subjects per control subject: of N subjects, N / (1 + ratio)
  // rounded to the nearest whole number (a half down) are control subjects.
  float allocation_ratio = 1.0f;

  // Piecewise accrual: subjects enter at accrual_rates(i) per time unit up
  // to accrual_ends(i) (piece i runs from accrual_ends(i - 1), the first
  // from 0), until the trial's subjects have entered; 0 pieces is the
  // uniform accrual of the design's period and rate. The design's accrual
  // period is then the last end, and its rate the one that gives the
  // subjects in that period (so subject_count is unchanged).
  int accrual_piece_count = 0;
  float accrual_ends[kAccrualPieceCapacity + 1] = {};
  float accrual_rates[kAccrualPieceCapacity + 1] = {};

  CrossoverModel crossover_model = CrossoverModel::kSameQuantile;

  // Loss to follow-up given as an exponential hazard per time unit (control,
  // treatment; 0 where a curve or nothing is given); the censoring curves
  // hold it as one point.
  float loss_rate[2] = {};

  bool operator==(const KeyedItems&) const = default;
};

}  // namespace gsd
