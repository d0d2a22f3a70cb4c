/*
 * Matches the bytes against the request: empty input or "sho" is incomplete, while extra bytes
 * after the newline are refused.
 */
#include "instance/hand_over_request.hpp"

namespace lumo::instance {

request_state read_request(std::string_view received) {
  if (received == show_request) return request_state::show;
  if (show_request.substr(0, received.size()) == received) return request_state::incomplete;
  return request_state::refused;
}

}  // namespace lumo::instance
