#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_message.hpp"
#include "bridge/caller_check.hpp"

namespace lumo::bridge {

// The origin ("scheme://host[:port]") of an absolute address; nothing for an address that
// names no host, such as about:blank or a data: address.
std::optional<std::string> origin_of(std::string_view uri);

// The call the host's script posted from the top frame, whose document the web view reports at
// `page_uri`: it came from the page when that document is one of the admitted pages.
bridge_call message_call(const caller_policy& callers, std::string_view page_uri,
                         std::string_view service, std::string_view body);

}  // namespace lumo::bridge
