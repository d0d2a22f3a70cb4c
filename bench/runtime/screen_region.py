"""Reads a window's place and a rectangle of the screen straight from the X server, fast
enough to poll every few milliseconds (a whole-screen PNG takes a tenth of a second)."""

import ctypes

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XDestroyImage.argtypes = [ctypes.c_void_p]
_x11.XGetGeometry.restype = ctypes.c_int
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                              ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                              ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
_x11.XTranslateCoordinates.restype = ctypes.c_int
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong)]

_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF
# A window that vanished between two polls must not end the benchmark.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
    lambda display, event: 0)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """One connection to a display; close it when done."""

    def __init__(self, display):
        _x11.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, ctypes.c_void_p))
        self._display = _x11.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError(f"cannot open display {display}")
        self._root = _x11.XDefaultRootWindow(self._display)

    def close(self):
        _x11.XCloseDisplay(self._display)

    def geometry(self, window):
        """(x, y, width, height) of the window on the screen, or None once it is gone."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        if not _x11.XGetGeometry(self._display, window, ctypes.byref(root), ctypes.byref(x),
                                 ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                                 ctypes.byref(border), ctypes.byref(depth)):
            return None
        child = ctypes.c_ulong()
        if not _x11.XTranslateCoordinates(self._display, window, self._root, 0, 0,
                                          ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)):
            return None
        return (x.value, y.value, width.value, height.value)

    def count_unlike(self, left, top, width, height, colour, tolerance=0):
        """How many pixels of the rectangle differ from an (r, g, b) colour by more than
        `tolerance`, summed over the three channels."""
        image_pointer = _x11.XGetImage(self._display, self._root, left, top, width, height,
                                       _ALL_PLANES, _Z_PIXMAP)
        if not image_pointer:
            return 0
        try:
            image = _XImage.from_address(image_pointer)
            if image.bits_per_pixel != 32:
                raise RuntimeError(f"a {image.bits_per_pixel}-bit screen is not supported")
            r, g, b = colour
            wanted = (r << 16) | (g << 8) | b
            raw = ctypes.string_at(image.data, image.bytes_per_line * height)
            rows = memoryview(raw).cast("I")
            per_row = image.bytes_per_line // 4
            unlike = 0
            for y in range(height):
                start = y * per_row
                for pixel in rows[start:start + width]:
                    if tolerance == 0:
                        unlike += pixel & 0xFFFFFF != wanted
                    else:
                        unlike += (abs((pixel >> 16 & 0xFF) - r) + abs((pixel >> 8 & 0xFF) - g) +
                                   abs((pixel & 0xFF) - b)) > tolerance
            return unlike
        finally:
            _x11.XDestroyImage(image_pointer)
