#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "result.hpp"

namespace lumo::bridge {

struct physical_position {
  int x = 0;
  int y = 0;
};

struct physical_size {
  int width = 0;
  int height = 0;
};

// One monitor, in physical pixels; the name is absent when the window system gives none.
struct monitor_info {
  std::optional<std::string> name;
  double scale_factor = 1.0;
  physical_position position;
  physical_size size;
  physical_position work_area_position;
  physical_size work_area_size;
};

struct file_filter {
  std::string name;
  std::vector<std::string> extensions;
};

struct open_dialog_options {
  std::string title;
  std::vector<file_filter> filters;
};

// A rectangle of the page, logical pixels.
struct page_rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// What the sprite box shows when the host draws it: the sheet by the reference a load by
// reference gave (none while no pack is loaded), its cycle length, looping or once, the mirror,
// which of the two shadows, the key whose change restarts the cycle, where the box's top-left
// corner lies in the page, the parts of the page that stay on top of the character, and
// whether the pointer goes to the whole window or only to where the character is.
// The sprite box's side at the pet's natural size, logical pixels; the shadow's lengths are given
// for it.
inline constexpr int natural_box_side = 160;

struct sprite_declaration {
  std::optional<std::string> sprite;
  // Every call gives it; there is no default length.
  double duration_ms = 0;
  bool once = false;
  bool mirrored = false;
  bool sleeping_shadow = false;
  std::string key;
  double x = 0;
  double y = 0;
  // The side of the box the frames fill, logical pixels; the pet's natural size unless the page
  // says otherwise.
  int box_side = natural_box_side;
  std::vector<page_rectangle> covers;
  bool pointer_on_character = false;
};

// Called once when the dialog closes: the chosen path, nothing when cancelled, or why the
// chosen file cannot be handed to the page.
using dialog_answer = std::function<void(result<std::optional<std::string>>)>;

// What the page may ask of its window, implemented by the window system back end. Sizes
// and positions the page sends are logical pixels; positions it receives are physical.
class window_services {
 public:
  virtual ~window_services() = default;

  virtual physical_position outer_position() = 0;
  virtual double scale_factor() = 0;
  virtual void set_size(double width, double height) = 0;
  virtual void set_position(double x, double y) = 0;
  virtual std::vector<monitor_info> available_monitors() = 0;
  virtual std::optional<monitor_info> primary_monitor() = 0;
  virtual void start_dragging() = 0;
  // Shows the window on every workspace, or on the one it stands on only.
  virtual void set_all_workspaces(bool enabled) = 0;
  // Shows or removes the pet's icon in the desktop's status area.
  virtual void set_status_icon(bool enabled) = 0;
  // Tells the page of the window's moves, or stops: a move told to nobody costs every step of a
  // walk its share of the web process's time.
  virtual void watch_moves(bool enabled) = 0;
  virtual void close() = 0;
  virtual void open_file_dialog(const open_dialog_options& options, dialog_answer answer) = 0;
  // Fails, changing nothing, when the declared sprite is not one the host holds.
  virtual result<void> show_sprite(const sprite_declaration& declaration) = 0;
};

}  // namespace lumo::bridge
