#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "zip_writer.hpp"

namespace lumo::pack::testing {

// A file that passes the loader's PNG test when width and height are 1024: the signature, an IHDR
// header with the given size, then filler up to `size` bytes.
std::string png_sprite(std::uint32_t width = 1024, std::uint32_t height = 1024,
                       std::size_t size = 64);

// A manifest with the two required members and, after them, the given members (JSON text).
std::string manifest_with(const std::string& more_members = "");

// The JSON object of one custom action.
std::string action_json(const std::string& id, const std::string& display_name = "Wave",
                        const std::string& playback = "loop", std::uint64_t duration_ms = 1000,
                        const std::string& sprite_path = "");

// The usual sprite path of an action id.
std::string action_path(const std::string& id);

// The Base64 text the loader is expected to give for these bytes.
std::string base64_of(const std::string& text);

// Writes a pack with the manifest, an idle sprite (unless `with_idle` is false) and the entries.
void write_pack(const std::filesystem::path& path, const std::string& manifest,
                const std::vector<zip_entry>& more = {}, bool with_idle = true);

}  // namespace lumo::pack::testing
