#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lumo::pack::testing {

// Header fields of one entry that a test can overwrite to damage an archive. Each is patched in
// both the local header and the central directory, so the archive stays self-consistent.
enum class entry_field { flags, method, crc, uncompressed_size };

// Overwrites the field of the entry stored under `name`.
void patch_entry(const std::filesystem::path& archive, const std::string& name, entry_field field,
                 std::uint32_t value);

// Reads the field of the entry stored under `name`, as found in the central directory.
std::uint32_t entry_value(const std::filesystem::path& archive, const std::string& name,
                          entry_field field);

// Makes the entry's local header claim an extra field that runs past the end of the file.
void damage_local_header(const std::filesystem::path& archive, const std::string& name);

// Marks the end-of-central-directory record as belonging to disk `disk` of a split archive.
void set_disk_number(const std::filesystem::path& archive, std::uint16_t disk);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace lumo::pack::testing
