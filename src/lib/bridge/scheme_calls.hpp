#pragma once

#include <string_view>
#include <variant>

#include "bridge/bridge_message.hpp"
#include "bridge/bridge_router.hpp"
#include "bridge/caller_check.hpp"

namespace lumo::bridge {

// Every page call of the scheme lives under this path: "/__bridge/<service>".
inline constexpr std::string_view bridge_path_prefix = "/__bridge/";

// Tells whether a request path addresses the bridge rather than a page file.
bool is_bridge_path(std::string_view path);

// The scheme's side of the bridge: HTTP's shape around the router. It checks the method, the
// bridge header and the origin, grants the development page's preflight, and names the
// development origin in that page's answers so they pass the web view's cross-origin check.
class scheme_calls {
 public:
  scheme_calls(caller_policy callers, bridge_router& router);

  // What the request's head decides: the service its body goes to, or the whole answer (a
  // preflight, a caller that is not the page, a name that is not a service).
  std::variant<const window_service*, bridge_response> decide_head(
      const scheme_request& head) const;

  // Answers an admitted request once its body is read, at most one byte past most_body_bytes.
  void answer(const window_service& service, const scheme_request& request,
              const bridge_responder& respond);

 private:
  caller_policy callers_;
  bridge_router& router_;
};

}  // namespace lumo::bridge
