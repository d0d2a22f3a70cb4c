/*
 * Encodes an image in memory through libpng's simplified API, which reports a failure by its
 * return value and a message in the header.
 */
#include "drawing/png_encoder.hpp"

#include <png.h>

#include <string>

namespace lumo::drawing {

result<std::vector<std::uint8_t>> encode_png(const image& picture) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  // libpng works out from these fields how many pixel bytes to read, so picture.rgba must hold
  // width × height × 4 bytes.
  header.width = static_cast<png_uint_32>(picture.width);
  header.height = static_cast<png_uint_32>(picture.height);
  header.format = PNG_FORMAT_RGBA;
  // The first call only measures, the second writes into a buffer of that size.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&header, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) {
    return fail(std::string("PNG encoding failed: ") + header.message);
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&header, bytes.data(), &size, 0, picture.rgba.data(), 0,
                                 nullptr)) {
    return fail(std::string("PNG encoding failed: ") + header.message);
  }
  // The second call sets size to the number of bytes written.
  bytes.resize(size);
  return bytes;
}

}  // namespace lumo::drawing
