/*
 * Writes a design's items as the positional design file. positional_text walks the template layout
 * one position at a time, writing the template's comment lines for that position and then
 * value_line's text for the item the layout puts there. value_line turns each item into one line:
 * integers in decimal and reals through shortest_real. It sizes each list with used_count, so a
 * list is written at the length its count is read with. Report names pass through quoted_name so
 * the free-form reader takes them as one value. None of the helpers keeps state; the output
 * depends only on the items and the layout table.
 */
#include "design/positional_text.h"

#include <algorithm>

#include "design/design_template.h"
#include "text/json_writer.h"

namespace gsd {

namespace {

// A report name as the free-form reader takes it: as it is when it holds
// nothing that ends or quotes a value, otherwise quoted (a doubled quote
// stands for one).
std::string quoted_name(const std::string& name) {
  // A name with no space, tab, comma, slash, quote or asterisk is written bare, so design.rpt
  // stays design.rpt.
  if (name.find_first_of(" \t,/'\"*") == std::string::npos) return name;
  std::string text = "'";
  // Only single quotes are doubled, and the whole name is wrapped in single quotes: it's becomes
  // 'it''s'.
  for (const char c : name) {
    text += c;
    if (c == '\'') text += '\'';
  }
  return text + "'";
}

// Joins `count` reals with single spaces, each in shortest_real form; a count below 1 gives an
// empty string.
std::string reals_text(const float* values, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += ' ';
    text += shortest_real(values[i]);
  }
  return text;
}

// The count a list is read with: the default of a count of 0 (or, where
// `up_to_one`, of 1 or less) is 1.
int used_count(int count, bool up_to_one) {
  // Worked: with up_to_one, a count of -2, 0 or 1 gives 1 and a count of 4 gives 4. Without it, 0
  // gives 1, 3 gives 3, and a negative count falls to 1 through std::max.
  return (up_to_one ? count <= 1 : count == 0) ? 1 : std::max(count, 1);
}

// The value line of `item`.
std::string value_line(const DesignItems& v, DesignItem item) {
  // These are the list lengths the reader uses. K serves the look times, error split and given
  // bounds; L serves both statistic lists; n serves the baseline points; m serves the cutpoints
  // and alternative values. The lambdas give one length per censoring group and per crossover
  // list.
  const int K = used_count(v.look_count, true);
  const int L = used_count(v.stat_count, false);
  const int n = used_count(v.baseline_count, false);
  const int m = used_count(v.interval_count, true);
  const auto points = [&](int group) { return used_count(v.censoring_count[group], true); };
  const auto entries = [&](int list) { return used_count(v.crossover_count[list], true); };
  // Each count case writes the count exactly as given, even 0, while its list line uses the
  // defaulted length. A count of 0 is therefore followed by a line holding one value.
  switch (item) {
    case DesignItem::kMethodCode: return std::to_string(v.method_code);
    case DesignItem::kReportName: return quoted_name(v.report_name);
    case DesignItem::kSeed: return std::to_string(v.seed);
    case DesignItem::kLookCount: return std::to_string(v.look_count);
    case DesignItem::kLookTimes: return reals_text(v.look_times, K);
    case DesignItem::kStatCount: return std::to_string(v.stat_count);
    case DesignItem::kRho: return reals_text(v.rho, L);
    case DesignItem::kTau: return reals_text(v.tau, L);
    case DesignItem::kSimCount: return std::to_string(v.sim_count);
    case DesignItem::kAlpha: return shortest_real(v.alpha);
    case DesignItem::kSides: return std::to_string(v.sides);
    case DesignItem::kErrorSplit: return reals_text(v.error_split, K);
    case DesignItem::kB: return shortest_real(v.b);
    case DesignItem::kGivenBounds: return reals_text(v.critical_values, K);
    case DesignItem::kUseFunctionCode: return std::to_string(v.use_function_code);
    case DesignItem::kBaselineCount: return std::to_string(v.baseline_count);
    case DesignItem::kBaselineTimes: return reals_text(v.baseline_times, n);
    case DesignItem::kBaselineSurvival: return reals_text(v.baseline_survival, n);
    // Accrual period and rate share one value line, separated by a single space.
    case DesignItem::kAccrual:
      return shortest_real(v.accrual_period) + " " + shortest_real(v.accrual_rate);
    case DesignItem::kIntervalCount: return std::to_string(v.interval_count);
    case DesignItem::kCutpoints: return reals_text(v.cutpoints, m);
    case DesignItem::kAlternativeMode: return shortest_real(v.alternative_mode);
    case DesignItem::kAlternativeValues: return reals_text(v.treatment_values, m);
    case DesignItem::kControlCensoringCount: return std::to_string(v.censoring_count[0]);
    case DesignItem::kControlCensoringTimes: return reals_text(v.censoring_times[0], points(0));
    case DesignItem::kControlCensoringSurvival:
      return reals_text(v.censoring_survival[0], points(0));
    case DesignItem::kTreatmentCensoringCount: return std::to_string(v.censoring_count[1]);
    case DesignItem::kTreatmentCensoringTimes: return reals_text(v.censoring_times[1], points(1));
    case DesignItem::kTreatmentCensoringSurvival:
      return reals_text(v.censoring_survival[1], points(1));
    case DesignItem::kDropInCount: return std::to_string(v.crossover_count[0]);
    case DesignItem::kDropInTimes: return reals_text(v.crossover_times[0], entries(0));
    case DesignItem::kDropInProbs: return reals_text(v.crossover_probs[0], entries(0));
    case DesignItem::kDropOutCount: return std::to_string(v.crossover_count[1]);
    case DesignItem::kDropOutTimes: return reals_text(v.crossover_times[1], entries(1));
    case DesignItem::kDropOutProbs: return reals_text(v.crossover_probs[1], entries(1));
  }
  // Reached only for a value outside the listed items, which gives an empty value line.
  return "";
}

}  // namespace

// For each position, the template comments go first and then the value line, so every comment sits
// above the value it belongs to. Positions follow kDesignLayout order for kDesignValueLineCount
// lines.
std::string positional_text(const DesignItems& items) {
  std::string text;
  for (int i = 0; i < kDesignValueLineCount; ++i) {
    text += design_template_comments(i);
    text += value_line(items, kDesignLayout[i].item);
    text += '\n';
  }
  return text;
}

}  // namespace gsd
