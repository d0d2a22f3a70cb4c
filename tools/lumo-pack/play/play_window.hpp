#pragma once

#include "play/play_command.hpp"

namespace lumo::tools {

// Connects to the display the window goes on; false when there is none.
bool open_play_display();

// Plays the sheet in a window of its own, the pet's box and the room of its shadow, until the
// window is closed: transparent around the character where a compositor runs, as the pet's own
// window is, on a checkerboard where none does. Space plays it again from frame 1; Escape and q
// close it. Gives 0 once it is closed. The display is open.
int play_in_window(const sheet_in_window& shown);

}  // namespace lumo::tools
