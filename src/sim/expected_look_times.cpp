/*
 * For event-driven designs, replaces each look time with the expected time its target event count
 * is reached; others stay unchanged.
 */
#include "sim/expected_look_times.h"

#include "model/expected_counts.h"

namespace gsd {

void set_expected_look_times(Design& d) {
  if (!uses_event_looks(d)) return;
  for (int i = 1; i <= d.look_count; ++i) {
    d.look_times[i] = static_cast<float>(
        expected_time_of_events(d, d.keyed.look_events[i], static_cast<double>(d.keyed.max_time)));
  }
}

}  // namespace gsd
