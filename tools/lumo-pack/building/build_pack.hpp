#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "check/check_pack.hpp"
#include "result.hpp"

namespace lumo::tools {

struct built_pack {
  // The check of the archive as written; when the player would refuse it, nothing was kept.
  pack_check checked;
  std::vector<std::string> left_out;
};

// Writes the pack folder as a ZIP archive at `output`: its entries in a fixed order, compressed
// with Deflate and stamped with one fixed time, so the same folder always gives the same bytes.
// The archive is written beside `output` under another name and checked; it replaces `output`
// only when the player would take it. A failure is a folder or file that cannot be read or written.
result<built_pack> build_pack(const std::filesystem::path& folder,
                              const std::filesystem::path& output);

// Checks the archive build_pack would write for the folder, written among the system's temporary
// files and removed after the check.
result<built_pack> check_pack_folder(const std::filesystem::path& folder);

// Where a pack of the folder goes when no -o names a file: beside it, "FOLDER.lumopack.zip".
std::filesystem::path default_pack_path(const std::filesystem::path& folder);

}  // namespace lumo::tools
