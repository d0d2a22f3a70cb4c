#include "bridge/navigation_policy.hpp"

namespace lumo::bridge {

bool navigation_allowed(std::string_view uri) {
  if (uri == "about:blank") return true;
#ifdef LUMO_DEV_PAGE
  if (uri.starts_with("http://127.0.0.1:1420/")) return true;
#endif
  return uri.starts_with(page_origin_prefix);
}

}  // namespace lumo::bridge
