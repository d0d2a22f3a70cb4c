#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/loaded_pack.hpp"
#include "result.hpp"

namespace lumo::tools {

// The sheet `preview --play` shows for a state or action of a pack, and how the pet plays it:
// a state loops for its loop length, an action loops or plays once as the manifest says.
struct played_sheet {
  // "idle", "wave (揮手)".
  std::string label;
  // The sheet's file in the pack, and the size the player allows it.
  std::string sprite_path;
  std::uint64_t limit = 0;
  std::uint64_t duration_ms = 0;
  bool once = false;
  // The sleeping sheet casts the softer, darker shadow.
  bool sleeping_shadow = false;
  // Its timing as preview prints it: "a loop of 3000 ms, 187.5 ms a frame".
  std::string timing;
  // The state asked for, when the pack has no sheet of its own for it and the pet shows the idle
  // sheet, at the idle timing, in its place; empty otherwise.
  std::string stands_in_for;
};

// What the pet shows for the state or action of that name in a pack the player took. A state's
// name is looked up before the actions' ids.
result<played_sheet> played_sheet_of(const pack::LoadedPack& pack, std::string_view name);

// Every name played_sheet_of plays for the pack: the states, then the actions.
std::vector<std::string> playable_names(const pack::LoadedPack& pack);

// The refusal of a name that is none of them, and of the names there are ("idle, sleeping").
std::string unknown_sheet_text(std::string_view name, std::string_view names);

}  // namespace lumo::tools
