"""Without a compositing manager the pet is no black square: the window is cut to the
character's shape, so the desktop shows around the character, and one line on standard error
says so; once a compositor runs again the window is whole and transparent, and when it stops
the window is cut again."""

import os
import subprocess
import unittest

import xlib
from drawn_pack import solid_frames_sheet, write_pack
from harness import BACKGROUND, Desktop, require_probe, run_tests
from native_sprite_test import start_with_pack

PICOM = ["picom", "--backend", "xrender", "--config", "/dev/null"]
CUT = "Lumo Pet Player: no compositing manager: the window is cut to the character's shape"
WHOLE = "Lumo Pet Player: a compositing manager runs: the window is transparent around"


class no_compositor_test(unittest.TestCase):
    def test_the_window_is_cut_to_the_character_while_nothing_composites(self):
        require_probe(self)
        with Desktop() as desktop:
            pack = write_pack(os.path.join(desktop.folder, "solid.lumopack.zip"),
                              {"idle": solid_frames_sheet()})
            pet, window = start_with_pack(desktop, pack)
            self.assertEqual(self.whole(desktop, window), True)

            desktop.stop_compositor()
            desktop.wait_until(lambda: self.whole(desktop, window) is False, 10,
                               "the window was not cut to the character")
            place = desktop.geometry(window)
            # The desktop shows in the window's corner, the character in its middle.
            desktop.wait_until(lambda: desktop.screenshot().pixel(place.x + 3, place.y + 3) == BACKGROUND,
                               10, "the window's corner still hides the desktop")
            self.assertNotEqual(desktop.screenshot().pixel(place.x + 112, place.y + 112), BACKGROUND)
            self.assertIn(CUT, pet.stderr())

            compositor = subprocess.Popen(PICOM, env=desktop.env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
            self.addCleanup(lambda: (compositor.kill(), compositor.wait(5)))
            desktop.wait_until(lambda: self.whole(desktop, window), 10,
                               "the window stayed cut with a compositor running")
            self.assertIn(WHOLE, pet.stderr())

            compositor.terminate()
            compositor.wait(10)
            desktop.wait_until(lambda: self.whole(desktop, window) is False, 10,
                               "the window was not cut again when the compositor stopped")
            self.assertEqual(pet.stderr().count(CUT), 2)

    @staticmethod
    def whole(desktop, window):
        """Whether the window is drawn whole: one rectangle of its own size."""
        place = desktop.geometry(window)
        return xlib.bounding_shape(desktop.display, window) == [(0, 0, place.width, place.height)]


if __name__ == "__main__":
    run_tests()
