"""The player page moving its real window: a mouse drag and the panel's window size."""

import json
import time
import unittest

from harness import (LAST_PACK_KEY, SCREEN_HEIGHT, SCREEN_WIDTH, SETTINGS_KEY, Desktop,
                     player_path, require_probe, run_tests, sample_pack_path)
from user_steps import OPEN_PANEL, panel_open

STAGE = 224
PANEL = (260, 650)
MARGIN = 8
SETTLE_MS = 220

# Records, on the page's own clock, every change of the sprite box's class and every window
# move the host reports, so that timings do not depend on how fast the test reads them.
RECORDER = """
  const log = { classes: [], moves: [] };
  window.__motionLog = log;
  const root = document.getElementById('root');
  let last = null;
  const note = () => {
    const box = root.querySelector('.sprite');
    const name = box ? box.className : '';
    if (name !== last) { last = name; log.classes.push([performance.now(), name]); }
  };
  new MutationObserver(note).observe(root, { subtree: true, childList: true, attributes: true });
  note();
  const forward = window.__lumoWindowMoved;
  window.__lumoWindowMoved = (x, y) => { log.moves.push([performance.now(), x, y]); forward(x, y); };
  return true;
"""


class motion_test(unittest.TestCase):
    def setUp(self):
        self.pack = sample_pack_path()
        if not self.pack:
            self.skipTest("needs the generated sample pack")
        require_probe(self)
        self.desktop = self.enterContext(Desktop())
        # The pet stays put (no wandering) with the sample pack shown and the panel closed.
        self.desktop.store_record({SETTINGS_KEY: json.dumps({"wander": False}),
                                   LAST_PACK_KEY: self.pack})
        self.pet, self.window = self.desktop.start(player_path())
        self.desktop.wait_until(self.pack_shown, 30, "the sample pack never showed")
        self.desktop.wait_until(lambda: self.size() == (STAGE, STAGE), 10,
                                "the window did not take the stage size")

    def pack_shown(self):
        try:
            return self.pet.run_script(
                "return document.readyState === 'complete' && "
                "document.querySelector('.sprite')?.className === 'sprite sprite-idle' && "
                f"!document.querySelector('{OPEN_PANEL}') && "
                "document.querySelector('.stage').getAttribute('aria-label') !== 'Lumo 桌面夥伴'", 5)
        except Exception:
            return False

    def geometry(self):
        return self.desktop.geometry(self.window)

    def size(self):
        geometry = self.geometry()
        return (geometry.width, geometry.height)

    def test_a_mouse_drag_moves_the_window_showing_the_drag_until_220_ms_after_it_stops(self):
        self.pet.run_script(RECORDER)
        start = self.geometry()
        x, y = start.x + STAGE // 2, start.y + STAGE // 2
        self.desktop.xdotool("mousemove", str(x), str(y))
        self.desktop.xdotool("mousedown", "1")
        for step in range(1, 21):
            self.desktop.xdotool("mousemove", str(x - 8 * step), str(y + 5 * step))
            time.sleep(0.03)
        self.desktop.wait_until(lambda: self.geometry()[:2] != start[:2], 5,
                                "the window did not follow the mouse")
        # Hold the button still: the page's drag ends by itself while the button is down.
        time.sleep(1.2)
        moved_to = self.geometry()
        released_at = self.pet.run_script("return performance.now()")
        self.desktop.xdotool("mouseup", "1")
        log = self.pet.run_script("return window.__motionLog")

        # The window system takes over a few pixels into the gesture, so the window moves by
        # a little less than the pointer did.
        self.assertTrue(-160 <= moved_to.x - start.x <= -100, moved_to)
        self.assertTrue(60 <= moved_to.y - start.y <= 100, moved_to)
        names = [name for _, name in log["classes"]]
        self.assertIn("sprite sprite-dragging", names)
        self.assertEqual(names[-1], "sprite sprite-idle")
        began = next(i for i, (_, name) in enumerate(log["classes"])
                     if name == "sprite sprite-dragging")
        dragging_from = log["classes"][began][0]
        dragging_until = log["classes"][began + 1][0]
        moves_while_dragging = [t for t, _, _ in log["moves"] if dragging_from < t < dragging_until]
        self.assertGreater(len(moves_while_dragging), 1)
        # It ended by itself, the button still held: the page never hears the real release.
        self.assertLess(dragging_until, released_at)
        # Never sooner than 220 ms after the last move; a loaded machine may add some delay
        # (the move and the end are both noted when the page gets to them).
        quiet_for = dragging_until - moves_while_dragging[-1]
        self.assertGreaterEqual(quiet_for, SETTLE_MS - 1)
        self.assertLess(quiet_for, SETTLE_MS + 500)

    def test_a_right_click_grows_the_window_for_the_panel_inside_the_monitor(self):
        start = self.geometry()
        self.desktop.xdotool("mousemove", str(start.x + STAGE // 2), str(start.y + STAGE // 2))
        self.desktop.xdotool("click", "3")
        # Centred, the grown window would reach below the screen; it is pushed up to 8 px.
        expected = (start.x, SCREEN_HEIGHT - PANEL[1] - MARGIN, PANEL[0], PANEL[1])
        self.desktop.wait_until(lambda: tuple(self.geometry()) == expected, 10,
                                f"the window is at {tuple(self.geometry())}, not {expected}")
        self.assertTrue(panel_open(self.pet))
        self.assertLessEqual(expected[0] + PANEL[0], SCREEN_WIDTH - MARGIN)

        # The stage now sits centred at the top of the wider window.
        grown = self.geometry()
        self.desktop.xdotool("mousemove", str(grown.x + (PANEL[0] - STAGE) // 2 + STAGE // 2),
                             str(grown.y + 4 + STAGE // 2))
        self.desktop.xdotool("click", "3")
        self.desktop.wait_until(lambda: self.size() == (STAGE, STAGE), 10,
                                "the window did not shrink back")
        self.assertEqual(self.geometry()[:2], expected[:2])


if __name__ == "__main__":
    run_tests()
