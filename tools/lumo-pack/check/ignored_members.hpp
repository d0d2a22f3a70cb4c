#pragma once

#include <span>
#include <string>
#include <string_view>

#include "check/finding.hpp"
#include "check/json_tree.hpp"

namespace lumo::tools {

// A warning for a member of the manifest object (`object` "the manifest") or of an action
// ("custom_actions[N]") that the player ignores, with the member it was likely meant to be among
// `known`. In an action, a member about when it plays says that this is the user's choice, and
// one about frames says how many a sheet holds.
finding ignored_member_warning(std::string_view object, const json_member& member,
                               std::span<const std::string_view> known, bool in_action);

// The one member the manifest object may hold without a word: editors read it, the player does not.
inline constexpr std::string_view schema_member = "$schema";

}  // namespace lumo::tools
