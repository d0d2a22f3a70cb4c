"""A slow or hung disk never freezes the pet. While a pack's load waits on the disk, a right
click still opens the panel, which names the pack being read, an import of another pack shows it
at once, and "結束程式" still closes the window at once; on a slow disk the pack arrives in the
end. While the data folder's disk holds every change (a home on a share that stopped answering),
the panel still opens and closes, a drag still moves the window, the window manager's close still
works, and the change is kept once the disk answers again.

A read that a FUSE disk has taken and never answers cannot be called back by anyone: the kernel
holds the thread that asked until the disk answers or goes away, and with it the end of the
process. So on the hung disk the window goes at once and the exit status comes once the disk is
gone, as when a user unmounts a dead network share."""

import os
import subprocess
import time
import unittest

import json

from drawn_pack import solid_frames_sheet, write_pack
from harness import LAST_PACK_KEY, SETTINGS_KEY, Desktop, player_path, require_probe, run_tests
from click_through_test import start_with_block
from user_steps import (PACK_PANEL_SIZE, PET_SIZE, checkbox, checkbox_state, click,
                        click_character, drag_window, element, import_pack, panel_open,
                        text_of, wait_for_size)

SLOW_DISK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "slow_disk.py")
# fusepy is Debian's package, so the disk runs under the system's own Python.
SYSTEM_PYTHON = "/usr/bin/python3"
WALKING = "漫步時使用 walking"
SAVE_WAITING = "設定還在寫入中…"


class slow_disk_test(unittest.TestCase):
    def setUp(self):
        require_probe(self)
        if not os.access("/dev/fuse", os.R_OK | os.W_OK):
            self.skipTest("needs /dev/fuse")
        self.desktop = self.enterContext(Desktop())
        self.source = os.path.join(self.desktop.folder, "source")
        self.mountpoint = os.path.join(self.desktop.folder, "slow")
        os.makedirs(self.source)
        os.makedirs(self.mountpoint)
        write_pack(os.path.join(self.source, "solid.lumopack.zip"),
                   {"idle": solid_frames_sheet(), "walking": solid_frames_sheet()})

    def mount(self, mode, source=None, mountpoint=None, extra=()):
        source, mountpoint = source or self.source, mountpoint or self.mountpoint
        disk = subprocess.Popen([SYSTEM_PYTHON, SLOW_DISK, source, mountpoint, mode, *extra],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.unmount, disk, mountpoint)
        line = disk.stdout.readline().strip()
        if line != "mounted":
            self.skipTest(f"the slow disk did not mount: {line} {disk.stderr.read()}")
        return disk

    def unmount(self, disk, mountpoint=None):
        # Killed first: its end aborts the connection, so a read it holds fails at once.
        if disk.poll() is None:
            disk.kill()
            disk.wait(10)
        for stream in (disk.stdout, disk.stderr):
            stream.close()
        subprocess.run(["fusermount", "-u", "-z", mountpoint or self.mountpoint],
                       capture_output=True)

    def start_with_pack_on_the_disk(self):
        self.desktop.store_record({LAST_PACK_KEY: os.path.join(self.mountpoint, "solid.lumopack.zip")})
        self.pet, self.window = self.desktop.start(player_path())
        # The load has begun: the page asked for the pack and has no answer yet.
        self.assertFalse(self.pack_shown())

    def pack_shown(self):
        return self.pet.run_script("return document.querySelector('.stage')"
                                   "?.getAttribute('aria-label')") == "Drawn 桌面夥伴"

    def right_click_opens_the_panel(self):
        clicked = time.monotonic()
        click_character(self.desktop, self.window, "3")
        self.desktop.wait_until(lambda: panel_open(self.pet), 10,
                                "the panel did not open while the pack was loading")
        # Printed, not asserted: a loaded machine may be slow to let the test look.
        print(f"the panel opened {time.monotonic() - clicked:.2f} s after the right click")

    def answers_within(self, what, done, bound=5):
        """Waits for `done`, which a frozen window would never give; prints how long it took."""
        asked = time.monotonic()
        self.desktop.wait_until(done, bound, f"{what} did not answer while the disk stalled")
        print(f"{what}: {time.monotonic() - asked:.2f} s")

    def test_the_window_answers_while_a_slow_disk_is_read_and_the_pack_arrives(self):
        # Slow enough that even a read in a few large blocks takes seconds.
        self.mount("3")
        self.start_with_pack_on_the_disk()
        self.right_click_opens_the_panel()
        self.assertFalse(self.pack_shown(), "the load ended before the panel was tried")
        self.desktop.wait_until(self.pack_shown, 240, "the pack never arrived from the slow disk")
        self.desktop.wait_until(lambda: self.desktop.geometry(self.window)[2:] == PET_SIZE, 20,
                                "the window did not take the pet's size")

    def test_an_import_while_the_stored_pack_hangs_shows_at_once_and_is_remembered(self):
        disk = self.mount("hang")
        stalled = os.path.join(self.mountpoint, "solid.lumopack.zip")
        good = write_pack(os.path.join(self.desktop.folder, "good.lumopack.zip"),
                          {"idle": solid_frames_sheet(), "walking": solid_frames_sheet()})
        self.start_with_pack_on_the_disk()
        self.right_click_opens_the_panel()
        self.desktop.wait_until(lambda: text_of(self.pet, ".panel .pack-reading") is not None, 10,
                                "the panel never said the pack was being read")
        self.assertEqual(text_of(self.pet, ".panel .pack-reading"), f"正在讀取角色包：{stalled}")
        import_pack(self.desktop, self.pet, self.window, "匯入 .lumopack.zip", good)
        self.answers_within("the imported pack", self.pack_shown)
        self.desktop.wait_until(lambda: self.desktop.stored_record().get(LAST_PACK_KEY) == good,
                                10, "the record still names the pack on the dead share")
        self.assertIsNone(text_of(self.pet, ".panel .pack-reading"))
        # The share answers at last, with a failure: the import stays, with no word of it.
        self.unmount(disk)
        time.sleep(1)
        self.assertTrue(self.pack_shown())
        self.assertEqual(self.pet.run_script("return document.querySelector('.panel-closed')"
                                             " !== null"), True)
        self.assertEqual(self.desktop.stored_record().get(LAST_PACK_KEY), good)
        self.desktop.request_close(self.window)
        self.assertEqual(self.pet.wait_exit(20), 0)

    def test_the_exit_button_closes_the_window_while_a_read_never_returns(self):
        disk = self.mount("hang")
        self.start_with_pack_on_the_disk()
        self.right_click_opens_the_panel()
        click(self.desktop, self.pet, self.window, element("button", "結束程式"))
        self.desktop.wait_until(lambda: not self.desktop.viewable(self.window), 10,
                                "the window stayed while a read hung")
        self.unmount(disk)
        self.assertEqual(self.pet.wait_exit(20), 0)



class stalled_data_folder_test(unittest.TestCase):
    """The data folder on a share that holds every change while the test says so."""

    def setUp(self):
        require_probe(self)
        if not os.access("/dev/fuse", os.R_OK | os.W_OK):
            self.skipTest("needs /dev/fuse")
        self.desktop = self.enterContext(Desktop())
        source = os.path.join(self.desktop.folder, "data-source")
        data = os.path.join(self.desktop.folder, "data")
        os.makedirs(source)
        os.makedirs(data)
        self.stall_flag = os.path.join(self.desktop.folder, "stalled")
        self.disk = slow_disk_test.mount(self, "writable", source, data, [self.stall_flag])
        self.desktop.env["XDG_DATA_HOME"] = data
        # A character that fills the middle of its box, where a drag picks it up.
        self.pet, self.window = start_with_block(self.desktop)

    unmount = slow_disk_test.unmount
    answers_within = slow_disk_test.answers_within

    def stall(self):
        open(self.stall_flag, "w").close()
        self.addCleanup(self.let_go)

    def let_go(self):
        if os.path.exists(self.stall_flag):
            os.remove(self.stall_flag)

    def untick_walking_while_stalled(self):
        click_character(self.desktop, self.window, "3")
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        self.desktop.wait_until(lambda: checkbox_state(self.pet, WALKING) is True, 10,
                                "the panel shows no settings")
        self.kept_before = self.walking_kept()
        self.stall()
        click(self.desktop, self.pet, self.window, checkbox(WALKING))
        self.desktop.wait_until(lambda: checkbox_state(self.pet, WALKING) is False, 10,
                                "the switch did not flip")

    def walking_kept(self):
        return json.loads(self.desktop.stored_record()[SETTINGS_KEY]).get("useWalking")

    def test_the_pet_answers_while_a_save_stalls_and_the_change_is_kept_once_the_disk_answers(self):
        self.untick_walking_while_stalled()
        click_character(self.desktop, self.window, "3")
        self.answers_within("a right click that closes the panel",
                            lambda: not panel_open(self.pet) and
                            self.desktop.geometry(self.window)[2:] == PET_SIZE)
        start = self.desktop.geometry(self.window)
        drag_window(self.desktop, self.pet, self.window, start.x + 60, start.y + 40)
        self.assertEqual(self.desktop.geometry(self.window)[:2], (start.x + 60, start.y + 40))
        click_character(self.desktop, self.window, "3")
        self.answers_within("a right click that opens the panel", lambda: panel_open(self.pet))
        self.desktop.wait_until(lambda: text_of(self.pet, ".panel .save-problem") == SAVE_WAITING,
                                15, "the panel never said the save was still waiting")
        self.assertEqual(self.walking_kept(), self.kept_before)
        self.let_go()
        self.desktop.wait_until(lambda: self.walking_kept() is False, 15,
                                "the change was not saved once the disk answered")
        self.desktop.wait_until(lambda: text_of(self.pet, ".panel .save-problem") is None, 10,
                                "the panel still says the save is waiting")
        self.desktop.request_close(self.window)
        self.assertEqual(self.pet.wait_exit(20), 0)

    def test_the_window_managers_close_works_while_a_save_stalls(self):
        self.untick_walking_while_stalled()
        self.desktop.request_close(self.window)
        self.answers_within("the window manager's close",
                            lambda: not self.desktop.viewable(self.window))
        # A write the disk has taken cannot be called back: the process ends once it answers,
        # leaving a whole copy on the disk, the one before the change or the one after it.
        self.let_go()
        self.assertEqual(self.pet.wait_exit(20), 0)
        self.assertIn(self.walking_kept(), (self.kept_before, False))


if __name__ == "__main__":
    run_tests()
