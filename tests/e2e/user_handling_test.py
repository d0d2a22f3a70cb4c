"""Handling the pet with the mouse: dragging it away, opening the panel with a right click
wherever it stands, closing it with Escape, and a broken pack that must not take the character
away."""

import unittest

from harness import SCREEN_HEIGHT, SCREEN_WIDTH, player_path, run_tests, started_pet
from user_steps import (EMPTY_PANEL_SIZE, PACK_PANEL_SIZE, PET_SIZE, SampleSheets, click,
                        click_character, drag_window, element, idle_mismatch, import_pack,
                        inside_screen, pack_with_manifest, panel_drawn, panel_open,
                        placed_for_panel, require_sample_pack, reveal, sample_copy, sample_manifest,
                        shows_character, sprite_class, still_shot, stored, text_of,
                        wait_for_size)

FUTURE_VERSION_TEXT = "目前只支援 LumoPack 1.x，這份角色包是 2.0"


class handling_test(unittest.TestCase):
    def test_drag_right_click_and_a_broken_pack(self):
        require_sample_pack(self)
        with started_pet(self, player_path()) as (desktop, pet, window):
            wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
            self.sample = sample_copy(desktop)
            import_pack(desktop, pet, window, "匯入 .lumopack.zip", self.sample)
            wait_for_size(desktop, window, PET_SIZE)
            desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")
            with self.subTest("a right click where the pet first stands"):
                self.open_panel_and_check_placement(desktop, pet, window)
                self.take_panel_picture(desktop, pet, window)
                self.close_panel(desktop, pet, window)
            with self.subTest("Escape after a click in the panel"):
                self.open_panel_and_check_placement(desktop, pet, window)
                self.close_with_escape(desktop, pet, window)
            with self.subTest("a drag to the bottom right corner"):
                self.drag_to(desktop, pet, window, SCREEN_WIDTH - PET_SIZE[0] - 20,
                             SCREEN_HEIGHT - PET_SIZE[1] - 20)
            with self.subTest("a right click near the bottom right corner"):
                geometry = self.open_panel_and_check_placement(desktop, pet, window)
                self.assertEqual(geometry[:2],
                                 (SCREEN_WIDTH - 8 - PACK_PANEL_SIZE[0],
                                  SCREEN_HEIGHT - 8 - PACK_PANEL_SIZE[1]))
            with self.subTest("a broken pack"):
                self.import_broken_pack(desktop, pet, window)

    def open_panel_and_check_placement(self, desktop, pet, window):
        before = desktop.geometry(window)
        self.assertEqual(before[2:], PET_SIZE)
        click_character(desktop, window, "3")
        geometry = wait_for_size(desktop, window, PACK_PANEL_SIZE)
        expected = placed_for_panel(before, PACK_PANEL_SIZE)
        desktop.wait_until(lambda: desktop.geometry(window) == expected, 10,
                           f"the grown window was not placed at {expected[:2]} "
                           f"(it stands at {desktop.geometry(window)[:2]})")
        geometry = desktop.geometry(window)
        self.assertTrue(inside_screen(geometry), geometry)
        self.assertTrue(panel_open(pet))
        self.assertEqual(text_of(pet, ".panel-title"), sample_manifest()["display_name"])
        return geometry

    def close_panel(self, desktop, pet, window):
        before = desktop.geometry(window)
        click_character(desktop, window, "3")
        geometry = wait_for_size(desktop, window, PET_SIZE)
        # Closing only shrinks the window; it stays where the panel put it.
        self.assertEqual(geometry[:2], before[:2])
        self.assertFalse(panel_open(pet))

    def close_with_escape(self, desktop, pet, window):
        before = desktop.geometry(window)
        size_list = element('[role="combobox"][aria-label="角色大小"]')
        # The press that opens the list is the click in the panel that gives the window the
        # keyboard; the list takes the first Escape for itself.
        click(desktop, pet, window, size_list)
        desktop.wait_until(lambda: text_of(pet, "[role=listbox]") is not None, 10,
                           "the list of sizes did not open")
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: text_of(pet, "[role=listbox]") is None, 10,
                           "Escape did not close the open list")
        self.assertTrue(panel_open(pet))
        self.assertEqual(desktop.geometry(window), before)
        desktop.xdotool("key", "Escape")
        geometry = wait_for_size(desktop, window, PET_SIZE)
        self.assertEqual(geometry[:2], before[:2])
        self.assertFalse(panel_open(pet))

    def drag_to(self, desktop, pet, window, target_x, target_y):
        drag_window(desktop, pet, window, target_x, target_y)
        self.assertEqual(desktop.geometry(window), (target_x, target_y) + PET_SIZE)
        self.assertFalse(panel_open(pet))

    def take_panel_picture(self, desktop, pet, window):
        desktop.wait_until(lambda: pet.run_script("return document.fonts.status") == "loaded",
                           10, "the panel's fonts never loaded")
        shot, geometry = still_shot(
            desktop, window, lambda s, g: panel_drawn(s, g) and shows_character(s, g, True), 20,
            "the character and the panel never showed together", pet)
        shot.save_crop(geometry, 16, "panel-open.png")

    def import_broken_pack(self, desktop, pet, window):
        broken = pack_with_manifest(desktop, "future.lumopack.zip", schema_version="2.0")
        import_pack(desktop, pet, window, "更換角色包", broken)
        desktop.wait_until(lambda: text_of(pet, ".error-message") is not None, 20,
                           "no error text appeared")
        self.assertEqual(text_of(pet, ".error-message"), FUTURE_VERSION_TEXT)
        self.assertEqual(pet.run_script(
            "return document.querySelector('.error-message').getAttribute('role')"), "alert")
        # The old pack goes on: its name heads the panel and its character is still drawn.
        self.assertTrue(panel_open(pet))
        self.assertEqual(text_of(pet, ".panel-title"), sample_manifest()["display_name"])
        self.assertEqual(desktop.geometry(window)[2:], PACK_PANEL_SIZE)
        self.assertEqual(sprite_class(pet), "sprite sprite-idle")
        self.assertEqual(stored(pet, "lumo-pet-player.last-pack-path"), self.sample)
        sheets, frames_seen = SampleSheets(), set()

        def still_playing():
            shot, geometry = still_shot(desktop, window, lambda s, g: shows_character(s, g, True),
                                        20, "the old character is no longer drawn", pet)
            self.assertIsNone(idle_mismatch(sheets, shot, geometry, True))
            frames_seen.add(sheets.closest(shot, geometry, True)[1])
            return len(frames_seen) > 1

        desktop.wait_until(still_playing, 30, "the old character stands still on one frame")
        reveal(desktop, pet, window, element(".error-message", FUTURE_VERSION_TEXT))


if __name__ == "__main__":
    run_tests()
