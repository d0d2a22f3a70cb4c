/*
 * Turns free text into the names a pack may hold, and guesses which candidate a mistyped name
 * meant. action_id_from narrows what name_from gives. closest_name runs four tests from strict to
 * loose, and an earlier test goes through every candidate before the next begins, so a loose match
 * never hides a better one. Letter case is folded for ASCII alone; bytes of other scripts pass
 * unchanged.
 */
#include "check/name_suggestion.hpp"

#include <algorithm>
#include <numeric>

#include "pack/pack_rules.hpp"

namespace lumo::tools {
namespace {

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view last_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view without_extension(std::string_view path) {
  // Without a slash, rfind gives npos and the + 1 wraps it to 0, so the dot always counts. With
  // one, a dot in a folder name does not: "a.b/c" stays whole.
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < path.rfind('/') + 1 ? path : path.substr(0, dot);
}

// Levenshtein distance in bytes, kept in one row: before round i, row[j] is the distance from the
// first i - 1 bytes of a to the first j of b. diagonal saves the value that the previous step
// overwrote. "hop" to "hup" gives 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A stem this short begins too many words to mean one of them.
constexpr std::size_t shortest_telling_stem = 3;
constexpr std::size_t most_typing_slips = 2;

}  // namespace

std::string name_from(std::string_view written) {
  std::string name;
  for (const char written_char : lower_ascii(written)) {
    if (pack::is_name_byte(written_char)) {
      name.push_back(written_char);
    } else if (!name.empty() && name.back() != '_') {
      name.push_back('_');
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

std::string action_id_from(std::string_view written) {
  std::string id = name_from(written);
  const auto first = std::ranges::find_if(id, pack::is_lower_or_digit);
  // With no letter or digit at all, first is the end and the id becomes empty.
  id.erase(id.begin(), first);
  if (id.size() > pack::longest_action_id) id.resize(pack::longest_action_id);
  return id;
}

std::string closest_name(std::string_view name, const std::vector<std::string>& candidates) {
  const std::string lower = lower_ascii(name);
  for (const std::string& candidate : candidates) {
    if (lower_ascii(candidate) == lower) return candidate;
  }
  for (const std::string& candidate : candidates) {
    if (lower_ascii(last_part(candidate)) == lower_ascii(last_part(name))) return candidate;
  }
  const std::string stem = lower_ascii(without_extension(name));
  for (const std::string& candidate : candidates) {
    const std::string other = lower_ascii(without_extension(candidate));
    const std::string& shorter = stem.size() < other.size() ? stem : other;
    const std::string& longer = stem.size() < other.size() ? other : stem;
    // The length is taken from the last part, so a shared folder cannot make a short name telling.
    // It also stops an empty stem, which every candidate begins with.
    if (last_part(shorter).size() >= shortest_telling_stem && longer.starts_with(shorter)) {
      return candidate;
    }
  }
  std::string best;
  // Starts one past the limit, so a distance of 3 is never taken; the strict comparison keeps the
  // earliest of equals.
  std::size_t best_distance = most_typing_slips + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = edit_distance(lower, lower_ascii(candidate));
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace lumo::tools
