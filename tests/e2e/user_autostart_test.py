"""Starting at login from the panel's last switch: on writes a valid autostart entry that
starts this very executable, off removes it and nothing else, an entry removed by hand shows
as off at the next opening of the panel, and a folder the program may not write shows the
reason in the error line and leaves the switch as it was."""

import configparser
import os
import shlex
import subprocess
import unittest

from harness import Desktop, player_path, require_probe, run_tests
from user_steps import (EMPTY_PANEL_SIZE, PACK_PANEL_SIZE, PET_SIZE, checkbox, checkbox_state,
                        click, click_character, import_pack, panel_open, point_at, reveal,
                        require_sample_pack, sample_copy, shoot, text_of, wait_for_size)

AUTOSTART = "登入時自動啟動"
ENTRY_NAME = "app.lumo.PetPlayer.desktop"
# Root writes into a read-only folder anyway; without these capabilities it obeys the mode
# like any user.
WITHOUT_OVERRIDE = ["setpriv", "--bounding-set=-dac_override,-dac_read_search"]


def exec_command(entry):
    """The command line of a desktop entry's Exec key, unquoted the way a desktop does."""
    parser = configparser.RawConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(entry, encoding="utf-8")
    value = parser["Desktop Entry"]["Exec"]
    return shlex.split(value.replace("\\\\", "\\"))


def difference(first, second):
    """Mean difference per colour channel between two equally sized lists of pixels."""
    total = sum(abs(a - b) for p, q in zip(first, second) for a, b in zip(p, q))
    return total / (3 * len(first))


# A ticked box differs from an unticked one by about 100; the same look seen again (with the
# keyboard focus now on the box) by about 10.
SWITCH_LOOK_CHANGE = 40


class autostart_test(unittest.TestCase):
    def start(self, desktop, wrapper=()):
        pet, window = desktop.start(player_path(), wrapper=wrapper)
        wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
        import_pack(desktop, pet, window, "匯入 .lumopack.zip", sample_copy(desktop))
        wait_for_size(desktop, window, PET_SIZE)
        desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")
        return pet, window

    def open_panel(self, desktop, pet, window):
        click_character(desktop, window, "3")
        wait_for_size(desktop, window, PACK_PANEL_SIZE)
        desktop.wait_until(lambda: checkbox_state(pet, AUTOSTART) is not None, 10,
                           f"the panel shows no {AUTOSTART} row")

    def close_panel(self, desktop, window):
        click_character(desktop, window, "3")
        wait_for_size(desktop, window, PET_SIZE)

    def switch_look(self, desktop, pet, window):
        """The switch's box as the screen shows it now, with the pointer away from it so
        that no hover look mixes in."""
        box = reveal(desktop, pet, window, checkbox(AUTOSTART))
        point_at(desktop, 4, 4)
        x, y, _, _ = desktop.geometry(window)
        shot = shoot(desktop)
        return [shot.pixel(x + round(box["left"]) + dx, y + round(box["top"]) + dy)
                for dx in range(int(box["width"])) for dy in range(int(box["height"]))]

    def wait_for_look(self, desktop, pet, window, accept, message):
        desktop.wait_until(lambda: accept(self.switch_look(desktop, pet, window)), 20, message)

    def wait_for_switch(self, desktop, pet, shown):
        desktop.wait_until(lambda: checkbox_state(pet, AUTOSTART) is shown, 10,
                           f"{AUTOSTART} did not turn {'on' if shown else 'off'}")

    def test_on_writes_an_entry_for_this_executable_and_off_removes_only_it(self):
        require_probe(self)
        require_sample_pack(self)
        with Desktop() as desktop:
            folder = os.path.join(desktop.env["XDG_CONFIG_HOME"], "autostart")
            entry = os.path.join(folder, ENTRY_NAME)
            os.makedirs(folder)
            neighbour = os.path.join(folder, "other.desktop")
            with open(neighbour, "w", encoding="utf-8") as f:
                f.write("[Desktop Entry]\nType=Application\nName=Other\nExec=other\n")
            pet, window = self.start(desktop)
            self.open_panel(desktop, pet, window)
            self.assertIs(checkbox_state(pet, AUTOSTART), False)
            off_look = []
            self.wait_for_look(desktop, pet, window,
                               lambda look: off_look.append(look) or off_look[-2:] == [look] * 2,
                               "the switch never stood still on the screen")

            click(desktop, pet, window, checkbox(AUTOSTART))
            self.wait_for_switch(desktop, pet, True)
            self.assertTrue(os.path.isfile(entry))
            validated = subprocess.run(["desktop-file-validate", entry], capture_output=True,
                                       text=True)
            self.assertEqual(validated.returncode, 0, validated.stdout + validated.stderr)
            self.assertEqual(exec_command(entry), [os.path.realpath(player_path())])
            self.wait_for_look(desktop, pet, window,
                               lambda look: difference(look, off_look[-1]) > SWITCH_LOOK_CHANGE,
                               "the screen never showed the switch on")
            self.assertEqual(text_of(pet, ".error-message"), None)

            click(desktop, pet, window, checkbox(AUTOSTART))
            self.wait_for_switch(desktop, pet, False)
            self.assertFalse(os.path.exists(entry))
            self.assertEqual(sorted(os.listdir(folder)), ["other.desktop"])
            self.wait_for_look(desktop, pet, window,
                               lambda look: difference(look, off_look[-1]) < SWITCH_LOOK_CHANGE,
                               "the screen never showed the switch off again")

    def test_an_entry_removed_by_hand_shows_off_at_the_next_opening(self):
        require_probe(self)
        require_sample_pack(self)
        with Desktop() as desktop:
            entry = os.path.join(desktop.env["XDG_CONFIG_HOME"], "autostart", ENTRY_NAME)
            pet, window = self.start(desktop)
            self.open_panel(desktop, pet, window)
            click(desktop, pet, window, checkbox(AUTOSTART))
            self.wait_for_switch(desktop, pet, True)
            self.close_panel(desktop, window)

            os.remove(entry)
            self.open_panel(desktop, pet, window)
            self.wait_for_switch(desktop, pet, False)

    def test_a_read_only_folder_shows_the_reason_and_leaves_the_switch_off(self):
        require_probe(self)
        require_sample_pack(self)
        with Desktop() as desktop:
            folder = os.path.join(desktop.env["XDG_CONFIG_HOME"], "autostart")
            os.makedirs(folder)
            os.chmod(folder, 0o555)
            wrapper = WITHOUT_OVERRIDE if os.geteuid() == 0 else ()
            pet, window = self.start(desktop, wrapper)
            self.open_panel(desktop, pet, window)

            click(desktop, pet, window, checkbox(AUTOSTART))
            entry = os.path.join(folder, ENTRY_NAME)
            desktop.wait_until(lambda: text_of(pet, ".error-message") is not None, 10,
                               "the panel shows no error")
            self.assertEqual(text_of(pet, ".error-message"),
                             f"cannot write {entry}: Permission denied")
            self.assertIs(checkbox_state(pet, AUTOSTART), False)
            self.assertEqual(os.listdir(folder), [])
            self.assertTrue(panel_open(pet))
            self.assertEqual(desktop.geometry(window)[2:], PACK_PANEL_SIZE)
            os.chmod(folder, 0o755)


if __name__ == "__main__":
    run_tests()
