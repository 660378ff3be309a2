/*
 * Gives sweeps and sizing access to a keyed design's value tree through dotted key paths.
 * split_path turns a key such as statistics[2].rho into table-member and array-index steps.
 * keyed_table_value follows those steps read-only, while replace_design_value follows them to
 * write a value, creating missing tables on the way. parsed_value turns a command-line literal
 * into a KeyedValue by parsing it as TOML. remove_excluded_keys uses kExclusiveKeys to clear the
 * keys that conflict with a swept one.
 */
#include "keyed/keyed_table.h"

#include <charconv>
#include <vector>

#include "keyed/toml_design.h"
#include "design/keyed_reader.h"
#include "text/list_input.h"

namespace gsd {

namespace {

// One step of a key path: a table member, or an array element when `name`
// is empty.
struct PathStep {
  std::string name;
  std::size_t index = 0;
};

// Worked: statistics[2].rho gives the steps {statistics}, {index 2}, {rho}. An empty name fails,
// as in a leading dot, a..b, a trailing dot or a path starting with [. So do a[], a[x] and a[1]b.
// Steps found before a failure stay in `steps`.
bool split_path(std::string_view key, std::vector<PathStep>& steps) {
  std::size_t pos = 0;
  while (pos <= key.size()) {
    const std::size_t end = key.find_first_of(".[", pos);
    // When no separator is left, end is npos and the name runs to the end of the key.
    const std::string_view name = key.substr(pos, end - pos);
    if (name.empty()) return false;
    steps.push_back({std::string(name), 0});
    pos = end;
    while (pos < key.size() && key[pos] == '[') {
      const std::size_t close = key.find(']', pos);
      if (close == std::string_view::npos) return false;
      std::size_t index = 0;
      const char* first = key.data() + pos + 1;
      const char* last = key.data() + close;
      const auto [stop, status] = std::from_chars(first, last, index);
      // The index must be a non-empty run of digits filling the brackets exactly; from_chars also
      // fails when the number overflows size_t.
      if (first == last || stop != last || status != std::errc()) return false;
      steps.push_back({std::string(), index});
      pos = close + 1;
    }
    if (pos >= key.size()) return true;
    if (key[pos] != '.') return false;
    ++pos;
  }
  return false;
}

// The literal as a TOML value, or its text as a string. The literal is
// parsed with the keyed reader's guards (a character outside ASCII outside
// a string makes it a string).
KeyedValue parsed_value(std::string_view literal) {
  // The literal is wrapped as the only key of a one-line document so that the design parser reads
  // it. Worked: 0.7 becomes a real and [6.0, 12.0] a list, while obrien-fleming fails to parse and
  // comes back as its text.
  try {
    std::string document = "value = ";
    document += literal;
    document += '\n';
    const KeyedValue holder = parse_toml_design(document);
    // The single-member check stops a literal that adds further keys, such as one holding a line
    // break and a second assignment, from being taken as a value. Such a literal falls back to
    // text.
    if (holder.members.size() == 1 && holder.contains("value")) return *holder.get("value");
  } catch (const InputError&) {
  }
  return KeyedValue::of_text(std::string(literal));
}

// Keys of one table that exclude each other, in groups that go together.
struct ExclusiveKeys {
  const char* table;
  std::vector<std::vector<const char*>> groups;
};

// Each row lists one table's exclusive groups; the keys within one group go together.
const ExclusiveKeys kExclusiveKeys[] = {
    {"looks", {{"times"}, {"events", "max_time"}}},
    {"treatment", {{"hazard_ratio"}, {"hazard_ratios", "cuts"}, {"times", "survival"}}},
    {"accrual", {{"subjects"}, {"rate"}}},
    {"control", {{"median"}, {"times", "survival"}}},
};

}  // namespace

KeyedTable parse_keyed_table(std::string_view text) { return parse_toml_design(text); }

KeyedDesign keyed_design_of(const KeyedTable& table) { return keyed_design_from_value(table); }

const KeyedValue* keyed_table_value(const KeyedTable& table, std::string_view key) {
  std::vector<PathStep> steps;
  if (!split_path(key, steps)) return nullptr;
  const KeyedValue* current = &table;
  for (const PathStep& step : steps) {
    if (step.name.empty()) {
      // An index step needs a list with more elements than the index. Any miss along the path
      // gives nullptr rather than an error.
      if (!current->is_list() || step.index >= current->items.size()) return nullptr;
      current = &current->items[step.index];
    } else {
      if (!current->is_table()) return nullptr;
      current = current->get(step.name);
      if (current == nullptr) return nullptr;
    }
  }
  return current;
}

void remove_excluded_keys(KeyedTable& keyed, std::string_view key,
                          const std::vector<std::string>& swept) {
  // Only the first family whose table prefix matches is handled, and the function then returns.
  for (const ExclusiveKeys& family : kExclusiveKeys) {
    const std::string prefix = std::string(family.table) + ".";
    if (!key.starts_with(prefix)) continue;
    const std::string_view member = key.substr(prefix.size());
    KeyedValue* table = keyed.get(family.table);
    // Nothing is removed when the design lacks that table or the value there is not a table.
    if (table == nullptr || !table->is_table()) return;
    for (const auto& group : family.groups) {
      bool own = false;
      for (const char* name : group) own = own || member == name;
      // The group holding the key itself is kept; every other group's keys are erased unless they
      // are also swept. Worked: treatment.hazard_ratio swept alone erases hazard_ratios, cuts,
      // times and survival.
      if (own) continue;
      for (const char* name : group) {
        bool is_swept = false;
        for (const std::string& other : swept) is_swept = is_swept || other == prefix + name;
        if (!is_swept) table->erase(name);
      }
    }
    return;
  }
}

bool replace_design_value(KeyedTable& keyed, std::string_view key, std::string_view literal,
                          std::string& error) {
  std::vector<PathStep> steps;
  if (!split_path(key, steps)) {
    error = "\"";
    error += key;
    error += "\" is not a dotted key";
    return false;
  }
  // The literal is parsed once, before the walk; a path error found afterwards discards it.
  const KeyedValue value = parsed_value(literal);
  KeyedValue* current = &keyed;
  // The path walked so far, rebuilt only for the error messages.
  std::string path;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const PathStep& step = steps[s];
    const bool last = s + 1 == steps.size();
    if (step.name.empty()) {
      if (!current->is_list()) {
        error = "key " + path + " is not a list, so it has no element [" +
                std::to_string(step.index) + "]";
        return false;
      }
      if (step.index >= current->items.size()) {
        error = "key " + path + " has " + std::to_string(current->items.size()) +
                " elements, so no [" + std::to_string(step.index) + "]";
        return false;
      }
      path += '[';
      path += std::to_string(step.index);
      path += ']';
      current = &current->items[step.index];
      // An index step only replaces an existing element; it never grows the list.
      if (last) *current = value;
      continue;
    }
    if (!current->is_table()) {
      error = "key " + path + " is not a table, so it has no member " + step.name;
      return false;
    }
    path += (path.empty() ? "" : ".") + step.name;
    if (last) {
      // set replaces an existing member or adds a new one, so the final key need not already be in
      // the design.
      current->set(step.name, value);
      return true;
    }
    KeyedValue* member = current->get(step.name);
    if (member == nullptr) {
      // A missing table on the way is created; an element index after it
      // could never exist.
      if (steps[s + 1].name.empty()) {
        error = "key " + path + " is not in the design, so it has no element [" +
                std::to_string(steps[s + 1].index) + "]";
        return false;
      }
      // Worked: censoring.control.rate on a design with no censoring table creates censoring and
      // censoring.control as empty tables and then sets rate.
      member = &current->set(step.name, KeyedValue::table());
    }
    current = member;
  }
  return true;
}

}  // namespace gsd
