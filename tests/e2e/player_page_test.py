"""The real page inside the real host: a stored pack path is loaded through the bridge at
start-up and its character is drawn on the transparent window."""

import unittest

from harness import BACKGROUND, player_path, run_tests, sample_pack_path, started_pet

LAST_PACK_KEY = "lumo-pet-player.last-pack-path"


class player_page_test(unittest.TestCase):
    def test_the_stored_pack_is_loaded_and_drawn_after_a_restart(self):
        pack = sample_pack_path()
        if not pack:
            self.skipTest("the sample pack is not part of this build")
        with started_pet(self, player_path()) as (desktop, first, window):
            first.run_script(f"localStorage.setItem('{LAST_PACK_KEY}', {pack!r}); return null")
            desktop.request_close(window)
            self.assertEqual(first.wait_exit(), 0)

            second, window = desktop.start(player_path())
            drawn = []

            def character_drawn():
                x, y, width, height = desktop.geometry(window)
                if (width, height) != (224, 224):
                    return False
                shot = desktop.screenshot()
                drawn[:] = [sum(shot.pixel(x + i, y + j) != BACKGROUND
                                for i in range(0, 224, 8) for j in range(0, 224, 8))]
                return drawn[0] > 0

            desktop.wait_until(character_drawn, 60, "the sample character was never drawn")
            # Most of the square stays transparent around the character.
            self.assertLess(drawn[0], 28 * 28 * 3 // 4)
            self.assertEqual(second.run_script(f"return localStorage.getItem('{LAST_PACK_KEY}')"),
                             pack)


if __name__ == "__main__":
    run_tests()
