"""The native window drag started by the page while the primary button is held."""

import unittest

from harness import fixture_player_path, run_tests, started_pet


class drag_test(unittest.TestCase):
    def test_the_window_follows_the_pointer_and_the_page_hears_the_moves(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, window):
            start = desktop.geometry(window)
            pet.run_script("window.dragOnPress = true; return null")
            grab_x, grab_y = start.x + 100, start.y + 100
            desktop.xdotool("mousemove", "--sync", str(grab_x), str(grab_y))
            desktop.xdotool("mousedown", "1")
            desktop.wait_until(lambda: pet.run_script("return window.dragAnswers.length") == 1,
                               10, "start_dragging was not answered")
            # The move grab hides the real release, so the page hears one before it starts.
            self.assertEqual(pet.run_script("return window.pointerEvents"),
                             [["down", 0], ["up", 0]])
            for step in range(1, 11):
                desktop.xdotool("mousemove", "--sync", str(grab_x + 15 * step),
                                str(grab_y + 10 * step))
                desktop.wait_until(lambda: desktop.geometry(window)[:2] ==
                                   (start.x + 15 * step, start.y + 10 * step), 10,
                                   f"the window did not follow the pointer (step {step})")
            desktop.wait_until(
                lambda: [start.x + 150, start.y + 100] in pet.run_script(
                    "return window.movedEvents"), 10, "the page heard no moved event")
            moves_during_drag = len(pet.run_script("return window.movedEvents"))
            self.assertGreater(moves_during_drag, 1)

            # A second request while the button is still held is answered and ignored.
            answer = pet.run_script("return await callBridge('start_dragging')")
            self.assertEqual(answer["status"], 200)
            desktop.xdotool("mouseup", "1")
            desktop.xdotool("mousemove", "--sync", "20", "20")
            pet.run_script("return await new Promise((done) => setTimeout(done, 300))")
            self.assertEqual(desktop.geometry(window)[:2], (start.x + 150, start.y + 100))

    def test_a_request_without_the_button_held_starts_no_drag(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, window):
            start = desktop.geometry(window)
            desktop.xdotool("mousemove", "--sync", str(start.x + 50), str(start.y + 50))
            answer = pet.run_script("return await callBridge('start_dragging')")
            self.assertEqual((answer["status"], answer["body"]), (200, "null"))
            desktop.xdotool("mousemove", "--sync", str(start.x + 250), str(start.y + 150))
            pet.run_script("return await new Promise((done) => setTimeout(done, 300))")
            self.assertEqual(desktop.geometry(window), start)


if __name__ == "__main__":
    run_tests()
