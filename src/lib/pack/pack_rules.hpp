#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What makes an archive a character pack. The loader enforces these rules, and the tools that
// write or measure packs read them from here too, so a pack they make cannot drift from what the
// loader accepts. Header only: the sample pack's drawing tool uses it without the loader.
namespace lumo::pack {

inline constexpr std::string_view manifest_entry = "manifest.json";

// Any 1.x schema; what follows "1." is not looked at.
constexpr bool supported_schema_version(std::string_view version) {
  return version.starts_with("1.");
}

// One player state: whether a pack must have its sprite, and its loop length when the manifest
// gives none that fits.
struct state_rule {
  std::string_view name;
  bool required;
  std::uint64_t default_loop_ms;
};

// In the order the loader reads the sprites, which is the order of their members in the answer.
inline constexpr std::array<state_rule, 4> sprite_states = {{
    {"idle", true, 3000},
    {"sleeping", false, 5000},
    {"walking", false, 1200},
    {"dragging", false, 1200},
}};

// Where the sheets lie inside the archive.
inline std::string state_sprite_path(std::string_view state) {
  return "sprites/" + std::string(state) + ".png";
}
inline std::string action_sprite_path(std::string_view id) {
  return "sprites/actions/" + std::string(id) + ".png";
}

// Every sheet is square, 4 × 4 frames, played left to right, top to bottom.
inline constexpr std::uint32_t sheet_side = 1024;
inline constexpr std::uint32_t frames_per_row = 4;
inline constexpr std::uint32_t frame_side = sheet_side / frames_per_row;
inline constexpr std::uint32_t frames_per_sheet = frames_per_row * frames_per_row;

// Loop lengths and action durations, both ends included. A loop length outside falls back to the
// state's default; an action duration outside fails the load.
inline constexpr std::uint64_t shortest_loop_ms = 250;
inline constexpr std::uint64_t longest_loop_ms = 60000;
constexpr bool playable_duration(std::uint64_t milliseconds) {
  return milliseconds >= shortest_loop_ms && milliseconds <= longest_loop_ms;
}

// Upper bounds in bytes; a size equal to the bound is accepted.
inline constexpr std::uint64_t mebibyte = 1048576;
inline constexpr std::uint64_t manifest_limit = 1 * mebibyte;
inline constexpr std::uint64_t state_sprite_limit = 32 * mebibyte;
inline constexpr std::uint64_t action_sprite_limit = 16 * mebibyte;
inline constexpr std::uint64_t action_sprites_total_limit = 64 * mebibyte;

// Entries an archive's central directory may list. Far above any real pack, which needs a few
// dozen, and above archives of tens of thousands of files; far below the millions whose table
// alone would take the loader seconds and gigabytes to build.
inline constexpr std::uint64_t most_archive_entries = 100000;

// Custom actions one pack may bring, and the lengths of their id (bytes) and of their display
// name as written (code points).
inline constexpr std::size_t most_custom_actions = 20;
inline constexpr std::size_t longest_action_id = 48;
inline constexpr std::size_t longest_action_display_name = 64;

inline constexpr std::array<std::string_view, 2> playback_modes = {"loop", "one-shot"};
constexpr bool known_playback(std::string_view playback) {
  return std::ranges::find(playback_modes, playback) != playback_modes.end();
}
// A one-shot action plays its 16 frames once and then holds the last; a looping one starts over.
constexpr bool plays_once(std::string_view playback) { return playback == playback_modes[1]; }

constexpr bool is_lower_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
constexpr bool is_name_byte(char c) { return is_lower_or_digit(c) || c == '_' || c == '-'; }

// Lower-case ASCII letters, digits, "_" and "-", at least one; no upper bound.
constexpr bool valid_package_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, is_name_byte);
}

// As a package name, but it begins with a letter or digit and is at most 48 bytes long.
constexpr bool well_formed_action_id(std::string_view id) {
  return !id.empty() && id.size() <= longest_action_id && is_lower_or_digit(id.front()) &&
         std::ranges::all_of(id, is_name_byte);
}

}  // namespace lumo::pack
