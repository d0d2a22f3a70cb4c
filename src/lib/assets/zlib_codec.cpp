/*
 * Wraps zlib's one-call compression and inflation, turning any status but Z_OK into error text.
 */
#include "assets/zlib_codec.hpp"

#include <zlib.h>

namespace lumo::assets {

result<std::vector<unsigned char>> deflate_bytes(std::span<const unsigned char> bytes) {
  // The bound is zlib's worst case, so the output fits; compress2 then overwrites it with the real
  // length, to which the buffer is cut.
  uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<unsigned char> out(bound);
  int status = compress2(out.data(), &bound, bytes.data(), static_cast<uLong>(bytes.size()),
                         Z_BEST_COMPRESSION);
  if (status != Z_OK) return fail(std::string("zlib compression failed: ") + zError(status));
  out.resize(bound);
  return out;
}

result<std::string> inflate_bytes(std::span<const unsigned char> compressed, std::size_t size) {
  // One spare byte lets an entry that inflates to more than it should be caught.
  std::string out(size + 1, '\0');
  uLongf produced = static_cast<uLongf>(out.size());
  int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &produced, compressed.data(),
                          static_cast<uLong>(compressed.size()));
  if (status != Z_OK) return fail(std::string("zlib inflation failed: ") + zError(status));
  // With size 10 the buffer holds 11 bytes: a stream of 9 or 11 fails here, a longer one already
  // above.
  if (produced != size) return fail("zlib inflation gave an unexpected size");
  out.resize(size);
  return out;
}

}  // namespace lumo::assets
