#pragma once

#include <ostream>
#include <string>

#include "check/check_pack.hpp"

namespace lumo::tools {

// What `check` prints for a pack: for a pack the player takes, its summary, then any warnings; for
// one it refuses, every problem and warning. Both end with a count when there is anything to say.
void print_check(const pack_check& checked, std::ostream& out);

// `lumo-pack check PATH`: 0 when the player takes the pack, 1 when it refuses it.
int run_check(const std::string& path, std::ostream& out);

}  // namespace lumo::tools
