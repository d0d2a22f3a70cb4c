"""The pet on every workspace: with "在所有工作區顯示" on, the window is sticky and stays on screen
when the user switches workspace; off (the default), it stays on the workspace it started on.
The panel's switch changes it at once."""

import json
import os
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import Desktop, require_probe, run_tests
from native_sprite_test import STILL_SETTINGS, start_with_pack
from user_steps import (PACK_PANEL_SIZE, checkbox, checkbox_state, click, click_character,
                        panel_open, wait_for_size)

SWITCH = "在所有工作區顯示"
EVERY_WORKSPACE = 0xFFFFFFFF


class workspaces_test(unittest.TestCase):
    def start(self, desktop, all_workspaces):
        pack = write_pack(os.path.join(desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet()})
        return start_with_pack(desktop, pack, {**STILL_SETTINGS, "allWorkspaces": all_workspaces})

    def workspace_of(self, desktop, window):
        text = desktop.prop(window, "_NET_WM_DESKTOP")
        return int(text.split("=")[-1]) if "=" in text else None

    def switch_to(self, desktop, number):
        desktop.run(["wmctrl", "-s", str(number)])
        desktop.wait_until(lambda: f"= {number}" in desktop.root_prop("_NET_CURRENT_DESKTOP"), 10,
                           f"workspace {number} did not become current")

    def test_on_the_pet_follows_to_another_workspace(self):
        require_probe(self)
        with Desktop() as desktop:
            _, window = self.start(desktop, True)
            desktop.wait_until(lambda: self.workspace_of(desktop, window) == EVERY_WORKSPACE, 10,
                               "the window was not put on every workspace")
            self.switch_to(desktop, 1)
            self.assertTrue(desktop.viewable(window))

    def test_off_the_pet_stays_behind_until_the_panel_switch_turns_it_on(self):
        require_probe(self)
        with Desktop() as desktop:
            pet, window = self.start(desktop, False)
            self.assertEqual(self.workspace_of(desktop, window), 0)
            self.switch_to(desktop, 1)
            desktop.wait_until(lambda: not desktop.viewable(window), 10,
                               "the pet followed to another workspace")
            self.switch_to(desktop, 0)
            desktop.wait_until(lambda: desktop.viewable(window), 10, "the pet did not show again")
            # The web view, mapped again, drops a press that comes within its first moments.
            attempts = []

            def panel_opened():
                if panel_open(pet):
                    return True
                if len(attempts) % 20 == 0:
                    click_character(desktop, window, "3")
                attempts.append(True)
                return False

            desktop.wait_until(panel_opened, 20, "a right click never opened the panel")
            wait_for_size(desktop, window, PACK_PANEL_SIZE)
            self.assertIs(checkbox_state(pet, SWITCH), False)
            click(desktop, pet, window, checkbox(SWITCH))
            desktop.wait_until(lambda: self.workspace_of(desktop, window) == EVERY_WORKSPACE, 10,
                               "the switch did not put the window on every workspace")
            self.assertIs(json.loads(desktop.stored_record()["lumo-pet-player.settings.v1"])
                          ["allWorkspaces"], True)
            self.switch_to(desktop, 1)
            self.assertTrue(desktop.viewable(window))


if __name__ == "__main__":
    run_tests()
