#include "keyed/toml_design.h"

#include <string>

#include "design/keyed_reader.h"
#include "keyed/toml_library.h"
#include "text/input_error.h"

namespace gsd {

namespace {

// TOML allows a character outside ASCII only in a string or a comment. Such
// a character elsewhere is refused here with a plainer message than the
// parser's ("could not determine value type"), naming the line and column
// (counted in characters, as the parser's messages are). The parser itself
// is safe with such input (keyed/toml_library.h); where this scan and the
// parser see a string differently, the parser's message stands.
void refuse_non_ascii_outside_strings(std::string_view text) {
  enum class State { kNormal, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral };
  State state = State::kNormal;
  int line = 1;
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) ++column;
    if (c == '\n') {
      ++line;
      column = 0;
      if (state != State::kMultiBasic && state != State::kMultiLiteral) state = State::kNormal;
      continue;
    }
    const std::string_view rest = text.substr(i);
    switch (state) {
      case State::kNormal:
        if (c >= 0x80) {
          throw InputError("line " + std::to_string(line) + ", column " + std::to_string(column) +
                           ": a character outside ASCII is allowed only in a string or a "
                           "comment (TOML syntax)");
        }
        if (c == '#') {
          state = State::kComment;
        } else if (rest.starts_with("\"\"\"")) {
          state = State::kMultiBasic;
          i += 2;
          column += 2;
        } else if (rest.starts_with("'''")) {
          state = State::kMultiLiteral;
          i += 2;
          column += 2;
        } else if (c == '"') {
          state = State::kBasic;
        } else if (c == '\'') {
          state = State::kLiteral;
        }
        break;
      case State::kComment:
        break;
      case State::kBasic:
      case State::kMultiBasic:
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
          ++i;  // the escaped character (an escaped line end is handled above)
          if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
        } else if (state == State::kBasic && c == '"') {
          state = State::kNormal;
        } else if (state == State::kMultiBasic && rest.starts_with("\"\"\"")) {
          state = State::kNormal;
          i += 2;
          column += 2;
        }
        break;
      case State::kLiteral:
        if (c == '\'') state = State::kNormal;
        break;
      case State::kMultiLiteral:
        if (rest.starts_with("'''")) {
          state = State::kNormal;
          i += 2;
          column += 2;
        }
        break;
    }
  }
}

// The parsed TOML as keyed values, member order kept.
KeyedValue value_of(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table: {
      KeyedValue table = KeyedValue::table();
      table.inline_table = node.as_table()->is_inline();
      for (const auto& [key, member] : *node.as_table()) {
        table.members.emplace_back(std::string(key.str()), value_of(member));
      }
      return table;
    }
    case toml::node_type::array: {
      KeyedValue list = KeyedValue::list();
      for (const toml::node& item : *node.as_array()) list.items.push_back(value_of(item));
      return list;
    }
    case toml::node_type::string: return KeyedValue::of_text(node.as_string()->get());
    case toml::node_type::integer: return KeyedValue::of_integer(node.as_integer()->get());
    case toml::node_type::floating_point: return KeyedValue::of_real(node.as_floating_point()->get());
    case toml::node_type::boolean: return KeyedValue::of_boolean(node.as_boolean()->get());
    default: {
      KeyedValue other;
      other.kind = KeyedValue::Kind::kDateTime;
      return other;
    }
  }
}

}  // namespace

KeyedValue parse_toml_design(std::string_view text) {
  // A byte-order mark, which editors on Windows write at the start of a
  // UTF-8 file, is no part of the design.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  refuse_non_ascii_outside_strings(text);
  try {
    return value_of(toml::parse(text));
  } catch (const toml::parse_error& error) {
    const toml::source_position at = error.source().begin;
    throw InputError("line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                     ": " + std::string(error.description()) + " (TOML syntax)");
  } catch (const TomlLibraryFault& fault) {
    throw InputError(std::string(fault.what()) + "; the design is not read (TOML syntax)");
  }
}

KeyedDesign keyed_design_from_toml(std::string_view text) {
  return keyed_design_from_value(parse_toml_design(text));
}

}  // namespace gsd
