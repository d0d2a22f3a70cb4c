#pragma once

#include <filesystem>
#include <string>

namespace lumo::record {

// The user-facing reason a file could not be written, in the panel's language, followed by the
// folder it was meant for: "磁碟已滿：/home/me/.local/share/lumo-pet-player".
std::string write_failure_text(int code, const std::filesystem::path& folder);

}  // namespace lumo::record
