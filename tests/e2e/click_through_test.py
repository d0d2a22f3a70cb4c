"""Out of the user's way while the panel is closed: presses, wheel turns and hovering over
the transparent part of the pet window reach the window under it; on the character they stay
with the pet, which still drags and opens its panel; the area that takes the pointer follows
the character's mirror on a walk to the left."""

import os
import unittest

import xlib
from drawn_pack import block_sheet, write_pack
from harness import Desktop, require_probe, run_tests
from native_sprite_test import start_with_pack
from user_steps import (PACK_PANEL_SIZE, PET_SIZE, click_character, drag_window, panel_open,
                        point_at, sprite_class, wait_for_size)

# The character fills the left part of each frame: sheet pixels 32 to 128 across and 32 to 224
# down of a 256 cell, so page pixels 20 to 80 and 20 to 140 of the 160 box at (32, 32).
BLOCK = (32, 32, 128, 224)
BOX = 32
CHARACTER = (BOX + 20, BOX + 20, BOX + 80, BOX + 140)
# How far beyond the character the pointer still catches it.
GROWN = 4
# Window points: one on the character as drawn, one on the empty side where the mirrored
# character stands, and a transparent corner.
ON_CHARACTER = (BOX + 50, BOX + 80)
MIRROR_SIDE = (BOX + 160 - 50, BOX + 80)
CORNER = (6, 6)


def covered(rectangles, point):
    return any(x <= point[0] < x + w and y <= point[1] < y + h for x, y, w, h in rectangles)


def bounds(rectangles):
    return (min(x for x, _, _, _ in rectangles), min(y for _, y, _, _ in rectangles),
            max(x + w for x, _, w, _ in rectangles), max(y + h for _, y, _, h in rectangles))


def start_with_block(desktop, states=("idle", "walking", "dragging"), settings=None, env=None):
    """The program started with a stored pack whose every sheet is the red block."""
    sheet = block_sheet(*BLOCK)
    path = write_pack(os.path.join(desktop.folder, "block.lumopack.zip"),
                      {state: sheet for state in states})
    return start_with_pack(desktop, path, settings, env)


def mirrored_bounds(left, top, right, bottom):
    """The same area mirrored about the box's centre line."""
    return (2 * BOX + 160 - right, top, 2 * BOX + 160 - left, bottom)


class click_through_test(unittest.TestCase):
    def test_the_pointer_goes_through_everywhere_but_the_character(self):
        require_probe(self)
        with Desktop() as desktop:
            pet, window = start_with_block(desktop)
            self.desktop, self.pet, self.window = desktop, pet, window
            self.wait_for_shape(lambda shape: bounds(shape) == self.grown(CHARACTER),
                                "the shape never became the character's")
            # Under the whole screen, since the open panel moves the pet.
            witness = desktop.witness(0, 0, *desktop.screen_size())
            witness.wait_for_window()
            self.witness = witness

            with self.subTest("a press, a wheel turn and a hover on a transparent corner"):
                self.click(CORNER, "1")
                self.wait_for_witness("press", self.on_screen(CORNER) + (1,))
                self.click(CORNER, "4")
                self.wait_for_witness("press", self.on_screen(CORNER) + (4,))
                point_at(desktop, *self.on_screen((CORNER[0] + 3, CORNER[1])))
                self.wait_for_witness("motion", self.on_screen((CORNER[0] + 3, CORNER[1])))

            with self.subTest("a click on the character stays with the pet"):
                presses = len(witness.events("press"))
                click_character(desktop, window, "3")
                desktop.wait_until(lambda: panel_open(pet), 20, "the panel did not open")
                wait_for_size(desktop, window, PACK_PANEL_SIZE)
                # Presses arrive in order: once the later one on the corner is seen, the one on
                # the character would have been seen before it.
                self.wait_for_shape(lambda shape: shape == [(0, 0) + PACK_PANEL_SIZE],
                                    "the open panel's window does not take the pointer whole")
                click_character(desktop, window, "3")
                desktop.wait_until(lambda: panel_open(pet) is False, 20, "the panel did not close")
                wait_for_size(desktop, window, PET_SIZE)
                self.wait_for_shape(lambda shape: bounds(shape) == self.grown(CHARACTER),
                                    "the shape did not come back with the panel closed")
                self.click(CORNER, "1")
                self.wait_for_witness("press", self.on_screen(CORNER) + (1,), presses + 1)
                self.assertEqual(len(witness.events("press")), presses + 1,
                                 witness.events("press"))

            with self.subTest("the pet still drags"):
                start = desktop.geometry(window)
                drag_window(desktop, pet, window, start.x - 150, start.y + 60)
                self.assertEqual(desktop.geometry(window)[:2], (start.x - 150, start.y + 60))

    def test_the_shape_follows_a_walk_to_the_left(self):
        require_probe(self)
        with Desktop() as desktop:
            # Slow walks, so that one lasts long enough to be looked at.
            pet, window = start_with_block(desktop, ("idle", "walking"),
                                           {"wander": True, "wanderSpeedPercent": 10,
                                            "sleeping": False})
            self.desktop, self.pet, self.window = desktop, pet, window
            self.wait_for_shape(lambda shape: bounds(shape) == self.grown(CHARACTER),
                                "the shape never became the character's")
            # From the right edge every walk goes left.
            desktop.xdotool("windowmove", str(window), "1042", "300")
            desktop.wait_until(lambda: sprite_class(pet) == "sprite sprite-walking", 40,
                               "the pet never walked")
            mirrored = self.grown(mirrored_bounds(*CHARACTER))
            self.wait_for_shape(lambda shape: bounds(shape) == mirrored,
                                "the shape did not follow the mirror")
            shape = xlib.input_shape(desktop.display, window)
            self.assertTrue(covered(shape, MIRROR_SIDE))
            self.assertFalse(covered(shape, ON_CHARACTER))
            desktop.wait_until(lambda: sprite_class(pet) == "sprite sprite-idle", 40,
                               "the walk never ended")
            self.wait_for_shape(lambda shape: bounds(shape) == self.grown(CHARACTER),
                                "the shape did not turn back after the walk")

    def grown(self, area):
        left, top, right, bottom = area
        return (left - GROWN, top - GROWN, right + GROWN, bottom + GROWN)

    def on_screen(self, point):
        place = self.desktop.geometry(self.window)
        return (place.x + point[0], place.y + point[1])

    def click(self, point, button):
        point_at(self.desktop, *self.on_screen(point))
        self.desktop.xdotool("click", button)

    def wait_for_shape(self, accept, message):
        self.desktop.wait_until(lambda: accept(xlib.input_shape(self.desktop.display, self.window)),
                                20, f"{message}: {xlib.input_shape(self.desktop.display, self.window)}")

    def wait_for_witness(self, kind, event, count=None):
        self.desktop.wait_until(lambda: event in self.witness.events(kind), 20,
                                f"the window under the pet got no {kind} {event}: "
                                f"{self.witness.events(kind)}")
        if count is not None:
            self.assertEqual(len(self.witness.events(kind)), count)


if __name__ == "__main__":
    run_tests()
