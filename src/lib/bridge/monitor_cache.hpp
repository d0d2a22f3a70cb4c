#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "bridge/window_services.hpp"

namespace lumo::bridge {

// The monitor list as last read from the window system, read again only after `forget`: the
// page's walk checks every step's corner against the desktop, and asking the X server for its
// monitors at each step cost a round trip of its own.
class monitor_cache {
 public:
  explicit monitor_cache(std::function<std::vector<monitor_info>()> read)
      : read_(std::move(read)) {}

  const std::vector<monitor_info>& get() {
    if (!monitors_) monitors_ = read_();
    return *monitors_;
  }

  // Called when the monitors or their work areas change.
  void forget() { monitors_.reset(); }

 private:
  std::function<std::vector<monitor_info>()> read_;
  std::optional<std::vector<monitor_info>> monitors_;
};

}  // namespace lumo::bridge
