/*
 * Gathers the whole archive in memory: manifest, then state sheets, then action sheets, in table
 * order. The first sheet that fails to encode ends the work, and the caller gets that error
 * instead of a partial list.
 */
#include "pack_entries.hpp"

#include <utility>

#include "drawing/png_encoder.hpp"
#include "manifest_writer.hpp"
#include "sample_pack.hpp"

namespace lumo::sample {

result<std::vector<pack_entry>> sample_pack_entries() {
  std::vector<pack_entry> entries;
  const std::string manifest = sample_manifest_json();
  entries.push_back({"manifest.json", std::vector<std::uint8_t>(manifest.begin(), manifest.end())});
  // Draws and encodes before touching the list, so a failure adds nothing.
  const auto add_sheet = [&entries](std::string name, pose_for_frame pose_at) -> result<void> {
    auto png = encode_png(render_sheet(pose_at));
    if (!png) return std::move(png).take_error();
    entries.push_back({std::move(name), std::move(png.value())});
    return {};
  };
  for (const state_animation& s : sample_states()) {
    if (auto added = add_sheet(state_sprite_path(s.state), s.pose_at); !added) {
      return std::move(added).take_error();
    }
  }
  for (const action_animation& a : sample_actions()) {
    if (auto added = add_sheet(action_sprite_path(a.id), a.pose_at); !added) {
      return std::move(added).take_error();
    }
  }
  return entries;
}

}  // namespace lumo::sample
