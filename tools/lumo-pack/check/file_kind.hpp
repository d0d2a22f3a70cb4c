#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumo::tools {

// What a file is by its first bytes, for a `found` line: "a JPEG image", "a RAR archive", or the
// bytes it begins with when they are none of the kinds known here.
std::string describe_file(std::span<const std::uint8_t> bytes);

}  // namespace lumo::tools
