/*
 * Estimates how many half-width cells a UTF-8 name fills and words a warning when that exceeds the
 * room given. shown_width decodes the text itself, character by character, and looks each one up
 * in a short table of wide blocks.
 */
#include "check/panel_room.hpp"

#include <array>
#include <utility>

#include "pack/text/white_space.hpp"

namespace lumo::tools {
namespace {

// East Asian Width W and F, in blocks; close enough for a warning.
constexpr std::array<std::pair<char32_t, char32_t>, 10> wide_ranges = {{
    {0x1100, 0x115F},
    {0x2E80, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF},
    {0x20000, 0x3FFFD},
}};

bool is_wide(char32_t c) {
  for (const auto& [first, last] : wide_ranges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

}  // namespace

std::size_t shown_width(std::string_view text) {
  std::size_t width = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Keeps the lead byte's payload bits: for three bytes, 0x7F >> 3 leaves the low four. A stray
    // continuation byte counts as one character, and a sequence cut off by the end of the text is
    // decoded from what is there.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
      c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    width += is_wide(c) ? 2 : 1;
    at += length;
  }
  return width;
}

std::optional<std::string> cut_name_warning(std::string_view what, std::string_view name,
                                            std::size_t room) {
  const std::string_view shown = pack::trim_white_space(name);
  const std::size_t width = shown_width(shown);
  // A name that fills the room exactly still fits.
  if (width <= room) return std::nullopt;
  return std::string(what) + " is cut short in the panel: it has room for about " +
         std::to_string(room / 2) + " CJK characters or " + std::to_string(room) +
         " Latin letters, and this name takes about " + std::to_string(width) + " letters' width";
}

}  // namespace lumo::tools
