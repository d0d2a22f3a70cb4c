/*
 * Builds the manifest text by streaming JSON into a buffer in the order it should appear, with the
 * loop lengths and actions read from the sample's tables.
 */
#include "manifest_writer.hpp"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string_view>

#include "sample_pack.hpp"

namespace lumo::sample {
namespace {

using writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Passes the length along because a string view need not end in a null. Names and values both go
// through here: inside an object the writer tells them apart by position, so each name must be
// followed at once by its value.
void text(writer& out, std::string_view value) {
  out.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

std::string sample_manifest_json() {
  rapidjson::StringBuffer buffer;
  writer out(buffer);
  out.SetIndent(' ', 2);
  out.StartObject();
  text(out, "schema_version");
  text(out, schema_version);
  text(out, "package_name");
  text(out, package_name);
  text(out, "display_name");
  text(out, display_name);
  text(out, "loop_durations_ms");
  out.StartObject();
  for (const state_animation& s : sample_states()) {
    text(out, s.state);
    out.Uint64(s.loop_ms);
  }
  out.EndObject();
  text(out, "custom_actions");
  out.StartArray();
  for (const action_animation& a : sample_actions()) {
    out.StartObject();
    text(out, "id");
    text(out, a.id);
    text(out, "display_name");
    text(out, a.display_name);
    text(out, "playback");
    text(out, a.playback);
    text(out, "duration_ms");
    out.Uint64(a.duration_ms);
    text(out, "sprite_path");
    // The archive entries use the same path function, so the manifest and the archive agree on the
    // name.
    text(out, action_sprite_path(a.id));
    out.EndObject();
  }
  out.EndArray();
  out.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace lumo::sample
