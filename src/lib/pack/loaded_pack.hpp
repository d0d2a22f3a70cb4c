#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/entry_bytes.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::pack {

// Where one sprite's Base64 text lies inside the pack's JSON text. Sprites are written once,
// straight into that text, because a full pack's answer runs to a quarter of a gigabyte.
struct sprite_text {
  std::size_t offset = 0;
  std::size_t length = 0;
};

struct LoadedCustomAction {
  std::string id;
  std::string display_name;
  std::string playback;
  std::uint64_t duration_ms = 0;
  sprite_text sprite;
};

// A loaded pack. `json` is its compact JSON form, complete, and holds every sprite's text: its
// Base64 text, or, for a load by reference, its reference, the PNG file then being kept in
// `sprite_files` under the number the reference ends with.
struct LoadedPack {
  std::string package_name;
  std::string display_name;
  sprite_text idle;
  std::optional<sprite_text> sleeping;
  std::optional<sprite_text> walking;
  std::optional<sprite_text> dragging;
  std::map<std::string, std::uint64_t> durations_ms;
  std::vector<LoadedCustomAction> custom_actions;
  std::string json;
  std::vector<entry_bytes> sprite_files;

  // The Base64 text of a sprite of this pack.
  std::string_view text_of(const sprite_text& sprite) const {
    return std::string_view(json).substr(sprite.offset, sprite.length);
  }
};

// The record keeps the idle sprite, which every pack has, apart from the optional ones; these are
// its fields for them, in the order of the state table after idle.
inline constexpr std::array optional_sprite_fields = {&LoadedPack::sleeping, &LoadedPack::walking,
                                                      &LoadedPack::dragging};
static_assert(sprite_states.front().name == "idle" && sprite_states.front().required);
static_assert(optional_sprite_fields.size() + 1 == sprite_states.size());

}  // namespace lumo::pack
