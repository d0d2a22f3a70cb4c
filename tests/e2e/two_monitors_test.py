"""Two monitors side by side, of different sizes: the program sees both, a walk stays on the
monitor that holds the pet, also after that monitor changed, a drag carries it across the
seam, and the panel opens inside the monitor that holds it."""

import json
import os
import time
import unittest

import xlib
from drawn_pack import solid_frames_sheet, write_pack
from harness import Desktop, Geometry, bridge_call_script, require_probe, run_tests
from native_sprite_test import start_with_pack
from user_steps import (PACK_PANEL_SIZE, PET_SIZE, click_character, drag_window, panel_open,
                        wait_for_size)

MONITORS = [(1280, 800), (1024, 768)]
WALK_MARGIN = 14
PANEL_MARGIN = 8


def monitor_rects(pet):
    """The monitors the host tells the page of, as [x, y, width, height]."""
    answer = pet.run_script(bridge_call_script("available_monitors"))
    assert answer["status"] == 200, answer
    return [[m["position"]["x"], m["position"]["y"], m["size"]["width"], m["size"]["height"]]
            for m in json.loads(answer["body"])]


class two_monitors_test(unittest.TestCase):
    def start(self, desktop, settings=None):
        path = write_pack(os.path.join(desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet(), "walking": solid_frames_sheet(),
                           "dragging": solid_frames_sheet()})
        return start_with_pack(desktop, path, settings)

    def test_drag_across_the_seam_and_open_the_panel_inside_the_monitor(self):
        require_probe(self)
        with Desktop(monitors=MONITORS) as desktop:
            pet, window = self.start(desktop)
            left, right = desktop.monitor_rects()
            self.assertEqual(monitor_rects(pet), [list(left), list(right)])
            start = desktop.geometry(window)
            self.assertLess(start.x + PET_SIZE[0] // 2, left.width, "the pet should start left")

            target = (right.x + right.width - PET_SIZE[0] - 20,
                      right.y + right.height - PET_SIZE[1] - 20)
            drag_window(desktop, pet, window, *target)
            self.assertEqual(desktop.geometry(window), target + PET_SIZE)

            click_character(desktop, window, "3")
            desktop.wait_until(lambda: panel_open(pet), 20, "the panel did not open")
            wait_for_size(desktop, window, PACK_PANEL_SIZE)
            # The right monitor is shorter than the screen: the panel must keep to it, not to
            # the screen.
            expected = (right.x + right.width - PANEL_MARGIN - PACK_PANEL_SIZE[0],
                        right.y + right.height - PANEL_MARGIN - PACK_PANEL_SIZE[1])
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == expected, 10,
                               f"the panel was not placed at {expected} inside the right monitor "
                               f"(it stands at {desktop.geometry(window)[:2]})")

    def test_a_walk_stays_on_the_monitor_that_holds_the_pet(self):
        require_probe(self)
        with Desktop(monitors=MONITORS) as desktop:
            pet, window = self.start(desktop, {"wander": True, "wanderSpeedPercent": 100,
                                               "sleeping": False})
            left, right = desktop.monitor_rects()
            for monitor, place in [(left, None), (right, (right.x + 600, 200))]:
                with self.subTest(monitor=monitor):
                    if place:
                        self.move_between_walks(desktop, window, place)
                    self.assert_walked_within(self.watch_walks(desktop, window), monitor)

    def test_walks_keep_to_a_monitor_that_changed_while_the_pet_ran(self):
        require_probe(self)
        with Desktop(monitors=MONITORS) as desktop:
            pet, window = self.start(desktop, {"wander": True, "wanderSpeedPercent": 100,
                                               "sleeping": False})
            right = desktop.monitor_rects()[1]
            smaller = Geometry(right.x, 0, 640, 480)
            desktop.run(["xrandr", "--delmonitor", "lumo-1"])
            desktop.run(["xrandr", "--setmonitor", "lumo-1", f"640/169x480/127+{right.x}+0",
                         "none"])
            desktop.wait_until(lambda: list(smaller) in monitor_rects(pet), 10,
                               "the page never saw the changed monitor")
            # Standing still there, so the walks watched all begin after the change.
            self.move_between_walks(desktop, window, (right.x + 100, 100))
            self.assert_walked_within(self.watch_walks(desktop, window), smaller)

    def assert_walked_within(self, places, monitor):
        """Every place stands the walk's margin inside the monitor."""
        for x, y in places:
            self.assertTrue(
                monitor.x + WALK_MARGIN <= x <= monitor.x + monitor.width - 224 - WALK_MARGIN
                and monitor.y + WALK_MARGIN <= y <= monitor.y + monitor.height - 224 - WALK_MARGIN,
                f"the pet walked to {(x, y)}, off {monitor}")

    def move_between_walks(self, desktop, window, place):
        """Puts the window at `place` and waits until it has stood there for a second: a walk
        under way when it was moved would carry it on to that walk's old target, which lies
        on the other monitor. Walks pause at least four seconds between them."""
        for _ in range(10):
            desktop.xdotool("windowmove", str(window), *map(str, place))
            since = time.monotonic()
            while desktop.geometry(window)[:2] == place:
                if time.monotonic() - since >= 1:
                    return
                time.sleep(0.05)
        self.fail(f"the window never stood still at {place}")

    def watch_walks(self, desktop, window):
        """Every place the window stood at, until two walks have come and gone."""
        with xlib.Screen(desktop.display) as screen:
            seen = [screen.window_rect(window)[:2]]
            last_move = time.monotonic()
            deadline = last_move + 60
            walks = 0
            while walks < 2 or time.monotonic() - last_move < 1:
                self.assertLess(time.monotonic(), deadline, f"the pet did not walk twice: {seen}")
                place = screen.window_rect(window)[:2]
                if place != seen[-1]:
                    # A walk's steps follow each other closely; a move after a pause is a new walk.
                    if time.monotonic() - last_move > 2:
                        walks += 1
                    last_move = time.monotonic()
                    seen.append(place)
                time.sleep(0.03)
            return seen


if __name__ == "__main__":
    run_tests()
