#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/manifest/json_position_stream.hpp"

namespace lumo::tools {

struct json_member;

// One value of a JSON text with the places the manifest reader would report it at, so that a walk
// over the whole tree can describe each fault the way the reader describes the first.
struct json_node {
  enum class kind { null, boolean, number, string, object, array };
  kind type = kind::null;
  bool truth = false;
  // A string's value, or a number exactly as written.
  std::string text;
  // Where the reader stood when it met the value: just past a scalar, just before a bracket.
  pack::json_position at;
  // Objects and arrays: just before the closing bracket, once the reader got that far.
  bool closed = false;
  pack::json_position close_at;
  std::vector<json_member> members;
  std::vector<json_node> items;
};

struct json_member {
  std::string key;
  // Just past the key's closing quote.
  pack::json_position key_at;
  json_node value;
};

// As much of a JSON text as could be read: the values up to the first syntax fault, if any, and the
// reader's description of that fault with its line and column.
struct json_tree {
  std::optional<json_node> root;
  std::optional<std::string> syntax_fault;
};

// Parses the text as the manifest reader does, with the same flags and nesting limit. Faults of
// type and of missing or repeated members are left for a walk over the tree.
json_tree read_json_tree(std::string_view json);

}  // namespace lumo::tools
