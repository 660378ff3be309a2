#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gsd {

// A keyed design as given, before the keys are read: a table of named
// values, each a number, a text, a list or a table of its own. The keyed
// reader (keyed_reader.h) reads it, whatever made it: the TOML parser for
// a keyed design file, the R package for named arguments, a sweep that
// replaced some of a file's values.
struct KeyedValue {
  enum class Kind { kTable, kList, kInteger, kReal, kText, kBoolean, kDateTime };

  Kind kind = Kind::kTable;
  long long integer = 0;
  double real = 0.0;
  std::string text;
  bool boolean = false;
  std::vector<std::pair<std::string, KeyedValue>> members;  // a table's, in order
  std::vector<KeyedValue> items;                            // a list's
  // A single value that may stand for a list of one: R has no scalars, so
  // an R vector of length 1 is given as its value with this set.
  bool may_be_list = false;
  // A table written on one line (`{ times = [...], ... }`) in TOML text.
  bool inline_table = false;

  static KeyedValue table() { return KeyedValue{}; }
  static KeyedValue list() {
    KeyedValue v;
    v.kind = Kind::kList;
    return v;
  }
  static KeyedValue of_integer(long long value) {
    KeyedValue v;
    v.kind = Kind::kInteger;
    v.integer = value;
    return v;
  }
  static KeyedValue of_real(double value) {
    KeyedValue v;
    v.kind = Kind::kReal;
    v.real = value;
    return v;
  }
  static KeyedValue of_text(std::string value) {
    KeyedValue v;
    v.kind = Kind::kText;
    v.text = std::move(value);
    return v;
  }
  static KeyedValue of_boolean(bool value) {
    KeyedValue v;
    v.kind = Kind::kBoolean;
    v.boolean = value;
    return v;
  }

  bool is_table() const { return kind == Kind::kTable; }
  bool is_list() const { return kind == Kind::kList; }

  // A table's member, or nullptr.
  const KeyedValue* get(std::string_view name) const;
  KeyedValue* get(std::string_view name);
  bool contains(std::string_view name) const { return get(name) != nullptr; }
  // Sets a table's member, in place where it is, else at the end.
  KeyedValue& set(std::string_view name, KeyedValue value);
  // Removes a table's member, if there.
  void erase(std::string_view name);

  bool operator==(const KeyedValue&) const = default;
};

// "a whole number", "a list", ... for messages.
const char* kind_name(const KeyedValue& value);

// A value as TOML text: reals in the shortest form that reads back to the
// same single-precision value (the precision every real of a design is
// held in), with ".0" where they would read as whole numbers; texts quoted
// and escaped; lists in brackets; inline tables in braces.
std::string toml_value_text(const KeyedValue& value);

// A table as the lines of a TOML document: its values first, then each
// table member under its header ("[looks]", "[censoring.control]"; a table
// of tables only has headers for its members), each list of tables as
// "[[statistics]]" entries, each inline table on its key's line. `path` is
// the table's own dotted name ("" for the document).
std::string toml_table_text(const KeyedValue& table, const std::string& path = "");

}  // namespace gsd
