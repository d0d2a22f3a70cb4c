/*
 * Builds a bench pack in memory and writes it as one zip archive. The manifest comes first, then
 * the state sprites, then the action sprites, with a running seed that gives each sprite its own
 * filler. The manifest and the entry names both take their action paths from `action_sprite_path`,
 * so they agree.
 */
#include "max_size_pack.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pack/pack_rules.hpp"
#include "zip-writer/zip_writer.hpp"

namespace lumo::bench {
namespace {

// Stops the build when the number of ids or a limit changes so that full-size actions no longer
// add up to exactly the total limit.
static_assert(max_size_pack_action_ids.size() * pack::action_sprite_limit ==
              pack::action_sprites_total_limit);

void append_big_endian(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
}

// A sheet's PNG signature and header, then random filler, as incompressible as the image data of
// a real PNG file.
std::string sprite_bytes(std::size_t size, std::uint64_t seed) {
  // The length is given because the literal holds null bytes: 8 of signature, 4 of chunk length
  // and 4 of chunk type make 16. The two sides add 8 more, so the filler starts at 24.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  append_big_endian(bytes, pack::sheet_side);
  append_big_endian(bytes, pack::sheet_side);
  bytes.resize(size);
  // A xorshift state of zero would stay zero for ever; the seeds used here, from 1 up, give a
  // non-zero start.
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 24; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    bytes[i] = static_cast<char>(state >> 32);
  }
  return bytes;
}

std::string manifest_json() {
  std::string actions;
  for (const char* id : max_size_pack_action_ids) {
    if (!actions.empty()) actions += ",";
    actions += std::string(R"({"id":")") + id + R"(","display_name":")" + id +
               R"(","playback":"loop","duration_ms":1000,"sprite_path":")" +
               pack::action_sprite_path(id) + R"("})";
  }
  return R"({"schema_version":"1.0","package_name":"bench","custom_actions":[)" + actions + "]}";
}

}  // namespace

void write_max_size_pack(const std::filesystem::path& path, std::size_t state_size,
                         std::size_t action_size, bool deflated) {
  std::vector<std::pair<std::string, std::string>> files;
  files.emplace_back(pack::manifest_entry, manifest_json());
  std::uint64_t seed = 1;
  for (const pack::state_rule& state : pack::sprite_states) {
    files.emplace_back(pack::state_sprite_path(state.name), sprite_bytes(state_size, seed++));
  }
  for (const char* id : max_size_pack_action_ids) {
    files.emplace_back(pack::action_sprite_path(id), sprite_bytes(action_size, seed++));
  }
  std::vector<zip_writing::zip_entry> entries;
  // The data spans point into the strings of `files`, so `files` must be complete before this loop
  // and stay unchanged until the archive is written.
  for (const auto& [name, data] : files) {
    entries.push_back({.name = name,
                       .data = std::as_bytes(std::span(data)),
                       .method = deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                       .level = 1});
  }
  if (auto written = zip_writing::write_zip(path, entries); !written) {
    throw std::runtime_error(written.error_text());
  }
}

}  // namespace lumo::bench
