"""The end-to-end tests' one binding of libX11 (and of libXext's shape requests), shared with
witness_window.py, and the few Xlib calls the harness needs that no command-line tool offers:
a root background pixmap published as _XROOTPMAP_ID (picom paints the desktop from it),
the owner of a selection (is the compositor running?), a window manager close request
(_NET_CLOSE_WINDOW, what a title bar's close button sends), and looks at a window that never
fail on a race with the window manager: a window or frame that vanished between two requests
reads as gone, not as an error."""

import ctypes


class ClientMessage(ctypes.Structure):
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


class PointerEvent(ctypes.Structure):
    # XButtonEvent and XMotionEvent share this beginning.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("root", ctypes.c_ulong), ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("x_root", ctypes.c_int),
                ("y_root", ctypes.c_int), ("state", ctypes.c_uint), ("button", ctypes.c_uint)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pointer", PointerEvent), ("client", ClientMessage),
                ("pad", ctypes.c_long * 24)]


class SetAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]


class SizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int), ("rest", ctypes.c_int * 13)]


class Image(ctypes.Structure):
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


class WindowAttributes(ctypes.Structure):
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


class Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_ulong]
x11.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XLowerWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x11.XSetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x11.XCreatePixmap.restype = ctypes.c_ulong
x11.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
x11.XCreateGC.restype = ctypes.c_void_p
x11.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
x11.XFreeGC.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
x11.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
x11.XSetWindowBackgroundPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XSetCloseDownMode.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.POINTER(Image)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_ulong)]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                             ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                             ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                     ctypes.POINTER(WindowAttributes)]
x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_int)]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
x11.XSetErrorHandler.restype = ctypes.c_void_p

xext = ctypes.CDLL("libXext.so.6")
xext.XShapeGetRectangles.restype = ctypes.POINTER(Rectangle)
xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]

XA_ATOM = 4
XA_PIXMAP = 20
XA_WINDOW = 33
PROP_MODE_REPLACE = 0
RETAIN_PERMANENT = 1
BUTTON_PRESS = 4
MOTION_NOTIFY = 6
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
BUTTON_PRESS_MASK = 1 << 2
POINTER_MOTION_MASK = 1 << 6
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
CW_OVERRIDE_REDIRECT = 1 << 9
US_POSITION = 1 << 0
US_SIZE = 1 << 1
ALL_PLANES = (1 << 64) - 1 if ctypes.sizeof(ctypes.c_ulong) == 8 else (1 << 32) - 1
Z_PIXMAP = 2
IS_VIEWABLE = 2
POINTER_ROOT = 1
SHAPE_BOUNDING = 0
SHAPE_INPUT = 2

# Xlib's default handler ends the process on any protocol error; a window the window manager
# destroys while a test looks at it (its frame, during a hide) must read as gone instead. Set
# as each connection opens rather than on import, so that the witness window keeps the default.
_errors = []


@ERROR_HANDLER
def _note_error(_display, _event):
    _errors.append(True)
    return 0


class _Connection:
    def __init__(self, display_name):
        x11.XSetErrorHandler(_note_error)
        self.display = x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = x11.XDefaultRootWindow(self.display)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        x11.XCloseDisplay(self.display)

    def atom(self, name):
        return x11.XInternAtom(self.display, name.encode(), 0)


def set_root_background(display_name, width, height, tiles):
    """Paints the root window from a pixmap and publishes it as _XROOTPMAP_ID.
    tiles: list of (x, y, width, height, 0xRRGGBB) rectangles, painted in order."""
    with _Connection(display_name) as x:
        depth = x11.XDefaultDepth(x.display, x11.XDefaultScreen(x.display))
        pixmap = x11.XCreatePixmap(x.display, x.root, width, height, depth)
        gc = x11.XCreateGC(x.display, pixmap, 0, None)
        for left, top, w, h, colour in tiles:
            x11.XSetForeground(x.display, gc, colour)
            x11.XFillRectangle(x.display, pixmap, gc, left, top, w, h)
        x11.XFreeGC(x.display, gc)
        x11.XSetWindowBackgroundPixmap(x.display, x.root, pixmap)
        x11.XClearWindow(x.display, x.root)
        value = ctypes.c_ulong(pixmap)
        x11.XChangeProperty(x.display, x.root, x.atom("_XROOTPMAP_ID"), XA_PIXMAP, 32,
                            PROP_MODE_REPLACE, ctypes.byref(value), 1)
        # The pixmap must outlive this connection.
        x11.XSetCloseDownMode(x.display, RETAIN_PERMANENT)
        x11.XSync(x.display, 0)


def selection_owned(display_name, selection):
    with _Connection(display_name) as x:
        return x11.XGetSelectionOwner(x.display, x.atom(selection)) != 0


def request_close(display_name, window):
    """Asks the window manager to close a window, as its close button would."""
    with _Connection(display_name) as x:
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.send_event = 1
        event.client.window = window
        event.client.message_type = x.atom("_NET_CLOSE_WINDOW")
        event.client.format = 32
        event.client.data[0] = 0
        event.client.data[1] = 2  # source: a pager or other direct user action
        x11.XSendEvent(x.display, x.root, 0,
                       SUBSTRUCTURE_REDIRECT_MASK | SUBSTRUCTURE_NOTIFY_MASK,
                       ctypes.byref(event))
        x11.XFlush(x.display)


def set_active_window(display_name, window):
    """Names a window as the active one on the root window, as a window manager would."""
    with _Connection(display_name) as x:
        value = ctypes.c_ulong(window)
        x11.XChangeProperty(x.display, x.root, x.atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32,
                            PROP_MODE_REPLACE, ctypes.byref(value), 1)
        x11.XSync(x.display, 0)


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
        if not x11.XGetGeometry(self._display, window, ctypes.byref(root), ctypes.byref(x),
                                ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                                ctypes.byref(border), ctypes.byref(depth)):
            return None
        child = ctypes.c_ulong()
        # Asked of the window itself, never of the frame around it, which the window
        # manager may destroy at any moment.
        if not x11.XTranslateCoordinates(self._display, window, self._connection.root, 0, 0,
                                         ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)):
            return None
        return (x.value, y.value, width.value, height.value)

    def viewable(self, window):
        """Whether the window and every window above it are mapped: False once it is gone."""
        attributes = WindowAttributes()
        if not x11.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
            return False
        return attributes.map_state == IS_VIEWABLE

    def has_keyboard(self, window):
        """Whether the X server's keyboard focus (XGetInputFocus) lies in the window: on it or
        on a window inside it, as a toolkit may put it."""
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        x11.XGetInputFocus(self._display, ctypes.byref(focus), ctypes.byref(revert))
        inside = focus.value
        while inside not in (0, POINTER_ROOT, self._connection.root):
            if inside == window:
                return True
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            if not x11.XQueryTree(self._display, inside, ctypes.byref(root), ctypes.byref(parent),
                                  ctypes.byref(children), ctypes.byref(count)):
                return False
            if children:
                x11.XFree(children)
            inside = parent.value
        return False

    def grab(self, x, y, width, height):
        """The screen's colours in the rectangle, kept raw so that many can be taken a
        second; looked at later through Grab.pixel."""
        image = x11.XGetImage(self._display, self._connection.root, x, y, width, height,
                              ALL_PLANES, Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            info = image.contents
            if info.bits_per_pixel != 32:
                raise RuntimeError(f"unexpected {info.bits_per_pixel} bits per pixel")
            raw = ctypes.string_at(info.data, info.bytes_per_line * info.height)
            return Grab(raw, info.width, info.height, info.bytes_per_line)
        finally:
            x11.XFree(image.contents.data)
            x11.XFree(image)


class Grab:
    """A rectangle of the screen in the X server's little-endian 32-bit layout."""

    def __init__(self, raw, width, height, stride):
        self.raw, self.width, self.height, self._stride = raw, width, height, stride

    def pixel(self, x, y):
        at = y * self._stride + 4 * x
        blue, green, red = self.raw[at], self.raw[at + 1], self.raw[at + 2]
        return (red, green, blue)


def _shape(display_name, window, kind):
    with _Connection(display_name) as x:
        count, ordering = ctypes.c_int(), ctypes.c_int()
        rectangles = xext.XShapeGetRectangles(x.display, window, kind,
                                              ctypes.byref(count), ctypes.byref(ordering))
        try:
            return [(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height)
                    for i in range(count.value)]
        finally:
            if rectangles:
                x11.XFree(rectangles)


def input_shape(display_name, window):
    """The rectangles of a window's input shape, (x, y, width, height) from its top-left
    corner: where it takes the pointer. A window never shaped gives one rectangle of its size."""
    return _shape(display_name, window, SHAPE_INPUT)


def bounding_shape(display_name, window):
    """The rectangles of a window's bounding shape, as input_shape gives them: where it is
    drawn at all."""
    return _shape(display_name, window, SHAPE_BOUNDING)
