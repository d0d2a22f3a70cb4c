"""Memory per step: one kind of step of the soak, repeated, and what it adds to the web process.

Where the hour-long soak (`soak.py`) shows that memory grows, this tells which step grows it:
the program starts with the sample pack as in the soak, takes ten steps to warm up, then
repeats one kind of step and prints the web process's dirty private memory (dirty private
pages and swap, which no other process shares) every 20 steps, and at the end the growth per
step and per minute.

Steps: `panel` (open and close the panel with right clicks), `import` (import the pack again
through the panel), `click` (a left click on the character, which plays a custom action), and
`walk` (two seconds of wandering at full speed).

Needs a build with -DLUMO_TEST_PROBE=ON and the sample pack, as the soak does:
    LUMO_PLAYER=$PWD/lumo-pet-player LUMO_SAMPLE_PACK=$PWD/sample/lumo-sample.lumopack.zip \\
      LUMO_TEST_PROBE=1 python3 ../bench/memory_per_step.py panel --steps 80
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runtime"))

from harness import Desktop  # noqa: E402
from process_cost import memory_kib, part_of, process_tree  # noqa: E402
from soak import import_again, start_with_sample, toggle_panel  # noqa: E402
from user_steps import click_character, sample_manifest  # noqa: E402

STILL = {"wander": False, "sleeping": False}


def on_click_settings():
    triggers = {action["id"]: {"onClick": True}
                for action in sample_manifest().get("custom_actions", [])}
    return {**STILL, "actionTriggers": triggers}


# Each step: the stored settings it runs under, and what it does.
STEPS = {
    "panel": (lambda: STILL, lambda desktop, pet, window, pack: toggle_panel(desktop, pet, window)),
    "import": (lambda: STILL, import_again),
    "click": (on_click_settings,
              lambda desktop, pet, window, pack: click_character(desktop, window, "1")),
    "walk": (lambda: {"wander": True, "wanderSpeedPercent": 100, "sleeping": False},
             lambda desktop, pet, window, pack: None),
}


def web_dirty_mb(root):
    return sum(memory_kib(pid, ("Private_Dirty", "Swap"))
               for pid, comm in process_tree(root).items() if part_of(comm) == "web") / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("step", choices=sorted(STEPS))
    parser.add_argument("--steps", type=int, default=80)
    options = parser.parse_args()
    settings, step = STEPS[options.step]
    with Desktop() as desktop:
        pet, window, pack = start_with_sample(desktop, settings())
        for _ in range(10):
            step(desktop, pet, window, pack)
            time.sleep(2)
        time.sleep(5)
        start, before = time.monotonic(), web_dirty_mb(pet.pid)
        print(f"after warming up: web process {before:.1f} MB", flush=True)
        for done in range(1, options.steps + 1):
            step(desktop, pet, window, pack)
            time.sleep(2)
            if done % 20 == 0:
                print(f"{done:4d} steps, {(time.monotonic() - start) / 60:4.1f} min: web process "
                      f"{web_dirty_mb(pet.pid):.1f} MB", flush=True)
        time.sleep(5)
        after, minutes = web_dirty_mb(pet.pid), (time.monotonic() - start) / 60
    grown = after - before
    print(f"{options.step}: {before:.1f} -> {after:.1f} MB, {grown * 1024 / options.steps:.0f} kB "
          f"per step, {grown / minutes:.2f} MB per minute")


if __name__ == "__main__":
    main()
