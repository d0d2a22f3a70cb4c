"""The pet's status icon, as a desktop's tray host sees it over the session bus: it registers,
carries the program's icon as pixels (no theme holds its name in a build folder), its menu
(com.canonical.dbusmenu) holds "隱藏角色", "設定…" and "結束程式", and each does what it says:
hide the pet (the item then reads "顯示角色") and show it again, open its panel, quit. A click on
the icon (Activate) shows a hidden pet with its panel open and closes an open panel. Where no
tray host runs, nothing shows and one line says so; a tray that starts later, or again, gets the
item."""

import glob
import os
import queue
import re
import subprocess
import threading
import unittest

from drawn_pack import solid_frames_sheet, write_pack
from harness import Desktop, require_probe, run_tests
from native_sprite_test import start_with_pack
from user_steps import (PACK_PANEL_SIZE, PET_SIZE, checkbox, checkbox_state, click, panel_open,
                        wait_for_size)

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "app.lumo.PetPlayer"
ICON_DRAWING = os.path.join(HERE, "..", "..", "icons", "pet-icon.txt")
SYSTEM_PYTHON = "/usr/bin/python3"
ITEM = "org.kde.StatusNotifierItem"
STATUS_SWITCH = "顯示狀態列圖示"
MENU = "com.canonical.dbusmenu"


def pass_lines(stream, lines):
    for line in stream:
        lines.put(line)


def icon_pixmaps(answer):
    """{side: [(a, r, g, b), ...]} of an IconPixmap value as gdbus prints it (the first byte
    array alone says its type)."""
    pixmaps = {}
    for width, height, data in re.findall(r"\((\d+), (\d+), \[(?:byte )?([^\]]*)\]\)", answer):
        assert width == height, (width, height)
        values = [int(value, 16) for value in data.split(", ")]
        pixmaps[int(width)] = [tuple(values[i:i + 4]) for i in range(0, len(values), 4)]
    return pixmaps


def icon_drawing():
    """The program's icon as drawn in its source, [(a, r, g, b), ...], rows top to bottom."""
    colours, rows = {}, []
    with open(ICON_DRAWING, encoding="utf-8") as drawing:
        for line in drawing.read().splitlines():
            if line.startswith("#"):
                continue
            if len(line) == 10 and line[1] == " ":
                rgba = bytes.fromhex(line[2:])
                colours[line[0]] = (rgba[3], rgba[0], rgba[1], rgba[2])
            else:
                rows.append(line)
    return [colours[key] for row in rows for key in row]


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

    def start_bus(self):
        """A session bus of the test's own; the test's programs are started on it."""
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--print-address=1"], self.desktop.env)
        address = bus.stdout.readline().strip()
        self.bus_env = {**self.desktop.env, "DBUS_SESSION_BUS_ADDRESS": address}
        # start_with_pack starts the program with the desktop's environment.
        self.desktop.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_tray(self):
        """A tray host on the test's bus."""
        self.tray = self.spawn([SYSTEM_PYTHON, os.path.join(HERE, "tray_watcher.py")],
                               self.bus_env)
        # Read apart, so that a line that never comes fails the test instead of stopping it.
        self.tray_lines = queue.Queue()
        threading.Thread(target=pass_lines, args=(self.tray.stdout, self.tray_lines),
                         daemon=True).start()
        self.assertEqual(self.tray_line(), ["watching"])

    def tray_line(self, timeout=20):
        """The next line the tray host tells, split in words."""
        try:
            return self.tray_lines.get(timeout=timeout).split()
        except queue.Empty:
            raise AssertionError("the tray host told nothing more") from None

    def stop_tray(self):
        self.tray.kill()
        self.tray.wait(5)

    def registered_item(self):
        """Reads the next item the tray host tells of; sets where its item and menu answer."""
        line = self.tray_line()
        self.assertEqual(line[0], "item", line)
        self.owner, self.path = line[1], line[2]
        self.menu = re.search(r"objectpath '([^']+)'", self.item_property("Menu")).group(1)

    def item_property(self, name):
        return self.gdbus("--dest", self.owner, "--object-path", self.path, "--method",
                          "org.freedesktop.DBus.Properties.Get", ITEM, name)

    def activate(self):
        """A left click on the icon, as a tray host tells it."""
        self.gdbus("--dest", self.owner, "--object-path", self.path, "--method",
                   f"{ITEM}.Activate", "0", "0")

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

    def start_pet(self, tray=True):
        pack = write_pack(os.path.join(self.desktop.folder, "solid.lumopack.zip"),
                          {"idle": solid_frames_sheet()})
        self.start_bus()
        if tray:
            self.start_tray()
        self.pet, self.window = start_with_pack(self.desktop, pack)
        # Closed while its bus still runs, as at the end of a session: the bus, started first,
        # is stopped after it.
        self.addCleanup(self.close_pet)
        if tray:
            self.registered_item()

    def close_pet(self):
        if self.pet.process.poll() is None:
            self.desktop.request_close(self.window)
            self.pet.wait_exit()

    def hide_pet(self):
        self.click("隱藏角色")
        self.desktop.wait_until(lambda: not self.desktop.viewable(self.window), 10,
                                "the pet was not hidden")

    def test_the_menu_hides_and_shows_the_pet_opens_its_panel_and_quits(self):
        self.start_pet()
        self.assertEqual(sorted(self.menu_items()), sorted(["隱藏角色", "設定…", "結束程式"]))

        self.hide_pet()
        self.desktop.wait_until(lambda: "顯示角色" in self.menu_items(), 10,
                                "the menu still offers to hide the pet")
        self.click("顯示角色")
        self.desktop.wait_until(lambda: self.desktop.viewable(self.window), 10,
                                "the pet did not come back")

        self.hide_pet()
        # The settings show a hidden pet and open its panel.
        self.click("設定…")
        self.desktop.wait_until(lambda: self.desktop.viewable(self.window), 10,
                                "the pet did not show for its settings")
        self.desktop.wait_until(lambda: panel_open(self.pet), 10, "the panel did not open")

        self.click("結束程式")
        self.assertEqual(self.pet.wait_exit(), 0)

    def test_the_item_carries_the_icon_drawn_at_each_side(self):
        self.start_pet()
        pixmaps = icon_pixmaps(self.item_property("IconPixmap"))
        self.assertEqual(sorted(pixmaps), [16, 22, 24, 32, 64])
        drawing = icon_drawing()
        for side, pixels in pixmaps.items():
            self.assertEqual(len(pixels), side * side, side)
        # The drawing's own side holds it exactly, alpha first; twice it, in 2 x 2 blocks.
        self.assertEqual(pixmaps[32], drawing)
        self.assertEqual([pixmaps[64][(2 * (i // 32) + dy) * 64 + 2 * (i % 32) + dx]
                          for i in range(32 * 32) for dy in (0, 1) for dx in (0, 1)],
                         [pixel for pixel in drawing for _ in range(4)])
        # The small sides: the character's green in the middle, nothing in the corners.
        green = (0xff, 0x8f, 0xd6, 0x94)
        for side in (16, 22, 24):
            pixels = pixmaps[side]
            self.assertEqual(pixels[0], (0, 0, 0, 0), side)
            middle = pixels[(side // 2) * side + side // 2]
            self.assertTrue(all(abs(a - b) <= 8 for a, b in zip(middle, green)), (side, middle))
        # A name no theme holds would leave some hosts blank: the item offers its name only
        # where the program's icon is installed.
        name = re.search(r"<'([^']*)'>", self.item_property("IconName")).group(1)
        installed = [path for share in ("/usr/local/share", "/usr/share")
                     for path in glob.glob(f"{share}/icons/hicolor/*/apps/{APP_ID}.png")]
        self.assertEqual(name, APP_ID if installed else "")
        # Hosts read the item whole: its kind, name, state, and the menu they draw themselves.
        whole = self.gdbus("--dest", self.owner, "--object-path", self.path, "--method",
                           "org.freedesktop.DBus.Properties.GetAll", ITEM)
        for expected in ("'Category': <'ApplicationStatus'>", f"'Id': <'{APP_ID}'>",
                         "'Title': <'Lumo Pet Player'>", "'Status': <'Active'>",
                         "'ItemIsMenu': <false>", f"'Menu': <objectpath '{self.menu}'>",
                         "'ToolTip': <('', @a(iiay) [], 'Lumo Pet Player', '')>"):
            self.assertIn(expected, whole)

    def test_a_click_shows_a_hidden_pet_with_its_panel_and_a_second_closes_it(self):
        self.start_pet()
        self.hide_pet()
        self.activate()
        self.desktop.wait_until(lambda: self.desktop.viewable(self.window), 10,
                                "the click did not show the pet")
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        self.assertTrue(panel_open(self.pet))
        self.desktop.wait_until(lambda: "隱藏角色" in self.menu_items(), 10,
                                "the menu still offers to show the pet")

        self.activate()
        wait_for_size(self.desktop, self.window, PET_SIZE)
        self.assertFalse(panel_open(self.pet))
        self.assertTrue(self.desktop.viewable(self.window))

        # Shown with its panel closed, the pet has it opened again, as by 設定…, and the panel
        # opened for the user has the keyboard: Escape closes it.
        self.activate()
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        self.assertTrue(panel_open(self.pet))
        self.desktop.wait_until(lambda: self.desktop.has_keyboard(self.window), 10,
                                "the panel opened from the icon did not get the keyboard")
        self.desktop.xdotool("key", "Escape")
        wait_for_size(self.desktop, self.window, PET_SIZE)
        self.assertFalse(panel_open(self.pet))
        self.activate()
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        # The menu still answers after the clicks.
        self.click("結束程式")
        self.assertEqual(self.pet.wait_exit(), 0)

    def test_a_tray_that_starts_later_or_again_gets_the_item(self):
        self.start_pet(tray=False)
        self.desktop.wait_until(lambda: "no status icon" in self.pet.stderr(), 10,
                                "nothing said the icon cannot show")
        self.start_tray()
        self.registered_item()
        self.hide_pet()

        # The tray goes: the hidden pet comes back rather than stay out of reach, and a tray
        # that starts again gets the item anew.
        self.stop_tray()
        self.desktop.wait_until(lambda: self.desktop.viewable(self.window), 10,
                                "the hidden pet stayed hidden with its icon gone")
        self.start_tray()
        self.registered_item()
        self.assertEqual(sorted(self.menu_items()), sorted(["隱藏角色", "設定…", "結束程式"]))
        self.activate()
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        self.assertEqual(self.pet.stderr().splitlines(),
                         ["Lumo Pet Player: no status icon: the desktop runs no tray host"])

    def test_the_panel_switch_takes_the_icon_away_and_brings_it_back(self):
        self.start_pet()
        self.activate()
        wait_for_size(self.desktop, self.window, PACK_PANEL_SIZE)
        click(self.desktop, self.pet, self.window, checkbox(STATUS_SWITCH))
        self.assertEqual(self.tray_line(), ["gone", self.owner, self.path])
        self.assertFalse(checkbox_state(self.pet, STATUS_SWITCH))
        click(self.desktop, self.pet, self.window, checkbox(STATUS_SWITCH))
        self.registered_item()
        self.assertEqual(sorted(self.menu_items()), sorted(["隱藏角色", "設定…", "結束程式"]))
        # The item made again answers a click: the panel, open, closes.
        self.activate()
        wait_for_size(self.desktop, self.window, PET_SIZE)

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
