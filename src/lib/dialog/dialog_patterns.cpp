/*
 * Builds a file-name glob from an extension byte by byte, putting both cases of a letter in
 * brackets since the glob itself is case-sensitive.
 */
#include "dialog/dialog_patterns.hpp"

namespace lumo::dialog {
namespace {

// Only ASCII counts, whatever the locale, so the bytes of a UTF-8 letter pass through unchanged
// and match exactly.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string extension_pattern(std::string_view extension) {
  if (extension == every_file) return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    // "7z" gives "*.7[zZ]": the digit has no case and stays bare.
    if (is_ascii_letter(c)) {
      pattern += '[';
      pattern += to_lower(c);
      pattern += to_upper(c);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // Glob characters in a name are matched as themselves.
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace lumo::dialog
