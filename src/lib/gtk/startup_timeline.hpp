#pragma once

#include <string_view>

namespace lumo::gtk {

// The stages on the way from a start to the first frame on the screen, for the start-up
// benchmark. While LUMO_STARTUP_TIMELINE is set, the first passing of each stage writes one line
// to standard error:
//   lumo-startup <stage> <monotonic clock in microseconds>
// on the clock the benchmark reads too, so it can line the stages up with its own start of the
// program. Called on the main thread only.
void mark_startup_stage(std::string_view stage);

}  // namespace lumo::gtk
