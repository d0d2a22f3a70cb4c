#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "result.hpp"

namespace lumo::assets {

// Compresses bytes into one zlib stream at the best compression level.
result<std::vector<unsigned char>> deflate_bytes(std::span<const unsigned char> bytes);

// Inflates one zlib stream into a new buffer that must come out at exactly `size` bytes.
result<std::string> inflate_bytes(std::span<const unsigned char> compressed, std::size_t size);

}  // namespace lumo::assets
