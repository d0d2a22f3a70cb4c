"""One pet per profile, always within reach: a second start of the same profile hands over to the
running pet, which comes onto a monitor with its panel open, and ends with status 0; another
profile is a second pet with its own settings; a pet left on a monitor that is removed comes
back onto one that remains."""

import json
import os
import time
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import (SETTINGS_KEY, WINDOW_TITLE, Desktop, player_path, require_probe, run_tests)
from native_sprite_test import start_with_pack
from user_steps import panel_open


class one_pet_test(unittest.TestCase):
    def setUp(self):
        require_probe(self)

    def pack(self, desktop):
        return write_pack(os.path.join(desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet(), "walking": solid_frames_sheet()})

    def windows(self, desktop):
        return desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--name", WINDOW_TITLE],
                           check=False).split()

    def test_a_second_start_shows_the_running_pet_and_ends(self):
        with Desktop() as desktop:
            pet, window = start_with_pack(desktop, self.pack(desktop))
            self.assertFalse(panel_open(pet))
            # Mostly off the screen, its centre beyond the corner, as a drag can leave it.
            desktop.xdotool("windowmove", str(window), "1200", "700")
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == (1200, 700), 10,
                               "the pet did not move away")
            second = desktop.launch(player_path())
            self.assertEqual(second.wait_exit(20), 0)
            desktop.wait_until(lambda: panel_open(pet), 10, "the running pet's panel did not open")
            desktop.wait_until(lambda: self.inside(desktop.geometry(window), desktop.monitor_rects()[0]),
                               10, f"the pet was not brought onto the monitor: {desktop.geometry(window)}")
            self.assertEqual(self.windows(desktop), [str(window)])
            self.assertIsNone(pet.process.poll())
            self.assertEqual(second.stderr(), "")

    def test_another_profile_is_a_second_pet_with_its_own_settings(self):
        with Desktop() as desktop:
            first, first_window = start_with_pack(desktop, self.pack(desktop), {"wander": False})
            other, other_window = desktop.start(player_path(), args=["--profile", "other"])
            self.assertNotEqual(first_window, other_window)
            self.assertEqual(sorted(self.windows(desktop)), sorted([str(first_window), str(other_window)]))
            # A fresh profile: its first-run panel, no pack, the default settings.
            desktop.wait_until(lambda: panel_open(other), 20, "the other pet showed no first-run panel")
            other_settings = json.loads(other.run_script(
                f"return localStorage.getItem({json.dumps(SETTINGS_KEY)})"))
            self.assertIs(other_settings["wander"], True)
            folder = os.path.join(desktop.env["XDG_DATA_HOME"], "lumo-pet-player", "profiles", "other")
            self.assertTrue(os.path.isfile(os.path.join(folder, "saved-settings.json")), folder)
            self.assertIs(json.loads(desktop.stored_record()[SETTINGS_KEY])["wander"], False)
            # A second start of that profile hands over to it, not to the default one.
            again = desktop.launch(player_path(), args=["--profile=other"])
            self.assertEqual(again.wait_exit(20), 0)
            self.assertEqual(len(self.windows(desktop)), 2)

    def test_a_bad_profile_name_is_refused_with_the_rule(self):
        with Desktop() as desktop:
            pet = desktop.launch(player_path(), args=["--profile", "../elsewhere"])
            self.assertEqual(pet.wait_exit(10), 2)
            self.assertEqual(pet.stderr(), 'invalid profile name "../elsewhere": use 1 to 64 '
                                           "letters, digits, - and _\n"
                                           "usage: lumo-pet-player [--profile NAME]\n")

    def test_a_removed_monitor_leaves_the_pet_on_one_that_remains(self):
        with Desktop(monitors=[(1280, 800), (1024, 768)]) as desktop:
            pet, window = start_with_pack(desktop, self.pack(desktop))
            left, _ = desktop.monitor_rects()
            desktop.xdotool("windowmove", str(window), "1700", "300")
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == (1700, 300), 10,
                               "the pet did not move to the right monitor")
            removed = time.monotonic()
            desktop.run(["xrandr", "--delmonitor", "lumo-1"])
            desktop.wait_until(lambda: self.inside(desktop.geometry(window), left), 10,
                               f"the pet stayed off the monitors: {desktop.geometry(window)}")
            print(f"back on a monitor {time.monotonic() - removed:.2f} s after the removal")
            place = desktop.geometry(window)
            self.assertEqual((place.x, place.y), (left.width - 8 - place.width, 300))

    @staticmethod
    def inside(rect, monitor):
        return (monitor.x <= rect.x and rect.x + rect.width <= monitor.x + monitor.width and
                monitor.y <= rect.y and rect.y + rect.height <= monitor.y + monitor.height)


if __name__ == "__main__":
    run_tests()
