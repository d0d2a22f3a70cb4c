/*
 * Builds the list of admitted origins and compares a document's origin with it as exact text, so
 * another scheme or port does not match.
 */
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

bool page_origin_admitted(const caller_policy& policy, const std::optional<std::string>& origin) {
  // A document without an origin is refused.
  if (!origin) return false;
  return *origin == policy.page_origin ||
         std::ranges::find(policy.development_origins, *origin) != policy.development_origins.end();
}

}  // namespace lumo::bridge
