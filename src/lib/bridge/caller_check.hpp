#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumo::bridge {

// The origins whose documents may call the host, fixed at build time: the page's own, and
// in development builds the development server the page is loaded from.
struct caller_policy {
  std::string page_origin;
  std::vector<std::string> development_origins;
};

// The policy of this build.
caller_policy build_caller_policy();

// Tells whether a document at this origin is one of the admitted pages. The script message
// channel asks it of the top frame's document, the only one its forwarder runs in.
bool page_origin_admitted(const caller_policy& policy, const std::optional<std::string>& origin);

}  // namespace lumo::bridge
