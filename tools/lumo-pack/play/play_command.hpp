#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "drawing/image.hpp"
#include "sprite/drop_shadow.hpp"
#include "sprite/sprite_timeline.hpp"

namespace lumo::tools {

// What the play window shows: its title, the decoded sheet, the shadow the pet casts under it
// and the timing the pet plays it at.
struct sheet_in_window {
  std::string title;
  drawing::image sheet;
  sprite::shadow_style shadow;
  sprite::sprite_timing timing;
};

// Shows the sheet until the window is closed; gives the exit status.
using play_window = std::function<int(const sheet_in_window&)>;

// `lumo-pack preview --play PACK-OR-FOLDER [STATE-OR-ACTION]`: when the player takes the pack (a
// folder: the pack build would make of it), plays the sheet of that state or action (idle when
// none is named) in the window as the pet plays it, after one line of its timing. A pack the
// player refuses is reported as check reports it, and a name the pack lacks with the names it
// has; both give 1.
int run_play(const std::string& path, const std::string& name, std::ostream& out,
             const play_window& window);

// What a build without the play window says to `--play`.
std::string play_unavailable_text();

// What the play window says when there is no display to open it on.
std::string no_display_text();

}  // namespace lumo::tools
