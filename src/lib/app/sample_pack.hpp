#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumo::app {

// Where the sample pack that comes with the program lies, seen from the folder of its
// executable: an installed program keeps it in its prefix's data folder (`data_from_bin`, the
// way from the prefix's `bin/` to that file), a build folder in `sample/` beside the executable.
// The installed one comes first; nothing when neither is a file.
std::optional<std::filesystem::path> sample_pack_beside(const std::filesystem::path& bin_folder,
                                                        std::string_view data_from_bin);

// The same for this running program, found through the path of its own executable.
std::optional<std::filesystem::path> find_sample_pack();

}  // namespace lumo::app
