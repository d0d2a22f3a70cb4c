#pragma once

namespace lumo::app {

// Starts the host: builds the context and the application, shows the pet window and runs
// the event loop until it closes. Ends the process: status 0 once the window is closed,
// 101 when start-up fails.
[[noreturn]] void run();

}  // namespace lumo::app
