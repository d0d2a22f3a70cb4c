"""GNOME's Wayland session, where the pet runs through Xwayland (GNOME offers no layer shell),
with the program's GNOME Shell extension enabled: a native Wayland window going fullscreen hides
the pet and leaving fullscreen brings it back where it stood; a click on a transparent corner of
the pet reaches the native window under it, also when the pointer comes there from the
character or the pet walks under a pointer at rest, and a click on the character, or anywhere
in the window while its panel is open, does not; a drag moves it. Without the extension the
program says once that it does not answer, and follows the extension once the user enables it.
What is checked is what the shell's screenshot shows, what the native window hears, and which
window the shell focuses."""

import json
import os
import time
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from gnome_session import EXTENSION_UUID, gnome_session
from harness import (LAST_PACK_KEY, SETTINGS_KEY, bridge_call_script, player_path, require_probe,
                     run_tests)
from user_steps import panel_open
from wayland_native_test import (RED, SQUARE_OFFSET, SQUARE_SIDE, hidden_under_fullscreen_and_back,
                                 red_square)

XWAYLAND_NOTE = "Lumo Pet Player: running through Xwayland"
ANSWERS = "Lumo Pet Player: GNOME Shell's pet-player@lumo.app extension answers"
SILENT = "Lumo Pet Player: GNOME Shell's pet-player@lumo.app extension does not answer"
WITNESS_CLASS = "wayland_witness.py"


def lines_starting(text, start):
    return [line for line in text.splitlines() if line.startswith(start)]


class gnome_shell_test(unittest.TestCase):
    def start(self, session, note):
        path = write_pack(os.path.join(session.folder, "red.lumopack.zip"),
                          {"idle": solid_frames_sheet([RED] * 16),
                           "walking": solid_frames_sheet([RED] * 16)})
        session.store_record({LAST_PACK_KEY: path,
                              SETTINGS_KEY: json.dumps({"wander": False, "sleeping": False})})
        pet = session.launch(player_path())
        pet.wait_for_page(60)
        corner = []

        def shown():
            corner[:] = [red_square(session.screenshot())]
            return corner[0] is not None
        session.wait_until(shown, 60, "the character never showed on the output")
        self.assertEqual(len(lines_starting(pet.stderr(), XWAYLAND_NOTE)), 1, pet.stderr())
        session.wait_until(lambda: lines_starting(pet.stderr(), note), 20,
                           f"the program never said: {note}")
        self.assertEqual(len(lines_starting(pet.stderr(), note)), 1, pet.stderr())
        return pet, corner[0]

    def test_with_the_extension_clicks_beside_the_character_reach_the_native_window(self):
        require_probe(self)
        with gnome_session(self) as session:
            witness = session.native_window()
            session.wait_until(lambda: session.focused_app() == WITNESS_CLASS, 20,
                               "the native window did not take the focus")
            pet, square = self.start(session, ANSWERS)
            window = (square[0] - SQUARE_OFFSET, square[1] - SQUARE_OFFSET)
            corner = (window[0] + 6, window[1] + 6)
            character = (square[0] + SQUARE_SIDE // 2, square[1] + SQUARE_SIDE // 2)

            with self.subTest("a click on a transparent corner reaches the window beneath"):
                session.click(*corner)
                session.wait_until(lambda: witness.events("press"), 10,
                                   "the native window never heard the click")
                self.assertEqual(session.focused_app(), WITNESS_CLASS)

            with self.subTest("a click on the character stays with the pet"):
                presses = len(witness.events("press"))
                session.click(*character)
                time.sleep(1)
                self.assertEqual(len(witness.events("press")), presses)
                self.assertEqual(session.focused_app(), WITNESS_CLASS)

            with self.subTest("coming from the character, a click on the corner goes through"):
                presses = len(witness.events("press"))
                session.click(*corner)
                session.wait_until(lambda: len(witness.events("press")) > presses, 10,
                                   "the native window never heard the click")
                self.assertEqual(red_square(session.screenshot()), square)

            # The pet walks while the pointer rests: what lies under the pointer changes
            # without a move of the pointer.
            for name, offset, reaches in [
                    ("a transparent corner comes under the pointer", (6, 6), True),
                    ("the character comes under the pointer", (SQUARE_OFFSET + 10,) * 2, False)]:
                with self.subTest(name):
                    window = (window[0] - 200, window[1] + 100)
                    session.move_pointer(window[0] + offset[0], window[1] + offset[1])
                    pet.run_script(bridge_call_script(
                        "set_position", json.dumps({"x": window[0], "y": window[1]})))
                    session.wait_until(lambda: red_square(session.screenshot()) == (
                        window[0] + SQUARE_OFFSET, window[1] + SQUARE_OFFSET), 10,
                        "the pet did not move")
                    presses = len(witness.events("press"))
                    session.click_here()
                    time.sleep(1)
                    self.assertEqual(len(witness.events("press")) > presses, reaches)

            with self.subTest("a drag moves it"):
                start = (window[0] + SQUARE_OFFSET, window[1] + SQUARE_OFFSET)
                grip = (start[0] + 60, start[1] + 60)
                # Twenty steps of 12 x 6 pixels; mutter may end the move before the last one.
                session.drag(grip, (grip[0] + 240, grip[1] + 120))
                moved = []

                def arrived():
                    moved[:] = [red_square(session.screenshot())]
                    return moved[0] is not None and moved[0] != start
                session.wait_until(arrived, 10, "the character did not move")
                self.assertLessEqual(abs(moved[0][0] - (start[0] + 240)), 2 * 12 + 4, moved)
                self.assertLessEqual(abs(moved[0][1] - (start[1] + 120)), 2 * 6 + 4, moved)
                window = (moved[0][0] - SQUARE_OFFSET, moved[0][1] - SQUARE_OFFSET)
                self.assertEqual(session.focused_app(), WITNESS_CLASS)

            with self.subTest("with its panel open the whole window takes the clicks"):
                session.click(window[0] + SQUARE_OFFSET + 10, window[1] + SQUARE_OFFSET + 10, 3)
                session.wait_until(lambda: panel_open(pet), 20, "the panel did not open")
                time.sleep(1)
                # The window grows around the panel.
                grown = session.shell_eval(
                    "const w = global.display.list_all_windows().find(w => w.get_wm_class() == "
                    "'App.lumo.PetPlayer' && w.showing_on_its_workspace()); "
                    "const r = w.get_buffer_rect(); [r.x, r.y, r.width, r.height]")
                presses = len(witness.events("press"))
                session.click(grown[0] + 6, grown[1] + 6)
                time.sleep(1)
                self.assertEqual(len(witness.events("press")), presses)

    def test_with_the_extension_a_fullscreen_native_window_hides_the_pet(self):
        require_probe(self)
        with gnome_session(self) as session:
            witness = session.native_window()
            pet, square = self.start(session, ANSWERS)
            pet.run_script("window.__hiddenCalls = []; const h = window.__lumoWindowHidden;"
                           "window.__lumoWindowHidden = (v) => { window.__hiddenCalls.push(v);"
                           " h?.(v); }; return true")
            session.click(20, 400)
            session.wait_until(lambda: session.focused_app() == WITNESS_CLASS, 10,
                               "the native window did not take the focus")
            hidden_under_fullscreen_and_back(session, pet, witness, square)

    def test_without_the_extension_it_says_so_once_and_follows_it_once_enabled(self):
        require_probe(self)
        with gnome_session(self, extension=False) as session:
            witness = session.native_window()
            pet, _ = self.start(session, SILENT)
            session.shell_eval(f"Main.extensionManager.enableExtension('{EXTENSION_UUID}')")
            session.click(20, 400)
            witness.send("fullscreen")
            session.wait_until(lambda: red_square(session.screenshot()) is None, 10,
                               "the character still shows over the fullscreen window")
            self.assertEqual(len(lines_starting(pet.stderr(), ANSWERS)), 0, pet.stderr())


if __name__ == "__main__":
    run_tests()
