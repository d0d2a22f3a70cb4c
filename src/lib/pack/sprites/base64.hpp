#pragma once

#include <cstddef>
#include <cstdint>

namespace lumo::pack {

// Characters of the padded Base64 text of `size` bytes.
constexpr std::size_t base64_length(std::size_t size) { return (size + 2) / 3 * 4; }

// Writes the standard-alphabet, "="-padded Base64 text of the bytes to `out`, which must have room
// for base64_length(size) characters.
void encode_base64(const std::uint8_t* in, std::size_t size, char* out);

}  // namespace lumo::pack
