#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge_message.hpp"

namespace lumo::bridge {

// The header value every scheme call must carry; other documents cannot add it without a
// preflight that the host never grants them.
inline constexpr const char* bridge_header_name = "X-Lumo-Bridge";
inline constexpr const char* bridge_header_value = "1";

// The origins whose documents may call the host, fixed at build time: the page's own, and
// in development builds the development server, whose page calls across origins.
struct caller_policy {
  std::string page_origin;
  std::vector<std::string> development_origins;
};

// The policy of this build.
caller_policy build_caller_policy();

// Tells whether a scheme request comes from the pet window's page: a POST from its web view with
// the bridge header and either no Origin header or an admitted one.
bool scheme_caller_admitted(const caller_policy& policy, const scheme_request& request);

// Tells whether a document at this origin is one of the admitted pages. The script message
// channel asks it of the top frame's document, the only one its forwarder runs in.
bool page_origin_admitted(const caller_policy& policy, const std::optional<std::string>& origin);

// The development origin a request comes from, which its answer must name to pass the web
// view's cross-origin check; nothing for the page's own origin or an unknown one.
std::optional<std::string> development_caller(const caller_policy& policy,
                                              const std::optional<std::string>& origin);

// Tells whether the request is the cross-origin preflight of an admitted development page.
bool admitted_preflight(const caller_policy& policy, const scheme_request& request);

// The answer to an admitted preflight: the bridge's method and headers are allowed.
bridge_response preflight_answer(const std::string& origin);

}  // namespace lumo::bridge
