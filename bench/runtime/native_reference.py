"""The native reference walk: bench/reference/moving_window.c, a plain GTK 3 window of the pet's
kind that walks as the pet walks with default settings. It is compiled at run time, not by
CMake, so that the project's build never depends on it."""

import os
import subprocess

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference",
                      "moving_window.c")
# As moving_window.c names its window.
TITLE = "Native reference walk"


def build_reference(folder):
    """Compiles the reference into `folder`; gives the executable's path."""
    gtk = subprocess.run(["pkg-config", "--cflags", "--libs", "gtk+-3.0"], check=True,
                         capture_output=True, text=True).stdout.split()
    executable = os.path.join(folder, "moving_window")
    subprocess.run(["cc", "-O2", "-o", executable, SOURCE, *gtk, "-lm"], check=True)
    return executable


def wait_for_window(desktop, process, timeout=20):
    """The X window id of the reference's window once it is shown."""
    found = []

    def shown():
        out = desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                           str(process.pid), "--name", TITLE], check=False)
        found[:] = out.split()
        return bool(found) or process.poll() is not None

    desktop.wait_until(shown, timeout, "the reference's window never appeared")
    if not found:
        raise AssertionError("the reference ended before showing its window")
    return int(found[0])
