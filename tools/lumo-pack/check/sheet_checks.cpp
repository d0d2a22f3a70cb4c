/*
 * Reads a sheet from the archive, tests it by the player's rules and then looks at its picture for
 * faults that only spoil how the pet looks. read_checked_entry gives the bytes that check_sheet
 * takes; failures in either are problems, while everything found in the decoded picture is a
 * warning. Findings are appended to the caller's list in the order they are met, and an empty
 * result means there is nothing for later checks to work on.
 */
#include "check/sheet_checks.hpp"

#include "check/entry_diagnosis.hpp"
#include "check/file_kind.hpp"
#include "check/rule_texts.hpp"
#include "check/translucency.hpp"
#include "check/warning_texts.hpp"
#include "drawing/png_decoder.hpp"
#include "pack/archive/read_entry.hpp"
#include "pack/refusal_texts.hpp"
#include "pack/sprites/encode_sprite.hpp"

namespace lumo::tools {
namespace {

// Reads four bytes from at on without a bounds check, so the caller must know they exist. Each
// byte is widened to 32 bits before its shift, which keeps a high first byte out of the sign bit
// of an int.
std::uint32_t big_endian_32(const pack::entry_bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

void warn_of_frames(const sheet_art& art, const std::string& name, pack_part part, findings& out) {
  if (!art.has_clear_pixel) {
    out.push_back(warning(
        part, no_clear_pixel_text(name),
        {"every pixel is drawn, so the whole cell shows on the desktop, background and all",
         "a JPEG has no transparency, and converting one to PNG keeps its background: clear the "
         "background in a drawing program and export a PNG with transparency"}));
    // One warning covers the whole sheet; the frame-by-frame ones would only repeat its cause or
    // point away from it.
    return;
  }
  const std::vector<int> bordered = frames_where(art, &frame_art::opaque_border);
  if (!bordered.empty()) {
    out.push_back(warning(
        part, opaque_border_text(name),
        {frames_text(bordered) + "; every pixel along the edge of the cell is opaque, as a filled "
                                 "background is",
         "the pet shows the whole cell: clear what lies around the character"}));
  }
  std::vector<int> on_edge;
  for (const int frame : frames_where(art, &frame_art::touches_edge)) {
    // Frame numbers start at 1 and the array at 0, so frame 5 is frames[4]. A frame with a filled
    // border touches the edge as well and has been reported above, so it is left out here.
    if (!art.frames[static_cast<std::size_t>(frame - 1)].opaque_border) on_edge.push_back(frame);
  }
  if (!on_edge.empty()) {
    out.push_back(warning(
        part, art_on_edge_text(name),
        {frames_text(on_edge) + "; drawn pixels touch the edge of the 256 × 256 cell",
         "the pet shows each cell alone: what runs past the edge is lost, and what reaches into "
         "the next cell shows there as a stray piece; keep a margin around the character"}));
  }
  const std::vector<int> empty = frames_where(art, &frame_art::empty);
  if (!empty.empty()) {
    out.push_back(
        warning(part, empty_frames_text(name),
                {frames_text(empty) + "; nothing in the cell is drawn",
                 "each frame is shown for a sixteenth of the loop; draw a pose in every cell"}));
  }
}

std::optional<sheet_art> check_picture(const pack::entry_bytes& bytes, const std::string& name,
                                       pack_part part, findings& out) {
  const auto picture = drawing::decode_png(bytes);
  if (!picture) {
    // Only a warning, since the sheet has already passed the player's own test by the time it is
    // decoded.
    out.push_back(warning(part, undecodable_text(name), {"libpng: " + picture.error_text()}));
    return std::nullopt;
  }
  sheet_art art = look_at_frames(*picture);
  warn_of_frames(art, name, part, out);
  const translucent_areas areas = find_translucent_areas(*picture);
  if (!areas.frames.empty()) {
    out.push_back(warning(
        part, translucent_text(name),
        {frames_text(areas.frames) + "; up to " + std::to_string(areas.largest_percent) +
             "% of a frame is less than 90% opaque",
         "a checkerboard behind the picture hides this; lumo-pack preview shows it on light and "
         "dark too"}));
  }
  return art;
}

}  // namespace

std::optional<pack::entry_bytes> read_checked_entry(const pack::pack_archive& archive,
                                                    const std::vector<archive_entry>& entries,
                                                    const std::string& name, std::uint64_t limit,
                                                    pack_part part, findings& out) {
  auto bytes = pack::read_entry(archive, name, limit);
  if (bytes) return std::move(bytes).value();
  const std::string& text = bytes.error_text();
  // The kind of failure is known only by its text, so these comparisons hold as long as the reader
  // words its errors with the same functions. A text that matches neither falls to the last branch
  // and is reported as damage.
  if (text == pack::missing_entry_text(name)) {
    out.push_back(problem(part, text, entry_rule(name), missing_entry_found(entries, name)));
  } else if (text == pack::too_large_text(name)) {
    // An entry may hold more than its header declares; the player counts what it reads.
    const auto size = pack::declared_size(archive, name);
    // The declared size is named only when it exceeds the limit itself. If the header declares
    // 1000 bytes and the data unpacks past the limit, naming 1000 would contradict the rule, so
    // the other wording is used.
    out.push_back(problem(part, text, size_rule(limit),
                          size && *size > limit ? std::to_string(*size) + " bytes"
                                                : "more bytes than the archive declares for it"));
  } else {
    out.push_back(problem(part, text, intact_entry_rule(), "a damaged entry"));
  }
  return std::nullopt;
}

std::optional<sheet_art> check_sheet(const pack::entry_bytes& bytes, const std::string& name,
                                     pack_part part, findings& out) {
  // The player's test comes first: decoding and the frame checks are reached only by a sheet that
  // passes it.
  const auto tested = pack::check_sprite_png(bytes, name);
  if (tested) return check_picture(bytes, name, part, out);
  if (tested.error_text() == pack::not_png_text(name)) {
    out.push_back(problem(part, tested.error_text(), png_rule(), describe_file(bytes)));
  } else {
    // Any refusal other than "not a PNG" is taken to be about size. A PNG begins with an 8-byte
    // signature, then the IHDR chunk's length and type, so its width is at byte 16 and its height
    // at byte 20.
    out.push_back(problem(part, tested.error_text(), sheet_size_rule(),
                          std::to_string(big_endian_32(bytes, 16)) + " × " +
                              std::to_string(big_endian_32(bytes, 20))));
  }
  return std::nullopt;
}

}  // namespace lumo::tools
