#pragma once

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Set to "1", this variable gives the web view WebKit's own accelerated compositing back.
inline constexpr const char* web_compositing_variable = "LUMO_WEB_COMPOSITING";

// Renders the page without accelerated compositing unless the variable above asks for it. With
// the character drawn by the host the page only changes when the user works the panel, so the
// composited path buys nothing and, without a GPU, costs the web process about 20 MB more at
// rest (67 MB against 48 MB with the sample pack) for the same CPU.
void choose_compositing(WebKitSettings* settings);

}  // namespace lumo::gtk
