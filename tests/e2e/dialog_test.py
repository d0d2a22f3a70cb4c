"""The open-file dialog asked for by the page: modal, files only, one selection."""

import os
import unittest

from harness import fixture_player_path, run_tests, started_pet

TITLE = "選擇角色包"
OPEN_DIALOG = ("return await callBridge('open_dialog', {multiple: false, title: '" + TITLE +
               "', filters: [{name: 'LumoPack', extensions: ['zip']}]})")


class dialog_test(unittest.TestCase):
    def open_dialog(self, desktop, pet):
        request = pet.start_script(OPEN_DIALOG)
        found = []

        def dialog_shown():
            found[:] = desktop.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                                   check=False).split()
            return bool(found)

        desktop.wait_until(dialog_shown, 20, "the dialog never appeared")
        desktop.xdotool("windowactivate", "--sync", found[0])
        return request, int(found[0])

    def test_answers_the_chosen_path(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, window):
            pack = os.path.join(desktop.env["HOME"], "貓 pack.lumopack.zip")
            with open(pack, "wb") as f:
                f.write(b"PK\x05\x06" + bytes(18))
            request, dialog = self.open_dialog(desktop, pet)
            self.assertIn(f"WM_TRANSIENT_FOR(WINDOW): window id # {hex(window)}",
                          desktop.prop(dialog, "WM_TRANSIENT_FOR"))
            desktop.xdotool("key", "--clearmodifiers", "ctrl+l")
            desktop.paste(pack)
            desktop.xdotool("key", "Return")
            answer = pet.script_result(request)
            self.assertEqual(answer["status"], 200)
            self.assertEqual(answer["body"], '"' + pack + '"')

    def test_answers_null_when_cancelled(self):
        with started_pet(self, fixture_player_path()) as (desktop, pet, _):
            request, _ = self.open_dialog(desktop, pet)
            desktop.xdotool("key", "Escape")
            answer = pet.script_result(request)
            self.assertEqual((answer["status"], answer["body"]), (200, "null"))


if __name__ == "__main__":
    run_tests()
