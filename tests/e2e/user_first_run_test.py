"""A newcomer's first run: the empty panel, the sample imported through the file chooser or
loaded with one press, the character over the desktop, and the pack back by itself at the next
start; the empty panel closed leaves a badge to see and to right-click where the pet stands."""

import os

import unittest

from harness import BACKGROUND, player_path, run_tests, sample_pack_path, started_pet
from user_steps import (DIALOG_TITLE, EMPTY_PANEL_SIZE, PET_SIZE, PLACEHOLDER_SIZE, SampleSheets,
                        click, click_character, corner_points, dialogs, element, find,
                        idle_mismatch, import_pack, inside_screen, panel_drawn, panel_open,
                        require_sample_pack, sample_copy, sample_manifest, shows_character,
                        sprite_class, still_shot, stored, text_of, wait_for_size)

LAST_PACK_KEY = "lumo-pet-player.last-pack-path"
SAMPLE_BUTTON = "先試試內附的範例角色"
EXIT_BUTTON = element("button", "結束程式")


def empty_panel_in_view(desktop, window):
    """The first window at its full size and inside the screen's margins. A window manager may
    first push the grown window against the screen's foot; the page then moves it up."""
    wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
    desktop.wait_until(lambda: inside_screen(desktop.geometry(window)), 10,
                       f"the empty panel reaches past the screen's margins: "
                       f"{desktop.geometry(window)}")
    return desktop.geometry(window)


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
        empty_panel_in_view(desktop, window)
        self.assertEqual(text_of(pet, ".panel-title"), "先匯入角色包")
        self.assertIsNotNone(find(pet, element("button", "匯入 .lumopack.zip")))
        self.assertIsNotNone(find(pet, element("button", SAMPLE_BUTTON)))
        # The whole card fits: the exit button shows whole with the panel unscrolled.
        self.assertEqual(pet.run_script("return document.querySelector('.panel').scrollTop"), 0)
        exit_box = find(pet, EXIT_BUTTON)
        self.assertGreaterEqual(exit_box["top"], exit_box["viewTop"])
        self.assertLessEqual(exit_box["top"] + exit_box["height"], exit_box["viewBottom"])
        self.assertIsNone(find(pet, element("button", "更換角色包")))
        self.assertEqual(sprite_class(pet), "sprite sprite-idle")
        self.assertEqual(pet.run_script(
            "return document.querySelector('.sprite').style.backgroundImage"), "")
        self.assertEqual(stage_label(pet), "Lumo 桌面夥伴")
        # The dark card is drawn under the stage, and no character on the stage.
        card_foot = pet.run_script(
            "return document.querySelector('.panel').getBoundingClientRect().bottom")
        shot, geometry = still_shot(desktop, window,
                                    lambda s, g: panel_drawn(s, g, round(card_foot)), 20,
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

    def test_the_empty_panel_closed_leaves_a_badge_and_the_sample_loads_in_one_press(self):
        require_sample_pack(self)
        with started_pet(self, player_path()) as (desktop, pet, window):
            empty = empty_panel_in_view(desktop, window)
            click(desktop, pet, window, element(".icon-button"))
            wait_for_size(desktop, window, PLACEHOLDER_SIZE)
            self.assertFalse(panel_open(pet))
            # Centred where the empty stage stood, 4 below the top of the panel's window.
            place = (empty.x + (EMPTY_PANEL_SIZE[0] - PLACEHOLDER_SIZE[0]) // 2,
                     empty.y + 4 + (PET_SIZE[1] - PLACEHOLDER_SIZE[1]) // 2)
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == place, 10,
                               f"the badge stands at {desktop.geometry(window)[:2]}, not {place}")

            def badge_shown(shot, geometry):
                seen = sum(shot.pixel(x, y) != BACKGROUND
                           for y in range(geometry.y, geometry.y + geometry.height)
                           for x in range(geometry.x, geometry.x + geometry.width))
                return seen >= 0.8 * geometry.width * geometry.height

            still_shot(desktop, window, badge_shown, 20, "nothing shows where the pet stands")
            click_character(desktop, window, "3", size=PLACEHOLDER_SIZE)
            reopened = wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
            self.assertEqual(reopened[:2], empty[:2])
            self.assertTrue(panel_open(pet))

            click(desktop, pet, window, element("button", SAMPLE_BUTTON))
            wait_for_size(desktop, window, PET_SIZE)
            label = f"{sample_manifest()['display_name']} 桌面夥伴"
            desktop.wait_until(lambda: stage_label(pet) == label, 20, "the sample did not load")
            self.assertEqual(dialogs(desktop), [], f"a {DIALOG_TITLE} dialog is open")
            still_shot(desktop, window, self.idle_character_shown(pet), 30,
                       "the sample's character never showed", pet)
            self.assertFalse(panel_open(pet))
            self.assertEqual(os.path.realpath(stored(pet, LAST_PACK_KEY)),
                             os.path.realpath(sample_pack_path()))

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
