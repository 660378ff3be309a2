#pragma once

#include <string>
#include <vector>

#include "design/keyed_design.h"
#include "design/keyed_value.h"

namespace gsd {

// The keyed values of a keyed design, keys in the documented order, only
// the keys it gives: what keyed_design_from_value reads back to the same
// keyed design, and what R shows as a design.
KeyedValue keyed_value_of(const KeyedDesign& keyed);

// The TOML text of a keyed design: a first comment line, each of `comments`
// as a comment line, then the keyed values (toml_table_text). Reals are in
// the shortest form that reads back to the same single-precision value.
std::string toml_design_text(const KeyedDesign& keyed,
                             const std::vector<std::string>& comments = {});

}  // namespace gsd
