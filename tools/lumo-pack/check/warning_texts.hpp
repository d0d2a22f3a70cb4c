#pragma once

#include <string>
#include <string_view>
#include <vector>

// The first line of each warning `check` gives about the files of a pack and the members of its
// manifest, after "warning: ". docs/lumo-pack-messages.md lists them word for word.
namespace lumo::tools {

std::string never_read_text(std::string_view name);
std::string unknown_use_text(std::string_view name);
std::string undecodable_text(std::string_view name);
std::string translucent_text(std::string_view name);
std::string no_clear_pixel_text(std::string_view name);
std::string opaque_border_text(std::string_view name);
std::string art_on_edge_text(std::string_view name);
std::string empty_frames_text(std::string_view name);
std::string ends_on_empty_frame_text(std::string_view id);
// `object` is "the manifest" or "custom_actions[<N>]", `place` "line L column C".
std::string ignored_member_text(std::string_view object, std::string_view member,
                                std::string_view place);

// "frame 4" or "frames 4, 8": frames numbered from 1.
std::string frames_text(const std::vector<int>& frames);

}  // namespace lumo::tools
