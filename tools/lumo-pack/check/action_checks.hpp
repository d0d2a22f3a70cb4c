#pragma once

#include <string>
#include <vector>

#include "check/archive_entries.hpp"
#include "check/checked_manifest.hpp"
#include "check/finding.hpp"
#include "pack/archive/pack_archive.hpp"

namespace lumo::tools {

// Tests the custom actions as the player does, action after action: how many there are, each
// one's id, name, playback, duration and sheet path, then its sheet, and the sheets' total size;
// going on past each fault. Warns of names too long for the panel.
void check_actions(const pack::pack_archive& archive, const std::vector<archive_entry>& entries,
                   const checked_manifest& manifest, findings& out);

// The sheets the player reads for these actions: one per well-formed id.
std::vector<std::string> action_sheets(const checked_manifest& manifest);

}  // namespace lumo::tools
