"""The host's start-up marks (written while LUMO_STARTUP_TIMELINE is set), read back from its
standard error and lined up with the benchmark's own start of the program."""

import statistics

# What a probe build is started with to write its marks.
STARTUP_TIMELINE = {"LUMO_STARTUP_TIMELINE": "1"}
ON_THE_SCREEN = "frame on the screen"
_PREFIX = "lumo-startup "


def stage_seconds(stderr_text, launched):
    """{stage: seconds after `launched`} for every mark in the text, on the monotonic clock."""
    found = {}
    for line in stderr_text.splitlines():
        if not line.startswith(_PREFIX):
            continue
        stage, microseconds = line[len(_PREFIX):].rsplit(" ", 1)
        found[stage] = int(microseconds) / 1e6 - launched
    return found


def print_timeline(timelines):
    """Each stage's median over the starts, in the order the stages were reached, with the
    step from the stage before."""
    stages = {}
    for timeline in timelines:
        for stage in timeline:
            stages.setdefault(stage, [])
    for stage, times in stages.items():
        times.extend(timeline[stage] for timeline in timelines if stage in timeline)
    medians = sorted(((statistics.median(times), stage, len(times))
                      for stage, times in stages.items()))
    print(f"start-up timeline, median of {len(timelines)} starts with a stored pack "
          "(seconds after the program was started)")
    print(f"{'stage':<24}{'at':>8}{'step':>8}")
    before = 0.0
    for at, stage, count in medians:
        note = "" if count == len(timelines) else f"  (in {count} of {len(timelines)} starts)"
        print(f"{stage:<24}{at:8.3f}{at - before:8.3f}{note}")
        before = at
