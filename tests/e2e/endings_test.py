"""Endings that say why, and no silent nothing: the program that loses its display says so on
standard error before it ends with status 1, and a pack in a folder whose name is not UTF-8 is
imported like any other and comes back at the next start."""

import os
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import (LAST_PACK_KEY, Desktop, fixture_player_path, player_path, require_probe,
                     run_tests)
from user_steps import EMPTY_PANEL_SIZE, PET_SIZE, import_pack, wait_for_size

# A legacy encoding under which "貓" is the two bytes BF DF, which are not UTF-8.
BIG5_CAT = "貓".encode("big5")


class endings_test(unittest.TestCase):
    def test_a_lost_display_is_named_on_standard_error(self):
        require_probe(self)
        with Desktop() as desktop:
            # Started fully, its web process too, so the line is the program's own.
            pet, _ = desktop.start(fixture_player_path())
            desktop.kill_display()
            self.assertEqual(pet.wait_exit(20), 1)
            self.assertEqual(pet.stderr().splitlines()[-1],
                             f"Lumo Pet Player: lost the connection to the display {desktop.display}")

    def test_a_pack_in_a_folder_named_in_another_encoding_imports_and_comes_back(self):
        require_probe(self)
        with Desktop() as desktop:
            folder = os.path.join(os.fsencode(desktop.folder), BIG5_CAT)
            os.makedirs(folder)
            write_pack(os.path.join(folder, b"solid.lumopack.zip").decode("utf-8", "surrogateescape"),
                       {"idle": solid_frames_sheet(), "walking": solid_frames_sheet()})
            # The chooser shows and takes such names through the user's file name encoding.
            env = {"G_FILENAME_ENCODING": "BIG5"}
            pet, window = desktop.start(player_path(), env=env)
            wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
            shown_path = os.path.join(desktop.folder, "貓", "solid.lumopack.zip")
            import_pack(desktop, pet, window, "匯入 .lumopack.zip", shown_path)
            desktop.wait_until(lambda: pet.run_script(
                "return document.querySelector('.stage')?.getAttribute('aria-label')") == "Drawn 桌面夥伴",
                30, "the pack was not imported: " + str(pet.run_script(
                    "return document.querySelector('.error-message')?.textContent ?? null")))
            wait_for_size(desktop, window, PET_SIZE)
            stored = desktop.stored_record()[LAST_PACK_KEY]
            self.assertTrue(stored.isascii(), stored)
            self.assertEqual(os.readlink(stored), os.fsdecode(os.path.join(folder, b"solid.lumopack.zip")))
            desktop.request_close(window)
            self.assertEqual(pet.wait_exit(), 0)

            again, window = desktop.start(player_path(), env=env)
            desktop.wait_until(lambda: again.run_script(
                "return document.querySelector('.stage')?.getAttribute('aria-label')") == "Drawn 桌面夥伴",
                30, "the pack did not come back")


if __name__ == "__main__":
    run_tests()
