/*
 * Words positions and placed strings for findings; quoted escapes the text as JSON first, so a
 * line break in it cannot split the message.
 */
#include "check/placed_text.hpp"

#include "pack/answer/json_string.hpp"
#include "pack/manifest/json_error_text.hpp"

namespace lumo::tools {

std::string place_of(pack::json_position at) {
  return "line " + std::to_string(at.line) + " column " + std::to_string(at.column);
}

std::string quoted(const placed<std::string>& text) {
  std::string json;
  pack::append_json_string(json, text.value);
  return pack::at_position(json, text.at);
}

}  // namespace lumo::tools
