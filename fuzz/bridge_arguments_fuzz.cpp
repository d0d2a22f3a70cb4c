// The bridge's argument parsing and routing: the first byte picks the service, the rest is the
// body, a call from the page so that every call reaches its arguments.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bridge/bridge_router.hpp"
#include "bridge/service_arguments.hpp"
#include "recording_window.hpp"

namespace {

using namespace lumo::bridge;
using lumo::bridge::test_support::logical_numbers;
using lumo::bridge::test_support::recording_window;

// Every number that reaches the window must be one the desktop can show.
bool within_window_range(const std::optional<logical_numbers>& numbers, double least) {
  return !numbers || (numbers->first >= least && numbers->first <= most_window_side &&
                      numbers->second >= least && numbers->second <= most_window_side);
}

constexpr std::array<const char*, 13> services = {
    "set_size",       "set_position", "open_dialog",        "invoke",
    "outer_position", "scale_factor", "available_monitors", "primary_monitor",
    "start_dragging", "show_sprite",  "autostart_enabled",  "saved_record",
    "sample_pack"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static recording_window window = [] {
    recording_window desktop;
    desktop.scale = 1.0;
    desktop.primary = desktop.monitors.front();
    return desktop;
  }();
  static bridge_router router(
      window, command_handler([](const std::string& path) -> lumo::result<std::string> {
        return std::string("{\"path\":" + std::to_string(path.size()) + "}");
      }),
      lumo::autostart::autostart_file("/nonexistent/autostart/entry.desktop", "[Desktop Entry]\n"),
      record_keeper(lumo::record::saved_record("/nonexistent/data/saved-settings.json"),
                    run_in_place));
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The parser on its own first, past the router's bound on the body.
  (void)parse_arguments(body);
  const bridge_call call{services[data[0] % services.size()], true, body};
  window.calls.clear();
  window.last_size.reset();
  window.last_position.reset();
  window.last_sprite.reset();
  int answers = 0;
  router.route(call, [&answers](bridge_response response) {
    if (response.status < 200 || response.status > 499) std::abort();
    ++answers;
  });
  // A dialog the call opened is cancelled, as a user would.
  for (auto& answer : window.pending_dialogs) answer(std::optional<std::string>());
  window.pending_dialogs.clear();
  if (answers != 1) std::abort();
  if (!within_window_range(window.last_size, 1) ||
      !within_window_range(window.last_position, -most_window_side)) {
    std::abort();
  }
  if (window.last_sprite &&
      !(window.last_sprite->duration_ms > 0 && window.last_sprite->duration_ms <= 3600000)) {
    std::abort();
  }
  return 0;
}
