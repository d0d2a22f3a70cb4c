#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge_message.hpp"

namespace lumo::bridge {

// The header value every page call must carry; other documents cannot add it without a
// preflight that the host never grants.
inline constexpr const char* bridge_header_name = "X-Lumo-Bridge";
inline constexpr const char* bridge_header_value = "1";

// The origins whose documents may call the host, fixed at build time.
struct caller_policy {
  std::vector<std::string> admitted_origins;
};

// The origins admitted by this build: the page's own, plus the development server in
// development builds.
caller_policy build_caller_policy();

// Tells whether the request comes from an admitted page: a POST with the bridge header and
// either no Origin header or an admitted one.
bool caller_admitted(const caller_policy& policy, const bridge_request& request);

}  // namespace lumo::bridge
