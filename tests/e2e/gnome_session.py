"""A private headless GNOME Wayland session for end-to-end tests: GNOME Shell 43 started as
`gnome-shell --headless --wayland --virtual-monitor 1280x800` by the test user (as the sway
session is), on a bus of its own, with Xwayland for X11 programs and, unless told otherwise,
the program's own extension installed as the package installs it (a system extension) and
enabled. The shell runs in unsafe mode, which lets the test use its Eval and Screenshot methods:
pixels come from org.gnome.Shell.Screenshot, and the pointer is a virtual input device that the
shell makes (mutter offers no virtual pointer protocol to clients). The program and the native
window connect to its Wayland socket and to Xwayland by full path, and to its bus.

Usage:
    with gnome_session(test) as session:        # skips where gnome-shell cannot start here
        witness = session.native_window()       # as in SwaySession
        pet = session.launch(player_path())     # through Xwayland: GNOME offers no layer shell
        session.screenshot(); session.click(x, y); session.focused_app()
"""

import ast
import contextlib
import json
import os
import re
import shutil
import subprocess
import sys
import time

from harness import SCREEN_HEIGHT, SCREEN_WIDTH, Image
from sway_session import SYSTEM_PYTHON, SwaySession, as_test_user

EXTENSION_UUID = "pet-player@lumo.app"
EXTENSION_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                                "gnome-shell-extension")
# A bus that the shell's user and the tests (root) may both use; it activates no services, so
# that nothing it would start outlives the session.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="root"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
# The virtual device takes Clutter's numbers of the buttons, not evdev's.
BUTTONS = {1: "Clutter.BUTTON_PRIMARY", 3: "Clutter.BUTTON_SECONDARY"}


def missing_tools():
    tools = ["gnome-shell", "dbus-daemon", "gdbus", SYSTEM_PYTHON]
    return [tool for tool in tools if shutil.which(tool) is None]


class ShellCannotStart(RuntimeError):
    pass


def _everything_in(folder):
    for root, _, files in os.walk(folder):
        yield root
        yield from (os.path.join(root, name) for name in files)


class GnomeSession(SwaySession):
    def __init__(self, extension=True):
        super().__init__()
        self.extension = extension

    def _start_session(self):
        uid, gid, runtime = self._prepare_session("gnome-runtime")
        shell_home = os.path.join(self.folder, "gnome-home")
        settings = os.path.join(shell_home, ".config", "glib-2.0", "settings")
        os.makedirs(settings)
        # Settings in a key file: no dconf service to start, and the extension is enabled before
        # the shell starts, as a user enables it once for good.
        with open(os.path.join(settings, "keyfile"), "w") as f:
            enabled = f"'{EXTENSION_UUID}'" if self.extension else ""
            f.write(f"[org/gnome/shell]\nenabled-extensions=[{enabled}]\n")
        self.shots = os.path.join(self.folder, "shots")
        os.mkdir(self.shots)
        for folder in (shell_home, self.shots):
            for name in _everything_in(folder):
                os.chown(name, uid, gid)
        data = os.path.join(self.folder, "gnome-data")
        shutil.copytree(EXTENSION_SOURCE,
                        os.path.join(data, "gnome-shell", "extensions", EXTENSION_UUID))
        for name in _everything_in(data):
            os.chmod(name, 0o755 if os.path.isdir(name) else 0o644)

        bus_path = os.path.join(runtime, "bus")
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(path=bus_path))
        os.chmod(config, 0o644)
        read_end, write_end = os.pipe()
        self._spawn(as_test_user(["dbus-daemon", f"--config-file={config}", "--nofork",
                                  "--nopidfile", f"--print-address={write_end}"], uid, gid),
                    "dbus", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as addresses:
            bus = addresses.readline().strip()
        if not bus:
            raise RuntimeError("the session bus did not start")

        # The shell asks the system bus for logind and the like; this one answers that nobody
        # provides them, which it takes in its stride.
        shell_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": shell_home,
                     "XDG_RUNTIME_DIR": runtime,
                     "XDG_CONFIG_HOME": os.path.join(shell_home, ".config"),
                     "XDG_DATA_HOME": os.path.join(shell_home, ".local", "share"),
                     "XDG_DATA_DIRS": f"{data}:/usr/local/share:/usr/share",
                     "GSETTINGS_BACKEND": "keyfile", "NO_AT_BRIDGE": "1",
                     "DBUS_SESSION_BUS_ADDRESS": bus, "DBUS_SYSTEM_BUS_ADDRESS": bus}
        command = as_test_user(["gnome-shell", "--headless", "--wayland", "--unsafe-mode",
                                "--virtual-monitor", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}"], uid, gid)
        with open(os.path.join(self.folder, "gnome-shell.log"), "ab") as log:
            shell = subprocess.Popen(command, env=shell_env, stdout=subprocess.DEVNULL,
                                     stderr=log)
        self._processes.append(shell)
        self._session["gnome-shell"] = shell
        self.env.update(DBUS_SESSION_BUS_ADDRESS=bus, XDG_CURRENT_DESKTOP="GNOME")

        def started():
            if shell.poll() is not None:
                return True
            try:
                return self.shell_eval("Main.layoutManager._startingUp") is False
            except RuntimeError:
                return False
        self.wait_until(started, 60, "GNOME Shell did not start")
        if shell.poll() is not None:
            raise ShellCannotStart(f"gnome-shell ended at start:\n{self._log('gnome-shell')}")
        self.socket = os.path.join(runtime, "wayland-0")
        x11 = self.shell_eval("const {GLib} = imports.gi; "
                              "[GLib.getenv('DISPLAY'), GLib.getenv('XAUTHORITY')]")
        self.env.update(WAYLAND_DISPLAY=self.socket, DISPLAY=x11[0], XAUTHORITY=x11[1])
        # The shell opens on its overview, as after a login.
        self.shell_eval("Main.overview.hide(); const {Clutter} = imports.gi; "
                        "global._lumoPointer = Clutter.get_default_backend().get_default_seat()"
                        ".create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE); true")
        self.wait_until(lambda: self.shell_eval("Main.overview.visible") is False, 10,
                        "the overview stayed open")

    def shell_eval(self, script):
        """What `script` gives, run in the shell (through JSON)."""
        done = subprocess.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell",
                               "--object-path", "/org/gnome/Shell",
                               "--method", "org.gnome.Shell.Eval", script],
                              env=self.env, capture_output=True, text=True, timeout=30)
        answer = re.fullmatch(r"\((true|false), '(.*)'\)\n?", done.stdout, re.S)
        if done.returncode != 0 or not answer:
            raise RuntimeError(f"Eval failed: {done.stderr}{done.stdout}")
        text = ast.literal_eval(f"'{answer.group(2)}'")
        if answer.group(1) != "true":
            raise RuntimeError(f"Eval of {script!r} failed: {text}")
        return json.loads(text) if text else None

    def screenshot(self):
        path = os.path.join(self.shots, "shot.png")
        done = subprocess.run(["gdbus", "call", "--session", "--dest",
                               "org.gnome.Shell.Screenshot", "--object-path",
                               "/org/gnome/Shell/Screenshot", "--method",
                               "org.gnome.Shell.Screenshot.Screenshot", "false", "false", path],
                              env=self.env, capture_output=True, text=True, timeout=30)
        if done.returncode != 0 or not done.stdout.startswith("(true"):
            raise RuntimeError(f"the shell's screenshot failed: {done.stderr}{done.stdout}")
        with open(path, "rb") as f:
            return Image.from_png(f.read())

    def _virtual_pointer(self, call):
        self.shell_eval("const {Clutter, GLib} = imports.gi; "
                        f"global._lumoPointer.{call}; true")

    def move_pointer(self, x, y):
        self._virtual_pointer(f"notify_absolute_motion(GLib.get_monotonic_time(), {x}, {y})")

    def _button(self, state, button=1):
        self._virtual_pointer(f"notify_button(GLib.get_monotonic_time(), {BUTTONS[button]}, "
                              f"Clutter.ButtonState.{state})")

    def click_here(self, button=1):
        """Clicks where the pointer rests."""
        self._button("PRESSED", button)
        self._button("RELEASED", button)

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y), rests there a moment, as a hand does before it clicks,
        and clicks."""
        self.move_pointer(x, y)
        time.sleep(0.2)
        self.click_here(button)

    def drag(self, start, end, steps=20, pause=0.03):
        self.move_pointer(*start)
        time.sleep(0.2)
        self._button("PRESSED")
        for step in range(1, steps + 1):
            self.move_pointer(start[0] + (end[0] - start[0]) * step // steps,
                              start[1] + (end[1] - start[1]) * step // steps)
            time.sleep(pause)
        self._button("RELEASED")

    def focused_app(self):
        """The WM_CLASS or app id of the window the shell has focused; None when none has it."""
        return self.shell_eval("global.display.focus_window?.get_wm_class() ?? null")


@contextlib.contextmanager
def gnome_session(test, extension=True):
    """A started GnomeSession for `test`, which is skipped where GNOME Shell is missing or
    cannot start on this machine."""
    missing = missing_tools()
    if missing:
        test.skipTest(f"no GNOME Shell session here: missing {', '.join(missing)}")
    session = GnomeSession(extension)
    try:
        session.__enter__()
    except ShellCannotStart as reason:
        test.skipTest(f"GNOME Shell cannot start here: {reason}")
    failure = (None, None, None)
    try:
        yield session
    except BaseException:
        failure = sys.exc_info()
        raise
    finally:
        session.__exit__(*failure)
