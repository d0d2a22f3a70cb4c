/*
 * Turns a list of findings into the printed report and its last line. report_text goes through the
 * whole list once for each heading, so findings of a part keep their order and a part without any
 * gets no heading. Whether the pack loads is told by the caller, not worked out from the counts.
 */
#include "check/report.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace lumo::tools {
namespace {

constexpr std::array<std::pair<pack_part, std::string_view>, 4> headings = {{
    {pack_part::archive, "[archive]"},
    {pack_part::manifest, "[manifest]"},
    {pack_part::sheets, "[sheets]"},
    {pack_part::actions, "[actions]"},
}};

std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

std::string report_text(const findings& found) {
  std::string text;
  for (const auto& [part, heading] : headings) {
    bool headed = false;
    for (const finding& f : found) {
      if (f.part != part) continue;
      // Appended piece by piece: g++ 12 at -O3 misreads a literal + std::string as an
      // overlapping copy.
      if (!headed) {
        // A blank line parts the sections; the first one has none before it.
        if (!text.empty()) text += '\n';
        text += heading;
        text += '\n';
        headed = true;
      }
      if (!f.refuses) text += "warning: ";
      text += f.text;
      text += '\n';
      for (const std::string& detail : f.details) text += "  " + detail + "\n";
    }
  }
  return text;
}

std::string closing_line(const findings& found, bool loads) {
  const auto problems = static_cast<std::size_t>(
      std::ranges::count_if(found, [](const finding& f) { return f.refuses; }));
  // What does not refuse the pack is a warning: three findings with one refusal give "1 problem, 2
  // warnings".
  return counted(problems, "problem") + ", " + counted(found.size() - problems, "warning") +
         (loads ? ": the player loads this pack" : ": the player refuses this pack") + "\n";
}

}  // namespace lumo::tools
