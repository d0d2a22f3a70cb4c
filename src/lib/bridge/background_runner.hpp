#pragma once

#include <functional>

namespace lumo::bridge {

// Runs `work` where it cannot hold up the window, then `done` back on the thread that asked.
using background_runner =
    std::function<void(std::function<void()> work, std::function<void()> done)>;

// Runs both at once on the calling thread: for callers that have no window to keep answering.
void run_in_place(std::function<void()> work, std::function<void()> done);

}  // namespace lumo::bridge
