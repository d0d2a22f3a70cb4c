/*
 * Builds the packs the loader tests read, from the bytes up: a minimal PNG header, manifest and
 * action JSON pasted together as text, and the ZIP around them. Values go into the JSON unescaped,
 * so a quote or backslash must already be escaped by the caller.
 */
#include "pack_fixture.hpp"

#include "pack/sprites/base64.hpp"

namespace lumo::pack::testing {
namespace {

// Most significant byte first, as PNG stores numbers: 1024 becomes 00 00 04 00.
void append_big_endian(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
}

}  // namespace

std::string base64_of(const std::string& text) {
  std::string out(base64_length(text.size()), '\0');
  encode_base64(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), out.data());
  return out;
}

std::string png_sprite(std::uint32_t width, std::uint32_t height, std::size_t size) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // The length of the IHDR data as the PNG format fixes it.
  append_big_endian(bytes, 13);
  bytes += "IHDR";
  append_big_endian(bytes, width);
  append_big_endian(bytes, height);
  // The header takes 24 bytes (8 + 4 + 4 + 4 + 4); a smaller size leaves them whole rather than
  // cutting them.
  if (bytes.size() < size) bytes.resize(size, 'x');
  return bytes;
}

std::string manifest_with(const std::string& more_members) {
  // The closing brace is left off so that more members can follow.
  std::string text = R"({"schema_version":"1.0","package_name":"cat")";
  if (!more_members.empty()) text += "," + more_members;
  return text + "}";
}

std::string action_path(const std::string& id) { return "sprites/actions/" + id + ".png"; }

std::string action_json(const std::string& id, const std::string& display_name,
                        const std::string& playback, std::uint64_t duration_ms,
                        const std::string& sprite_path) {
  return R"({"id":")" + id + R"(","display_name":")" + display_name + R"(","playback":")" +
         playback + R"(","duration_ms":)" + std::to_string(duration_ms) + R"(,"sprite_path":")" +
         (sprite_path.empty() ? action_path(id) : sprite_path) + R"("})";
}

// Entries keep this order, and a name in `more` that repeats the manifest or idle sprite is added
// as a second entry.
void write_pack(const std::filesystem::path& path, const std::string& manifest,
                const std::vector<zip_entry>& more, bool with_idle) {
  std::vector<zip_entry> entries = {{"manifest.json", manifest}};
  if (with_idle) entries.push_back({"sprites/idle.png", png_sprite()});
  entries.insert(entries.end(), more.begin(), more.end());
  write_zip(path, entries);
}

}  // namespace lumo::pack::testing
