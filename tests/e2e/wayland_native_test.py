"""Natively on Wayland, in a headless sway session: where the compositor offers the layer shell
the pet is a layer surface. It stays above a focused native window; a click on the transparent
area around the character reaches that window, and a click on the character leaves the focus
where it was; it wanders; a drag moves it; it hides while the native window is fullscreen and
comes back where it stood. What is checked is what the output shows (grim), what the native
window hears, and which window sway focuses."""

import json
import os
import time
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import LAST_PACK_KEY, SETTINGS_KEY, player_path, require_probe, run_tests
from sway_session import KWinSession, SwaySession, missing_kwin, require_sway

RED = (255, 0, 0)
# The character's square in the pet's 224-pixel window: the box starts 32 pixels in, and the
# sheet's square fills its 160-pixel box but for 20 pixels along each edge.
SQUARE_OFFSET = 52
SQUARE_SIDE = 120
NATIVE_NOTE = "Lumo Pet Player: running natively on Wayland"


def red_square(shot, step=4):
    """The top-left corner of the red pixels on the output, or None where none shows."""
    found = [(x, y) for y in range(0, shot.height, step) for x in range(0, shot.width, step)
             if sum(abs(a - b) for a, b in zip(shot.pixel(x, y), RED)) < 60]
    if not found:
        return None
    return min(x for x, _ in found), min(y for _, y in found)


def hidden_under_fullscreen_and_back(session, pet, witness, square):
    """The native witness goes fullscreen over the pet and back: no pet pixels and the page told
    it is hidden meanwhile, then the character where it stood and the page told it shows."""
    witness.send("fullscreen")
    session.wait_until(lambda: red_square(session.screenshot()) is None, 10,
                       "the character still shows over the fullscreen window")
    session.wait_until(lambda: pet.run_script("return window.__hiddenCalls") == [True],
                       10, "the page was not told it is hidden")
    witness.send("unfullscreen")
    session.wait_until(lambda: red_square(session.screenshot()) == square, 10,
                       "the character did not come back where it stood")
    calls = pet.run_script("return window.__hiddenCalls")
    assert calls == [True, False], f"the page was told {calls}"


class wayland_native_test(unittest.TestCase):
    session_class = SwaySession
    # The app_id sway names for the native window.
    witness_app = "wayland_witness.py"
    # Whether a press on the character leaves the active window its keyboard focus.
    presses_keep_focus = True

    def session(self):
        require_probe(self)
        require_sway(self)
        return self.session_class()

    # sway's headless seat has no keyboard, so its clients hear nothing of the focus: sway's own
    # tree tells who has it. KWin's seat has one, and the window hears it.
    def has_focus(self, session, witness):
        if self.session_class is SwaySession:
            return session.focused_app() == self.witness_app
        return len(witness.events("focus-in")) > len(witness.events("focus-out"))

    def assert_focus_kept(self, session, witness, by_the_character=False):
        if by_the_character and not self.presses_keep_focus:
            return
        self.assertTrue(self.has_focus(session, witness), witness.events("focus-out"))

    def start(self, session, settings):
        path = write_pack(os.path.join(session.folder, "red.lumopack.zip"),
                          {"idle": solid_frames_sheet([RED] * 16),
                           "walking": solid_frames_sheet([RED] * 16)})
        session.store_record({LAST_PACK_KEY: path, SETTINGS_KEY: json.dumps(settings)})
        pet = session.launch(player_path(), env=getattr(self, "extra_env", None))
        pet.wait_for_page(60)
        corner = []

        def shown():
            corner[:] = [red_square(session.screenshot())]
            return corner[0] is not None
        session.wait_until(shown, 60, "the character never showed on the output")
        notes = [line for line in pet.stderr().splitlines() if line.startswith(NATIVE_NOTE)]
        self.assertEqual(len(notes), 1, pet.stderr())
        return pet, corner[0]

    def test_above_a_focused_native_window_it_takes_only_clicks_on_the_character(self):
        with self.session() as session:
            witness = session.native_window()
            session.wait_until(lambda: self.has_focus(session, witness), 20,
                               "the native window did not take the focus")
            pet, square = self.start(session, {"wander": False, "sleeping": False})
            window = (square[0] - SQUARE_OFFSET, square[1] - SQUARE_OFFSET)

            with self.subTest("a click on a transparent corner reaches the window beneath"):
                session.click(window[0] + 6, window[1] + 6)
                session.wait_until(lambda: witness.events("press"), 10,
                                   "the native window never heard the click")
                self.assert_focus_kept(session, witness)

            with self.subTest("a click on the character leaves the focus where it was"):
                presses = len(witness.events("press"))
                session.click(square[0] + SQUARE_SIDE // 2, square[1] + SQUARE_SIDE // 2)
                time.sleep(1)
                self.assertEqual(len(witness.events("press")), presses)
                self.assert_focus_kept(session, witness, by_the_character=True)

            with self.subTest("a drag moves it"):
                grip = (square[0] + SQUARE_SIDE // 2, square[1] + SQUARE_SIDE // 2)
                # Twenty steps of 12 x 6 pixels; the last ones may not reach the program.
                session.drag(grip, (grip[0] + 240, grip[1] + 120), steps=20)
                moved = []

                def arrived():
                    moved[:] = [red_square(session.screenshot())]
                    return moved[0] is not None and moved[0] != square
                session.wait_until(arrived, 10, "the character did not move")
                self.assertLessEqual(abs(moved[0][0] - (square[0] + 240)), 2 * 12 + 4, moved)
                self.assertLessEqual(abs(moved[0][1] - (square[1] + 120)), 2 * 6 + 4, moved)
                self.assert_focus_kept(session, witness, by_the_character=True)
                self.assertEqual(len(witness.events("press")), presses)

    def test_hidden_while_the_native_window_is_fullscreen_and_back_where_it_stood(self):
        with self.session() as session:
            witness = session.native_window()
            pet, square = self.start(session, {"wander": False, "sleeping": False})
            pet.run_script("window.__hiddenCalls = []; const h = window.__lumoWindowHidden;"
                           "window.__lumoWindowHidden = (v) => { window.__hiddenCalls.push(v);"
                           " h?.(v); }; return true")
            # As one who starts a video clicks its window first: KWin makes a window active
            # only then.
            session.click(20, 20)
            session.wait_until(lambda: witness.events("press"), 10, "the window was not clicked")
            hidden_under_fullscreen_and_back(session, pet, witness, square)

    def test_it_wanders(self):
        with self.session() as session:
            session.native_window()
            _, square = self.start(session, {"wander": True, "wanderSpeedPercent": 100,
                                             "sleeping": False})
            # Places at least 40 pixels from every other one seen: steps of one walk are not
            # places of their own.
            places = [square]
            until = time.monotonic() + 40
            while time.monotonic() < until and len(places) < 3:
                seen = red_square(session.screenshot())
                if seen is not None and all(abs(seen[0] - x) + abs(seen[1] - y) >= 40
                                            for x, y in places):
                    places.append(seen)
                time.sleep(0.5)
            self.assertGreaterEqual(len(places), 3, places)


class wayland_native_kwin_test(wayland_native_test):
    """The same under KWin 5.27, but for one thing it does its own way: a press on a layer
    surface that takes no keyboard takes the focus away from the active window there (no window
    has it then, the pet included). KWin shows its list of windows only to programs a desktop
    entry names: the program writes its own, hidden, into the session's applications folder."""
    session_class = KWinSession
    presses_keep_focus = False

    def session(self):
        if missing_kwin():
            self.skipTest("KWin is not installed")
        return super().session()

    def test_names_itself_to_kwin_once(self):
        with self.session() as session:
            session.native_window()
            pet, _ = self.start(session, {"wander": False, "sleeping": False})
            entry = os.path.join(session.env["XDG_DATA_HOME"], "applications",
                                 "app.lumo.PetPlayer.window-list.desktop")
            with open(entry, encoding="utf-8") as f:
                text = f.read()
            self.assertIn(f'Exec="{os.path.realpath(player_path())}"\n', text)
            self.assertIn("NoDisplay=true\n", text)
            self.assertNotIn("does not list other windows", pet.stderr())


if __name__ == "__main__":
    run_tests()
