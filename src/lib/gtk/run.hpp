#pragma once

#include <string>
#include <vector>

namespace lumo::gtk {

// Starts the host with the command line's arguments (after the program's name): builds the
// context and the application, shows the pet window and runs the event loop until it closes.
// Ends the process: status 0 once the window is closed or the profile's running pet was asked
// to show itself, 2 for a command line it cannot read, 101 when start-up fails.
[[noreturn]] void run(const std::vector<std::string>& arguments);

}  // namespace lumo::gtk
