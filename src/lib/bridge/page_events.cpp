/*
 * Spells the page's handler calls as script text; `?.` makes a call evaluate to undefined, without
 * throwing, while its handler is unset.
 */
#include "bridge/page_events.hpp"

namespace lumo::bridge {

page_call moved_event_call(const physical_position& position) {
  return {"window.__lumoWindowMoved?.(x, y);", {{"x", position.x}, {"y", position.y}}};
}

std::string hidden_event_script(bool hidden) {
  return std::string("window.__lumoWindowHidden?.(") + (hidden ? "true" : "false") + ");";
}

std::string open_panel_script() { return "window.__lumoOpenPanel?.();"; }

std::string toggle_panel_script() { return "window.__lumoTogglePanel?.();"; }

}  // namespace lumo::bridge
