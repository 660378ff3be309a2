#pragma once

#include <string>

#include "design/capacities.h"
#include "design/design.h"
#include "design/design_layout.h"
#include "text/input_error.h"

namespace gsd {

// The items of one design as given, before any default or correction: what
// the value lines of a positional design file hold, and what the keys of a
// keyed design (a file, or R's named arguments) stand for. Every route in
// fills this form and hands it to complete_design, which applies the
// defaults, notes and refusals once for all of them.
//
// A 0 (an empty name) asks for the item's default, as on the positional
// file. Lists are indexed from 1 and hold as many values as their count
// asks for once the count has taken its default. Each item of the layout
// carries its place: the line it was read on, or the key that gave it.
// Items that only keyed designs can give (the positional file has no line
// for them) are in `keyed`, already complete, with their keys.
struct DesignItems {
  int method_code = 0;
  std::string report_name;
  int seed = 0;
  int look_count = 0;
  float look_times[kLookCapacity + 1] = {};
  int stat_count = 0;
  float rho[kStatCapacity + 1] = {};
  float tau[kStatCapacity + 1] = {};
  int sim_count = 0;
  float alpha = 0.0f;
  int sides = 0;
  float error_split[kLookCapacity + 1] = {};
  float b = 0.0f;
  float critical_values[kLookCapacity + 1] = {};
  int use_function_code = 0;
  int baseline_count = 0;
  float baseline_times[kCurveCapacity + 1] = {};
  float baseline_survival[kCurveCapacity + 1] = {};
  float accrual_period = 0.0f;
  float accrual_rate = 0.0f;
  int interval_count = 0;
  float cutpoints[kIntervalCapacity + 1] = {};
  float alternative_mode = 0.0f;
  float treatment_values[kIntervalCapacity + 1] = {};
  int censoring_count[2] = {};  // control, treatment
  float censoring_times[2][kCurveCapacity + 1] = {};
  float censoring_survival[2][kCurveCapacity + 1] = {};
  int crossover_count[2] = {};  // drop-in, drop-out
  float crossover_times[2][kListCapacity + 1] = {};
  float crossover_probs[2][kListCapacity + 1] = {};

  KeyedItems keyed;

  InputPlace places[kDesignItemCount];

  const InputPlace& place(DesignItem item) const { return places[static_cast<int>(item)]; }
  InputPlace& place(DesignItem item) { return places[static_cast<int>(item)]; }
};

// The places of a keyed design's items: each item's key from the layout.
void place_items_by_key(DesignItems& items);

}  // namespace gsd
