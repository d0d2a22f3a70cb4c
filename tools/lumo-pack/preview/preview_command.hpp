#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace lumo::tools {

// `lumo-pack preview PACK-OR-FOLDER [-o FOLDER]`: writes a contact sheet of every state's and
// action's sheet into the folder (actions under actions/), and beside it an animated PNG of its
// frames at the pet's size and the pack's timing ("idle-animated.png"): a state's and a looping
// action's for ever, a one-shot action's once, then its last frame stays. Prints each one's
// timing. 0 when
// every sheet there is was previewed; 1 when the manifest cannot be read or a sheet is no picture
// of the right size.
int run_preview(const std::string& path, const std::optional<std::string>& output,
                std::ostream& out);

// Where previews go when no -o names a folder: beside the pack, "NAME-preview".
std::filesystem::path default_preview_folder(const std::string& path);

}  // namespace lumo::tools
