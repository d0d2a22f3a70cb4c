#pragma once

#include <string>

#include "pack/entry_bytes.hpp"
#include "pack/loaded_pack.hpp"
#include "result.hpp"

namespace lumo::pack {

// Tests that the bytes are a PNG file of a whole sheet by its signature and header.
result<void> check_sprite_png(const entry_bytes& bytes, const std::string& name);

// Tests the bytes as check_sprite_png does, then appends their Base64 text to `out` and tells where
// it lies. The bytes are released before it returns.
result<sprite_text> encode_sprite(entry_bytes&& bytes, const std::string& name, std::string& out);

}  // namespace lumo::pack
