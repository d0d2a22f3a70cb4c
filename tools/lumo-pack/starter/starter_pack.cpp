#include "starter/starter_pack.hpp"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <array>

#include "drawing/png_encoder.hpp"
#include "pack/pack_rules.hpp"
#include "starter/template_sheet.hpp"

namespace lumo::tools {
namespace {

// The example action: a wave, played once.
constexpr std::string_view example_id = "wave";
constexpr std::string_view example_name = "揮手";
constexpr std::string_view example_playback = "one-shot";
constexpr std::uint64_t example_duration_ms = 1600;

static_assert(pack::well_formed_action_id(example_id) && pack::known_playback(example_playback) &&
              pack::playable_duration(example_duration_ms));

// Each sheet's placeholder in a colour of its own, so the pet shows which sheet plays; in the
// order of the player's states.
constexpr std::array<drawing::rgba, pack::sprite_states.size()> state_colours = {
    drawing::hex(0x6bb38a), drawing::hex(0x9a7fd1), drawing::hex(0x5b8def), drawing::hex(0xe08a4a)};
constexpr drawing::rgba action_colour = drawing::hex(0xe0457b);

using writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void text(writer& out, std::string_view value) {
  out.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

std::string manifest_json(std::string_view package_name, std::string_view display_name) {
  rapidjson::StringBuffer buffer;
  writer out(buffer);
  out.SetIndent(' ', 2);
  out.StartObject();
  text(out, "schema_version");
  text(out, "1.0");
  text(out, "package_name");
  text(out, package_name);
  text(out, "display_name");
  text(out, display_name);
  text(out, "loop_durations_ms");
  out.StartObject();
  for (const pack::state_rule& state : pack::sprite_states) {
    text(out, state.name);
    out.Uint64(state.default_loop_ms);
  }
  out.EndObject();
  text(out, "custom_actions");
  out.StartArray();
  out.StartObject();
  text(out, "id");
  text(out, example_id);
  text(out, "display_name");
  text(out, example_name);
  text(out, "playback");
  text(out, example_playback);
  text(out, "duration_ms");
  out.Uint64(example_duration_ms);
  text(out, "sprite_path");
  text(out, pack::action_sprite_path(example_id));
  out.EndObject();
  out.EndArray();
  out.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

result<starter_file> sheet_file(std::string name, drawing::rgba colour, bool facing_right) {
  auto png = drawing::encode_png(template_sheet(colour, facing_right));
  if (!png) return std::move(png).take_error();
  return starter_file{std::move(name), std::move(png).value()};
}

}  // namespace

result<std::vector<starter_file>> starter_files(std::string_view package_name,
                                                std::string_view display_name) {
  const std::string manifest = manifest_json(package_name, display_name);
  std::vector<starter_file> files = {{std::string(pack::manifest_entry),
                                      std::vector<std::uint8_t>(manifest.begin(), manifest.end())}};
  for (std::size_t i = 0; i < pack::sprite_states.size(); ++i) {
    const std::string_view state = pack::sprite_states[i].name;
    // The walking sheet is drawn facing right; the pet mirrors it for walks to the left.
    auto sheet = sheet_file(pack::state_sprite_path(state), state_colours[i], state == "walking");
    if (!sheet) return std::move(sheet).take_error();
    files.push_back(std::move(sheet).value());
  }
  auto action = sheet_file(pack::action_sprite_path(example_id), action_colour, false);
  if (!action) return std::move(action).take_error();
  files.push_back(std::move(action).value());
  return files;
}

}  // namespace lumo::tools
