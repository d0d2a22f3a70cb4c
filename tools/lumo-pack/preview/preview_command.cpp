#include "preview/preview_command.hpp"

#include <fstream>
#include <system_error>

#include "drawing/png_encoder.hpp"
#include "exit_status.hpp"
#include "pack/manifest/duration_for.hpp"
#include "pack/manifest/manifest_reader.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"
#include "preview/animated_png.hpp"
#include "preview/contact_sheet.hpp"
#include "preview/frame_scale.hpp"
#include "preview/pack_source.hpp"
#include "preview/sheet_picture.hpp"
#include "preview/timing_text.hpp"

namespace lumo::tools {
namespace {

namespace fs = std::filesystem;

constexpr int frames = static_cast<int>(pack::frames_per_sheet);

result<pack::Manifest> read_pack_manifest(const pack_source& source) {
  const std::string name(pack::manifest_entry);
  auto bytes = source.read(name, pack::manifest_limit);
  if (!bytes) return std::move(bytes).take_error();
  if (!*bytes) return fail(pack::missing_entry_text(name));
  const std::string_view json(reinterpret_cast<const char*>((*bytes)->data()), (*bytes)->size());
  auto manifest = pack::read_manifest(json);
  if (!manifest) return fail(pack::manifest_format_text(manifest.error_text()));
  return manifest;
}

result<void> write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  std::ofstream written(file, std::ios::binary);
  written.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
  written.close();
  if (!written) return fail("cannot write " + file.string());
  return {};
}

// How one sheet plays: a pass of its 16 frames takes `loop_ms`; a one-shot pass plays once.
struct sheet_timing {
  std::uint64_t loop_ms;
  bool one_shot;
};

// The files a sheet's preview is written to.
struct preview_files {
  fs::path contact;
  fs::path animated;
};

// "idle.png" gives "idle-animated.png".
fs::path animated_beside(const fs::path& contact) {
  fs::path animated = contact;
  animated.replace_filename(contact.stem().string() + "-animated" + contact.extension().string());
  return animated;
}

// Writes the contact sheet and the animation of one sheet; nothing when the pack has no such
// file.
result<std::optional<preview_files>> preview_sheet(const pack_source& source,
                                                   const std::string& name, std::uint64_t limit,
                                                   const fs::path& file, sheet_timing timing) {
  auto picture = read_sheet_picture(source, name, limit);
  if (!picture) return std::move(picture).take_error();
  if (!*picture) return std::optional<preview_files>();
  const auto png = drawing::encode_png(contact_sheet(**picture));
  if (!png) return fail(png.error_text());
  if (auto written = write_file(file, *png); !written) return std::move(written).take_error();
  std::vector<drawing::image> shown;
  for (int frame = 0; frame < frames; ++frame) {
    shown.push_back(scaled_frame(**picture, frame, shown_frame_side));
  }
  const auto animation =
      encode_animated_png(shown, sixteenth_of(timing.loop_ms), timing.one_shot ? 1 : 0);
  if (!animation) return fail(animation.error_text());
  const fs::path animated = animated_beside(file);
  if (auto written = write_file(animated, *animation); !written) {
    return std::move(written).take_error();
  }
  return std::optional<preview_files>(preview_files{file, animated});
}

class previewer {
 public:
  previewer(const pack_source& source, fs::path folder, std::ostream& out)
      : source_(source), folder_(std::move(folder)), out_(out) {}

  void states(const pack::Manifest& manifest) {
    for (const pack::state_rule& state : pack::sprite_states) {
      const std::string name(state.name);
      const std::uint64_t loop = pack::duration_for(manifest, name, state.default_loop_ms);
      std::string timing = loop_timing_text(loop);
      if (state.name == "walking") {
        timing += ", drawn facing right (mirrored for walks to the left)";
      }
      sheet(name, pack::state_sprite_path(name), pack::state_sprite_limit,
            folder_ / (name + ".png"), {loop, false}, timing,
            state.required ? "" : "no sheet: the idle sheet plays instead, " + timing);
    }
  }

  void actions(const pack::Manifest& manifest) {
    for (const pack::ManifestCustomAction& action : manifest.custom_actions) {
      const std::string label = action.id + " (" + action.display_name + ")";
      if (!pack::well_formed_action_id(action.id)) {
        out_ << label << ": " << pack::action_id_text(action.id) << "\n";
        complete_ = false;
        continue;
      }
      sheet(label, pack::action_sprite_path(action.id), pack::action_sprite_limit,
            folder_ / "actions" / (action.id + ".png"),
            {action.duration_ms, pack::plays_once(action.playback)},
            action_timing_text(action.playback, action.duration_ms), "");
    }
  }

  bool complete() const { return complete_; }

 private:
  // `absent` is what to say when the pack has no such sheet and may go without it.
  void sheet(const std::string& label, const std::string& name, std::uint64_t limit,
             const fs::path& file, sheet_timing played, const std::string& timing,
             const std::string& absent) {
    const auto written = preview_sheet(source_, name, limit, file, played);
    if (!written) {
      out_ << label << ": " << written.error_text() << "\n";
      complete_ = false;
    } else if (*written) {
      out_ << label << ": " << timing << " -> " << (*written)->contact.string() << ", "
           << (*written)->animated.string() << "\n";
    } else if (!absent.empty()) {
      out_ << label << ": " << absent << "\n";
    } else {
      out_ << label << ": " << pack::missing_entry_text(name) << "\n";
      complete_ = false;
    }
  }

  const pack_source& source_;
  fs::path folder_;
  std::ostream& out_;
  bool complete_ = true;
};

}  // namespace

fs::path default_preview_folder(const std::string& path) {
  std::string named = fs::path(path).lexically_normal().string();
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  for (const std::string_view suffix : {".lumopack.zip", ".zip"}) {
    if (named.ends_with(suffix) && named.size() > suffix.size()) {
      named.resize(named.size() - suffix.size());
      break;
    }
  }
  return named + "-preview";
}

int run_preview(const std::string& path, const std::optional<std::string>& output,
                std::ostream& out) {
  const auto source = open_pack_source(path);
  if (!source) {
    out << source.error_text() << "\n";
    return refused;
  }
  const auto manifest = read_pack_manifest(**source);
  if (!manifest) {
    out << manifest.error_text() << "\n"
        << "lumo-pack check lists every problem of a pack\n";
    return refused;
  }
  previewer preview(**source, output ? fs::path(*output) : default_preview_folder(path), out);
  preview.states(*manifest);
  preview.actions(*manifest);
  return preview.complete() && out ? success : refused;
}

}  // namespace lumo::tools
