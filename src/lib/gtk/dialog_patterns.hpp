#pragma once

#include <string>
#include <string_view>

namespace lumo::gtk {

// The file-name glob that shows files with an extension (given without its dot) in any
// letter case, as users' files are not always named in lower case: "zip" gives
// "*.[zZ][iI][pP]".
std::string extension_pattern(std::string_view extension);

}  // namespace lumo::gtk
