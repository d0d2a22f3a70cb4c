"""What the user must see stays in view: the reason a load failed, shown without scrolling
after a start from a deleted pack and after a failed import (also once the panel is closed
and opened again); every button of the panel within reach on a low, scaled screen, down to
the exit button; no black or grey in the window while it grows for the panel; and the panel,
opened and then scrolled to show an error, shows its rows and nothing else: nothing an
earlier paint left behind, no part left unpainted."""

import os
import time
import unittest

from harness import (BACKGROUND, SCREEN_HEIGHT, SCREEN_WIDTH, Desktop, player_path, require_probe,
                     run_tests, started_pet)
from user_steps import (EMPTY_PANEL_SIZE, PACK_PANEL_SIZE, PET_SIZE, click, click_character,
                        dialogs, element, find, inside_screen, pack_with_manifest,
                        panel_open, pick_in_file_chooser, point_at, require_sample_pack, reveal,
                        sample_copy, text_of, wait_for_size)
import xlib

MISSING_TEXT = "找不到 LumoPack 檔案，請重新匯入。"
FUTURE_VERSION_TEXT = "目前只支援 LumoPack 1.x，這份角色包是 2.0"
ERROR = ".error-message"
ERROR_TEXT = f"document.querySelector('{ERROR}')"
IMPORT_BUTTON = element("button", "匯入 .lumopack.zip")
SCALE = 2
# 1280 x 800 at scale 2 is 640 x 400 logical: the open window is as tall as that less the
# two 8 px margins.
SCALED_PANEL_HEIGHT = SCREEN_HEIGHT // SCALE - 2 * 8


def in_view(box):
    return box is not None and box["viewTop"] <= box["top"] and \
        box["top"] + box["height"] <= box["viewBottom"]


def wait_for_error(desktop, pet, text):
    desktop.wait_until(lambda: text_of(pet, ERROR) == text, 30,
                       f"the panel never showed {text!r} (it shows {text_of(pet, ERROR)!r})")
    assert pet.run_script(f"return document.querySelector('{ERROR}').getAttribute('role')") \
        == "alert"


def open_panel(desktop, window, size, scale=1):
    """Opens the panel with a right click and waits until the grown window stands inside the
    screen, where the page moves it."""
    click_character(desktop, window, "3", scale)
    wait_for_size(desktop, window, size)
    desktop.wait_until(lambda: inside_screen(desktop.geometry(window), scale), 10,
                       f"the grown window was not moved inside the screen: "
                       f"{desktop.geometry(window)}")


def import_file(desktop, pet, window, button_text, path, scale=1):
    """Picks a file through the import button; a loaded machine may take a while to show
    the file chooser."""
    click(desktop, pet, window, element("button", button_text), scale=scale)
    desktop.wait_until(lambda: dialogs(desktop), 60, "no file chooser appeared")
    pick_in_file_chooser(desktop, path)


def grab_window(screen, window):
    """The window's place and what the screen shows of it, or None when it moved or changed
    size while the picture was taken."""
    rect = screen.window_rect(window)
    x, y, width, height = rect
    left, top = max(0, x), max(0, y)
    right, bottom = min(SCREEN_WIDTH, x + width), min(SCREEN_HEIGHT, y + height)
    picture = screen.grab(left, top, right - left, bottom - top)
    if screen.window_rect(window) != rect:
        return None
    return rect, (left - x, top - y), picture


def black_or_grey(shot, settled, step=2):
    """How many pixels of the part the window grew by are black or grey where the settled
    panel is not: colourless pixels that are neither the desktop nor the panel's own text.
    Every `step`-th pixel each way is looked at."""
    (rect, (dx, dy), picture), (_, (sx, sy), final) = shot, settled
    count = 0
    for j in range(0, picture.height, step):
        wy = j + dy
        for i in range(0, picture.width, step):
            wx = i + dx
            if wx < PET_SIZE[0] and wy < PET_SIZE[1]:
                continue
            seen = picture.pixel(i, j)
            if seen == BACKGROUND or max(seen) - min(seen) > 6:
                continue
            fx, fy = wx - sx, wy - sy
            if 0 <= fx < final.width and 0 <= fy < final.height and final.pixel(fx, fy) == seen:
                continue
            count += 1
    return count


def panel_scroll(pet):
    return pet.run_script("return document.querySelector('.panel').scrollTop")


def grab_panel(desktop, screen, window, pet):
    """What the screen shows of the open panel, with the panel's place in the window."""
    x, y, _, _ = desktop.geometry(window)
    left, top, right, bottom = (round(v) for v in pet.run_script(_PANEL_VIEW))
    return (left, top), screen.grab(x + left, y + top, right - left, bottom - top)


_PANEL_VIEW = """
const panel = document.querySelector('.panel');
const view = panel.getBoundingClientRect();
return [view.left, Math.max(0, view.top), view.right - (panel.offsetWidth - panel.clientWidth),
        Math.min(innerHeight, view.bottom)];
"""


# Everything the panel paints on its own background, in page pixels: the boxes of its text,
# of every element with a background, a picture or an outline, and the strips of its borders.
_PAINTED = """
const panel = document.querySelector('.panel');
const boxes = [];
const add = (b) => { if (b.width > 0 && b.height > 0) boxes.push([b.left, b.top, b.right, b.bottom]); };
const walker = document.createTreeWalker(panel, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (!node.textContent.trim()) continue;
  const range = document.createRange();
  range.selectNodeContents(node);
  for (const b of range.getClientRects()) add(b);
}
for (const element of panel.querySelectorAll('*')) {
  const style = getComputedStyle(element);
  const b = element.getBoundingClientRect();
  const clear = (colour) => colour === 'transparent' || colour.endsWith(', 0)');
  if (!clear(style.backgroundColor) || style.backgroundImage !== 'none' ||
      element instanceof SVGElement || ['INPUT', 'IMG', 'CANVAS'].includes(element.tagName) ||
      style.outlineStyle !== 'none' || style.boxShadow !== 'none') add(b);
  const [top, right, bottom, left] = ['Top', 'Right', 'Bottom', 'Left'].map(
    (side) => parseFloat(style[`border${side}Width`]) || 0);
  add({left: b.left, top: b.top, right: b.right, bottom: b.top + top, width: b.width, height: top});
  add({left: b.left, top: b.bottom - bottom, right: b.right, bottom: b.bottom, width: b.width, height: bottom});
  add({left: b.left, top: b.top, right: b.left + left, bottom: b.bottom, width: left, height: b.height});
  add({left: b.right - right, top: b.top, right: b.right, bottom: b.bottom, width: right, height: b.height});
}
return boxes;
"""


def stray_pixels(pet, shot, inset=14, margin=3):
    """How many pixels inside the panel, away from everything the page says it paints there,
    differ from the panel's own background: what an earlier paint left behind."""
    (left, top), picture = shot
    painted = [(int(a) - margin, int(b) - margin, int(c) + margin, int(d) + margin)
               for a, b, c, d in pet.run_script(_PAINTED)]
    free = [picture.pixel(x - left, y - top)
            for y in range(top + inset, top + picture.height - inset)
            for x in range(left + inset, left + picture.width - inset)
            if not any(a <= x < c and b <= y < d for a, b, c, d in painted)]
    background = max(set(free), key=free.count)
    return sum(1 for colour in free if max(abs(p - q) for p, q in zip(colour, background)) > 4)

class in_view_test(unittest.TestCase):
    def assert_panel_shows_only_its_rows(self, desktop, screen, window, pet, what):
        # A loaded machine may take a second or two to bring the latest paint to the screen;
        # what an earlier paint left behind, or a part never painted, stays.
        strays = []
        deadline = time.monotonic() + 30
        while not strays or strays[-1] >= 16 and time.monotonic() < deadline:
            strays.append(stray_pixels(pet, grab_panel(desktop, screen, window, pet)))
        self.assertLess(strays[-1], 16, f"pixels of the {what} panel show what no element "
                        f"there paints, in the last looks: {strays[-3:]}")

    def assert_shown_without_scrolling(self, desktop, pet, expression, what):
        # The page scrolls the panel by itself; the test only looks, never turns the wheel.
        desktop.wait_until(lambda: in_view(find(pet, expression)), 20,
                           f"{what} stays out of the panel's view: {find(pet, expression)}")

    def test_a_failed_load_shows_its_reason(self):
        require_sample_pack(self)
        with started_pet(self, player_path()) as (desktop, pet, window):
            wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
            sample = sample_copy(desktop)
            import_file(desktop, pet, window, "匯入 .lumopack.zip", sample)
            wait_for_size(desktop, window, PET_SIZE)
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")

            with self.subTest("a failed import"):
                open_panel(desktop, window, PACK_PANEL_SIZE)
                broken = pack_with_manifest(desktop, "future.lumopack.zip", schema_version="2.0")
                import_file(desktop, pet, window, "更換角色包", broken)
                wait_for_error(desktop, pet, FUTURE_VERSION_TEXT)
                self.assert_shown_without_scrolling(desktop, pet, ERROR_TEXT, "the error text")

            with self.subTest("the panel closed and opened again"):
                reveal(desktop, pet, window, element(".panel-title"))
                click(desktop, pet, window, element(".text-button", "收起設定"))
                wait_for_size(desktop, window, PET_SIZE)
                open_panel(desktop, window, PACK_PANEL_SIZE)
                self.assertEqual(text_of(pet, ERROR), FUTURE_VERSION_TEXT)
                self.assert_shown_without_scrolling(desktop, pet, ERROR_TEXT, "the error text")
                self.assertEqual(pet.run_script("return document.activeElement.tagName"), "BODY")

            click(desktop, pet, window, element("button", "結束程式"))
            self.assertEqual(pet.wait_exit(), 0)

            with self.subTest("a start whose pack was deleted"):
                os.remove(sample)
                pet, window = desktop.start(player_path())
                wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
                wait_for_error(desktop, pet, MISSING_TEXT)
                self.assert_shown_without_scrolling(desktop, pet, ERROR_TEXT, "the error text")
                self.assert_shown_without_scrolling(desktop, pet, IMPORT_BUTTON,
                                                    "the import button")

    def test_every_button_within_reach_on_a_low_scaled_screen(self):
        require_sample_pack(self)
        scaled = {"GDK_SCALE": str(SCALE)}
        with started_pet(self, player_path(), env=scaled) as (desktop, pet, window):
            empty = wait_for_size(desktop, window,
                                  (EMPTY_PANEL_SIZE[0] * SCALE, SCALED_PANEL_HEIGHT * SCALE))
            self.assertEqual(empty.y, 8 * SCALE)
            import_file(desktop, pet, window, "匯入 .lumopack.zip", sample_copy(desktop), SCALE)
            wait_for_size(desktop, window, (PET_SIZE[0] * SCALE, PET_SIZE[1] * SCALE))
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")

            scaled_panel = (PACK_PANEL_SIZE[0] * SCALE, SCALED_PANEL_HEIGHT * SCALE)
            open_panel(desktop, window, scaled_panel, SCALE)
            self.assertEqual(desktop.geometry(window).y, 8 * SCALE)

            count = pet.run_script("return document.querySelectorAll('.panel button').length")
            self.assertGreaterEqual(count, 4)
            for index in range(count):
                button = f"document.querySelectorAll('.panel button')[{index}]"
                name = pet.run_script(f"return {button}.textContent.trim()")
                with self.subTest(button=name):
                    reveal(desktop, pet, window, button, scale=SCALE)
                    # Nothing covers it: the page finds the button itself at its middle.
                    desktop.wait_until(lambda: in_view(find(pet, button)) and pet.run_script(
                        f"const b = {button}.getBoundingClientRect(); return {button}.contains("
                        "document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2))"),
                        10, f"{name} cannot be reached")

            broken = pack_with_manifest(desktop, "future.lumopack.zip", schema_version="2.0")
            import_file(desktop, pet, window, "更換角色包", broken, SCALE)
            wait_for_error(desktop, pet, FUTURE_VERSION_TEXT)
            self.assert_shown_without_scrolling(desktop, pet, ERROR_TEXT, "the error text")

            click(desktop, pet, window, element(".text-button", "收起設定"), scale=SCALE)
            wait_for_size(desktop, window, (PET_SIZE[0] * SCALE, PET_SIZE[1] * SCALE))
            open_panel(desktop, window, scaled_panel, SCALE)
            self.assert_shown_without_scrolling(desktop, pet, ERROR_TEXT, "the error text")
            click(desktop, pet, window, element("button", "結束程式"), scale=SCALE)
            self.assertEqual(pet.wait_exit(), 0)

    def test_the_panel_shows_its_rows_and_nothing_else(self):
        require_sample_pack(self)
        with started_pet(self, player_path()) as (desktop, pet, window), \
                xlib.Screen(desktop.display) as screen:
            wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
            import_file(desktop, pet, window, "匯入 .lumopack.zip", sample_copy(desktop))
            wait_for_size(desktop, window, PET_SIZE)
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")
            open_panel(desktop, window, PACK_PANEL_SIZE)
            point_at(desktop, 0, 0)
            self.assert_panel_shows_only_its_rows(desktop, screen, window, pet, "opened")
            before = panel_scroll(pet)

            broken = pack_with_manifest(desktop, "future.lumopack.zip", schema_version="2.0")
            import_file(desktop, pet, window, "更換角色包", broken)
            wait_for_error(desktop, pet, FUTURE_VERSION_TEXT)
            self.assert_shown_without_scrolling(desktop, pet, ERROR_TEXT, "the error text")
            point_at(desktop, 0, 0)

            self.assertGreater(panel_scroll(pet), before,
                               "the error text did not need the panel to scroll")
            self.assert_panel_shows_only_its_rows(desktop, screen, window, pet, "scrolled")

    def test_no_black_or_grey_while_the_window_grows(self):
        require_probe(self)
        require_sample_pack(self)
        with Desktop() as desktop, xlib.Screen(desktop.display) as screen:
            pet, window = desktop.start(player_path())
            wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
            import_file(desktop, pet, window, "匯入 .lumopack.zip", sample_copy(desktop))
            wait_for_size(desktop, window, PET_SIZE)
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")
            for attempt in range(3):
                click_character(desktop, window, "3")
                shots, began = [], time.monotonic()
                while time.monotonic() - began < 1:
                    shot = grab_window(screen, window)
                    if shot and shot[0][2:] == PACK_PANEL_SIZE:
                        shots.append((time.monotonic() - began, shot))
                wait_for_size(desktop, window, PACK_PANEL_SIZE)
                desktop.wait_until(lambda: inside_screen(desktop.geometry(window)), 10,
                                   "the grown window was not moved inside the screen")
                settled = []

                def still():
                    shot = grab_window(screen, window)
                    same = shot and settled and shot[0] == settled[0][0] and \
                        shot[2].raw == settled[0][2].raw
                    settled[:] = [shot] if shot else []
                    return bool(same)

                desktop.wait_until(still, 20, "the open panel never stood still")
                with self.subTest(attempt=attempt):
                    self.assertTrue(shots, "no picture of the grown window within a second")
                    for moment, shot in shots:
                        self.assertLess(black_or_grey(shot, settled[0]), 16,
                                        f"black or grey {moment:.3f} s after the right click")
                click_character(desktop, window, "3")
                wait_for_size(desktop, window, PET_SIZE)


if __name__ == "__main__":
    run_tests()
