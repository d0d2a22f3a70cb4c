"""No browser menu: a right click anywhere in the open panel (a row's text, its control, the gap
between rows, the card's title) shows no menu of the web view's own (Back, Reload, ...), whose
Reload would close the panel, and leaves the panel open."""

import re
import time
import unittest

from harness import player_path, run_tests, started_pet
from user_steps import (PACK_PANEL_SIZE, PET_SIZE, click_character, element, import_pack,
                        panel_open, point_at, require_sample_pack, reveal, sample_copy,
                        screen_spot, spot_in, wait_for_size)

# Where to right-click, as (what, the element, how far across it).
SPOTS = [
    ("the panel's title", element(".panel-title"), 0.5),
    ("a row's text", element(".setting-title", "自動漫步"), 0.3),
    ("the last row's text", "[...document.querySelectorAll('.setting-title')].at(-1)", 0.3),
    ("a row's control", "document.querySelector('label.setting-row input[type=checkbox]')", 0.5),
    ("a row's whole box, at its left edge", "document.querySelector('label.setting-row')", 0.02),
]


def shown_popups(desktop):
    """The ids of the override-redirect windows shown on the screen now: menus and tooltips."""
    tree = desktop.run(["xwininfo", "-root", "-children"])
    shown = set()
    for identity in re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M):
        info = desktop.run(["xwininfo", "-id", identity], check=False)
        if "Map State: IsViewable" in info and "Override Redirect State: yes" in info:
            shown.add(identity)
    return shown


class panel_menu_test(unittest.TestCase):
    def test_a_right_click_in_the_panel_shows_no_browser_menu(self):
        require_sample_pack(self)
        with started_pet(self, player_path()) as (desktop, pet, window):
            import_pack(desktop, pet, window, "匯入 .lumopack.zip", sample_copy(desktop))
            wait_for_size(desktop, window, PET_SIZE)
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")
            click_character(desktop, window, "3")
            wait_for_size(desktop, window, PACK_PANEL_SIZE)
            before = shown_popups(desktop)
            for what, expression, across in SPOTS:
                with self.subTest(what):
                    box = reveal(desktop, pet, window, expression)
                    x, y, _, _ = desktop.geometry(window)
                    point_at(desktop, screen_spot(x, spot_in(box["left"], box["width"], across), 1),
                             screen_spot(y, spot_in(box["top"], box["height"], 0.5), 1))
                    desktop.xdotool("click", "3")
                    # A menu maps within a moment of the press: it is looked for a while.
                    until = time.monotonic() + 1.5
                    while time.monotonic() < until:
                        self.assertEqual(shown_popups(desktop) - before, set(),
                                         f"a menu showed after a right click on {what}")
                    self.assertTrue(panel_open(pet), f"the panel closed after {what}")


if __name__ == "__main__":
    run_tests()
