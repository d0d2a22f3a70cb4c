/*
 * Lists one folder, without its subfolders, by exact extension, and sorts the paths because
 * directory_iterator gives no fixed order; a missing folder throws.
 */
#include "corpus_files.hpp"

#include <algorithm>

namespace lumo::pack::testing {

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder,
                                            const std::string& extension) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

}  // namespace lumo::pack::testing
