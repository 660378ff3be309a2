/*
 * Turns a design written in the classic fixed-position text into keyed form. The text is read and
 * completed into `design`, and the raw items read along the way decide which keys to write. A key
 * is written only when its raw item differs from the value that makes completion fall back to a
 * default. The value written then mostly comes from the completed design, so defaults filled in
 * for the key's other parts come along with it. Each default that the keyed form cannot record is
 * reported as a string in `unkept`.
 */
#include "design/classic_to_keyed.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "design/design_input.h"
#include "text/json_writer.h"
#include "text/discard_stream.h"

namespace gsd {

namespace {

// Copies entries 1 to count of a 1-based array and skips index 0, so a count of 0 gives an empty
// list. For values {v0, 2, 4, 10} and a count of 3 the list is {2, 4, 10}.
std::vector<float> list_of(const float* values, int count) {
  return std::vector<float>(values + 1, values + 1 + count);
}

// Pairs the first n times with their survival values and leaves out the point at index 0, which
// completion sets to time 0 and survival 1.
KeyedCurve curve_of(const SurvivalCurve& curve) {
  return {list_of(curve.x, curve.n), list_of(curve.S, curve.n)};
}

// Deleter for the discard stream, so the stream is closed on every way out of
// keyed_design_from_classic, an exception included.
struct ClosesFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The notes of a count given as 0 or less and of a last time that asked for
// equally spaced points, which no key can ask for.
void note_unkept_curve(std::vector<std::string>& unkept, const char* line, int raw_count,
                       bool count_default, float raw_last_time, float spacing_threshold) {
  // The caller decides count_default because completion's rule differs by curve: baseline counts
  // default only at 0, while the other curves default at 0 or below.
  if (count_default) {
    unkept.push_back(std::string(line) + ": no note that the count " + std::to_string(raw_count) +
                     " took the default 1");
  }
  // raw_last_time is the raw time at the completed count, so a last time at or below the curve's
  // threshold is the one that completion replaced by equal spacing.
  if (raw_last_time <= spacing_threshold) {
    unkept.push_back(std::string(line) + 
                     ": no note that the points are equally spaced (the last time was 0)");
  }
}

}  // namespace

KeyedDesign keyed_design_from_classic(const std::string& text, Design& design,
                                      std::vector<std::string>& unkept) {
  const std::unique_ptr<std::FILE, ClosesFile> sink(open_discard_stream());
  std::istringstream input(text);
  DesignItems raw;
  // Reading writes to the discard sink rather than to any console. `raw` keeps the items as read,
  // and the tests below compare them with the thresholds completion uses for its defaults.
  read_design(input, sink.get(), design, [](const Design&) {}, nullptr, &raw);
  const Design& d = design;
  const int K = d.look_count;

  KeyedDesign k;
  k.report = d.report_name;
  // A method code of 0 is completion's cue for the use-function default, so no key is written for
  // it.
  if (raw.method_code != 0) k.method = static_cast<BoundaryMethod>(d.method_code);
  if (raw.seed != 0) k.seed = d.seed;
  // A single look with no positive time is the all-default case and is skipped. Otherwise all
  // completed times are written: for K = 3 and raw times {2, 4, 0} the key is {2, 4, 10}, and the
  // default of the last time is reported.
  if (!(K == 1 && raw.look_times[1] <= 0.0f)) {
    k.look_times = list_of(d.look_times, K);
    if (raw.look_times[K] <= 0.0f) unkept.push_back("line 23: no note that the last look time took the default 10");
  }
  // Statistics are kept when the count or the first rho or tau was given. With a raw count of 0,
  // completion uses one statistic, so one (rho, tau) pair is written and the default is reported.
  if (raw.stat_count != 0 || d.rho[1] != 0.0f || d.tau[1] != 0.0f) {
    for (int j = 1; j <= d.stat_count; ++j) k.statistics.push_back({d.rho[j], d.tau[j]});
    if (raw.stat_count == 0) unkept.push_back("line 26: no note that the number of statistics 0 took the default 1");
  }
  // These thresholds are the ones completion tests before it sets 1000 trials, alpha 0.05 and two
  // sides.
  if (raw.sim_count > 0) k.trials = d.sim_count;
  if (raw.alpha > 1e-10f) k.alpha = d.alpha;
  if (raw.sides != 0) k.sides = d.sides;

  bool split = false;
  bool bounds = false;
  // Any given split value, or any critical value of at least 0.00001, keeps the whole list for all
  // K looks. Smaller critical values complete to 1.96.
  for (int i = 1; i <= K; ++i) {
    split = split || raw.error_split[i] != 0.0f;
    bounds = bounds || raw.critical_values[i] >= 1e-5f;
  }
  // The split is taken from raw because completion stores it only in cum_alpha, where the
  // error-split method turns it into running sums.
  if (split) k.error_split = list_of(raw.error_split, K);
  // Also taken from raw, because completion gives 3 in place of any b of 1 or less.
  if (raw.b != 0.0f) k.b = raw.b;
  // Critical values come from the completed list, so entries below 0.00001 are written as 1.96.
  if (bounds) k.critical_values = list_of(d.given_bounds, K);
  if (raw.use_function_code > 0) {
    // Codes 1 to 3 pass unchanged, and any larger code is written as 4; codes above 4 are also
    // reported.
    k.spending = static_cast<SpendingFunction>(d.use_function_code < 4 ? d.use_function_code : 4);
    if (d.use_function_code > 4) {
      unkept.push_back("line 70: the use-function code " + std::to_string(d.use_function_code) +
                       " (Siegmund's) is written as 4");
    }
  }

  // All three items at their defaults means no baseline curve was given.
  if (!(raw.baseline_count == 0 && raw.baseline_times[1] <= 1e-10f &&
        raw.baseline_survival[1] <= 1e-5f)) {
    k.control = curve_of(d.baseline_curve);
    // Completion defaults the baseline count only when it is exactly 0, and it spaces the times
    // equally when the last time is at most 1e-10.
    note_unkept_curve(unkept, "line 74", raw.baseline_count, raw.baseline_count == 0,
                      raw.baseline_times[d.baseline_curve.n], 1e-10f);
  }

  // Completion sets each zero item to 10 on its own. Writing both completed values therefore
  // carries the other item's default when only one was given.
  if (raw.accrual_period != 0.0f || raw.accrual_rate != 0.0f) {
    k.accrual_period = d.accrual_period;
    k.accrual_rate = d.accrual_rate;
  }

  const int m = d.interval_count;
  if (!(raw.interval_count <= 0 && raw.cutpoints[1] <= 1e-10f && raw.alternative_mode == 0.0f &&
        raw.treatment_values[1] <= 1e-5f)) {
    // In the hazard-ratio case, one interval ending exactly at the last look is written as a
    // single ratio; otherwise the ratios and cut points are written as lists.
    if (uses_hazard_ratios(d)) {
      if (m == 1 && d.hazard_cutpoints[1] == d.look_times[K]) {
        k.hazard_ratio = d.hazard_ratios[1];
      } else {
        k.hazard_ratios = list_of(d.hazard_ratios, m);
        k.cuts = list_of(d.hazard_cutpoints, m);
      }
      // Completion sets each ratio at or below 1e-10 to 1 with its own note, so there is one
      // report per replaced ratio.
      for (int i = 1; i <= m; ++i) {
        if (raw.treatment_values[i] <= 1e-10f) {
          unkept.push_back("line 106: no note that hazard ratio " + std::to_string(i) +
                           " took the default 1");
        }
      }
      // Any mode other than 2 on this branch becomes 2 in the keyed form, just as any mode other
      // than 1 on the survival branch becomes 1.
      if (d.alternative_mode != 2.0f) {
        unkept.push_back("line 101: the mode " + shortest_real(d.alternative_mode) +
                         " is written as 2 (hazard ratios)");
      }
    } else {
      // The treatment curve's times are the completed cut points, which completion copied into the
      // curve.
      k.treatment = curve_of(d.alternative_curve);
      if (d.alternative_mode != 1.0f) {
        unkept.push_back("line 101: the mode " + shortest_real(d.alternative_mode) +
                         " is written as 1 (survival values)");
      }
    }
    // On either branch the cut points share the interval count and the 1e-10 spacing threshold.
    note_unkept_curve(unkept, "line 93", raw.interval_count, raw.interval_count <= 0,
                      raw.cutpoints[m], 1e-10f);
  }

  const SurvivalCurve* censoring[2] = {&d.control_censoring, &d.treatment_censoring};
  std::optional<KeyedCurve>* censoring_keys[2] = {&k.control_censoring, &k.treatment_censoring};
  const char* censoring_lines[2] = {"line 111", "line 122"};
  for (int group = 0; group < 2; ++group) {
    // A one-point curve at time 1 with survival 1 gets no key. Any other raw curve is written as
    // completed, using 1e-8, the threshold completion applies to censoring times.
    if (raw.censoring_count[group] == 1 && raw.censoring_times[group][1] == 1.0f &&
        raw.censoring_survival[group][1] == 1.0f) {
      continue;
    }
    *censoring_keys[group] = curve_of(*censoring[group]);
    note_unkept_curve(unkept, censoring_lines[group], raw.censoring_count[group],
                      raw.censoring_count[group] <= 0,
                      raw.censoring_times[group][censoring[group]->n], 1e-8f);
  }

  struct CrossoverItems {
    int count;
    const float* times;
    const float* probs;
    std::optional<KeyedCrossover>* key;
    const char* line;
  };
  const CrossoverItems lists[2] = {
      {d.drop_in_count, d.drop_in_times, d.drop_in_probs, &k.drop_in, "line 133"},
      {d.drop_out_count, d.drop_out_times, d.drop_out_probs, &k.drop_out, "line 141"}};
  for (int list = 0; list < 2; ++list) {
    const CrossoverItems& items = lists[list];
    // A single entry at time 0 with probability 0 gets no key; otherwise the completed times and
    // probabilities are written.
    if (raw.crossover_count[list] == 1 && raw.crossover_times[list][1] == 0.0f &&
        raw.crossover_probs[list][1] == 0.0f) {
      continue;
    }
    *items.key = KeyedCrossover{list_of(items.times, items.count), list_of(items.probs, items.count)};
    // Completion sets a count of 0 or below to 1. Times and probabilities take no default, so they
    // need no note.
    if (raw.crossover_count[list] <= 0) {
      unkept.push_back(std::string(items.line) + ": no note that the count " +
                       std::to_string(raw.crossover_count[list]) + " took the default 1");
    }
  }
  return k;
}

}  // namespace gsd
