#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge/window_services.hpp"

namespace lumo::bridge::test_support {

// Two numbers of a change, logical pixels: a width and height, or a corner.
struct logical_numbers {
  double first = 0;
  double second = 0;
};

// A window that changes nothing and tells what it was asked: each change the page asks for is a
// line of text in `calls`, in order. Queries answer from its fields: one 1280 x 800 monitor with
// a work area 780 high, seen by a window at scale 2, at (100, 200), with no primary monitor,
// unless a test sets them. Each open-file dialog stays open until the test answers it from
// `pending_dialogs`. It holds one sprite, `held_sprite`, as a load by reference would have left
// it, and refuses to show any other.
class recording_window final : public window_services {
 public:
  physical_position position{100, 200};
  double scale = 2.0;
  std::vector<monitor_info> monitors{{"screen", 1.0, {0, 0}, {1280, 800}, {0, 0}, {1280, 780}}};
  std::optional<monitor_info> primary;
  std::string held_sprite = "sprite-1/0";

  std::vector<std::string> calls;
  std::vector<dialog_answer> pending_dialogs;
  open_dialog_options last_dialog;
  // The numbers of the last change of each kind, as they came, for checks of their range.
  std::optional<logical_numbers> last_size;
  std::optional<logical_numbers> last_position;
  std::optional<sprite_declaration> last_sprite;

  physical_position outer_position() override { return position; }
  double scale_factor() override { return scale; }
  void set_size(double width, double height) override;
  void set_position(double x, double y) override;
  std::vector<monitor_info> available_monitors() override { return monitors; }
  std::optional<monitor_info> primary_monitor() override { return primary; }
  void start_dragging() override;
  void set_all_workspaces(bool enabled) override;
  void set_status_icon(bool enabled) override;
  void watch_moves(bool enabled) override;
  void close() override;
  void open_file_dialog(const open_dialog_options& options, dialog_answer answer) override;
  result<void> show_sprite(const sprite_declaration& declaration) override;
};

// A declaration as recording_window writes it in its calls.
std::string sprite_call_text(const sprite_declaration& declaration);

}  // namespace lumo::bridge::test_support
