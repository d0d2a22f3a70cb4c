"""One pet per profile, always within reach: a second start of the same profile hands over to the
running pet, which comes onto a monitor with its panel open, and ends with status 0, whatever
state the runtime folder is in and also when the data folder cannot be locked; peers that send
slowly or not at all on the pet's socket never hold its page; another profile is a second pet
with its own settings; a pet left on a monitor that is removed comes back onto one that
remains.

The cases of another owner (a folder an earlier sudo run left to root) run the pets as the
tests' own user, lumo-e2e, which only root can do; elsewhere they are skipped."""

import glob
import json
import os
import pwd
import socket
import subprocess
import threading
import time
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import (LAST_PACK_KEY, SETTINGS_KEY, WINDOW_TITLE, Desktop, bridge_call_script,
                     player_path, require_probe, run_tests)
from native_sprite_test import STILL_SETTINGS, start_with_pack
from user_steps import panel_open

TEST_USER = "lumo-e2e"
XDG_FOLDERS = [("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
               ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state")]


class one_pet_test(unittest.TestCase):
    def setUp(self):
        require_probe(self)

    def pack(self, desktop):
        return write_pack(os.path.join(desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet(), "walking": solid_frames_sheet()})

    def windows(self, desktop):
        return desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--name", WINDOW_TITLE],
                           check=False).split()

    def test_a_second_start_shows_the_running_pet_and_ends(self):
        with Desktop() as desktop:
            pet, window = start_with_pack(desktop, self.pack(desktop))
            self.assertFalse(panel_open(pet))
            # Mostly off the screen, its centre beyond the corner, as a drag can leave it.
            desktop.xdotool("windowmove", str(window), "1200", "700")
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == (1200, 700), 10,
                               "the pet did not move away")
            second = desktop.launch(player_path())
            self.assertEqual(second.wait_exit(20), 0)
            desktop.wait_until(lambda: panel_open(pet), 10, "the running pet's panel did not open")
            desktop.wait_until(lambda: self.inside(desktop.geometry(window), desktop.monitor_rects()[0]),
                               10, f"the pet was not brought onto the monitor: {desktop.geometry(window)}")
            self.assertEqual(self.windows(desktop), [str(window)])
            self.assertIsNone(pet.process.poll())
            self.assertEqual(second.stderr(), "")

    def test_a_second_start_hands_over_whatever_the_runtime_or_data_folder(self):
        cases = [
            ("XDG_RUNTIME_DIR is a file", None, self.runtime_is_a_file),
            ("the runtime folder is read-only", None, self.runtime_read_only),
            ("the runtime folder's path is 114 characters long", None, self.runtime_path_too_long),
            ("a folder stands where the socket goes", None, self.folder_at_the_socket),
            ("the program's runtime folder was left to root", TEST_USER, self.runtime_left_to_root),
            ("the data folder was left to root, so it cannot be locked", TEST_USER,
             self.data_left_to_root),
        ]
        with Desktop() as desktop:
            pack = self.pack(desktop)
            os.chmod(desktop.folder, 0o755)
            for index, (name, user, spoil) in enumerate(cases):
                with self.subTest(name):
                    wrapper = self.run_as(user)
                    env = self.case_home(desktop, f"home-{index}", pack, user)
                    kept = spoil(desktop, env, wrapper)
                    pet, window = desktop.start(player_path(), env=env, wrapper=wrapper)
                    desktop.wait_until(lambda: self.pack_shown(pet), 60, "the pack was never shown")
                    self.assertFalse(panel_open(pet))
                    second = desktop.launch(player_path(), env=env, wrapper=wrapper)
                    self.assertEqual(second.wait_exit(20), 0, second.stderr())
                    self.assertEqual(second.stderr(), "")
                    desktop.wait_until(lambda: panel_open(pet), 10,
                                       "the running pet's panel did not open")
                    self.assertEqual(self.windows(desktop), [str(window)])
                    self.assertNotIn("cannot reach this pet", pet.stderr())
                    desktop.request_close(window)
                    self.assertEqual(pet.wait_exit(20), 0)
                    if kept:
                        kept()

    def run_as(self, user):
        """The wrapper that starts a pet as `user`; none for the tests' own."""
        if user is None:
            return ()
        if os.geteuid() != 0:
            self.skipTest(f"only root can run the pets as {user}")
        entry = self.user_entry(user)
        return ("setpriv", f"--reuid={entry.pw_uid}", f"--regid={entry.pw_gid}", "--clear-groups")

    @staticmethod
    def user_entry(user):
        try:
            return pwd.getpwnam(user)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                            "--shell", "/usr/sbin/nologin", user], check=True)
            return pwd.getpwnam(user)

    @staticmethod
    def case_home(desktop, name, pack, user):
        """A home of its own for one case, with its XDG folders and a record that names the
        pack, owned by the user its pets run as; gives the environment that points there."""
        home = os.path.join(desktop.folder, name)
        env = {"HOME": home, "XDG_RUNTIME_DIR": os.path.join(home, "runtime")}
        env.update((variable, os.path.join(home, sub)) for variable, sub in XDG_FOLDERS)
        for folder in env.values():
            os.makedirs(folder, mode=0o700, exist_ok=True)
        data = os.path.join(env["XDG_DATA_HOME"], "lumo-pet-player")
        os.makedirs(data)
        with open(os.path.join(data, "saved-settings.json"), "w", encoding="utf-8") as f:
            json.dump({LAST_PACK_KEY: pack, SETTINGS_KEY: json.dumps(STILL_SETTINGS)}, f)
        if user is not None:
            entry = pwd.getpwnam(user)
            for folder, folders, files in os.walk(home):
                for path in [folder, *(os.path.join(folder, f) for f in folders + files)]:
                    os.chown(path, entry.pw_uid, entry.pw_gid)
        return env

    # Each of these spoils a case's home before its first pet starts; what one gives, when
    # anything, checks that the user's own file or folder is still there at the end.

    def runtime_is_a_file(self, desktop, env, wrapper):
        runtime = env["XDG_RUNTIME_DIR"]
        os.rmdir(runtime)
        with open(runtime, "w") as f:
            f.write("not a folder")

        def kept():
            with open(runtime) as f:
                self.assertEqual(f.read(), "not a folder")
        return kept

    def runtime_read_only(self, desktop, env, wrapper):
        runtime = env["XDG_RUNTIME_DIR"]
        if os.geteuid() != 0:
            # Write access is all that a read-only disk takes away from a user.
            os.chmod(runtime, 0o500)
            return
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=64k,mode=0700", "tmpfs",
                                  runtime], capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest(f"cannot mount a read-only disk here: {mounted.stderr.strip()}")
        self.addCleanup(subprocess.run, ["umount", "-l", runtime], check=False)

    @staticmethod
    def runtime_path_too_long(desktop, env, wrapper):
        # A socket's path holds 107 bytes at most; the runtime folder alone takes 114.
        home = env["HOME"]
        env["XDG_RUNTIME_DIR"] = os.path.join(home, "r" * (114 - len(home) - 1))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)

    def folder_at_the_socket(self, desktop, env, wrapper):
        # The socket is named after the profile: a pet that ran before shows where it goes.
        pet, window = desktop.start(player_path(), env=env, wrapper=wrapper)
        [path] = glob.glob(os.path.join(env["XDG_RUNTIME_DIR"], "lumo-pet-player", "*.socket"))
        desktop.request_close(window)
        self.assertEqual(pet.wait_exit(20), 0)
        os.makedirs(os.path.join(path, "kept"))
        return lambda: self.assertTrue(os.path.isdir(os.path.join(path, "kept")))

    @staticmethod
    def runtime_left_to_root(desktop, env, wrapper):
        os.mkdir(os.path.join(env["XDG_RUNTIME_DIR"], "lumo-pet-player"), 0o700)

    @staticmethod
    def data_left_to_root(desktop, env, wrapper):
        data = os.path.join(env["XDG_DATA_HOME"], "lumo-pet-player")
        for path in [data, os.path.join(data, "saved-settings.json")]:
            os.chown(path, 0, 0)
        os.chmod(data, 0o755)
        os.chmod(os.path.join(data, "saved-settings.json"), 0o644)

    @staticmethod
    def pack_shown(pet):
        return pet.run_script("return document.querySelector('.stage')"
                              "?.getAttribute('aria-label')") == "Drawn 桌面夥伴"

    def test_peers_that_send_slowly_or_nothing_never_hold_the_page(self):
        with Desktop() as desktop:
            pet, window = start_with_pack(desktop, self.pack(desktop))
            [path] = glob.glob(os.path.join(desktop.env["XDG_RUNTIME_DIR"], "lumo-pet-player",
                                            "*.socket"))
            stop = threading.Event()
            # Three peers that connect and say nothing, one that sends a request that never
            # ends, a byte every 0.9 s; each connects again once the pet has closed it.
            peers = [threading.Thread(target=self.peer, args=(path, stop, pause), daemon=True)
                     for pause in (None, None, None, 0.9)]
            for peer in peers:
                peer.start()
            took = []
            ends = time.monotonic() + 6
            while time.monotonic() < ends:
                called = time.monotonic()
                answer = pet.run_script(bridge_call_script("available_monitors"))
                took.append(time.monotonic() - called)
                self.assertEqual(answer["status"], 200, answer)
            print(f"{len(took)} page calls while peers held the socket: longest "
                  f"{max(took) * 1000:.0f} ms, median {sorted(took)[len(took) // 2] * 1000:.0f} ms")
            # Not a speed goal: a pet that waited on any of these peers would hold a call for at
            # least the peer's pause (0.9 s) and up to the connection's whole deadline.
            self.assertLess(max(took), 0.9)
            second = desktop.launch(player_path())
            self.assertEqual(second.wait_exit(20), 0)
            desktop.wait_until(lambda: panel_open(pet), 10, "the running pet's panel did not open")
            stop.set()
            for peer in peers:
                peer.join(10)

    @staticmethod
    def peer(path, stop, pause):
        """A peer on the pet's socket: silent when `pause` is None, else sending the request
        but for its end, a byte at a time with that pause before each."""
        while not stop.is_set():
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as peer:
                peer.connect(path)
                peer.settimeout(0.1)
                unsent, last = b"show", time.monotonic()
                while not stop.is_set():
                    try:
                        if pause is not None and unsent and time.monotonic() >= last + pause:
                            peer.send(unsent[:1])
                            unsent, last = unsent[1:], time.monotonic()
                        if peer.recv(64) == b"":
                            break
                    except TimeoutError:
                        pass
                    except OSError:
                        break

    def test_another_profile_is_a_second_pet_with_its_own_settings(self):
        with Desktop() as desktop:
            first, first_window = start_with_pack(desktop, self.pack(desktop), {"wander": False})
            other, other_window = desktop.start(player_path(), args=["--profile", "other"])
            self.assertNotEqual(first_window, other_window)
            self.assertEqual(sorted(self.windows(desktop)), sorted([str(first_window), str(other_window)]))
            # A fresh profile: its first-run panel, no pack, the default settings.
            desktop.wait_until(lambda: panel_open(other), 20, "the other pet showed no first-run panel")
            other_settings = json.loads(other.run_script(
                f"return localStorage.getItem({json.dumps(SETTINGS_KEY)})"))
            self.assertIs(other_settings["wander"], True)
            folder = os.path.join(desktop.env["XDG_DATA_HOME"], "lumo-pet-player", "profiles", "other")
            self.assertTrue(os.path.isfile(os.path.join(folder, "saved-settings.json")), folder)
            self.assertIs(json.loads(desktop.stored_record()[SETTINGS_KEY])["wander"], False)
            # A second start of that profile hands over to it, not to the default one.
            again = desktop.launch(player_path(), args=["--profile=other"])
            self.assertEqual(again.wait_exit(20), 0)
            self.assertEqual(len(self.windows(desktop)), 2)

    def test_a_bad_profile_name_is_refused_with_the_rule(self):
        with Desktop() as desktop:
            pet = desktop.launch(player_path(), args=["--profile", "../elsewhere"])
            self.assertEqual(pet.wait_exit(10), 2)
            self.assertEqual(pet.stderr(), 'invalid profile name "../elsewhere": use 1 to 64 '
                                           "letters, digits, - and _\n"
                                           "usage: lumo-pet-player [--profile NAME]\n")

    def test_a_removed_monitor_leaves_the_pet_on_one_that_remains(self):
        with Desktop(monitors=[(1280, 800), (1024, 768)]) as desktop:
            pet, window = start_with_pack(desktop, self.pack(desktop))
            left, _ = desktop.monitor_rects()
            desktop.xdotool("windowmove", str(window), "1700", "300")
            desktop.wait_until(lambda: desktop.geometry(window)[:2] == (1700, 300), 10,
                               "the pet did not move to the right monitor")
            removed = time.monotonic()
            desktop.run(["xrandr", "--delmonitor", "lumo-1"])
            desktop.wait_until(lambda: self.inside(desktop.geometry(window), left), 10,
                               f"the pet stayed off the monitors: {desktop.geometry(window)}")
            print(f"back on a monitor {time.monotonic() - removed:.2f} s after the removal")
            place = desktop.geometry(window)
            self.assertEqual((place.x, place.y), (left.width - 8 - place.width, 300))

    @staticmethod
    def inside(rect, monitor):
        return (monitor.x <= rect.x and rect.x + rect.width <= monitor.x + monitor.width and
                monitor.y <= rect.y and rect.y + rect.height <= monitor.y + monitor.height)


if __name__ == "__main__":
    run_tests()
