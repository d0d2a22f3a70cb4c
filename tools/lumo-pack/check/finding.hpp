#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lumo::tools {

// The parts of a pack a finding is about, in the order the player reads them.
enum class pack_part { archive, manifest, sheets, actions };

// One thing `check` has to say. A problem's text is exactly what the player shows when it refuses
// the pack for it; a warning is about something the player takes without a word.
struct finding {
  pack_part part;
  bool refuses;
  std::string text;
  // Further lines: the rule and what was found instead, or a hint.
  std::vector<std::string> details;
};

using findings = std::vector<finding>;

inline finding problem(pack_part part, std::string text, const std::string& rule,
                       const std::string& found) {
  return {part, true, std::move(text), {"rule: " + rule, "found: " + found}};
}

inline finding warning(pack_part part, std::string text, std::vector<std::string> details = {}) {
  return {part, false, std::move(text), std::move(details)};
}

}  // namespace lumo::tools
