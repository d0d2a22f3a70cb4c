#pragma once

#include <filesystem>
#include <string>

#include "result.hpp"

namespace lumo::record {

// A path the page can carry for a pack whose own path is not valid UTF-8 (a folder named in
// another encoding): a symbolic link in `folder` to the pack's path, kept as its bytes. The page's
// texts are UTF-8, so such a path could not reach it whole; the link's own name is plain ASCII
// and stays valid across restarts for as long as the pack is where it was. The same path always
// gives the same link. A failure says why, in the panel's language.
result<std::string> pack_alias(const std::filesystem::path& folder, const std::string& path);

}  // namespace lumo::record
