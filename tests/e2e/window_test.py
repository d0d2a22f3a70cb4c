"""The pet window as the window manager and the screen see it."""

import os
import signal
import subprocess
import unittest

from harness import (BACKGROUND, SCREEN_HEIGHT, SCREEN_WIDTH, Desktop, ProbeError,
                     children_named, fixture_player_path, player_path, run_tests, started_pet)

SIZE = 224
CENTRED = ((SCREEN_WIDTH - SIZE) // 2, (SCREEN_HEIGHT - SIZE) // 2)
MARKER_RED = (255, 0, 0)


def size_hints(desktop, window):
    text = desktop.prop(window, "WM_NORMAL_HINTS")
    hints = {}
    for line in text.splitlines():
        line = line.strip()
        for kind in ("minimum", "maximum"):
            prefix = f"program specified {kind} size: "
            if line.startswith(prefix):
                width, _, height = line[len(prefix):].partition(" by ")
                hints[kind] = (int(width), int(height))
    return hints


def alt_right_drag(desktop, x, y, dx, dy):
    desktop.xdotool("mousemove", "--sync", str(x), str(y))
    desktop.xdotool("keydown", "alt")
    desktop.xdotool("mousedown", "3")
    for step in range(1, 6):
        desktop.xdotool("mousemove", "--sync", str(x + dx * step // 5), str(y + dy * step // 5))
    desktop.xdotool("mouseup", "3")
    desktop.xdotool("keyup", "alt")


class pet_window_test(unittest.TestCase):
    def test_opens_224_square_centred_undecorated_above_and_off_the_taskbar(self):
        with Desktop() as desktop:
            # The window the user works in as the program starts.
            work = desktop.witness(20, 20, 200, 150, "--managed")
            user = work.wait_for_window()
            desktop.wait_until(lambda: desktop.active_window() == user, 10,
                               "the user's window did not become active")
            # The fixture page never resizes the window, so the first size stays to be seen.
            pet = desktop.launch(fixture_player_path())
            window = pet.wait_for_window()
            geometry = desktop.geometry(window)
            self.assertEqual((geometry.width, geometry.height), (SIZE, SIZE))
            self.assertEqual((geometry.x, geometry.y), CENTRED)
            state = desktop.prop(window, "_NET_WM_STATE")
            self.assertIn("_NET_WM_STATE_ABOVE", state)
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
            self.assertIn("= 0, 0, 0, 0", desktop.prop(window, "_NET_FRAME_EXTENTS"))
            # No client-side frame either, so no room kept for a shadow.
            self.assertNotIn("_GTK_FRAME_EXTENTS(CARDINAL)",
                             desktop.prop(window, "_GTK_FRAME_EXTENTS"))
            self.assertIn('"Lumo Pet Player"', desktop.prop(window, "_NET_WM_NAME"))
            self.assertIn('"pet"', desktop.prop(window, "WM_WINDOW_ROLE"))
            self.assertIn("app.lumo.PetPlayer", desktop.prop(window, "WM_CLASS"))
            # The user cannot resize it: the window manager is told min = max.
            self.assertEqual(size_hints(desktop, window),
                             {"minimum": (SIZE, SIZE), "maximum": (SIZE, SIZE)})
            icon = desktop.prop(window, "_NET_WM_ICON")
            self.assertIn("Icon (32 x 32)", icon)
            # It maps without the keyboard: the page has not asked for it.
            self.assertEqual(desktop.active_window(), user, "the pet took the focus as it mapped")
            self.assertFalse(desktop.has_keyboard(window))

    def test_shows_the_desktop_where_the_page_draws_nothing(self):
        with Desktop() as desktop:
            pet = desktop.launch(fixture_player_path())
            window = pet.wait_for_window()
            x, y, _, _ = desktop.geometry(window)
            shots = []

            def marker_drawn():
                shots[:] = [desktop.screenshot()]
                return shots[0].pixel(x + 32, y + 32) == MARKER_RED

            desktop.wait_until(marker_drawn, 30, "the page's square never showed")
            shot = shots[0]
            for point in [(x + 2, y + 2), (x + 61, y + 61)]:
                self.assertEqual(shot.pixel(*point), MARKER_RED, point)
            # Inside the window where the page draws nothing, and just outside it, where a
            # shadow would darken the desktop.
            for point in [(x + 100, y + 100), (x + 223, y + 223), (x + 70, y + 10),
                          (x + 10, y + 70), (x - 1, y - 1), (x + 224, y + 112),
                          (x + 112, y + 224), (x + 230, y + 230)]:
                self.assertEqual(shot.pixel(*point), BACKGROUND, point)

    def test_the_page_can_shrink_and_grow_it_but_not_raise_it_above_its_rules(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, window):
            for width, height in [(260, 650), (120, 90), (224, 224)]:
                answer = pet.run_script(
                    f"return await callBridge('set_size', {{width: {width}, height: {height}}})")
                self.assertEqual(answer["status"], 200)
                desktop.wait_until(
                    lambda: desktop.geometry(window)[2:] == (width, height), 10,
                    f"the window did not become {width} x {height}")
                self.assertEqual(size_hints(desktop, window),
                                 {"minimum": (width, height), "maximum": (width, height)})
            for service, args in [("set_always_on_top", "{alwaysOnTop: false}"),
                                  ("set_decorations", "{decorations: true}"),
                                  ("set_resizable", "{resizable: true}"),
                                  ("save_dialog", "{title: 'x'}")]:
                answer = pet.run_script(f"return await callBridge('{service}', {args})")
                self.assertEqual(answer["status"], 403, service)
            pet.run_script("return await callBridge('outer_position')")
            state = desktop.prop(window, "_NET_WM_STATE")
            self.assertIn("_NET_WM_STATE_ABOVE", state)
            self.assertIn("= 0, 0, 0, 0", desktop.prop(window, "_NET_FRAME_EXTENTS"))
            self.assertEqual(desktop.geometry(window)[2:], (224, 224))

    def test_the_user_cannot_resize_it_through_the_window_manager(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, window):
            start = desktop.geometry(window)
            # Alt + right-button drag is openbox's resize gesture; the open-file dialog, an
            # ordinary resizable window, shows that the gesture works here.
            pet.start_script("return await callBridge('open_dialog', "
                             "{multiple: false, title: 'Resizable', filters: []})")
            found = []

            def dialog_shown():
                found[:] = desktop.run(["xdotool", "search", "--onlyvisible", "--name",
                                        "Resizable"], check=False).split()
                return bool(found)

            desktop.wait_until(dialog_shown, 20, "the dialog never appeared")
            dialog = int(found[0])
            dialog_start = desktop.geometry(dialog)
            alt_right_drag(desktop, start.x + start.width - 20, start.y + start.height - 20,
                           120, 80)
            alt_right_drag(desktop, dialog_start.x + dialog_start.width - 30,
                           dialog_start.y + dialog_start.height - 30, -200, -150)
            desktop.wait_until(lambda: desktop.geometry(dialog) != dialog_start, 10,
                               "the resize gesture did nothing to an ordinary window")
            self.assertEqual(desktop.geometry(window), start)

    def test_a_crashed_page_is_loaded_again(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, window):
            pet.run_script("window.beforeCrash = true; return null")
            page_processes = children_named(pet.pid, "WebKitWebProces")
            self.assertEqual(len(page_processes), 1)
            os.kill(page_processes[0], signal.SIGKILL)

            def reloaded():
                try:
                    return pet.run_script("return window.beforeCrash === undefined && "
                                          "document.readyState === 'complete'", 5)
                except ProbeError:
                    return False

            desktop.wait_until(reloaded, 30, "the page was not loaded again")
            x, y, _, _ = desktop.geometry(window)
            desktop.wait_until(lambda: desktop.screenshot().pixel(x + 32, y + 32) == MARKER_RED,
                               30, "the reloaded page was not drawn")
            self.assertIsNone(pet.process.poll())

    # Two pets of one profile would overwrite each other's saves: a second process shows its own
    # window only for a profile of its own (one_pet_test has the hand-over of the same profile).
    def test_two_processes_of_two_profiles_show_two_windows(self):
        with Desktop() as desktop:
            first = desktop.launch(player_path())
            second = desktop.launch(player_path(), args=["--profile", "second"])
            windows = {first.wait_for_window(), second.wait_for_window()}
            self.assertEqual(len(windows), 2)
            self.assertIsNone(first.process.poll())
            self.assertIsNone(second.process.poll())


class exit_test(unittest.TestCase):
    def test_closing_through_the_window_manager_exits_with_status_0(self):
        with Desktop() as desktop:
            pet = desktop.launch(player_path())
            window = pet.wait_for_window()
            desktop.request_close(window)
            self.assertEqual(pet.wait_exit(), 0)

    def test_closing_from_the_page_exits_with_status_0(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, _):
            pet.start_script("return await callBridge('close')")
            self.assertEqual(pet.wait_exit(), 0)

    def test_without_a_display_it_says_why_and_exits_with_status_101(self):
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([player_path()], env=environment, capture_output=True,
                              timeout=30, stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 101)
        message = done.stderr.decode("utf-8")
        self.assertTrue(message.startswith("Lumo Pet Player 啟動失敗: "), message)
        self.assertIn("display", message)

    def test_with_an_unreachable_display_it_exits_with_status_101(self):
        environment = dict(os.environ, DISPLAY=":4095")
        done = subprocess.run([player_path()], env=environment, capture_output=True,
                              timeout=30, stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 101)
        self.assertIn("Lumo Pet Player 啟動失敗: ", done.stderr.decode("utf-8"))
        self.assertIn(":4095", done.stderr.decode("utf-8"))


if __name__ == "__main__":
    run_tests()
