/*
 * Turns a pack file into a loaded pack, stopping at the first fault. The manifest is read and
 * checked before any sprite is loaded, and its values then steer the rest. Each sprite goes from
 * the archive into the writer, which places it in the growing JSON text and hands back its
 * position for the record. The writer's calls must follow the order of the JSON members: names,
 * state sprites, durations, custom actions. Only when all of them have succeeded is the text taken
 * from the writer.
 */
#include "pack/load_lumopack.hpp"

#include <cstddef>
#include <string_view>
#include <utility>

#include "pack/actions/custom_actions.hpp"
#include "pack/answer/expected_json_size.hpp"
#include "pack/answer/loaded_pack_writer.hpp"
#include "pack/archive/read_entry.hpp"
#include "pack/manifest/duration_for.hpp"
#include "pack/manifest/manifest_reader.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"
#include "pack/text/white_space.hpp"

namespace lumo::pack {
namespace {

// The steps of a load, in the order load_lumopack takes them; each is defined below it.
result<Manifest> read_pack_manifest(const pack_archive& archive);
result<void> check_identity(const Manifest& manifest);
std::string display_name_of(const Manifest& manifest);
result<sprite_text> load_required_sprite(const pack_archive& archive, loaded_pack_writer& writer,
                                         std::string_view state);
result<std::optional<sprite_text>> load_optional_sprite(const pack_archive& archive,
                                                        loaded_pack_writer& writer,
                                                        std::string_view state);

}  // namespace

result<LoadedPack> load_lumopack(const std::string& path,
                                 const std::optional<std::string>& reference_prefix) {
  auto archive = open_pack_archive(path);
  if (!archive) return std::move(archive).take_error();
  auto manifest = read_pack_manifest(*archive);
  if (!manifest) return std::move(manifest).take_error();
  // Tested before any sprite is read, so an unsupported pack is turned away without that work, and
  // its identity fault is reported ahead of a sprite fault.
  if (auto identity = check_identity(*manifest); !identity) return std::move(identity).take_error();

  LoadedPack pack;
  pack.package_name = manifest->package_name;
  pack.display_name = display_name_of(*manifest);
  // By reference the text holds short references in place of Base64, so nothing is reserved;
  // otherwise the size is worked out from the archive and the manifest. The display name is passed
  // in its final form, after the fallback to the package name.
  loaded_pack_writer writer(
      reference_prefix ? 0 : expected_json_size(*archive, *manifest, pack.display_name),
      reference_prefix);
  writer.names(pack.package_name, pack.display_name);

  auto idle = load_required_sprite(*archive, writer, sprite_states.front().name);
  if (!idle) return std::move(idle).take_error();
  pack.idle = *idle;
  // The table's first state is idle, handled above, so field i belongs to state i + 1: `sleeping`,
  // at 0, takes sprite_states[1]. Reordering either table alone would store sprites in the wrong
  // fields.
  for (std::size_t i = 0; i < optional_sprite_fields.size(); ++i) {
    auto sprite = load_optional_sprite(*archive, writer, sprite_states[i + 1].name);
    if (!sprite) return std::move(sprite).take_error();
    pack.*optional_sprite_fields[i] = *sprite;
  }

  // Durations need nothing but the manifest and cannot fail, so they take their place in the text
  // ahead of the custom actions without changing which fault a broken pack reports.
  for (const state_rule& state : sprite_states) {
    const std::string name(state.name);
    // Every state gets a duration, even one whose sprite the pack lacks.
    pack.durations_ms[name] = duration_for(*manifest, name, state.default_loop_ms);
  }
  writer.durations(pack.durations_ms);

  auto actions = load_custom_actions(*archive, manifest->custom_actions, writer);
  if (!actions) return std::move(actions).take_error();
  pack.custom_actions = std::move(actions).value();
  // Must come after the last write, since finishing spends the writer. The sprites recorded above
  // stay valid because they are offsets into the text, not pointers.
  pack.json = writer.finish();
  pack.sprite_files = writer.take_files();
  return pack;
}

namespace {

// A view only: it must not be used after `bytes` is changed or destroyed.
std::string_view as_text(const entry_bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

result<Manifest> read_pack_manifest(const pack_archive& archive) {
  const std::string name(manifest_entry);
  const auto bytes = read_entry(archive, name, manifest_limit);
  // A read failure keeps its own text, while a parse failure below is wrapped in the manifest
  // format message.
  if (!bytes) return fail(bytes.error_text());
  auto manifest = read_manifest(as_text(*bytes));
  if (!manifest) return fail(manifest_format_text(manifest.error_text()));
  return manifest;
}

result<void> check_identity(const Manifest& manifest) {
  // The version comes first, so a pack with both faults reports the unsupported schema.
  if (!supported_schema_version(manifest.schema_version)) {
    return fail(unsupported_schema_text(manifest.schema_version));
  }
  if (!valid_package_name(manifest.package_name)) {
    return fail(package_name_text());
  }
  return {};
}

std::string display_name_of(const Manifest& manifest) {
  // A name of nothing but white space counts as missing too.
  return is_blank(manifest.display_name) ? manifest.package_name : manifest.display_name;
}

result<sprite_text> load_required_sprite(const pack_archive& archive, loaded_pack_writer& writer,
                                         std::string_view state) {
  const std::string name = state_sprite_path(state);
  auto bytes = read_entry(archive, name, state_sprite_limit);
  if (!bytes) return std::move(bytes).take_error();
  // The buffer is handed over rather than copied, as the writer may keep it as a PNG file.
  return writer.sprite(state, std::move(bytes).value(), name);
}

// Reads an optional state sprite and writes it, or null when the pack has none.
result<std::optional<sprite_text>> load_optional_sprite(const pack_archive& archive,
                                                        loaded_pack_writer& writer,
                                                        std::string_view state) {
  const std::string name = state_sprite_path(state);
  auto bytes = read_optional_entry(archive, name);
  // An entry that exists but cannot be read, or is too large, fails the whole load; only a missing
  // one counts as absent.
  if (!bytes) return std::move(bytes).take_error();
  if (!bytes->has_value()) {
    writer.absent_sprite(state);
    return std::optional<sprite_text>();
  }
  // The first star unwraps the result, the second the optional, which was just found to hold a
  // value.
  auto placed = writer.sprite(state, std::move(**bytes), name);
  if (!placed) return std::move(placed).take_error();
  return std::optional<sprite_text>(*placed);
}

}  // namespace

}  // namespace lumo::pack
