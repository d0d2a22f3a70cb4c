"""Out of the way of a fullscreen window: while one is the active window on the monitor that
holds the pet, the pet window is hidden and its walks wait; it comes back where it stood when
that window leaves fullscreen, when another window becomes active, and when it closes. A
fullscreen window on another monitor leaves the pet alone, and so does any window when no
window manager gives these hints."""

import os
import time
import unittest

import xlib
from drawn_pack import solid_frames_sheet, write_pack
from harness import Desktop, fixture_player_path, require_probe, run_tests
from native_sprite_test import frame_seen, start_with_pack
from user_steps import sprite_class

WITNESS_GREY = (0x80, 0x80, 0x80)

# Every call the host makes to the page's hidden handler, in order.
_SPY_ON_HIDDEN = """
const handler = window.__lumoWindowHidden;
window.__hiddenCalls = [];
window.__lumoWindowHidden = (hidden) => { window.__hiddenCalls.push(hidden); handler?.(hidden); };
return typeof handler;
"""


class fullscreen_test(unittest.TestCase):
    def start(self, desktop, settings=None):
        path = write_pack(os.path.join(desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet(), "walking": solid_frames_sheet()})
        pet, window = start_with_pack(desktop, path, settings)
        self.assertEqual(pet.run_script(_SPY_ON_HIDDEN), "function")
        self.desktop, self.pet, self.window = desktop, pet, window
        return pet, window

    def mapped(self):
        return self.desktop.viewable(self.window)

    def hidden_calls(self):
        return self.pet.run_script("return window.__hiddenCalls")

    def active_window(self):
        text = self.desktop.root_prop("_NET_ACTIVE_WINDOW")
        return int(text.split("#")[-1].strip().split(",")[0], 16) if "#" in text else 0

    def wait_hidden(self, calls):
        # Timed from the moment the fullscreen window is seen to be the active one; printed
        # only, since a loaded machine may be slow to let the test look.
        shown_at = time.monotonic()
        self.desktop.wait_until(lambda: not self.mapped(), 10, "the pet was not hidden")
        print(f"hidden {time.monotonic() - shown_at:.2f} s after the fullscreen window was seen")
        self.desktop.wait_until(lambda: self.hidden_calls() == calls, 10,
                                f"the page was not told: {self.hidden_calls()}")
        with xlib.Screen(self.desktop.display) as screen:
            centre = screen.grab(self.place.x + 112, self.place.y + 112, 1, 1).pixel(0, 0)
        self.assertEqual(centre, WITNESS_GREY)

    def wait_back(self, calls, message):
        self.desktop.wait_until(self.mapped, 10, message)
        self.desktop.wait_until(lambda: self.hidden_calls() == calls, 10,
                                f"the page was not told: {self.hidden_calls()}")
        self.assertEqual(self.desktop.geometry(self.window), self.place)

        def character_drawn():
            _, distance = frame_seen(self.desktop.screenshot(), self.place)
            return distance < 30

        self.desktop.wait_until(character_drawn, 10, "the character was not drawn again")

    def fullscreen_witness(self, monitor):
        witness = self.desktop.witness(monitor.x + 40, monitor.y + 40, 300, 200, "--fullscreen")
        identity = witness.wait_for_window()
        self.desktop.wait_until(lambda: self.active_window() == identity, 10,
                                "the fullscreen window did not become active")
        self.desktop.wait_until(
            lambda: "_NET_WM_STATE_FULLSCREEN" in self.desktop.prop(identity, "_NET_WM_STATE"),
            10, "the window did not go fullscreen")
        return witness, identity

    def test_hidden_under_fullscreen_and_back_where_it_stood(self):
        require_probe(self)
        with Desktop() as desktop:
            self.start(desktop)
            desktop.xdotool("windowmove", str(self.window), "700", "380")
            desktop.wait_until(lambda: desktop.geometry(self.window)[:2] == (700, 380), 10,
                               "the pet did not move")
            self.place = desktop.geometry(self.window)
            screen = desktop.monitor_rects()[0]

            with self.subTest("it leaves fullscreen"):
                witness, identity = self.fullscreen_witness(screen)
                self.wait_hidden([True])
                witness.send("windowed")
                self.wait_back([True, False], "the pet did not come back after fullscreen")

            with self.subTest("another window becomes active"):
                witness.send("fullscreen")
                self.wait_hidden([True, False, True])
                other = desktop.witness(20, 20, 100, 100, "--managed")
                other_identity = other.wait_for_window()
                desktop.wait_until(lambda: self.active_window() == other_identity, 10,
                                   "the other window did not become active")
                self.wait_back([True, False, True, False],
                               "the pet did not come back when another window was active")

            with self.subTest("it closes"):
                desktop.xdotool("windowactivate", str(identity))
                self.wait_hidden([True, False, True, False, True])
                witness.send("quit")
                self.wait_back([True, False, True, False, True, False],
                               "the pet did not come back when the fullscreen window closed")

    def test_walks_wait_while_hidden(self):
        require_probe(self)
        with Desktop() as desktop:
            self.start(desktop, {"wander": True, "wanderSpeedPercent": 100, "sleeping": False})
            self.place = desktop.geometry(self.window)
            witness, _ = self.fullscreen_witness(desktop.monitor_rects()[0])
            desktop.wait_until(lambda: not self.mapped(), 10, "the pet was not hidden")
            # A walk that had begun stops at its next step.
            desktop.wait_until(lambda: sprite_class(self.pet) == "sprite sprite-idle", 10,
                               "a walk went on under the fullscreen window")
            self.place = desktop.geometry(self.window)
            # Long enough for two walks at full speed had the pet been wandering.
            until = time.monotonic() + 14
            while time.monotonic() < until:
                self.assertEqual(sprite_class(self.pet), "sprite sprite-idle")
                time.sleep(0.25)
            witness.send("quit")
            self.wait_back([True, False], "the pet did not come back")

    def test_a_fullscreen_window_on_the_other_monitor_leaves_the_pet(self):
        require_probe(self)
        with Desktop(monitors=[(1280, 800), (1024, 768)]) as desktop:
            self.start(desktop)
            self.place = desktop.geometry(self.window)
            left, right = desktop.monitor_rects()
            self.assertLess(self.place.x + 224, left.width)
            other, identity = self.fullscreen_witness(right)
            # In and out of fullscreen and back: had the window on the other monitor hidden
            # the pet, the page would have heard of it coming back in between.
            other.send("windowed")
            desktop.wait_until(
                lambda: "_NET_WM_STATE_FULLSCREEN" not in desktop.prop(identity, "_NET_WM_STATE"),
                10, "the window did not leave fullscreen")
            other.send("fullscreen")
            desktop.wait_until(
                lambda: "_NET_WM_STATE_FULLSCREEN" in desktop.prop(identity, "_NET_WM_STATE"),
                10, "the window did not go fullscreen again")
            # Events reach the pet in order: once the window on its own monitor has hidden it,
            # those before have been weighed.
            self.fullscreen_witness(left)
            self.wait_hidden([True])

    def test_nothing_changes_without_the_window_managers_hints(self):
        require_probe(self)
        with Desktop(window_manager=False) as desktop:
            pet = desktop.launch(fixture_player_path())
            window = pet.wait_for_window()
            pet.wait_for_page()
            pet.run_script("window.__hiddenCalls = []; window.__lumoWindowHidden = "
                           "(hidden) => window.__hiddenCalls.push(hidden); return null")
            place = desktop.geometry(window)
            # It asks for fullscreen itself and is named the active window, but no window
            # manager says it supports either hint.
            witness = desktop.witness(place.x, place.y, 300, 300, "--fullscreen")
            xlib.set_active_window(desktop.display, witness.wait_for_window())
            # The pet hears of its own move after the change of the active window: once the
            # page has the move, it would have had the hiding before.
            desktop.xdotool("windowmove", str(window), "100", "50")
            desktop.wait_until(lambda: [100, 50] in pet.run_script("return window.movedEvents"),
                               10, "the move never reached the page")
            self.assertEqual(pet.run_script("return window.__hiddenCalls"), [])
            self.assertTrue(desktop.viewable(window))


if __name__ == "__main__":
    run_tests()
