#pragma once

#include "drawing/color.hpp"
#include "drawing/image.hpp"

namespace lumo::tools {

// Where a character stands in its 256-pixel cell: centred, feet on this line. The sample pack's
// character stands so, which leaves room below for the shadow the pet casts.
inline constexpr float standing_line = 200;

// How far inside each cell's edge the template draws its outline.
inline constexpr float outline_inset = 4;

// A sheet to draw over: in each of the 4 × 4 cells its outline (the box the pet shows, all of the
// cell, drawn just inside its edge, which stays clear), its number from 1, the line to stand on
// with the centre marked, and a placeholder figure in the sheet's colour that bobs from frame to
// frame; facing right when `facing_right`.
drawing::image template_sheet(drawing::rgba figure, bool facing_right);

}  // namespace lumo::tools
