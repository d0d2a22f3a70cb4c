/*
 * Writes JSON strings and measures them by the same rules, so a length computed beforehand equals
 * the bytes appended.
 */
#include "pack/answer/json_string.hpp"

namespace lumo::pack {
namespace {

// The short escape of a character, or 0 when it needs the \u form or none at all.
char short_escape(unsigned char c) {
  switch (c) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

std::size_t escaped_length(unsigned char c) {
  if (short_escape(c) != 0) return 2;
  return c < 0x20 ? 6 : 1;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes are negative and would be taken for control characters
    // below.
    const auto c = static_cast<unsigned char>(ch);
    if (const char escape = short_escape(c); escape != 0) {
      out.push_back('\\');
      out.push_back(escape);
    } else if (c < 0x20) {
      out.append("\\u00");
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
}

std::size_t json_string_length(std::string_view text) {
  std::size_t length = 2;
  for (const char ch : text) length += escaped_length(static_cast<unsigned char>(ch));
  return length;
}

}  // namespace lumo::pack
