#pragma once

#include <string_view>
#include <vector>

#include "pack/answer/loaded_pack_writer.hpp"
#include "pack/archive/pack_archive.hpp"
#include "pack/loaded_pack.hpp"
#include "pack/manifest/manifest.hpp"
#include "result.hpp"

namespace lumo::pack {

// Not blank, and at most longest_action_display_name code points counted as written.
bool valid_action_display_name(std::string_view name);

// Tests each custom action in manifest order, reads and encodes its sprite into the pack's JSON
// text, and gives the loaded actions; the first fault ends the load.
result<std::vector<LoadedCustomAction>> load_custom_actions(
    const pack_archive& archive, const std::vector<ManifestCustomAction>& actions,
    loaded_pack_writer& writer);

}  // namespace lumo::pack
