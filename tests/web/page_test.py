#!/usr/bin/env python3
"""The web page in headless Chromium, served from this machine: the page's
own input (a click into it, keys past the title, aim and shots) is
recorded by the page, and the headless host replaying that recording shows
the same picture at the same frame; the quick click is a shot, heard through the page's audio; a hidden
page stops the clock.

    page_test.py PAGE_FOLDER HEADLESS_PROGRAM
Exits 77 (skipped) when the page cannot be built or run on this machine."""
import base64
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SKIPPED = 77
page_folder = headless_program = None


def missing_tools():
    """Why the page cannot be tested here, or None."""
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        return "Debian's chromium and chromium-driver are not installed"
    try:
        import selenium  # noqa: F401
        import PIL  # noqa: F401
    except ImportError as e:
        return f"python3-selenium or python3-pil is missing ({e})"
    if not os.path.exists(os.path.join(page_folder, "index.html")):
        if not shutil.which("emcc"):
            return "emscripten is not installed, so the page was not built"
        return f"the page is not built in {page_folder} (make web builds it)"
    return None


def wait_for(what, check, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=page_folder)
        # cleanups run even when the set-up fails half way, so no browser outlives the test
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.addClassCleanup(cls.server.shutdown)
        cls.profile = tempfile.mkdtemp(prefix="brumelt-web-")
        cls.addClassCleanup(shutil.rmtree, cls.profile, ignore_errors=True)
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1024,800", f"--user-data-dir={cls.profile}"]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
        cls.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        cls.addClassCleanup(cls.driver.quit)
        cls.driver.set_script_timeout(30)
        port = cls.server.server_address[1]
        cls.driver.get(f"http://127.0.0.1:{port}/index.html?arg=--record=/input.script")
        wait_for("the first pictures", lambda: cls.frame() > 100)
        cls.canvas = cls.driver.find_element("id", "screen")

    @classmethod
    def frame(cls):
        return cls.driver.execute_script("return Module.calledRun ? Module._web_frame() : 0")

    def picture_now(self):
        """The canvas's picture, the frame it shows and the page's recording so far, in one moment."""
        w, h, frame, rgb, script = self.driver.execute_script("""
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return [c.width, c.height, Module.brumelt.shownFrame, btoa(s),
                    FS.readFile('/input.script', {encoding: 'utf8'})];""")
        return w, h, int(frame), base64.b64decode(rgb), script

    def headless(self, script, *options):
        with tempfile.TemporaryDirectory() as tmp:
            play = os.path.join(tmp, "input.script")
            with open(play, "w") as f:
                f.write(script)
            return subprocess.run([headless_program, "--headless", f"--play={play}", *options],
                                  capture_output=True, timeout=120)

    def headless_picture(self, script, frame):
        from PIL import Image
        with tempfile.TemporaryDirectory() as tmp:
            shot = os.path.join(tmp, "shot.png")
            self.headless(script, f"--shot={frame}:{shot}", f"--seconds={frame / 70.086 + 0.1}")
            with Image.open(shot) as image:
                return image.size, image.convert("RGB").tobytes()

    def headless_sound(self, script, seconds):
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "out.wav")
            self.headless(script, f"--wav={wav}", f"--seconds={seconds}")
            with open(wav, "rb") as f:
                return f.read()

    def test_1_the_page_shows_what_the_headless_host_shows_for_the_same_input(self):
        from selenium.webdriver.common.action_chains import ActionChains
        # a click into the page, a key past the title, "1" to play, then aim and shoot
        ActionChains(self.driver).move_to_element_with_offset(self.canvas, -200, -100).click() \
            .send_keys(" ").perform()
        time.sleep(6)  # the title fades out, the menu fades in
        ActionChains(self.driver).send_keys("1").perform()
        time.sleep(3)
        actions = ActionChains(self.driver)
        for dx in range(-150, 200, 50):
            actions.move_to_element_with_offset(self.canvas, dx, 60).pause(0.05)
        actions.click().perform()
        time.sleep(0.5)
        w, h, frame, rgb, script = self.picture_now()
        self.assertEqual((w, h), (320, 200))
        for event in [" L\n", " key Space\n", " key 1\n"]:
            self.assertIn(event, script, "the page's input reached the machine")
        size, expected = self.headless_picture(script, frame)
        self.assertEqual(size, (w, h))
        wrong = sum(a != b for a, b in zip(rgb, expected))
        self.assertEqual(wrong, 0, f"frame {frame}: {wrong} colour bytes differ from the headless host's")

    def test_2_a_quick_click_is_a_shot(self):
        # pressed and released in one task of the page: the machine gets both at one frame start
        self.driver.execute_script("""
            const c = document.getElementById('screen'), r = c.getBoundingClientRect();
            const at = {clientX: r.left + r.width / 2, clientY: r.top + r.height / 3, bubbles: true};
            c.dispatchEvent(new PointerEvent('pointerdown', {...at, button: 0, buttons: 1}));
            c.dispatchEvent(new PointerEvent('pointerup', {...at, button: 0, buttons: 0}));""")
        time.sleep(0.3)
        script = self.picture_now()[4]
        lines = script.splitlines()
        press = next(i for i in range(len(lines) - 1, -1, -1) if lines[i].endswith(" L"))
        when, _, x, y, _ = lines[press].split()
        self.assertEqual(lines[press + 1], f"{when} mouse {x} {y} -", "press and release at one frame start")
        seconds = int(when) / 70.086 + 0.5
        without = "\n".join(lines[:press] + lines[press + 2:]) + "\n"
        fired = self.headless_sound(script, seconds) != self.headless_sound(without, seconds)
        self.assertTrue(fired, "the quick click fires the gun (its sound)")
        wait_for("the shots' sound in the page's audio",
                 lambda: self.driver.execute_script("return Module.brumelt.soundBlocks > 0"))

    def test_3_a_hidden_page_stops_the_clock(self):
        game = self.driver.current_window_handle
        before = self.frame()
        self.driver.switch_to.new_window("tab")
        time.sleep(3)
        self.driver.switch_to.window(game)
        after = self.frame()
        self.assertLess(after - before, 35, "frames went on behind another tab")
        time.sleep(1)
        self.assertGreater(self.frame() - after, 35, "the clock goes on when the page shows again")

    def test_4_a_fatal_message_shows_in_the_page(self):
        port = self.server.server_address[1]
        # a data folder without the game's files: the page's /tmp, an empty folder here
        self.driver.get(f"http://127.0.0.1:{port}/index.html?arg=--data=/tmp")
        code = wait_for("the program's end", lambda: self.driver.execute_script(
            "return Module.brumelt && Module.brumelt.exitCode !== null && [Module.brumelt.exitCode]"))
        shown = self.driver.find_element("id", "console")
        self.assertTrue(shown.is_displayed())
        text = self.driver.execute_script("return arguments[0].textContent", shown)
        with tempfile.TemporaryDirectory() as empty:
            expected = self.headless("", f"--data={empty}", "--seconds=10")
        self.assertEqual(code, [expected.returncode])
        self.assertNotEqual(expected.returncode, 0, "no data is fatal")
        # the start-up checks' code page 437 bullets and accents come out as the terminal's Unicode
        self.assertIn(expected.stdout.decode(), text)


if __name__ == "__main__":
    page_folder, headless_program = sys.argv[1], sys.argv[2]
    why = missing_tools()
    if why:
        print(f"web page test skipped: {why}")
        sys.exit(SKIPPED)
    result = unittest.main(argv=sys.argv[:1], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
