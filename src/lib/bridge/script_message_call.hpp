#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_message.hpp"

namespace lumo::bridge {

// The origin ("scheme://host[:port]") of an absolute address; nothing for an address that
// names no host, such as about:blank or a data: address.
std::optional<std::string> origin_of(std::string_view uri);

// The request of a call that the host's script posted from the top frame, whose document
// the web view reports at `page_uri`: the same request the scheme path builds, so both
// channels go through one router.
bridge_request script_message_request(std::string window_label, std::string_view page_uri,
                                      std::string_view service, std::string body);

}  // namespace lumo::bridge
