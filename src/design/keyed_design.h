#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/design_items.h"
#include "design/method.h"

namespace gsd {

// A design given item by item by name: what a keyed design file (TOML) or a
// call with named arguments holds. Every key is here under its own name; an
// omitted key is an empty optional or an empty list. It holds the values as
// given: nothing is checked or defaulted until check_keyed_design and
// read_keyed_design. All times share the user's one time unit.
//
// A keyed design gives the items of a design (design_items.h) as the
// positional file does, and the one completion of the items gives the same
// notes, defaults, summary and report for both.

// Points (time, survival) of a survival curve after its origin (0, 1).
struct KeyedCurve {
  std::vector<float> times;
  std::vector<float> survival;

  bool operator==(const KeyedCurve&) const = default;
};

// One weighted log-rank statistic, weight S^rho (1 - S)^tau.
struct KeyedStatistic {
  float rho = 0.0f;
  float tau = 0.0f;

  bool operator==(const KeyedStatistic&) const = default;
};

// A drop-in or drop-out list: times after entry and the probability of
// crossing over at each.
struct KeyedCrossover {
  std::vector<float> times;
  std::vector<float> probabilities;

  bool operator==(const KeyedCrossover&) const = default;
};

// The method and use-function codes of the positional file (design/method.h).
using BoundaryMethod = Method;
using SpendingFunction = UseFunction;

struct KeyedDesign {
  std::string report;  // required
  std::optional<long long> seed;
  std::optional<long long> trials;
  std::optional<float> alpha;
  std::optional<long long> sides;

  // [looks]: calendar times, or event targets with the longest a trial runs.
  std::vector<float> look_times;
  std::vector<long long> look_events;
  std::optional<float> max_time;

  std::vector<KeyedStatistic> statistics;  // none: one log-rank statistic

  // [boundary]
  std::optional<BoundaryMethod> method;
  std::optional<SpendingFunction> spending;
  std::optional<float> b;
  std::vector<float> error_split;
  std::vector<float> critical_values;

  // [control]: points, or the median of an exponential curve.
  std::optional<KeyedCurve> control;
  std::optional<float> control_median;

  // [treatment]: one constant hazard ratio, piecewise hazard ratios with
  // their cut points, or the treatment group's own curve.
  std::optional<float> hazard_ratio;
  std::vector<float> hazard_ratios;
  std::vector<float> cuts;
  std::optional<KeyedCurve> treatment;

  // [allocation]: treatment subjects per control subject.
  std::optional<float> allocation_ratio;

  // [accrual]: one uniform period with a rate or a number of subjects, or
  // pieces of given durations and rates (the last duration may be
  // infinite), optionally up to a number of subjects.
  std::optional<float> accrual_period;
  std::optional<long long> subjects;
  std::optional<float> accrual_rate;
  std::vector<float> accrual_durations;
  std::vector<float> accrual_rates;

  // [censoring.control], [censoring.treatment]: a curve, an exponential
  // rate, or a probability of loss by a time ([p, t]); omitted means no
  // loss.
  std::optional<KeyedCurve> control_censoring;
  std::optional<KeyedCurve> treatment_censoring;
  std::optional<float> loss_rate[2];   // control, treatment
  std::vector<float> dropout[2];       // [p, t]

  // [crossover]: an omitted list means no crossover.
  std::optional<KeyedCrossover> drop_in;
  std::optional<KeyedCrossover> drop_out;
  std::optional<CrossoverModel> crossover_model;

  bool operator==(const KeyedDesign&) const = default;
};

// Key names as they appear in keyed files and messages.
const char* boundary_method_name(BoundaryMethod method);
const char* spending_function_name(SpendingFunction function);
const char* crossover_model_name(CrossoverModel model);

// Refuses, with InputError naming the key, a keyed design that no positional
// design can stand for: a missing report, values out of range, lists of the
// wrong length, keys that exclude each other given together, keys that need
// another key without it.
void check_keyed_design(const KeyedDesign& keyed);

// The accrual rate that gives exactly `subjects` subjects in `period`: N /
// period rounded to single precision, raised one single-precision step at a
// time until rate x period, rounded to single precision and truncated, is N.
float rate_for_subjects(long long subjects, float period);

// The 145-line positional design that a checked keyed design stands for
// (positional_text of its items). Event-driven looks, which the positional
// file cannot hold, have placeholder look times max_time * i / K there.
std::string classic_design_text(const KeyedDesign& keyed);

// The items a checked keyed design gives, each placed at its key (the key
// that gave it: control.median for a curve made from a median, say). An
// omitted key leaves its item at 0, which asks for the item's default as a
// 0 on the positional file does.
DesignItems design_items_of(const KeyedDesign& keyed);

// Checks the keyed design and completes its items (complete_design.h: the
// notes of the defaults on `console`, `on_report_name` once the report name
// is complete). Every refusal names the key.
void read_keyed_design(const KeyedDesign& keyed, std::FILE* console, Design& design,
                       const std::function<void(const Design&)>& on_report_name);

}  // namespace gsd
