#!/usr/bin/env python3
"""Running cost of the real program: CPU and PSS of its whole process tree per scenario,
the time to the first drawn frame, and the cost of one bridge call.

It runs in the end-to-end suite's private desktop (Xvfb + openbox + picom) and needs a
build with the test probe, which it uses to store settings, find the import button and
pause the character:

    scripts/build.sh test
    python3 bench/runtime_bench.py [--build build-test] [--quick]

Scenarios get their settings the way a user's stored settings reach the program: they are
written to the page's storage and the program is started again. CPU is in % of one core,
summed over the host and every process it started, over windows of 20 s (3 s with
--quick, which also leaves out sleeping: falling asleep takes a minute). "Hidden under
fullscreen" keeps the default settings while a fullscreen window hides the pet. A frame counts as
drawn once enough of the sprite box differs from the desktop behind the window.

Over the same windows it reads what the desktop's own processes spend (the X server, the
window manager, the compositor), since moving and drawing a window costs them too. The native
reference (bench/reference/moving_window.c, compiled at run time) is a plain GTK window of the
pet's kind that walks as the pet walks with default settings; it is measured the same way in
the same desktop, and wandering is given as a ratio to it, with and without the desktop.
"""

import argparse
import json
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "runtime"), os.path.join(HERE, "..", "tests", "e2e")]

from harness import BACKGROUND, SETTINGS_KEY, Desktop, bridge_call_script  # noqa: E402
from native_reference import build_reference, wait_for_window  # noqa: E402
from process_cost import measure  # noqa: E402
from screen_region import Screen  # noqa: E402
from startup_timeline import ON_THE_SCREEN, STARTUP_TIMELINE, print_timeline, stage_seconds  # noqa: E402
from user_steps import (CHARACTER_SHARE, DIALOG_TITLE, EMPTY_PANEL_SIZE, PACK_PANEL_SIZE,  # noqa: E402
                        PET_SIZE, SPRITE_BOX, SPRITE_BOX_SIZE, click, click_character, dialogs,
                        element, point_at, sample_copy, wait_for_size)

AT_REST = {"wander": False, "sleeping": False}
SLEEPY = {"wander": False, "sleeping": True, "sleepAfterMinutes": 1}
# The page checks for sleep once a second, a minute after the last activity.
FALL_ASLEEP_SECONDS = 65
BRIDGE_ROUNDS, CALLS_PER_ROUND = 15, 20
TIMED_STARTS = 5
# The label of the measured program's tree beside the desktop's processes.
PROGRAM = "program"
WANDERING = "default settings (wandering)"
REFERENCE = "native reference (walking)"

# One small call, timed in the page, in rounds whose median is kept, so that a burst of load
# elsewhere on the machine spoils one round only.
_TIME_BRIDGE_CALLS = """
const rounds = %d, perRound = %d;
// Negative numbers: the page's own calls count up from 1 on the same window.
let next = -1;
const call = () => new Promise((resolve, reject) => {
  const id = next--;
  const listen = (event) => {
    if (event.source !== window || event.data?.lumoBridgeAnswer !== id) return;
    removeEventListener('message', listen);
    const {status, body} = event.data;
    if (status === 200) resolve(JSON.parse(body)); else reject(new Error(body));
  };
  addEventListener('message', listen);
  postMessage({lumoBridgeCall: id, service: 'outer_position', body: '{}'}, '*');
});
const times = [];
for (let round = 0; round < rounds; round++) {
  await call();
  const started = performance.now();
  for (let i = 0; i < perRound; i++) await call();
  times.push((performance.now() - started) / perRound);
}
return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
"""


# The first sheet a walk shows after a start, declared as the page declares it. A start with the
# stored sample is the program's first load, and a load numbers its sheets idle, sleeping,
# walking, dragging.
_TIME_WALKING_SHEET = """
const started = performance.now();
const answer = await (async () => {%s})();
if (answer.status !== 200) throw new Error(answer.body);
return performance.now() - started;
""" % bridge_call_script("show_sprite", json.dumps({
    "sprite": "sprite-1/2", "duration_ms": 1000, "playback": "loop", "mirrored": False,
    "shadow": "normal", "key": "bench", "x": 32, "y": 32}))
# How long after the first frame the walk starts: the soonest a user's drag could.
FIRST_WALK_AFTER_SECONDS = 0.5


# A probe build started with this keeps the host's character on the frame due when it was
# declared, never stepping on.
FROZEN_CHARACTER = {"LUMO_PROBE_FREEZE_SPRITE": "1"}


def pause_character(pet):
    """Stops whatever animation the page still runs itself (the style-sheet renderer's, when
    the page draws the character): with a frozen host layer, the floor of an idle page."""
    pet.run_script("for (const a of document.getAnimations()) a.pause(); return null")


class Run:
    def __init__(self, desktop, player, window_seconds, settle_seconds):
        self.desktop = desktop
        self.player = player
        self.window_seconds = window_seconds
        self.settle_seconds = settle_seconds
        self.screen = Screen(desktop.display)
        self.pet = None
        self.window = None
        self.launched = None

    def character_drawn(self):
        geometry = self.screen.geometry(self.window)
        if geometry is None:
            return False
        x, y, width, height = geometry
        left, top = SPRITE_BOX[(width, height) != PET_SIZE]
        unlike = self.screen.count_unlike(x + left, y + top, SPRITE_BOX_SIZE, SPRITE_BOX_SIZE,
                                          BACKGROUND)
        return unlike >= CHARACTER_SHARE * SPRITE_BOX_SIZE * SPRITE_BOX_SIZE

    def wait_for_first_frame(self, since, timeout=60):
        deadline = since + timeout
        while not self.character_drawn():
            if time.monotonic() > deadline:
                raise AssertionError("no frame of the character was drawn")
            time.sleep(0.005)
        return time.monotonic() - since

    def start(self, env=None):
        """Starts the program; gives the seconds from its start to the first drawn frame."""
        self.launched = time.monotonic()
        self.pet = self.desktop.launch(self.player, env)
        self.window = self.pet.wait_for_window()
        return self.wait_for_first_frame(self.launched)

    def timed_start(self, settings):
        """Starts the program again with the settings stored and its start-up marks on; gives
        {stage: seconds after the start}, the first frame seen on the screen among them."""
        on_the_screen = self.restart_with(settings, STARTUP_TIMELINE)
        return {**stage_seconds(self.pet.stderr(), self.launched), ON_THE_SCREEN: on_the_screen}

    def first_walk_ms(self):
        """Milliseconds the host takes to show the walking sheet, declared soon after the first
        frame of a start (the page's own walk or drag would wait as long)."""
        time.sleep(FIRST_WALK_AFTER_SECONDS)
        return self.pet.run_script(_TIME_WALKING_SHEET)

    def stop(self):
        self.desktop.request_close(self.window)
        self.pet.wait_exit()

    def import_sample(self):
        """Imports the sample through the file chooser; gives the seconds from the
        chooser's answer to the first drawn frame."""
        self.pet = self.desktop.launch(self.player)
        self.window = self.pet.wait_for_window()
        self.pet.wait_for_page()
        wait_for_size(self.desktop, self.window, EMPTY_PANEL_SIZE)
        path = sample_copy(self.desktop)
        click(self.desktop, self.pet, self.window, element("button", "匯入 .lumopack.zip"))
        found = []
        self.desktop.wait_until(lambda: found.extend(dialogs(self.desktop)) or found, 20,
                                f"no file chooser titled {DIALOG_TITLE!r} appeared")
        self.desktop.xdotool("windowactivate", "--sync", found[0])
        self.desktop.xdotool("key", "--clearmodifiers", "ctrl+l")
        self.desktop.paste(path)
        answered = time.monotonic()
        self.desktop.xdotool("key", "Return")
        # The chooser may still cover the sprite box for a moment.
        self.desktop.wait_until(lambda: not dialogs(self.desktop), 20,
                                "the file chooser did not close")
        return self.wait_for_first_frame(answered)

    def restart_with(self, settings, env=None):
        """Stores the settings as the page keeps them and starts the program again; gives
        the seconds from the new start to the first drawn frame."""
        stored = None if settings is None else json.dumps(settings)
        # Both places the program reads its record from: its durable copy first, then the
        # web view's storage where the copy has nothing.
        self.pet.run_script(f"const text = {json.dumps(stored)}; if (text === null) "
                            f"localStorage.removeItem('{SETTINGS_KEY}'); else "
                            f"localStorage.setItem('{SETTINGS_KEY}', text); return null")
        self.stop()
        self.desktop.store_record({SETTINGS_KEY: stored})
        first_frame = self.start(env)
        self.pet.wait_for_page()
        # The page writes back its whole record, defaults filled in.
        read_back = json.loads(self.pet.run_script(
            f"return localStorage.getItem('{SETTINGS_KEY}')") or "{}")
        if any(read_back.get(key) != value for key, value in (settings or {}).items()):
            raise AssertionError(f"the program started with other settings: {read_back}")
        return first_frame

    def cost(self, wait_first=0.0, pid=None):
        """{PROGRAM: Cost of the program's tree, and one Cost per desktop process} over the
        same window."""
        time.sleep(self.settle_seconds + wait_first)
        return measure({PROGRAM: pid or self.pet.pid, **self.desktop.desktop_pids()},
                       self.window_seconds)

    def reference_cost(self, executable):
        """The native reference's cost, settled and measured as the program is after a start;
        the program must not be running."""
        reference = self.desktop.launch(executable)
        window = wait_for_window(self.desktop, reference.process)
        cost = self.cost(pid=reference.pid)
        self.desktop.request_close(window)
        reference.wait_exit()
        return cost

    def mapped(self):
        return self.desktop.viewable(self.window)

    def hidden_under_fullscreen(self):
        """The cost while a fullscreen window on the pet's monitor hides it, and the seconds
        from that window's mapping to the pet's hiding and from its closing to the pet's
        return."""
        witness = self.desktop.witness(40, 40, 300, 200, "--fullscreen")
        witness.wait_for_window()
        mapped_at = time.monotonic()
        self.desktop.wait_until(lambda: not self.mapped(), 10, "the pet was not hidden")
        hidden_after = time.monotonic() - mapped_at
        cost = self.cost()
        witness.send("quit")
        closed_at = time.monotonic()
        self.desktop.wait_until(self.mapped, 10, "the pet did not come back")
        return cost, hidden_after, time.monotonic() - closed_at

    def open_panel(self):
        click_character(self.desktop, self.window, "3")
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        point_at(self.desktop, 0, 0)

    def close_panel(self):
        click_character(self.desktop, self.window, "3")
        wait_for_size(self.desktop, self.window, PET_SIZE)
        point_at(self.desktop, 0, 0)

    def bridge_call_ms(self):
        return self.pet.run_script(_TIME_BRIDGE_CALLS % (BRIDGE_ROUNDS, CALLS_PER_ROUND), 120)


def _cells(figures, parts, width, precision):
    # A part the scenario has no process for (the reference has no web process) shows as "-".
    return "".join(f"{figures[p]:{width}.{precision}f}" if p in figures else f"{'-':>{width}}"
                   for p in parts)


def desktop_total(cost):
    return sum(part.cpu_total() for label, part in cost.items() if label != PROGRAM)


def print_costs(costs):
    parts = ("host", "web", "network")
    floor = (costs.get("animation paused") or {}).get(PROGRAM)
    print(f"{'scenario':<34}" + "".join(f"{p + ' %':>10}" for p in parts) +
          f"{'total %':>10}{'x floor':>9}" + "".join(f"{p + ' MB':>12}" for p in parts) +
          f"{'PSS MB':>10}")
    for name, cost in costs.items():
        if cost is None:
            print(f"{name:<34}  skipped (--quick)")
            continue
        cost = cost[PROGRAM]
        ratio = (f"{cost.cpu_total() / floor.cpu_total():9.1f}"
                 if floor and floor.cpu_total() > 0 else f"{'-':>9}")
        print(f"{name:<34}" + _cells(cost.cpu, parts, 10, 1) +
              f"{cost.cpu_total():10.1f}{ratio}" + _cells(cost.pss, parts, 12, 0) +
              f"{cost.pss_total():10.0f}")


def print_desktop_costs(costs, names):
    print(f"{'scenario':<34}" + "".join(f"{name + ' %':>10}" for name in names) +
          f"{'desktop %':>11}{'program + desktop %':>21}")
    for name, cost in costs.items():
        if cost is None:
            print(f"{name:<34}  skipped (--quick)")
            continue
        desktop = desktop_total(cost)
        print(f"{name:<34}" + "".join(f"{cost[n].cpu_total():10.1f}" for n in names) +
              f"{desktop:11.1f}{cost[PROGRAM].cpu_total() + desktop:21.1f}")


def print_reference_ratios(wandering, reference):
    sides = {"program alone": lambda cost: cost[PROGRAM].cpu_total(),
             "program + desktop": lambda cost: cost[PROGRAM].cpu_total() + desktop_total(cost)}
    for side, total in sides.items():
        ours, theirs = total(wandering), total(reference)
        ratio = f"{ours / theirs:.1f} x" if theirs > 0 else "-"
        print(f"wandering / native reference: {ratio} ({side}: {ours:.1f} % / {theirs:.1f} %)")


def main():
    options = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    options.add_argument("--build", default="build-test",
                         help="build folder configured with -DLUMO_TEST_PROBE=ON")
    options.add_argument("--quick", action="store_true", help="short windows, no sleeping")
    args = options.parse_args()
    player = os.path.abspath(os.path.join(args.build, "lumo-pet-player"))
    os.environ["LUMO_SAMPLE_PACK"] = os.path.abspath(
        os.path.join(args.build, "sample", "lumo-sample.lumopack.zip"))
    window_seconds, settle_seconds = (3, 1) if args.quick else (20, 3)

    costs = {}
    with tempfile.TemporaryDirectory(prefix="lumo-reference-") as folder, Desktop() as desktop:
        # Built before the first scenario, so that a machine without a compiler or GTK's
        # headers fails at once.
        reference = build_reference(folder)
        desktop_names = list(desktop.desktop_pids())
        run = Run(desktop, player, window_seconds, settle_seconds)
        imported = run.import_sample()
        wait_for_size(desktop, run.window, PET_SIZE)
        timelines, first_walks = [], []
        for _ in range(TIMED_STARTS):
            timelines.append(run.timed_start(AT_REST))
            first_walks.append(run.first_walk_ms())
        run.restart_with(AT_REST)
        costs["at rest (wander, sleep off)"] = run.cost()
        run.open_panel()
        costs["panel open"] = run.cost()
        run.close_panel()
        run.restart_with(AT_REST, FROZEN_CHARACTER)
        pause_character(run.pet)
        costs["animation paused"] = run.cost()
        calls = run.bridge_call_ms()
        run.restart_with(None)
        costs[WANDERING] = run.cost()
        costs["hidden under fullscreen"], hidden_after, back_after = run.hidden_under_fullscreen()
        if args.quick:
            costs["sleeping"] = None
        else:
            run.restart_with(SLEEPY)
            costs["sleeping"] = run.cost(FALL_ASLEEP_SECONDS)
        run.stop()
        costs[REFERENCE] = run.reference_cost(reference)

    print(f"CPU in % of one core over {window_seconds} s; PSS at the end of the window")
    print_costs(costs)
    print("the desktop's own processes over the same windows, CPU in % of one core")
    print_desktop_costs(costs, desktop_names)
    print_reference_ratios(costs[WANDERING], costs[REFERENCE])
    starts = [timeline[ON_THE_SCREEN] for timeline in timelines]
    print(f"start with a stored pack -> first drawn frame: median {statistics.median(starts):.2f} s"
          f" ({', '.join(f'{s:.2f}' for s in starts)})")
    print_timeline(timelines)
    print(f"walking sheet shown {FIRST_WALK_AFTER_SECONDS} s after the first frame: median "
          f"{statistics.median(first_walks):.1f} ms ({', '.join(f'{m:.1f}' for m in first_walks)})")
    print(f"file chooser's answer -> first frame of the imported pack: {imported:.2f} s")
    print(f"fullscreen window mapped -> pet hidden: {hidden_after:.2f} s; closed -> pet back: "
          f"{back_after:.2f} s (as seen by polling the window's map state)")
    print(f"one small bridge call: {calls:.3f} ms (median of {BRIDGE_ROUNDS} rounds of "
          f"{CALLS_PER_ROUND})")

if __name__ == "__main__":
    main()
