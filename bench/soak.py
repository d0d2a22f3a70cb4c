"""Soak run: the real program for an hour under the e2e desktop, busy the whole time.

The sample pack is imported through the file chooser; the stored settings are set to the
fastest trigger schedule (every custom action on click, after one idle minute and every two
minutes; sleep after one minute; wandering at full speed), so the character walks and
changes sheets all the time. Every few seconds the panel is opened and closed with a right
click on the character, then the character is clicked (its click actions play); every minute
the pack is imported again through the panel's button. Every minute the PSS and the dirty
private memory of each part of the program (the host and each WebKit process) are printed,
and at the end the growth of each from the mean of the first quarter of the samples to the
mean of the last quarter.

Needs a build with -DLUMO_TEST_PROBE=ON and the sample pack, found through the same variables
as the e2e suite, e.g. from the build folder:
    LUMO_PLAYER=$PWD/lumo-pet-player LUMO_SAMPLE_PACK=$PWD/sample/lumo-sample.lumopack.zip \
      LUMO_TEST_PROBE=1 python3 ../bench/soak.py --minutes 60
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runtime"))

from harness import SETTINGS_KEY, Desktop, player_path  # noqa: E402
from process_cost import memory_kib, part_of, process_tree  # noqa: E402
from user_steps import (EMPTY_PANEL_SIZE, PACK_PANEL_SIZE, PET_SIZE, click_character,  # noqa: E402
                        dialogs, import_pack, panel_open, sample_copy, sample_manifest,
                        wait_for_size)

IMPORT_AGAIN = "更換角色包"
FIRST_IMPORT = "匯入 .lumopack.zip"


def fastest_settings():
    triggers = {action["id"]: {"onClick": True, "idleAfterMinutes": 1, "randomEveryMinutes": 2}
                for action in sample_manifest().get("custom_actions", [])}
    return {"wander": True, "wanderSpeedPercent": 100, "sleeping": True, "sleepAfterMinutes": 1,
            "useWalking": True, "useDragging": True, "actionTriggers": triggers}


# PSS is what the program costs the machine, but it divides every shared page among all the
# processes that map it, so it swings when other WebKit programs start or end. Dirty private
# pages (the heaps, and what was swapped out of them) belong to one process alone: a leak
# shows there whatever else runs.
MEASURES = {"PSS": ("Pss",), "dirty private": ("Private_Dirty", "Swap")}


def sample_memory(root):
    """KiB by measure and process name (several processes of one name are summed)."""
    sample = {measure: {} for measure in MEASURES}
    for pid, comm in process_tree(root).items():
        name = part_of(comm)
        for measure, fields in MEASURES.items():
            try:
                kib = memory_kib(pid, fields)
            except OSError:
                continue
            sample[measure][name] = sample[measure].get(name, 0) + kib
    return sample


def quarter_mean(samples, name):
    values = [s.get(name, 0) for s in samples]
    return sum(values) / len(values)


def report_growth(samples, measure):
    samples = [sample[measure] for sample in samples]
    quarter = max(1, len(samples) // 4)
    first, last = samples[:quarter], samples[-quarter:]
    names = sorted({name for s in samples for name in s})
    total = 0.0
    print(f"{measure} growth, mean of the first {quarter} samples to the mean of the last "
          f"{quarter}:")
    for name in names:
        growth = quarter_mean(last, name) - quarter_mean(first, name)
        total += growth
        print(f"  {name:<22} {quarter_mean(first, name) / 1024:8.1f} MB -> "
              f"{quarter_mean(last, name) / 1024:8.1f} MB  ({growth / 1024:+.1f} MB)")
    print(f"  {'all processes':<22} {total / 1024:+.1f} MB")
    return total / 1024


def toggle_panel(desktop, pet, window):
    click_character(desktop, window, "3")
    wait_for_size(desktop, window, PACK_PANEL_SIZE)
    click_character(desktop, window, "3")
    wait_for_size(desktop, window, PET_SIZE)
    desktop.wait_until(lambda: panel_open(pet) is False, 20, "the panel did not close")


def import_again(desktop, pet, window, pack):
    click_character(desktop, window, "3")
    wait_for_size(desktop, window, PACK_PANEL_SIZE)
    import_pack(desktop, pet, window, IMPORT_AGAIN, pack)
    wait_for_size(desktop, window, PET_SIZE)
    desktop.wait_until(lambda: panel_open(pet) is False, 20, "the import did not end")


def recover(desktop, pet, window):
    """After a step that went astray (a click that missed a walking character, a file chooser
    slow to answer on a busy machine): closes any dialog and the panel, so that the next step
    starts from the character alone. Gives up quietly after a minute; the next step tries again."""
    deadline = time.monotonic() + 60
    while dialogs(desktop) and time.monotonic() < deadline:
        for dialog in dialogs(desktop):
            desktop.xdotool("windowactivate", dialog)
            desktop.xdotool("key", "Escape")
        time.sleep(2)
    while panel_open(pet) and time.monotonic() < deadline:
        click_character(desktop, window, "3")
        time.sleep(2)


def start_with_sample(desktop, settings):
    """Starts the program with these stored settings and imports a copy of the sample pack
    through the file chooser; gives the Pet, its window and the copy's path."""
    desktop.store_record({SETTINGS_KEY: json.dumps(settings)})
    pet = desktop.launch(player_path())
    # A busy machine may take a while to start a web process.
    window = pet.wait_for_window(120)
    pet.wait_for_page(120)
    wait_for_size(desktop, window, EMPTY_PANEL_SIZE)
    pack = sample_copy(desktop)
    import_pack(desktop, pet, window, FIRST_IMPORT, pack)
    wait_for_size(desktop, window, PET_SIZE)
    desktop.wait_until(lambda: panel_open(pet) is False, 20, "the first import did not end")
    return pet, window, pack


def soak(minutes, panel_every, import_every, sample_every):
    with Desktop() as desktop:
        pet, window, pack = start_with_sample(desktop, fastest_settings())
        start = time.monotonic()
        end = start + minutes * 60
        next_sample = next_import = start
        samples, panels, imports, missed = [], 0, 0, 0
        while time.monotonic() < end:
            now = time.monotonic()
            if now >= next_sample:
                sample = sample_memory(pet.pid)
                samples.append(sample)
                for measure, by_name in sample.items():
                    listed = "  ".join(f"{name} {kib / 1024:.1f} MB"
                                       for name, kib in sorted(by_name.items()))
                    print(f"{(now - start) / 60:5.1f} min  {measure:<13}  total "
                          f"{sum(by_name.values()) / 1024:.1f} MB  {listed}", flush=True)
                print(f"           (panels {panels}, imports {imports}, missed steps {missed})",
                      flush=True)
                next_sample += sample_every
            try:
                if now >= next_import:
                    next_import += import_every
                    import_again(desktop, pet, window, pack)
                    imports += 1
                else:
                    toggle_panel(desktop, pet, window)
                    click_character(desktop, window, "1")
                    panels += 1
            except AssertionError as astray:
                if pet.process.poll() is not None:
                    raise SystemExit(f"the program ended with status {pet.process.returncode} "
                                     f"during the soak:\n{pet.stderr()}") from astray
                missed += 1
                print(f"  a step went astray ({astray}); starting over from the character",
                      flush=True)
                recover(desktop, pet, window)
            if pet.process.poll() is not None:
                raise SystemExit(f"the program ended with status {pet.process.returncode} "
                                 f"during the soak:\n{pet.stderr()}")
            time.sleep(panel_every)
        samples.append(sample_memory(pet.pid))
        return {measure: report_growth(samples, measure) for measure in MEASURES}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--panel-every", type=float, default=4, help="seconds between panel toggles")
    parser.add_argument("--import-every", type=float, default=60, help="seconds between imports")
    parser.add_argument("--sample-every", type=float, default=60, help="seconds between memory samples")
    parser.add_argument("--goal-mb", type=float, default=5, help="growth the run may show")
    options = parser.parse_args()
    growth = soak(options.minutes, options.panel_every, options.import_every, options.sample_every)
    for measure, mb in growth.items():
        verdict = "within" if mb <= options.goal_mb else "over"
        print(f"{measure}: {mb:+.1f} MB, {verdict} the goal of {options.goal_mb:g} MB")


if __name__ == "__main__":
    main()
