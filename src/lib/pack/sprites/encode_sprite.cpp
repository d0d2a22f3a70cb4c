/*
 * Checks that an entry starts like a PNG of the required sheet size, then appends its Base64 text
 * to a shared string. Only the first 24 bytes are examined; the image data is not decoded.
 */
#include "pack/sprites/encode_sprite.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"
#include "pack/sprites/base64.hpp"

namespace lumo::pack {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 0x50, 0x4E, 0x47,
                                                       0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t big_endian_32(const entry_bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

}  // namespace

result<void> check_sprite_png(const entry_bytes& bytes, const std::string& name) {
  // The size test comes first because the signature comparison and both header reads below rely on
  // 24 bytes being there.
  if (bytes.size() < 24 || !std::equal(png_signature.begin(), png_signature.end(), bytes.begin())) {
    return fail(not_png_text(name));
  }
  // The 8-byte signature, then the header chunk's 4-byte length and 4-byte type, put the width at
  // 16 and the height at 20.
  const std::uint32_t width = big_endian_32(bytes, 16);
  const std::uint32_t height = big_endian_32(bytes, 20);
  if (width != sheet_side || height != sheet_side)
    return fail(sheet_size_text(name, width, height));
  return {};
}

result<sprite_text> encode_sprite(entry_bytes&& bytes, const std::string& name, std::string& out) {
  // Taking ownership here frees the bytes on the refusal path too.
  const entry_bytes owned = std::move(bytes);
  if (auto checked = check_sprite_png(owned, name); !checked)
    return std::move(checked).take_error();
  // The offset must be taken before the resize, while out.size() is still the end of the earlier
  // text.
  const sprite_text placed{out.size(), base64_length(owned.size())};
  out.resize(placed.offset + placed.length);
  encode_base64(owned.data(), owned.size(), out.data() + placed.offset);
  return placed;
}

}  // namespace lumo::pack
