#!/usr/bin/env python3
"""How long a right click takes to show the whole settings panel, the first opening after the
first load and the later ones, in the end-to-end suite's private desktop.

After the sample pack is loaded with the empty panel's one-press button, the pet's panel is
opened and closed several times. From each right click the screen is polled every few
milliseconds and three moments are printed: the window at the panel's size, the card's left
padding in its own colour from under the stage to the card's foot (the card is drawn, not only
its shadow), and the title's text drawn on it (the panel's content is drawn).

    scripts/build.sh build-test -DLUMO_TEST_PROBE=ON
    python3 bench/panel_opening_bench.py [--build build-test] [--openings 5]
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "runtime"), os.path.join(HERE, "..", "tests", "e2e")]

from harness import Desktop  # noqa: E402
from screen_region import Screen  # noqa: E402
from user_steps import (EMPTY_PANEL_SIZE, PACK_PANEL_SIZE, PANEL_CARD, PET_SIZE,  # noqa: E402
                        click, click_character, element, panel_open, wait_for_size)

SAMPLE_BUTTON = "先試試內附的範例角色"
# How far the card's colour may stray over the desktop, as the end-to-end tests allow.
CARD_TOLERANCE = 24
# Where the title's text stands in the open panel's window: right of the card's padding, in
# the heading under the eyebrow line.
TITLE_RECT = (20, 228 + 30, 120, 16)


def time_opening(desktop, pet, window, screen, timeout=5.0):
    """Seconds from the right click to the window's size, the card and the title's text."""
    start = time.monotonic()
    click_character(desktop, window, "3")
    moments = {}
    while time.monotonic() - start < timeout and len(moments) < 3:
        now = time.monotonic() - start
        place = screen.geometry(window)
        if place is None:
            continue
        x, y, width, height = place
        if (width, height) == PACK_PANEL_SIZE:
            moments.setdefault("window", now)
            card_foot = height - 20
            if screen.count_unlike(x + 13, y + 250, 1, card_foot - 250, PANEL_CARD,
                                  CARD_TOLERANCE) == 0:
                moments.setdefault("card", now)
                left, top, w, h = TITLE_RECT
                if screen.count_unlike(x + left, y + top, w, h, PANEL_CARD, CARD_TOLERANCE) > 20:
                    moments.setdefault("text", now)
        time.sleep(0.004)
    return moments


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build-test")
    parser.add_argument("--openings", type=int, default=5)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    os.environ.setdefault("LUMO_SAMPLE_PACK", os.path.join(build, "sample",
                                                           "lumo-sample.lumopack.zip"))
    with Desktop() as desktop:
        pet, window = desktop.start(os.path.join(build, "lumo-pet-player"))
        wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
        click(desktop, pet, window, element("button", SAMPLE_BUTTON))
        wait_for_size(desktop, window, PET_SIZE)
        desktop.wait_until(lambda: panel_open(pet) is False, 20, "the sample did not load")
        time.sleep(1)
        screen = Screen(desktop.display)
        try:
            print("opening  window  card    text   (seconds from the right click)")
            for index in range(options.openings):
                moments = time_opening(desktop, pet, window, screen)
                figures = [f"{moments[k]:.3f}" if k in moments else "  —  "
                           for k in ("window", "card", "text")]
                print(f"{index + 1:>7}  " + "   ".join(figures), flush=True)
                time.sleep(0.5)
                click_character(desktop, window, "3")
                wait_for_size(desktop, window, PET_SIZE)
                time.sleep(0.5)
        finally:
            screen.close()


if __name__ == "__main__":
    main()
