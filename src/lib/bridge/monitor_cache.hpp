#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "bridge/window_services.hpp"

namespace lumo::bridge {

// How long a monitor list is trusted without news of a change, in microseconds. Splitting a
// screen into monitors (`xrandr --setmonitor`) sends no RandR event on some X servers, and only
// some window managers rewrite the work area after it, so no change may ever be announced.
inline constexpr std::int64_t monitor_list_most_age_us = 2'000'000;

// The monitor list as last read from the window system, read again after `forget` or once it is
// monitor_list_most_age_us old: the page's walk checks every step's corner against the desktop,
// and asking the X server for its monitors at each step cost a round trip of its own.
class monitor_cache {
 public:
  // `now` gives the time in microseconds on a monotonic clock.
  monitor_cache(std::function<std::vector<monitor_info>()> read, std::function<std::int64_t()> now)
      : read_(std::move(read)), now_(std::move(now)) {}

  const std::vector<monitor_info>& get() {
    const std::int64_t now = now_();
    if (!monitors_ || now - read_at_ >= monitor_list_most_age_us) {
      monitors_ = read_();
      read_at_ = now;
    }
    return *monitors_;
  }

  // Called when the monitors or their work areas change.
  void forget() { monitors_.reset(); }

 private:
  std::function<std::vector<monitor_info>()> read_;
  std::function<std::int64_t()> now_;
  std::optional<std::vector<monitor_info>> monitors_;
  std::int64_t read_at_ = 0;
};

}  // namespace lumo::bridge
