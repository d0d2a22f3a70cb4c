#pragma once

#include <span>

#include "assets/window_icon.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"
#include "result.hpp"

namespace lumo::gtk {

// Wraps the built-in RGBA bytes in a pixbuf for the toolkit's default window icon.
result<gobject_ptr<GdkPixbuf>> default_window_icon(
    std::span<const unsigned char, assets::window_icon_bytes> rgba);

}  // namespace lumo::gtk
