#pragma once

#include <string>

#include "check/finding.hpp"
#include "pack/loaded_pack.hpp"
#include "result.hpp"

namespace lumo::tools {

struct pack_check {
  findings found;
  // The player's own load of the same file, which alone decides whether the pack is taken.
  result<pack::LoadedPack> loaded;
  // Set when the load failed on a fault the rules here did not find (the file changed between
  // the two reads, or this tool lacks a rule); its text then heads the findings.
  bool player_found_more = false;
};

// Tests the pack at `path` with every rule the player applies, in the player's order but going on
// past each fault, and adds warnings of what the player takes without a word. The problems come
// in the order the player meets them, so the first is the text the player shows.
pack_check check_pack(const std::string& path);

}  // namespace lumo::tools
