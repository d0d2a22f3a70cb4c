#include "check/stray_sheets.hpp"

#include <algorithm>

#include "check/name_suggestion.hpp"

namespace lumo::tools {
namespace {

bool is_png_name(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ".png";
}

// Archivers' own files: resource forks that macOS tools add beside every file.
bool is_archiver_file(const std::string& name) {
  return name.starts_with("__MACOSX/") || name.starts_with("._") ||
         name.find("/._") != std::string::npos;
}

}  // namespace

findings stray_sheet_warnings(const std::vector<archive_entry>& entries,
                              const std::vector<std::string>& read) {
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
    std::vector<std::string> details;
    const std::string meant = closest_name(entry.name, absent);
    if (!meant.empty()) details.push_back("did you mean " + meant + "?");
    if (entry.name.starts_with("sprites/actions/")) {
      details.push_back(
          "an action's sheet is read only when manifest.json lists an action of its "
          "id");
    }
    warnings.push_back(warning(pack_part::sheets, entry.name + " is never read", details));
  }
  return warnings;
}

}  // namespace lumo::tools
