/*
 * Checks a keyed design and turns it into the DesignItems the positional reader fills, so
 * complete_design applies the same defaults and refusals to both. check_keyed_design refuses any
 * broken key with an InputError placed at that key; design_items_of then maps the keys onto items,
 * building curves from a median or a loss rate and an accrual from pieces or a subject count, and
 * sets each item's place to the key it came from. read_keyed_design runs the check, the
 * conversion, a silent completion and then the real one; classic_design_text writes the converted
 * items as positional text instead.
 */
#include "design/keyed_design.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "design/complete_design.h"
#include "design/positional_text.h"
#include "design/design_template.h"
#include "text/json_writer.h"
#include "text/list_input.h"
#include "text/discard_stream.h"

namespace gsd {

namespace {

// The look times of a design whose looks are not given (the positional
// default) and the accrual period and rate of omitted accrual keys.
constexpr float kDefaultLastLook = 10.0f;
// Used for both period and rate when their keys are omitted, so an omitted accrual gives 10 x 10 =
// 100 subjects per trial.
constexpr float kDefaultAccrual = 10.0f;

// Every refusal of this file goes through here, placed at the key rather than at a line.
[[noreturn]] void refuse(std::string_view key, const std::string& what) {
  throw InputError(InputPlace::at_key(std::string(key)), what);
}

std::string real_text(float value) { return shortest_real(value); }

// Message example: 25 times for a capacity of 20 reads "25 values are given, but at most 20 points
// are supported".
void check_count(std::string_view key, std::size_t count, int capacity, std::string_view what) {
  if (count > static_cast<std::size_t>(capacity)) {
    refuse(key, std::to_string(count) + " values are given, but at most " +
                    std::to_string(capacity) + " " + std::string(what) + " are supported");
  }
}

void check_same_length(std::string_view key, std::size_t count, std::string_view other,
                       std::size_t other_count) {
  if (count != other_count) {
    refuse(key, std::to_string(count) + " values are given, but " + std::string(other) +
                    " has " + std::to_string(other_count) + "; one is needed for each");
  }
}

// The negated comparison also refuses NaN, which fails every ordering test; the other checks below
// use the same form.
void check_positive(std::string_view key, float value) {
  if (!(value > 0.0f)) refuse(key, real_text(value) + " is given, but it must be positive");
}

void check_each_positive(std::string_view key, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!(values[i] > 0.0f)) {
      refuse(key, "value " + std::to_string(i + 1) + " is " + real_text(values[i]) +
                      ", but each must be positive");
    }
  }
}

// Strictly increasing: {1, 1} is refused at value 2, naming value 1 as 1.
void check_increasing(std::string_view key, const std::vector<float>& values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (!(values[i] > values[i - 1])) {
      refuse(key, "value " + std::to_string(i + 1) + " is " + real_text(values[i]) +
                      ", but the values must increase (value " + std::to_string(i) + " is " +
                      real_text(values[i - 1]) + ")");
    }
  }
}

// Closed interval: 0 and 1 are both accepted.
void check_fractions(std::string_view key, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!(values[i] >= 0.0f && values[i] <= 1.0f)) {
      refuse(key, "value " + std::to_string(i + 1) + " is " + real_text(values[i]) +
                      ", but each must lie in [0, 1]");
    }
  }
}

// The positional reader replaces every time of a list whose last time is
// at most these by equally spaced times (and a hazard ratio at most
// kSmallestHazardRatio by 1, a critical value below kSmallestBound by
// 1.96): keyed values never ask for that.
constexpr float kSmallestCurveTime = 1e-10f;
// Censoring curves use their own, larger threshold; check_loss passes it to check_curve.
constexpr float kSmallestCensoringTime = 1e-8f;
constexpr float kSmallestHazardRatio = 1e-10f;
constexpr float kSmallestBound = 1e-5f;
// check_keyed_design requires alpha strictly above this and below 1.
constexpr float kSmallestAlpha = 1e-10f;
// The smallest survival value a curve holds: a last value at most this
// becomes this (with a note), so a value before the last must not be
// below it, or the curve would rise at its end.
constexpr float kSmallestSurvival = 1e-5f;

// An empty list passes; only the last time is tested, since check_increasing already orders the
// rest.
void check_last_time(std::string_view key, const std::vector<float>& times, float smallest) {
  if (!times.empty() && !(times.back() > smallest)) {
    refuse(key, "the last value is " + real_text(times.back()) + ", but it must exceed " +
                    real_text(smallest) + " (a smaller one asks for equally spaced times)");
  }
}

// `reason` ends the message, telling what a value at or below `smallest` would have asked for on
// the positional route.
void check_each_above(std::string_view key, const std::vector<float>& values, float smallest,
                      std::string_view reason) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!(values[i] > smallest)) {
      refuse(key, "value " + std::to_string(i + 1) + " is " + real_text(values[i]) +
                      ", but each must exceed " + real_text(smallest) + " (" + std::string(reason) + ")");
    }
  }
}

// Times after the origin, increasing, the last above `smallest_time`, with
// survival probabilities in (0, 1] that never increase.
void check_curve(std::string_view table, const KeyedCurve& curve, std::string_view times_key,
                 float smallest_time = kSmallestCurveTime) {
  // For table "control" and times key "times" the keys named in refusals are "control.times" and
  // "control.survival".
  const std::string times = std::string(table) + "." + std::string(times_key);
  const std::string survival = std::string(table) + ".survival";
  // When both lists are missing the times are reported first.
  if (curve.times.empty()) refuse(times, "missing: " + survival + " needs the times of its points");
  if (curve.survival.empty()) refuse(survival, "missing: " + times + " needs a survival value for each");
  check_count(times, curve.times.size(), kCurveCapacity, "points");
  check_same_length(survival, curve.survival.size(), times, curve.times.size());
  check_each_positive(times, curve.times);
  check_increasing(times, curve.times);
  check_last_time(times, curve.times, smallest_time);
  for (std::size_t i = 0; i < curve.survival.size(); ++i) {
    const float s = curve.survival[i];
    // Zero is refused because survival must stay positive; 1 is allowed.
    if (!(s > 0.0f && s <= 1.0f)) {
      refuse(survival, "value " + std::to_string(i + 1) + " is " + real_text(s) +
                           ", but a survival probability must lie in (0, 1]");
    }
    // Equal neighbours are allowed: survival may stay flat but never rise.
    if (i > 0 && s > curve.survival[i - 1]) {
      refuse(survival, "value " + std::to_string(i + 1) + " is " + real_text(s) +
                           ", but survival must not increase (value " + std::to_string(i) +
                           " is " + real_text(curve.survival[i - 1]) + ")");
    }
    // Only a value before the last is held to the floor: {0.5, 0.000001} passes, while {0.000001,
    // 0.000001} is refused at value 1.
    if (i + 1 < curve.survival.size() && s < kSmallestSurvival) {
      refuse(survival, "value " + std::to_string(i + 1) + " is " + real_text(s) +
                           ", but only the last value may lie below 1e-05 (the smallest "
                           "survival the design holds, which a last value below it becomes)");
    }
  }
}

// Unlike a curve, crossover times may be 0 and need not increase; probabilities lie in [0, 1].
void check_crossover(std::string_view key, const KeyedCrossover& list) {
  const std::string times = std::string(key) + ".times";
  const std::string probabilities = std::string(key) + ".probabilities";
  if (list.times.empty()) refuse(times, "missing: " + probabilities + " needs the times of its entries");
  if (list.probabilities.empty()) {
    refuse(probabilities, "missing: " + times + " needs a probability for each");
  }
  check_count(times, list.times.size(), kListCapacity, "entries");
  check_same_length(probabilities, list.probabilities.size(), times, list.times.size());
  for (std::size_t i = 0; i < list.times.size(); ++i) {
    if (!(list.times[i] >= 0.0f)) {
      refuse(times, "value " + std::to_string(i + 1) + " is " + real_text(list.times[i]) +
                        ", but a time after entry must not be negative");
    }
  }
  check_fractions(probabilities, list.probabilities);
}

[[noreturn]] void refuse_both(std::string_view first, std::string_view second) {
  refuse(first, "given together with " + std::string(second) +
                    ", but the two exclude each other; give one of them");
}

// The number of looks the design gives (0 when [looks] is omitted).
int given_look_count(const KeyedDesign& k) {
  // Events take the place of times when given; check_looks refuses the two together.
  return static_cast<int>(!k.look_events.empty() ? k.look_events.size() : k.look_times.size());
}

// K after the positional default: an omitted [looks] is one look.
int look_count(const KeyedDesign& k) {
  // Needed wherever a per-look list's length is checked, since an omitted [looks] still has one
  // look.
  const int count = given_look_count(k);
  return count > 0 ? count : 1;
}

// The time the last look stands for: the median and hazard_ratio keys
// describe the curves up to it.
float last_look_time(const KeyedDesign& k) {
  // Requires looks.max_time whenever looks.events is given, which check_looks enforces before any
  // caller reaches here.
  if (!k.look_events.empty()) return *k.max_time;
  if (!k.look_times.empty()) return k.look_times.back();
  return kDefaultLastLook;
}

float accrual_period(const KeyedDesign& k) {
  return k.accrual_period ? *k.accrual_period : kDefaultAccrual;
}

// A subject count wins over the rate key: the rate is derived so that rate x period gives the
// subjects.
float accrual_rate(const KeyedDesign& k) {
  if (k.subjects) return rate_for_subjects(*k.subjects, accrual_period(k));
  return k.accrual_rate ? *k.accrual_rate : kDefaultAccrual;
}

// Rate x period as the design input and the trial generation count them.
long long subjects_per_trial(float rate, float period) {
  // The product is rounded to single precision first and then truncated, so 99.99 counts as 99;
  // products of 1e15 or more become LLONG_MAX instead of overflowing the cast.
  const double product =
      static_cast<float>(static_cast<double>(rate) * static_cast<double>(period));
  return product < 1e15 ? static_cast<long long>(product) : LLONG_MAX;
}

// The accrual a keyed design gives: the subjects per trial, the period
// and rate the design holds, and the pieces of a piecewise accrual (none
// for one uniform period), ended where the subjects have entered.
struct Accrual {
  long long subjects = 0;
  float period = 0.0f;
  float rate = 0.0f;
  int piece_count = 0;
  // Indexed from 1 up to piece_count; ends are times since the start of accrual, not durations.
  float ends[kAccrualPieceCapacity + 1] = {};
  float rates[kAccrualPieceCapacity + 1] = {};
};

// Pieces exclude the period and rate keys, need both lists of equal length, positive durations
// (inf counts as positive) and non-negative rates.
void check_pieces(const KeyedDesign& k) {
  if (k.accrual_period) refuse_both("accrual.durations", "accrual.period");
  if (k.accrual_rate) refuse_both("accrual.rates", "accrual.rate");
  if (k.accrual_durations.empty()) {
    refuse("accrual.durations", "missing: accrual.rates needs the duration of each piece");
  }
  if (k.accrual_rates.empty()) {
    refuse("accrual.rates", "missing: accrual.durations needs the rate of each piece");
  }
  check_count("accrual.durations", k.accrual_durations.size(), kAccrualPieceCapacity, "pieces");
  check_same_length("accrual.rates", k.accrual_rates.size(), "accrual.durations",
                    k.accrual_durations.size());
  check_each_positive("accrual.durations", k.accrual_durations);
  for (std::size_t i = 0; i < k.accrual_rates.size(); ++i) {
    if (!(k.accrual_rates[i] >= 0.0f)) {
      refuse("accrual.rates", "value " + std::to_string(i + 1) + " is " +
                                  real_text(k.accrual_rates[i]) + ", but a rate must not be negative");
    }
  }
  // Without a subject count an open-ended last piece would never stop accruing.
  if (std::isinf(k.accrual_durations.back()) && !k.subjects) {
    refuse("accrual.durations", "the last piece is open-ended (inf), which needs accrual.subjects "
                                "to end the accrual");
  }
}

// Example: durations {2, 3}, rates {10, 20}, 50 subjects. Piece 1 holds 20, below 50, so it ends
// at 2 with total 20; piece 2 could hold 60, and 20 + 60 reaches 50, so it is cut at 2 + (50 - 20)
// / 20 = 3.5. The period is 3.5.
Accrual accrual_of(const KeyedDesign& k) {
  Accrual a;
  // No piece keys: one uniform period, its subjects counted as the trial generation counts them.
  if (k.accrual_durations.empty() && k.accrual_rates.empty()) {
    a.period = accrual_period(k);
    a.rate = accrual_rate(k);
    a.subjects = subjects_per_trial(a.rate, a.period);
    return a;
  }
  check_pieces(k);
  const std::size_t P = k.accrual_durations.size();
  double total = 0.0;
  double start = 0.0;
  for (std::size_t i = 0; i < P; ++i) {
    const double d = k.accrual_durations[i];
    const double r = k.accrual_rates[i];
    const double capacity = r * d;  // inf for an open-ended piece of positive rate
    // The piece that reaches the subject count is cut at the moment the last subject enters; a
    // zero-rate piece never reaches it.
    if (k.subjects && r > 0.0 && total + capacity >= static_cast<double>(*k.subjects)) {
      ++a.piece_count;
      a.ends[a.piece_count] = static_cast<float>(start + (static_cast<double>(*k.subjects) - total) / r);
      a.rates[a.piece_count] = k.accrual_rates[i];
      total = static_cast<double>(*k.subjects);
      break;
    }
    // Reached only without a reaching piece; an open-ended piece stops the walk before its
    // infinite length is added.
    if (std::isinf(d)) break;  // a last piece at rate 0 never ends the accrual
    ++a.piece_count;
    start += d;
    total += capacity;
    a.ends[a.piece_count] = static_cast<float>(start);
    a.rates[a.piece_count] = k.accrual_rates[i];
  }
  // With a subject count the pieces must reach it; reaching it exactly keeps the given count.
  if (k.subjects) {
    if (total < static_cast<double>(*k.subjects)) {
      refuse("accrual.subjects", std::to_string(*k.subjects) + " is given, but the pieces accrue " +
                                     shortest_real(total) + " subjects; lengthen the pieces or "
                                     "give inf as the last duration");
    }
    a.subjects = *k.subjects;
  } else {
    // Without a subject count the total is floored: durations {2, 3} with rates {10, 20} accrue 20
    // + 60 = 80 subjects.
    a.subjects = total < 1e15 ? static_cast<long long>(std::floor(total)) : LLONG_MAX;
    if (a.subjects < 1) {
      refuse("accrual.rates", "the pieces accrue " + shortest_real(total) +
                                  " subjects, but a trial needs at least 1");
    }
  }
  // The last end with a positive rate closes the accrual.
  while (a.piece_count > 1 && a.rates[a.piece_count] == 0.0f) --a.piece_count;
  // Trailing pieces of rate 0 were dropped above, so the period ends at the last positive-rate
  // piece: durations {2, 3} with rates {10, 0} end at 2, not 5.
  a.period = a.ends[a.piece_count];
  // The single rate that gives the subjects over the whole period; 0 when the subjects exceed the
  // capacity, which check_accrual then refuses.
  a.rate = a.subjects <= kSubjectCapacity ? rate_for_subjects(a.subjects, a.period) : 0.0f;
  return a;
}

// The name must be non-empty, at most kReportNameLength characters, without '/', control
// characters or DEL, and neither "." nor "..".
void check_report(const std::string& name) {
  if (name.empty()) {
    refuse("report", "missing: the name of the report file is required "
                     "(a plain file name of at most 12 characters)");
  }
  if (name.size() > static_cast<std::size_t>(kReportNameLength)) {
    refuse("report", "\"" + name + "\" has " + std::to_string(name.size()) +
                         " characters, but at most " + std::to_string(kReportNameLength) +
                         " are allowed");
  }
  for (const char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || u < 0x20 || u == 0x7f) {
      refuse("report", "\"" + name +
                           "\" must be a plain file name in the current directory "
                           "(no '/' and no control characters)");
    }
  }
  // A trailing blank is refused because the Design keeps the name with trailing blanks removed,
  // which would name another file.
  if (name == "." || name == ".." || name.back() == ' ') {
    refuse("report", "\"" + name + "\" is not a file name");
  }
}

// Looks come as times or as event targets, never both; looks.max_time belongs to event targets and
// is required by them.
void check_looks(const KeyedDesign& k) {
  if (!k.look_times.empty() && !k.look_events.empty()) refuse_both("looks.times", "looks.events");
  if (!k.look_events.empty() && !k.max_time) {
    refuse("looks.max_time", "missing: event-driven looks (looks.events) need the longest "
                             "time a trial may run");
  }
  if (k.max_time && k.look_events.empty()) {
    refuse("looks.max_time", "given without looks.events; it is the time limit of "
                             "event-driven looks");
  }
  if (!k.look_times.empty()) {
    check_count("looks.times", k.look_times.size(), kLookCapacity, "looks");
    check_each_positive("looks.times", k.look_times);
    check_increasing("looks.times", k.look_times);
  }
  if (!k.look_events.empty()) {
    check_count("looks.events", k.look_events.size(), kLookCapacity, "looks");
    check_positive("looks.max_time", *k.max_time);
    // The accrual was already checked by check_accrual, which check_keyed_design runs before this,
    // so accrual_of cannot refuse here.
    const long long subjects = accrual_of(k).subjects;
    for (std::size_t i = 0; i < k.look_events.size(); ++i) {
      const long long events = k.look_events[i];
      const std::string value = "value " + std::to_string(i + 1) + " is " + std::to_string(events);
      // Targets must be at least 1, strictly increasing and no more than the subjects of one
      // trial.
      if (events < 1) refuse("looks.events", value + ", but an event target must be at least 1");
      if (i > 0 && events <= k.look_events[i - 1]) {
        refuse("looks.events", value + ", but the targets must increase (value " +
                                   std::to_string(i) + " is " +
                                   std::to_string(k.look_events[i - 1]) + ")");
      }
      if (events > subjects) {
        refuse("looks.events", value + ", but a trial has only " + std::to_string(subjects) +
                                   " subjects");
      }
    }
  }
}

// K is 1 when no looks are given. An omitted error split is allowed unless the error-split method
// has more than one look, since a single look's split defaults to alpha.
void check_boundary(const KeyedDesign& k) {
  const int K = look_count(k);
  const std::string per_look = "one per look (" + std::to_string(K) + ")";
  if (!k.error_split.empty()) {
    if (k.error_split.size() != static_cast<std::size_t>(K)) {
      refuse("boundary.error_split", std::to_string(k.error_split.size()) +
                                         " values are given, but " + per_look + " is needed");
    }
    check_fractions("boundary.error_split", k.error_split);
  } else if (k.method == BoundaryMethod::kErrorSplit && K > 1) {
    refuse("boundary.error_split", "missing: method \"error-split\" needs the type-I error "
                                   "spent at each look, " + per_look);
  }
  if (!k.critical_values.empty()) {
    if (k.critical_values.size() != static_cast<std::size_t>(K)) {
      refuse("boundary.critical_values", std::to_string(k.critical_values.size()) +
                                             " values are given, but " + per_look + " is needed");
    }
    // A critical value below 1e-05 would ask the completion for its default of 1.96, so keyed
    // values are held above it.
    for (std::size_t i = 0; i < k.critical_values.size(); ++i) {
      if (!(k.critical_values[i] >= kSmallestBound)) {
        refuse("boundary.critical_values",
               "value " + std::to_string(i + 1) + " is " + real_text(k.critical_values[i]) +
                   ", but each must be at least 1e-05 (a smaller one means 1.96)");
      }
    }
  }
}

// The treatment group comes one way only: one hazard ratio, piecewise cuts with ratios, or a
// survival curve.
void check_treatment(const KeyedDesign& k) {
  const bool piecewise = !k.hazard_ratios.empty() || !k.cuts.empty();
  // The message names whichever piecewise key is present, preferring hazard_ratios.
  if (k.hazard_ratio && piecewise) {
    refuse_both("treatment.hazard_ratio",
                k.hazard_ratios.empty() ? "treatment.cuts" : "treatment.hazard_ratios");
  }
  if (k.hazard_ratio && k.treatment) refuse_both("treatment.hazard_ratio", "treatment.times");
  if (piecewise && k.treatment) {
    refuse_both(k.hazard_ratios.empty() ? "treatment.cuts" : "treatment.hazard_ratios",
                "treatment.times");
  }
  if (k.hazard_ratio) {
    // A one-value list reuses the per-value check and its message.
    check_each_above("treatment.hazard_ratio", {*k.hazard_ratio}, kSmallestHazardRatio,
                     "a smaller one means 1");
  }
  if (piecewise) {
    if (k.cuts.empty()) {
      refuse("treatment.cuts", "missing: treatment.hazard_ratios needs the right end of each "
                               "interval");
    }
    if (k.hazard_ratios.empty()) {
      refuse("treatment.hazard_ratios", "missing: treatment.cuts needs a hazard ratio for each "
                                        "interval");
    }
    check_count("treatment.cuts", k.cuts.size(), kIntervalCapacity, "intervals");
    check_same_length("treatment.hazard_ratios", k.hazard_ratios.size(), "treatment.cuts",
                      k.cuts.size());
    check_each_positive("treatment.cuts", k.cuts);
    check_increasing("treatment.cuts", k.cuts);
    check_last_time("treatment.cuts", k.cuts, kSmallestCurveTime);
    check_each_above("treatment.hazard_ratios", k.hazard_ratios, kSmallestHazardRatio,
                     "a smaller one means 1");
  }
  if (k.treatment) check_curve("treatment", *k.treatment, "times");
}

// A subject count excludes the rate key and needs a period unless pieces are given; the subject
// count itself must lie in [1, kSubjectCapacity].
void check_accrual(const KeyedDesign& k) {
  const bool pieces = !k.accrual_durations.empty() || !k.accrual_rates.empty();
  if (k.subjects && k.accrual_rate) refuse_both("accrual.subjects", "accrual.rate");
  if (k.subjects && !k.accrual_period && !pieces) {
    refuse("accrual.period", "missing: accrual.subjects needs the length of the accrual period");
  }
  if (k.accrual_period) check_positive("accrual.period", *k.accrual_period);
  if (k.accrual_rate) check_positive("accrual.rate", *k.accrual_rate);
  if (k.subjects && (*k.subjects < 1 || *k.subjects > kSubjectCapacity)) {
    refuse("accrual.subjects", std::to_string(*k.subjects) + " is given, but from 1 to " +
                                   std::to_string(kSubjectCapacity) + " are supported");
  }
  // For pieces this also runs check_pieces, so their refusals come from here.
  const Accrual a = accrual_of(k);
  if (pieces) {
    if (a.subjects > kSubjectCapacity) {
      refuse("accrual.rates", "the pieces accrue " + std::to_string(a.subjects) +
                                  " subjects per trial, but at most " +
                                  std::to_string(kSubjectCapacity) + " are supported");
    }
    return;
  }
  // The period is present here, since a subject count without pieces needs it; the refusal comes
  // when rate_for_subjects found no single-precision rate whose product truncates to the exact
  // count.
  if (k.subjects && a.subjects != *k.subjects) {
    refuse("accrual.subjects", "no single-precision accrual rate gives exactly " +
                                   std::to_string(*k.subjects) + " subjects in the period " +
                                   real_text(*k.accrual_period) + "; give accrual.rate instead");
  }
  if (a.subjects > kSubjectCapacity) {
    // Beyond what a whole number shows, the product is given as a real.
    const std::string count =
        a.subjects < LLONG_MAX
            ? std::to_string(a.subjects)
            : shortest_real(static_cast<double>(accrual_rate(k)) *
                            static_cast<double>(accrual_period(k)));
    refuse("accrual.rate", "rate x period gives " + count + " subjects per trial, but at most " +
                               std::to_string(kSubjectCapacity) + " are supported");
  }
}

// Loss to follow-up of one group: a curve, an exponential rate or a
// probability of loss by a time, at most one of them.
void check_loss(const KeyedDesign& k, int group) {
  // Loss comes as a curve, a rate or a [p, t] pair, at most one per group.
  const std::string path = group == 0 ? "censoring.control" : "censoring.treatment";
  const std::optional<KeyedCurve>& curve = group == 0 ? k.control_censoring : k.treatment_censoring;
  const bool rate = k.loss_rate[group].has_value();
  const bool dropout = !k.dropout[group].empty();
  if (curve && rate) refuse_both(path + ".rate", path + ".times");
  if (curve && dropout) refuse_both(path + ".dropout", path + ".times");
  if (rate && dropout) refuse_both(path + ".rate", path + ".dropout");
  if (curve) check_curve(path, *curve, "times", kSmallestCensoringTime);
  if (rate) check_positive(path + ".rate", *k.loss_rate[group]);
  if (dropout) {
    const std::vector<float>& d = k.dropout[group];
    // Exactly two values: p first, then t.
    if (d.size() != 2) {
      refuse(path + ".dropout", std::to_string(d.size()) + " values are given, but [p, t] is "
                                "needed: the probability p of loss by time t");
    }
    // The open interval keeps the hazard derived from p finite and positive.
    if (!(d[0] > 0.0f && d[0] < 1.0f)) {
      refuse(path + ".dropout", "the probability " + real_text(d[0]) + " must lie in (0, 1)");
    }
    if (!(d[1] > 0.0f)) refuse(path + ".dropout", "the time " + real_text(d[1]) + " must be positive");
  }
}

// --- The items ------------------------------------------------------------

// No loss to follow-up: one point at time 1 with survival 1.
const KeyedCurve kNoLoss{{1.0f}, {1.0f}};

// Writes from entry 1 on; the size was checked against the target's capacity before conversion.
void set_list(float* to, const std::vector<float>& from) {
  for (std::size_t i = 0; i < from.size(); ++i) to[i + 1] = from[i];
}

int count_of(std::size_t size) { return static_cast<int>(size); }

// The exponential curve of median M as 20 points equally spaced up to the
// last look: x_i = i t / 20, S_i = 0.5^(x_i / M), each in double and rounded
// once. A single point (M, 0.5) would give the trials the same curve, but
// the null variance integrates only up to the last baseline point, with the
// event density constant between points.
KeyedCurve exponential_curve(float median, float last_look) {
  // A point at x = M has survival 0.5 and one at x = 2M has 0.25.
  KeyedCurve curve;
  for (int i = 1; i <= kCurveCapacity; ++i) {
    // Each time is computed from i in double rather than by summing steps, so the last time equals
    // last_look exactly.
    const double x = static_cast<double>(i) * static_cast<double>(last_look) / kCurveCapacity;
    curve.times.push_back(static_cast<float>(x));
    curve.survival.push_back(static_cast<float>(std::pow(0.5, x / static_cast<double>(median))));
  }
  return curve;
}

// Marks the items a derived key stands for, so refusals of the completion name that key instead of
// the layout's.
void place(DesignItems& items, std::initializer_list<DesignItem> which, const char* key) {
  for (const DesignItem item : which) items.place(item) = InputPlace::at_key(key);
}

}  // namespace

// Requires a design that passed check_keyed_design. Omitted keys become 0 or empty, which asks
// complete_design for the positional defaults.
DesignItems design_items_of(const KeyedDesign& k) {
  DesignItems v;
  place_items_by_key(v);
  const int K = look_count(k);
  // The method's enum value is its positional method code.
  v.method_code = k.method ? static_cast<int>(*k.method) : 0;
  v.report_name = k.report;
  v.seed = static_cast<int>(k.seed.value_or(0));
  // 0 when no looks are given, so the completion applies its default of one look.
  v.look_count = given_look_count(k);
  if (!k.look_events.empty()) {
    // Placeholders: the calibration puts the expected times of the targets
    // in their place.
    for (int i = 1; i <= K; ++i) {
      // Equally spaced up to max_time: 4 looks with max_time 20 give 5, 10, 15, 20.
      v.look_times[i] =
          static_cast<float>(static_cast<double>(*k.max_time) * i / static_cast<double>(K));
      // Stored from entry 1; uses_event_looks tests entry 1 to know the looks are event-driven.
      v.keyed.look_events[i] = static_cast<int>(k.look_events[static_cast<std::size_t>(i - 1)]);
    }
    v.keyed.max_time = *k.max_time;
    place(v, {DesignItem::kLookCount, DesignItem::kLookTimes}, "looks.events");
  } else {
    set_list(v.look_times, k.look_times);
  }
  // 0 statistics asks for the default count of 1.
  v.stat_count = count_of(k.statistics.size());
  for (std::size_t j = 0; j < k.statistics.size(); ++j) {
    v.rho[j + 1] = k.statistics[j].rho;
    v.tau[j + 1] = k.statistics[j].tau;
  }
  v.sim_count = static_cast<int>(k.trials.value_or(0));
  v.alpha = k.alpha.value_or(0.0f);
  v.sides = static_cast<int>(k.sides.value_or(0));
  set_list(v.error_split, k.error_split);
  v.b = k.b.value_or(0.0f);
  set_list(v.critical_values, k.critical_values);
  v.use_function_code = k.spending ? static_cast<int>(*k.spending) : 0;

  if (k.control_median) {
    // The curve runs up to the last look, and check_keyed_design already required that look to be
    // after 1e-10.
    const KeyedCurve curve = exponential_curve(*k.control_median, last_look_time(k));
    v.baseline_count = count_of(curve.times.size());
    set_list(v.baseline_times, curve.times);
    set_list(v.baseline_survival, curve.survival);
    place(v, {DesignItem::kBaselineCount, DesignItem::kBaselineTimes, DesignItem::kBaselineSurvival},
          "control.median");
  } else if (k.control) {
    v.baseline_count = count_of(k.control->times.size());
    set_list(v.baseline_times, k.control->times);
    set_list(v.baseline_survival, k.control->survival);
  }

  if (!k.accrual_durations.empty()) {
    // The pieces fix the period and the equivalent uniform rate; the piece ends and rates go to
    // the keyed items, which the positional file cannot hold.
    const Accrual a = accrual_of(k);
    v.accrual_period = a.period;
    v.accrual_rate = a.rate;
    v.keyed.accrual_piece_count = a.piece_count;
    for (int i = 1; i <= a.piece_count; ++i) {
      v.keyed.accrual_ends[i] = a.ends[i];
      v.keyed.accrual_rates[i] = a.rates[i];
    }
    place(v, {DesignItem::kAccrual}, k.subjects ? "accrual.subjects" : "accrual.rates");
  } else {
    // A period of 0 asks for the default 10; with a subject count the period was required, so the
    // dereference finds a value.
    v.accrual_period = k.accrual_period.value_or(0.0f);
    if (k.subjects) {
      v.accrual_rate = rate_for_subjects(*k.subjects, *k.accrual_period);
      place(v, {DesignItem::kAccrual}, "accrual.subjects");
    } else if (k.accrual_rate) {
      v.accrual_rate = *k.accrual_rate;
      place(v, {DesignItem::kAccrual}, "accrual.rate");
    }
  }
  // The positional file has no line for these, so their defaults are set here and the keyed items
  // leave complete.
  v.keyed.allocation_ratio = k.allocation_ratio.value_or(1.0f);
  v.keyed.crossover_model = k.crossover_model.value_or(CrossoverModel::kSameQuantile);

  const std::initializer_list<DesignItem> treatment_items = {
      DesignItem::kIntervalCount, DesignItem::kCutpoints, DesignItem::kAlternativeMode,
      DesignItem::kAlternativeValues};
  // One interval ending at the last look, mode 2 (above 1.5 means hazard ratios).
  if (k.hazard_ratio) {
    v.interval_count = 1;
    v.cutpoints[1] = last_look_time(k);
    v.alternative_mode = 2.0f;
    v.treatment_values[1] = *k.hazard_ratio;
    place(v, treatment_items, "treatment.hazard_ratio");
  } else if (!k.hazard_ratios.empty()) {
    v.interval_count = count_of(k.cuts.size());
    set_list(v.cutpoints, k.cuts);
    v.alternative_mode = 2.0f;
    set_list(v.treatment_values, k.hazard_ratios);
    place(v, {DesignItem::kAlternativeMode, DesignItem::kAlternativeValues},
          "treatment.hazard_ratios");
  } else if (k.treatment) {
    // Mode 1 reads the values as survival points at the curve's times.
    v.interval_count = count_of(k.treatment->times.size());
    set_list(v.cutpoints, k.treatment->times);
    v.alternative_mode = 1.0f;
    set_list(v.treatment_values, k.treatment->survival);
    place(v, {DesignItem::kIntervalCount, DesignItem::kCutpoints, DesignItem::kAlternativeMode},
          "treatment.times");
    place(v, {DesignItem::kAlternativeValues}, "treatment.survival");
  }

  const std::optional<KeyedCurve>* censoring[2] = {&k.control_censoring, &k.treatment_censoring};
  for (int group = 0; group < 2; ++group) {
    // Without a curve or rate the group has no loss: one point at time 1 with survival 1.
    KeyedCurve curve = *censoring[group] ? **censoring[group] : kNoLoss;
    const std::string path = group == 0 ? "censoring.control" : "censoring.treatment";
    double hazard = 0.0;
    if (k.loss_rate[group]) {
      hazard = *k.loss_rate[group];
      place(v, {group == 0 ? DesignItem::kControlCensoringCount : DesignItem::kTreatmentCensoringCount,
                group == 0 ? DesignItem::kControlCensoringTimes : DesignItem::kTreatmentCensoringTimes,
                group == 0 ? DesignItem::kControlCensoringSurvival
                           : DesignItem::kTreatmentCensoringSurvival},
            group == 0 ? "censoring.control.rate" : "censoring.treatment.rate");
    } else if (!k.dropout[group].empty()) {
      // Hazard of an exponential loss with probability p by time t: -ln(1 - p) / t, so p = 0.2 by
      // t = 2 gives about 0.1116.
      hazard = -std::log1p(-static_cast<double>(k.dropout[group][0])) /
               static_cast<double>(k.dropout[group][1]);
      place(v, {group == 0 ? DesignItem::kControlCensoringCount : DesignItem::kTreatmentCensoringCount,
                group == 0 ? DesignItem::kControlCensoringTimes : DesignItem::kTreatmentCensoringTimes,
                group == 0 ? DesignItem::kControlCensoringSurvival
                           : DesignItem::kTreatmentCensoringSurvival},
            group == 0 ? "censoring.control.dropout" : "censoring.treatment.dropout");
    }
    // Example: hazard 0.5 becomes the point (2, 0.3679).
    if (hazard > 0.0) {
      // An exponential loss as a curve of one point, beyond which the
      // curve's last hazard continues: at one mean time, where the
      // survival is e^-1, whatever the rate's size.
      curve = KeyedCurve{{static_cast<float>(1.0 / hazard)}, {static_cast<float>(std::exp(-1.0))}};
      // The rate is kept as well, beside its one-point curve.
      v.keyed.loss_rate[group] = static_cast<float>(hazard);
    }
    v.censoring_count[group] = count_of(curve.times.size());
    set_list(v.censoring_times[group], curve.times);
    set_list(v.censoring_survival[group], curve.survival);
  }

  // No crossover: one entry at time 0 with probability 0.
  const std::optional<KeyedCrossover>* lists[2] = {&k.drop_in, &k.drop_out};
  for (int list = 0; list < 2; ++list) {
    // The items start zeroed, so count 1 without a list is one entry at time 0 with probability 0.
    v.crossover_count[list] = 1;
    if (!*lists[list]) continue;
    v.crossover_count[list] = count_of((*lists[list])->times.size());
    set_list(v.crossover_times[list], (*lists[list])->times);
    set_list(v.crossover_probs[list], (*lists[list])->probabilities);
  }
  return v;
}

// These names, and those below, give "" for a value outside their enumeration.
const char* boundary_method_name(BoundaryMethod method) {
  switch (method) {
    case BoundaryMethod::kErrorSplit:
      return "error-split";
    case BoundaryMethod::kUseFunction:
      return "spending";
    case BoundaryMethod::kHaybittle:
      return "haybittle";
    case BoundaryMethod::kGivenBounds:
      return "critical-values";
  }
  return "";
}

const char* crossover_model_name(CrossoverModel model) {
  switch (model) {
    case CrossoverModel::kSameQuantile:
      return "same-quantile";
    case CrossoverModel::kHazardSwitch:
      return "hazard-switch";
  }
  return "";
}

const char* spending_function_name(SpendingFunction function) {
  switch (function) {
    case SpendingFunction::kObrienFleming:
      return "obrien-fleming";
    case SpendingFunction::kPocock:
      return "pocock";
    case SpendingFunction::kLinear:
      return "linear";
    case SpendingFunction::kSiegmund:
      return "siegmund";
  }
  return "";
}

// Starts from N / period rounded to single precision. Example: if that rate times the period
// truncates to N - 1, each step to the next float up raises the product until it truncates to N.
float rate_for_subjects(long long subjects, float period) {
  float rate = static_cast<float>(static_cast<double>(subjects) / static_cast<double>(period));
  // Rounding to single precision may leave the product just below N; a few
  // steps up reach it (the bound only guards against a period so extreme
  // that no rate reaches N, which the check of the subjects then reports).
  for (int step = 0; step < 64 && subjects_per_trial(rate, period) < subjects; ++step) {
    rate = std::nextafter(rate, INFINITY);
  }
  return rate;
}

// Checks run in this order and the first broken key is reported; the accrual is checked before the
// looks because check_looks compares event targets with the accrual's subjects.
void check_keyed_design(const KeyedDesign& k) {
  check_report(k.report);
  if (k.seed && (*k.seed > kSeedMagnitudeLimit || *k.seed < -kSeedMagnitudeLimit)) {
    refuse("seed", std::to_string(*k.seed) + " is given, but its magnitude must not exceed " +
                       std::to_string(kSeedMagnitudeLimit));
  }
  if (k.trials && (*k.trials < 1 || *k.trials > kTrialCapacity)) {
    refuse("trials", std::to_string(*k.trials) + " is given, but the number of simulated "
                                                 "trials must be from 1 to " +
                         std::to_string(kTrialCapacity));
  }
  // Both ends are open: alpha of 1e-10 or of 1 is refused.
  if (k.alpha && !(*k.alpha > kSmallestAlpha && *k.alpha < 1.0f)) {
    refuse("alpha", real_text(*k.alpha) + " is given, but the type-I error must lie in (1e-10, 1)");
  }
  if (k.sides && *k.sides != 1 && *k.sides != 2) {
    refuse("sides", std::to_string(*k.sides) + " is given, but it must be 1 (one-sided) or 2 "
                                                "(two-sided)");
  }
  check_accrual(k);
  check_looks(k);
  if (k.statistics.size() > static_cast<std::size_t>(kStatCapacity)) {
    refuse("statistics", std::to_string(k.statistics.size()) + " tables are given, but at most " +
                             std::to_string(kStatCapacity) + " statistics are supported");
  }
  for (std::size_t j = 0; j < k.statistics.size(); ++j) {
    const std::string which = "table " + std::to_string(j + 1) + " has ";
    if (!(k.statistics[j].rho >= 0.0f)) {
      refuse("statistics.rho", which + real_text(k.statistics[j].rho) + ", but rho must not be negative");
    }
    if (!(k.statistics[j].tau >= 0.0f)) {
      refuse("statistics.tau", which + real_text(k.statistics[j].tau) + ", but tau must not be negative");
    }
  }
  check_boundary(k);
  if (k.control_median && k.control) refuse_both("control.median", "control.times");
  if (k.control_median) check_positive("control.median", *k.control_median);
  // Both the median curve and the single hazard ratio's cut point end at the last look, so it must
  // exceed 1e-10.
  if ((k.control_median || k.hazard_ratio) && !(last_look_time(k) > kSmallestCurveTime)) {
    refuse(k.control_median ? "control.median" : "treatment.hazard_ratio",
           "the curve runs up to the last look time " + real_text(last_look_time(k)) +
               ", but that must exceed 1e-10 (a smaller one asks for equally spaced times)");
  }
  if (k.control_median) {
    const KeyedCurve curve = exponential_curve(*k.control_median, last_look_time(k));
    // The last point may fall below 1e-05 (the completion raises it), but the point before the
    // last may not, as check_curve requires of given curves.
    const std::size_t before_last = curve.survival.size() - 2;
    if (curve.survival[before_last] < kSmallestSurvival) {
      refuse("control.median", "the exponential curve falls to " +
                                   real_text(curve.survival[before_last]) + " at time " +
                                   real_text(curve.times[before_last]) + ", below 1e-05, the "
                                   "smallest survival the design holds, before the last look at " +
                                   real_text(last_look_time(k)) + "; the last look may come at "
                                   "most about 17.5 medians after the start");
    }
  }
  if (k.control) check_curve("control", *k.control, "times");
  check_treatment(k);
  check_loss(k, 0);
  check_loss(k, 1);
  if (k.drop_in) check_crossover("crossover.drop_in", *k.drop_in);
  if (k.drop_out) check_crossover("crossover.drop_out", *k.drop_out);
  if (k.allocation_ratio) check_positive("allocation.ratio", *k.allocation_ratio);
}

// The same conversion as read_keyed_design, written as a positional design file.
std::string classic_design_text(const KeyedDesign& keyed) {
  return positional_text(design_items_of(keyed));
}

void read_keyed_design(const KeyedDesign& keyed, std::FILE* console, Design& design,
                       const std::function<void(const Design&)>& on_report_name) {
  // The check comes first because design_items_of assumes the keys it dereferences are present and
  // consistent.
  check_keyed_design(keyed);
  const DesignItems items = design_items_of(keyed);
  // A first completion without notes or report: a refusal then stops the
  // run before the report's name is taken, like every other refusal of a
  // keyed design.
  {
    // The discard stream is closed when the block ends, after the dry completion.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(open_discard_stream(), &std::fclose);
    // A fresh Design starts zeroed, as complete_design requires.
    Design scratch;
    Completion dry{sink.get(), {}, nullptr};
    complete_design(items, scratch, dry);
  }
  // No warnings are gathered on the keyed route; the completion still runs the report-name
  // callback.
  Completion completion{console, on_report_name, nullptr};
  complete_design(items, design, completion);
}

}  // namespace gsd
