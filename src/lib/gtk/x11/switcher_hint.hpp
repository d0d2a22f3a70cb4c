#pragma once

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Asks KWin to leave a mapped window out of its Alt+Tab switcher, which reads its own state
// hint rather than the taskbar's. Window managers that do not know the hint ignore the request.
void skip_switcher(GtkWindow* window);

}  // namespace lumo::gtk
