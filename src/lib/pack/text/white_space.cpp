#include "pack/text/white_space.hpp"

#include <cstdint>

namespace lumo::pack {
namespace {

// The White_Space property of the Unicode character database.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct code_point {
  char32_t value;
  std::size_t length;
};

// Decodes the code point that starts at `at`. A malformed sequence yields U+FFFD over the bytes it
// spans, so that any input ends and no stray byte passes for white space.
code_point next_code_point(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  char32_t value = lead & (0x7F >> wanted);
  std::size_t length = 1;
  while (length < wanted && at + length < text.size() &&
         is_continuation(static_cast<unsigned char>(text[at + length]))) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + length]) & 0x3F);
    ++length;
  }
  if (wanted == 1 || length != wanted) return {0xFFFD, length};
  return {value, length};
}

// Bytes of white space at the front of the text.
std::size_t leading_white_space(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const code_point c = next_code_point(text, at);
    if (!is_white_space(c.value)) break;
    at += c.length;
  }
  return at;
}

// Bytes of white space at the back of the text.
std::size_t trailing_white_space(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 &&
           is_continuation(static_cast<unsigned char>(text[start]))) {
      --start;
    }
    const code_point c = next_code_point(text, start);
    if (start + c.length != end || !is_white_space(c.value)) break;
    end = start;
  }
  return text.size() - end;
}

}  // namespace

bool is_blank(std::string_view text) { return leading_white_space(text) == text.size(); }

std::string_view trim_white_space(std::string_view text) {
  text.remove_prefix(leading_white_space(text));
  text.remove_suffix(trailing_white_space(text));
  return text;
}

std::size_t count_code_points(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += next_code_point(text, at).length) ++count;
  return count;
}

}  // namespace lumo::pack
