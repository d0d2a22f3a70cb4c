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

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x11.XCreateSimpleWindow.restype = ctypes.c_ulong
_x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                     ctypes.c_ulong]
_x11.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_void_p]
_x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XLowerWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                 ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]

_XA_ATOM = 4
_BUTTON_PRESS = 4
_MOTION_NOTIFY = 6
_MAP_NOTIFY = 19
_CLIENT_MESSAGE = 33
_BUTTON_PRESS_MASK = 1 << 2
_POINTER_MOTION_MASK = 1 << 6
_STRUCTURE_NOTIFY_MASK = 1 << 17
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
_CW_OVERRIDE_REDIRECT = 1 << 9
_US_POSITION = 1 << 0
_US_SIZE = 1 << 1


class _SetAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]


class _SizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int), ("rest", ctypes.c_int * 13)]


class _PointerEvent(ctypes.Structure):
    # XButtonEvent and XMotionEvent share this beginning.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("root", ctypes.c_ulong), ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("x_root", ctypes.c_int),
                ("y_root", ctypes.c_int), ("state", ctypes.c_uint), ("button", ctypes.c_uint)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pointer", _PointerEvent), ("client", _ClientMessage),
                ("pad", ctypes.c_long * 24)]


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def main():
    x, y, width, height = (int(value) for value in sys.argv[1:5])
    mode = sys.argv[5] if len(sys.argv) > 5 else ""
    display = _x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise SystemExit("cannot open the display")
    root = _x11.XDefaultRootWindow(display)
    atom = lambda name: _x11.XInternAtom(display, name.encode(), 0)
    window = _x11.XCreateSimpleWindow(display, root, x, y, width, height, 0, 0, 0x808080)
    _x11.XStoreName(display, window, b"witness")
    _x11.XSelectInput(display, window,
                      _BUTTON_PRESS_MASK | _POINTER_MOTION_MASK | _STRUCTURE_NOTIFY_MASK)
    if mode == "--under":
        attributes = _SetAttributes(override_redirect=1)
        _x11.XChangeWindowAttributes(display, window, _CW_OVERRIDE_REDIRECT,
                                     ctypes.byref(attributes))
    else:
        # Placed where it was asked, so that it goes fullscreen on the monitor that holds it.
        hints = _SizeHints(flags=_US_POSITION | _US_SIZE, x=x, y=y, width=width, height=height)
        _x11.XSetWMNormalHints(display, window, ctypes.byref(hints))
    if mode == "--fullscreen":
        fullscreen = ctypes.c_ulong(atom("_NET_WM_STATE_FULLSCREEN"))
        _x11.XChangeProperty(display, window, atom("_NET_WM_STATE"), _XA_ATOM, 32, 0,
                             ctypes.byref(fullscreen), 1)
    if mode == "--desktop":
        kind = ctypes.c_ulong(atom("_NET_WM_WINDOW_TYPE_DESKTOP"))
        _x11.XChangeProperty(display, window, atom("_NET_WM_WINDOW_TYPE"), _XA_ATOM, 32, 0,
                             ctypes.byref(kind), 1)
    _x11.XMapWindow(display, window)
    if mode == "--under":
        _x11.XLowerWindow(display, window)
    _x11.XFlush(display)

    def ask_state(add):
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.send_event = 1
        event.client.window = window
        event.client.message_type = atom("_NET_WM_STATE")
        event.client.format = 32
        event.client.data[0] = 1 if add else 0
        event.client.data[1] = atom("_NET_WM_STATE_FULLSCREEN")
        event.client.data[3] = 2
        _x11.XSendEvent(display, root, 0, _SUBSTRUCTURE_REDIRECT_MASK | _SUBSTRUCTURE_NOTIFY_MASK,
                        ctypes.byref(event))
        _x11.XFlush(display)

    connection = _x11.XConnectionNumber(display)
    event = _Event()
    while True:
        while _x11.XPending(display):
            _x11.XNextEvent(display, ctypes.byref(event))
            pointer = event.pointer
            if event.type == _MAP_NOTIFY:
                say(f"window {window}")
            elif event.type == _BUTTON_PRESS:
                say(f"press {pointer.x_root} {pointer.y_root} {pointer.button}")
            elif event.type == _MOTION_NOTIFY:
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
