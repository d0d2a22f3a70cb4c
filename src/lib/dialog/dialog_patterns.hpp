#pragma once

#include <string>
#include <string_view>

namespace lumo::dialog {

// The extension that stands for every file, whatever its name, so a dialog can offer a filter
// that hides nothing.
inline constexpr std::string_view every_file = "*";

// The file-name glob that shows files with an extension (given without its dot) in any
// letter case, as users' files are not always named in lower case: "zip" gives
// "*.[zZ][iI][pP]"; every_file gives "*".
std::string extension_pattern(std::string_view extension);

}  // namespace lumo::dialog
