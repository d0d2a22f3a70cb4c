"""The few Xlib calls the end-to-end harness needs that no command-line tool offers:
a root background pixmap published as _XROOTPMAP_ID (picom paints the desktop from it),
the owner of a selection (is the compositor running?), a window manager close request
(_NET_CLOSE_WINDOW, what a title bar's close button sends), and looks at a window that never
fail on a race with the window manager: a window or frame that vanished between two requests
reads as gone, not as an error."""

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

# Xlib's default handler ends the process on any protocol error; a window the window manager
# destroys while a test looks at it (its frame, during a hide) must read as gone instead.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_errors = []


@_ERROR_HANDLER
def _note_error(_display, _event):
    _errors.append(True)
    return 0


_x11.XSetErrorHandler(_note_error)

_XA_PIXMAP = 20
_XA_WINDOW = 33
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


def set_active_window(display_name, window):
    """Names a window as the active one on the root window, as a window manager would."""
    with _Connection(display_name) as x:
        value = ctypes.c_ulong(window)
        _x11.XChangeProperty(x.display, x.root, x.atom("_NET_ACTIVE_WINDOW"), _XA_WINDOW, 32,
                             _PROP_MODE_REPLACE, ctypes.byref(value), 1)
        _x11.XSync(x.display, 0)


class _Image(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


_ALL_PLANES = (1 << 64) - 1 if ctypes.sizeof(ctypes.c_ulong) == 8 else (1 << 32) - 1
_Z_PIXMAP = 2
_x11.XGetImage.restype = ctypes.POINTER(_Image)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong)]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                              ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                              ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_IS_VIEWABLE = 2
_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(_WindowAttributes)]


class Screen:
    """One open connection for quick looks at the screen, many times a second: a window's
    place on the root and the screen's pixels in a rectangle."""

    def __init__(self, display_name):
        self._connection = _Connection(display_name)
        self._display = self._connection.display

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._connection.__exit__()

    def window_rect(self, window):
        """(x, y, width, height) of a window on the root, or None once it is gone."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not _x11.XGetGeometry(self._display, window, ctypes.byref(root), ctypes.byref(x),
                                 ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                                 ctypes.byref(border), ctypes.byref(depth)):
            return None
        child = ctypes.c_ulong()
        # Asked of the window itself, never of the frame around it, which the window
        # manager may destroy at any moment.
        if not _x11.XTranslateCoordinates(self._display, window, self._connection.root, 0, 0,
                                          ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)):
            return None
        return (x.value, y.value, width.value, height.value)

    def viewable(self, window):
        """Whether the window and every window above it are mapped: False once it is gone."""
        attributes = _WindowAttributes()
        if not _x11.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
            return False
        return attributes.map_state == _IS_VIEWABLE

    def grab(self, x, y, width, height):
        """The screen's colours in the rectangle, kept raw so that many can be taken a
        second; looked at later through Grab.pixel."""
        image = _x11.XGetImage(self._display, self._connection.root, x, y, width, height,
                               _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            info = image.contents
            if info.bits_per_pixel != 32:
                raise RuntimeError(f"unexpected {info.bits_per_pixel} bits per pixel")
            raw = ctypes.string_at(info.data, info.bytes_per_line * info.height)
            return Grab(raw, info.width, info.height, info.bytes_per_line)
        finally:
            _x11.XFree(image.contents.data)
            _x11.XFree(image)


class Grab:
    """A rectangle of the screen in the X server's little-endian 32-bit layout."""

    def __init__(self, raw, width, height, stride):
        self.raw, self.width, self.height, self._stride = raw, width, height, stride

    def pixel(self, x, y):
        at = y * self._stride + 4 * x
        blue, green, red = self.raw[at], self.raw[at + 1], self.raw[at + 2]
        return (red, green, blue)


class _Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


_xext = ctypes.CDLL("libXext.so.6")
_xext.XShapeGetRectangles.restype = ctypes.POINTER(_Rectangle)
_xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
_SHAPE_BOUNDING = 0
_SHAPE_INPUT = 2


def _shape(display_name, window, kind):
    with _Connection(display_name) as x:
        count, ordering = ctypes.c_int(), ctypes.c_int()
        rectangles = _xext.XShapeGetRectangles(x.display, window, kind,
                                               ctypes.byref(count), ctypes.byref(ordering))
        try:
            return [(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height)
                    for i in range(count.value)]
        finally:
            if rectangles:
                _x11.XFree(rectangles)


def input_shape(display_name, window):
    """The rectangles of a window's input shape, (x, y, width, height) from its top-left
    corner: where it takes the pointer. A window never shaped gives one rectangle of its size."""
    return _shape(display_name, window, _SHAPE_INPUT)


def bounding_shape(display_name, window):
    """The rectangles of a window's bounding shape, as input_shape gives them: where it is
    drawn at all."""
    return _shape(display_name, window, _SHAPE_BOUNDING)
