"""A plain native Wayland window (GTK 3 on GDK's Wayland back end), grey all over, that tells
on standard output what happens to it, one line each:
    window                      it is shown
    press X Y                   the primary button went down on it, window coordinates
    focus-in / focus-out        it gained or lost the keyboard focus
and takes commands on standard input: "fullscreen", "unfullscreen", "quit".
Run with Debian's own Python (/usr/bin/python3), whose python3-gi this needs."""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def say(*words):
    print(*words, flush=True)


def on_command(source, _condition):
    line = source.readline()
    command = line.strip()
    if command == "fullscreen":
        window.fullscreen()
    elif command == "unfullscreen":
        window.unfullscreen()
    elif command == "quit" or not line:
        Gtk.main_quit()
        return False
    return True


window = Gtk.Window(title="Lumo witness")
style = Gtk.CssProvider()
style.load_from_data(b"window { background: #808080; }")
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), style,
                                         Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
window.set_default_size(400, 300)
# Under the whole output, as a tiling desktop places it anyway.
window.maximize()
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
window.connect("button-press-event",
               lambda _w, event: say("press", round(event.x), round(event.y)) or False)
window.connect("focus-in-event", lambda *_: say("focus-in") or False)
window.connect("focus-out-event", lambda *_: say("focus-out") or False)
window.connect("map-event", lambda *_: say("window") or False)
window.connect("destroy", Gtk.main_quit)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_command)
window.show_all()
Gtk.main()
