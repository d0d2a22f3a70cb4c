#pragma once

#include <string>
#include <string_view>

namespace lumo::bridge {

// The scheme the host serves the page under; the page's origin is this scheme's one host.
inline constexpr std::string_view page_scheme_name = "lumo";
inline constexpr std::string_view page_origin = "lumo://localhost";

// Where development builds load the page from: the Vite server the page folder runs.
inline constexpr std::string_view development_origin = "http://127.0.0.1:1420";

// An address under an origin: the origin followed by "/" and the path.
inline std::string address_in(std::string_view origin, std::string_view path) {
  std::string address(origin);
  address += '/';
  address += path;
  return address;
}

}  // namespace lumo::bridge
