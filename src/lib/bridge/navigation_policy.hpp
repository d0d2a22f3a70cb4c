#pragma once

#include <string_view>

namespace lumo::bridge {

// The page's own address; the pet window opens its entry document there.
inline constexpr std::string_view page_origin_prefix = "lumo://localhost/";

// Tells whether a frame may navigate to an address: only the page's own origin, the
// development server in development builds, and about:blank.
bool navigation_allowed(std::string_view uri);

}  // namespace lumo::bridge
