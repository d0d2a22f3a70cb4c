/*
 * Takes a path and a name to a sheet playing in a window. The pack is checked first, then the name
 * is looked up, then the sheet is read from the path and decoded; a failure at any of these steps
 * prints its reason and gives `refused` before a window opens. The window itself is a function
 * passed in, so nothing here depends on GTK.
 */
#include "play/play_command.hpp"

#include <filesystem>
#include <optional>

#include "building/build_pack.hpp"
#include "check/check_command.hpp"
#include "exit_status.hpp"
#include "pack/refusal_texts.hpp"
#include "play/played_sheet.hpp"
#include "preview/pack_source.hpp"
#include "preview/sheet_picture.hpp"

namespace lumo::tools {
namespace {

// The pack as the player loads it, or nothing once check's report of why it refuses it is out.
std::optional<pack::LoadedPack> taken_pack(const std::string& path, std::ostream& out) {
  // With an error_code, is_directory answers false for a path it cannot examine instead of
  // throwing, and check_pack then deals with that path.
  std::error_code error;
  std::optional<pack_check> checked;
  if (std::filesystem::is_directory(path, error)) {
    auto built = check_pack_folder(path);
    if (!built) {
      out << built.error_text() << "\n";
      return std::nullopt;
    }
    checked = std::move(built->checked);
  } else {
    checked = check_pack(path);
  }
  if (!checked->loaded) {
    print_check(*checked, out);
    return std::nullopt;
  }
  return std::move(checked->loaded).value();
}

}  // namespace

int run_play(const std::string& path, const std::string& name, std::ostream& out,
             const play_window& window) {
  const auto pack = taken_pack(path, out);
  if (!pack) return refused;
  const auto played = played_sheet_of(*pack, name);
  if (!played) {
    out << played.error_text() << "\n";
    return refused;
  }
  auto source = open_pack_source(path);
  if (!source) {
    out << source.error_text() << "\n";
    return refused;
  }
  auto picture = read_sheet_picture(**source, played->sprite_path, played->limit);
  // There are two ways to have no picture: the outer result holds an error, or it succeeded and
  // its inner value is empty because the entry is absent.
  if (!picture || !*picture) {
    // The pack changed since it was checked.
    out << (picture ? pack::missing_entry_text(played->sprite_path) : picture.error_text()) << "\n";
    return refused;
  }
  if (!played->stands_in_for.empty()) {
    out << played->stands_in_for << ": no sheet: the pet shows idle in its place\n";
  }
  // Flushed now because the window call below returns only once the window is closed.
  out << played->label << ": " << played->timing << "\n"
      << "Space plays it again from frame 1; Escape or q closes the window\n"
      << std::flush;
  // The braces fill sheet_in_window in the order of its members. That temporary lives until the
  // call returns, so the window may refer to it without copying the sheet.
  return window({played->label + " – " + pack->display_name + " – lumo-pack",
                 std::move(**picture),
                 played->sleeping_shadow ? sprite::sleeping_shadow : sprite::normal_shadow,
                 {static_cast<double>(played->duration_ms), played->once, played->label}});
}

std::string play_unavailable_text() {
  return "lumo-pack preview --play is not available in this build: it was built without GTK "
         "(LUMO_BUILD_HOST=OFF)";
}

std::string no_display_text() {
  return "lumo-pack preview --play cannot open a window: no display to show it on";
}

}  // namespace lumo::tools
