/*
 * Builds the pack's JSON text in one string, member by member in the order of the calls. A sprite
 * is either encoded into the text or, when there is a reference prefix, kept in a list of files
 * and named in the text by a reference. Custom actions must come after the other members, since
 * their array stays open until finish closes it together with the object.
 */
#include "pack/answer/loaded_pack_writer.hpp"

#include <utility>

#include "pack/answer/json_string.hpp"
#include "pack/huge_pages.hpp"
#include "pack/sprites/encode_sprite.hpp"

namespace lumo::pack {

loaded_pack_writer::loaded_pack_writer(std::size_t expected_size,
                                       std::optional<std::string> reference_prefix)
    : reference_prefix_(std::move(reference_prefix)) {
  // With a prefix the sprites' bytes stay out of the text, so no large block is reserved.
  if (reference_prefix_) return;
  json_.reserve(expected_size);
  advise_huge_pages(json_.data(), json_.capacity());
}

result<sprite_text> loaded_pack_writer::place_sprite(entry_bytes&& bytes, const std::string& name) {
  if (!reference_prefix_) return encode_sprite(std::move(bytes), name, json_);
  // This path does not go through encode_sprite, so the PNG is checked here, before the text or
  // the list changes.
  if (auto checked = check_sprite_png(bytes, name); !checked)
    return std::move(checked).take_error();
  // The number is the sprite's index in files_, so it is read before the push: the third sprite
  // gets 2.
  const std::string reference = *reference_prefix_ + std::to_string(files_.size());
  // The offset is taken before the append and so points at the reference's first character. The
  // reference goes in unescaped, so the prefix must hold nothing that JSON would escape.
  const sprite_text placed{json_.size(), reference.size()};
  json_.append(reference);
  files_.push_back(std::move(bytes));
  return placed;
}

void loaded_pack_writer::member(std::string_view key) {
  // An empty text means that this is the first member, which also opens the object.
  json_.push_back(json_.empty() ? '{' : ',');
  append_json_string(json_, key);
  json_.push_back(':');
}

void loaded_pack_writer::names(std::string_view package_name, std::string_view display_name) {
  member("package_name");
  append_json_string(json_, package_name);
  member("display_name");
  append_json_string(json_, display_name);
}

result<sprite_text> loaded_pack_writer::sprite(std::string_view key, entry_bytes&& bytes,
                                               const std::string& name) {
  member(key);
  json_.push_back('"');
  // The quotes are written here, outside place_sprite, so a placed reference's offset and length
  // leave them out.
  auto placed = place_sprite(std::move(bytes), name);
  json_.push_back('"');
  return placed;
}

void loaded_pack_writer::absent_sprite(std::string_view key) {
  member(key);
  json_.append("null");
}

void loaded_pack_writer::durations(const std::map<std::string, std::uint64_t>& durations_ms) {
  member("durations_ms");
  char separator = '{';
  for (const auto& [state, milliseconds] : durations_ms) {
    json_.push_back(separator);
    append_json_string(json_, state);
    json_.push_back(':');
    json_.append(std::to_string(milliseconds));
    separator = ',';
  }
  json_.push_back('}');
}

void loaded_pack_writer::open_actions() {
  // Both custom_action and finish come through here, so the array is opened once, and a pack
  // without actions still gets an empty one.
  if (actions_open_) return;
  member("custom_actions");
  json_.push_back('[');
  actions_open_ = true;
}

result<sprite_text> loaded_pack_writer::custom_action(const LoadedCustomAction& action,
                                                      entry_bytes&& bytes,
                                                      const std::string& name) {
  open_actions();
  json_.append(first_action_ ? "{" : ",{");
  first_action_ = false;
  json_.append("\"id\":");
  append_json_string(json_, action.id);
  json_.append(",\"display_name\":");
  append_json_string(json_, action.display_name);
  json_.append(",\"playback\":");
  append_json_string(json_, action.playback);
  json_.append(",\"duration_ms\":");
  json_.append(std::to_string(action.duration_ms));
  json_.append(",\"sprite\":\"");
  auto placed = place_sprite(std::move(bytes), name);
  json_.append("\"}");
  return placed;
}

std::string loaded_pack_writer::finish() {
  open_actions();
  json_.append("]}");
  // Moves the text out, so this must be the last call that uses it.
  return std::move(json_);
}

}  // namespace lumo::pack
