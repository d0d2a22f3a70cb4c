"""A pack on a slow or hung disk never freezes the pet: while the load waits on the disk, a
right click still opens the panel and "結束程式" still closes the window at once; on a slow disk
the pack arrives in the end.

A read that a FUSE disk has taken and never answers cannot be called back by anyone: the kernel
holds the thread that asked until the disk answers or goes away, and with it the end of the
process. So on the hung disk the window goes at once and the exit status comes once the disk is
gone, as when a user unmounts a dead network share."""

import os
import subprocess
import time
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import LAST_PACK_KEY, Desktop, player_path, require_probe, run_tests
from user_steps import PET_SIZE, click, click_character, element, panel_open

SLOW_DISK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "slow_disk.py")
# fusepy is Debian's package, so the disk runs under the system's own Python.
SYSTEM_PYTHON = "/usr/bin/python3"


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

    def mount(self, mode):
        disk = subprocess.Popen([SYSTEM_PYTHON, SLOW_DISK, self.source, self.mountpoint, mode],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.unmount, disk)
        line = disk.stdout.readline().strip()
        if line != "mounted":
            self.skipTest(f"the slow disk did not mount: {line} {disk.stderr.read()}")
        return disk

    def unmount(self, disk):
        # Killed first: its end aborts the connection, so a read it holds fails at once.
        if disk.poll() is None:
            disk.kill()
            disk.wait(10)
        for stream in (disk.stdout, disk.stderr):
            stream.close()
        subprocess.run(["fusermount", "-u", "-z", self.mountpoint], capture_output=True)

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

    def test_the_window_answers_while_a_slow_disk_is_read_and_the_pack_arrives(self):
        self.mount("0.5")
        self.start_with_pack_on_the_disk()
        self.right_click_opens_the_panel()
        self.assertFalse(self.pack_shown(), "the load ended before the panel was tried")
        self.desktop.wait_until(self.pack_shown, 240, "the pack never arrived from the slow disk")
        self.desktop.wait_until(lambda: self.desktop.geometry(self.window)[2:] == PET_SIZE, 20,
                                "the window did not take the pet's size")

    def test_the_exit_button_closes_the_window_while_a_read_never_returns(self):
        disk = self.mount("hang")
        self.start_with_pack_on_the_disk()
        self.right_click_opens_the_panel()
        click(self.desktop, self.pet, self.window, element("button", "結束程式"))
        self.desktop.wait_until(lambda: not self.desktop.viewable(self.window), 10,
                                "the window stayed while a read hung")
        self.unmount(disk)
        self.assertEqual(self.pet.wait_exit(20), 0)


if __name__ == "__main__":
    run_tests()
