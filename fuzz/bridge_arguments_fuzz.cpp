// The bridge's argument parsing and routing: the first byte picks the service, the rest is the
// body, a call from the page so that every call reaches its arguments.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bridge/bridge_router.hpp"
#include "bridge/service_arguments.hpp"

namespace {

using namespace lumo::bridge;

// A window that changes nothing and answers like a 1280 x 800 desktop at scale 1.
class still_window final : public window_services {
 public:
  physical_position outer_position() override { return {10, 20}; }
  double scale_factor() override { return 1.0; }
  void set_size(double width, double height) override {
    if (!(width >= 1 && width <= most_window_side && height >= 1 && height <= most_window_side)) {
      std::abort();
    }
  }
  void set_position(double x, double y) override {
    if (!(x >= -most_window_side && x <= most_window_side && y >= -most_window_side &&
          y <= most_window_side)) {
      std::abort();
    }
  }
  std::vector<monitor_info> available_monitors() override {
    return {{"screen", 1.0, {0, 0}, {1280, 800}, {0, 0}, {1280, 780}}};
  }
  std::optional<monitor_info> primary_monitor() override { return available_monitors().front(); }
  void start_dragging() override {}
  void set_all_workspaces(bool) override {}
  void set_status_icon(bool) override {}
  void watch_moves(bool) override {}
  void close() override {}
  void open_file_dialog(const open_dialog_options&, dialog_answer answer) override {
    answer(std::optional<std::string>());
  }
  lumo::result<void> show_sprite(const sprite_declaration& declaration) override {
    if (!(declaration.duration_ms > 0 && declaration.duration_ms <= 3600000)) std::abort();
    return lumo::fail("unknown sprite");
  }
};

constexpr std::array<const char*, 12> services = {
    "set_size",       "set_position", "open_dialog",        "invoke",
    "outer_position", "scale_factor", "available_monitors", "primary_monitor",
    "start_dragging", "show_sprite",  "autostart_enabled",  "saved_record"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static still_window window;
  static bridge_router router(
      window, command_handler([](const std::string& path) -> lumo::result<std::string> {
        return std::string("{\"path\":" + std::to_string(path.size()) + "}");
      }),
      lumo::autostart::autostart_file("/nonexistent/autostart/entry.desktop", "[Desktop Entry]\n"),
      lumo::record::saved_record("/nonexistent/data/saved-settings.json"));
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The parser on its own first, past the router's bound on the body.
  (void)parse_arguments(body);
  const bridge_call call{services[data[0] % services.size()], true, body};
  int answers = 0;
  router.route(call, [&answers](bridge_response response) {
    if (response.status < 200 || response.status > 499) std::abort();
    ++answers;
  });
  if (answers != 1) std::abort();
  return 0;
}
