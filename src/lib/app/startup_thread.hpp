#pragma once

#include <cstddef>
#include <functional>

#include "result.hpp"

namespace lumo::app {

inline constexpr std::size_t startup_stack_bytes = 8 * 1024 * 1024;

// Runs `work` on a thread of its own with an 8 MiB stack and waits for it to finish; the
// calling thread does nothing else meanwhile. Fails when the thread cannot be created.
result<void> run_on_startup_thread(std::function<void()> work);

}  // namespace lumo::app
