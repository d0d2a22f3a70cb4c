"""lumo-pack preview --play: a window that plays one sheet of a pack as the pet plays it, at the
pack's timing; the desktop shows around the character while a compositor runs, a checkerboard
while none does; Space plays the sheet again from frame 1, and Escape, q or the window
manager's close end the program with status 0."""

import os
import subprocess
import time
import unittest

import xlib
from drawn_pack import FRAME_COLOURS, solid_frames_sheet, write_pack
from harness import BACKGROUND, Desktop, run_tests
from native_sprite_test import colour_distance, frames_possible

PICOM = ["picom", "--backend", "xrender", "--config", "/dev/null"]
# The pet's box of 160 pixels with the 48 its shadow may reach on every side.
CANVAS = 256
MIDDLE = CANVAS // 2
CHECKERBOARD = {(255, 255, 255), (200, 200, 200)}
# Points around the character: the window's corners and beside the frame, where the frame
# (a square from 68 to 188) and its shadow (8 pixels down, blurred by 10) never reach.
AROUND = [(3, 3), (CANVAS - 4, 3), (3, MIDDLE), (CANVAS - 4, MIDDLE)]


def tool_path():
    return os.environ["LUMO_PACK_TOOL"]


def start_play(desktop, pack, *names):
    """lumo-pack preview --play started in the desktop; gives it and its window."""
    tool = desktop.launch(tool_path(), args=["preview", "--play", pack, *names])
    found = []

    def window_shown():
        out = desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(tool.pid),
                           "--name", "lumo-pack"], check=False)
        found[:] = out.split()
        return bool(found) or tool.process.poll() is not None

    desktop.wait_until(window_shown, 30, "the play window never appeared")
    if not found:
        raise AssertionError(f"lumo-pack ended first:\n{tool.stderr()}")
    return tool, int(found[0])


def press(desktop, window, key):
    """The key pressed in the window; gives the moments just before and after."""
    desktop.xdotool("windowactivate", "--sync", str(window))
    before = time.monotonic()
    desktop.xdotool("key", key)
    return before, time.monotonic()


class Looks:
    """Quick looks at the window's pixels, each with the moments it was taken between."""

    def __init__(self, desktop, window):
        self.screen = xlib.Screen(desktop.display)
        self.place = desktop.geometry(window)

    def close(self):
        self.screen.__exit__()

    def look(self):
        before = time.monotonic()
        grab = self.screen.grab(self.place.x, self.place.y, CANVAS, CANVAS)
        return grab, (before, time.monotonic())

    def frame(self, grab):
        """The frame whose colour the middle of the window shows, and how far it is from it."""
        seen = grab.pixel(MIDDLE, MIDDLE)
        distances = [colour_distance(seen, colour) for colour in FRAME_COLOURS]
        best = min(range(len(FRAME_COLOURS)), key=distances.__getitem__)
        return best, distances[best]


class lumo_pack_play_test(unittest.TestCase):
    def setUp(self):
        self.desktop = self.enterContext(Desktop())

    def looks(self, window):
        looks = Looks(self.desktop, window)
        self.addCleanup(looks.close)
        return looks

    def expect_frame(self, looks, start, period, once=False):
        grab, taken = looks.look()
        frame, distance = looks.frame(grab)
        self.assertLess(distance, 40, f"the window shows no frame colour ({frame} is nearest)")
        self.assertIn(frame, frames_possible(start, taken, period, once),
                      f"at {taken[0] - start[0]:.2f} s")
        return frame, grab

    def at(self, start, offset):
        time.sleep(max(0.0, start[0] + offset - time.monotonic()))

    def test_a_state_loops_at_its_loop_length_with_the_desktop_around_it(self):
        pack = write_pack(os.path.join(self.desktop.folder, "drawn.lumopack.zip"),
                          {"idle": solid_frames_sheet()}, durations={"idle": 4000})
        tool, window = start_play(self.desktop, pack)
        self.assertEqual(self.desktop.geometry(window)[2:], (CANVAS, CANVAS))
        self.assertIn("idle – Drawn – lumo-pack", self.desktop.prop(window, "WM_NAME"))
        looks = self.looks(window)

        # A loop of 4 s shows frame k from k / 4 s on, in the first cycle and the next.
        start = press(self.desktop, window, "space")
        seen = []
        for offset in (0.3, 1.1, 1.9, 2.7, 3.5, 4.3, 5.1):
            self.at(start, offset)
            frame, grab = self.expect_frame(looks, start, 0.25)
            seen.append(frame)
            for x, y in AROUND:
                self.assertEqual(grab.pixel(x, y), BACKGROUND, f"at ({x}, {y})")
        self.assertGreaterEqual(len(set(seen)), 5, seen)

        press(self.desktop, window, "Escape")
        self.assertEqual(tool.wait_exit(), 0, tool.stderr())
        self.assertFalse(self.desktop.viewable(window))

    def test_a_one_shot_action_stops_on_its_last_frame_until_played_again(self):
        pack = write_pack(os.path.join(self.desktop.folder, "drawn.lumopack.zip"),
                          {"idle": solid_frames_sheet(list(reversed(FRAME_COLOURS)))},
                          actions=[("hop", solid_frames_sheet(), "one-shot", 1600)])
        tool, window = start_play(self.desktop, pack, "hop")
        self.assertIn("hop (hop) – Drawn – lumo-pack", self.desktop.prop(window, "WM_NAME"))
        looks = self.looks(window)

        start = press(self.desktop, window, "space")
        self.at(start, 0.6)
        self.assertLess(self.expect_frame(looks, start, 0.1, once=True)[0], 15)
        for offset in (2.0, 2.6, 3.4):
            self.at(start, offset)
            self.assertEqual(self.expect_frame(looks, start, 0.1, once=True)[0], 15)

        start = press(self.desktop, window, "space")
        self.at(start, 0.3)
        self.assertLess(self.expect_frame(looks, start, 0.1, once=True)[0], 15)

        press(self.desktop, window, "q")
        self.assertEqual(tool.wait_exit(), 0, tool.stderr())

    def test_a_checkerboard_shows_around_the_character_while_nothing_composites(self):
        pack = write_pack(os.path.join(self.desktop.folder, "drawn.lumopack.zip"),
                          {"idle": solid_frames_sheet()})
        tool, window = start_play(self.desktop, pack)
        looks = self.looks(window)

        def around():
            grab = looks.look()[0]
            return {grab.pixel(x, y) for x, y in AROUND}

        self.desktop.wait_until(lambda: around() == {BACKGROUND}, 10,
                                "the desktop does not show around the character")
        self.desktop.stop_compositor()
        self.desktop.wait_until(lambda: around() <= CHECKERBOARD, 10,
                                "no checkerboard around the character without a compositor")
        self.assertLess(looks.frame(looks.look()[0])[1], 40, "the character is gone")

        compositor = subprocess.Popen(PICOM, env=self.desktop.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (compositor.kill(), compositor.wait(5)))
        self.desktop.wait_until(lambda: around() == {BACKGROUND}, 10,
                                "the desktop does not show again once a compositor runs")

        self.desktop.request_close(window)
        self.assertEqual(tool.wait_exit(), 0, tool.stderr())


if __name__ == "__main__":
    run_tests()
