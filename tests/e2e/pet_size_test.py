"""The pet at twice its size, chosen in the panel: it grows at once about where it stood, its
character fills a box twice as large on the screen, only the character takes the pointer, and
it still opens its panel and drags."""

import unittest

import xlib
from click_through_test import GROWN, bounds, start_with_block
from harness import BACKGROUND, Desktop, require_probe, run_tests
from user_steps import (PACK_PANEL_SIZE, SCREEN_MARGIN, click, click_character, drag_window, element, panel_open,
                        point_at, still_shot, wait_for_size)

SIZE_TITLE = "角色大小"
# At 200 % the stage is 448 square and the 320 box sits 64 in; the block, page pixels 20 to 80
# across and 20 to 140 down of the natural 160 box, covers twice that.
STAGE = 448
BOX = 64
CHARACTER = (BOX + 40, BOX + 40, BOX + 160, BOX + 280)
# The open panel's window: on a screen this wide, the panel beside the stage, both 4 from the top.
OPEN_SIZE = (STAGE + 260, 460)
CORNER = (6, 6)
RED = (255, 0, 0)


def near(seen, expected):
    """Bounds that match to a pixel: scaled up from the sheet, the block's edge pixels blend
    with the transparency beside them, a little on one side or the other."""
    return seen is not None and all(abs(a - b) <= 1 for a, b in zip(seen, expected))


def red_bounds(shot, geometry):
    """(left, top, right, bottom) of the pure red pixels inside the window, window pixels."""
    xs, ys = [], []
    for y in range(geometry.y, geometry.y + geometry.height):
        for x in range(geometry.x, geometry.x + geometry.width):
            if shot.pixel(x, y) == RED:
                xs.append(x - geometry.x)
                ys.append(y - geometry.y)
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


class pet_size_test(unittest.TestCase):
    def test_at_twice_the_size_it_shows_catches_and_drags_twice_as_large(self):
        require_probe(self)
        with Desktop() as desktop:
            pet, window = start_with_block(desktop)
            desktop.xdotool("windowmove", "--sync", str(window), "500", "100")
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == (500, 100), 10,
                               "the pet was not put in the middle of the screen")

            with self.subTest("chosen in the panel, the size applies at once about the centre"):
                click_character(desktop, window, "3")
                desktop.wait_until(lambda: panel_open(pet), 20, "the panel did not open")
                wait_for_size(desktop, window, PACK_PANEL_SIZE)
                opened = desktop.geometry(window)
                # The stage's centre, 4 from the top of the open window and centred over the panel.
                centre_x = opened.x + opened.width // 2
                click(desktop, pet, window, element(f'[role="combobox"][aria-label="{SIZE_TITLE}"]'))
                click(desktop, pet, window, element('[role="option"]', "200%"))
                wait_for_size(desktop, window, OPEN_SIZE)
                desktop.wait_until(lambda: desktop.geometry(window)[:2] != opened[:2], 10,
                                   "the grown window was not placed")
                grown = desktop.geometry(window)
                # The stage, now at the window's left, keeps its centre across; it would reach
                # above the screen, so the window stands 8 from the top.
                self.assertEqual(grown.x + STAGE // 2, centre_x)
                self.assertEqual(grown.y, SCREEN_MARGIN)
                click_character(desktop, window, "3", scale=2)
                desktop.wait_until(lambda: panel_open(pet) is False, 20,
                                   "the panel did not close")
                wait_for_size(desktop, window, (STAGE, STAGE))

            with self.subTest("the character fills a box twice as large on the screen"):
                seen = []

                def drawn_twice_as_large(shot, place):
                    seen[:] = [red_bounds(shot, place)]
                    return near(seen[0], CHARACTER)

                try:
                    shot, place = still_shot(desktop, window, drawn_twice_as_large)
                except AssertionError:
                    self.fail(f"the character stands at {seen[0]}, not at {CHARACTER}")
                # Sharp: a pixel inside the edge is the block's own colour, one outside it the
                # desktop's or the shadow's, never a blend of red.
                self.assertEqual(shot.pixel(place.x + CHARACTER[0] + 1, place.y + 200), RED)
                outside = shot.pixel(place.x + CHARACTER[0] - 2, place.y + 200)
                self.assertLess(outside[0], BACKGROUND[0] + 8, outside)

            with self.subTest("only the character, twice as large, takes the pointer"):
                desktop.wait_until(
                    lambda: near(bounds(xlib.input_shape(desktop.display, window)), (
                        CHARACTER[0] - GROWN, CHARACTER[1] - GROWN,
                        CHARACTER[2] + GROWN, CHARACTER[3] + GROWN)),
                    20, f"the shape is not the character's: "
                        f"{xlib.input_shape(desktop.display, window)}")
                place = desktop.geometry(window)
                witness = desktop.witness(place.x, place.y, STAGE, STAGE, "--desktop")
                witness.wait_for_window()
                point_at(desktop, place.x + CORNER[0], place.y + CORNER[1])
                desktop.xdotool("click", "3")
                desktop.wait_until(
                    lambda: (place.x + CORNER[0], place.y + CORNER[1], 3) in witness.events("press"),
                    20, f"the corner's press did not go through: {witness.events('press')}")
                self.assertFalse(panel_open(pet))
                click_character(desktop, window, "3", scale=2)
                desktop.wait_until(lambda: panel_open(pet), 20,
                                   "a right click on the character did not open the panel")
                click_character(desktop, window, "3", scale=2)
                desktop.wait_until(lambda: panel_open(pet) is False, 20, "the panel did not close")
                wait_for_size(desktop, window, (STAGE, STAGE))

            with self.subTest("it drags by its character"):
                start = desktop.geometry(window)
                drag_window(desktop, pet, window, start.x - 150, start.y + 60,
                            grab=(STAGE // 2, STAGE // 2))
                self.assertEqual(desktop.geometry(window)[:2], (start.x - 150, start.y + 60))


if __name__ == "__main__":
    run_tests()
