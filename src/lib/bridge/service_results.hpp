#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/window_services.hpp"
#include "record/saved_record.hpp"

namespace lumo::bridge {

// Compact JSON texts of the window services' answers.
std::string position_json(const physical_position& position);
std::string number_json(double number);
std::string bool_json(bool value);
std::string monitor_json(const monitor_info& monitor);
std::string monitors_json(const std::vector<monitor_info>& monitors);
std::string optional_monitor_json(const std::optional<monitor_info>& monitor);
std::string optional_text_json(const std::optional<std::string>& text);
std::string optional_record_json(const std::optional<record::record_entries>& entries);

// A call of one of the page's handlers. Its body is the same text for every call and the values
// travel as named arguments: the page compiles the body once, where a script written out with
// the values would be a new text, compiled and kept in the page's code cache, at every step of
// a walk.
struct page_call {
  std::string body;
  std::vector<std::pair<std::string, int>> arguments;
};

// Hands a moved event to the page's handler, when it has one.
page_call moved_event_call(const physical_position& position);

// Writes JavaScript that tells the page's handler, when it has one, that the window was hidden
// (a fullscreen window covers its monitor) or is back.
std::string hidden_event_script(bool hidden);

// JavaScript that asks the page, when it has a handler for it, to open its panel.
std::string open_panel_script();

}  // namespace lumo::bridge
