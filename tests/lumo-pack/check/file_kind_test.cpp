/*
 * Checks the text describe_file gives for a file's leading bytes, using one table of byte strings
 * and the exact wording expected for each. Bytes that match no known kind are described by their
 * count and a hex dump of at most eight bytes: "hello, world" is counted as 12 bytes, but its dump
 * stops at 77.
 */
#include "check/file_kind.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumo::tools {
namespace {

std::string kind_of(const std::string& bytes) {
  return describe_file({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(file_kind, names_what_a_file_is_by_its_first_bytes) {
  // The explicit lengths keep NUL bytes in the input, because a string built from a bare literal
  // ends at its first NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"", "an empty file"},
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10),
       "a PNG file cut short before the end of its header"},
      {"\xFF\xD8\xFF\xE1", "a JPEG image"},
      {"GIF87a..", "a GIF image"},
      {"GIF89a..", "a GIF image"},
      {std::string("RIFF\0\0\0\0WEBPVP8L", 16), "a WebP image"},
      {std::string("\0\0\0\x1c"
                   "ftypavif",
                   12),
       "an AVIF image"},
      {"BM6\x10", "a BMP image"},
      {std::string("II*\0", 4), "a TIFF image"},
      {"8BPS\x00\x01", "a Photoshop document"},
      {"<svg xmlns", "an SVG drawing"},
      {"PK\x03\x04", "a ZIP archive"},
      {"Rar!\x1a\x07", "a RAR archive"},
      {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive"},
      {"\x1F\x8B\x08", "a gzip file"},
      {"hello, world", "12 bytes that begin 68 65 6C 6C 6F 2C 20 77"},
      {"\x01\x02", "2 bytes that begin 01 02"},
  };
  for (const auto& [bytes, kind] : cases) EXPECT_EQ(kind_of(bytes), kind) << kind;
}

}  // namespace
}  // namespace lumo::tools
