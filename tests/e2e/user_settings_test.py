"""Switches in the panel: one unticked, the program left through its exit button, and the
switch found as it was left at the next start; and every switch answering a click anywhere
on its box."""

import json
import unittest

from harness import player_path, run_tests, started_pet
from user_steps import (EMPTY_PANEL_SIZE, PACK_PANEL_SIZE, PET_SIZE, checkbox, checkbox_state,
                        click, click_character, element, hit_at, import_pack, panel_open,
                        require_sample_pack, sample_copy, shows_character, still_shot, stored,
                        wait_for_size)

SETTINGS_KEY = "lumo-pet-player.settings.v1"
WANDER = "自動漫步"
SWITCHES = ".panel input[type=checkbox]:not(:disabled)"


class settings_test(unittest.TestCase):
    def import_sample(self, desktop, pet, window):
        wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
        import_pack(desktop, pet, window, "匯入 .lumopack.zip", sample_copy(desktop))
        wait_for_size(desktop, window, PET_SIZE)
        desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")

    def open_panel(self, desktop, pet, window):
        click_character(desktop, window, "3")
        wait_for_size(desktop, window, PACK_PANEL_SIZE)
        desktop.wait_until(lambda: checkbox_state(pet, WANDER) is not None, 10,
                           f"the panel shows no {WANDER} row")

    def test_an_unticked_switch_outlives_the_exit_button(self):
        require_sample_pack(self)
        with started_pet(self, player_path()) as (desktop, pet, window):
            self.import_sample(desktop, pet, window)
            self.open_panel(desktop, pet, window)
            self.assertIs(checkbox_state(pet, WANDER), True)

            click(desktop, pet, window, checkbox(WANDER))
            desktop.wait_until(lambda: checkbox_state(pet, WANDER) is False, 10,
                               f"{WANDER} did not untick")
            self.assertIs(json.loads(stored(pet, SETTINGS_KEY))["wander"], False)

            click(desktop, pet, window, element("button", "結束程式"))
            self.assertEqual(pet.wait_exit(), 0)
            desktop.wait_until(lambda: not desktop.run(
                ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pet.pid)],
                check=False).split(), 10, "a window of the ended program is still shown")

            again, window = desktop.start(player_path())
            still_shot(desktop, window, lambda s, g: shows_character(s, g), 20,
                       "the pack did not come back")
            self.assertFalse(panel_open(again))
            self.open_panel(desktop, again, window)
            self.assertIs(checkbox_state(again, WANDER), False)
            self.assertIs(json.loads(stored(again, SETTINGS_KEY))["wander"], False)

    def test_every_switch_answers_a_click_anywhere_on_its_box(self):
        require_sample_pack(self)
        with started_pet(self, player_path()) as (desktop, pet, window):
            self.import_sample(desktop, pet, window)
            self.open_panel(desktop, pet, window)
            count = pet.run_script(f"return document.querySelectorAll('{SWITCHES}').length")
            self.assertGreaterEqual(count, 4)
            for index in range(count):
                switch = f"document.querySelectorAll('{SWITCHES}')[{index}]"
                name = pet.run_script(f"return {switch}.closest('label').textContent")
                for across in (0.15, 0.5, 0.85):
                    before = pet.run_script(f"return {switch}.checked")
                    point = click(desktop, pet, window, switch, across)
                    with self.subTest(switch=index, name=name, across=across):
                        desktop.wait_until(
                            lambda: pet.run_script(f"return {switch}.checked") is not before,
                            5, f"a click {across:.0%} across the box did not change it; "
                               f"the page has {hit_at(pet, point)} there")

if __name__ == "__main__":
    run_tests()
