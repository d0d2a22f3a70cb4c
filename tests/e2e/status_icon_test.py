"""The pet's status icon, as a desktop's tray host sees it over the session bus: it registers,
its menu (com.canonical.dbusmenu) holds "隱藏角色", "設定…" and "結束程式", and each does what it
says: hide the pet (the item then reads "顯示角色") and show it again, open its panel, quit.
Where no tray host runs, nothing shows and one line says so."""

import os
import re
import subprocess
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import Desktop, require_probe, run_tests
from native_sprite_test import start_with_pack
from user_steps import panel_open

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


class status_icon_test(unittest.TestCase):
    def setUp(self):
        require_probe(self)
        self.desktop = self.enterContext(Desktop())

    def spawn(self, command, env):
        process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)

        def stop():
            process.kill()
            process.wait(5)
            process.stdout.close()

        self.addCleanup(stop)
        return process

    def start_tray(self):
        """A session bus of the test's own with a tray host on it; gives the bus's environment."""
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--print-address=1"], self.desktop.env)
        address = bus.stdout.readline().strip()
        env = {**self.desktop.env, "DBUS_SESSION_BUS_ADDRESS": address}
        self.tray = self.spawn([SYSTEM_PYTHON, os.path.join(HERE, "tray_watcher.py")], env)
        self.assertEqual(self.tray.stdout.readline().strip(), "watching")
        self.bus_env = env
        return {"DBUS_SESSION_BUS_ADDRESS": address}

    def gdbus(self, *arguments):
        done = subprocess.run(["gdbus", "call", "--session", *arguments], env=self.bus_env,
                              capture_output=True, text=True, timeout=20)
        if done.returncode != 0:
            raise AssertionError(f"gdbus {arguments} failed: {done.stderr}")
        return done.stdout

    def menu_items(self):
        """{label: id} of the icon's menu, read as a tray host reads it."""
        layout = self.gdbus("--dest", self.owner, "--object-path", self.menu, "--method",
                            f"{MENU}.GetLayout", "--", "0", "-1", "[]")
        return {label: int(number) for number, label in
                re.findall(r"\((\d+), \{[^{}]*'label': <'([^']*)'>", layout)}

    def click(self, label):
        items = self.menu_items()
        self.assertIn(label, items)
        self.gdbus("--dest", self.owner, "--object-path", self.menu, "--method", f"{MENU}.Event",
                   "--", str(items[label]), "clicked", "<int32 0>", "0")

    def start_pet(self):
        pack = write_pack(os.path.join(self.desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet()})
        env = self.start_tray()
        # start_with_pack starts the program with the desktop's environment: the bus is added
        # to it for this test's programs.
        self.desktop.env.update(env)
        self.pet, self.window = start_with_pack(self.desktop, pack)
        line = self.tray.stdout.readline().split()
        self.assertEqual(line[0], "item", line)
        self.owner, path = line[1], line[2]
        answer = self.gdbus("--dest", self.owner, "--object-path", path, "--method",
                            "org.freedesktop.DBus.Properties.Get", ITEM, "Menu")
        self.menu = re.search(r"objectpath '([^']+)'", answer).group(1)

    def test_the_menu_hides_and_shows_the_pet_opens_its_panel_and_quits(self):
        self.start_pet()
        self.assertEqual(sorted(self.menu_items()), sorted(["隱藏角色", "設定…", "結束程式"]))

        self.click("隱藏角色")
        self.desktop.wait_until(lambda: not self.desktop.viewable(self.window), 10,
                                "the pet was not hidden")
        self.desktop.wait_until(lambda: "顯示角色" in self.menu_items(), 10,
                                "the menu still offers to hide the pet")
        self.click("顯示角色")
        self.desktop.wait_until(lambda: self.desktop.viewable(self.window), 10,
                                "the pet did not come back")

        self.click("隱藏角色")
        self.desktop.wait_until(lambda: not self.desktop.viewable(self.window), 10,
                                "the pet was not hidden")
        # The settings show a hidden pet and open its panel.
        self.click("設定…")
        self.desktop.wait_until(lambda: self.desktop.viewable(self.window), 10,
                                "the pet did not show for its settings")
        self.desktop.wait_until(lambda: panel_open(self.pet), 10, "the panel did not open")

        self.click("結束程式")
        self.assertEqual(self.pet.wait_exit(), 0)

    def test_without_a_tray_host_nothing_shows_and_one_line_says_why(self):
        pack = write_pack(os.path.join(self.desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet()})
        pet, _ = start_with_pack(self.desktop, pack)
        self.desktop.wait_until(lambda: "no status icon" in pet.stderr(), 10,
                                "nothing said the icon cannot show")
        self.assertEqual(pet.stderr().splitlines(),
                         ["Lumo Pet Player: no status icon: the session has no message bus"])


if __name__ == "__main__":
    run_tests()
