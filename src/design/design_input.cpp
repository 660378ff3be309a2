/*
 * Reads the positional design file and completes it item by item. For each layout entry in file
 * order, read_design skips the comment lines before it, reads the value line into the DesignItems
 * slot that storage_of gives, records the line as the item's place, and calls complete_item before
 * reading on. Counts and the treatment mode are read back from the completed Design, so each
 * list's length and message name depend on items completed earlier. Warnings from the completion
 * and from the line reader are merged and ordered by line at the end.
 */
#include "design/design_input.h"

#include <algorithm>

#include "design/complete_design.h"
#include "design/design_layout.h"
#include "text/list_input.h"

namespace gsd {

namespace {

// Where the values of `item` go in the items.
struct ItemStorage {
  // At most one pointer is set, and it decides how the value line is read: one integer, a list of
  // reals, or text; all three are null only for the accrual pair.
  int* integers = nullptr;
  float* reals = nullptr;  // a list is read from its entry 1 on
  std::string* text = nullptr;
};

// Each list points at its entry 1, so the values read land indexed from 1 as the items expect;
// error_split and critical_values are the DesignItems fields behind the error split and
// given-bounds lines.
ItemStorage storage_of(DesignItems& v, DesignItem item) {
  switch (item) {
    case DesignItem::kMethodCode: return {&v.method_code};
    case DesignItem::kReportName: return {nullptr, nullptr, &v.report_name};
    case DesignItem::kSeed: return {&v.seed};
    case DesignItem::kLookCount: return {&v.look_count};
    case DesignItem::kLookTimes: return {nullptr, &v.look_times[1]};
    case DesignItem::kStatCount: return {&v.stat_count};
    case DesignItem::kRho: return {nullptr, &v.rho[1]};
    case DesignItem::kTau: return {nullptr, &v.tau[1]};
    case DesignItem::kSimCount: return {&v.sim_count};
    case DesignItem::kAlpha: return {nullptr, &v.alpha};
    case DesignItem::kSides: return {&v.sides};
    case DesignItem::kErrorSplit: return {nullptr, &v.error_split[1]};
    case DesignItem::kB: return {nullptr, &v.b};
    case DesignItem::kGivenBounds: return {nullptr, &v.critical_values[1]};
    case DesignItem::kUseFunctionCode: return {&v.use_function_code};
    case DesignItem::kBaselineCount: return {&v.baseline_count};
    case DesignItem::kBaselineTimes: return {nullptr, &v.baseline_times[1]};
    case DesignItem::kBaselineSurvival: return {nullptr, &v.baseline_survival[1]};
    // read_design reads the two accrual values itself into a local pair and copies them into
    // accrual_period and accrual_rate.
    case DesignItem::kAccrual: return {};  // a pair, read apart
    case DesignItem::kIntervalCount: return {&v.interval_count};
    case DesignItem::kCutpoints: return {nullptr, &v.cutpoints[1]};
    case DesignItem::kAlternativeMode: return {nullptr, &v.alternative_mode};
    case DesignItem::kAlternativeValues: return {nullptr, &v.treatment_values[1]};
    case DesignItem::kControlCensoringCount: return {&v.censoring_count[0]};
    case DesignItem::kControlCensoringTimes: return {nullptr, &v.censoring_times[0][1]};
    case DesignItem::kControlCensoringSurvival: return {nullptr, &v.censoring_survival[0][1]};
    case DesignItem::kTreatmentCensoringCount: return {&v.censoring_count[1]};
    case DesignItem::kTreatmentCensoringTimes: return {nullptr, &v.censoring_times[1][1]};
    case DesignItem::kTreatmentCensoringSurvival: return {nullptr, &v.censoring_survival[1][1]};
    case DesignItem::kDropInCount: return {&v.crossover_count[0]};
    case DesignItem::kDropInTimes: return {nullptr, &v.crossover_times[0][1]};
    case DesignItem::kDropInProbs: return {nullptr, &v.crossover_probs[0][1]};
    case DesignItem::kDropOutCount: return {&v.crossover_count[1]};
    case DesignItem::kDropOutTimes: return {nullptr, &v.crossover_times[1][1]};
    case DesignItem::kDropOutProbs: return {nullptr, &v.crossover_probs[1][1]};
  }
  return {};
}

// The name of a list item in messages: a treatment group's values are
// hazard ratios or survival values as its mode says.
const char* item_name(DesignItem item, const Design& design) {
  // The mode line comes before this one in the layout, so alternative_mode in `design` is already
  // completed when this name is chosen.
  if (item == DesignItem::kAlternativeValues) {
    return uses_hazard_ratios(design) ? "the treatment-group hazard ratios"
                                      : "the treatment-group survival values";
  }
  return layout_of(item).name;
}

}  // namespace

void read_design(std::istream& input, std::FILE* console, Design& design,
                 const std::function<void(const Design&)>& on_report_name,
                 std::vector<std::string>* warnings, DesignItems* given) {
  ListReader reader(input);
  DesignItems local;
  // With `given` the caller keeps the raw items as the file gave them; otherwise they live only
  // for this call.
  DesignItems& items = given != nullptr ? *given : local;
  std::vector<InputWarning> found;
  Completion completion{console, on_report_name, &found};
  for (const LayoutItem& layout : kDesignLayout) {
    const DesignItem item = layout.item;
    skip_lines(reader, comment_lines_before(item), layout.name);
    const ItemStorage storage = storage_of(items, item);
    if (storage.integers != nullptr) {
      read_integers(reader, storage.integers, 1, layout.name);
    } else if (storage.reals != nullptr) {
      // value_count reads the count from `design`, after its default: a count line of 0 completed
      // to 1 makes this read one value.
      read_reals(reader, storage.reals, value_count(item, design), item_name(item, design));
    } else if (item == DesignItem::kAccrual) {
      // The pair starts from the current accrual fields and is written back after reading.
      float pair[2] = {items.accrual_period, items.accrual_rate};
      read_reals(reader, pair, 2, layout.name);
      items.accrual_period = pair[0];
      items.accrual_rate = pair[1];
    } else {
      read_text(reader, *storage.text, kReportNameLength, layout.name);
    }
    // The place is set before completion, so any refusal or warning of complete_item names the
    // line just read.
    items.place(item) = InputPlace::at_line(reader.line_number);
    complete_item(item, items, design, completion);
  }
  // Without `warnings` the collected ones are dropped.
  if (warnings != nullptr) {
    // In the order of the design's lines, whichever check found them.
    found.insert(found.end(), reader.warnings.begin(), reader.warnings.end());
    // A stable sort keeps, within one line, the completion's warnings ahead of the reader's, in
    // the order each found them.
    std::stable_sort(found.begin(), found.end(), [](const InputWarning& a, const InputWarning& b) {
      return a.place.line < b.place.line;
    });
    for (const InputWarning& warning : found) warnings->push_back(warning.text());
  }
}

}  // namespace gsd
