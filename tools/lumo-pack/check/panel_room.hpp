#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumo::tools {

// Room for a name in the settings panel, in half-width cells: a CJK character takes two, a Latin
// letter about one. Measured on the panel: an action name shows about 14 CJK characters before
// its ellipsis; the pack's name, in the larger heading, about 11.
inline constexpr std::size_t action_name_room = 28;
inline constexpr std::size_t pack_name_room = 22;

// Half-width cells the text takes: two for East Asian wide and fullwidth characters and emoji,
// one for the rest.
std::size_t shown_width(std::string_view text);

// A warning's text when the name, as the panel shows it, runs past the room it has there.
std::optional<std::string> cut_name_warning(std::string_view what, std::string_view name,
                                            std::size_t room);

}  // namespace lumo::tools
