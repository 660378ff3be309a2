#pragma once

#include "design/keyed_design.h"
#include "design/keyed_value.h"

namespace gsd {

// The keyed design a table of keyed values holds (a parsed keyed design
// file, R's named arguments). Unknown keys (with the nearest known key
// suggested), wrong types, empty lists and reals beyond single precision
// are refused here with an InputError naming the key; ranges, lengths and
// keys that exclude each other are left to check_keyed_design.
KeyedDesign keyed_design_from_value(const KeyedValue& table);

}  // namespace gsd
