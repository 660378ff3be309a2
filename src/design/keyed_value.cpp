/*
 * Gives KeyedValue tables member lookup and editing, and writes values back as TOML text. Members
 * live in a vector of pairs and are scanned linearly, so their order is kept and set replaces a
 * member where it stands. toml_value_text writes a single value, and toml_table_text writes a
 * table's line values first and then recurses into each subtable and list of tables, passing the
 * dotted path so that nested headers read like [censoring.control].
 */
#include "design/keyed_value.h"

#include <algorithm>

#include "text/json_writer.h"

namespace gsd {

// Returns the first member with the name; a later member with the same name is never found.
const KeyedValue* KeyedValue::get(std::string_view name) const {
  for (const auto& [key, value] : members) {
    if (key == name) return &value;
  }
  return nullptr;
}

KeyedValue* KeyedValue::get(std::string_view name) {
  for (auto& [key, value] : members) {
    if (key == name) return &value;
  }
  return nullptr;
}

KeyedValue& KeyedValue::set(std::string_view name, KeyedValue value) {
  // An existing member is overwritten in place and keeps its position; only a new name is
  // appended.
  if (KeyedValue* held = get(name)) return *held = std::move(value);
  members.emplace_back(std::string(name), std::move(value));
  return members.back().second;
}

void KeyedValue::erase(std::string_view name) {
  // Removes every member with this name, duplicates included.
  std::erase_if(members, [&](const auto& member) { return member.first == name; });
}

const char* kind_name(const KeyedValue& value) {
  switch (value.kind) {
    case KeyedValue::Kind::kText: return "a string";
    case KeyedValue::Kind::kInteger: return "a whole number";
    case KeyedValue::Kind::kReal: return "a real number";
    case KeyedValue::Kind::kBoolean: return "true or false";
    case KeyedValue::Kind::kTable: return "a table";
    case KeyedValue::Kind::kList: return "a list";
    case KeyedValue::Kind::kDateTime: return "a date or time";
  }
  // Reached only for a kind value outside the listed enumerators.
  return "";
}

namespace {

// Produces a TOML basic string: quotes and backslashes are escaped, along with common control
// characters.
std::string toml_string(const std::string& value) {
  std::string text = "\"";
  for (const char c : value) {
    switch (c) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '\r': text += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          static const char kHex[] = "0123456789ABCDEF";
          text += "\\u00";
          text += kHex[(c >> 4) & 0xF];
          text += kHex[c & 0xF];
        } else {
          text += c;
        }
    }
  }
  return text + "\"";
}

// A key as TOML writes it: bare where it can be.
std::string toml_key(const std::string& key) {
  // Bare keys may use only ASCII letters, digits, '_' and '-'. An empty key is written quoted as
  // "".
  const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
  });
  return bare ? key : toml_string(key);
}

// Only a non-empty list made entirely of non-inline tables is written as [[name]] entries; an
// empty list stays a line value, [].
bool is_table_list(const KeyedValue& value) {
  return value.is_list() && !value.items.empty() &&
         std::all_of(value.items.begin(), value.items.end(),
                     [](const KeyedValue& item) { return item.is_table() && !item.inline_table; });
}

// A member written as `key = value` on its table's lines.
bool is_line_value(const KeyedValue& value) {
  return (!value.is_table() || value.inline_table) && !is_table_list(value);
}

std::string dotted(const std::string& path, const std::string& key) {
  return path.empty() ? toml_key(key) : path + "." + toml_key(key);
}

}  // namespace

std::string toml_value_text(const KeyedValue& value) {
  switch (value.kind) {
    case KeyedValue::Kind::kText: return toml_string(value.text);
    case KeyedValue::Kind::kInteger: return std::to_string(value.integer);
    case KeyedValue::Kind::kReal: {
      // Reals are shortened as float, the precision the design keeps. A text with no '.', no
      // exponent and no 'n' (the 'n' check covers "nan" and "inf") gets ".0" appended, e.g. "2"
      // becomes "2.0", so the value reads back as a real and not an integer.
      std::string text = shortest_real(static_cast<float>(value.real));
      if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
      return text;
    }
    case KeyedValue::Kind::kBoolean: return value.boolean ? "true" : "false";
    case KeyedValue::Kind::kDateTime: return value.text;
    case KeyedValue::Kind::kList: {
      std::string text = "[";
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) text += ", ";
        text += toml_value_text(value.items[i]);
      }
      return text + "]";
    }
    case KeyedValue::Kind::kTable: {
      std::string text = "{ ";
      for (std::size_t i = 0; i < value.members.size(); ++i) {
        if (i > 0) text += ", ";
        text += toml_key(value.members[i].first) + " = " + toml_value_text(value.members[i].second);
      }
      return text + " }";
    }
  }
  return "";
}

std::string toml_table_text(const KeyedValue& table, const std::string& path) {
  std::string text;
  for (const auto& [key, value] : table.members) {
    if (is_line_value(value)) text += toml_key(key) + " = " + toml_value_text(value) + "\n";
  }
  // The second pass writes subtables after all line values, because a TOML key written after a
  // header would belong to that header's table.
  for (const auto& [key, value] : table.members) {
    if (is_line_value(value)) continue;
    const std::string name = dotted(path, key);
    if (is_table_list(value)) {
      for (const KeyedValue& item : value.items) {
        text += "\n[[" + name + "]]\n" + toml_table_text(item, name);
      }
      continue;
    }
    // A table holding only subtables gets no header of its own: censoring with control and
    // treatment writes only [censoring.control] and [censoring.treatment]. An empty table still
    // gets its header so it is not lost.
    const bool own_lines = std::any_of(value.members.begin(), value.members.end(),
                                       [](const auto& member) { return is_line_value(member.second); });
    if (own_lines || value.members.empty()) text += "\n[" + name + "]\n";
    text += toml_table_text(value, name);
  }
  return text;
}

}  // namespace gsd
