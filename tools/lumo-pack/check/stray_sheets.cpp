/*
 * Finds PNG entries that are not among the sheets the player looks for and warns of each,
 * suggesting the sheet it may have been meant as. The expected sheets missing from the archive are
 * gathered first, because only those can be what a stray file was meant to be.
 */
#include "check/stray_sheets.hpp"

#include <algorithm>

#include "check/name_suggestion.hpp"
#include "check/warning_texts.hpp"

namespace lumo::tools {
namespace {

bool is_png_name(const std::string& name) {
  // Without this, size() - 4 would wrap around and substr would throw.
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ".png";
}

constexpr std::string_view action_sheets_folder = "sprites/actions/";

// Archivers' own files: resource forks that macOS tools add beside every file.
bool is_archiver_file(const std::string& name) {
  // The second test catches such a file at the root, the third one in any folder.
  return name.starts_with("__MACOSX/") || name.starts_with("._") ||
         name.find("/._") != std::string::npos;
}

}  // namespace

findings stray_sheet_warnings(const std::vector<archive_entry>& entries,
                              const std::vector<std::string>& read, bool manifest_read) {
  std::vector<std::string> absent;
  for (const std::string& name : read) {
    if (std::ranges::find(entries, name, &archive_entry::name) == entries.end()) {
      absent.push_back(name);
    }
  }
  findings warnings;
  for (const archive_entry& entry : entries) {
    if (!is_png_name(entry.name) || is_archiver_file(entry.name) ||
        std::ranges::find(read, entry.name) != read.end()) {
      continue;
    }
    const bool action_sheet = entry.name.starts_with(action_sheets_folder);
    // Without the manifest the list of wanted action sheets is incomplete, so neither "never read"
    // nor a suggestion could be relied on.
    if (action_sheet && !manifest_read) {
      warnings.push_back(warning(pack_part::sheets, unknown_use_text(entry.name),
                                 {"an action's sheet is read only when manifest.json lists an "
                                  "action of its id; fix manifest.json and check again"}));
      continue;
    }
    std::vector<std::string> details;
    const std::string meant = closest_name(entry.name, absent);
    if (!meant.empty()) details.push_back("did you mean " + meant + "?");
    if (action_sheet) {
      details.push_back(
          "an action's sheet is read only when manifest.json lists an action of its "
          "id");
    }
    warnings.push_back(warning(pack_part::sheets, never_read_text(entry.name), details));
  }
  return warnings;
}

}  // namespace lumo::tools
