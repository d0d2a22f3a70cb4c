"""What a process tree costs, read from /proc: CPU time (utime + stime) and PSS of a program
and every process it started, grouped by the part of the program each process is."""

import os
import time

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")
# /proc/PID/comm keeps the first 15 bytes of a name.
PARTS = {"lumo-pet-player": "host", "WebKitWebProces": "web", "WebKitNetworkPr": "network"}


def part_of(comm):
    return PARTS.get(comm, "other")


def _stat_fields(pid):
    """The fields of /proc/PID/stat after the command name, which may hold spaces."""
    with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as f:
        text = f.read()
    return text[text.rindex(")") + 2:].split()


def _comm(pid):
    with open(f"/proc/{pid}/comm", encoding="utf-8", errors="replace") as f:
        return f.read().strip()


def _children():
    """{parent pid: [child pids]} of every process alive now."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            parent = int(_stat_fields(name)[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(parent, []).append(int(name))
    return children


def process_tree(root, children=None):
    """The root and all its descendants that are alive now, as {pid: comm}."""
    if children is None:
        children = _children()
    tree, waiting = {}, [root]
    while waiting:
        pid = waiting.pop()
        try:
            tree[pid] = _comm(pid)
        except OSError:
            continue
        waiting.extend(children.get(pid, []))
    return tree


def _cpu_ticks(pid):
    fields = _stat_fields(pid)
    # Fields 14 and 15 of the whole line: user and system time, in clock ticks.
    return int(fields[11]) + int(fields[12])


def memory_kib(pid, fields=("Pss",)):
    """The sum of the named fields of /proc/PID/smaps_rollup, in KiB."""
    wanted = {f"{field}:" for field in fields}
    total = 0
    with open(f"/proc/{pid}/smaps_rollup", encoding="utf-8") as f:
        for line in f:
            name, _, rest = line.partition(" ")
            if name in wanted:
                total += int(rest.split()[0])
    return total


def _snapshot(roots):
    """{pid: (label, comm, CPU ticks)} of every process in the tree of each labelled root, all
    read from one listing of /proc so that the trees are taken at the same moment."""
    children = _children()
    ticks = {}
    for label, root in roots.items():
        for pid, comm in process_tree(root, children).items():
            try:
                ticks[pid] = (label, comm, _cpu_ticks(pid))
            except OSError:
                pass
    return ticks


class Cost:
    """CPU in % of one core and PSS in MB, per part and in total."""

    def __init__(self, cpu, pss):
        self.cpu, self.pss = cpu, pss

    def cpu_total(self):
        return sum(self.cpu.values())

    def pss_total(self):
        return sum(self.pss.values())


def measure(roots, seconds):
    """Sleeps for `seconds` and gives, for each labelled root of {label: pid}, what its tree
    spent meanwhile, with its PSS at the end: {label: Cost}. All trees are read over the same
    window. A process started during the window counts from its start."""
    before = _snapshot(roots)
    started = time.monotonic()
    time.sleep(seconds)
    after = _snapshot(roots)
    elapsed = time.monotonic() - started
    costs = {label: Cost({}, {}) for label in roots}
    for pid, (label, comm, ticks) in after.items():
        spent = ticks - before.get(pid, (label, comm, 0))[2]
        part = part_of(comm)
        cpu, pss = costs[label].cpu, costs[label].pss
        cpu[part] = cpu.get(part, 0.0) + 100.0 * spent / TICKS_PER_SECOND / elapsed
        try:
            pss[part] = pss.get(part, 0.0) + memory_kib(pid) / 1024.0
        except OSError:
            pass
    return costs
