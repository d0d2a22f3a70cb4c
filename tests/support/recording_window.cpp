/*
 * Stands in for the real window by writing each accepted call down as one line of text in `calls`,
 * which tests compare. The latest size, position, dialog options and sprite declaration are also
 * kept as given, since the text drops fractions.
 */
#include "recording_window.hpp"

#include <utility>

namespace lumo::bridge::test_support {
namespace {

// Cuts towards zero instead of rounding: 12.9 gives "12" and -0.5 gives "0".
std::string whole(double value) { return std::to_string(static_cast<long long>(value)); }

std::string on_off(const char* name, bool enabled) {
  return std::string(name) + (enabled ? " on" : " off");
}

std::string covers_text(const std::vector<page_rectangle>& covers) {
  std::string text;
  for (const auto& cover : covers) {
    text += " under " + whole(cover.x) + "," + whole(cover.y) + " " + whole(cover.width) + "x" +
            whole(cover.height);
  }
  return text;
}

}  // namespace

// A looping idle sprite reads, for example, "show_sprite sprite-1/0 1600 loop normal idle at 10,20
// box 160". Optional parts add their own leading space, so they leave no gap when absent.
std::string sprite_call_text(const sprite_declaration& declaration) {
  return "show_sprite " + declaration.sprite.value_or("none") + " " +
         std::to_string(declaration.duration_ms) + (declaration.once ? " once" : " loop") +
         (declaration.mirrored ? " mirrored" : "") +
         (declaration.sleeping_shadow ? " sleeping" : " normal") + " " + declaration.key + " at " +
         whole(declaration.x) + "," + whole(declaration.y) + " box " +
         std::to_string(declaration.box_side) + covers_text(declaration.covers) +
         (declaration.pointer_on_character ? " pointer on character" : "");
}

void recording_window::set_size(double width, double height) {
  last_size = logical_numbers{width, height};
  calls.push_back("set_size " + whole(width) + "x" + whole(height));
}

void recording_window::set_position(double x, double y) {
  last_position = logical_numbers{x, y};
  calls.push_back("set_position " + whole(x) + "," + whole(y));
}

void recording_window::start_dragging() { calls.push_back("start_dragging"); }

void recording_window::set_all_workspaces(bool enabled) {
  calls.push_back(on_off("set_all_workspaces", enabled));
}

void recording_window::set_status_icon(bool enabled) {
  calls.push_back(on_off("set_status_icon", enabled));
}

void recording_window::watch_moves(bool enabled) {
  calls.push_back(on_off("watch_moves", enabled));
}

void recording_window::close() { calls.push_back("close"); }

// The answer is stored, not called, so the dialog stays open until a test takes it from
// pending_dialogs.
void recording_window::open_file_dialog(const open_dialog_options& options, dialog_answer answer) {
  calls.push_back("open_dialog");
  last_dialog = options;
  pending_dialogs.push_back(std::move(answer));
}

result<void> recording_window::show_sprite(const sprite_declaration& declaration) {
  last_sprite = declaration;
  // A declaration without a sprite is accepted. A refused one adds no line to `calls`, though
  // last_sprite already holds it.
  if (declaration.sprite && *declaration.sprite != held_sprite) {
    return fail("unknown sprite: " + *declaration.sprite);
  }
  calls.push_back(sprite_call_text(declaration));
  return {};
}

}  // namespace lumo::bridge::test_support
