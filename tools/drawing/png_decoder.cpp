#include "drawing/png_decoder.hpp"

#include <png.h>

#include <string>

namespace lumo::drawing {

result<image> decode_png(std::span<const std::uint8_t> file) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&header, file.data(), file.size())) {
    return fail(header.message);
  }
  header.format = PNG_FORMAT_RGBA;
  image picture{static_cast<int>(header.width), static_cast<int>(header.height), {}};
  picture.rgba.resize(PNG_IMAGE_SIZE(header));
  if (!png_image_finish_read(&header, nullptr, picture.rgba.data(), 0, nullptr)) {
    // A failed read frees what libpng held; only the message is left.
    return fail(header.message);
  }
  return picture;
}

}  // namespace lumo::drawing
