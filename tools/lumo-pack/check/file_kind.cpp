/*
 * Tells what a file is by its first bytes. The input is held against a table of signatures from
 * top to bottom, and the first match gives the text. Input that matches none is described by its
 * size and at most eight leading bytes in hex.
 */
#include "check/file_kind.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace lumo::tools {
namespace {

// A kind of file, known by the bytes at `offset`.
struct signature {
  std::size_t offset;
  std::string_view bytes;
  std::string_view kind;
};

using namespace std::string_view_literals;

// The `sv` suffix keeps the full length of a literal, so the NUL that ends "II*\0" is compared
// too.
constexpr std::array signatures = {
    signature{0, "\x89PNG\r\n\x1a\n"sv, "a PNG file cut short before the end of its header"},
    signature{0, "\xFF\xD8\xFF"sv, "a JPEG image"},
    signature{0, "GIF87a"sv, "a GIF image"},
    signature{0, "GIF89a"sv, "a GIF image"},
    signature{8, "WEBP"sv, "a WebP image"},
    signature{4, "ftypavif"sv, "an AVIF image"},
    signature{4, "ftypheic"sv, "a HEIC image"},
    signature{0, "BM"sv, "a BMP image"},
    signature{0, "II*\0"sv, "a TIFF image"},
    signature{0, "MM\0*"sv, "a TIFF image"},
    signature{0, "8BPS"sv, "a Photoshop document"},
    signature{0, "<svg"sv, "an SVG drawing"},
    signature{0, "<?xml"sv, "an XML file"},
    signature{0, "PK\x03\x04"sv, "a ZIP archive"},
    signature{0, "Rar!"sv, "a RAR archive"},
    signature{0, "7z\xBC\xAF\x27\x1C"sv, "a 7-Zip archive"},
    signature{0, "\x1F\x8B"sv, "a gzip file"},
    signature{0, "%PDF"sv, "a PDF document"},
};

bool begins_with(std::span<const std::uint8_t> bytes, const signature& s) {
  // Tested first so that short input is never read past its end: WEBP at offset 8 needs 12 bytes.
  if (bytes.size() < s.offset + s.bytes.size()) return false;
  // Where `char` is signed, 0xFF would compare as -1 against 255 and never match without the cast.
  return std::equal(s.bytes.begin(), s.bytes.end(), bytes.begin() + s.offset,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::string describe_file(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "an empty file";
  for (const signature& s : signatures) {
    if (begins_with(bytes, s)) return std::string(s.kind);
  }
  std::string text = std::to_string(bytes.size()) + " bytes that begin";
  for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 8); ++i) {
    // A space, two hex digits and the closing NUL fill it exactly.
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
    text += hex;
  }
  return text;
}

}  // namespace lumo::tools
