#include "check/sheet_checks.hpp"

#include "check/entry_diagnosis.hpp"
#include "check/file_kind.hpp"
#include "check/rule_texts.hpp"
#include "check/translucency.hpp"
#include "drawing/png_decoder.hpp"
#include "pack/archive/read_entry.hpp"
#include "pack/refusal_texts.hpp"
#include "pack/sprites/encode_sprite.hpp"

namespace lumo::tools {
namespace {

std::uint32_t big_endian_32(const pack::entry_bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

std::string frame_list(const std::vector<int>& frames) {
  std::string text;
  for (const int frame : frames) text += (text.empty() ? "" : ", ") + std::to_string(frame);
  return text;
}

void check_picture(const pack::entry_bytes& bytes, const std::string& name, pack_part part,
                   findings& out) {
  const auto picture = drawing::decode_png(bytes);
  if (!picture) {
    out.push_back(warning(part, name + " cannot be decoded: the player loads it and shows it badly",
                          {"libpng: " + picture.error_text()}));
    return;
  }
  const translucent_areas areas = find_translucent_areas(*picture);
  if (areas.frames.empty()) return;
  out.push_back(warning(
      part, name + " has large translucent areas: the desktop shows through them",
      {"frames " + frame_list(areas.frames) + "; up to " + std::to_string(areas.largest_percent) +
           "% of a frame is less than 90% opaque",
       "a checkerboard behind the picture hides this; lumo-pack preview shows it on light and "
       "dark too"}));
}

}  // namespace

std::optional<pack::entry_bytes> read_checked_entry(const pack::pack_archive& archive,
                                                    const std::vector<archive_entry>& entries,
                                                    const std::string& name, std::uint64_t limit,
                                                    pack_part part, findings& out) {
  auto bytes = pack::read_entry(archive, name, limit);
  if (bytes) return std::move(bytes).value();
  const std::string& text = bytes.error_text();
  if (text == pack::missing_entry_text(name)) {
    out.push_back(problem(part, text, entry_rule(name), missing_entry_found(entries, name)));
  } else if (text == pack::too_large_text(name)) {
    // An entry may hold more than its header declares; the player counts what it reads.
    const auto size = pack::declared_size(archive, name);
    out.push_back(problem(part, text, size_rule(limit),
                          size && *size > limit ? std::to_string(*size) + " bytes"
                                                : "more bytes than the archive declares for it"));
  } else {
    out.push_back(problem(part, text, intact_entry_rule(), "a damaged entry"));
  }
  return std::nullopt;
}

void check_sheet(const pack::entry_bytes& bytes, const std::string& name, pack_part part,
                 findings& out) {
  const auto tested = pack::check_sprite_png(bytes, name);
  if (tested) return check_picture(bytes, name, part, out);
  if (tested.error_text() == pack::not_png_text(name)) {
    out.push_back(problem(part, tested.error_text(), png_rule(), describe_file(bytes)));
  } else {
    out.push_back(problem(part, tested.error_text(), sheet_size_rule(),
                          std::to_string(big_endian_32(bytes, 16)) + " × " +
                              std::to_string(big_endian_32(bytes, 20))));
  }
}

}  // namespace lumo::tools
