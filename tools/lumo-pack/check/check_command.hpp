#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "check/check_pack.hpp"

namespace lumo::tools {

// What `check` prints for a pack: for a pack the player takes, its summary, then any warnings; for
// one it refuses, every problem and warning. Both end with a count when there is anything to say.
void print_check(const pack_check& checked, std::ostream& out);

// One line for each file of a pack folder that a pack has no use for, as build leaves it out.
void print_left_out(const std::vector<std::string>& left_out, std::ostream& out);

// `lumo-pack check PATH`: 0 when the player takes the pack, 1 when it refuses it. A folder is
// checked as the pack `build` would make of it, and the files it would leave out are named.
int run_check(const std::string& path, std::ostream& out);

}  // namespace lumo::tools
