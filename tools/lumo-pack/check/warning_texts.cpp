/*
 * Words the warnings, one function for each kind, with the name or id it is given put in as it
 * stands. The texts say what the user will see; callers add the frames and the advice as details.
 */
#include "check/warning_texts.hpp"

#include "pack/answer/json_string.hpp"

namespace lumo::tools {

std::string never_read_text(std::string_view name) { return std::string(name) + " is never read"; }

// Takes the place of never_read_text for action sheets when the manifest could not be read.
std::string unknown_use_text(std::string_view name) {
  return "the use of " + std::string(name) + " is unknown: manifest.json cannot be read";
}

std::string undecodable_text(std::string_view name) {
  return std::string(name) + " cannot be decoded: the player loads it and shows it badly";
}

std::string translucent_text(std::string_view name) {
  return std::string(name) + " has large translucent areas: the desktop shows through them";
}

std::string no_clear_pixel_text(std::string_view name) {
  return std::string(name) + " has no transparent pixel: the pet shows as a solid square";
}

std::string opaque_border_text(std::string_view name) {
  return std::string(name) + " has frames with an opaque border: the pet shows them as squares";
}

std::string art_on_edge_text(std::string_view name) {
  return std::string(name) + " has art on the edge of its cells: the pet shows it cut off";
}

std::string empty_frames_text(std::string_view name) {
  return std::string(name) + " has empty frames: the pet vanishes while they show";
}

std::string ends_on_empty_frame_text(std::string_view id) {
  return "one-shot action " + std::string(id) +
         " ends on an empty frame: the pet vanishes at the end of the action";
}

std::string ignored_member_text(std::string_view object, std::string_view member,
                                std::string_view place) {
  std::string text(object);
  text += " has ";
  // The member's name is the author's own text, so it is quoted and escaped as JSON; object and
  // place are put in unchanged.
  pack::append_json_string(text, member);
  text += ", which the player ignores (at ";
  text += place;
  text += ")";
  return text;
}

// Gives "frame 2" for one and "frames 2, 5" for more. An empty list would leave "frames " with no
// number, so callers test for that first.
std::string frames_text(const std::vector<int>& frames) {
  std::string text = frames.size() == 1 ? "frame " : "frames ";
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(frames[i]);
  }
  return text;
}

}  // namespace lumo::tools
