#include "bridge/caller_check.hpp"

#include <algorithm>

#include "bridge/page_origin.hpp"

namespace lumo::bridge {

caller_policy build_caller_policy() {
  caller_policy policy{std::string(page_origin), {}};
#ifdef LUMO_DEV_PAGE
  policy.development_origins.emplace_back(development_origin);
#endif
  return policy;
}

std::optional<std::string> development_caller(const caller_policy& policy,
                                              const bridge_request& request) {
  if (!request.origin) return std::nullopt;
  if (std::ranges::find(policy.development_origins, *request.origin) ==
      policy.development_origins.end()) {
    return std::nullopt;
  }
  return request.origin;
}

bool caller_admitted(const caller_policy& policy, const bridge_request& request) {
  if (request.channel == bridge_channel::script_message) {
    // Only the host's own script posts these, from the top frame; the origin is the one
    // of the document the web view shows there, which must be an admitted one.
    return request.origin && (*request.origin == policy.page_origin ||
                              std::ranges::find(policy.development_origins, *request.origin) !=
                                  policy.development_origins.end());
  }
  if (request.method != "POST") return false;
  if (request.bridge_header != bridge_header_value) return false;
  if (!request.origin || *request.origin == policy.page_origin) return true;
  return development_caller(policy, request).has_value();
}

bool admitted_preflight(const caller_policy& policy, const bridge_request& request) {
  return request.method == "OPTIONS" && development_caller(policy, request).has_value();
}

bridge_response preflight_answer(const std::string& origin) {
  bridge_response answer = text_failure(204, "");
  answer.headers = {{"Access-Control-Allow-Origin", origin},
                    {"Access-Control-Allow-Methods", "POST"},
                    {"Access-Control-Allow-Headers", "Content-Type, X-Lumo-Bridge"}};
  return answer;
}

}  // namespace lumo::bridge
