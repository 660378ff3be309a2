#pragma once

#include <string>

#include "design/design_items.h"

namespace gsd {

// The 145-line positional design file of `items`, with the template's
// comment lines: each value line holds its item's values, lists as many as
// their counts ask for once the counts have their defaults, reals in the
// shortest form that reads back to the same single-precision value. Read
// back, it gives the same items (the keyed-only ones aside, which the
// positional file cannot hold).
std::string positional_text(const DesignItems& items);

}  // namespace gsd
