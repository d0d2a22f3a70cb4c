"""A newcomer's first run: the empty panel, the sample imported through the file chooser,
the character over the desktop, and the pack back by itself at the next start."""

import unittest

from harness import BACKGROUND, player_path, run_tests, started_pet
from user_steps import (DIALOG_TITLE, EMPTY_PANEL_SIZE, PET_SIZE, SampleSheets, corner_points,
                        dialogs, element, find, idle_mismatch, import_pack, inside_screen,
                        panel_drawn, panel_open, require_sample_pack, sample_copy, sample_manifest,
                        shows_character, sprite_class, still_shot, stored, text_of,
                        wait_for_size)

LAST_PACK_KEY = "lumo-pet-player.last-pack-path"


def stage_label(pet):
    return pet.run_script("return document.querySelector('.stage').getAttribute('aria-label')")


class first_run_test(unittest.TestCase):
    def test_first_start_import_and_restart(self):
        require_sample_pack(self)
        self.sheets = SampleSheets()
        with started_pet(self, player_path()) as (desktop, pet, window):
            pack = sample_copy(desktop)
            self.check_empty_panel(desktop, pet, window)
            self.check_import(desktop, pet, window, pack)
            desktop.request_close(window)
            self.assertEqual(pet.wait_exit(), 0)
            self.check_restored(desktop, pack)

    @staticmethod
    def idle_character_shown(pet):
        # The pet wanders off a few seconds after a load; a shot taken while it walks shows
        # another sheet, so only shots of it standing count.
        return lambda shot, geometry: (sprite_class(pet) == "sprite sprite-idle" and
                                       shows_character(shot, geometry))

    def check_empty_panel(self, desktop, pet, window):
        geometry = wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
        self.assertTrue(inside_screen(geometry), geometry)
        self.assertEqual(text_of(pet, ".panel-title"), "先匯入角色包")
        self.assertIsNotNone(find(pet, element("button", "匯入 .lumopack.zip")))
        self.assertIsNone(find(pet, element("button", "更換角色包")))
        self.assertEqual(sprite_class(pet), "sprite sprite-idle")
        self.assertEqual(pet.run_script(
            "return document.querySelector('.sprite').style.backgroundImage"), "")
        self.assertEqual(stage_label(pet), "Lumo 桌面夥伴")
        # The dark card is drawn under the stage, and no character on the stage.
        shot, geometry = still_shot(desktop, window, panel_drawn, 20,
                                    "the panel card never showed")
        for point in [(geometry.x + 130, geometry.y + 116), (geometry.x + 2, geometry.y + 2)]:
            self.assertEqual(shot.pixel(*point), BACKGROUND, point)

    def check_import(self, desktop, pet, window, pack):
        import_pack(desktop, pet, window, "匯入 .lumopack.zip", pack)
        wait_for_size(desktop, window, PET_SIZE)
        shot, geometry = still_shot(desktop, window, self.idle_character_shown(pet), 30,
                                    "the character never showed over the desktop", pet)
        self.assertEqual(geometry[2:], PET_SIZE)
        self.assertEqual(sprite_class(pet), "sprite sprite-idle")
        self.assertIsNone(idle_mismatch(self.sheets, shot, geometry))
        for point in corner_points(geometry) + [(geometry.x - 1, geometry.y - 1)]:
            self.assertEqual(shot.pixel(*point), BACKGROUND, point)
        self.assertFalse(panel_open(pet))
        self.assertEqual(stored(pet, LAST_PACK_KEY), pack)
        shot.save_crop(geometry, 16, "pet.png")

    def check_restored(self, desktop, pack):
        pet, window = desktop.start(player_path())
        self.assertEqual(dialogs(desktop), [], f"a {DIALOG_TITLE} dialog is open")
        label = f"{sample_manifest()['display_name']} 桌面夥伴"
        desktop.wait_until(lambda: stage_label(pet) == label, 20,
                           "the stored pack was not loaded again")
        shot, geometry = still_shot(desktop, window, self.idle_character_shown(pet), 30,
                                    "the restored character never showed", pet)
        self.assertEqual(geometry[2:], PET_SIZE)
        self.assertEqual(sprite_class(pet), "sprite sprite-idle")
        self.assertIsNone(idle_mismatch(self.sheets, shot, geometry))
        self.assertFalse(panel_open(pet))
        self.assertEqual(dialogs(desktop), [], f"a {DIALOG_TITLE} dialog is open")
        self.assertEqual(stored(pet, LAST_PACK_KEY), pack)


if __name__ == "__main__":
    run_tests()
