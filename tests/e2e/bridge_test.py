"""Page calls through the bridge of the real host, made from the fixture page."""

import json
import unittest

from harness import (SCREEN_HEIGHT, SCREEN_WIDTH, fixture_player_path, run_tests, sample_pack_path,
                     started_pet)

CENTRED = ((SCREEN_WIDTH - 224) // 2, (SCREEN_HEIGHT - 224) // 2)
NO_SUCH_PACK = "找不到 LumoPack 檔案，請重新匯入。"


class fixture_page_test(unittest.TestCase):
    """Each test gets its own desktop with the fixture page loaded in the pet window."""

    def setUp(self):
        self.desktop, self.pet, self.window = self.enterContext(
            started_pet(self, fixture_player_path()))


class bridge_test(fixture_page_test):
    def call(self, service, args="{}"):
        return self.pet.run_script(f"return await callBridge('{service}', {args})")

    def invoke(self, command, args):
        return self.call("invoke", json.dumps({"command": command, "args": args}))

    def test_the_page_knows_its_window_label_before_its_scripts_run(self):
        self.assertEqual(self.pet.run_script("return window.labelAtStart"), "pet")

    def test_window_queries_answer_in_physical_pixels(self):
        position = self.call("outer_position")
        self.assertEqual(position["status"], 200)
        self.assertEqual(json.loads(position["body"]), {"x": CENTRED[0], "y": CENTRED[1]})
        self.assertEqual(json.loads(self.call("scale_factor")["body"]), 1)
        monitors = json.loads(self.call("available_monitors")["body"])
        self.assertEqual(len(monitors), 1)
        self.assertEqual(monitors[0]["scaleFactor"], 1)
        self.assertEqual(monitors[0]["position"], {"x": 0, "y": 0})
        self.assertEqual(monitors[0]["size"], {"width": SCREEN_WIDTH, "height": SCREEN_HEIGHT})
        self.assertEqual(set(monitors[0]["workArea"]), {"position", "size"})
        primary = json.loads(self.call("primary_monitor")["body"])
        self.assertIn(primary, [None, monitors[0]])

    def test_set_position_moves_the_window_and_the_page_hears_of_it(self):
        answer = self.call("set_position", "{x: 100, y: 50}")
        self.assertEqual((answer["status"], answer["body"]), (200, "null"))
        self.desktop.wait_until(lambda: self.desktop.geometry(self.window)[:2] == (100, 50),
                                10, "the window did not move")
        self.desktop.wait_until(
            lambda: [100, 50] in self.pet.run_script("return window.movedEvents"), 10,
            "no moved event reached the page")
        self.assertEqual(json.loads(self.call("outer_position")["body"]), {"x": 100, "y": 50})

    def test_requests_to_the_former_call_path_are_refused_and_change_nothing(self):
        load = json.dumps({"command": "load_pack_from_path", "args": {"path": "/nowhere"}})
        answers = self.pet.run_script(f"""
            const asked = [['POST', '/__bridge/set_size', '{{"width":300,"height":300}}'],
                           ['POST', '/__bridge/invoke', JSON.stringify({load})],
                           ['GET', '/__bridge/outer_position', null],
                           ['GET', '/__bridge', null]];
            const answers = [];
            for (const [method, path, body] of asked) {{
              const response = await fetch(path, {{method, body,
                headers: {{'X-Lumo-Bridge': '1', 'Content-Type': 'application/json'}}}});
              answers.push({{path, status: response.status,
                            type: response.headers.get('Content-Type'),
                            body: await response.text()}});
            }}
            return answers;
        """)
        self.assertEqual(len(answers), 4)
        for answer in answers:
            with self.subTest(path=answer["path"]):
                self.assertEqual(answer["status"], 404)
                self.assertEqual(answer["type"], "text/plain; charset=utf-8")
                # Neither the page nor the loader's text: nothing was served or run.
                self.assertEqual(answer["body"], f"no page file at {answer['path']}: page calls "
                                                 "reach the host as script messages, not as "
                                                 "requests")
        self.assertEqual(self.desktop.geometry(self.window)[2:], (224, 224))
        self.assertIsNone(self.pet.process.poll())
        self.assertEqual(self.call("outer_position")["status"], 200)

    def test_the_command_bridge_admits_exactly_one_command(self):
        cases = [
            ("load_pack_from_path ", {"path": "/x"}, 404,
             "unknown command: load_pack_from_path "),
            ("Load_pack_from_path", {"path": "/x"}, 404, "unknown command: Load_pack_from_path"),
            ("load_pack_from_path", {}, 400, None),
            ("load_pack_from_path", {"path": 12}, 400, None),
            ("load_pack_from_path", {"path": "/no/such/pack.lumopack.zip"}, 422, NO_SUCH_PACK),
        ]
        for command, args, status, text in cases:
            with self.subTest(command=command, args=args):
                answer = self.invoke(command, args)
                self.assertEqual(answer["status"], status, answer["body"])
                if text is not None:
                    self.assertEqual(answer["body"], text)

    def test_loads_the_sample_pack(self):
        pack = sample_pack_path()
        if not pack:
            self.skipTest("the sample pack is not part of this build")
        answer = self.invoke("load_pack_from_path", {"path": pack})
        self.assertEqual(answer["status"], 200, answer["body"][:300])
        loaded = json.loads(answer["body"])
        self.assertEqual(list(loaded)[:3], ["package_name", "display_name", "idle"])
        self.assertTrue(loaded["idle"])

    def test_serves_page_files_by_path_without_a_security_policy(self):
        script = """
            const answers = [];
            for (const path of ['/', '/assets/fixture.js?v=2#top', '/some/route', '/assets/fixture.css']) {
              const response = await fetch(path);
              answers.push({path, status: response.status,
                            type: response.headers.get('Content-Type'),
                            policy: response.headers.get('Content-Security-Policy'),
                            body: await response.text()});
            }
            return answers;
        """
        answers = {a["path"]: a for a in self.pet.run_script(script)}
        for path in answers:
            self.assertEqual(answers[path]["status"], 200, path)
            self.assertIsNone(answers[path]["policy"], path)
        self.assertEqual(answers["/"]["type"], "text/html")
        self.assertEqual(answers["/some/route"]["body"], answers["/"]["body"])
        self.assertIn("fixture.js", answers["/"]["body"])
        self.assertEqual(answers["/assets/fixture.js?v=2#top"]["type"], "text/javascript")
        self.assertIn("callBridge", answers["/assets/fixture.js?v=2#top"]["body"])
        self.assertEqual(answers["/assets/fixture.css"]["type"], "text/css")

    def test_the_page_cannot_leave_its_origin_or_open_windows(self):
        self.pet.run_script("location.href = 'https://example.com/'; return null")
        self.pet.run_script("window.open('lumo://localhost/index.html'); return null")
        self.pet.run_script("return await new Promise((done) => setTimeout(done, 500))")
        self.assertEqual(self.pet.run_script("return location.href"),
                         "lumo://localhost/index.html")
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name",
                                  "Lumo Pet Player"], check=False).split()
        self.assertEqual(found, [str(self.window)])


# A body sent as the page's script builds it, without JSON encoding: {status, body}.
RAW_CALL = "return await callBridge('%s', {}, window, %s)"
MB = 1024 * 1024


def peak_memory_kib(pid):
    """The most resident memory the process has had so far (VmHWM)."""
    with open(f"/proc/{pid}/status", encoding="utf-8") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmHWM for {pid}")


class hostile_call_test(fixture_page_test):
    """Calls no page of this program makes: each is refused and the host stays as it was."""


    def raw_call(self, service, body):
        return self.pet.run_script(RAW_CALL % (service, body), 120)

    def test_huge_sizes_and_far_positions_are_refused_and_change_nothing(self):
        before = self.desktop.geometry(self.window)
        for service, args, member in [
                ("set_size", "{width: 1e9, height: 1e9}", "width"),
                ("set_size", "{width: 16000, height: 16000}", "width"),
                ("set_size", "{width: 200, height: 1601}", "height"),
                ("set_position", "{x: 1e12, y: 0}", "x"),
                ("set_position", "{x: 0, y: -1e12}", "y")]:
            with self.subTest(service=service, args=args):
                answer = self.pet.run_script(f"return await callBridge('{service}', {args})")
                self.assertEqual(answer["status"], 400, answer["body"])
                self.assertTrue(answer["body"].startswith(
                    f"invalid argument `{member}`: expected a number from "), answer["body"])
        # Each refusal came back before anything moved; a later call still works.
        self.assertEqual(self.desktop.geometry(self.window), before)
        answer = self.pet.run_script("return await callBridge('set_size', "
                                     "{width: 300, height: 200})")
        self.assertEqual(answer["status"], 200, answer["body"])
        self.desktop.wait_until(lambda: self.desktop.geometry(self.window)[2:] == (300, 200),
                                20, "the window did not take an admitted size")

    def test_a_deeply_nested_or_long_body_is_refused_as_too_long(self):
        for body in ["'['.repeat(150000)", "'{}' + ' '.repeat(65535)"]:
            with self.subTest(body=body):
                answer = self.raw_call("set_size", body)
                self.assertEqual(answer, {"status": 413, "body": "bridge call refused: the body "
                                                                 "is longer than 65536 bytes"})
        answer = self.raw_call("outer_position", "'{}' + ' '.repeat(65534)")
        self.assertEqual(answer["status"], 200, answer["body"])
        self.assertIsNone(self.pet.process.poll())

    def test_a_huge_body_is_refused_without_the_host_copying_it(self):
        hundred_mb = f"'x'.repeat({100 * MB})"
        # WebKit hands every request body and every message to the host whole, whoever reads
        # it: a page file request, whose body nobody reads, and a message whose body is no text,
        # which the host refuses unread, show what each costs by itself.
        answer = self.pet.run_script(f"""
            const answer = await fetch('/index.html', {{method: 'POST', body: {hundred_mb}}});
            return answer.status;""", 120)
        self.assertEqual(answer, 200)
        webkit_alone = peak_memory_kib(self.pet.pid)
        answer = self.pet.run_script(f"""
            const answer = await fetch('/__bridge/set_size', {{method: 'POST', body: {hundred_mb}}});
            return answer.status;""", 120)
        self.assertEqual(answer, 404)
        answer = self.raw_call("set_size", f"[{hundred_mb}]")
        self.assertEqual(answer["status"], 400, answer["body"])
        webkit_alone = max(webkit_alone, peak_memory_kib(self.pet.pid))
        answer = self.raw_call("set_size", hundred_mb)
        self.assertEqual(answer, {"status": 413, "body": "bridge call refused: the body "
                                                         "is longer than 65536 bytes"})
        grown = (peak_memory_kib(self.pet.pid) - webkit_alone) / 1024
        print(f"the host's peak grew by {grown:.1f} MB beyond WebKit's own copy of a 100 MB body")
        # Copying the body out of the script engine would add at least its 100 MB.
        self.assertLess(grown, 40)
        self.assertEqual(self.desktop.geometry(self.window)[2:], (224, 224))


class message_channel_test(fixture_page_test):
    """The one way in: calls posted as messages to the page's own window, which the host's
    script in the top frame forwards, and nothing any other frame posts."""

    def test_the_host_offers_it_to_the_top_frame_only_and_page_scripts_never_see_its_handler(self):
        self.assertIs(self.pet.run_script("return window.__LUMO_BRIDGE_MESSAGES__"), True)
        self.assertEqual(self.pet.run_script("return typeof window.webkit"), "undefined")

    def test_refuses_what_the_router_refuses_and_changes_nothing(self):
        load = json.dumps({"command": "load_pack_from_path", "args": {"path": "/nowhere"}})
        cases = [
            ("set_always_on_top", "{value: true}", 403,
             "window service not permitted: set_always_on_top"),
            ("set_decorations", "{}", 403, "window service not permitted: set_decorations"),
            ("set_size", "{width: 'wide', height: 300}", 400, None),
            ("set_size", "{width: 300}", 400, None),
            ("invoke", json.dumps({"command": "Load_pack_from_path", "args": {}}), 404,
             "unknown command: Load_pack_from_path"),
            ("invoke", load, 422, NO_SUCH_PACK),
        ]
        for service, args, status, text in cases:
            with self.subTest(service=service, args=args):
                answer = self.pet.run_script(f"return await callBridge('{service}', {args})")
                self.assertEqual(answer["status"], status, answer["body"])
                if text is not None:
                    self.assertEqual(answer["body"], text)
        unreadable = self.pet.run_script(
            "return await new Promise((done) => { window.messageAnswers.set(-1, done); "
            "postMessage({lumoBridgeCall: -1, service: 'set_size', body: {width: 300}}, '*'); })")
        self.assertEqual(unreadable, {
            "status": 400, "body": "a bridge message needs the texts `service` and `body`"})
        self.assertEqual(self.desktop.geometry(self.window)[2:], (224, 224))

    def test_calls_posted_by_other_frames_go_unanswered_and_change_nothing(self):
        frames = self.pet.run_script("""
            const open = (sandbox) => new Promise((done) => {
              const frame = document.createElement('iframe');
              if (sandbox) frame.sandbox = sandbox;
              frame.onload = () => done(frame);
              frame.src = '/index.html?resize-parent';
              document.body.append(frame);
            });
            const own = await open(null);
            await open('allow-scripts');
            return {ownFrameHasTheHelper: typeof own.contentWindow.callBridge};
        """)
        # The same-origin frame ran the fixture's script, so it did post its call.
        self.assertEqual(frames["ownFrameHasTheHelper"], "function")
        # The host answers in order: once this later call has moved the window, a refused
        # resize would already have been applied.
        self.assertEqual(self.pet.run_script("return await callBridge('set_position', "
                                             "{x: 60, y: 40})")["status"], 200)
        self.desktop.wait_until(lambda: self.desktop.geometry(self.window)[:2] == (60, 40),
                                10, "the window did not move")
        self.assertEqual(self.desktop.geometry(self.window)[2:], (224, 224))
        # The page's own calls: the watch of moves at its start, then this move.
        self.assertEqual(self.pet.run_script("return window.answeredCalls"), [1, 2])


class scaled_display_test(unittest.TestCase):
    def test_a_scale_of_two_doubles_positions_and_sizes_the_page_hears(self):
        scaled = started_pet(self, fixture_player_path(), env={"GDK_SCALE": "2"})
        with scaled as (desktop, pet, window):
            logical_centre = ((SCREEN_WIDTH // 2 - 224) // 2, (SCREEN_HEIGHT // 2 - 224) // 2)
            physical_centre = (logical_centre[0] * 2, logical_centre[1] * 2)
            self.assertEqual(desktop.geometry(window), (*physical_centre, 448, 448))

            def answer(service, args="{}"):
                reply = pet.run_script(f"return await callBridge('{service}', {args})")
                self.assertEqual(reply["status"], 200, reply["body"])
                return json.loads(reply["body"])

            self.assertEqual(answer("scale_factor"), 2)
            self.assertEqual(answer("outer_position"),
                             {"x": physical_centre[0], "y": physical_centre[1]})
            monitor = answer("available_monitors")[0]
            self.assertEqual((monitor["scaleFactor"], monitor["size"]),
                             (2, {"width": SCREEN_WIDTH, "height": SCREEN_HEIGHT}))
            answer("set_position", "{x: 10, y: 20}")
            answer("set_size", "{width: 100, height: 50}")
            self.desktop_reaches(desktop, window, (20, 40, 200, 100))
            self.assertIn([20, 40], pet.run_script("return window.movedEvents"))

    def desktop_reaches(self, desktop, window, geometry):
        desktop.wait_until(lambda: desktop.geometry(window) == geometry, 10,
                           f"the window never reached {geometry}")


if __name__ == "__main__":
    run_tests()
