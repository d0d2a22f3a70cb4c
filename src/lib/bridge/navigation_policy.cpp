/*
 * Matches by prefix, with the origin's closing slash included, so a longer host name starting
 * alike is refused.
 */
#include "bridge/navigation_policy.hpp"

#include "bridge/page_origin.hpp"

namespace lumo::bridge {

bool navigation_allowed(std::string_view uri) {
  if (uri == "about:blank") return true;
#ifdef LUMO_DEV_PAGE
  if (uri.starts_with(address_in(development_origin, ""))) return true;
#endif
  return uri.starts_with(address_in(page_origin, ""));
}

}  // namespace lumo::bridge
