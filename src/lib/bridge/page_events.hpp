#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bridge/window_services.hpp"

namespace lumo::bridge {

// What the host tells the page of its own accord, beside the answers to its calls: each goes to
// a handler the page's shell sets on its window, and is dropped while there is none.

// A call of one of the page's handlers. Its body is the same text for every call and the values
// travel as named arguments: the page compiles the body once, where a script written out with
// the values would be a new text, compiled and kept in the page's code cache, at every step of
// a walk.
struct page_call {
  std::string body;
  std::vector<std::pair<std::string, int>> arguments;
};

// The window moved (while the page listens for moves).
page_call moved_event_call(const physical_position& position);

// The window was hidden (a fullscreen window covers its monitor) or is back. It happens seldom
// and has two texts only, so it stays a plain script.
std::string hidden_event_script(bool hidden);

// A second start of the program asks the running pet to open its panel.
std::string open_panel_script();

// A click on the status icon opens the panel, or closes it when open. The script's value is true
// when the panel is open after it: only then does the window take the keyboard.
std::string toggle_panel_script();

}  // namespace lumo::bridge
