#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/archive/pack_archive.hpp"

namespace lumo::tools {

// One entry as the archive's central directory lists it.
struct archive_entry {
  std::string name;
  std::uint16_t method = 0;
  std::uint16_t encryption = 0;
  std::optional<std::uint64_t> size;
};

// Every entry, in the archive's order, with the names the loader looks entries up by.
std::vector<archive_entry> list_entries(const pack::pack_archive& archive);

// Whether the loader finds an entry of exactly that name, as it looks for an optional sheet.
bool has_entry(const pack::pack_archive& archive, const std::string& name);

// "bzip2", "LZMA", "method 77" for a compression method; "AES-256" and the like for encryption.
std::string method_name(std::uint16_t method);
std::string encryption_name(std::uint16_t encryption);

}  // namespace lumo::tools
