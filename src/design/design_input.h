#pragma once

#include <cstdio>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/design_items.h"

namespace gsd {

// Reads the 145-line design from `input` into `design` (which must start
// zeroed): each value line into its item, completed (complete_design.h:
// default, note on `console`, refusals) directly after it is read, before
// the next line is read. `on_report_name` runs directly after the report
// name (line 14) is complete, before any later line is read.
// Throws InputError, naming the design line, for input that cannot be read
// and for every refusal of the completion.
// Legal designs that are probably not what was meant (a baseline curve or
// hazard-ratio cut points that end before the last look, a slash directly
// after a number) are accepted; one message per trap, naming the line, is
// appended to `warnings` when given, in the order of the lines. The reader
// never writes them itself. `given`, when given, receives the items as the
// file gave them (before their defaults).
void read_design(std::istream& input, std::FILE* console, Design& design,
                 const std::function<void(const Design&)>& on_report_name,
                 std::vector<std::string>* warnings = nullptr, DesignItems* given = nullptr);

}  // namespace gsd
