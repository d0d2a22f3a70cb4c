"""Prints how many reads one load of a pack asks of its disk: the read() and pread64() calls on
the pack's descriptor (by strace), and the reads that reach a FUSE disk which answers each after
a delay, as a network share does after a round trip, with the time the load took there. Not a
test: run it by hand from the source folder, with the system's Python (it needs fusepy):

    /usr/bin/python3 bench/archive_reads.py build-test/lumo-pack build-test/sample/lumo-sample.lumopack.zip [SECONDS]

SECONDS is the disk's delay per read, 0.5 by default."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SLOW_DISK = os.path.join(HERE, "..", "tests", "e2e", "slow_disk.py")


def load(tool, pack):
    done = subprocess.run([tool, "load", pack], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"the load failed: {done.stderr.strip()}")


def syscalls_on_the_pack(tool, pack):
    """The sizes asked by the read() and pread64() calls on descriptors of the pack, those that
    the descriptor opened on it was copied into included (libzip works on a copy)."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as trace:
        subprocess.run(["strace", "-f", "-o", trace.name, "-e",
                        "trace=openat,read,pread64,close,dup,dup2,dup3,fcntl", tool, "load", pack],
                       check=True, capture_output=True)
        lines = trace.read().splitlines()
    on_pack = set()
    sizes = []
    for line in lines:
        call = re.search(r"\b(openat|read|pread64|close|dup[23]?|fcntl)\((\S+?)[,)]", line)
        result = re.search(r"\)\s+= (-?\d+)", line)
        if not call or not result:
            continue
        name, first, returned = call.group(1), call.group(2), result.group(1)
        if name == "openat" and f'"{pack}"' in line:
            on_pack.add(returned)
        elif name in ("dup", "dup2", "dup3") or (name == "fcntl" and "F_DUPFD" in line):
            if first in on_pack:
                on_pack.add(returned)
        elif name in ("read", "pread64") and first in on_pack:
            sizes.append(int(re.search(r", (\d+)(?:, \d+)?\)\s+= -?\d+", line).group(1)))
        elif name == "close" and first in on_pack:
            on_pack.discard(first)
    return sizes


def on_a_slow_disk(tool, pack, delay):
    """The reads that reach a disk answering each after `delay` seconds, and the load's time."""
    with tempfile.TemporaryDirectory() as folder:
        source, mountpoint = os.path.join(folder, "source"), os.path.join(folder, "slow")
        os.makedirs(source)
        os.makedirs(mountpoint)
        shutil.copy(pack, os.path.join(source, "pack.zip"))
        disk = subprocess.Popen(["/usr/bin/python3", SLOW_DISK, source, mountpoint, str(delay)],
                                stdout=subprocess.PIPE, text=True)
        try:
            if disk.stdout.readline().strip() != "mounted":
                raise SystemExit("the slow disk did not mount")
            started = time.monotonic()
            load(tool, os.path.join(mountpoint, "pack.zip"))
            seconds = time.monotonic() - started
        finally:
            subprocess.run(["fusermount", "-u", mountpoint], check=False)
            counts = json.loads(disk.stdout.readline() or "{}")
            disk.wait(10)
    return counts.get("/pack.zip", 0), seconds


def main():
    tool, pack = sys.argv[1], os.path.abspath(sys.argv[2])
    delay = float(sys.argv[3]) if len(sys.argv) > 3 else 0.5
    size = os.path.getsize(pack)
    sizes = syscalls_on_the_pack(tool, pack)
    print(f"pack of {size} bytes: {os.path.basename(pack)}")
    print(f"  read()/pread64() calls on the pack     {len(sizes):6d} "
          f"(largest asked {max(sizes, default=0)} bytes)")
    reads, seconds = on_a_slow_disk(tool, pack, delay)
    print(f"  reads reaching a {delay} s/read disk     {reads:6d}")
    print(f"  load from that disk                   {seconds:6.1f} s")


if __name__ == "__main__":
    main()
