#pragma once

#include <ostream>
#include <string>

namespace lumo::tools {

// `lumo-pack new NAME`: makes the folder NAME holding a starter pack that `build` turns into a pack
// the player takes as it is. 1 when NAME exists already or the folder cannot be written; nothing is
// left behind then.
int run_new(const std::string& name, std::ostream& out);

}  // namespace lumo::tools
