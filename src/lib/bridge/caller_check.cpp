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
                                              const std::optional<std::string>& origin) {
  if (!origin) return std::nullopt;
  if (std::ranges::find(policy.development_origins, *origin) == policy.development_origins.end()) {
    return std::nullopt;
  }
  return origin;
}

bool page_origin_admitted(const caller_policy& policy, const std::optional<std::string>& origin) {
  return origin &&
         (*origin == policy.page_origin || development_caller(policy, origin).has_value());
}

bool scheme_caller_admitted(const caller_policy& policy, const scheme_request& request) {
  if (!request.from_pet_view || request.method != "POST") return false;
  if (request.bridge_header != bridge_header_value) return false;
  return !request.origin || page_origin_admitted(policy, request.origin);
}

bool admitted_preflight(const caller_policy& policy, const scheme_request& request) {
  return request.method == "OPTIONS" && development_caller(policy, request.origin).has_value();
}

bridge_response preflight_answer(const std::string& origin) {
  bridge_response answer = text_failure(204, "");
  answer.headers = {{"Access-Control-Allow-Origin", origin},
                    {"Access-Control-Allow-Methods", "POST"},
                    {"Access-Control-Allow-Headers", "Content-Type, X-Lumo-Bridge"}};
  return answer;
}

}  // namespace lumo::bridge
