/*
 * Turns a KeyedDesign back into a KeyedValue tree using the same keys keyed_reader reads, then
 * into TOML text. Optional fields are written only when set, and list fields only when non-empty.
 * Each top-level table is added only when at least one of its items is, and members go in a fixed
 * order through set, which appends each new name. toml_design_text puts a comment header before
 * the tree's text.
 */
#include "design/keyed_writer.h"

namespace gsd {

namespace {

// Each float is widened to a double real; toml_value_text narrows it back to float to print it in
// shortest form.
KeyedValue reals(const std::vector<float>& values) {
  KeyedValue list = KeyedValue::list();
  for (const float v : values) list.items.push_back(KeyedValue::of_real(v));
  return list;
}

// Both lists are always set, even when one is empty.
KeyedValue curve(const KeyedCurve& points) {
  KeyedValue table;
  table.set("times", reals(points.times));
  table.set("survival", reals(points.survival));
  return table;
}

KeyedValue crossover(const KeyedCrossover& list) {
  KeyedValue table;
  // Marked inline, so the list is written as drop_in = { times = [...], probabilities = [...] } on
  // the [crossover] lines instead of under a header of its own.
  table.inline_table = true;
  table.set("times", reals(list.times));
  table.set("probabilities", reals(list.probabilities));
  return table;
}

}  // namespace

KeyedValue keyed_value_of(const KeyedDesign& k) {
  KeyedValue v;
  // report is written even when its text is empty.
  v.set("report", KeyedValue::of_text(k.report));
  if (k.seed) v.set("seed", KeyedValue::of_integer(*k.seed));
  if (k.trials) v.set("trials", KeyedValue::of_integer(*k.trials));
  if (k.alpha) v.set("alpha", KeyedValue::of_real(*k.alpha));
  if (k.sides) v.set("sides", KeyedValue::of_integer(*k.sides));

  // The tests cover every item of the table, so a [looks] table is written only when something in
  // it is set.
  if (!k.look_times.empty() || !k.look_events.empty() || k.max_time) {
    KeyedValue looks;
    if (!k.look_times.empty()) looks.set("times", reals(k.look_times));
    if (!k.look_events.empty()) {
      KeyedValue events = KeyedValue::list();
      for (const long long e : k.look_events) events.items.push_back(KeyedValue::of_integer(e));
      looks.set("events", events);
    }
    if (k.max_time) looks.set("max_time", KeyedValue::of_real(*k.max_time));
    v.set("looks", looks);
  }

  if (!k.statistics.empty()) {
    KeyedValue statistics = KeyedValue::list();
    for (const KeyedStatistic& s : k.statistics) {
      KeyedValue entry;
      entry.set("rho", KeyedValue::of_real(s.rho));
      entry.set("tau", KeyedValue::of_real(s.tau));
      statistics.items.push_back(entry);
    }
    v.set("statistics", statistics);
  }

  if (k.method || k.spending || k.b || !k.error_split.empty() || !k.critical_values.empty()) {
    KeyedValue boundary;
    if (k.method) boundary.set("method", KeyedValue::of_text(boundary_method_name(*k.method)));
    if (k.spending) {
      boundary.set("spending", KeyedValue::of_text(spending_function_name(*k.spending)));
    }
    if (k.b) boundary.set("b", KeyedValue::of_real(*k.b));
    if (!k.error_split.empty()) boundary.set("error_split", reals(k.error_split));
    if (!k.critical_values.empty()) boundary.set("critical_values", reals(k.critical_values));
    v.set("boundary", boundary);
  }

  if (k.control || k.control_median) {
    // The curve and the median share the control table; with only a median, the table starts
    // empty.
    KeyedValue control = k.control ? curve(*k.control) : KeyedValue();
    if (k.control_median) control.set("median", KeyedValue::of_real(*k.control_median));
    v.set("control", control);
  }

  if (k.hazard_ratio || !k.hazard_ratios.empty() || !k.cuts.empty() || k.treatment) {
    KeyedValue treatment;
    if (k.hazard_ratio) treatment.set("hazard_ratio", KeyedValue::of_real(*k.hazard_ratio));
    if (!k.hazard_ratios.empty()) treatment.set("hazard_ratios", reals(k.hazard_ratios));
    if (!k.cuts.empty()) treatment.set("cuts", reals(k.cuts));
    if (k.treatment) {
      // The treatment curve is written as times and survival directly in [treatment], not as a
      // subtable.
      treatment.set("times", reals(k.treatment->times));
      treatment.set("survival", reals(k.treatment->survival));
    }
    v.set("treatment", treatment);
  }

  if (k.allocation_ratio) {
    KeyedValue allocation;
    allocation.set("ratio", KeyedValue::of_real(*k.allocation_ratio));
    v.set("allocation", allocation);
  }

  if (k.accrual_period || k.subjects || k.accrual_rate || !k.accrual_durations.empty() ||
      !k.accrual_rates.empty()) {
    KeyedValue accrual;
    if (k.accrual_period) accrual.set("period", KeyedValue::of_real(*k.accrual_period));
    if (k.subjects) accrual.set("subjects", KeyedValue::of_integer(*k.subjects));
    if (k.accrual_rate) accrual.set("rate", KeyedValue::of_real(*k.accrual_rate));
    if (!k.accrual_durations.empty()) accrual.set("durations", reals(k.accrual_durations));
    if (!k.accrual_rates.empty()) accrual.set("rates", reals(k.accrual_rates));
    v.set("accrual", accrual);
  }

  // Index 0 is control and 1 is treatment, matching loss_rate and dropout.
  const std::optional<KeyedCurve>* curves[2] = {&k.control_censoring, &k.treatment_censoring};
  KeyedValue censoring;
  for (int g = 0; g < 2; ++g) {
    // A group with no curve, no rate and no dropout is left out entirely.
    if (!*curves[g] && !k.loss_rate[g] && k.dropout[g].empty()) continue;
    KeyedValue group = *curves[g] ? curve(**curves[g]) : KeyedValue();
    if (k.loss_rate[g]) group.set("rate", KeyedValue::of_real(*k.loss_rate[g]));
    if (!k.dropout[g].empty()) group.set("dropout", reals(k.dropout[g]));
    censoring.set(g == 0 ? "control" : "treatment", group);
  }
  // The censoring table is added only when a group was, so an empty [censoring] is never written.
  if (!censoring.members.empty()) v.set("censoring", censoring);

  if (k.drop_in || k.drop_out || k.crossover_model) {
    KeyedValue lists;
    if (k.drop_in) lists.set("drop_in", crossover(*k.drop_in));
    if (k.drop_out) lists.set("drop_out", crossover(*k.drop_out));
    if (k.crossover_model) {
      lists.set("model", KeyedValue::of_text(crossover_model_name(*k.crossover_model)));
    }
    v.set("crossover", lists);
  }
  return v;
}

// A fixed header line comes first, then each comment as its own "# " line, and then the design's
// TOML.
std::string toml_design_text(const KeyedDesign& keyed, const std::vector<std::string>& comments) {
  std::string text = "# gsdsim keyed design (see the README, \"Keyed design files\")\n";
  for (const std::string& comment : comments) text += "# " + comment + "\n";
  return text + toml_table_text(keyed_value_of(keyed));
}

}  // namespace gsd
