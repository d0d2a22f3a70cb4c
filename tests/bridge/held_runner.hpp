#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "bridge/background_runner.hpp"

namespace lumo::bridge {

// Holds what it is given to run, as a worker thread and the main loop would, until the test lets
// the work and then what follows it go.
struct held_runner {
  std::vector<std::function<void()>> work;
  std::vector<std::function<void()>> done;

  background_runner function() {
    return [this](std::function<void()> w, std::function<void()> d) {
      work.push_back(std::move(w));
      done.push_back(std::move(d));
    };
  }
};

}  // namespace lumo::bridge
