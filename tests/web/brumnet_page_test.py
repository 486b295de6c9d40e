#!/usr/bin/env python3
"""brumnet's page in headless Chromium and a brumnet of this build (headless,
then a window on a virtual X server) in one room of the tests' WebSocket
relay: they play a match and hit each other; a client of another room hears
nothing. Without an address for the
relay the page asks for one.

    brumnet_page_test.py PAGE_FOLDER BRUMNET RELAY_SCRIPT
Exits 77 (skipped) when the page cannot be built or run on this machine."""
import asyncio
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from chromium import browser, serve, shown_keys, wait_for

SKIPPED = 77
HZ = 70.086
HOLES = [(250, 73), (278, 152), (180, 133), (110, 81), (17, 180), (302, 24), (150, 133)]
page_folder = brumnet = relay_script = None


def missing_tools():
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        return "Debian's chromium and chromium-driver are not installed"
    try:
        import selenium  # noqa: F401
        import websockets  # noqa: F401
    except ImportError as e:
        return f"python3-selenium or python3-websockets is missing ({e})"
    if not os.path.exists(os.path.join(page_folder, "index.html")):
        if not shutil.which("emcc"):
            return "emscripten is not installed, so the page was not built"
        return f"the page is not built in {page_folder} (make web builds it)"
    return None


class Record:
    """The fields of a player's 52-byte record that the test reads."""

    def __init__(self, data):
        self.name = data[26:40].split(b"\0")[0].decode("latin-1")
        self.number, self.animal, self.present, self.hole = data[40:44]
        self.life, self.hit, self.points, self.sy = struct.unpack("<hBBh", data[44:50])


class Listener:
    """A client of one room: every game record it hears, by name."""

    def __init__(self, url):
        self.url, self.records, self.heard = url, {}, 0
        self.loop = asyncio.new_event_loop()
        self.ready = threading.Event()
        self.thread = threading.Thread(target=self.loop.run_until_complete, args=(self.run(),), daemon=True)
        self.thread.start()
        if not self.ready.wait(10):
            raise AssertionError(f"the listener could not join {url}")

    async def run(self):
        import websockets
        async with websockets.connect(self.url, subprotocols=["binary"]) as ws:
            self.ws = ws
            await ws.send(b"\xff\xff\x00\x1e" + bytes(12) + b"\0\2" + bytes(10) + b"\0\2")
            await ws.recv()  # the node
            self.ready.set()
            async for m in ws:
                if isinstance(m, bytes) and len(m) == 82 and m[16:18] == b"\x34\x12":
                    self.heard += 1
                    r = Record(m[30:])
                    self.records.setdefault(r.name, []).append(r)

    def close(self):
        asyncio.run_coroutine_threadsafe(self.ws.close(), self.loop)
        self.thread.join(5)


def native_script(name, up, end):
    """Its name at once; in the match (up at 'up' seconds, when the page has
    long joined) a shot every other frame at each hole in turn; Esc at 'end'."""
    f = lambda s: int(round(s * HZ))
    lines = ["0 mouse 320 200", "5 key Space", f"{f(1.1)} text {name}", "+3 key Enter", "+3 key Enter",
             f"{f(up)} key Space"]
    h = 0
    for frame in range(f(up + 0.4), f(end - 0.3), 2):
        x, y = HOLES[h]
        lines += [f"{frame} mouse {2 * x} {2 * (y - 8)} L", f"{frame + 1} mouse {2 * x + 2} {2 * (y - 8)} -"]
        h = (h + 1) % 7
    lines.append(f"{f(end)} key Esc")
    return "\n".join(lines) + "\n"


class Match(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.relay = subprocess.Popen(["/usr/bin/python3", relay_script], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        cls.addClassCleanup(cls.relay.wait, 10)
        cls.addClassCleanup(cls.relay.stdin.close)
        cls.relay_port = int(cls.relay.stdout.readline())

        cls.page, _ = serve(cls.addClassCleanup, page_folder)
        cls.driver = browser(cls.addClassCleanup)

    def page_url(self, query=""):
        return f"{self.page}index.html{query}"

    def relay_url(self, room):
        return f"ws://127.0.0.1:{self.relay_port}/ipx/{room}"

    def test_1_without_a_relay_the_page_asks_for_one(self):
        self.driver.get(self.page_url())
        form = wait_for("the form", lambda: self.driver.find_elements("id", "relay-form"))[0]
        relay = form.find_element("name", "relay")
        relay.clear()
        relay.send_keys(f"ws://127.0.0.1:{self.relay_port}")
        form.find_element("name", "room").send_keys("salle du fond")
        form.find_element("tag name", "button").click()
        wait_for("the page with the room", lambda: "arg=" in self.driver.current_url)
        args = self.driver.execute_script("return Module.arguments")
        self.assertEqual(args, [f"--ipx=ws://127.0.0.1:{self.relay_port}/ipx/salle%20du%20fond"])
        # and the program starts on it: its node is the relay's
        wait_for("the driver's report", lambda: "IPX Address : 00:00:00:00 7F:00:00:01" in
                 self.driver.execute_script("return document.getElementById('console').textContent"))

    def test_2_a_page_and_a_native_station_play_a_match_in_one_room(self):
        self.match_with(["--headless", "--realtime"], {}, "match")

    def test_3_a_page_and_a_native_window_play_a_match_in_one_room(self):
        if not shutil.which("Xvfb"):
            self.skipTest("no Xvfb here: the window is not opened")
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                pass_fds=[write])
        os.close(write)
        self.addCleanup(xvfb.wait)
        self.addCleanup(xvfb.terminate)
        with os.fdopen(read) as f:
            display = ":" + f.readline().strip()
        # the X and Mesa libraries keep allocations past their end
        self.match_with(["--nosound", "--scale=1"], {"DISPLAY": display, "LSAN_OPTIONS": "detect_leaks=0"},
                        "fenetre")

    def match_with(self, native_options, native_env, room):
        from selenium.webdriver.common.action_chains import ActionChains
        listener = Listener(self.relay_url(room))
        elsewhere = Listener(self.relay_url(room + "-ailleurs"))
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "native.script")
            with open(script, "w") as f:
                f.write(native_script("NATIF", 24.0, 44.0))
            native = subprocess.Popen([brumnet, *native_options, f"--ipx={self.relay_url(room)}",
                                       f"--play={script}", "--seconds=50"], stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, env={**os.environ, **native_env})
            started = time.monotonic()
            try:
                self.driver.get(self.page_url(f"?arg=--ipx={self.relay_url(room)}"))
                canvas = wait_for("the page's picture", lambda: self.driver.find_elements("id", "screen"))[0]
                wait_for("the program", lambda: self.driver.execute_script(
                    "return Module.calledRun && Module._web_frame() > 70"))
                keys = lambda k: ActionChains(self.driver).send_keys(k).perform()
                # the keys on screen follow what each screen takes
                takes = lambda what, labels: wait_for(what, lambda: shown_keys(self.driver) == labels, 10)
                takes("a key after the start-up report", ["a key"])
                ActionChains(self.driver).move_to_element(canvas).click().perform()
                keys(" ")
                takes("the lobby's name", ["Enter", "type a name"])
                time.sleep(1.5)
                keys("P")
                time.sleep(0.3)
                keys("AGE")
                time.sleep(0.3)
                keys("\ue007")  # Enter: the name
                takes("the animal's keys", ["Space", "Echap", "Enter"])
                time.sleep(0.5)
                keys(" ")  # the next animal
                time.sleep(0.3)
                keys("\ue007")  # Enter: that animal
                try:
                    wait_for("the page in the match",
                             lambda: any(r.sy == -28 for r in listener.records.get("PAGE", [])), 20)
                except AssertionError:
                    self.driver.save_screenshot(os.path.join(tempfile.gettempdir(), "brumnet_page_lobby.png"))
                    raise AssertionError("the page is not in the match; heard: " + ", ".join(
                        f"{n} {len(v)} (sy {v[-1].sy})" for n, v in listener.records.items()) + "; page says: " +
                        self.driver.execute_script("return document.getElementById('console').textContent"))
                takes("the match's keys", ["a key", "Echap"])
                time.sleep(0.5)
                keys(" ")  # up at a free hole
                w, h = canvas.size["width"], canvas.size["height"]
                # while the native station's animal is up too
                while time.monotonic() < started + 24.5:
                    time.sleep(0.1)
                k = 0
                while time.monotonic() < started + 40:
                    x, y = HOLES[k % 7]
                    ActionChains(self.driver).move_to_element_with_offset(
                        canvas, int((x / 320 - 0.5) * w), int(((y - 8) / 200 - 0.5) * h)).click().perform()
                    k += 1
                keys("\ue00c")  # Esc: the page leaves
                native.wait(60)
                out = native.stdout.read().decode(errors="replace")
            finally:
                if native.poll() is None:
                    native.kill()
                    native.wait()
        time.sleep(0.5)
        listener.close()
        elsewhere.close()
        self.assertEqual(native.returncode, 0, out)
        page, other = listener.records.get("PAGE", []), listener.records.get("NATIF", [])
        self.assertGreater(len(page), 100, "the page's records")
        self.assertGreater(len(other), 100, "the native station's records")
        numbers = {page[-1].number, other[-1].number}
        self.assertEqual(numbers, {0, 1}, "each its own number")
        for who, shooter, target in [("the page", page, other), ("the native station", other, page)]:
            hits = [r for r in shooter if r.present and r.hit == target[-1].number and r.points == 10]
            self.assertGreater(len(hits), 0, f"{who} hit the other")
            lives = {r.life for r in target}
            self.assertGreater(len(lives), 1, f"{who}'s hits took the other's life")
        self.assertEqual(elsewhere.heard, 0, "another room heard the match")


if __name__ == "__main__":
    page_folder, brumnet, relay_script = sys.argv[1], sys.argv[2], sys.argv[3]
    why = missing_tools()
    if why:
        print(f"brumnet page test skipped: {why}")
        sys.exit(SKIPPED)
    result = unittest.main(argv=sys.argv[:1], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
