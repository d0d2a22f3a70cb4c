#include "max_size_pack.hpp"

#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumo::bench {
namespace {

// Random filler, as incompressible as the image data of a real PNG file.
std::string sprite_bytes(std::size_t size, std::uint64_t seed) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x04\0\0\0\x04\0", 24);
  bytes.resize(size);
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 24; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    bytes[i] = static_cast<char>(state >> 32);
  }
  return bytes;
}

}  // namespace

void write_max_size_pack(const std::filesystem::path& path, std::size_t state_size,
                         std::size_t action_size, bool deflated) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::string actions;
  for (const char* id : {"wave", "jump", "spin", "nap"}) {
    if (!actions.empty()) actions += ",";
    actions += std::string(R"({"id":")") + id + R"(","display_name":")" + id +
               R"(","playback":"loop","duration_ms":1000,"sprite_path":"sprites/actions/)" + id +
               R"(.png"})";
  }
  entries.push_back(
      {"manifest.json",
       R"({"schema_version":"1.0","package_name":"bench","custom_actions":[)" + actions + "]}"});
  std::uint64_t seed = 1;
  for (const char* state : {"idle", "sleeping", "walking", "dragging"}) {
    entries.push_back({std::string("sprites/") + state + ".png", sprite_bytes(state_size, seed++)});
  }
  for (const char* id : {"wave", "jump", "spin", "nap"}) {
    entries.push_back(
        {std::string("sprites/actions/") + id + ".png", sprite_bytes(action_size, seed++)});
  }
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
  for (const auto& [name, data] : entries) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    if (index < 0) throw std::runtime_error("cannot add " + name);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace lumo::bench
