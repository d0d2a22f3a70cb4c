/*
 * Builds the two kinds of answer; the text is moved in as given, not checked as JSON.
 */
#include "bridge/bridge_message.hpp"

#include <utility>

namespace lumo::bridge {

bridge_response json_answer(std::string json) { return bridge_response{200, std::move(json)}; }

bridge_response text_failure(int status, std::string text) {
  return bridge_response{status, std::move(text)};
}

}  // namespace lumo::bridge
