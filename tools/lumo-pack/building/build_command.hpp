#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace lumo::tools {

// `lumo-pack build FOLDER [-o FILE]`: prints the check of the pack it made and where it wrote it;
// 0 when written, 1 when the player would refuse the pack (nothing is written) or the folder or
// file cannot be read or written.
int run_build(const std::string& folder, const std::optional<std::string>& output,
              std::ostream& out);

}  // namespace lumo::tools
