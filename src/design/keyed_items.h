#pragma once

#include "design/capacities.h"

namespace gsd {

// The items of a design that only keyed designs (files, or R's named
// arguments) can give: the positional file has no line for them. A
// positional design leaves every one at its default here, which gives
// exactly the run the positional file describes.
struct KeyedItems {
  // Event-driven looks: look i of a trial happens when the trial's
  // look_events(i)-th event (both groups together) occurs, or at max_time
  // when that comes first. All 0 for calendar looks; the design's look
  // times then hold the expected calendar times of the targets under the
  // design's alternative.
  int look_events[kLookCapacity + 1] = {};
  float max_time = 0.0f;

  bool operator==(const KeyedItems&) const = default;
};

}  // namespace gsd
