#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pack/entry_bytes.hpp"
#include "result.hpp"

namespace lumo::tools {

// The files of a pack, from its archive or from the folder it is built from.
class pack_source {
 public:
  virtual ~pack_source() = default;

  // The bytes of the file of that name; nothing when there is none; the player's text when it
  // cannot be read within the limit.
  virtual result<std::optional<pack::entry_bytes>> read(const std::string& name,
                                                        std::uint64_t limit) const = 0;
};

// A folder is read as a folder, anything else as a pack archive, which is opened as the player
// opens it.
result<std::unique_ptr<pack_source>> open_pack_source(const std::string& path);

}  // namespace lumo::tools
