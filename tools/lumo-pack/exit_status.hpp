#pragma once

namespace lumo::tools {

// The exit statuses of every command: 1 whenever the player would refuse the pack or the command
// could not do its work, 2 for a use of lumo-pack it does not know.
inline constexpr int success = 0;
inline constexpr int refused = 1;
inline constexpr int usage_error = 2;

}  // namespace lumo::tools
