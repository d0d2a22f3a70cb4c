"""In a Wayland session whose compositor cannot host the pet natively, the pet reaches the screen
through Xwayland, which may leave a click on the transparent area around the character with the
pet: the program says so once, with why, and takes the focus only while its panel is open. The
session is told by WAYLAND_DISPLAY, as a Wayland desktop sets it; the X server here is Xvfb and
the named Wayland display does not exist, so what is checked is the program's side: the line and
the window's input hint."""

import unittest

from click_through_test import start_with_block
from harness import Desktop, require_probe, run_tests
from user_steps import click_character, panel_open

XWAYLAND_NOTE = "Lumo Pet Player: running through Xwayland"


def accepts_focus(desktop, window):
    hints = desktop.prop(window, "WM_HINTS")
    if "Client accepts input or input focus: True" in hints:
        return True
    if "Client accepts input or input focus: False" in hints:
        return False
    raise AssertionError(f"no input hint: {hints}")


class wayland_session_test(unittest.TestCase):
    def test_through_xwayland_it_says_so_and_takes_the_focus_only_with_its_panel_open(self):
        require_probe(self)
        with Desktop() as desktop:
            pet, window = start_with_block(desktop, ("idle",), env={"WAYLAND_DISPLAY": "wayland-0"})
            notes = [line for line in pet.stderr().splitlines() if line.startswith(XWAYLAND_NOTE)]
            self.assertEqual(len(notes), 1, pet.stderr())
            self.assertIn("(the Wayland display wayland-0 does not answer): ", notes[0])
            desktop.wait_until(lambda: accepts_focus(desktop, window) is False, 20,
                               "the pet still takes the focus with its panel closed")
            click_character(desktop, window, "3")
            desktop.wait_until(lambda: panel_open(pet), 20, "the panel did not open")
            desktop.wait_until(lambda: accepts_focus(desktop, window), 20,
                               "the open panel cannot take the focus")
            click_character(desktop, window, "3")
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the panel did not close")
            desktop.wait_until(lambda: accepts_focus(desktop, window) is False, 20,
                               "the pet takes the focus again after its panel closed")

    def test_on_x11_it_says_nothing_and_keeps_taking_the_focus(self):
        require_probe(self)
        with Desktop() as desktop:
            pet, window = start_with_block(desktop, ("idle",))
            self.assertTrue(accepts_focus(desktop, window))
            self.assertNotIn(XWAYLAND_NOTE, pet.stderr())


if __name__ == "__main__":
    run_tests()
