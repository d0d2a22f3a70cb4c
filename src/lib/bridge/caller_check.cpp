#include "bridge/caller_check.hpp"

#include <algorithm>

namespace lumo::bridge {

caller_policy build_caller_policy() {
  caller_policy policy{{"lumo://localhost"}};
#ifdef LUMO_DEV_PAGE
  policy.admitted_origins.emplace_back("http://127.0.0.1:1420");
#endif
  return policy;
}

bool caller_admitted(const caller_policy& policy, const bridge_request& request) {
  if (request.method != "POST") return false;
  if (request.bridge_header != bridge_header_value) return false;
  if (!request.origin) return true;
  return std::ranges::find(policy.admitted_origins, *request.origin) !=
         policy.admitted_origins.end();
}

}  // namespace lumo::bridge
