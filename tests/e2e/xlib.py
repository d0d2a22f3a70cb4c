"""The few Xlib calls the end-to-end harness needs that no command-line tool offers:
a root background pixmap published as _XROOTPMAP_ID (picom paints the desktop from it),
the owner of a selection (is the compositor running?), and a window manager close request
(_NET_CLOSE_WINDOW, what a title bar's close button sends)."""

import ctypes

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
_x11.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCreatePixmap.restype = ctypes.c_ulong
_x11.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
_x11.XCreateGC.restype = ctypes.c_void_p
_x11.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
_x11.XFreeGC.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
_x11.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
_x11.XSetWindowBackgroundPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
_x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
_x11.XSetCloseDownMode.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XGetSelectionOwner.restype = ctypes.c_ulong
_x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

_XA_PIXMAP = 20
_PROP_MODE_REPLACE = 0
_RETAIN_PERMANENT = 1
_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _Connection:
    def __init__(self, display_name):
        self.display = _x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = _x11.XDefaultRootWindow(self.display)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        _x11.XCloseDisplay(self.display)

    def atom(self, name):
        return _x11.XInternAtom(self.display, name.encode(), 0)


def set_root_background(display_name, width, height, tiles):
    """Paints the root window from a pixmap and publishes it as _XROOTPMAP_ID.
    tiles: list of (x, y, width, height, 0xRRGGBB) rectangles, painted in order."""
    with _Connection(display_name) as x:
        depth = _x11.XDefaultDepth(x.display, _x11.XDefaultScreen(x.display))
        pixmap = _x11.XCreatePixmap(x.display, x.root, width, height, depth)
        gc = _x11.XCreateGC(x.display, pixmap, 0, None)
        for left, top, w, h, colour in tiles:
            _x11.XSetForeground(x.display, gc, colour)
            _x11.XFillRectangle(x.display, pixmap, gc, left, top, w, h)
        _x11.XFreeGC(x.display, gc)
        _x11.XSetWindowBackgroundPixmap(x.display, x.root, pixmap)
        _x11.XClearWindow(x.display, x.root)
        value = ctypes.c_ulong(pixmap)
        _x11.XChangeProperty(x.display, x.root, x.atom("_XROOTPMAP_ID"), _XA_PIXMAP, 32,
                             _PROP_MODE_REPLACE, ctypes.byref(value), 1)
        # The pixmap must outlive this connection.
        _x11.XSetCloseDownMode(x.display, _RETAIN_PERMANENT)
        _x11.XSync(x.display, 0)


def selection_owned(display_name, selection):
    with _Connection(display_name) as x:
        return _x11.XGetSelectionOwner(x.display, x.atom(selection)) != 0


def request_close(display_name, window):
    """Asks the window manager to close a window, as its close button would."""
    with _Connection(display_name) as x:
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.send_event = 1
        event.client.window = window
        event.client.message_type = x.atom("_NET_CLOSE_WINDOW")
        event.client.format = 32
        event.client.data[0] = 0
        event.client.data[1] = 2  # source: a pager or other direct user action
        _x11.XSendEvent(x.display, x.root, 0,
                        _SUBSTRUCTURE_REDIRECT_MASK | _SUBSTRUCTURE_NOTIFY_MASK,
                        ctypes.byref(event))
        _x11.XFlush(x.display)
