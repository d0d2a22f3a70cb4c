"""Packs whose sheets the test draws itself, so that what the screen shows can be told apart
frame by frame: PNG writing, sheets of solid frames, and a pack file around them."""

import json
import os
import struct
import zipfile
import zlib

SHEET_SIDE = 1024
CELL = 256

# Sixteen colours far apart from each other and from the desktop's blue, one per frame.
FRAME_COLOURS = [
    (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0),
    (255, 0, 255), (0, 255, 255), (255, 128, 0), (128, 0, 255),
    (0, 128, 0), (128, 0, 0), (255, 255, 255), (0, 0, 0),
    (128, 128, 0), (0, 128, 255), (255, 128, 128), (128, 255, 128),
]


def png(width, height, rows):
    """An 8-bit RGBA PNG of the given rows (bytes of width * 4 each)."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def solid_frames_sheet(colours=FRAME_COLOURS, inset=32):
    """A sheet whose frame k is a square of colours[k], opaque, `inset` sheet pixels in from
    its cell's edges, on transparency."""
    rows = []
    for y in range(SHEET_SIDE):
        row_of_cells = y // CELL
        inside = inset <= y % CELL < CELL - inset
        row = bytearray()
        for column in range(4):
            clear = bytes(4 * inset)
            if inside:
                colour = bytes(colours[row_of_cells * 4 + column]) + b"\xff"
                row += clear + colour * (CELL - 2 * inset) + clear
            else:
                row += bytes(4 * CELL)
        rows.append(row)
    return png(SHEET_SIDE, SHEET_SIDE, rows)


def noise_sheet(seed):
    """A sheet of random pixels: it hardly compresses, so its file is about 4 MB."""
    randomness = bytearray(os.urandom(SHEET_SIDE * SHEET_SIDE * 4))
    randomness[0] = seed & 0xFF
    return png(SHEET_SIDE, SHEET_SIDE,
               (randomness[y * SHEET_SIDE * 4:(y + 1) * SHEET_SIDE * 4] for y in range(SHEET_SIDE)))


def write_pack(path, sprites, durations=None, actions=()):
    """A pack with the given state sheets ({"idle": png bytes, ...}) and custom actions
    ([(id, png bytes), ...], each a 1000 ms loop, or (id, png bytes, playback, duration_ms))."""
    manifest = {"schema_version": "1.0", "package_name": "drawn", "display_name": "Drawn"}
    if durations:
        manifest["loop_durations_ms"] = durations
    actions = [(action, data, *(timing or ("loop", 1000))) for action, data, *timing in actions]
    manifest["custom_actions"] = [
        {"id": action, "display_name": action, "playback": playback, "duration_ms": duration,
         "sprite_path": f"sprites/actions/{action}.png"}
        for action, _, playback, duration in actions]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as pack:
        pack.writestr("manifest.json", json.dumps(manifest))
        for state, data in sprites.items():
            pack.writestr(f"sprites/{state}.png", data)
        for action, data, _, _ in actions:
            pack.writestr(f"sprites/actions/{action}.png", data)
    return path


def block_sheet(left, top, right, bottom, colour=(255, 0, 0)):
    """A sheet whose every frame is an opaque block of one colour from (left, top) up to
    (right, bottom) within its cell, sheet pixels, on transparency."""
    rows = []
    clear = bytes(4)
    for y in range(SHEET_SIDE):
        inside = top <= y % CELL < bottom
        cell = bytearray()
        for x in range(CELL):
            cell += bytes(colour) + b"\xff" if inside and left <= x < right else clear
        rows.append(cell * 4)
    return png(SHEET_SIDE, SHEET_SIDE, rows)
