#pragma once

#include <string>

#include "check/finding.hpp"

namespace lumo::tools {

// The findings under a heading for each part of the pack, in the order of the parts; a problem
// begins with the player's text alone on its line, a warning with "warning: ".
std::string report_text(const findings& found);

// The last line: how many problems and warnings, and whether the player takes the pack.
std::string closing_line(const findings& found, bool loads);

}  // namespace lumo::tools
