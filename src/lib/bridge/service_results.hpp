/*
 * Declares the conversions from typed service results to JSON text, each returning one complete
 * value that can serve as an answer's whole body.
 */
#pragma once

#include <optional>
#include <string>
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
// Keys become member names and values become strings, in the entries' own order.
std::string optional_record_json(const std::optional<record::record_entries>& entries);

}  // namespace lumo::bridge
