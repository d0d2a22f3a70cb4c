/*
 * Reads a pack folder into memory in an order that does not depend on how the file system lists
 * it. A recursive walk first parts the names of regular files into those to pack and those left
 * out. Both lists are then sorted, and the files to pack are read in that order. The first failure
 * ends the work with an error, so a caller never gets half a folder.
 */
#include "building/folder_entries.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "pack/pack_rules.hpp"

namespace lumo::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view sheets_folder = "sprites/";

// Tests each part of the path, so "sprites/.old/a.png" is hidden too. The path must be relative to
// the pack folder, or a dot folder above it would hide everything.
bool hidden(const fs::path& relative) {
  return std::ranges::any_of(relative,
                             [](const fs::path& part) { return part.string().starts_with('.'); });
}

result<std::vector<std::uint8_t>> read_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return fail("cannot read " + path.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) return fail("cannot read " + path.string());
  return bytes;
}

}  // namespace

result<folder_entries> read_pack_folder(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return fail(folder.string() + " is no folder");
  std::vector<std::string> names;
  folder_entries found;
  const auto options = fs::directory_options::follow_directory_symlink;
  for (auto it = fs::recursive_directory_iterator(folder, options, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(folder);
    if (hidden(relative)) {
      // Files below a hidden folder would be passed over anyway, but staying out saves the walk,
      // and an unreadable folder in there cannot fail the read.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    const std::string name = relative.generic_string();
    // The slash in the prefix matters: "sprites/a.png" is packed, "sprites-old/a.png" is left out.
    if (name == pack::manifest_entry || name.starts_with(sheets_folder)) {
      names.push_back(name);
    } else {
      found.left_out.push_back(name);
    }
  }
  if (error) return fail("cannot read " + folder.string() + ": " + error.message());
  // The manifest first, as the player reads it first; the rest in an order of their own.
  std::ranges::sort(names, [](const std::string& a, const std::string& b) {
    // false sorts before true, so the manifest's pair is the lowest whatever the other names are;
    // the rest compare by name.
    return std::pair{a != pack::manifest_entry, a} < std::pair{b != pack::manifest_entry, b};
  });
  std::ranges::sort(found.left_out);
  for (const std::string& name : names) {
    auto bytes = read_bytes(folder / name);
    if (!bytes) return std::move(bytes).take_error();
    found.files.push_back({name, std::move(bytes).value()});
  }
  return found;
}

}  // namespace lumo::tools
