"""A private headless Wayland session for end-to-end tests: sway 1.7 on its headless back end
with the pixman renderer, one 1280x800 output of the harness's background colour, no Xwayland,
and a virtual pointer (LUMO_VIRTUAL_POINTER, a zwlr_virtual_pointer_v1 client: sway's own
headless seat sends its pointer to no client). sway refuses to run as root, so as root it runs
as a user made for the tests (lumo-e2e); the program, grim and the pointer connect to its socket
by its full path. Everything else is the X11 Desktop's: the temporary HOME and XDG folders, the
program's launch and stored record, the warnings check when the session ends.

Usage:
    with SwaySession() as session:                 # skips the test where sway or grim is missing
        witness = session.native_window()          # a grey GTK window on GDK's Wayland back end
        pet = session.launch(player_path())
        session.screenshot().pixel(x, y)           # what the output shows, through grim
        session.click(x, y); session.drag((x, y), (x2, y2))
        session.focused_app()                      # app_id of the window sway has focused
"""

import json
import os
import pwd
import shutil
import subprocess
import time

from harness import BACKGROUND, SCREEN_HEIGHT, SCREEN_WIDTH, Desktop, Image, Witness

TEST_USER = "lumo-e2e"
SYSTEM_PYTHON = "/usr/bin/python3"
HERE = os.path.dirname(os.path.abspath(__file__))


def missing_tools():
    """What this machine lacks for a Wayland session; empty when it has it all."""
    tools = ["sway", "grim", SYSTEM_PYTHON]
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if not os.path.exists(os.environ.get("LUMO_VIRTUAL_POINTER", "")):
        missing.append("the virtual pointer (LUMO_VIRTUAL_POINTER)")
    return missing


def _test_user():
    """(uid, gid) sway runs as: the test user as root, made once; oneself otherwise."""
    if os.geteuid() != 0:
        return os.getuid(), os.getgid()
    try:
        entry = pwd.getpwnam(TEST_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", TEST_USER], check=True)
        entry = pwd.getpwnam(TEST_USER)
    return entry.pw_uid, entry.pw_gid


def as_test_user(command, uid, gid):
    """`command` run as the test user where the tests run as root."""
    if os.geteuid() != 0:
        return command
    return ["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups", *command]


class SwaySession(Desktop):
    def __init__(self, background=BACKGROUND):
        super().__init__(background=background, window_manager=False)
        self._pointer = None
        self.socket = None

    def _prepare_session(self, runtime_name):
        """The session's HOME and XDG folders in the test's folder, as the X11 Desktop's, and
        the compositor's own runtime folder, where its sockets are made, which belongs to the
        user it runs as. Gives (uid, gid, runtime folder)."""
        home = os.path.join(self.folder, "home")
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("XDG_", "WAYLAND_", "DBUS_", "SWAYSOCK"))
                    and key != "DISPLAY"}
        self.env.update(HOME=home, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        for name, sub in [("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                          ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state"),
                          ("XDG_RUNTIME_DIR", "runtime")]:
            self.env[name] = os.path.join(home, sub)
            os.makedirs(self.env[name], mode=0o700, exist_ok=True)
        uid, gid = _test_user()
        os.chmod(self.folder, 0o755)
        runtime = os.path.join(self.folder, runtime_name)
        os.mkdir(runtime, 0o700)
        os.chown(runtime, uid, gid)
        return uid, gid, runtime

    def _start_session(self):
        uid, gid, compositor_runtime = self._prepare_session("sway-runtime")
        r, g, b = self.background
        config = os.path.join(self.folder, "sway.conf")
        with open(config, "w") as f:
            f.write(f"xwayland disable\n"
                    f"output HEADLESS-1 mode {SCREEN_WIDTH}x{SCREEN_HEIGHT} "
                    f"bg #{r:02x}{g:02x}{b:02x} solid_color\n"
                    "default_border none\nfocus_on_window_activation none\n")
        os.chmod(config, 0o644)
        compositor_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                          "HOME": compositor_runtime, "XDG_RUNTIME_DIR": compositor_runtime,
                          "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
                          "WLR_LIBINPUT_NO_DEVICES": "1"}
        command = as_test_user(["sway", "-c", config], uid, gid)
        with open(os.path.join(self.folder, "sway.log"), "ab") as log:
            sway = subprocess.Popen(command, env=compositor_env, stdout=subprocess.DEVNULL,
                                    stderr=log)
        self._processes.append(sway)
        self._session["sway"] = sway

        def sockets_made():
            names = os.listdir(compositor_runtime)
            return (any(n.startswith("wayland-") and not n.endswith(".lock") for n in names)
                    and any(n.startswith("sway-ipc.") for n in names)) or sway.poll() is not None

        self.wait_until(sockets_made, 30, "sway did not start")
        if sway.poll() is not None:
            raise RuntimeError(f"sway ended at start:\n{self._log('sway')}")
        names = os.listdir(compositor_runtime)
        self.socket = os.path.join(compositor_runtime, next(
            n for n in sorted(names) if n.startswith("wayland-") and not n.endswith(".lock")))
        self.env["WAYLAND_DISPLAY"] = self.socket
        self.env["SWAYSOCK"] = os.path.join(
            compositor_runtime, next(n for n in names if n.startswith("sway-ipc.")))
        self._pointer = subprocess.Popen(
            [os.environ["LUMO_VIRTUAL_POINTER"], str(SCREEN_WIDTH), str(SCREEN_HEIGHT)],
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self._processes.append(self._pointer)
        if self._pointer.stdout.readline().strip() != "ready":
            raise RuntimeError("the virtual pointer did not start")

    def _log(self, name):
        with open(os.path.join(self.folder, f"{name}.log"), errors="replace") as f:
            return f.read()

    def _close_pets(self):
        # A layer surface has no close button: the program is ended as a session ends it.
        for pet in self._pets:
            if pet.process.poll() is None:
                pet.process.terminate()
        for pet in self._pets:
            try:
                pet.process.wait(5)
            except subprocess.TimeoutExpired:
                pass

    def screenshot(self):
        shot = subprocess.run(["grim", "-t", "png", "-"], env=self.env, capture_output=True,
                              timeout=30)
        if shot.returncode != 0:
            raise RuntimeError(f"grim failed: {shot.stderr.decode(errors='replace')}")
        return Image.from_png(shot.stdout)

    def _point(self, command):
        self._pointer.stdin.write(command + "\n")
        self._pointer.stdin.flush()
        if self._pointer.stdout.readline().strip() != "ok":
            raise RuntimeError(f"the virtual pointer did not take {command!r}")

    def move_pointer(self, x, y):
        self._point(f"move {x} {y}")

    def click(self, x, y):
        self.move_pointer(x, y)
        self._point("down")
        self._point("up")

    def drag(self, start, end, steps=20, pause=0.03):
        """Presses at `start`, moves to `end` in even steps, and lets go there. sway 1.7 may
        keep the last steps of such a series from the client that has the press (they never arrive
        before the release), so a client may see the pointer let go a step or two short."""
        self.move_pointer(*start)
        self._point("down")
        for step in range(1, steps + 1):
            self.move_pointer(start[0] + (end[0] - start[0]) * step // steps,
                              start[1] + (end[1] - start[1]) * step // steps)
            time.sleep(pause)
        time.sleep(0.2)
        self._point("up")

    def _client_env(self):
        """The environment of the programs the session's users run."""
        return self.env

    def native_window(self):
        """Starts wayland_witness.py; stopped with the session."""
        env = dict(self._client_env(), GDK_BACKEND="wayland")
        with open(os.path.join(self.folder, "witness.log"), "ab") as log:
            process = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "wayland_witness.py")],
                                       env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=log, text=True)
        self._processes.append(process)
        witness = Witness(self, process)
        self.wait_until(lambda: witness.events("window") or process.poll() is not None, 20,
                        "the native window never appeared")
        return witness

    def launch(self, executable, env=None, wrapper=(), args=()):
        extra = {key: value for key, value in self._client_env().items()
                 if self.env.get(key) != value}
        extra.update({key: None for key in self.env if key not in self._client_env()})
        extra.update(env or {})
        return super().launch(executable, env=extra, wrapper=wrapper, args=args)

    def swaymsg(self, *arguments):
        return json.loads(self.run(["swaymsg", "--raw", *arguments]))

    def focused_app(self):
        """The app_id of the window sway has focused; None when it focuses no window."""
        waiting = [self.swaymsg("-t", "get_tree")]
        while waiting:
            node = waiting.pop()
            if node.get("focused") and node.get("type") in ("con", "floating_con"):
                return node.get("app_id")
            waiting.extend(node.get("nodes", []) + node.get("floating_nodes", []))
        return None


class KWinSession(SwaySession):
    """KWin 5.27 on its Wayland back end, as a window filling sway's output (KWin is then the
    desktop the program and the native window run in; sway only shows it, and takes the
    virtual pointer, which reaches KWin's window and through it KWin's clients). kwin_wayland
    carries a file capability that a container refuses to exec, and it runs only from its
    installed path: a copy without the capability is bound over that path in a mount
    namespace of its own."""

    def _start_session(self):
        super()._start_session()
        runtime = os.path.join(self.folder, "kwin-runtime")
        os.mkdir(runtime, 0o700)
        copy = os.path.join(self.folder, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), copy)
        env = dict(self.env, XDG_RUNTIME_DIR=runtime)
        env.pop("SWAYSOCK", None)
        with open(os.path.join(self.folder, "kwin.log"), "ab") as log:
            kwin = subprocess.Popen(
                ["dbus-run-session", "unshare", "--mount", "sh", "-c",
                 f'mount --bind "{copy}" /usr/bin/kwin_wayland && exec /usr/bin/kwin_wayland '
                 f'--width {SCREEN_WIDTH} --height {SCREEN_HEIGHT} --socket kwin-0'],
                env=env, stdout=subprocess.DEVNULL, stderr=log)
        self._processes.append(kwin)
        socket = os.path.join(runtime, "kwin-0")
        self.wait_until(lambda: os.path.exists(socket) or kwin.poll() is not None, 60,
                        "KWin did not start")
        if kwin.poll() is not None:
            raise RuntimeError(f"KWin ended at start:\n{self._log('kwin')}")
        self._kwin_env = dict(env, WAYLAND_DISPLAY=socket)
        # KWin shows its first frame only once its window has been configured by sway.
        time.sleep(1)

    def _client_env(self):
        return self._kwin_env

    def focused_app(self):
        return None


def missing_kwin():
    return [] if shutil.which("kwin_wayland") and shutil.which("unshare") else ["kwin_wayland"]


def require_sway(test):
    missing = missing_tools()
    if missing:
        test.skipTest(f"no Wayland session here: missing {', '.join(missing)}")

