#pragma once

#include "app/app_context.hpp"

namespace lumo::app {

inline constexpr std::size_t startup_stack_bytes = 8 * 1024 * 1024;

// Builds the context on a thread of its own with an 8 MiB stack and waits for it. Ends the
// process with status 101 when the thread cannot be created or the context cannot be built.
app_context build_context_on_startup_thread();

}  // namespace lumo::app
