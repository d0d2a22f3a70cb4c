"""The pet under the window managers of the desktops people use, each started as its X11
session starts it: openbox, GNOME's mutter, XFCE's xfwm4 and KDE's KWin (those installed;
LUMO_E2E_DESKTOPS narrows them). Checked is what these managers do differently: the state
they keep on the pet, the focus they give a window that maps again, how they stack, pass
clicks, move and place it. One desktop per window manager carries all of its checks, in an
order a user could follow: nothing clicks the pet before the fullscreen windows that must find
it without the focus."""

import contextlib
import os
import time
import unittest

from click_through_test import BLOCK, CORNER, ON_CHARACTER
from drawn_pack import block_sheet, write_pack
from harness import (Desktop, SCREEN_HEIGHT, SCREEN_WIDTH, available_window_managers,
                     require_probe, run_tests)
from native_sprite_test import start_with_pack
from user_steps import (PACK_PANEL_SIZE, PET_SIZE, click_character, drag_window, inside_screen,
                        panel_open, placed_for_panel, point_at, wait_for_size)

WITNESS_GREY = (0x80, 0x80, 0x80)
CHARACTER_RED = (255, 0, 0)
# Window points where the page draws nothing.
EMPTY = [CORNER, (200, 200), (180, 40), (40, 215)]
# Just outside the window, where a shadow would darken what lies under it.
AROUND = [(-3, -3), (PET_SIZE[0] + 2, PET_SIZE[1] // 2), (PET_SIZE[0] // 2, PET_SIZE[1] + 2)]
# How far the witness under the pet reaches beyond it.
UNDER_MARGIN = 30

# The state every window manager keeps on the mapped pet; KWin's switcher reads a hint of
# its own.
STATES = ["_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"]
STATES_UNDER = {"kwin": ["_KDE_NET_WM_STATE_SKIP_SWITCHER"]}


class desktops_test(unittest.TestCase):
    def test_under_each_window_manager(self):
        require_probe(self)
        managers = available_window_managers()
        if not managers:
            self.skipTest("none of the window managers is installed")
        for name in managers:
            with self.subTest(window_manager=name):
                started = time.monotonic()
                with Desktop(window_manager=name) as desktop:
                    self.check_desktop(name, desktop)
                print(f"{name}: {time.monotonic() - started:.0f} s")

    def check_desktop(self, name, desktop):
        sheet = block_sheet(*BLOCK)
        path = write_pack(os.path.join(desktop.folder, "block.lumopack.zip"),
                          {"idle": sheet, "walking": sheet, "dragging": sheet})
        pet, window = start_with_pack(desktop, path)
        self.desktop, self.pet, self.window = desktop, pet, window

        with self.subTest("its state and the focus of its first map"):
            state = desktop.prop(window, "_NET_WM_STATE")
            for hint in STATES + STATES_UNDER.get(name, []):
                self.assertIn(hint, state)
            desktop.wait_until(lambda: desktop.active_window() == window, 10,
                               "the first map did not take the focus")
        with self.subTest("transparent, and the pointer goes through, at its first map"):
            self.check_transparent_and_clicked_through()
        with self.subTest("hidden under a fullscreen window, twice, without taking the focus"):
            self.check_fullscreen_twice()
        with self.subTest("a new window with the id of a closed one"):
            self.check_reused_id()
        with self.subTest("transparent, and the pointer goes through, once mapped again"):
            self.check_transparent_and_clicked_through()
        with self.subTest("a drag"):
            self.check_drag()
        with self.subTest("the panel opens inside the monitor"):
            self.check_panel()
        with self.subTest("hidden under a new fullscreen window while it has the focus"):
            self.check_fullscreen_after_a_click()
        if name == "kwin":
            with self.subTest("Alt+Tab passes over it"):
                self.check_alt_tab()
        desktop.request_close(window)
        self.assertEqual(pet.wait_exit(), 0)

    @contextlib.contextmanager
    def witness(self, x, y, width, height, mode):
        """A witness window for one check, closed when the check ends, however it ends."""
        witness = self.desktop.witness(x, y, width, height, mode)
        try:
            yield witness
        finally:
            if witness.process.poll() is None:
                witness.send("quit")
                witness.process.wait(10)

    def shown(self):
        return self.desktop.viewable(self.window)

    def fullscreen(self, identity):
        return "_NET_WM_STATE_FULLSCREEN" in self.desktop.prop(identity, "_NET_WM_STATE")

    def wait_hidden(self, why):
        self.desktop.wait_until(lambda: not self.shown(), 10,
                                f"the pet was not hidden {why} (the active window is "
                                f"{self.desktop.active_window():#x}, the pet {self.window:#x})")

    def wait_back(self, why):
        self.desktop.wait_until(self.shown, 10, f"the pet did not come back {why}")
        seen = []

        def drawn_where_it_stood():
            # A window manager may show a window that maps again before it stands in its
            # place: KWin reports it in the screen's corner for a moment.
            seen[:] = [self.desktop.geometry(self.window), None]
            if seen[0] != self.place:
                return False
            seen[1] = self.desktop.screenshot().pixel(self.place.x + ON_CHARACTER[0],
                                                      self.place.y + ON_CHARACTER[1])
            return seen[1] == CHARACTER_RED

        try:
            self.desktop.wait_until(drawn_where_it_stood, 10)
        except AssertionError:
            raise AssertionError(f"the character was not drawn again where it stood {why}: "
                                 f"the window stands at {seen[0]}, not {self.place}, or the "
                                 f"screen shows {seen[1]} on the character") from None

    def check_fullscreen_twice(self):
        desktop = self.desktop
        # Where it stands before it hides is where it must come back.
        self.place = desktop.geometry(self.window)
        with self.witness(40, 40, 400, 300, "--managed") as video:
            identity = video.wait_for_window()
            desktop.wait_until(lambda: desktop.active_window() == identity, 10,
                               "the new window did not become active")
            for which in ("the first time", "the second time"):
                video.send("fullscreen")
                desktop.wait_until(lambda: self.fullscreen(identity), 10,
                                   "the window did not go fullscreen")
                self.wait_hidden(f"under the fullscreen window {which}")
                self.assertEqual(desktop.active_window(), identity)
                video.send("windowed")
                desktop.wait_until(lambda: not self.fullscreen(identity), 10,
                                   "the window did not leave fullscreen")
                self.wait_back(f"after fullscreen {which}")
                # Had the pet taken the focus as it came back, the next fullscreen window would
                # no longer be the active one, and the pet would stay drawn over it.
                self.assertEqual(desktop.active_window(), identity,
                                 f"the pet took the focus when it came back {which}")

    def check_reused_id(self):
        desktop = self.desktop
        # X gives a new client the lowest free id base, so the same program started again
        # after the first has gone makes its window with the same id. Openbox leaves the
        # closed window named active, so the new one becomes active without a change of id;
        # the other managers name another window or none in between.
        self.place = desktop.geometry(self.window)
        with self.witness(40, 40, 400, 300, "--fullscreen") as first:
            identity = first.wait_for_window()
            self.activate(identity)
            self.wait_hidden("under the first fullscreen window")
        self.wait_back("after the first fullscreen window closed")
        with self.witness(40, 40, 400, 300, "--fullscreen") as second:
            if second.wait_for_window() != identity:
                self.skipTest("the X server gave the second window another id")
            self.activate(identity)
            self.wait_hidden("under the window that took the closed one's id")
            second.send("windowed")
            desktop.wait_until(lambda: not self.fullscreen(identity), 10,
                               "the window did not leave fullscreen")
            self.wait_back("after the window with the reused id left fullscreen")

    def activate(self, identity):
        # As a user who clicks it: a window manager may leave a new window without the focus
        # (mutter does while the pet has it, which is checked on its own).
        self.desktop.xdotool("windowactivate", str(identity))
        self.desktop.wait_until(lambda: self.desktop.active_window() == identity, 10,
                                "the window did not become active")

    def check_transparent_and_clicked_through(self):
        desktop = self.desktop
        place = desktop.geometry(self.window)
        with self.witness(place.x - UNDER_MARGIN, place.y - UNDER_MARGIN,
                          place.width + 2 * UNDER_MARGIN, place.height + 2 * UNDER_MARGIN,
                          "--desktop") as under:
            under.wait_for_window()
            expected = {ON_CHARACTER: CHARACTER_RED}
            expected.update({point: WITNESS_GREY for point in EMPTY + AROUND})
            seen = {}

            def drawn_as_expected():
                shot = desktop.screenshot()
                seen.clear()
                seen.update({point: shot.pixel(place.x + point[0], place.y + point[1])
                             for point in expected})
                return seen == expected

            try:
                desktop.wait_until(drawn_as_expected, 20)
            except AssertionError:
                self.assertEqual(seen, expected,
                                 "the screen does not show the character over the window under it")
            corner = (place.x + CORNER[0], place.y + CORNER[1])
            point_at(desktop, *corner)
            desktop.xdotool("click", "1")
            desktop.wait_until(lambda: corner + (1,) in under.events("press"), 10,
                               f"the window under the pet got no press on the transparent corner: "
                               f"{under.events('press')}")

    def check_drag(self):
        start = self.desktop.geometry(self.window)
        # Far from the screen's edges, where KWin and xfwm4 would snap the pet to them.
        target = (start.x - 200, start.y + 100)
        drag_window(self.desktop, self.pet, self.window, *target)
        self.assertEqual(self.desktop.geometry(self.window), target + PET_SIZE)

    def check_panel(self):
        desktop, window = self.desktop, self.window
        # Near the bottom right, so that the grown window must be moved to stay on screen.
        corner = (SCREEN_WIDTH - PET_SIZE[0] - 20, SCREEN_HEIGHT - PET_SIZE[1] - 20)
        desktop.xdotool("windowmove", str(window), *map(str, corner))
        desktop.wait_until(lambda: desktop.geometry(window)[:2] == corner, 10,
                           "the pet did not move to the corner")
        before = desktop.geometry(window)
        click_character(desktop, window, "3")
        desktop.wait_until(lambda: panel_open(self.pet), 20, "the panel did not open")
        wait_for_size(desktop, window, PACK_PANEL_SIZE)
        expected = placed_for_panel(before, PACK_PANEL_SIZE)
        desktop.wait_until(lambda: desktop.geometry(window) == expected, 10,
                           f"the panel was not placed at {expected} "
                           f"(it stands at {desktop.geometry(window)})")
        self.assertTrue(inside_screen(desktop.geometry(window)))
        click_character(desktop, window, "3")
        desktop.wait_until(lambda: panel_open(self.pet) is False, 20, "the panel did not close")
        wait_for_size(desktop, window, PET_SIZE)

    def check_fullscreen_after_a_click(self):
        desktop = self.desktop
        click_character(desktop, self.window, "1")
        desktop.wait_until(lambda: desktop.active_window() == self.window, 10,
                           "a click did not give the pet the focus")
        self.place = desktop.geometry(self.window)
        with self.witness(40, 40, 400, 300, "--fullscreen") as video:
            video.wait_for_window()
            self.wait_hidden("under a fullscreen window that opened while the pet had the focus")
        self.wait_back("after that window closed")

    def check_alt_tab(self):
        desktop = self.desktop
        with self.witness(40, 40, 200, 150, "--managed") as first, \
                self.witness(300, 40, 200, 150, "--managed") as second:
            first_id, second_id = first.wait_for_window(), second.wait_for_window()
            # Focused after the first window and before the second, the pet would be the next
            # one Alt+Tab offers had it a place in the switcher.
            click_character(desktop, self.window, "1")
            desktop.wait_until(lambda: desktop.active_window() == self.window, 10,
                               "a click did not give the pet the focus")
            self.activate(second_id)
            for landing in (first_id, second_id):
                desktop.xdotool("keydown", "alt")
                desktop.xdotool("key", "Tab")
                desktop.xdotool("keyup", "alt")
                desktop.wait_until(lambda: desktop.active_window() == landing, 10,
                                   f"Alt+Tab did not land on {landing:#x} (the pet is "
                                   f"{self.window:#x})")


if __name__ == "__main__":
    run_tests()
