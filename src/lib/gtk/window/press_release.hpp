#pragma once

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Gives the view a release of the primary button where the pointer is now. A drag of the window
// keeps the real release from the page, which would otherwise never hear its press end; it gets
// this one instead, just before the drag starts.
void release_primary_in_view(GtkWidget* view, GdkDevice* pointer);

// Whether the primary button is held now, as far as the window system tells.
bool primary_button_held(GdkWindow* window, GdkDevice* pointer);

}  // namespace lumo::gtk
