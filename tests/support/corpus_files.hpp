#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumo::pack::testing {

// The files of a folder whose names end in `extension` (".json", ".zip"), in name order: the
// cases of a conformance corpus.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder,
                                            const std::string& extension);

}  // namespace lumo::pack::testing
