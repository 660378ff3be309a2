/*
 * Turns a parsed table of keyed values into a KeyedDesign, with one reader function per top-level
 * table. Each reader first refuses unknown keys against kKnownTables, then converts the members it
 * finds with typed accessors such as real_of, reals_of and choice_of. Every accessor throws an
 * InputError naming the dotted key on a wrong kind, an empty list or a real beyond single
 * precision, so the first bad value ends the read. A key left out leaves its KeyedDesign field at
 * its default, and ranges and combinations are not checked here. Misspelled keys get a suggestion
 * found by an edit distance that counts adjacent swaps.
 */
#include "design/keyed_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "text/input_error.h"
#include "text/json_writer.h"

namespace gsd {

namespace {

// Every key of a keyed design, table by table ("" is the top level).
struct KnownTable {
  // The table's dotted path as check_keys receives it, such as "censoring.control"; "" is the top
  // level.
  const char* path;
  std::initializer_list<const char*> keys;
};

// Each list must hold the keys its read_ function looks up. A key missing here is refused by
// check_keys before it can be read, and a key listed here that no reader looks up is accepted and
// then ignored.
const KnownTable kKnownTables[] = {
    {"", {"report", "seed", "trials", "alpha", "sides", "looks", "statistics", "boundary",
          "control", "treatment", "allocation", "accrual", "censoring", "crossover"}},
    {"looks", {"times", "events", "max_time"}},
    {"statistics", {"rho", "tau"}},
    {"boundary", {"method", "spending", "b", "error_split", "critical_values"}},
    {"control", {"times", "survival", "median"}},
    {"treatment", {"hazard_ratio", "hazard_ratios", "cuts", "times", "survival"}},
    {"allocation", {"ratio"}},
    {"accrual", {"period", "subjects", "rate", "durations", "rates"}},
    {"censoring", {"control", "treatment"}},
    {"censoring.control", {"times", "survival", "rate", "dropout"}},
    {"censoring.treatment", {"times", "survival", "rate", "dropout"}},
    {"crossover", {"drop_in", "drop_out", "model"}},
    {"crossover.drop_in", {"times", "probabilities"}},
    {"crossover.drop_out", {"times", "probabilities"}},
};

// Linear search by path. A path not in the list falls back to the top-level entry, so its keys
// would be checked against the top-level keys.
const KnownTable& known_table(std::string_view path) {
  for (const KnownTable& table : kKnownTables) {
    if (path == table.path) return table;
  }
  return kKnownTables[0];
}

// Builds the key named in messages: ("", "seed") gives "seed", and ("looks", "times") gives
// "looks.times".
std::string dotted(std::string_view table, std::string_view key) {
  return table.empty() ? std::string(key) : std::string(table) + "." + std::string(key);
}

// Never returns. The key goes into the InputError's place, so each message names where the bad
// value sits.
[[noreturn]] void refuse(std::string_view key, const std::string& what) {
  throw InputError(InputPlace::at_key(std::string(key)), what);
}

// Edit distance with transpositions (optimal string alignment), for the
// suggestion of a known key.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // d[i][j] holds the distance between the first i characters of a and the first j characters of
  // b. Row 0 and column 0 are the cost of inserting or deleting everything.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // An adjacent swap counts as one edit, so "tua" against "tau" scores 1 instead of 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The nearest of `candidates` to `word`, or "" when none is near enough to
// be a likely misspelling.
std::string nearest(std::string_view word, std::initializer_list<const char*> candidates) {
  std::string best;
  // Only distances up to max(2, size/2) are accepted: a 4-letter word allows 2 edits, a 10-letter
  // word 5. Because the test is a strict less-than, the earlier candidate in list order wins a
  // tie.
  std::size_t best_distance = std::max<std::size_t>(2, word.size() / 2) + 1;
  for (const char* candidate : candidates) {
    const std::size_t distance = edit_distance(word, candidate);
    if (distance < best_distance) {
      best_distance = distance;
      best = candidate;
    }
  }
  return best;
}

// Joins the keys with ", " in table order for the "known keys are" hint.
std::string key_list(std::initializer_list<const char*> keys) {
  std::string text;
  for (const char* key : keys) {
    if (!text.empty()) text += ", ";
    text += key;
  }
  return text;
}

// Unknown keys of a table are refused, naming the nearest known key of the
// table, or the table where a key of that name belongs.
void check_keys(const KeyedValue& table, std::string_view path) {
  // An unlisted path gets the top-level keys (see known_table).
  const KnownTable& known = known_table(path);
  for (const auto& [name, value] : table.members) {
    // The find compares a std::string with const char* entries through ==, so it matches on
    // content.
    if (std::find(known.keys.begin(), known.keys.end(), name) != known.keys.end()) continue;
    std::string hint;
    // The first hint choice is a near key in the same table.
    const std::string near = nearest(name, known.keys);
    if (!near.empty()) {
      hint = " (did you mean " + dotted(path, near) + "?)";
    } else {
      // With no near key here, the hint points to the first table in kKnownTables order that has a
      // key of exactly this name. For example, a statistics key given at the top level is pointed
      // to statistics.<key>, provided no top-level key is near enough.
      for (const KnownTable& other : kKnownTables) {
        if (std::find(other.keys.begin(), other.keys.end(), name) != other.keys.end()) {
          hint = " (did you mean " + dotted(other.path, name) + "?)";
          break;
        }
      }
      // With neither hint available, the message lists every key this table accepts.
      if (hint.empty()) {
        hint = path.empty() ? " (the known keys are " + key_list(known.keys) + ")"
                            : " (the known keys of [" + std::string(path) + "] are " +
                                  key_list(known.keys) + ")";
      }
    }
    // Only the first unknown key in member order is reported, because refuse throws.
    refuse(dotted(path, name), "unknown key" + hint);
  }
}

[[noreturn]] void refuse_type(std::string_view key, const KeyedValue& value,
                              std::string_view expected) {
  // A string's own text is quoted in the message so the user sees what was given, e.g. found a
  // string ("pocok").
  std::string found = kind_name(value);
  if (value.kind == KeyedValue::Kind::kText) found += " (\"" + value.text + "\")";
  refuse(key, "expected " + std::string(expected) + ", found " + found);
}

long long integer_of(std::string_view key, const KeyedValue& value) {
  if (value.kind != KeyedValue::Kind::kInteger) refuse_type(key, value, "a whole number");
  return value.integer;
}

// A real, held in single precision; a whole number is a real too.
float real_of(std::string_view key, const KeyedValue& value) {
  double real = 0.0;
  if (value.kind == KeyedValue::Kind::kInteger) {
    real = static_cast<double>(value.integer);
  } else if (value.kind == KeyedValue::Kind::kReal) {
    real = value.real;
  } else {
    refuse_type(key, value, "a number");
  }
  const float single = static_cast<float>(real);
  if (!std::isfinite(single)) {
    refuse(key, shortest_real(real) + " is given, but a finite single-precision number "
                                      "is expected (at most about 3.4e38 in magnitude)");
  }
  return single;
}

std::string string_of(std::string_view key, const KeyedValue& value) {
  if (value.kind != KeyedValue::Kind::kText) refuse_type(key, value, "a string");
  return value.text;
}

const KeyedValue& table_of(std::string_view key, const KeyedValue& value) {
  if (!value.is_table()) refuse_type(key, value, "a table");
  return value;
}

// The items of a list; a single value given as a vector of one (R) is a
// list of one.
std::vector<KeyedValue> list_of(std::string_view key, const KeyedValue& value) {
  // A single non-table value marked may_be_list (an R vector of length 1) becomes a list of one. A
  // single table is refused even when it carries that mark.
  if (!value.is_list()) {
    if (value.may_be_list && !value.is_table()) return {value};
    refuse_type(key, value, "a list");
  }
  // Empty lists are refused everywhere list_of is used, which covers reals_of, integers_of,
  // durations_of and read_statistics.
  if (value.items.empty()) refuse(key, "the list is empty; leave the key out instead");
  return value.items;
}

std::vector<float> reals_of(std::string_view key, const KeyedValue& value) {
  std::vector<float> values;
  const std::vector<KeyedValue> items = list_of(key, value);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Each item's message names its 1-based position, e.g. "looks.times (value 3)".
    values.push_back(real_of(std::string(key) + " (value " + std::to_string(i + 1) + ")", items[i]));
  }
  return values;
}

std::vector<long long> integers_of(std::string_view key, const KeyedValue& value) {
  std::vector<long long> values;
  const std::vector<KeyedValue> items = list_of(key, value);
  for (std::size_t i = 0; i < items.size(); ++i) {
    values.push_back(
        integer_of(std::string(key) + " (value " + std::to_string(i + 1) + ")", items[i]));
  }
  return values;
}

// A named choice among `names`, which stand for the codes 1, 2, ...
template <typename Choice>
Choice choice_of(std::string_view key, const KeyedValue& value,
                 std::initializer_list<const char*> names) {
  // Codes follow the position in names, starting at 1, so the enum must number its values in the
  // same order. CrossoverModel's kSameQuantile = 1 and kHazardSwitch = 2 match {"same-quantile",
  // "hazard-switch"}.
  const std::string name = string_of(key, value);
  int code = 1;
  for (const char* candidate : names) {
    if (name == candidate) return static_cast<Choice>(code);
    ++code;
  }
  std::string expected;
  std::size_t i = 0;
  for (const char* candidate : names) {
    // Builds "\"a\", \"b\" or \"c\"": no separator before the first name and " or " before the
    // last. With a single name it is just "\"a\"".
    expected += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + "\"" +
                candidate + "\"";
    ++i;
  }
  const std::string near = nearest(name, names);
  // refuse never returns, so no return statement follows.
  refuse(key, "\"" + name + "\" is not one of " + expected +
                  (near.empty() ? "" : " (did you mean \"" + near + "\"?)"));
}

// times and survival of a curve table; either may be missing, which
// check_keyed_design reports.
KeyedCurve curve_of(const KeyedValue& table, std::string_view path) {
  KeyedCurve curve;
  // A missing list leaves that member of the curve empty.
  if (const KeyedValue* times = table.get("times")) curve.times = reals_of(dotted(path, "times"), *times);
  if (const KeyedValue* survival = table.get("survival")) {
    curve.survival = reals_of(dotted(path, "survival"), *survival);
  }
  return curve;
}

KeyedCrossover crossover_of(const KeyedValue& value, std::string_view path) {
  // The table_of check comes before check_keys, so a non-table value is reported as a wrong type,
  // not as unknown members.
  const KeyedValue& table = table_of(path, value);
  check_keys(table, path);
  KeyedCrossover list;
  if (const KeyedValue* times = table.get("times")) list.times = reals_of(dotted(path, "times"), *times);
  if (const KeyedValue* probabilities = table.get("probabilities")) {
    list.probabilities = reals_of(dotted(path, "probabilities"), *probabilities);
  }
  return list;
}

void read_looks(const KeyedValue& looks, KeyedDesign& k) {
  check_keys(looks, "looks");
  if (const KeyedValue* v = looks.get("times")) k.look_times = reals_of("looks.times", *v);
  if (const KeyedValue* v = looks.get("events")) k.look_events = integers_of("looks.events", *v);
  if (const KeyedValue* v = looks.get("max_time")) k.max_time = real_of("looks.max_time", *v);
}

void read_statistics(const KeyedValue& value, KeyedDesign& k) {
  // Takes a list of tables, as [[statistics]] gives. A single table is refused by list_of as not a
  // list, and each entry is checked against the statistics keys.
  const std::vector<KeyedValue> tables = list_of("statistics", value);
  for (std::size_t j = 0; j < tables.size(); ++j) {
    if (!tables[j].is_table()) {
      refuse_type("statistics (entry " + std::to_string(j + 1) + ")", tables[j],
                  "a table of rho and tau ([[statistics]])");
    }
    check_keys(tables[j], "statistics");
    KeyedStatistic statistic;
    // A rho or tau left out keeps the KeyedStatistic default.
    if (const KeyedValue* rho = tables[j].get("rho")) statistic.rho = real_of("statistics.rho", *rho);
    if (const KeyedValue* tau = tables[j].get("tau")) statistic.tau = real_of("statistics.tau", *tau);
    k.statistics.push_back(statistic);
  }
}

void read_boundary(const KeyedValue& boundary, KeyedDesign& k) {
  check_keys(boundary, "boundary");
  // Names map to BoundaryMethod codes 1 to 4 in this order: "spending" gives code 2.
  if (const KeyedValue* v = boundary.get("method")) {
    k.method = choice_of<BoundaryMethod>("boundary.method", *v,
                                         {"error-split", "spending", "haybittle", "critical-values"});
  }
  if (const KeyedValue* v = boundary.get("spending")) {
    k.spending = choice_of<SpendingFunction>("boundary.spending", *v,
                                             {"obrien-fleming", "pocock", "linear", "siegmund"});
  }
  if (const KeyedValue* v = boundary.get("b")) k.b = real_of("boundary.b", *v);
  if (const KeyedValue* v = boundary.get("error_split")) {
    k.error_split = reals_of("boundary.error_split", *v);
  }
  if (const KeyedValue* v = boundary.get("critical_values")) {
    k.critical_values = reals_of("boundary.critical_values", *v);
  }
}

void read_control(const KeyedValue& control, KeyedDesign& k) {
  check_keys(control, "control");
  // The curve is set only when times or survival is given, so a table holding only median leaves
  // k.control unset.
  if (control.contains("times") || control.contains("survival")) k.control = curve_of(control, "control");
  if (const KeyedValue* v = control.get("median")) k.control_median = real_of("control.median", *v);
}

void read_treatment(const KeyedValue& treatment, KeyedDesign& k) {
  check_keys(treatment, "treatment");
  if (const KeyedValue* v = treatment.get("hazard_ratio")) {
    k.hazard_ratio = real_of("treatment.hazard_ratio", *v);
  }
  if (const KeyedValue* v = treatment.get("hazard_ratios")) {
    k.hazard_ratios = reals_of("treatment.hazard_ratios", *v);
  }
  if (const KeyedValue* v = treatment.get("cuts")) k.cuts = reals_of("treatment.cuts", *v);
  if (treatment.contains("times") || treatment.contains("survival")) {
    k.treatment = curve_of(treatment, "treatment");
  }
}

// Durations of accrual pieces: finite and positive, but for the last, which
// may be infinite (an open-ended piece).
std::vector<float> durations_of(std::string_view key, const KeyedValue& value) {
  // A positive infinity is allowed only in the last slot and only as a real item. An infinity
  // elsewhere, or a negative one, goes through real_of and is refused as not finite.
  std::vector<float> values;
  const std::vector<KeyedValue> items = list_of(key, value);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string which = std::string(key) + " (value " + std::to_string(i + 1) + ")";
    if (i + 1 == items.size() && items[i].kind == KeyedValue::Kind::kReal &&
        std::isinf(items[i].real) && items[i].real > 0.0) {
      // This value is kept as float infinity instead of being refused by real_of.
      values.push_back(INFINITY);
      continue;
    }
    values.push_back(real_of(which, items[i]));
  }
  return values;
}

void read_accrual(const KeyedValue& accrual, KeyedDesign& k) {
  check_keys(accrual, "accrual");
  if (const KeyedValue* v = accrual.get("period")) k.accrual_period = real_of("accrual.period", *v);
  if (const KeyedValue* v = accrual.get("subjects")) k.subjects = integer_of("accrual.subjects", *v);
  if (const KeyedValue* v = accrual.get("rate")) k.accrual_rate = real_of("accrual.rate", *v);
  if (const KeyedValue* v = accrual.get("durations")) {
    k.accrual_durations = durations_of("accrual.durations", *v);
  }
  if (const KeyedValue* v = accrual.get("rates")) k.accrual_rates = reals_of("accrual.rates", *v);
}

void read_censoring(const KeyedValue& censoring, KeyedDesign& k) {
  check_keys(censoring, "censoring");
  // Index 0 is control and 1 is treatment, the same order as loss_rate and dropout.
  const char* groups[2] = {"control", "treatment"};
  std::optional<KeyedCurve>* curves[2] = {&k.control_censoring, &k.treatment_censoring};
  for (int g = 0; g < 2; ++g) {
    const KeyedValue* v = censoring.get(groups[g]);
    if (v == nullptr) continue;
    const std::string path = dotted("censoring", groups[g]);
    const KeyedValue& table = table_of(path, *v);
    check_keys(table, path);
    // Like read_control, a curve is set only when times or survival is present. Rate and dropout
    // are read on their own.
    if (table.contains("times") || table.contains("survival")) *curves[g] = curve_of(table, path);
    if (const KeyedValue* rate = table.get("rate")) k.loss_rate[g] = real_of(path + ".rate", *rate);
    if (const KeyedValue* dropout = table.get("dropout")) {
      k.dropout[g] = reals_of(path + ".dropout", *dropout);
    }
  }
}

void read_crossover(const KeyedValue& crossover, KeyedDesign& k) {
  check_keys(crossover, "crossover");
  if (const KeyedValue* v = crossover.get("drop_in")) k.drop_in = crossover_of(*v, "crossover.drop_in");
  if (const KeyedValue* v = crossover.get("drop_out")) {
    k.drop_out = crossover_of(*v, "crossover.drop_out");
  }
  if (const KeyedValue* v = crossover.get("model")) {
    k.crossover_model =
        choice_of<CrossoverModel>("crossover.model", *v, {"same-quantile", "hazard-switch"});
  }
}

void read_allocation(const KeyedValue& allocation, KeyedDesign& k) {
  check_keys(allocation, "allocation");
  if (const KeyedValue* v = allocation.get("ratio")) k.allocation_ratio = real_of("allocation.ratio", *v);
}

}  // namespace

// Unknown top-level keys are refused before any value is read. The values are then read in this
// fixed order, not in file order, so when several are wrong the error names the first in this
// sequence. table_of refuses a scalar given where a table is expected, e.g. looks = 3.
KeyedDesign keyed_design_from_value(const KeyedValue& table) {
  KeyedDesign k;
  check_keys(table, "");
  if (const KeyedValue* v = table.get("report")) k.report = string_of("report", *v);
  if (const KeyedValue* v = table.get("seed")) k.seed = integer_of("seed", *v);
  if (const KeyedValue* v = table.get("trials")) k.trials = integer_of("trials", *v);
  if (const KeyedValue* v = table.get("alpha")) k.alpha = real_of("alpha", *v);
  if (const KeyedValue* v = table.get("sides")) k.sides = integer_of("sides", *v);
  if (const KeyedValue* v = table.get("looks")) read_looks(table_of("looks", *v), k);
  if (const KeyedValue* v = table.get("statistics")) read_statistics(*v, k);
  if (const KeyedValue* v = table.get("boundary")) read_boundary(table_of("boundary", *v), k);
  if (const KeyedValue* v = table.get("control")) read_control(table_of("control", *v), k);
  if (const KeyedValue* v = table.get("treatment")) read_treatment(table_of("treatment", *v), k);
  if (const KeyedValue* v = table.get("allocation")) read_allocation(table_of("allocation", *v), k);
  if (const KeyedValue* v = table.get("accrual")) read_accrual(table_of("accrual", *v), k);
  if (const KeyedValue* v = table.get("censoring")) read_censoring(table_of("censoring", *v), k);
  if (const KeyedValue* v = table.get("crossover")) read_crossover(table_of("crossover", *v), k);
  return k;
}

}  // namespace gsd
