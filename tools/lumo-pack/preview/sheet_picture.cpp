#include "preview/sheet_picture.hpp"

#include "drawing/png_decoder.hpp"
#include "pack/sprites/encode_sprite.hpp"

namespace lumo::tools {

result<std::optional<drawing::image>> read_sheet_picture(const pack_source& source,
                                                         const std::string& name,
                                                         std::uint64_t limit) {
  auto bytes = source.read(name, limit);
  if (!bytes) return std::move(bytes).take_error();
  if (!*bytes) return std::optional<drawing::image>();
  const pack::entry_bytes& sheet = **bytes;
  if (auto tested = pack::check_sprite_png(sheet, name); !tested) {
    return std::move(tested).take_error();
  }
  auto picture = drawing::decode_png(sheet);
  if (!picture) return fail(name + " cannot be decoded: " + picture.error_text());
  return std::optional<drawing::image>(std::move(picture).value());
}

}  // namespace lumo::tools
