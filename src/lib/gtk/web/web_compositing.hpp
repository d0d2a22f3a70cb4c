#pragma once

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Set to "0", this variable renders the web view without WebKit's accelerated compositing.
inline constexpr const char* web_compositing_variable = "LUMO_WEB_COMPOSITING";

// Keeps WebKit's composited rendering unless the variable above turns it off. Without it the
// web process needs about 20 MB less at rest (48 MB against 67 MB with the sample pack) for the
// same CPU, but WebKit's own repaint then leaves stale rows behind when the panel scrolls and,
// now and then, an unpainted black band while the window grows for the panel.
void choose_compositing(WebKitSettings* settings);

}  // namespace lumo::gtk
