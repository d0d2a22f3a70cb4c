#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/archive_entries.hpp"
#include "check/finding.hpp"
#include "check/frame_art.hpp"
#include "pack/archive/pack_archive.hpp"
#include "pack/entry_bytes.hpp"

namespace lumo::tools {

// Reads an entry within its limit as the player does; a failure becomes a problem of that part of
// the pack, with what the archive holds instead. Nothing when it could not be read.
std::optional<pack::entry_bytes> read_checked_entry(const pack::pack_archive& archive,
                                                    const std::vector<archive_entry>& entries,
                                                    const std::string& name, std::uint64_t limit,
                                                    pack_part part, findings& out);

// Tests a sheet's bytes as the player does (a PNG file of 1024 × 1024), then decodes its picture
// for what the player does not test: a picture that cannot be decoded, no transparency, frames
// with a filled background, art on a cell's edge, empty frames and translucent areas. Gives what
// the frames show when the picture could be decoded.
std::optional<sheet_art> check_sheet(const pack::entry_bytes& bytes, const std::string& name,
                                     pack_part part, findings& out);

}  // namespace lumo::tools
