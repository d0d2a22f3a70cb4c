#pragma once

#include <string>
#include <string_view>

namespace lumo::bridge {

// Tells whether a frame may navigate to an address: only the page's own origin, the
// development server in development builds, and about:blank.
bool navigation_allowed(std::string_view uri);

}  // namespace lumo::bridge
