/*
 * Cuts a document's address down to its origin and has the caller policy judge it. The verdict
 * travels inside the call; nothing is refused here.
 */
#include "bridge/script_message_call.hpp"

#include <algorithm>

namespace lumo::bridge {

namespace {

bool is_scheme(std::string_view text) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (text.empty() || !letter(text.front())) return false;
  return std::ranges::all_of(text, [&](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::optional<std::string> origin_of(std::string_view uri) {
  auto scheme_end = uri.find("://");
  if (scheme_end == std::string_view::npos || !is_scheme(uri.substr(0, scheme_end))) {
    return std::nullopt;
  }
  auto authority_end = uri.find_first_of("/?#", scheme_end + 3);
  std::string_view origin = uri.substr(0, authority_end);
  if (origin.size() == scheme_end + 3) return std::nullopt;
  return std::string(origin);
}

bridge_call message_call(const caller_policy& callers, std::string_view page_uri,
                         std::string_view service, std::string_view body) {
  return bridge_call{service, page_origin_admitted(callers, origin_of(page_uri)), body};
}

}  // namespace lumo::bridge
