#pragma once

#include "gtk/glib_ownership.hpp"

namespace lumo::gtk {

// Owners of the cairo values the window draws with, released through cairo's own functions.
using surface_ptr = glib_ptr<cairo_surface_t, cairo_surface_destroy>;
using owned_region = glib_ptr<cairo_region_t, cairo_region_destroy>;
using owned_context = glib_ptr<cairo_t, cairo_destroy>;

}  // namespace lumo::gtk
