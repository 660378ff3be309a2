#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/design_items.h"
#include "text/input_error.h"

namespace gsd {

// What the completion of a design reports to: notes of the defaults it
// applies (the console), the moment the report name is known, and the
// warnings of legal designs that are probably not what was meant.
struct Completion {
  std::FILE* console = nullptr;
  // Runs once the report name is complete, before any later item is
  // completed (or, for a positional file, read).
  std::function<void(const Design&)> on_report_name;
  std::vector<InputWarning>* warnings = nullptr;  // when given
};

// Completes one item of `items` into `design`: copies the value, applies
// its default with its note, and refuses what the system cannot hold or
// run and impossible values (times out of order, survival that increases,
// probabilities outside [0, 1]), each checked after its default. Items are
// completed in the layout's order, each after those before it; a refusal
// is an InputError at the item's place (its line or its key).
void complete_item(DesignItem item, const DesignItems& items, Design& design,
                   Completion& completion);

// Every item in the layout's order, then the keyed items: the whole design.
// `design` must start zeroed.
void complete_design(const DesignItems& items, Design& design, Completion& completion);

// The number of values the list `item` holds once the counts before it are
// complete in `design` (1 for an item of one value, 2 for the accrual pair).
int value_count(DesignItem item, const Design& design);

}  // namespace gsd
