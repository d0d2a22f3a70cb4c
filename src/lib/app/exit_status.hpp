#pragma once

#include <string>

namespace lumo::app {

// Status of every failed start-up.
inline constexpr int startup_failure_status = 101;

// Status of a command line the program cannot read.
inline constexpr int usage_failure_status = 2;

// Writes one line to standard error and ends the process with the start-up failure status.
[[noreturn]] void fail_startup(const std::string& message);

}  // namespace lumo::app
