#pragma once

#include <rapidjson/document.h>

#include <string_view>

#include "bridge/window_bounds.hpp"
#include "bridge/window_services.hpp"
#include "record/saved_record.hpp"
#include "result.hpp"

namespace lumo::bridge {

struct logical_size {
  double width = 0;
  double height = 0;
};

struct logical_position {
  double x = 0;
  double y = 0;
};

// Parses a call's body; an empty body stands for "{}". Anything but a JSON object fails. The
// parser keeps its nesting on the heap, so no depth of brackets can exhaust the thread's stack.
result<rapidjson::Document> parse_arguments(std::string_view body);

// Reads {width, height}: numbers from one pixel to the bounds' most.
result<logical_size> read_size_arguments(const rapidjson::Value& args, const window_bounds& bounds);

// Reads {x, y}: numbers within the bounds' band around the desktop.
result<logical_position> read_position_arguments(const rapidjson::Value& args,
                                                 const window_bounds& bounds);

// Reads {enabled}: a boolean, the state a switch asks for.
result<bool> read_enabled_arguments(const rapidjson::Value& args);

// Reads {record: {<key>: <text>, ...}}: the page's stored texts by their keys.
result<record::record_entries> read_record_arguments(const rapidjson::Value& args);

// A host command by name, with its arguments.
struct command_call {
  std::string_view name;
  const rapidjson::Value* args = nullptr;
};

// Reads {command, args?}: a command's name, and its arguments, an empty object when absent.
result<command_call> read_command_arguments(const rapidjson::Value& args);

// Reads {multiple: false, title, filters: [{name, extensions}]}.
result<open_dialog_options> read_open_dialog_arguments(const rapidjson::Value& args);

}  // namespace lumo::bridge
