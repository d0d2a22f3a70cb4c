"""The page's storage lives in the application's XDG folders and outlives the process."""

import os
import unittest

from harness import fixture_player_path, run_tests, started_pet


class storage_test(unittest.TestCase):
    def test_local_storage_survives_a_restart(self):
        with started_pet(self, fixture_player_path()) as (desktop, first, _):
            first.run_script("localStorage.setItem('lumo-pet-player.last-pack-path', "
                             "'/home/u/貓.lumopack.zip'); return null")
            first.start_script("return await callBridge('close')")
            self.assertEqual(first.wait_exit(), 0)

            data_folder = os.path.join(desktop.env["XDG_DATA_HOME"], "lumo-pet-player")
            self.assertTrue(os.path.isdir(data_folder), data_folder)

            second, _ = desktop.start(fixture_player_path())
            self.assertEqual(
                second.run_script("return localStorage.getItem('lumo-pet-player.last-pack-path')"),
                "/home/u/貓.lumopack.zip")

    def test_a_fresh_home_starts_with_empty_storage(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, _):
            self.assertEqual(pet.run_script("return localStorage.length"), 0)


if __name__ == "__main__":
    run_tests()
