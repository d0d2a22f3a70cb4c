/*
 * Writes an animated PNG from whole frames. Each frame is encoded as a still PNG, taken apart into
 * its header and compressed data, and put back as animation chunks, so no pixels are compressed
 * here. sixteenth_of gives the delay that spreads a loop over 16 frames, as a fraction the format
 * can hold.
 */
#include "preview/animated_png.hpp"

#include <zlib.h>

#include <algorithm>
#include <numeric>
#include <string_view>

#include "drawing/png_encoder.hpp"

namespace lumo::tools {
namespace {

constexpr std::string_view png_signature = "\x89PNG\r\n\x1a\n";
// The numerator and denominator of a delay are 16 bits each in the file.
constexpr std::uint64_t most_delay = 65535;

using bytes = std::vector<std::uint8_t>;

// PNG stores numbers with the high byte first: 1000 becomes 00 00 03 E8.
void put_32(bytes& out, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_16(bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t read_32(const bytes& in, std::size_t at) {
  return std::uint32_t{in[at]} << 24 | std::uint32_t{in[at + 1]} << 16 |
         std::uint32_t{in[at + 2]} << 8 | std::uint32_t{in[at + 3]};
}

void put_chunk(bytes& out, std::string_view type, const bytes& data) {
  // The length counts the data alone, so a chunk with 8 bytes of data takes 20 in the file:
  // length, type, data and CRC.
  put_32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data.
  const uLong crc = crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at));
  put_32(out, static_cast<std::uint32_t>(crc));
}

// A still PNG file's header chunk's data, and its image data joined.
struct still_parts {
  bytes header;
  bytes image_data;
};

result<still_parts> parts_of(const drawing::image& frame) {
  auto png = drawing::encode_png(frame);
  if (!png) return std::move(png).take_error();
  still_parts parts;
  // Starts after the signature and steps over 12 bytes plus the data of each chunk. An encoder may
  // split the image data over several IDAT chunks; joined in order they form one zlib stream.
  for (std::size_t at = png_signature.size(); at + 12 <= png->size();) {
    const std::uint32_t length = read_32(*png, at);
    const std::string_view type(reinterpret_cast<const char*>(png->data() + at + 4), 4);
    const auto data = png->begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (type == "IHDR") parts.header.assign(data, data + length);
    if (type == "IDAT") parts.image_data.insert(parts.image_data.end(), data, data + length);
    at += 12 + std::size_t{length};
  }
  return parts;
}

bytes frame_control(std::uint32_t sequence, const drawing::image& frame, frame_delay delay) {
  bytes data;
  put_32(data, sequence);
  put_32(data, static_cast<std::uint32_t>(frame.width));
  put_32(data, static_cast<std::uint32_t>(frame.height));
  // The two zeros are the frame's x and y offsets: it covers the canvas from the top left corner.
  put_32(data, 0);
  put_32(data, 0);
  put_16(data, delay.numerator);
  put_16(data, delay.denominator);
  // Nothing is disposed of, and the next frame's pixels replace these rather than blend over
  // them: each frame is whole, clear pixels included.
  data.push_back(0);
  data.push_back(0);
  return data;
}

}  // namespace

frame_delay sixteenth_of(std::uint64_t loop_ms) {
  constexpr std::uint64_t per_second = 16 * 1000;
  const std::uint64_t common = std::gcd(loop_ms, per_second);
  // A 3000 ms loop shares 1000 with 16000, giving 3/16 s, exactly 187.5 ms. A loop of 70001 ms
  // shares only 1, and 70001 does not fit, so the line below rounds to 4375/1000 s.
  if (common > 0 && loop_ms / common <= most_delay) {
    return {static_cast<std::uint16_t>(loop_ms / common),
            static_cast<std::uint16_t>(per_second / common)};
  }
  return {static_cast<std::uint16_t>(std::min(most_delay, (loop_ms + 8) / 16)), 1000};
}

result<std::vector<std::uint8_t>> encode_animated_png(std::span<const drawing::image> frames,
                                                      frame_delay delay, std::uint32_t plays) {
  if (frames.empty()) return fail("an animation needs at least one frame");
  bytes out(png_signature.begin(), png_signature.end());
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    auto parts = parts_of(frames[i]);
    if (!parts) return std::move(parts).take_error();
    // The header comes from the first frame alone, so the others must have its size and pixel
    // format. acTL has to stand before the image data.
    if (i == 0) {
      put_chunk(out, "IHDR", parts->header);
      bytes animation;
      put_32(animation, static_cast<std::uint32_t>(frames.size()));
      put_32(animation, plays);
      put_chunk(out, "acTL", animation);
    }
    // fcTL and fdAT share one count: the first frame uses 0, the second 1 and 2, the third 3 and
    // 4. IDAT carries no number, and a viewer that knows no animation shows it as a still picture.
    put_chunk(out, "fcTL", frame_control(sequence++, frames[i], delay));
    if (i == 0) {
      put_chunk(out, "IDAT", parts->image_data);
    } else {
      bytes frame_data;
      put_32(frame_data, sequence++);
      frame_data.insert(frame_data.end(), parts->image_data.begin(), parts->image_data.end());
      put_chunk(out, "fdAT", frame_data);
    }
  }
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace lumo::tools
