#pragma once

#include <span>

#include "assets/window_icon.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The sides a tray host picks from: the small panel sizes, the drawing's own, and twice it for
// panels at double scale. A host scales the nearest one to the size it draws.
inline constexpr int tray_icon_sides[] = {16, 22, 24, 32, 64};

// The program's icon as a StatusNotifierItem's IconPixmap carries it (type a(iiay)): for each of
// tray_icon_sides, its width, height and ARGB32 pixels in network byte order, rows top to bottom.
// It lets a host show the icon where no theme holds the program's icon name (run from a build
// folder). Reductions average the drawing's pixels; the doubled side keeps every pixel a sharp
// block. The value is floating.
GVariant* tray_icon_pixmaps(std::span<const unsigned char, assets::window_icon_bytes> rgba);

}  // namespace lumo::gtk
