"""A plain X client window for the end-to-end tests: it tells on standard output what the
pointer does to it, so a test can see whether a click went through the pet to what lies under.

    python3 witness_window.py X Y WIDTH HEIGHT [--under | --desktop | --fullscreen]

--under: placed exactly there without the window manager and kept below every managed window;
--desktop: managed, of the desktop's type, as the window that shows the desktop's icons is
(KWin draws windows it does not manage over all others, whatever their stacking, so a window
to be seen under the pet there must be managed); --fullscreen: managed, asking to be
fullscreen from the start, and so active. It prints "window <id>" once it is mapped, then one line per event:
"press <root x> <root y> <button>" and "motion <root x> <root y>". Lines read on standard input:
"fullscreen" / "windowed" ask the window manager to change its state; "quit" (or the end of
the input) ends it.
"""

import ctypes
import os
import select
import sys

from xlib import (BUTTON_PRESS, BUTTON_PRESS_MASK, CLIENT_MESSAGE, CW_OVERRIDE_REDIRECT,
                  MAP_NOTIFY, MOTION_NOTIFY, POINTER_MOTION_MASK, STRUCTURE_NOTIFY_MASK,
                  SUBSTRUCTURE_NOTIFY_MASK, SUBSTRUCTURE_REDIRECT_MASK, US_POSITION, US_SIZE,
                  XA_ATOM, Event, SetAttributes, SizeHints, x11)


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def main():
    x, y, width, height = (int(value) for value in sys.argv[1:5])
    mode = sys.argv[5] if len(sys.argv) > 5 else ""
    display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise SystemExit("cannot open the display")
    root = x11.XDefaultRootWindow(display)
    atom = lambda name: x11.XInternAtom(display, name.encode(), 0)
    window = x11.XCreateSimpleWindow(display, root, x, y, width, height, 0, 0, 0x808080)
    x11.XStoreName(display, window, b"witness")
    x11.XSelectInput(display, window,
                     BUTTON_PRESS_MASK | POINTER_MOTION_MASK | STRUCTURE_NOTIFY_MASK)
    if mode == "--under":
        attributes = SetAttributes(override_redirect=1)
        x11.XChangeWindowAttributes(display, window, CW_OVERRIDE_REDIRECT,
                                    ctypes.byref(attributes))
    else:
        # Placed where it was asked, so that it goes fullscreen on the monitor that holds it.
        hints = SizeHints(flags=US_POSITION | US_SIZE, x=x, y=y, width=width, height=height)
        x11.XSetWMNormalHints(display, window, ctypes.byref(hints))
    if mode == "--fullscreen":
        fullscreen = ctypes.c_ulong(atom("_NET_WM_STATE_FULLSCREEN"))
        x11.XChangeProperty(display, window, atom("_NET_WM_STATE"), XA_ATOM, 32, 0,
                            ctypes.byref(fullscreen), 1)
    if mode == "--desktop":
        kind = ctypes.c_ulong(atom("_NET_WM_WINDOW_TYPE_DESKTOP"))
        x11.XChangeProperty(display, window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, 0,
                            ctypes.byref(kind), 1)
    x11.XMapWindow(display, window)
    if mode == "--under":
        x11.XLowerWindow(display, window)
    x11.XFlush(display)

    def ask_state(add):
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.send_event = 1
        event.client.window = window
        event.client.message_type = atom("_NET_WM_STATE")
        event.client.format = 32
        event.client.data[0] = 1 if add else 0
        event.client.data[1] = atom("_NET_WM_STATE_FULLSCREEN")
        event.client.data[3] = 2
        x11.XSendEvent(display, root, 0, SUBSTRUCTURE_REDIRECT_MASK | SUBSTRUCTURE_NOTIFY_MASK,
                       ctypes.byref(event))
        x11.XFlush(display)

    connection = x11.XConnectionNumber(display)
    event = Event()
    while True:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            pointer = event.pointer
            if event.type == MAP_NOTIFY:
                say(f"window {window}")
            elif event.type == BUTTON_PRESS:
                say(f"press {pointer.x_root} {pointer.y_root} {pointer.button}")
            elif event.type == MOTION_NOTIFY:
                say(f"motion {pointer.x_root} {pointer.y_root}")
        ready, _, _ = select.select([sys.stdin, connection], [], [])
        if sys.stdin in ready:
            command = sys.stdin.readline().strip()
            if command in ("", "quit"):
                return
            if command in ("fullscreen", "windowed"):
                ask_state(command == "fullscreen")


if __name__ == "__main__":
    main()
