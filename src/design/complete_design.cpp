/*
 * Fills a Design from the raw items read from the input, one item at a time. Each completer copies
 * its raw value in and replaces a value that asks for a default, writing a note to the
 * completion's console. It then either refuses an out-of-range value with an InputError placed at
 * the item, or records a warning. complete_design runs the completers in the order of
 * kDesignLayout, and that order matters: lists are copied up to counts set by earlier items, the
 * smallest-alpha check reads the method code and alpha, and survival notes and warnings read times
 * and look times that are already completed. value_count reports how many values an item holds
 * once its count is complete.
 */
#include "design/complete_design.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "design/method.h"
#include "text/edit_output.h"

namespace gsd {

namespace {

// The state one item's completion works on.
struct ItemContext {
  const DesignItems& items;
  Design& d;
  Completion& completion;

  // Throws, so completion stops at the first refused value and later items are left as they were.
  [[noreturn]] void refuse(DesignItem item, const std::string& what) const {
    throw InputError(items.place(item), what);
  }
  // Warnings are dropped when the completion has no warning list.
  void warn(DesignItem item, std::string what) const {
    if (completion.warnings != nullptr) {
      completion.warnings->push_back({items.place(item), std::move(what)});
    }
  }
  void note(std::string_view text) const {
    Line line;
    put_text(line, text);
    write_line(completion.console, line);
  }
};

// Formats with %g, which gives 0.05 for 0.05f and 1e-05 for 0.00001.
std::string number_text(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// A count that bounds a list of the design must fit its table.
void check_count(const ItemContext& c, DesignItem item, int count, int capacity,
                 std::string_view what) {
  // Only a count above capacity or below 0 is refused; each caller has already turned the count
  // that asks for a default into 1.
  if (count > capacity) {
    c.refuse(item, std::string(what) + " is " + std::to_string(count) + ", but at most " +
                       std::to_string(capacity) + " are supported");
  }
  if (count < 0) {
    c.refuse(item, std::string(what) + " is " + std::to_string(count) +
                       ", but it must be at least 1");
  }
}

// Times of a curve or of the looks: each after the one before it (the
// first after time 0 where `positive` asks for it). Checked after the
// defaults, so a time replaced by its default is checked as replaced.
void check_increasing(const ItemContext& c, DesignItem item, const float* x, int n,
                      bool positive, std::string_view what) {
  // The negated comparison also refuses a NaN time. Times {2, 2, 5} are refused at time 2, which
  // does not come after time 1.
  if (positive && !(x[1] > 0.0f)) {
    c.refuse(item, std::string(what) + " must be positive, but the first is " + number_text(x[1]));
  }
  for (int k = 2; k <= n; ++k) {
    if (!(x[k] > x[k - 1])) {
      c.refuse(item, std::string(what) + " must increase, but time " + std::to_string(k) + " (" +
                         number_text(x[k]) + ") does not come after time " +
                         std::to_string(k - 1) + " (" + number_text(x[k - 1]) + ")");
    }
  }
}

// Survival probabilities of a curve whose S(0) = 1: at most 1 and never
// increasing (after the last value's default).
void check_survival(const ItemContext& c, DesignItem item, const SurvivalCurve& curve,
                    std::string_view what) {
  // The loop starts at k = 1 against S[0], which complete_survival_values sets to 1, so the first
  // value is also checked against 1.
  for (int k = 1; k <= curve.n; ++k) {
    if (curve.S[k] > 1.0f) {
      c.refuse(item, std::string(what) + " are probabilities, but value " + std::to_string(k) +
                         " is " + number_text(curve.S[k]) + ", above 1");
    }
    // The extra hint covers a refusal caused by the raised last value. For example, values
    // {0.000005, 0} end as {0.000005, 0.00001}, which rises at the last point.
    if (curve.S[k] > curve.S[k - 1]) {
      c.refuse(item, std::string(what) + " must not increase, but value " + std::to_string(k) +
                         " (" + number_text(curve.S[k]) + ") is above value " +
                         std::to_string(k - 1) + " (" + number_text(curve.S[k - 1]) + ")" +
                         (k == curve.n && curve.S[k] == 1e-5f
                              ? " (a last value of at most 0.00001 is set to 0.00001)"
                              : ""));
    }
  }
}

void check_probabilities(const ItemContext& c, DesignItem item, const float* p, int n,
                         std::string_view what) {
  for (int k = 1; k <= n; ++k) {
    // The negated test also refuses NaN.
    if (!(p[k] >= 0.0f && p[k] <= 1.0f)) {
      c.refuse(item, std::string(what) + " must lie in [0, 1], but value " + std::to_string(k) +
                         " is " + number_text(p[k]));
    }
  }
}

// The boundaries of methods 1 to 3 come from a single-precision recursion
// whose target is 0.5 (1 - cumulative alpha), a float near 0.5 (a step of
// 3e-8), and from use functions evaluated in single precision (the
// O'Brien & Fleming type takes the quantile of 1 - alpha/2, another float
// near 1). Compared with the same recursion in double precision over 2 to
// 15 equally spaced looks, one- and two-sided, the type-I error the float
// boundaries spend stays within 7.5% of the double one's down to alpha =
// 1e-5, and within 0.5% for up to 10 looks down to 1e-3 under the O'Brien &
// Fleming type, whose earliest looks spend errors far below the float step;
// below these the error grows fast (method 2 at 1e-8 rejects in every
// trial). Method 4 takes its critical values as given.
constexpr float kSmallestAlpha = 1e-5f;
constexpr float kSmallestAlphaObrienFleming = 1e-3f;

void check_smallest_alpha(const ItemContext& c) {
  const Design& d = c.d;
  // Method 4 skips the check. The method code, alpha and use-function code must all be completed
  // before this runs.
  if (d.method_code < 1 || d.method_code > 3) return;
  const bool obrien_fleming = d.method_code == 2 && d.use_function_code == 1;
  const float least = obrien_fleming ? kSmallestAlphaObrienFleming : kSmallestAlpha;
  // Alpha at or above the floor passes. For method 2 with use-function code 1, an alpha of 0.0005
  // is refused, while for method 1 it passes.
  if (!(d.alpha < least)) return;
  const char* method = d.method_code == 1 ? "method 1 (error split given)"
                       : d.method_code == 3 ? "method 3 (Haybittle-type b)"
                       : obrien_fleming     ? "method 2 with the O'Brien & Fleming-type use function"
                                            : "method 2 (use function)";
  c.refuse(DesignItem::kAlpha, "the type-I error is " + number_text(d.alpha) +
                                   ", but the boundaries of " + method +
                                   " are computed correctly only for a type-I error of at least " +
                                   number_text(least) + ", the smallest served");
}

// The note for a last survival value replaced by 0.00001.
void note_small_survival(const ItemContext& c, float x_last) {
  c.note(" Since your last survival value is <.00001.");
  Line line;
  put_text(line, " The survival value at ");
  put_fixed(line, x_last, 9, 3);
  put_text(line, " is set to .00001. Hope this is OK.");
  write_line(c.completion.console, line);
}

void note_equal_spacing(const ItemContext& c, std::string_view largest) {
  c.note(std::string(" The right cutpoints are equally spaced. The largest cutpoint is set to ") +
         std::string(largest) + ".");
}

// x(k) = span * k / n for k = 1..n, from the integers k and n.
void space_equally(float* x, int n, int span) {
  for (int k = 1; k <= n; ++k) {
    x[k] = static_cast<float>(static_cast<double>(span) * k / n);
  }
}

// The lists are 1-based: index 0 is left for the caller to set.
void copy_list(float* to, const float* from, int count) {
  for (int k = 1; k <= count; ++k) to[k] = from[k];
}

void complete_survival_values(const ItemContext& c, SurvivalCurve& curve, const float* values) {
  // S[0] = 1 is the reference that check_survival compares the first value with.
  curve.S[0] = 1.0f;
  copy_list(curve.S, values, curve.n);
  // The curve's times must already be completed, because the note prints the time of the last
  // point.
  if (curve.S[curve.n] <= 1e-5f) {
    curve.S[curve.n] = 1e-5f;
    note_small_survival(c, curve.x[curve.n]);
  }
}

// --- The items, in the layout's order ----------------------------------

void complete_method_code(const ItemContext& c) {
  Design& d = c.d;
  d.method_code = c.items.method_code;
  // Only 0 asks for the default; any other code outside 1 to 4 is refused below.
  if (d.method_code == 0) {
    d.method_code = static_cast<int>(Method::kUseFunction);
    c.note(" The Lan-Demets method is chosen.");
  }
  if (d.method_code < static_cast<int>(Method::kErrorSplit) ||
      d.method_code > static_cast<int>(Method::kGivenBounds)) {
    c.refuse(DesignItem::kMethodCode,
             "the method code is " + std::to_string(d.method_code) +
                 ", but it must be 1 (error split given), 2 (use function), "
                 "3 (Haybittle-type b) or 4 (critical values given)");
  }
}

void complete_report_name(const ItemContext& c) {
  const std::string& name = c.items.report_name;
  if (name.empty()) {
    c.refuse(DesignItem::kReportName, "the report name is empty; a file name is expected");
  }
  // Each character is tested as unsigned, so bytes above 0x7f pass, while '/', bytes below 0x20
  // and 0x7f are refused.
  for (const char ch : name) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '/' || u < 0x20 || u == 0x7f) {
      c.refuse(DesignItem::kReportName, "the report name \"" + name +
                                            "\" must be a plain file name in the current "
                                            "directory (no '/' and no control characters)");
    }
  }
  if (name == "." || name == "..") {
    c.refuse(DesignItem::kReportName, "the report name \"" + name + "\" is not a file name");
  }
  if (name.size() > static_cast<std::size_t>(kReportNameLength)) {
    c.refuse(DesignItem::kReportName, "the report name \"" + name + "\" has " +
                                          std::to_string(name.size()) + " characters, but at most " +
                                          std::to_string(kReportNameLength) + " are allowed");
  }
  name.copy(c.d.report_name, kReportNameLength);
  // Runs only after every check has passed, so the callback sees a valid name in the design.
  if (c.completion.on_report_name) c.completion.on_report_name(c.d);
}

void complete_seed(const ItemContext& c) {
  Design& d = c.d;
  d.seed = c.items.seed;
  // 0 asks for the default seed; any other value is kept if its magnitude is within the limit.
  if (d.seed == 0) {
    d.seed = -123457;
    c.note(" The seed is set to -123457.");
  }
  if (std::llabs(static_cast<long long>(d.seed)) > kSeedMagnitudeLimit) {
    c.refuse(DesignItem::kSeed, "the seed is " + std::to_string(d.seed) +
                                    ", but its magnitude must not exceed " +
                                    std::to_string(kSeedMagnitudeLimit));
  }
}

void complete_look_count(const ItemContext& c) {
  Design& d = c.d;
  d.look_count = c.items.look_count;
  // Any count of 1 or less, negatives included, becomes the single look, so the lower bound of
  // check_count cannot trip here.
  if (d.look_count <= 1) {
    d.look_count = 1;
    c.note(" You have specified the non-sequential design.");
  }
  check_count(c, DesignItem::kLookCount, d.look_count, kLookCapacity, "the number of looks K");
}

void complete_look_times(const ItemContext& c) {
  Design& d = c.d;
  const int K = d.look_count;
  copy_list(d.look_times, c.items.look_times, K);
  // Only the last time takes a default, and a zero earlier in the list is refused by the
  // increasing check. For K = 3, {2, 4, 0} becomes {2, 4, 10}.
  if (d.look_times[K] <= 0.0f) {
    d.look_times[K] = 10.0f;
    c.note(" The last look has been set at 10.");
  }
  check_increasing(c, DesignItem::kLookTimes, d.look_times, K, true, "the look times");
}

void complete_stat_count(const ItemContext& c) {
  Design& d = c.d;
  d.stat_count = c.items.stat_count;
  // Only exactly 0 takes the default; a negative count reaches check_count and is refused.
  if (d.stat_count == 0) {
    d.stat_count = 1;
    c.note(" One test statistic is specified.");
  }
  check_count(c, DesignItem::kStatCount, d.stat_count, kStatCapacity,
              "the number of statistics L");
}

void complete_sim_count(const ItemContext& c) {
  Design& d = c.d;
  d.sim_count = c.items.sim_count;
  // Any count of 0 or less gives 1000 trials.
  if (d.sim_count <= 0) {
    d.sim_count = 1000;
    c.note(" The number of simulation is set to 1000.");
  }
  if (d.sim_count > kTrialCapacity) {
    c.refuse(DesignItem::kSimCount, "the number of simulated trials is " +
                                        std::to_string(d.sim_count) + ", but at most " +
                                        std::to_string(kTrialCapacity) + " are supported");
  }
}

void complete_alpha(const ItemContext& c) {
  Design& d = c.d;
  d.alpha = c.items.alpha;
  // An alpha at or below 1e-10 becomes 0.05; no upper limit is checked here.
  if (d.alpha <= 1e-10f) {
    d.alpha = 0.05f;
    c.note(" The type-I error is set to 0.05.");
  }
}

void complete_sides(const ItemContext& c) {
  Design& d = c.d;
  d.sides = c.items.sides;
  if (d.sides == 0) {
    d.sides = 2;
    c.note(" 2 sided test is spcified.");
  }
  if (d.sides != 1 && d.sides != 2) {
    c.refuse(DesignItem::kSides, "the number of sides is " + std::to_string(d.sides) +
                                     ", but it must be 1 (one-sided) or 2 (two-sided)");
  }
}

void complete_error_split(const ItemContext& c) {
  Design& d = c.d;
  const int K = d.look_count;
  // cum_alpha[0] = 0 is the start of the running sum below.
  d.cum_alpha[0] = 0.0f;
  copy_list(d.cum_alpha, c.items.error_split, K);
  // The raw split is copied whatever the method, but it is summed only under the error-split
  // method.
  if (!has_method(d, Method::kErrorSplit)) return;
  // With one look the whole alpha is spent at that look, whatever split was given.
  if (K == 1) {
    d.cum_alpha[1] = d.alpha;
    return;
  }
  // A single-precision running sum, as the split is spent look by look.
  for (int i = 1; i <= K; ++i) d.cum_alpha[i] = d.cum_alpha[i] + d.cum_alpha[i - 1];
  // A mismatch over 1e-6 is only noted, not refused. For alpha 0.05 and split {0.01, 0.015, 0.025}
  // the sums are {0.01, 0.025, 0.05}, so no note is written.
  if (std::fabs(d.cum_alpha[K] - d.alpha) > 1e-6f) {
    c.note(" The sum of the e's is not equal to the type-I error.");
  }
}

void complete_b(const ItemContext& c) {
  Design& d = c.d;
  d.b_input = c.items.b;
  // b_input keeps the value as read, while d.b, the value used, is 3 for any input of 1 or less.
  if (d.b_input <= 1.0f) {
    d.b = 3.0f;
    c.note("Your input of b is less than 1, b is re-set to 3.");
  } else {
    d.b = d.b_input;
  }
}

void complete_given_bounds(const ItemContext& c) {
  Design& d = c.d;
  copy_list(d.given_bounds, c.items.critical_values, d.look_count);
  for (int i = 1; i <= d.look_count; ++i) {
    // Each value below 0.00001 is replaced on its own by 1.96, without a note; {2.5, 0, 2.0}
    // becomes {2.5, 1.96, 2.0}.
    if (d.given_bounds[i] < 1e-5f) d.given_bounds[i] = 1.96f;
  }
}

void complete_use_function_code(const ItemContext& c) {
  Design& d = c.d;
  d.use_function_code = c.items.use_function_code;
  // The code is compared as a float against 0.01, so 0 and every negative code take the default.
  if (!(static_cast<float>(d.use_function_code) > 0.01f)) {
    d.use_function_code = static_cast<int>(UseFunction::kObrienFleming);
    c.note(" The OBrien and Fleming use function is chosen.");
  }
  // Runs here rather than at alpha so that it sees the completed use-function code.
  check_smallest_alpha(c);
}

void complete_baseline_count(const ItemContext& c) {
  SurvivalCurve& base = c.d.baseline_curve;
  base.n = c.items.baseline_count;
  // Only exactly 0 takes the default; a negative count is refused by check_count.
  if (base.n == 0) {
    base.n = 1;
    c.note(" The number of intervals is set to 1.");
  }
  check_count(c, DesignItem::kBaselineCount, base.n, kCurveCapacity,
              "the number of points of the baseline survival curve");
}

void complete_baseline_times(const ItemContext& c) {
  SurvivalCurve& base = c.d.baseline_curve;
  // x[0] = 0 is the start that the first time is compared with.
  base.x[0] = 0.0f;
  copy_list(base.x, c.items.baseline_times, base.n);
  // A last time at or below 1e-10 replaces every given time by equal spacing up to 10: with n = 2
  // the times become 5 and 10.
  if (base.x[base.n] <= 1e-10f) {
    space_equally(base.x, base.n, 10);
    note_equal_spacing(c, "10");
  }
  // The event density of the null variance divides by the length of each
  // piece, so the baseline times must differ from one point to the next.
  for (int k = 1; k <= base.n; ++k) {
    // Checked before check_increasing, so equal times get their own message, including a first
    // time of 0.
    if (base.x[k] == base.x[k - 1]) {
      c.refuse(DesignItem::kBaselineTimes,
               "the baseline survival curve has two points at time " + std::to_string(base.x[k]) +
                   "; its times must differ (and start after 0)");
    }
  }
  check_increasing(c, DesignItem::kBaselineTimes, base.x, base.n, true,
                   "the times of the baseline survival curve");
}

void complete_baseline_survival(const ItemContext& c) {
  const Design& d = c.d;
  SurvivalCurve& base = c.d.baseline_curve;
  complete_survival_values(c, base, c.items.baseline_survival);
  check_survival(c, DesignItem::kBaselineSurvival, base,
                 "the survival values of the baseline survival curve");
  // Needs the look count and look times completed first. A curve that ends too early only draws a
  // warning.
  if (base.x[base.n] < d.look_times[d.look_count]) {
    c.warn(DesignItem::kBaselineTimes,
           "the last point of the baseline survival curve, at time " +
               number_text(base.x[base.n]) + ", lies before the last look, at time " +
               number_text(d.look_times[d.look_count]) +
               ": the null variance counts events only up to that point, so the "
               "information stops growing after it (plus the accrual period) and the "
               "boundaries of later looks are computed from too little information; "
               "give the curve up to the last look");
  }
}

void complete_accrual(const ItemContext& c) {
  Design& d = c.d;
  // Each item becomes 10 on its own when it is 0, so period 5 with rate 0 gives period 5 and rate
  // 10.
  d.accrual_period = c.items.accrual_period == 0.0f ? 10.0f : c.items.accrual_period;
  d.accrual_rate = c.items.accrual_rate == 0.0f ? 10.0f : c.items.accrual_rate;
  // Negative values would give entry times before the start, or a negative
  // number of subjects and negative null variances: a report of nothing.
  if (d.accrual_period < 0.0f || d.accrual_rate < 0.0f) {
    const bool period = d.accrual_period < 0.0f;
    c.refuse(DesignItem::kAccrual,
             std::string(period ? "the accrual period is " : "the accrual rate is ") +
                 number_text(period ? d.accrual_period : d.accrual_rate) +
                 ", but it must not be negative");
  }
  // The product is taken in float after the sign check. Rate 10 and period 10 give 100 subjects,
  // and refusal starts at one above the capacity.
  const float subjects = d.accrual_rate * d.accrual_period;
  if (subjects >= static_cast<float>(kSubjectCapacity + 1)) {
    char count[64];
    std::snprintf(count, sizeof count, "%.0f", static_cast<double>(subjects));
    c.refuse(DesignItem::kAccrual, std::string("accrual rate times accrual period gives ") + count +
                                       " subjects per trial, but at most " +
                                       std::to_string(kSubjectCapacity) + " are supported");
  }
}

void complete_interval_count(const ItemContext& c) {
  Design& d = c.d;
  d.interval_count = c.items.interval_count;
  // Any count of 0 or less becomes 1.
  if (d.interval_count <= 0) {
    d.interval_count = 1;
    c.note(" The number of intervals is set to 1.");
  }
  check_count(c, DesignItem::kIntervalCount, d.interval_count, kIntervalCapacity,
              "the number of treatment-group intervals m");
}

void complete_cutpoints(const ItemContext& c) {
  Design& d = c.d;
  const int m = d.interval_count;
  copy_list(d.hazard_cutpoints, c.items.cutpoints, m);
  // As for the baseline, a last cut point at or below 1e-10 spaces all the cut points equally up
  // to 10.
  if (d.hazard_cutpoints[m] <= 1e-10f) {
    space_equally(d.hazard_cutpoints, m, 10);
    note_equal_spacing(c, "10");
  }
  check_increasing(c, DesignItem::kCutpoints, d.hazard_cutpoints, m, true,
                   "the treatment-group cut points");
}

void complete_alternative_values(const ItemContext& c) {
  Design& d = c.d;
  const int m = d.interval_count;
  if (uses_hazard_ratios(d)) {
    copy_list(d.hazard_ratios, c.items.treatment_values, m);
    for (int k = 1; k <= m; ++k) {
      // Each ratio at or below 1e-10 becomes 1, with a note naming the right cut point of its
      // interval.
      if (d.hazard_ratios[k] <= 1e-10f) {
        d.hazard_ratios[k] = 1.0f;
        Line line;
        put_text(line, "The hazard ratio on [0,");
        put_fixed(line, d.hazard_cutpoints[k], 5, 2);
        put_text(line, "] is set to 1.");
        write_line(c.completion.console, line);
      }
    }
    // Only a warning: the cut points are kept as given.
    if (d.hazard_cutpoints[m] < d.look_times[d.look_count]) {
      c.warn(DesignItem::kCutpoints,
             "the last hazard-ratio cut point, " + number_text(d.hazard_cutpoints[m]) +
                 ", lies before the last look, at time " + number_text(d.look_times[d.look_count]) +
                 ": beyond it the hazard ratio is 1 (no treatment effect); add a cut "
                 "point at or after the last look if the effect lasts");
    }
    return;
  }
  SurvivalCurve& alt = d.alternative_curve;
  // Otherwise the treatment curve takes the m cut points as its times, and its values are survival
  // probabilities at those times, checked like the baseline curve's.
  alt.n = m;
  alt.x[0] = 0.0f;
  for (int k = 1; k <= m; ++k) alt.x[k] = d.hazard_cutpoints[k];
  complete_survival_values(c, alt, c.items.treatment_values);
  check_survival(c, DesignItem::kAlternativeValues, alt, "the treatment-group survival values");
}

// The censoring curve of `group` (0 control, 1 treatment): count, times and
// survival values are the three items from `count_item` on.
struct CensoringItems {
  DesignItem count;
  DesignItem times;
  DesignItem survival;
  const char* name;
  const char* count_note;
};

// Indexed by group, 0 for control and 1 for treatment, matching censoring_curve.
const CensoringItems kCensoring[2] = {
    {DesignItem::kControlCensoringCount, DesignItem::kControlCensoringTimes,
     DesignItem::kControlCensoringSurvival, "the control group's censoring curve",
     "The number of intervals is set to 1."},
    {DesignItem::kTreatmentCensoringCount, DesignItem::kTreatmentCensoringTimes,
     DesignItem::kTreatmentCensoringSurvival, "the treatment group's censoring curve",
     " The number of intervals is set to 1."},
};

SurvivalCurve& censoring_curve(Design& d, int group) {
  return group == 0 ? d.control_censoring : d.treatment_censoring;
}

void complete_censoring_count(const ItemContext& c, int group) {
  const CensoringItems& g = kCensoring[group];
  SurvivalCurve& curve = censoring_curve(c.d, group);
  curve.n = c.items.censoring_count[group];
  // Any count of 0 or less becomes 1.
  if (curve.n <= 0) {
    curve.n = 1;
    c.note(g.count_note);
  }
  check_count(c, g.count, curve.n, kCurveCapacity,
              std::string("the number of points of ") + g.name);
}

void complete_censoring_times(const ItemContext& c, int group) {
  const CensoringItems& g = kCensoring[group];
  SurvivalCurve& curve = censoring_curve(c.d, group);
  curve.x[0] = 0.0f;
  copy_list(curve.x, c.items.censoring_times[group], curve.n);
  // A last time at or below 1e-8 spaces the times equally up to 20.
  if (curve.x[curve.n] <= 1e-8f) {
    space_equally(curve.x, curve.n, 20);
    note_equal_spacing(c, "20");
  }
  // positive is false here, so the first time is not compared with time 0; only the later times
  // must increase.
  check_increasing(c, g.times, curve.x, curve.n, false, std::string("the times of ") + g.name);
}

void complete_censoring_survival(const ItemContext& c, int group) {
  const CensoringItems& g = kCensoring[group];
  SurvivalCurve& curve = censoring_curve(c.d, group);
  complete_survival_values(c, curve, c.items.censoring_survival[group]);
  check_survival(c, g.survival, curve, std::string("the survival values of ") + g.name);
}

// The drop-in (0) or drop-out (1) list.
void complete_crossover_count(const ItemContext& c, int list) {
  Design& d = c.d;
  // A reference into the design, so the default and the checked count are the design's own.
  int& count = list == 0 ? d.drop_in_count : d.drop_out_count;
  const char* name = list == 0 ? "drop-in" : "drop-out";
  count = c.items.crossover_count[list];
  if (count <= 0) {
    count = 1;
    c.note(" The number of intervals is set to 1.");
  }
  check_count(c, list == 0 ? DesignItem::kDropInCount : DesignItem::kDropOutCount, count,
              kListCapacity, "the number of " + std::string(name) + " entries");
}

void complete_crossover_times(const ItemContext& c, int list) {
  Design& d = c.d;
  // The times are copied without checks.
  copy_list(list == 0 ? d.drop_in_times : d.drop_out_times, c.items.crossover_times[list],
            list == 0 ? d.drop_in_count : d.drop_out_count);
}

void complete_crossover_probs(const ItemContext& c, int list) {
  Design& d = c.d;
  float* probs = list == 0 ? d.drop_in_probs : d.drop_out_probs;
  const int count = list == 0 ? d.drop_in_count : d.drop_out_count;
  // Probabilities are only checked to lie in [0, 1], not to be in any order.
  copy_list(probs, c.items.crossover_probs[list], count);
  check_probabilities(c, list == 0 ? DesignItem::kDropInProbs : DesignItem::kDropOutProbs, probs,
                      count, list == 0 ? "the drop-in probabilities" : "the drop-out probabilities");
}

}  // namespace

void complete_item(DesignItem item, const DesignItems& items, Design& design,
                   Completion& completion) {
  const ItemContext c{items, design, completion};
  // One completer runs per item, and each case returns after it; the completer reads whatever
  // earlier items left in the design.
  switch (item) {
    case DesignItem::kMethodCode: return complete_method_code(c);
    case DesignItem::kReportName: return complete_report_name(c);
    case DesignItem::kSeed: return complete_seed(c);
    case DesignItem::kLookCount: return complete_look_count(c);
    case DesignItem::kLookTimes: return complete_look_times(c);
    case DesignItem::kStatCount: return complete_stat_count(c);
    // Rho and tau are copied for the completed number of statistics, without checks.
    case DesignItem::kRho: return copy_list(design.rho, items.rho, design.stat_count);
    case DesignItem::kTau: return copy_list(design.tau, items.tau, design.stat_count);
    case DesignItem::kSimCount: return complete_sim_count(c);
    case DesignItem::kAlpha: return complete_alpha(c);
    case DesignItem::kSides: return complete_sides(c);
    case DesignItem::kErrorSplit: return complete_error_split(c);
    case DesignItem::kB: return complete_b(c);
    case DesignItem::kGivenBounds: return complete_given_bounds(c);
    case DesignItem::kUseFunctionCode: return complete_use_function_code(c);
    case DesignItem::kBaselineCount: return complete_baseline_count(c);
    case DesignItem::kBaselineTimes: return complete_baseline_times(c);
    case DesignItem::kBaselineSurvival: return complete_baseline_survival(c);
    case DesignItem::kAccrual: return complete_accrual(c);
    case DesignItem::kIntervalCount: return complete_interval_count(c);
    case DesignItem::kCutpoints: return complete_cutpoints(c);
    // The mode is copied without a default or a check.
    case DesignItem::kAlternativeMode: design.alternative_mode = items.alternative_mode; return;
    case DesignItem::kAlternativeValues: return complete_alternative_values(c);
    case DesignItem::kControlCensoringCount: return complete_censoring_count(c, 0);
    case DesignItem::kControlCensoringTimes: return complete_censoring_times(c, 0);
    case DesignItem::kControlCensoringSurvival: return complete_censoring_survival(c, 0);
    case DesignItem::kTreatmentCensoringCount: return complete_censoring_count(c, 1);
    case DesignItem::kTreatmentCensoringTimes: return complete_censoring_times(c, 1);
    case DesignItem::kTreatmentCensoringSurvival: return complete_censoring_survival(c, 1);
    case DesignItem::kDropInCount: return complete_crossover_count(c, 0);
    case DesignItem::kDropInTimes: return complete_crossover_times(c, 0);
    case DesignItem::kDropInProbs: return complete_crossover_probs(c, 0);
    case DesignItem::kDropOutCount: return complete_crossover_count(c, 1);
    case DesignItem::kDropOutTimes: return complete_crossover_times(c, 1);
    case DesignItem::kDropOutProbs: return complete_crossover_probs(c, 1);
  }
}

void complete_design(const DesignItems& items, Design& design, Completion& completion) {
  // The layout order is the completion order. A refusal stops completion at the first bad item and
  // leaves later fields as they were.
  for (const LayoutItem& layout : kDesignLayout) {
    complete_item(layout.item, items, design, completion);
  }
  // Set last, once every item has completed without a refusal.
  design.keyed = items.keyed;
}

int value_count(DesignItem item, const Design& d) {
  // Reads counts from the completed design, so the result is meaningful only after the count items
  // have run. Accrual holds two values, period and rate, and any item not listed holds one.
  switch (item) {
    case DesignItem::kLookTimes:
    case DesignItem::kErrorSplit:
    case DesignItem::kGivenBounds:
      return d.look_count;
    case DesignItem::kRho:
    case DesignItem::kTau:
      return d.stat_count;
    case DesignItem::kBaselineTimes:
    case DesignItem::kBaselineSurvival:
      return d.baseline_curve.n;
    case DesignItem::kAccrual:
      return 2;
    case DesignItem::kCutpoints:
    case DesignItem::kAlternativeValues:
      return d.interval_count;
    case DesignItem::kControlCensoringTimes:
    case DesignItem::kControlCensoringSurvival:
      return d.control_censoring.n;
    case DesignItem::kTreatmentCensoringTimes:
    case DesignItem::kTreatmentCensoringSurvival:
      return d.treatment_censoring.n;
    case DesignItem::kDropInTimes:
    case DesignItem::kDropInProbs:
      return d.drop_in_count;
    case DesignItem::kDropOutTimes:
    case DesignItem::kDropOutProbs:
      return d.drop_out_count;
    default:
      return 1;
  }
}

}  // namespace gsd
