#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo::tools {

// A name made of the characters an action id or package name may hold, from what an author
// wrote: letters in lower case, each run of other characters one "_" ("Big Hop!" gives "big_hop").
// It may begin with "_" or "-"; empty when nothing usable is left.
std::string name_from(std::string_view written);

// The same, shaped as an action id: starting with a letter or digit, at most the longest id.
std::string action_id_from(std::string_view written);

// The closest of the candidates to a name that is none of them, or empty: the same name in other
// letter case, one that begins with the other, or one a few letters away.
std::string closest_name(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace lumo::tools
