#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "result.hpp"

namespace lumo::sample {

// One file of the archive: its name inside the archive and its bytes.
struct pack_entry {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Every file of the sample pack, the manifest first, with all sheets drawn and encoded.
result<std::vector<pack_entry>> sample_pack_entries();

}  // namespace lumo::sample
