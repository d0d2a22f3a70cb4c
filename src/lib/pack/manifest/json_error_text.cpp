/*
 * Words the faults found while parsing JSON. For a syntax error, syntax_error_text turns the byte
 * offset into a line and column, lets describe choose the wording from RapidJSON's code and the
 * byte found there, and joins both through at_position. The unexpected_ functions return just the
 * fragment that names a mistyped value, to be placed inside a longer message. Nothing here keeps
 * state between calls.
 */
#include "pack/manifest/json_error_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace lumo::pack {
namespace {

json_position position_before(std::string_view json, std::size_t offset) {
  json_position position;
  for (std::size_t i = 0; i < offset && i < json.size(); ++i) {
    if (json[i] == '\n') {
      ++position.line;
      position.column = 0;
    } else {
      ++position.column;
    }
  }
  return position;
}

// Looks backwards from the byte before `offset`, skipping JSON whitespace. In "[1, ]" with offset
// 4 it skips the space, meets the comma and returns true.
bool follows_comma(std::string_view json, std::size_t offset) {
  while (offset > 0) {
    const char c = json[--offset];
    if (c == ',') return true;
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return false;
}

// Names the fault. An error at the end of the text reads as running out of input, the way pack
// authors see it from other JSON tools.
std::string describe(rapidjson::ParseErrorCode code, std::string_view json, std::size_t offset) {
  const bool at_end = offset >= json.size();
  const char found = at_end ? '\0' : json[offset];
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
  // count as control characters.
  const bool control = !at_end && static_cast<unsigned char>(found) < 0x20;
  switch (code) {
    case rapidjson::kParseErrorDocumentEmpty:
      return "EOF while parsing a value";
    case rapidjson::kParseErrorDocumentRootNotSingular:
      return "trailing characters";
    // RapidJSON gives one code both for `{"a":1,}` and for `{1:2}`; the closing brace with a comma
    // before it tells the first from the second.
    case rapidjson::kParseErrorObjectMissName:
      if (at_end) return "EOF while parsing an object";
      return found == '}' && follows_comma(json, offset) ? "trailing comma"
                                                         : "key must be a string";
    case rapidjson::kParseErrorObjectMissColon:
      return at_end ? "EOF while parsing an object" : "expected `:`";
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
      return at_end ? "EOF while parsing an object" : "expected `,` or `}`";
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
      return at_end ? "EOF while parsing a list" : "expected `,` or `]`";
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
    case rapidjson::kParseErrorStringEscapeInvalid:
      if (at_end) return "EOF while parsing a string";
      return control ? "control character (\\u0000-\\u001F) found while parsing a string"
                     : "invalid escape";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
      return "lone leading surrogate in hex escape";
    case rapidjson::kParseErrorStringMissQuotationMark:
      if (at_end) return "EOF while parsing a string";
      return "control character (\\u0000-\\u001F) found while parsing a string";
    case rapidjson::kParseErrorStringInvalidEncoding:
      return "invalid unicode code point";
    case rapidjson::kParseErrorNumberTooBig:
      return "number out of range";
    case rapidjson::kParseErrorNumberMissFraction:
    case rapidjson::kParseErrorNumberMissExponent:
      return at_end ? "EOF while parsing a value" : "invalid number";
    // A missing or malformed value lands here, including the bracket in `[1,]`, which is told
    // apart from other bad values by the comma before it.
    default:
      if (at_end) return "EOF while parsing a value";
      return found == ']' && follows_comma(json, offset) ? "trailing comma" : "expected value";
  }
}

}  // namespace

std::string at_position(std::string_view description, json_position position) {
  return std::string(description) + " at line " + std::to_string(position.line) + " column " +
         std::to_string(position.column);
}

std::string syntax_error_text(rapidjson::ParseErrorCode code, std::string_view json,
                              std::size_t offset) {
  json_position position = position_before(json, offset);
  // A fault at a byte that is there counts that byte; running out of input stops at the last one.
  if (offset < json.size() && code != rapidjson::kParseErrorDocumentEmpty) ++position.column;
  return at_position(describe(code, json, offset), position);
}

std::string unexpected_integer(std::int64_t value) {
  return "integer `" + std::to_string(value) + "`";
}

// Separate from the signed overload so that values above the int64_t maximum print as they are
// instead of turning negative.
std::string unexpected_integer(std::uint64_t value) {
  return "integer `" + std::to_string(value) + "`";
}

// Written the way pack authors' tools print a float: the shortest digits that read back as the same
// number, in positional notation, always with a decimal point.
std::string unexpected_float(double value) {
  // Needs a finite value: infinity and NaN have no exponent to find below. The shortest form of a
  // double has at most 17 significant digits, so 64 characters leave ample room.
  char scientific[64];
  const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                     std::chars_format::scientific);
  const std::string_view text(scientific, static_cast<std::size_t>(written.ptr - scientific));
  const std::size_t exponent_at = text.find('e');
  const int exponent = std::stoi(std::string(text.substr(exponent_at + 1)));
  std::string digits;
  // Keeps the bare digits; the sign and the point are put back below.
  for (const char c : text.substr(0, exponent_at)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  // The number of digits that stand before the decimal point. 1.25e+01 has digits "125" and point
  // 2, giving "12.5"; 1.5e+03 has point 4 and is padded to "1500.0"; 1.5e-03 has point -2 and
  // becomes "0.0015".
  const int point = exponent + 1;
  std::string positional;
  if (point <= 0) {
    positional = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    positional = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0') + ".0";
  } else {
    positional = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                 digits.substr(static_cast<std::size_t>(point));
  }
  // signbit rather than a comparison with zero, so that negative zero prints as "-0.0".
  return std::string("floating point `") + (std::signbit(value) ? "-" : "") + positional + "`";
}

// Escapes quotes, backslashes and control characters, so a value with line breaks still gives a
// one-line message. Bytes from 0x80 up pass through unchanged, which keeps UTF-8 sequences whole.
std::string unexpected_string(std::string_view value) {
  std::string text = "string \"";
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\0':
        text += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escaped[12];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", c);
          text += escaped;
        } else {
          text += ch;
        }
    }
  }
  return text + "\"";
}

std::string unexpected_bool(bool value) {
  return std::string("boolean `") + (value ? "true" : "false") + "`";
}

}  // namespace lumo::pack
