/*
 * Gives every layout item the key of a keyed design as its place.
 */
#include "design/design_items.h"

namespace gsd {

void place_items_by_key(DesignItems& items) {
  for (const LayoutItem& layout : kDesignLayout) {
    items.place(layout.item) = InputPlace::at_key(layout.key);
  }
}

}  // namespace gsd
