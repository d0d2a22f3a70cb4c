/*
 * Describes the protocol's messages in the tables libwayland uses to encode requests and decode
 * events. A message's place in its table is its number on the wire, so the order is part of the
 * protocol.
 */
#include "gtk/wayland/foreign_toplevel_protocol.hpp"

namespace lumo::gtk::foreign_toplevel {
namespace {

// One entry per argument of a message, in order: the interface of an object or new object, null
// for anything else.
const wl_interface* no_types[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* seat_type[] = {&wl_seat_interface};
// Only the first argument, the surface, is an object; the four integers have no interface.
const wl_interface* rectangle_types[] = {&wl_surface_interface, nullptr, nullptr, nullptr, nullptr};
const wl_interface* output_type[] = {&wl_output_interface};
const wl_interface* handle_type[] = {&handle_interface};

const wl_message manager_requests[] = {{"stop", "", no_types}};
const wl_message manager_events[] = {{"toplevel", "n", handle_type}, {"finished", "", no_types}};

// In a signature, a leading digit is the version that brought the message and `?` allows a null
// object: `2?o` is an optional output since version 2.
const wl_message handle_requests[] = {
    {"set_maximized", "", no_types},
    {"unset_maximized", "", no_types},
    {"set_minimized", "", no_types},
    {"unset_minimized", "", no_types},
    {"activate", "o", seat_type},
    {"close", "", no_types},
    {"set_rectangle", "oiiii", rectangle_types},
    {"destroy", "", no_types},
    {"set_fullscreen", "2?o", output_type},
    {"unset_fullscreen", "2", no_types},
};
// Must keep the order of the members of `handle_listener`, since libwayland picks the callback by
// the event's number.
const wl_message handle_events[] = {
    {"title", "s", no_types},           {"app_id", "s", no_types},
    {"output_enter", "o", output_type}, {"output_leave", "o", output_type},
    {"state", "a", no_types},           {"done", "", no_types},
    {"closed", "", no_types},           {"parent", "3?o", handle_type},
};

// The place of `destroy` in `handle_requests`, counted from zero.
constexpr int handle_destroy = 7;
constexpr int manager_stop = 0;

}  // namespace

// The numbers before the tables are their lengths and must follow any change to them.
const wl_interface manager_interface = {
    "zwlr_foreign_toplevel_manager_v1", version, 1, manager_requests, 2, manager_events};
const wl_interface handle_interface = {
    "zwlr_foreign_toplevel_handle_v1", version, 10, handle_requests, 8, handle_events};

// The flag frees the proxy along with sending the request, so the handle must not be used
// afterwards.
void destroy_handle(wl_proxy* handle) {
  wl_proxy_marshal_flags(handle, handle_destroy, nullptr, wl_proxy_get_version(handle),
                         WL_MARSHAL_FLAG_DESTROY);
}

// Leaves the proxy alive, so that `finished` can still be delivered to it.
void stop(wl_proxy* manager) {
  wl_proxy_marshal_flags(manager, manager_stop, nullptr, wl_proxy_get_version(manager), 0);
}

}  // namespace lumo::gtk::foreign_toplevel
