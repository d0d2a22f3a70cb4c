"""The pet comes back where the user left it: dragged, quit and started again it stands there
from its first drawn frame; each monitor layout keeps its own place, and a place on a monitor
that is gone leaves the start as it would be without one."""

import os
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import Desktop, player_path, require_probe, run_tests
from native_sprite_test import start_with_pack
from user_steps import PET_SIZE, drag_window, shows_character, still_shot

# Within a few pixels: a window manager may round a move.
NEAR = 3


def near(place, target):
    return abs(place[0] - target[0]) <= NEAR and abs(place[1] - target[1]) <= NEAR


def inside(rect, monitor):
    return (monitor.x <= rect.x and rect.x + rect.width <= monitor.x + monitor.width and
            monitor.y <= rect.y and rect.y + rect.height <= monitor.y + monitor.height)


class kept_place_test(unittest.TestCase):
    def setUp(self):
        require_probe(self)

    def start(self, desktop):
        path = os.path.join(desktop.folder, "solid.lumopack.zip")
        if not os.path.exists(path):
            write_pack(path, {"idle": solid_frames_sheet(), "walking": solid_frames_sheet(),
                              "dragging": solid_frames_sheet()})
        return start_with_pack(desktop, path)

    def restart(self, desktop):
        """Starts again with the record the last run left; gives the window's place at the first
        shot that shows the character."""
        pet, window = desktop.start(player_path())
        shot, geometry = still_shot(desktop, window, shows_character, 60,
                                    "the character never showed after the restart")
        return pet, window, geometry

    def quit(self, desktop, pet, window):
        desktop.request_close(window)
        self.assertEqual(pet.wait_exit(), 0)

    def test_a_dragged_pet_comes_back_there(self):
        with Desktop() as desktop:
            pet, window = self.start(desktop)
            target = (694, 8)
            drag_window(desktop, pet, window, *target)
            self.quit(desktop, pet, window)
            pet, window, first_shown = self.restart(desktop)
            self.assertTrue(near(first_shown, target), f"first drawn at {first_shown}")
            self.assertEqual(first_shown[2:], PET_SIZE)

    def test_each_monitor_layout_keeps_its_place_and_a_gone_monitor_starts_as_before(self):
        with Desktop(monitors=[(1280, 800), (1024, 768)]) as desktop:
            left, right = desktop.monitor_rects()
            pet, window = self.start(desktop)
            on_right = (right.x + 300, right.y + 200)
            drag_window(desktop, pet, window, *on_right)
            self.quit(desktop, pet, window)

            desktop.run(["xrandr", "--delmonitor", "lumo-1"])
            pet, window, first_shown = self.restart(desktop)
            self.assertTrue(inside(first_shown, left), f"off the monitor that remains: {first_shown}")
            on_left = (100, 400)
            drag_window(desktop, pet, window, *on_left)
            self.quit(desktop, pet, window)

            desktop.run(["xrandr", "--setmonitor", "lumo-1",
                         f"{right.width}/{right.width * 254 // 960}x{right.height}/"
                         f"{right.height * 254 // 960}+{right.x}+{right.y}", "none"])
            pet, window, first_shown = self.restart(desktop)
            self.assertTrue(near(first_shown, on_right), f"first drawn at {first_shown}")
            self.quit(desktop, pet, window)

            desktop.run(["xrandr", "--delmonitor", "lumo-1"])
            pet, window, first_shown = self.restart(desktop)
            self.assertTrue(near(first_shown, on_left), f"first drawn at {first_shown}")


if __name__ == "__main__":
    run_tests()
