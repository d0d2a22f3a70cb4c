#include "gtk/x11/display_loss.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace lumo::gtk {
namespace {

// Written with write(2) and ended with _exit: the connection is gone, and nothing that might
// still talk to it (exit handlers, GLib's logging) may run.
int on_display_lost(Display* display) {
  constexpr const char prefix[] = "Lumo Pet Player: lost the connection to the display ";
  const char* name = display != nullptr ? DisplayString(display) : "";
  ssize_t ignored = ::write(STDERR_FILENO, prefix, sizeof prefix - 1);
  ignored = ::write(STDERR_FILENO, name, std::strlen(name));
  ignored = ::write(STDERR_FILENO, "\n", 1);
  (void)ignored;
  ::_exit(1);
}

}  // namespace

void say_when_the_display_is_lost() { XSetIOErrorHandler(on_display_lost); }

}  // namespace lumo::gtk
