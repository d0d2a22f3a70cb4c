/*
 * Writes the summary of a loaded pack as plain lines: its names, a line for each state's sprite,
 * then its custom actions. Sizes are worked out from the length of the Base64 text, without
 * decoding it.
 */
#include "pack_summary.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace lumo::tools {
namespace {

// Bytes of the file that a padded Base64 text stands for.
std::size_t decoded_size(std::string_view base64) {
  // "TWE=" has four characters and one '=', so 4 / 4 * 3 - 1 = 2 bytes. The length is expected to
  // be a multiple of four.
  std::size_t padding = 0;
  while (padding < base64.size() && padding < 2 && base64[base64.size() - 1 - padding] == '=') {
    ++padding;
  }
  return base64.size() / 4 * 3 - padding;
}

std::string sprite_line(const pack::LoadedPack& pack, std::string_view state,
                        const std::optional<pack::sprite_text>& sprite) {
  std::string line = "  " + std::string(state) + ": ";
  line += sprite ? std::to_string(decoded_size(pack.text_of(*sprite))) + " bytes" : "absent";
  // A state without a sheet still gets its loop length, so durations_ms needs an entry for each
  // state: at() throws when one is lacking.
  line += ", loop " + std::to_string(pack.durations_ms.at(std::string(state))) + " ms\n";
  return line;
}

}  // namespace

std::string pack_summary(const pack::LoadedPack& pack) {
  std::string text = "package_name: " + pack.package_name + "\n";
  text += "display_name: " + pack.display_name + "\n";
  text += "sprites:\n";
  text += sprite_line(pack, pack::sprite_states.front().name, pack.idle);
  // Field i belongs to state i + 1, as the first state is printed above; both tables must keep the
  // same order.
  for (std::size_t i = 0; i < pack::optional_sprite_fields.size(); ++i) {
    text +=
        sprite_line(pack, pack::sprite_states[i + 1].name, pack.*pack::optional_sprite_fields[i]);
  }
  text += "custom_actions: " + std::to_string(pack.custom_actions.size()) + "\n";
  for (const pack::LoadedCustomAction& action : pack.custom_actions) {
    text += "  " + action.id + " (" + action.display_name + "): " + action.playback + ", " +
            std::to_string(action.duration_ms) + " ms, " +
            std::to_string(decoded_size(pack.text_of(action.sprite))) + " bytes\n";
  }
  return text;
}

}  // namespace lumo::tools
