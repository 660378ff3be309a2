#pragma once

#include <string_view>

#include "design/keyed_design.h"
#include "design/keyed_value.h"

namespace gsd {

// Keyed design files in TOML. Every failure is an InputError naming the key
// (or, for TOML syntax, the line and column) and what was expected. The
// TOML library is used here and nowhere else.

// Parses TOML text into keyed values: syntax errors only. A leading
// byte-order mark is skipped.
KeyedValue parse_toml_design(std::string_view text);

// parse_toml_design, then keyed_design_from_value.
KeyedDesign keyed_design_from_toml(std::string_view text);

}  // namespace gsd
