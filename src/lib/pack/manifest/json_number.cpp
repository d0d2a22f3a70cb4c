/*
 * Reads number text with std::from_chars, trying a 64-bit integer first so that large whole
 * numbers keep every digit, and a double otherwise. When the double is out of range, the sign of
 * leading_power decides between refusing the number and rounding it to zero.
 */
#include "pack/manifest/json_number.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace lumo::pack {
namespace {

// The power of ten of the number's first significant digit; only its sign matters to the caller,
// so a huge exponent is cut short.
long long leading_power(std::string_view text) {
  const std::size_t exponent_at = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, exponent_at);
  long long exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view written = text.substr(exponent_at + 1);
    const bool negative = written.starts_with('-');
    if (negative || written.starts_with('+')) written.remove_prefix(1);
    // Capping after each digit keeps the sum from overflowing, however long the exponent is.
    for (const char digit : written) exponent = std::min(exponent * 10 + (digit - '0'), 1000000LL);
    if (negative) exponent = -exponent;
  }
  long long whole_digits = 0, digits = 0, first_significant = -1;
  for (const char c : mantissa) {
    if (c == '.') {
      whole_digits = digits;
      continue;
    }
    if (c < '0' || c > '9') continue;
    if (first_significant < 0 && c != '0') first_significant = digits;
    ++digits;
  }
  if (mantissa.find('.') == std::string_view::npos) whole_digits = digits;
  // For "0.05e3" there is one whole digit and the first significant digit has index 2, so the
  // result is 1 - 1 - 2 + 3 = 1, matching 50.
  return whole_digits - 1 - first_significant + exponent;
}

template <class integer>
std::optional<integer> read_integer(std::string_view text) {
  integer value{};
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<json_number> read_json_number(std::string_view text) {
  const bool negative = text.starts_with('-');
  // A point or exponent makes the number a double even when its value is whole, as in "1e3". An
  // integer too wide for 64 bits falls through to the double as well.
  if (text.find_first_of(".eE") == std::string_view::npos) {
    if (negative) {
      if (auto value = read_integer<std::int64_t>(text)) return *value;
    } else if (auto value = read_integer<std::uint64_t>(text)) {
      return *value;
    }
  }
  double value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports overflow and underflow with the same code and leaves `value` unchanged, so
  // the text itself has to tell them apart.
  if (code == std::errc::result_out_of_range) {
    if (leading_power(text) > 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace lumo::pack
