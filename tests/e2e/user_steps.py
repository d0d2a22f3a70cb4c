"""What a user does to the pet, and what they see of it, for the user_*_test.py stories.

Everything here goes through the real window: presses are xdotool clicks at the on-screen
position of what the page shows, the file is picked in the real file chooser, and the
character is looked for in screenshots. The probe only finds where things are and reads
what the page says (texts, checkbox states, stored values); it never presses anything.

When LUMO_SCREENSHOT_DIR names a folder, the stories also save the README's pictures of
the pet and of the open panel there (docs/screenshots in this repository).
"""

import json
import math
import os
import shutil
import subprocess
import time
import zipfile

from harness import BACKGROUND, SCREEN_HEIGHT, SCREEN_WIDTH, Image, sample_pack_path

PET_SIZE = (224, 224)
EMPTY_PANEL_SIZE = (260, 580)
# While no pack is loaded and the panel is closed, a small badge stands where the pet would.
PLACEHOLDER_SIZE = (72, 72)
PACK_PANEL_SIZE = (260, 650)
SCREEN_MARGIN = 8
DIALOG_TITLE = "匯入 LumoPack"
# Where the 160 x 160 sprite box sits in the window: centred in the 224 stage, which is
# itself centred at the top of the page, 4 below the top edge when the panel is open.
SPRITE_BOX = {False: (32, 32), True: (50, 36)}
SPRITE_BOX_SIZE = 160
# The sample character fills a good part of its frame; a page that drew nothing, or only a
# shadow, stays far below this.
CHARACTER_SHARE = 0.12
# The card's colour over the desktop's blue, where no text or control covers it.
PANEL_CARD = (0x17, 0x21, 0x1B)
# Mean difference per colour channel between the screen and a frame, over the frame's
# solid pixels: the frame on show stays near 2, any frame of another sheet beyond 15.
DRAWN_LIKENESS = 6

# The element is located by a script expression; the answer says where it is in page
# pixels and which part of the window shows it (the panel scrolls on its own).
_BOX_OF = """
const element = %s;
if (!element) return null;
const box = element.getBoundingClientRect();
const panel = element.closest('.panel');
const view = panel ? panel.getBoundingClientRect() : {top: 0, bottom: innerHeight};
return {left: box.left, top: box.top, width: box.width, height: box.height,
        viewTop: Math.max(0, view.top), viewBottom: Math.min(innerHeight, view.bottom),
        panelX: panel ? view.left + view.width / 2 : null};
"""


def require_sample_pack(test):
    if sample_pack_path() is None:
        test.skipTest("needs the sample pack (target lumo-sample-pack)")


def sample_copy(desktop, name="lumo-sample.lumopack.zip"):
    """Puts the sample pack in the user's home, where a user would keep a download."""
    path = os.path.join(desktop.env["HOME"], name)
    shutil.copyfile(sample_pack_path(), path)
    return path


def sample_manifest():
    with zipfile.ZipFile(sample_pack_path()) as pack:
        return json.loads(pack.read("manifest.json"))


def pack_with_manifest(desktop, name, **changes):
    """A copy of the sample pack whose manifest.json has some members replaced."""
    path = os.path.join(desktop.env["HOME"], name)
    with zipfile.ZipFile(sample_pack_path()) as source, \
            zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for entry in source.infolist():
            data = source.read(entry)
            if entry.filename == "manifest.json":
                manifest = json.loads(data)
                manifest.update(changes)
                data = json.dumps(manifest, ensure_ascii=False, indent=2).encode("utf-8")
            target.writestr(entry.filename, data)
    return path


def element(selector, text=None):
    """A script expression for the first element matching the selector and exact text."""
    return (f"[...document.querySelectorAll({json.dumps(selector)})].find((e) => "
            f"{json.dumps(text)} === null || e.textContent.trim() === {json.dumps(text)})")


def checkbox(title):
    """A script expression for the checkbox of the settings row with this title."""
    return ("[...document.querySelectorAll('label.setting-row')].find((r) => r.querySelector("
            f"'.setting-title').textContent === {json.dumps(title)})"
            "?.querySelector('input[type=checkbox]')")


def find(pet, expression):
    """Where the element is, in page pixels, or None when the page does not show it."""
    return pet.run_script(_BOX_OF % expression)


def text_of(pet, selector):
    return pet.run_script(
        f"const e = document.querySelector({json.dumps(selector)}); "
        "return e ? e.textContent : null")


def checkbox_state(pet, title):
    """Whether the settings row with this title is ticked, or None when there is none."""
    return pet.run_script(f"return {checkbox(title)}?.checked ?? null")


def stored(pet, key):
    return pet.run_script(f"return localStorage.getItem({json.dumps(key)})")


def sprite_class(pet):
    return pet.run_script(
        "const e = document.querySelector('.sprite'); return e ? e.className : null")


# Once shown, the panel stays in the page; closed, it carries this class.
OPEN_PANEL = ".panel:not(.panel-closed)"


def panel_open(pet):
    return pet.run_script(f"return document.querySelector('{OPEN_PANEL}') !== null")


def wait_for_size(desktop, window, size, timeout=20):
    desktop.wait_until(lambda: desktop.geometry(window)[2:] == size, timeout,
                       f"the window did not become {size[0]} x {size[1]} "
                       f"(it is {desktop.geometry(window)[2:]})")
    return desktop.geometry(window)


def point_at(desktop, x, y):
    """Moves the pointer and waits until it is there (xdotool's --sync alone would wait
    for ever when the pointer already stands on the spot)."""
    here = desktop.xdotool("getmouselocation", "--shell")
    if f"X={x}\nY={y}\n" not in here:
        desktop.xdotool("mousemove", "--sync", str(x), str(y))


def screen_spot(origin, page, scale):
    """The screen pixel that shows a page pixel: the middle one of its square at scale 2."""
    return origin + page * scale + scale // 2


def reveal(desktop, pet, window, expression, timeout=15, scale=1):
    """Scrolls the panel with the mouse wheel until the element lies wholly in view and has
    stopped moving. The web view takes the wheel late on a busy machine and then scrolls
    smoothly for a while, so a look counts only once the box has left where it stood before
    the wheel turned and has then stayed put for half a second. `scale` is the window's GDK
    scale: screen pixels per page pixel."""
    looks = []
    before_wheel = []

    def settled_in_view():
        box = find(pet, expression)
        now = time.monotonic()
        if before_wheel and box == before_wheel[0] and now - before_wheel[1] < 5:
            return False
        before_wheel.clear()
        if box is None or not looks or box != looks[0]:
            looks[:] = [box, now]
            return False
        if now - looks[1] < 0.5:
            return False
        if box["top"] >= box["viewTop"] and box["top"] + box["height"] <= box["viewBottom"]:
            return True
        if box["panelX"] is None:
            raise AssertionError(f"{expression} lies outside the window")
        x, y, _, _ = desktop.geometry(window)
        wheel = "5" if box["top"] + box["height"] > box["viewBottom"] else "4"
        middle = (box["viewTop"] + box["viewBottom"]) / 2
        point_at(desktop, screen_spot(x, round(box["panelX"]), scale),
                 screen_spot(y, round(middle), scale))
        desktop.xdotool("click", wheel)
        before_wheel[:] = [box, time.monotonic()]
        looks.clear()
        return False

    desktop.wait_until(settled_in_view, timeout, f"{expression} never came into view")
    return looks[0]


def spot_in(start, length, share):
    """The screen pixel at `share` of the way across a run of pixels (0.5: the middle one)."""
    first, last = math.ceil(start), math.ceil(start + length) - 1
    return max(first, min(last, math.floor(start + length * share)))


def click(desktop, pet, window, expression, across=0.5, scale=1):
    """Clicks what the page shows, `across` of the way from its left edge (the middle by
    default), scrolling it into view first; gives the page point it clicked."""
    spot = []

    def ready():
        # On a loaded machine the panel may still be scrolling after the box looked settled;
        # the press waits until the page finds the element itself under the spot.
        box = reveal(desktop, pet, window, expression, scale=scale)
        spot[:] = [spot_in(box["left"], box["width"], across),
                   spot_in(box["top"], box["height"], 0.5)]
        return pet.run_script(f"return !!({expression})?.contains(document.elementFromPoint("
                              f"{spot[0]} + 0.5, {spot[1]} + 0.5))")

    desktop.wait_until(ready, 30, f"{expression} never stood still under the pointer")
    x, y, _, _ = desktop.geometry(window)
    point_at(desktop, screen_spot(x, spot[0], scale), screen_spot(y, spot[1], scale))
    desktop.xdotool("click", "1")
    return spot[0], spot[1]


def hit_at(pet, point):
    """What the page finds under a page point, as tag.class."""
    return pet.run_script(
        f"const e = document.elementFromPoint({point[0]} + 0.5, {point[1]} + 0.5); "
        "return e ? `${e.tagName.toLowerCase()}.${e.className}` : null")


def click_character(desktop, window, button, scale=1, size=PET_SIZE):
    x, y, _, _ = desktop.geometry(window)
    point_at(desktop, x + size[0] * scale // 2, y + size[1] * scale // 2)
    desktop.xdotool("click", button)


def drag_window(desktop, pet, window, target_x, target_y, grab=(PET_SIZE[0] // 2, PET_SIZE[1] // 2)):
    """Picks the pet up at the window point `grab` (the middle of its character by default)
    and carries the window until its top-left corner stands at the target; gives once the pet
    has been put down."""
    start = desktop.geometry(window)
    grab_x, grab_y = start.x + grab[0], start.y + grab[1]
    point_at(desktop, grab_x, grab_y)
    desktop.xdotool("mousedown", "1")
    try:
        point_at(desktop, grab_x + 10, grab_y + 10)
        desktop.wait_until(lambda: sprite_class(pet) == "sprite sprite-dragging", 10,
                           "the pet was not picked up")
        # The page shows the pet picked up a moment before the window system takes the
        # drag over (the host may still be preparing the dragging sheet), and the window
        # follows only the motion that comes after: a hand that goes on moving a pixel
        # to and fro, as a user's does, finds the moment.
        wiggle = [0]

        def handed_over():
            wiggle[0] ^= 1
            point_at(desktop, grab_x + 10 + wiggle[0], grab_y + 10)
            return desktop.geometry(window)[:2] != start[:2]

        desktop.wait_until(handed_over, 10, "the window system never took the drag over")
        offset_x, offset_y = _settled_offset(desktop, window, grab_x + 10 + wiggle[0], grab_y + 10)
        held = desktop.geometry(window)
        steps = 12
        for step in range(1, steps + 1):
            x = held.x + (target_x - held.x) * step // steps
            y = held.y + (target_y - held.y) * step // steps
            point_at(desktop, x + offset_x, y + offset_y)
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == (x, y), 10,
                               f"the window did not follow the pointer to {(x, y)} "
                               f"(it stands at {desktop.geometry(window)[:2]})")
    finally:
        desktop.xdotool("mouseup", "1")
    desktop.wait_until(lambda: sprite_class(pet) == "sprite sprite-idle", 10,
                       "the pet was not put down")


def _settled_offset(desktop, window, x, y):
    """Where the pointer holds the window being dragged, relative to its top-left corner.

    The window keeps the pointer where it held the pet when the drag began, but just after
    the drag begins mutter moves it one motion event late: the window may still show the
    pointer's place before the last one. Moves down by different lengths tell: the offset
    counts once two in a row give the same one."""
    place = desktop.geometry(window)[:2]
    offsets = []
    for step in (3, 5, 3, 5, 3, 5):
        y += step
        point_at(desktop, x, y)
        desktop.wait_until(lambda: desktop.geometry(window)[:2] != place, 10,
                           f"the window did not follow the pointer down to {(x, y)}")
        place = desktop.geometry(window)[:2]
        offsets.append((x - place[0], y - place[1]))
        if len(offsets) > 1 and offsets[-1] == offsets[-2]:
            return offsets[-1]
    raise AssertionError(f"the window never settled under the pointer: offsets {offsets}")


def dialogs(desktop):
    return desktop.run(["xdotool", "search", "--onlyvisible", "--name", DIALOG_TITLE],
                       check=False).split()


def pick_in_file_chooser(desktop, path):
    """Puts the path into the file chooser that the page has opened, and confirms it."""
    found = []

    def shown():
        found[:] = dialogs(desktop)
        return bool(found)

    desktop.wait_until(shown, 20, f"no file chooser titled {DIALOG_TITLE!r} appeared")
    desktop.xdotool("windowactivate", "--sync", found[0])
    desktop.xdotool("key", "--clearmodifiers", "ctrl+l")
    desktop.paste(path)
    desktop.xdotool("key", "Return")
    desktop.wait_until(lambda: not dialogs(desktop), 20, "the file chooser did not close")


def import_pack(desktop, pet, window, button_text, path, scale=1):
    click(desktop, pet, window, element("button", button_text), scale=scale)
    pick_in_file_chooser(desktop, path)


def inside_screen(geometry, scale=1):
    x, y, width, height = geometry
    margin = SCREEN_MARGIN * scale
    return (x >= margin and y >= margin and
            x + width <= SCREEN_WIDTH - margin and
            y + height <= SCREEN_HEIGHT - margin)


def placed_for_panel(before, size):
    """Where a window at `before` must stand once it has grown to `size` for the panel."""
    width, height = size
    x = max(SCREEN_MARGIN, min(before.x, SCREEN_WIDTH - SCREEN_MARGIN - width))
    y = max(SCREEN_MARGIN, min(before.y, SCREEN_HEIGHT - SCREEN_MARGIN - height))
    return (x, y, width, height)


class Shot:
    """One screenshot of the whole screen, kept on disk so that parts of it can be saved."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.image = Image.from_png(f.read())

    def pixel(self, x, y):
        return self.image.pixel(x, y)

    def save_crop(self, geometry, margin, name):
        """Saves the window plus a margin of desktop around it, as a small PNG, when the
        pictures are asked for."""
        folder = os.environ.get("LUMO_SCREENSHOT_DIR")
        if not folder:
            return
        x, y, width, height = geometry
        left, top = max(0, x - margin), max(0, y - margin)
        right = min(SCREEN_WIDTH, x + width + margin)
        bottom = min(SCREEN_HEIGHT, y + height + margin)
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["convert", self.path, "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", "-strip",
                        "-define", "png:compression-level=9",
                        f"png24:{os.path.join(folder, name)}"], check=True, timeout=30)


def shoot(desktop):
    path = os.path.join(desktop.folder, "user-shot.png")
    desktop.run(["import", "-window", "root", "-depth", "8", f"png24:{path}"])
    return Shot(path)


def still_shot(desktop, window, accept, timeout=30, message="the screen never showed it",
               pet=None):
    """A screenshot taken while the window stood still (and, given the pet, while its sprite
    stayed the same), once `accept(shot, geometry)` holds."""
    taken = []

    def now():
        return desktop.geometry(window), sprite_class(pet) if pet else None

    def accepted():
        before = now()
        shot = shoot(desktop)
        if now() != before:
            return False
        taken[:] = [shot, before[0]]
        return accept(shot, before[0])

    desktop.wait_until(accepted, timeout, message)
    return taken[0], taken[1]


def character_pixels(shot, geometry, panel_is_open=False):
    """How many pixels of the sprite box differ from the desktop behind the window."""
    left, top = SPRITE_BOX[panel_is_open]
    count = 0
    for y in range(geometry.y + top, geometry.y + top + SPRITE_BOX_SIZE):
        for x in range(geometry.x + left, geometry.x + left + SPRITE_BOX_SIZE):
            if shot.pixel(x, y) != BACKGROUND:
                count += 1
    return count


def shows_character(shot, geometry, panel_is_open=False):
    return character_pixels(shot, geometry, panel_is_open) >= \
        CHARACTER_SHARE * SPRITE_BOX_SIZE * SPRITE_BOX_SIZE


class SampleSheets:
    """The sample's four state sheets as the page draws them, to tell which sheet and frame
    a screenshot shows. Only each frame's solid inner pixels are compared: edges are left
    out, since scaling blends them with the background differently."""

    STATES = ("idle", "walking", "sleeping", "dragging")

    def __init__(self):
        with zipfile.ZipFile(sample_pack_path()) as pack:
            self._frames = {state: _solid_pixels(pack.read(f"sprites/{state}.png"))
                            for state in self.STATES}

    def closest(self, shot, geometry, panel_is_open=False):
        """(state, frame, mean colour difference) of the frame nearest to the screen."""
        left, top = SPRITE_BOX[panel_is_open]
        x0, y0 = geometry.x + left, geometry.y + top
        best = None
        for state, frames in self._frames.items():
            for index, solid in enumerate(frames):
                total = 0
                for x, y, colour in solid:
                    seen = shot.pixel(x0 + x, y0 + y)
                    total += abs(seen[0] - colour[0]) + abs(seen[1] - colour[1]) + \
                        abs(seen[2] - colour[2])
                difference = total / (3 * len(solid))
                if best is None or difference < best[2]:
                    best = (state, index, difference)
        return best


def idle_mismatch(sheets, shot, geometry, panel_is_open=False):
    """None when the sprite box shows a frame of the idle sheet, else what it shows."""
    state, frame, difference = sheets.closest(shot, geometry, panel_is_open)
    if state == "idle" and difference < DRAWN_LIKENESS:
        return None
    return f"frame {frame} of {state} is the closest, {difference:.1f} apart"


def _solid_pixels(png):
    side = 4 * SPRITE_BOX_SIZE
    raw = subprocess.run(["convert", "png:-", "-resize", f"{side}x{side}", "-depth", "8",
                          "rgba:-"], input=png, capture_output=True, check=True,
                         timeout=60).stdout
    alpha = raw[3::4]
    frames = []
    for row in range(4):
        for column in range(4):
            left, top = column * SPRITE_BOX_SIZE, row * SPRITE_BOX_SIZE
            solid = []
            for y in range(1, SPRITE_BOX_SIZE - 1):
                for x in range(1, SPRITE_BOX_SIZE - 1):
                    i = (top + y) * side + left + x
                    if alpha[i] == alpha[i - 1] == alpha[i + 1] == alpha[i - side] == \
                            alpha[i + side] == 255:
                        solid.append((x, y, raw[i * 4:i * 4 + 3]))
            frames.append(solid)
    return frames


def panel_drawn(shot, geometry, bottom=None):
    """Whether the card shows under the stage in its own dark green: its left padding holds
    no text, so it has that colour all the way down (to 20 above the window's foot, or above
    `bottom`, the card's own foot in page pixels, for a card shorter than its room)."""
    foot = geometry.height - 20 if bottom is None else bottom - 20
    return all(sum(abs(a - b) for a, b in zip(shot.pixel(geometry.x + 13, geometry.y + y),
                                               PANEL_CARD)) <= 24
               for y in range(250, foot, 10))


def corner_points(geometry, inset=2):
    x, y, width, height = geometry
    return [(x + inset, y + inset), (x + width - 1 - inset, y + inset),
            (x + inset, y + height - 1 - inset), (x + width - 1 - inset, y + height - 1 - inset)]
