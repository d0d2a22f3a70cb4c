#pragma once

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Makes the X server fill whatever part of the window it has not been drawn yet with
// transparent pixels, so that the desktop shows there until the page paints.
void keep_background_clear(GtkWindow* window);

}  // namespace lumo::gtk
