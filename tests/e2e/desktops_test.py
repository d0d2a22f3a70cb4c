"""The pet under the window managers of the desktops people use, each started as its X11
session starts it: openbox, GNOME's mutter, XFCE's xfwm4 and KDE's KWin (those installed;
LUMO_E2E_DESKTOPS narrows them). Checked is what these managers do differently: the state
they keep on the pet, the focus they give a window that maps again, is clicked or dragged, or
comes first when another closes, how they stack, pass clicks, move and place it, and the frame
they keep around it as its panel opens. One desktop per window manager carries all of its
checks, in an order a user could follow: nothing clicks the pet before the fullscreen windows
that must find it without the focus."""

import contextlib
import os
import time
import unittest

from click_through_test import BLOCK, CORNER, ON_CHARACTER
from drawn_pack import block_sheet, write_pack
from harness import (Desktop, SCREEN_HEIGHT, SCREEN_WIDTH, available_window_managers,
                     require_probe, run_tests)
from native_sprite_test import start_with_pack
from user_steps import (OPEN_PANEL, PACK_PANEL_SIZE, PET_SIZE, checkbox, checkbox_state, click,
                        click_character, drag_window, element, inside_screen, panel_open,
                        placed_for_panel, point_at, wait_for_size)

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
# A switch of the open panel far below where the closed pet stands, harmless to flip: the pet
# does not walk in these checks.
LOW_SWITCH = "漫步時使用 walking"
# How long a window keeps the focus it got back before that counts.
FOCUS_KEPT_S = 1.5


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

        with self.subTest("its state, and no focus at its first map"):
            state = desktop.prop(window, "_NET_WM_STATE")
            for hint in STATES + STATES_UNDER.get(name, []):
                self.assertIn(hint, state)
            # With its panel closed the pet has no use for the keyboard, and offers the window
            # manager no way to give it.
            self.assertIn("Client accepts input or input focus: False",
                          desktop.prop(window, "WM_HINTS"))
            self.assertNotIn("WM_TAKE_FOCUS", desktop.prop(window, "WM_PROTOCOLS"))
            self.assertNotEqual(desktop.active_window(), window)
            self.assertFalse(desktop.has_keyboard(window))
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
        with self.subTest("hidden under a new fullscreen window after a click"):
            self.check_fullscreen_after_a_click()
        with self.subTest("the user's window keeps the focus, and the panel takes the pointer"):
            self.check_the_users_focus()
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
        self.assert_never_focused(FOCUS_KEPT_S, "after a click on the character")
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
            # one Alt+Tab offers had it a place in the switcher. Only its open panel takes the
            # focus, at a click in it.
            click_character(desktop, self.window, "3")
            desktop.wait_until(lambda: panel_open(self.pet), 20, "the panel did not open")
            wait_for_size(desktop, self.window, PACK_PANEL_SIZE)
            click(desktop, self.pet, self.window, element(".pack-caption"))
            desktop.wait_until(lambda: desktop.active_window() == self.window, 10,
                               "a click in the open panel did not give the pet the focus")
            self.activate(second_id)
            for landing in (first_id, second_id):
                desktop.xdotool("keydown", "alt")
                desktop.xdotool("key", "Tab")
                desktop.xdotool("keyup", "alt")
                desktop.wait_until(lambda: desktop.active_window() == landing, 10,
                                   f"Alt+Tab did not land on {landing:#x} (the pet is "
                                   f"{self.window:#x})")
            click_character(desktop, self.window, "3")
            desktop.wait_until(lambda: panel_open(self.pet) is False, 20,
                               "the panel did not close")

    def check_the_users_focus(self):
        """A user works in a window beside the pet: clicks the pet, drags it, opens its panel,
        uses it far below the stage and closes it. The keyboard goes back to the user's window
        with the panel closed, and neither a window that leaves fullscreen nor one closed while
        fullscreen hands it to the pet."""
        desktop, pet, window = self.desktop, self.pet, self.window
        with self.witness(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "--desktop") as beneath, \
                self.witness(40, 40, 300, 200, "--managed") as work:
            beneath.wait_for_window()
            user = work.wait_for_window()
            self.activate(user)
            click_character(desktop, window, "1")
            self.assert_focus_with(user, "after a click on the character")
            # Far from the user's window and the screen's edges, with room below for the panel.
            drag_window(desktop, pet, window, SCREEN_WIDTH - PET_SIZE[0] - 300, 200)
            self.assert_focus_with(user, "after a drag")
            before = desktop.geometry(window)
            click_character(desktop, window, "3")
            desktop.wait_until(lambda: panel_open(pet), 20, "the panel did not open")
            expected = placed_for_panel(before, PACK_PANEL_SIZE)
            desktop.wait_until(lambda: desktop.geometry(window) == expected, 20,
                               f"the panel was not placed at {expected}")
            self.assert_focus_with(user, "after the panel opened")
            self.check_low_in_the_panel(beneath)
            desktop.wait_until(lambda: desktop.active_window() == window, 10,
                               "a click in the open panel did not give the pet the focus")
            click_character(desktop, window, "3")
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the panel did not close")
            wait_for_size(desktop, window, PET_SIZE)
            self.assert_focus_with(user, "after the panel closed")

            self.place = desktop.geometry(window)
            # Activated as a user who clicks it: after the user's clicks mutter maps a new
            # window without the focus.
            with self.witness(40, 40, 400, 300, "--fullscreen") as video:
                identity = video.wait_for_window()
                self.activate(identity)
                self.wait_hidden("under a fullscreen window")
                video.send("windowed")
                desktop.wait_until(lambda: not self.fullscreen(identity), 10,
                                   "the window did not leave fullscreen")
                self.wait_back("after the window left fullscreen")
                self.assert_focus_with(identity, "after a window left fullscreen")
            self.activate(user)
            with self.witness(40, 40, 400, 300, "--fullscreen") as video:
                self.activate(video.wait_for_window())
                self.wait_hidden("under a fullscreen window")
            self.wait_back("after a fullscreen window closed")
            self.assert_focus_with(user, "after a fullscreen window closed")
            self.assertEqual(beneath.events("press"), [],
                             "the window beneath the pet got presses meant for it")

    def check_low_in_the_panel(self, beneath):
        """The open panel takes a wheel turn and a click far below where the closed pet
        stood, and the window beneath gets neither."""
        desktop, pet, window = self.desktop, self.pet, self.window
        place = desktop.geometry(window)
        scrolled = f"return document.querySelector('{OPEN_PANEL}').scrollTop"
        before = pet.run_script(scrolled)
        point_at(desktop, place.x + place.width // 2, place.y + place.height - 60)
        # The web view takes the wheel late on a busy machine: it is turned again while the
        # panel has not moved.
        deadline = time.monotonic() + 30
        while pet.run_script(scrolled) <= before:
            if time.monotonic() > deadline:
                self.fail(f"wheel turns low in the panel did not scroll it (30 s); the window "
                          f"beneath got {beneath.events('press')}")
            desktop.xdotool("click", "5")
            with contextlib.suppress(AssertionError):
                desktop.wait_until(lambda: pet.run_script(scrolled) > before, 3)
        was = checkbox_state(pet, LOW_SWITCH)
        _, y = click(desktop, pet, window, checkbox(LOW_SWITCH))
        self.assertGreater(y, PET_SIZE[1], "the switch is not below where the closed pet stood")
        desktop.wait_until(lambda: checkbox_state(pet, LOW_SWITCH) is (not was), 10,
                           f"a click on {LOW_SWITCH} far below the stage did not flip it")
        self.assertEqual(beneath.events("press"), [], "the window beneath got the panel's input")

    def focus(self):
        return self.desktop.active_window(), self.desktop.has_keyboard(self.window)

    def assert_never_focused(self, seconds, why):
        """For a while, the pet is never the active window nor holds the keyboard."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            active, pet_has_keyboard = self.focus()
            self.assertNotEqual(active, self.window, f"the pet became the active window {why}")
            self.assertFalse(pet_has_keyboard, f"the pet got the keyboard {why}")
            time.sleep(0.05)

    def assert_focus_with(self, user, why):
        """The user's window is, or soon becomes, the active one with the keyboard, and stays
        so; the pet is never either meanwhile."""
        desktop, seen = self.desktop, []

        def with_user():
            active, pet_has_keyboard = self.focus()
            seen.append(active)
            self.assertNotEqual(active, self.window, f"the pet became the active window {why}")
            self.assertFalse(pet_has_keyboard, f"the pet got the keyboard {why}")
            return active == user and desktop.has_keyboard(user)

        try:
            desktop.wait_until(with_user, 10)
        except AssertionError:
            raise AssertionError(f"the user's window {user:#x} did not have the focus {why}: "
                                 f"the active windows were {[hex(w) for w in sorted(set(seen))]}") from None
        self.assert_never_focused(FOCUS_KEPT_S, why)
        self.assertEqual(desktop.active_window(), user, f"the user's window lost the focus {why}")
        self.assertTrue(desktop.has_keyboard(user), f"the user's window lost the keyboard {why}")


if __name__ == "__main__":
    run_tests()
