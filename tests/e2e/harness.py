"""End-to-end harness for Lumo Pet Player: the real executable in a real X session.

Each test gets its own desktop: Xvfb on a free display (1280x800x24, Composite on, no TCP),
openbox as window manager, picom as compositor (xrender), a root background pixmap of a
known colour published as _XROOTPMAP_ID (mutter and KWin paint their own background over it),
and a fresh temporary HOME with every XDG_*_HOME inside it (GSETTINGS_BACKEND=memory,
NO_AT_BRIDGE=1). Leaving the `with` block stops every process the desktop started, by pid,
also when the test failed, and removes the folder; it fails the test when the program wrote a
GLib, GTK, GDK or WebKit warning or critical line on its standard error (ALLOWED_WARNINGS
lists the few that come from elsewhere, with why).

Environment (CTest sets it; run a file by hand with the same variables):
  LUMO_PLAYER          path of the lumo-pet-player executable (the real page)
  LUMO_FIXTURE_PLAYER  path of lumo-pet-player-fixture (same host, a fixture page: a 64x64
                       #ff0000 square at the top left on a transparent body, and
                       window.callBridge(service, args) posting the call as the page does
                       and giving {status, body} of the raw bridge answer)
  LUMO_SAMPLE_PACK     path of the generated sample pack, or empty when it is not built
  LUMO_PACK_TOOL       path of the lumo-pack executable (the pack author's tool)
  LUMO_TEST_PROBE      "1" when the executables were built with -DLUMO_TEST_PROBE=ON
  LUMO_E2E_DESKTOPS    optional, a comma list of window managers (openbox, mutter, xfwm4,
                       kwin): available_window_managers() gives only these

Usage:
    from harness import Desktop, player_path, started_pet
    with started_pet(self, player_path()) as (desktop, pet, window):
        ...                                          # the usual start: require_probe(self),
                                                     # a Desktop, launch, window and page;
                                                     # in setUp: self.enterContext(started_pet(...))
        pet, window = desktop.start(player_path())   # the same start again in this desktop
    with Desktop() as desktop:
        pet = desktop.launch(player_path())          # starts the program in this desktop
        window = pet.wait_for_window()               # X window id of the pet window
        desktop.geometry(window)                     # Geometry(x, y, width, height), root coords
        desktop.viewable(window)                     # mapped and shown (False once gone)
        desktop.prop(window, "_NET_WM_STATE")        # xprop's text for one property
        desktop.active_window()                      # _NET_ACTIVE_WINDOW's id, 0 for none
        desktop.has_keyboard(window)                 # XGetInputFocus lies in the window
        shot = desktop.screenshot()                  # Image; shot.pixel(x, y) -> (r, g, b)
        desktop.xdotool("mousemove", "600", "400")   # any xdotool command
        pet.run_script("return document.title")      # probe builds only: runs an async
                                                     # function body in the page, gives its
                                                     # JSON value; raises ProbeError on throw
        request = pet.start_script("...")            # the same without waiting;
        pet.script_result(request)                   # ... collected later
        desktop.request_close(window)                # the window manager's close
        pet.wait_exit()                              # exit status
    desktop.wait_until(predicate, timeout=10, message="...") polls a condition (50 ms steps)
    and fails with the message when it stays false; prefer it to fixed sleeps.

    Desktop(window_manager=False)                    # no window manager (True: openbox)
    Desktop(window_manager="mutter")                 # another desktop's window manager: one of
                                                     # WINDOW_MANAGERS; see available_window_managers()
    Desktop(monitors=[(1280, 800), (1024, 768)])     # monitors side by side, tops aligned,
                                                     # on one wide screen split by xrandr
    witness = desktop.witness(x, y, w, h, "--under")  # a plain X client that reports the
                                                     # pointer's presses and moves it gets
                                                     # (see witness_window.py)

    desktop.launch(path, env={"GDK_SCALE": "2"})     # extra variables (None removes one)
    desktop.launch(path, wrapper=["setpriv", ...])   # started through another command that
                                                     # execs it, so the pid stays the program's
    desktop.env, desktop.folder                      # the session's environment and temp folder
    desktop.desktop_pids()                           # {name: pid} of Xvfb, the window manager
                                                     # and picom
    desktop.kill_display(), desktop.stop_compositor()  # the X server killed; picom stopped and
                                                     # gone from the screen
    desktop.store_record({SETTINGS_KEY: "{...}"})    # the page's stored texts as the program
                                                     # keeps them between runs (None removes
                                                     # one); read at the next start
    desktop.stored_record()                          # that record as it is on disk now

Tests are plain unittest files named *_test.py in this folder ending in run_tests(); CTest
registers one test per file with the label e2e (no CMake change for a new file). A test that
needs the probe calls require_probe(self) first; it is then skipped (exit status 77) in
builds without it. Run one file through CTest, or by hand from a build folder:
    ctest --test-dir build-test -R e2e_window_test --output-on-failure
    LUMO_PLAYER=$PWD/lumo-pet-player LUMO_FIXTURE_PLAYER=$PWD/tests/e2e/lumo-pet-player-fixture \
      LUMO_SAMPLE_PACK=$PWD/sample/lumo-sample.lumopack.zip LUMO_TEST_PROBE=1 \
      python3 ../tests/e2e/window_test.py [class.test_name ...]
"""

import contextlib
import json
import os
import queue
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import typing
import unittest
import zlib

import xlib

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 800
BACKGROUND = (0x20, 0x50, 0xA0)
WINDOW_TITLE = "Lumo Pet Player"
SETTINGS_KEY = "lumo-pet-player.settings.v1"
LAST_PACK_KEY = "lumo-pet-player.last-pack-path"
SKIP_STATUS = 77

# A warning or critical line of GLib's log format from the libraries the program is built on:
# "(name:pid): GLib-GObject-WARNING **: ...". Any such line on the program's standard error
# fails the test that started it.
_LIBRARY_WARNING = re.compile(
    r"\b(?:GLib|GLib-GObject|GLib-GIO|Gtk|Gdk|WebKit)-(?:WARNING|CRITICAL) \*\*")

# The lines of that kind that come from outside the program, each with why it may appear.
ALLOWED_WARNINGS = [
]


class Process(typing.NamedTuple):
    pid: int
    parent: int
    command: str
    state: str


def running_processes():
    """Every process there is now, read from /proc; one that ends while it is read is left out."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name is in parentheses and may hold spaces or parentheses itself.
        state, parent = stat[stat.rindex(")") + 2:].split()[:2]
        found.append(Process(int(entry), int(parent), stat[stat.index("(") + 1:stat.rindex(")")],
                             state))
    return found


def descendants(pid):
    """The process and every process under it."""
    children = {}
    for process in running_processes():
        children.setdefault(process.parent, []).append(process.pid)
    found, waiting = [], [pid]
    while waiting:
        current = waiting.pop()
        found.append(current)
        waiting.extend(children.get(current, []))
    return found


def children_named(parent, name):
    """Ids of the running child processes of `parent` whose command name starts with `name`."""
    return [process.pid for process in running_processes()
            if process.parent == parent and process.command.startswith(name)
            and process.state != "Z"]


def library_warnings(text):
    """The lines of a standard error text that _LIBRARY_WARNING finds and no entry of
    ALLOWED_WARNINGS explains."""
    return [line for line in text.splitlines() if _LIBRARY_WARNING.search(line) and
            not any(re.search(pattern, line) for pattern, _ in ALLOWED_WARNINGS)]


def player_path():
    return os.environ["LUMO_PLAYER"]


def fixture_player_path():
    return os.environ["LUMO_FIXTURE_PLAYER"]


def sample_pack_path():
    return os.environ.get("LUMO_SAMPLE_PACK") or None


# Calls a bridge service from the page's own window, as the page's shell does, in a page without
# the fixture's helper; its numbers count down from -1, clear of the page's own calls.
_BRIDGE_CALL = """
window.__lumoProbeCall = (window.__lumoProbeCall ?? 0) - 1;
const id = window.__lumoProbeCall;
return await new Promise((resolve) => {
  const listen = (event) => {
    if (event.source !== window || event.data?.lumoBridgeAnswer !== id) return;
    removeEventListener('message', listen);
    resolve({status: event.data.status, body: event.data.body});
  };
  addEventListener('message', listen);
  postMessage({lumoBridgeCall: id, service: %s, body: JSON.stringify(%s)}, '*');
});
"""


def bridge_call_script(service, args="{}"):
    """The script that calls `service` with `args`, a JavaScript expression, and gives the raw
    answer {status, body}; for pet.run_script."""
    return _BRIDGE_CALL % (json.dumps(service), args)


def require_probe(test):
    if os.environ.get("LUMO_TEST_PROBE") != "1":
        test.skipTest("needs a build configured with -DLUMO_TEST_PROBE=ON")


def run_tests():
    """Runs the unittest cases of the calling file; exits 77 when every test was skipped."""
    program = unittest.main(exit=False, verbosity=2)
    outcome = program.result
    if not outcome.wasSuccessful():
        raise SystemExit(1)
    if outcome.testsRun and len(outcome.skipped) == outcome.testsRun:
        raise SystemExit(SKIP_STATUS)
    raise SystemExit(0)


class Geometry(tuple):
    x = property(lambda self: self[0])
    y = property(lambda self: self[1])
    width = property(lambda self: self[2])
    height = property(lambda self: self[3])

    def __new__(cls, x, y, width, height):
        return super().__new__(cls, (x, y, width, height))


class Image:
    """An RGB picture decoded from an 8-bit PNG (what `import` writes)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self._rows = width, height, rows

    def pixel(self, x, y):
        row = self._rows[y]
        return tuple(row[x * 3:x * 3 + 3])

    @staticmethod
    def from_png(data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        offset, idat, header = 8, b"", None
        while offset < len(data):
            length, kind = struct.unpack(">I4s", data[offset:offset + 8])
            body = data[offset + 8:offset + 8 + length]
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat += body
            offset += 12 + length
        width, height, depth, colour, _, _, interlace = header
        channels = {2: 3, 6: 4}.get(colour)
        if depth != 8 or channels is None or interlace:
            raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}")
        raw = zlib.decompress(idat)
        stride = width * channels
        rows, previous = [], bytearray(stride)
        for y in range(height):
            start = y * (stride + 1)
            kind = raw[start]
            line = bytearray(raw[start + 1:start + 1 + stride])
            _unfilter(kind, line, previous, channels)
            rows.append(line)
            previous = line
        if channels == 4:
            rows = [bytearray(b for i, b in enumerate(r) if i % 4 != 3) for r in rows]
        return Image(width, height, rows)


def _unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            up_left = previous[i - bpp] if i >= bpp else 0
            p = left + up - up_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
            predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
            line[i] = (line[i] + predictor) & 0xFF


class ProbeError(Exception):
    pass


class Pet:
    """One started program: its process, standard error and, in probe builds, its page."""

    def __init__(self, desktop, process, stderr_path):
        self.desktop = desktop
        self.process = process
        self.stderr_path = stderr_path
        # The X window id once wait_for_window has found it.
        self.window = None
        self._answers = {}
        self._arrived = threading.Condition()
        self._next_id = 0
        self._reader = threading.Thread(target=self._read_stdout, daemon=True)
        self._reader.start()
        # WebKit's processes, remembered while they are still the program's children: once it
        # has ended they belong to no one the harness can ask.
        self._helpers = set()

    @property
    def pid(self):
        return self.process.pid

    def _read_stdout(self):
        for line in self.process.stdout:
            if line.startswith("LUMO_PROBE "):
                answer = json.loads(line[len("LUMO_PROBE "):])
                with self._arrived:
                    self._answers[answer["id"]] = answer
                    self._arrived.notify_all()

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_for_window(self, timeout=30):
        found = []

        def window_shown():
            out = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    str(self.pid), "--name", WINDOW_TITLE], check=False)
            found[:] = out.split()
            return bool(found) or self.process.poll() is not None

        self.desktop.wait_until(window_shown, timeout, "the pet window never appeared")
        if not found:
            raise AssertionError(f"the program ended first:\n{self.stderr()}")
        self.window = int(found[0])
        return self.window

    def start_script(self, body):
        """Sends an async function body to the page; gives a handle for script_result."""
        self._next_id += 1
        request = {"id": self._next_id, "script": body}
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return self._next_id

    def script_result(self, request, timeout=30):
        deadline = time.monotonic() + timeout
        with self._arrived:
            while request not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    raise ProbeError(f"no answer to page script {request}:\n{self.stderr()}")
                self._arrived.wait(min(left, 0.2))
            answer = self._answers.pop(request)
        if not answer["ok"]:
            raise ProbeError(answer["error"])
        return answer["value"]

    def run_script(self, body, timeout=30):
        return self.script_result(self.start_script(body), timeout)

    def wait_for_page(self, timeout=30):
        """Waits until the page has loaded (probe builds)."""
        def loaded():
            try:
                return self.run_script("return location.href !== 'about:blank' && "
                                       "document.readyState === 'complete'", 5)
            except ProbeError:
                return False
        self.desktop.wait_until(loaded, timeout, "the page never finished loading")
        self._remember_helpers()

    def _remember_helpers(self):
        self._helpers.update(pid for pid in descendants(self.pid) if pid != self.pid)

    def wait_exit(self, timeout=20):
        """Waits until the program has ended, and its WebKit processes with it: the network
        process writes the page's storage as it goes, so a test that touches those files
        next must not race it. Gives the program's exit status."""
        self._remember_helpers()
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end") from None

        def helpers_ended():
            running = {process.pid for process in running_processes() if process.state != "Z"}
            return not self._helpers & running
        self.desktop.wait_until(helpers_ended, timeout, "the program's WebKit processes did not end")
        return status


class Witness:
    """A running witness_window.py: the lines it printed, collected as they come."""

    def __init__(self, desktop, process):
        self.desktop = desktop
        self.process = process
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self._lines.append(line.split())

    def events(self, kind):
        """The (x, y, ...) numbers of every event of one kind so far."""
        with self._lock:
            return [tuple(int(v) for v in line[1:]) for line in self._lines if line[0] == kind]

    def wait_for_window(self, timeout=20):
        self.desktop.wait_until(lambda: self.events("window") or self.process.poll() is not None,
                                timeout, "the witness window never appeared")
        if not self.events("window"):
            raise AssertionError("the witness window ended first")
        return self.events("window")[0][0]

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()


class WindowManager(typing.NamedTuple):
    command: tuple
    # Whether it composites the screen itself (owns _NET_WM_CM_S0); picom runs only beside one
    # that does not, since two compositors cannot share the screen.
    composites: bool
    # Whether it expects the session bus its desktop gives it; it finds its settings there.
    session_bus: bool


# The window managers of the desktops people use, as their X11 sessions start them.
WINDOW_MANAGERS = {
    "openbox": WindowManager(("openbox", "--sm-disable"), composites=False, session_bus=False),
    "mutter": WindowManager(("mutter", "--x11", "--replace", "--sm-disable"),
                            composites=True, session_bus=True),
    "xfwm4": WindowManager(("xfwm4", "--compositor=on", "--replace", "--sm-client-disable"),
                           composites=True, session_bus=True),
    "kwin": WindowManager(("kwin_x11", "--replace"), composites=True, session_bus=True),
}


def available_window_managers():
    """The names of the WINDOW_MANAGERS installed here, in that order; LUMO_E2E_DESKTOPS (a
    comma list of names) narrows them."""
    names = list(WINDOW_MANAGERS)
    chosen = os.environ.get("LUMO_E2E_DESKTOPS", "").strip()
    if chosen:
        wanted = [name.strip() for name in chosen.split(",") if name.strip()]
        unknown = [name for name in wanted if name not in WINDOW_MANAGERS]
        if unknown:
            raise ValueError(f"LUMO_E2E_DESKTOPS names unknown window managers {unknown}; "
                             f"known: {', '.join(WINDOW_MANAGERS)}")
        names = [name for name in names if name in wanted]
    return [name for name in names if shutil.which(WINDOW_MANAGERS[name].command[0])]


class Desktop:
    """A private X session; see the module comment."""

    def __init__(self, background=BACKGROUND, monitors=None, window_manager=True):
        self.background = background
        # Without one, nothing sets the window manager's hints on the root window.
        if window_manager is True:
            window_manager = "openbox"
        if window_manager and window_manager not in WINDOW_MANAGERS:
            raise ValueError(f"unknown window manager {window_manager!r}")
        self.window_manager = window_manager or None
        # (width, height) of each monitor, left to right; None: one screen of the usual size.
        self.monitors = monitors
        self._processes = []
        # The session's own processes by the name they were started under.
        self._session = {}
        self._pets = []
        self._x = None
        self.folder = None
        self.display = None
        self.env = None

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="lumo-e2e-")
        try:
            self._start_session()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, failure=None, *_):
        self._close_pets()
        if self._x is not None:
            self._x.__exit__()
            self._x = None
        for process in reversed(self._processes):
            _stop(process)
        self._processes.clear()
        self._session.clear()
        warned = [f"program {index}: {line}" for index, pet in enumerate(self._pets)
                  for line in library_warnings(pet.stderr())]
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        if warned:
            message = "the program warned on standard error:\n" + "\n".join(warned)
            # A test that failed already keeps its own failure; the warnings come with it.
            if failure is None:
                raise AssertionError(message)
            print(message, file=sys.stderr)

    def _close_pets(self):
        # A program still running is closed as a user closes it, through the window manager,
        # so that what it prints on its way out is checked too; one that does not end in time
        # is stopped with the other processes.
        closing = [pet for pet in self._pets if pet.process.poll() is None and pet.window
                   and self.window_manager and self.viewable(pet.window)]
        for pet in closing:
            self.request_close(pet.window)
        deadline = time.monotonic() + 5
        for pet in closing:
            try:
                pet.process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass

    def _start_session(self):
        home = os.path.join(self.folder, "home")
        self.env = {
            key: value for key, value in os.environ.items()
            if not key.startswith(("XDG_", "WAYLAND_", "DBUS_")) and key != "DISPLAY"
        }
        self.env.update(HOME=home, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        for name, sub in [("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                          ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state"),
                          ("XDG_RUNTIME_DIR", "runtime")]:
            self.env[name] = os.path.join(home, sub)
            os.makedirs(self.env[name], mode=0o700, exist_ok=True)
        read_end, write_end = os.pipe()
        screen_width, screen_height = self.screen_size()
        # -displayfd lets Xvfb pick a free display number itself and tell it on the pipe.
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     f"{screen_width}x{screen_height}x24", "+extension", "Composite",
                     "-noreset", "-nolisten", "tcp"], "xvfb", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display
        if self.monitors:
            self._split_into_monitors()
        r, g, b = self.background
        xlib.set_root_background(self.display, screen_width, screen_height,
                                 [(0, 0, screen_width, screen_height, (r << 16) | (g << 8) | b)])
        manager = WINDOW_MANAGERS.get(self.window_manager)
        if manager:
            if manager.session_bus:
                self._start_session_bus()
            self._spawn(list(manager.command), self.window_manager)
            # KWin loads its effects and scripts first, which takes a while on a busy machine.
            self.wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), 60,
                f"{self.window_manager} did not start")
        if not (manager and manager.composites):
            self._spawn(["picom", "--backend", "xrender", "--config", "/dev/null"], "picom")
        compositor = self.window_manager if manager and manager.composites else "picom"
        self.wait_until(lambda: xlib.selection_owned(self.display, "_NET_WM_CM_S0"), 60,
                        f"{compositor} did not take the screen as compositor")

    def _start_session_bus(self):
        # A bus of this desktop's own, in its folder, so that nothing of the machine's session
        # leaks in; it runs in the foreground so that it is stopped by pid with the rest.
        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     f"--address=unix:path={os.path.join(self.folder, 'bus')}",
                     f"--print-address={write_end}"], "dbus", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as addresses:
            address = addresses.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def screen_size(self):
        if not self.monitors:
            return SCREEN_WIDTH, SCREEN_HEIGHT
        return sum(w for w, _ in self.monitors), max(h for _, h in self.monitors)

    def monitor_rects(self):
        """(x, y, width, height) of each monitor on the root."""
        rects, left = [], 0
        for width, height in self.monitors or [(SCREEN_WIDTH, SCREEN_HEIGHT)]:
            rects.append(Geometry(left, 0, width, height))
            left += width
        return rects

    def _split_into_monitors(self):
        # The screen's one output goes with the first monitor, so that it adds no monitor
        # of its own over the whole screen; sizes in millimetres at about 96 dots per inch.
        output = self.run(["xrandr", "--listmonitors"]).split()[-1]
        for index, rect in enumerate(self.monitor_rects()):
            geometry = (f"{rect.width}/{rect.width * 254 // 960}x{rect.height}/"
                        f"{rect.height * 254 // 960}+{rect.x}+{rect.y}")
            self.run(["xrandr", "--setmonitor", f"lumo-{index}", geometry,
                      output if index == 0 else "none"])
        listed = self.run(["xrandr", "--listmonitors"])
        if not listed.startswith(f"Monitors: {len(self.monitors)}"):
            raise RuntimeError(f"the screen was not split into monitors:\n{listed}")

    def witness(self, x, y, width, height, mode="--under"):
        """Starts witness_window.py in this desktop; stopped with the desktop."""
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "witness_window.py")
        with open(os.path.join(self.folder, "witness.log"), "ab") as log:
            process = subprocess.Popen(
                [sys.executable, script, str(x), str(y), str(width), str(height), mode],
                env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True)
        self._processes.append(process)
        return Witness(self, process)

    def _spawn(self, command, name, **options):
        with open(os.path.join(self.folder, f"{name}.log"), "ab") as log:
            process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=log, **options)
        self._processes.append(process)
        self._session[name] = process
        return process

    def kill_display(self):
        """Ends the X server at once, as a crash of the display would."""
        self._session["xvfb"].send_signal(signal.SIGKILL)

    def stop_compositor(self):
        """Stops the desktop's own compositor and waits until it has let the screen go."""
        self._session["picom"].terminate()
        self.wait_until(lambda: not xlib.selection_owned(self.display, "_NET_WM_CM_S0"), 10,
                        "the compositor did not stop")

    def desktop_pids(self):
        """{name: pid} of the X server ("xvfb"), the window manager and the compositor
        ("picom", absent where the window manager composites itself): what the desktop spends
        on a program's behalf."""
        names = ("xvfb", self.window_manager, "picom")
        return {name: self._session[name].pid for name in names if name in self._session}

    def launch(self, executable, env=None, wrapper=(), args=()):
        """Starts the program in this desktop with `args`; `env` adds or (with None values)
        removes variables; `wrapper` is a command that execs the program."""
        environment = dict(self.env)
        for key, value in (env or {}).items():
            if value is None:
                environment.pop(key, None)
            else:
                environment[key] = value
        stderr_path = os.path.join(self.folder, f"pet-{len(self._pets)}.stderr")
        with open(stderr_path, "wb") as stderr:
            process = subprocess.Popen([*wrapper, executable, *args], env=environment,
                                       stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=stderr, text=True,
                                       encoding="utf-8")
        self._processes.append(process)
        pet = Pet(self, process, stderr_path)
        self._pets.append(pet)
        return pet

    def start(self, executable, env=None, wrapper=(), args=()):
        """Launches the program and waits for its window and its loaded page (probe builds);
        gives the Pet and its window."""
        pet = self.launch(executable, env=env, wrapper=wrapper, args=args)
        window = pet.wait_for_window()
        pet.wait_for_page()
        return pet, window

    def run(self, command, check=True):
        done = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise RuntimeError(f"{command} failed: {done.stderr}")
        return done.stdout

    def xdotool(self, *arguments):
        return self.run(["xdotool", *arguments])

    def paste(self, text):
        """Pastes `text` where the keyboard focus is, and returns once it has been handed over.
        Typing a character the keyboard lacks remaps a key for a moment, and under load the
        focused program read some of them after the map had changed back; a paste carries the
        text whole. The clipboard's owner serves one request (a GTK entry makes one) and ends."""
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1", "-quiet"],
                                 env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        owner.stdin.write(os.fsencode(text))
        owner.stdin.close()
        try:
            # Asking for the text would use up the owner's one request: its ownership is read.
            self.wait_until(lambda: xlib.selection_owned(self.display, "CLIPBOARD"), 10,
                            "the clipboard never took the text")
            self.xdotool("key", "--clearmodifiers", "ctrl+a", "ctrl+v")
            owner.wait(20)
        except subprocess.TimeoutExpired:
            raise AssertionError("nothing asked for the pasted text (waited 20 s)") from None
        finally:
            if owner.poll() is None:
                owner.kill()
                owner.wait()

    def record_path(self):
        return os.path.join(self.env["XDG_DATA_HOME"], "lumo-pet-player", "saved-settings.json")

    def stored_record(self):
        try:
            with open(self.record_path(), encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    def store_record(self, entries):
        # The program's durable copy wins over the web view's storage at start, so this is
        # where a test puts what a user chose in an earlier run.
        record = self.stored_record()
        for key, value in entries.items():
            if value is None:
                record.pop(key, None)
            else:
                record[key] = value
        os.makedirs(os.path.dirname(self.record_path()), exist_ok=True)
        with open(self.record_path(), "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)

    def _screen(self):
        # One connection of the harness's own, asked of the client window only: a tool such
        # as xwininfo also asks for the window manager's frame, and fails when the frame is
        # torn down between its requests (as while the pet is hidden).
        if self._x is None:
            self._x = xlib.Screen(self.display)
        return self._x

    def geometry(self, window):
        rect = self._screen().window_rect(window)
        if rect is None:
            raise AssertionError(f"window {window} is gone")
        return Geometry(*rect)

    def viewable(self, window):
        """Whether the window is mapped and shown; False once it is gone."""
        return self._screen().viewable(window)

    def prop(self, window, name):
        return self.run(["xprop", "-id", str(window), name])

    def root_prop(self, name):
        return self.run(["xprop", "-root", name])

    def has_keyboard(self, window):
        """Whether the X server's keyboard focus lies in the window (XGetInputFocus)."""
        return self._screen().has_keyboard(window)

    def active_window(self):
        """The window the window manager names active (_NET_ACTIVE_WINDOW); 0 for none."""
        text = self.root_prop("_NET_ACTIVE_WINDOW")
        # xfwm4 writes a second id after the first.
        return int(text.split("#")[-1].split(",")[0].strip(), 16) if "#" in text else 0

    def screenshot(self):
        path = os.path.join(self.folder, "screen.png")
        self.run(["import", "-window", "root", "-depth", "8", f"png24:{path}"])
        with open(path, "rb") as f:
            return Image.from_png(f.read())

    def request_close(self, window):
        xlib.request_close(self.display, window)

    @staticmethod
    def wait_until(predicate, timeout=10, message="condition not met"):
        deadline = time.monotonic() + timeout
        while True:
            if predicate():
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"{message} (waited {timeout} s)")
            time.sleep(0.05)


@contextlib.contextmanager
def started_pet(test, executable, env=None, wrapper=(), background=BACKGROUND):
    """The start every page test shares: skipped without the probe, a fresh desktop, the
    program started in it with its window shown and its page loaded. Gives (desktop, pet,
    window); leaving the block stops the desktop."""
    require_probe(test)
    with Desktop(background) as desktop:
        pet, window = desktop.start(executable, env=env, wrapper=wrapper)
        yield desktop, pet, window


def _stop(process):
    if process.poll() is None:
        try:
            process.send_signal(signal.SIGTERM)
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)
    for stream in (process.stdin, process.stdout):
        if stream:
            try:
                stream.close()
            except OSError:
                pass
