"""In a Wayland session whose compositor cannot host the pet natively, the pet reaches the screen
through Xwayland, which may leave a click on the transparent area around the character with the
pet: the program says so once, with why. There, as in an X11 session, it takes the focus only
while its panel is open. The session is told by WAYLAND_DISPLAY, as a Wayland desktop sets it;
the X server here is Xvfb and the named Wayland display does not exist, so what is checked is
the program's side: the line and the window's input hints."""

import unittest

from click_through_test import start_with_block
from harness import Desktop, require_probe, run_tests
from user_steps import click_character, panel_open

XWAYLAND_NOTE = "Lumo Pet Player: running through Xwayland"


def accepts_focus(desktop, window):
    """Whether the window offers the window manager a way to focus it: its input hint, and
    WM_TAKE_FOCUS, which the window managers take as one too; None while the two disagree (the
    program changes one after the other)."""
    hints = desktop.prop(window, "WM_HINTS")
    if "Client accepts input or input focus: True" in hints:
        hinted = True
    elif "Client accepts input or input focus: False" in hints:
        hinted = False
    else:
        raise AssertionError(f"no input hint: {hints}")
    offered = "WM_TAKE_FOCUS" in desktop.prop(window, "WM_PROTOCOLS")
    return hinted if hinted == offered else None


# (session, what the session sets, whether the program says it runs through Xwayland)
SESSIONS = [
    ("through Xwayland", {"WAYLAND_DISPLAY": "wayland-0"}, True),
    ("on X11", {}, False),
]


class wayland_session_test(unittest.TestCase):
    def test_it_says_whether_through_xwayland_and_takes_the_focus_only_with_its_panel_open(self):
        require_probe(self)
        for session, env, through_xwayland in SESSIONS:
            with self.subTest(session), Desktop() as desktop:
                pet, window = start_with_block(desktop, ("idle",), env=env)
                notes = [line for line in pet.stderr().splitlines()
                         if line.startswith(XWAYLAND_NOTE)]
                if through_xwayland:
                    self.assertEqual(len(notes), 1, pet.stderr())
                    self.assertIn("(the Wayland display wayland-0 does not answer): ", notes[0])
                else:
                    self.assertEqual(notes, [])
                desktop.wait_until(lambda: accepts_focus(desktop, window) is False, 20,
                                   "the pet still takes the focus with its panel closed")
                click_character(desktop, window, "3")
                desktop.wait_until(lambda: panel_open(pet), 20, "the panel did not open")
                desktop.wait_until(lambda: accepts_focus(desktop, window), 20,
                                   "the open panel cannot take the focus")
                click_character(desktop, window, "3")
                desktop.wait_until(lambda: panel_open(pet) is False, 20,
                                   "the panel did not close")
                desktop.wait_until(lambda: accepts_focus(desktop, window) is False, 20,
                                   "the pet takes the focus again after its panel closed")


if __name__ == "__main__":
    run_tests()
