"""The character drawn by the host: the frames the page declares reach the screen at their
times, look as the style sheet draws them, stay under the page's lists, and a replaced pack's
frames leave the host's memory."""

import base64
import json
import math
import os
import time
import unittest

from drawn_pack import FRAME_COLOURS, noise_sheet, png, solid_frames_sheet, write_pack
from harness import (BACKGROUND, LAST_PACK_KEY, SETTINGS_KEY, Desktop, bridge_call_script,
                     player_path, require_probe, run_tests)
from user_steps import click, click_character, panel_open, sprite_class
import xlib

STILL_SETTINGS = {"wander": False, "sleeping": False}
BOX = (32, 32)
BOX_SIDE = 160
# What a screenshot may lag behind the moment it was asked for: the compositor repaints late.
SCREEN_LAG = 0.3

def start_with_pack(desktop, path, settings=None, env=None):
    """The program started with a stored pack, as a user who imported it before finds it."""
    desktop.store_record({LAST_PACK_KEY: path,
                          SETTINGS_KEY: json.dumps(settings or STILL_SETTINGS)})
    pet, window = desktop.start(player_path(), env=env)
    desktop.wait_until(
        lambda: pet.run_script("return document.querySelector('.stage')"
                               "?.getAttribute('aria-label')") == "Drawn 桌面夥伴"
        and sprite_class(pet) == "sprite sprite-idle", 60, "the stored pack was never shown")
    desktop.wait_until(lambda: desktop.geometry(window)[2:] == (224, 224), 20,
                       "the window never took the pet's size")
    return pet, window


def declaration(sprite, duration_ms, key, playback="loop", mirrored=False, shadow="normal",
                box=BOX):
    return {"sprite": sprite, "duration_ms": duration_ms, "playback": playback,
            "mirrored": mirrored, "shadow": shadow, "key": key, "x": box[0], "y": box[1]}


def declare(pet, declared):
    """Declares to the host as the page does; gives the moments just before and after."""
    before = time.monotonic()
    answer = pet.run_script(bridge_call_script("show_sprite", json.dumps(declared)))
    after = time.monotonic()
    assert answer["status"] == 200, answer
    return before, after


def colour_distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def frame_seen(shot, geometry, box=BOX):
    """The frame whose colour the middle of the box shows, and how far it is from it."""
    x = geometry.x + box[0] + BOX_SIDE // 2
    y = geometry.y + box[1] + BOX_SIDE // 2
    seen = shot.pixel(x, y)
    distances = [colour_distance(seen, colour) for colour in FRAME_COLOURS]
    best = min(range(len(FRAME_COLOURS)), key=distances.__getitem__)
    return best, distances[best]


def frames_possible(start, taken, period, once=False):
    """The frames a screenshot may show: the cycle started between start[0] and start[1] and
    the screen was caught between taken[0] - SCREEN_LAG and taken[1]."""
    earliest = max(0.0, taken[0] - SCREEN_LAG - start[1])
    latest = taken[1] - start[0]
    steps = range(math.floor(earliest / period), math.floor(latest / period) + 1)
    return {min(step, 15) if once else step % 16 for step in steps}


def timed_shot(desktop):
    before = time.monotonic()
    shot = desktop.screenshot()
    return shot, (before, time.monotonic())


def host_pss_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    raise AssertionError("no Pss line")


_STYLE_SHEET_FRAME = """
const [image, frame, sleeping, mirrored] = %s;
const stage = document.querySelector('.stage');
const box = document.querySelector('.sprite');
if (image === null) {
  stage.setAttribute('data-host-drawn', '');
  box.style.backgroundImage = '';
  box.style.transform = '';
  return null;
}
stage.removeAttribute('data-host-drawn');
box.className = sleeping ? 'sprite sprite-sleeping' : 'sprite sprite-idle';
box.style.animation = 'none';
box.style.backgroundImage = `url("data:image/png;base64,${image}")`;
box.style.backgroundPosition = `${(frame %% 4) * 100 / 3}%% ${Math.floor(frame / 4) * 100 / 3}%%`;
box.style.transform = mirrored ? 'scaleX(-1)' : '';
return null;
"""


def shapes_sheet(frames=(0, 15)):
    """A sheet whose chosen frames hold a disc with a soft edge, left of the middle, and a
    half-transparent bar, each frame in its own colours; the other frames are empty."""
    cells = {}
    for frame in frames:
        disc = FRAME_COLOURS[frame]
        bar = FRAME_COLOURS[(frame + 5) % 16]
        rows = []
        for y in range(256):
            row = bytearray()
            for x in range(256):
                cover = max(0.0, min(1.0, 70.5 - math.hypot(x - 96, y - 120)))
                if cover > 0:
                    row += bytes(disc) + bytes([round(255 * cover)])
                elif 160 <= x < 232 and 40 <= y < 210:
                    row += bytes(bar) + b"\x80"
                else:
                    row += bytes(4)
            rows.append(row)
        cells[frame] = rows
    sheet_rows = []
    for y in range(1024):
        row = bytearray()
        for column in range(4):
            cell = cells.get((y // 256) * 4 + column)
            row += cell[y % 256] if cell else bytes(4 * 256)
        sheet_rows.append(row)
    return png(1024, 1024, sheet_rows)


class native_sprite_test(unittest.TestCase):
    def setUp(self):
        require_probe(self)

    def expect_frame(self, desktop, geometry, start, period, once=False):
        shot, taken = timed_shot(desktop)
        frame, distance = frame_seen(shot, geometry)
        possible = frames_possible(start, taken, period, once)
        self.assertLess(distance, 40, f"the box shows no frame colour ({frame} is nearest)")
        self.assertIn(frame, possible, f"at {taken[0] - start[0]:.2f} s")
        return frame

    def test_each_frame_shows_at_its_time(self):
        with Desktop() as desktop:
            path = write_pack(os.path.join(desktop.env["HOME"], "drawn.lumopack.zip"),
                              {"idle": solid_frames_sheet()})
            pet, window = start_with_pack(desktop, path)
            geometry = desktop.geometry(window)

            # A loop of 16 s shows frame k from k s on, in the first and the next cycle.
            start = declare(pet, declaration("sprite-1/0", 16000, "timing"))
            seen = []
            for offset in (0.5, 2.5, 5.5, 9.5, 15.5, 17.5):
                time.sleep(max(0.0, start[0] + offset - time.monotonic()))
                seen.append(self.expect_frame(desktop, geometry, start, 1.0))
            self.assertGreaterEqual(len(set(seen)), 4, seen)

            # A one-shot cycle holds frame 15 once it has run.
            start = declare(pet, declaration("sprite-1/0", 1600, "once-1", playback="once"))
            time.sleep(max(0.0, start[1] + 2.0 - time.monotonic()))
            self.assertEqual(self.expect_frame(desktop, geometry, start, 0.1, once=True), 15)
            time.sleep(1.0)
            self.assertEqual(self.expect_frame(desktop, geometry, start, 0.1, once=True), 15)

            # A new key starts again at frame 0.
            start = declare(pet, declaration("sprite-1/0", 16000, "once-2", playback="once"))
            self.expect_frame(desktop, geometry, start, 1.0, once=True)

            # A longer cycle under the same key goes on counting from the key's start.
            start = declare(pet, declaration("sprite-1/0", 8000, "stretch"))
            time.sleep(max(0.0, start[0] + 2.2 - time.monotonic()))
            declare(pet, declaration("sprite-1/0", 32000, "stretch"))
            time.sleep(max(0.0, start[0] + 6.5 - time.monotonic()))
            self.expect_frame(desktop, geometry, start, 2.0)

    def still_window(self, desktop, window, quiet=0.5):
        """The window's pixels once they have shown something and stayed the same for `quiet`
        seconds. Each look reads only the window's rectangle from the X server: a whole-screen
        shot decoded in Python takes seconds on a loaded machine."""
        looks = []
        with xlib.Screen(desktop.display) as screen:
            def settled():
                x, y, width, height = desktop.geometry(window)
                grab = screen.grab(x, y, width, height)
                pixels = [grab.pixel(i, j) for j in range(height) for i in range(width)]
                now = time.monotonic()
                if not looks or looks[0] != pixels:
                    looks[:] = [pixels, now]
                    return False
                return now - looks[1] >= quiet and any(pixel != BACKGROUND for pixel in pixels)

            desktop.wait_until(settled, 60, "the window never settled")
        return looks[0]

    def test_the_frames_look_as_the_style_sheet_draws_them(self):
        with Desktop() as desktop:
            sheet = shapes_sheet()
            path = write_pack(os.path.join(desktop.env["HOME"], "drawn.lumopack.zip"),
                              {"idle": sheet})
            pet, window = start_with_pack(desktop, path)
            image = base64.b64encode(sheet).decode("ascii")
            for frame, sleeping, mirrored in ((0, False, False), (15, False, True),
                                              (0, True, True), (15, True, False)):
                with self.subTest(frame=frame, sleeping=sleeping, mirrored=mirrored):
                    pet.run_script(_STYLE_SHEET_FRAME % json.dumps([None, 0, False, False]))
                    # Frame 0 held by a cycle longer than the test, frame 15 by a one-shot.
                    declare(pet, declaration(
                        "sprite-1/0", 3600000 if frame == 0 else 16, f"look-{frame}-{sleeping}-{mirrored}",
                        playback="once", mirrored=mirrored,
                        shadow="sleeping" if sleeping else "normal"))
                    native = self.still_window(desktop, window)
                    declare(pet, declaration(None, 3000, "nothing"))
                    pet.run_script(_STYLE_SHEET_FRAME % json.dumps([image, frame, sleeping, mirrored]))
                    styled = self.still_window(desktop, window)
                    differences = sorted(max(abs(a - b) for a, b in zip(one, other))
                                         for one, other in zip(native, styled))
                    print(f"frame {frame} sleeping {sleeping} mirrored {mirrored}: "
                          f"mean {sum(differences) / len(differences):.2f}, "
                          f"99th {differences[len(differences) * 99 // 100]}, "
                          f"max {differences[-1]}", flush=True)
                    self.assertLessEqual(sum(differences) / len(differences), 1.0)
                    self.assertLessEqual(differences[len(differences) * 99 // 100], 6)
                    self.assertLessEqual(differences[-1], 48)

    def test_the_page_lists_stay_over_the_character(self):
        with Desktop() as desktop:
            magenta = [(255, 0, 255)] * 16
            path = write_pack(os.path.join(desktop.env["HOME"], "drawn.lumopack.zip"),
                              {"idle": solid_frames_sheet(magenta, inset=0),
                               "sleeping": solid_frames_sheet(magenta, inset=0)})
            # A sleeping sheet and sleeping on, so that the list of minutes can be opened; the
            # open panel keeps the pet awake.
            pet, window = start_with_pack(desktop, path, {"wander": False, "sleeping": True})
            click_character(desktop, window, "3")
            desktop.wait_until(lambda: panel_open(pet),
                               20, "the panel never opened")
            click(desktop, pet, window, "document.querySelector('.setting-select:not([disabled])')")
            desktop.wait_until(
                lambda: pet.run_script("return !!document.querySelector('.setting-select-menu')"),
                20, "the list never opened")
            # Where the list floats depends on the room around its button; it is moved over the
            # lower right of the sprite box, as it floats when it opens upwards near the stage.
            box = pet.run_script("const r = document.querySelector('.sprite')"
                                 ".getBoundingClientRect(); return [r.left, r.top]")
            menu = pet.run_script(
                "const list = document.querySelector('.setting-select-menu'); "
                f"list.style.left = '{box[0] + 60}px'; list.style.top = '{box[1] + 80}px'; "
                "const r = list.getBoundingClientRect(); "
                "return [r.left, r.top, r.width, r.height]")
            left, top, width, height = menu
            overlap = (max(left, box[0]), max(top, box[1]),
                       min(left + width, box[0] + BOX_SIDE), min(top + height, box[1] + BOX_SIDE))
            self.assertTrue(overlap[0] + 10 < overlap[2] and overlap[1] + 10 < overlap[3],
                            f"the list {menu} does not reach over the sprite box at {box}")

            def is_magenta(colour):
                return colour_distance(colour, (255, 0, 255)) < 60

            counts = []

            def drawn_under_the_list():
                geometry = desktop.geometry(window)
                shot = desktop.screenshot()
                inside = outside = 0
                for y in range(round(box[1]) + 2, round(box[1]) + BOX_SIDE - 2, 2):
                    for x in range(round(box[0]) + 2, round(box[0]) + BOX_SIDE - 2, 2):
                        in_list = left + 2 <= x < left + width - 2 and top + 2 <= y < top + height - 2
                        if is_magenta(shot.pixel(geometry.x + x, geometry.y + y)):
                            inside += in_list
                            outside += not in_list
                counts[:] = [inside, outside]
                return outside > 1000

            desktop.wait_until(drawn_under_the_list, 20, "the character was never drawn")
            self.assertEqual(counts[0], 0, "the character shows through the list")

    def test_a_replaced_pack_gives_its_frames_back(self):
        with Desktop() as desktop:
            home = desktop.env["HOME"]
            states = {state: noise_sheet(n) for n, state in
                      enumerate(("idle", "walking", "sleeping", "dragging"))}
            actions = [(f"a{n}", noise_sheet(10 + n)) for n in range(6)]
            big = write_pack(os.path.join(home, "drawn.lumopack.zip"), states, actions=actions)
            small = write_pack(os.path.join(home, "small.lumopack.zip"),
                               {"idle": solid_frames_sheet()})
            pet, window = start_with_pack(desktop, big)
            for n in range(10):
                declare(pet, declaration(f"sprite-1/{n}", 3000, f"sheet-{n}"))
            full = host_pss_kib(pet.pid)

            load = {"command": "load_pack_from_path", "args": {"path": small, "sprites": "reference"}}
            answer = pet.run_script(bridge_call_script("invoke", json.dumps(load)))
            self.assertEqual(answer["status"], 200, answer)
            self.assertEqual(json.loads(answer["body"])["idle"], "sprite-2/0")
            declare(pet, declaration("sprite-2/0", 3000, "small"))
            replaced = host_pss_kib(pet.pid)
            # Ten sheets of about 4 MB each, and 16 baked frames of 256 x 256 pixels for each.
            self.assertGreater(full - replaced, 60 * 1024,
                               f"{full} KiB with the big pack, {replaced} KiB after")
            stale = pet.run_script(bridge_call_script("show_sprite", json.dumps(
                declaration("sprite-1/0", 3000, "stale"))))
            self.assertEqual(stale, {"status": 400, "body": "unknown sprite: sprite-1/0"})


if __name__ == "__main__":
    run_tests()
