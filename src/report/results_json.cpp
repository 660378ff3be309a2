/*
 * Builds the run's results as one JSON object: the design inputs, the calibration, per-look trial
 * tallies, per-statistic outcomes and, when given, the analytic power block. Small helpers each
 * emit a key followed by a value, array or nested object into the shared JsonWriter, so calls must
 * keep that key-then-value order for the text to stay well formed. Arrays come from 1-based ranges
 * with an inclusive upper end, except where entry 0 carries a value.
 */
#include "report/results_json.h"

#include "design/method.h"
#include "report/analytic_table.h"
#include "report/results_report.h"
#include "text/json_writer.h"

namespace gsd {

namespace {

// Every object member goes through here: the key must be written before its value, since the
// writer emits them in call order.
template <typename Value>
void member(JsonWriter& json, std::string_view key, Value value) {
  json_key(json, key);
  json_value(json, value);
}

// Writes values[first] through values[last] inclusive; first 1 and last 3 give three numbers, and
// last below first gives an empty array.
void real_list(JsonWriter& json, std::string_view key, const float* values, int first, int last) {
  json_key(json, key);
  json_begin_array(json);
  for (int i = first; i <= last; ++i) json_value(json, values[i]);
  json_end_array(json);
}

void curve(JsonWriter& json, std::string_view key, const SurvivalCurve& c) {
  json_key(json, key);
  json_begin_object(json);
  // A curve holds n + 1 points, indices 0 through n, so its origin point is kept.
  real_list(json, "x", c.x, 0, c.n);
  real_list(json, "S", c.S, 0, c.n);
  json_end_object(json);
}

void crossover(JsonWriter& json, std::string_view key, int count, const float* times,
               const float* probs) {
  json_key(json, key);
  json_begin_object(json);
  // Crossover entries are 1-based; a count of 0 writes two empty arrays.
  real_list(json, "times", times, 1, count);
  real_list(json, "probabilities", probs, 1, count);
  json_end_object(json);
}

void write_design(JsonWriter& json, const Design& d) {
  const int K = d.look_count;
  json_key(json, "design");
  json_begin_object(json);
  member(json, "method_code", d.method_code);
  member(json, "report_name", d.report_name);
  member(json, "seed", d.seed);
  real_list(json, "look_times", d.look_times, 1, K);
  real_list(json, "rho", d.rho, 1, d.stat_count);
  real_list(json, "tau", d.tau, 1, d.stat_count);
  member(json, "sim_count", d.sim_count);
  member(json, "alpha", d.alpha);
  member(json, "sides", d.sides);
  // Starts at entry 0 so the value before the first look is written too, K + 1 numbers in all.
  real_list(json, "cum_alpha", d.cum_alpha, 0, K);
  member(json, "b_input", d.b_input);
  member(json, "b", d.b);
  real_list(json, "given_bounds", d.given_bounds, 1, K);
  member(json, "use_function_code", d.use_function_code);
  curve(json, "baseline_curve", d.baseline_curve);
  member(json, "accrual_period", d.accrual_period);
  member(json, "accrual_rate", d.accrual_rate);
  member(json, "alternative_mode", d.alternative_mode);
  real_list(json, "hazard_cutpoints", d.hazard_cutpoints, 1, d.interval_count);
  // Exactly one description of the alternative is written, chosen by uses_hazard_ratios.
  if (uses_hazard_ratios(d)) {
    real_list(json, "hazard_ratios", d.hazard_ratios, 1, d.interval_count);
  } else {
    curve(json, "alternative_curve", d.alternative_curve);
  }
  curve(json, "control_censoring", d.control_censoring);
  curve(json, "treatment_censoring", d.treatment_censoring);
  crossover(json, "drop_in", d.drop_in_count, d.drop_in_times, d.drop_in_probs);
  crossover(json, "drop_out", d.drop_out_count, d.drop_out_times, d.drop_out_probs);
  // Target event counts and max_time are written only for event-driven looks.
  if (uses_event_looks(d)) {
    json_key(json, "look_events");
    json_begin_array(json);
    for (int i = 1; i <= K; ++i) json_value(json, d.keyed.look_events[i]);
    json_end_array(json);
    member(json, "max_time", d.keyed.max_time);
  }
  // Items only keyed designs give, where a design gives them.
  const KeyedItems& k = d.keyed;
  // A ratio of exactly 1 is left out, as are a single accrual piece, the same-quantile crossover
  // model and two zero loss rates below, so plain designs produce no extra keys.
  if (k.allocation_ratio != 1.0f) member(json, "allocation_ratio", k.allocation_ratio);
  if (k.accrual_piece_count > 1) {
    real_list(json, "accrual_ends", k.accrual_ends, 1, k.accrual_piece_count);
    real_list(json, "accrual_rates", k.accrual_rates, 1, k.accrual_piece_count);
  }
  if (k.crossover_model != CrossoverModel::kSameQuantile) {
    json_key(json, "crossover_model");
    json_value(json, "hazard-switch");
  }
  // Both loss rates, entries 0 and 1, are written whenever either is positive.
  if (k.loss_rate[0] > 0.0f || k.loss_rate[1] > 0.0f) real_list(json, "loss_rate", k.loss_rate, 0, 1);
  json_end_object(json);
}

void write_calibration(JsonWriter& json, const Design& d, const Calibration& c) {
  json_key(json, "calibration");
  json_begin_object(json);
  member(json, "subject_count", c.subject_count);
  // Nested as one inner array per statistic, each holding that statistic's null variance at looks
  // 1 through look_count.
  json_key(json, "null_variance");
  json_begin_array(json);
  for (int j = 1; j <= d.stat_count; ++j) {
    json_begin_array(json);
    for (int i = 1; i <= d.look_count; ++i) json_value(json, c.null_variance[j][i]);
    json_end_array(json);
  }
  json_end_array(json);
  real_list(json, "v0", c.scale.v0, 1, d.stat_count);
  real_list(json, "v_last", c.scale.v_last, 1, d.stat_count);
  // The b written here is the design's b, the value the report names as used in the simulation,
  // not b_input.
  member(json, "b", d.b);
  if (has_method(d, Method::kHaybittle)) {
    // Each statistic has its own null variances, so its own b search and
    // final critical value.
    real_list(json, "haybittle_b", c.haybittle_b, 1, d.stat_count);
    real_list(json, "haybittle_c", c.haybittle_c_of, 1, d.stat_count);
  }
  // The given bounds are written again, under the key c.
  if (has_method(d, Method::kGivenBounds)) real_list(json, "c", d.given_bounds, 1, d.look_count);
  json_end_object(json);
}

// Guards the per-look averages: a sum of 250 over 4 trials gives 62.5, and a look no trial reached
// gives 0 instead of a division by zero.
double mean(long long sum, int count) {
  return count > 0 ? static_cast<double>(sum) / count : 0.0;
}

}  // namespace

std::string results_json(const Design& d, const Calibration& calibration, const RunTally& tally,
                         const AnalyticPower* analytic) {
  const LookTally& looks = tally.looks;
  JsonWriter json;
  json_begin_object(json);
  write_design(json, d);
  write_calibration(json, d, calibration);

  json_key(json, "looks");
  json_begin_array(json);
  for (int i = 1; i <= d.look_count; ++i) {
    json_begin_object(json);
    member(json, "look", i);
    member(json, "time", d.look_times[i]);
    member(json, "trials_reached", looks.reached[i]);
    // Means are over trials that reached the look, not over all simulated trials.
    member(json, "mean_subjects", mean(looks.subjects[i], looks.reached[i]));
    member(json, "mean_events", mean(looks.events[i], looks.reached[i]));
    if (uses_event_looks(d)) {
      // The look's own time in each trial; "time" above is the expected one.
      member(json, "target_events", d.keyed.look_events[i]);
      const int reached = looks.reached[i];
      // The same zero guard as mean, applied to the summed look times.
      member(json, "mean_time", reached > 0 ? looks.time_sum[i] / reached : 0.0);
      member(json, "min_time", looks.time_min[i]);
      member(json, "max_time", looks.time_max[i]);
    }
    json_end_object(json);
  }
  json_end_array(json);

  json_key(json, "statistics");
  json_begin_array(json);
  for (int j = 1; j <= d.stat_count; ++j) {
    // Power, standard deviation and average stopping time come from the tally and the trial count
    // via statistic_result.
    const StatisticResult result = statistic_result(tally, j, d.sim_count);
    json_begin_object(json);
    member(json, "rho", d.rho[j]);
    member(json, "tau", d.tau[j]);
    member(json, "rejections", tally.rej[j]);
    member(json, "power", result.power);
    member(json, "sd", result.sd);
    member(json, "average_stopping_time", result.average_stopping_time);
    // Trials whose last look had no subject: the statistic never stopped.
    member(json, "trials_without_stop", looks.stopped[j][0]);
    json_key(json, "looks");
    json_begin_array(json);
    for (int i = 1; i <= d.look_count; ++i) {
      json_begin_object(json);
      member(json, "look", i);
      member(json, "stopped", looks.stopped[j][i]);
      member(json, "rejected", looks.rejected[j][i]);
      json_end_object(json);
    }
    json_end_array(json);
    json_end_object(json);
  }
  json_end_array(json);
  // With a null pointer the analytic section is omitted.
  if (analytic != nullptr) write_analytic_json(json, *analytic);
  json_end_object(json);
  json.text += '\n';
  return json.text;
}

}  // namespace gsd
