"""What the user set survives a bad day: a full disk at start or while the pet runs, a data
folder on a read-only disk or with a file in its place, a damaged or oversized web store, and a
kill of every process just after a change. While the fault lasts the panel says why the change
is not kept; once it is gone and the program starts again, the last change the user saw is
there. Faults on a disk of their own need a small tmpfs mounted over the data folder, which
only root may do; those cases are skipped elsewhere."""

import contextlib
import errno
import json
import os
import signal
import sqlite3
import subprocess
import time
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import SETTINGS_KEY, Desktop, descendants, player_path, require_probe, run_tests
from native_sprite_test import start_with_pack
from user_steps import (OPEN_PANEL, PACK_PANEL_SIZE, checkbox, checkbox_state, click,
                        click_character, panel_open, wait_for_size)

WALKING = "漫步時使用 walking"
SAVE_PROBLEM = ".save-problem"
STORE = "lumo_localhost_0.localstorage"


def kill_everything(pet):
    """Kills the host and its WebKit processes at once, as the out-of-memory killer or the
    end of a session does."""
    for pid in descendants(pet.pid):
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)
    pet.process.wait(10)


@contextlib.contextmanager
def small_disk(test, folder, size="1m"):
    """A tmpfs of its own over the folder, unmounted on leaving."""
    os.makedirs(folder, exist_ok=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0700", "tmpfs",
                              folder], capture_output=True, text=True)
    if mounted.returncode != 0:
        test.skipTest(f"cannot mount a tmpfs here: {mounted.stderr.strip()}")
    try:
        yield folder
    finally:
        # Lazily: a process of the test's desktop may still hold a file there.
        subprocess.run(["umount", "-l", folder], check=False)


def fill(folder):
    """Fills the disk that holds the folder; gives the filler's path."""
    path = os.path.join(folder, "filler")
    with open(path, "wb") as filler:
        try:
            while True:
                filler.write(b"\0" * 65536)
                filler.flush()
        except OSError as failure:
            if failure.errno != errno.ENOSPC:
                raise
    return path


_PROBLEM_IN_VIEW = f"""
const line = document.querySelector('{OPEN_PANEL} {SAVE_PROBLEM}');
if (!line) return null;
const box = line.getBoundingClientRect();
const panel = line.closest('.panel').getBoundingClientRect();
const top = Math.max(0, panel.top), bottom = Math.min(innerHeight, panel.bottom);
return box.top >= top && box.bottom <= bottom ? line.textContent : null;
"""


class storage_faults_test(unittest.TestCase):
    def setUp(self):
        require_probe(self)
        self.desktop = self.enterContext(Desktop())
        self.data = self.desktop.env["XDG_DATA_HOME"]
        self.app_data = os.path.join(self.data, "lumo-pet-player")
        # The pack lies outside the data folder, as a user's download does.
        self.pack = write_pack(os.path.join(self.desktop.folder, "solid.lumopack.zip"),
                               {"idle": solid_frames_sheet(), "walking": solid_frames_sheet()})

    def start(self):
        self.pet, self.window = start_with_pack(self.desktop, self.pack)

    def restart(self):
        """Starts the program again, after the last one ended."""
        self.pet, self.window = self.desktop.start(player_path())
        self.desktop.wait_until(self.pack_shown, 60, "the pack did not come back")

    def pack_shown(self):
        return self.pet.run_script("return document.querySelector('.stage')"
                                   "?.getAttribute('aria-label')") == "Drawn 桌面夥伴"

    def close(self):
        self.desktop.request_close(self.window)
        self.assertEqual(self.pet.wait_exit(), 0)

    def open_panel(self):
        if not panel_open(self.pet):
            click_character(self.desktop, self.window, "3")
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        self.desktop.wait_until(lambda: checkbox_state(self.pet, WALKING) is not None, 10,
                                "the panel shows no settings")

    def untick_walking(self):
        """The change a user makes: one switch in the panel, seen to flip."""
        self.open_panel()
        self.assertIs(checkbox_state(self.pet, WALKING), True)
        click(self.desktop, self.pet, self.window, checkbox(WALKING))
        self.desktop.wait_until(lambda: checkbox_state(self.pet, WALKING) is False, 10,
                                "the switch did not flip")

    def walking_setting(self):
        """The switch as the panel shows it: the web store may be the very thing that failed."""
        self.open_panel()
        return checkbox_state(self.pet, WALKING)

    def problem_shown(self):
        """The open panel's line about a change that cannot be kept, when it lies in view."""
        return self.pet.run_script(_PROBLEM_IN_VIEW)

    def wait_problem(self, reason):
        self.desktop.wait_until(lambda: reason in (self.problem_shown() or ""), 15,
                                f"the panel never said {reason}: {self.problem_shown()!r}")

    def wait_kept(self):
        self.desktop.wait_until(lambda: self.problem_shown() is None, 15,
                                "the panel still says the change is not kept")
        self.assertIs(json.loads(self.desktop.stored_record()[SETTINGS_KEY])["useWalking"], False)

    def test_a_disk_full_at_start_loses_nothing(self):
        with small_disk(self, self.data):
            self.start()
            self.untick_walking()
            self.close()
            kept = self.desktop.stored_record()
            filler = fill(self.data)
            self.restart()
            self.assertIs(self.walking_setting(), False)
            self.open_panel()
            self.wait_problem("磁碟已滿")
            self.close()
            # Nothing on the disk was written over with less.
            self.assertEqual(self.desktop.stored_record(), kept)
            os.remove(filler)
            self.restart()
            self.assertIs(self.walking_setting(), False)

    def test_a_disk_that_fills_while_the_pet_runs_keeps_the_change_once_it_has_room(self):
        with small_disk(self, self.data):
            self.start()
            filler = fill(self.data)
            self.untick_walking()
            self.wait_problem("磁碟已滿")
            self.assertIs(json.loads(self.desktop.stored_record()[SETTINGS_KEY])["useWalking"], True)
            os.remove(filler)
            self.wait_kept()
            kill_everything(self.pet)
            self.restart()
            self.assertIs(self.walking_setting(), False)

    def test_a_read_only_data_disk_is_named_and_the_change_kept_once_writable(self):
        with small_disk(self, self.data):
            self.start()
            self.close()
            # Made read-only while nothing holds a file open for writing there.
            subprocess.run(["mount", "-o", "remount,ro", self.data], check=True)
            self.restart()
            self.untick_walking()
            self.wait_problem("磁碟是唯讀的")
            subprocess.run(["mount", "-o", "remount,rw", self.data], check=True)
            self.wait_kept()
            self.close()
            self.restart()
            self.assertIs(self.walking_setting(), False)

    def test_a_file_where_the_data_folder_belongs_hides_nothing_for_good(self):
        self.start()
        self.untick_walking()
        self.close()
        moved = os.path.join(self.desktop.folder, "moved-data")
        os.rename(self.app_data, moved)
        with open(self.app_data, "w") as blocker:
            blocker.write("in the way")
        self.pet, self.window = self.desktop.start(player_path())
        # The first-run panel, which says why nothing can be kept.
        self.desktop.wait_until(lambda: panel_open(self.pet), 20, "the panel did not open")
        self.wait_problem("資料夾的位置上是一個檔案")
        self.close()
        os.remove(self.app_data)
        os.rename(moved, self.app_data)
        self.restart()
        self.assertIs(self.walking_setting(), False)

    def test_a_damaged_web_store_is_kept_aside_and_the_record_comes_back(self):
        self.start()
        self.untick_walking()
        self.close()
        store = os.path.join(self.app_data, "localstorage", STORE)
        # Damaged with its journal gone, so that nothing can mend it when it is opened.
        for journal in (store + "-wal", store + "-shm"):
            with contextlib.suppress(FileNotFoundError):
                os.remove(journal)
        with open(store, "wb") as damaged:
            damaged.write(b"\0" * 4096)
        self.restart()
        self.assertIs(self.walking_setting(), False)
        aside = [name for name in os.listdir(os.path.dirname(store))
                 if name.startswith(STORE + ".damaged-")]
        self.assertEqual(len(aside), 1, os.listdir(os.path.dirname(store)))
        with open(os.path.join(os.path.dirname(store), aside[0]), "rb") as kept:
            self.assertEqual(kept.read(), b"\0" * 4096)

    def test_an_oversized_item_in_the_web_store_stops_no_change(self):
        self.start()
        self.close()
        store = os.path.join(self.app_data, "localstorage", STORE)
        with contextlib.closing(sqlite3.connect(store)) as database:
            database.execute("INSERT INTO ItemTable VALUES (?, ?)",
                             ("ballast", ("x" * (25 << 20)).encode("utf-16-le")))
            database.commit()
        self.restart()
        self.untick_walking()
        self.assertIsNone(self.problem_shown())
        text = self.pet.run_script("return document.querySelector('.panel').textContent")
        self.assertNotIn("quota", text)
        self.close()
        self.restart()
        self.assertIs(self.walking_setting(), False)

    def test_a_kill_of_every_process_just_after_a_change_keeps_it(self):
        for delay in (0, 0.15, 0.3):
            with self.subTest(delay=delay):
                self.start()
                self.untick_walking()
                time.sleep(delay)
                kill_everything(self.pet)
                self.restart()
                self.assertIs(self.walking_setting(), False)
                self.close()


if __name__ == "__main__":
    run_tests()
