"""The page's storage lives in the application's XDG folders and outlives the process."""

import os
import unittest

from harness import Desktop, fixture_player_path, require_probe, run_tests


class storage_test(unittest.TestCase):
    def test_local_storage_survives_a_restart(self):
        require_probe(self)
        with Desktop() as desktop:
            first = desktop.launch(fixture_player_path())
            first.wait_for_window()
            first.wait_for_page()
            first.run_script("localStorage.setItem('lumo-pet-player.last-pack-path', "
                             "'/home/u/貓.lumopack.zip'); return null")
            first.start_script("return await callBridge('close')")
            self.assertEqual(first.wait_exit(), 0)

            data_folder = os.path.join(desktop.env["XDG_DATA_HOME"], "lumo-pet-player")
            self.assertTrue(os.path.isdir(data_folder), data_folder)

            second = desktop.launch(fixture_player_path())
            second.wait_for_window()
            second.wait_for_page()
            self.assertEqual(
                second.run_script("return localStorage.getItem('lumo-pet-player.last-pack-path')"),
                "/home/u/貓.lumopack.zip")

    def test_a_fresh_home_starts_with_empty_storage(self):
        require_probe(self)
        with Desktop() as desktop:
            pet = desktop.launch(fixture_player_path())
            pet.wait_for_window()
            pet.wait_for_page()
            self.assertEqual(pet.run_script("return localStorage.length"), 0)


if __name__ == "__main__":
    run_tests()
