#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drawing/image.hpp"
#include "preview/pack_source.hpp"
#include "result.hpp"

namespace lumo::tools {

// The picture of one sheet of the pack, once its file passes the player's own test of a sheet;
// nothing when the pack has no such file.
result<std::optional<drawing::image>> read_sheet_picture(const pack_source& source,
                                                         const std::string& name,
                                                         std::uint64_t limit);

}  // namespace lumo::tools
