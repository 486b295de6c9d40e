#!/usr/bin/env python3
"""The web page in headless Chromium, served from this machine: the page's
own input (a click into it, keys past the title, aim and shots) is
recorded by the page, and the headless host replaying that recording shows
the same picture at the same frame; the quick click is a shot, heard through the page's audio, its buffers joined; a hidden
page stops the clock. A gamepad aims and shoots; a phone-sized touch screen
plays the game through its fourth level with taps only; the settings stay
over a reload; the page starts with the network gone and takes a new build whole.

    page_test.py PAGE_FOLDER HEADLESS_PROGRAM PAGE_SOURCES
Exits 77 (skipped) when the page cannot be built or run on this machine."""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from chromium import browser, serve, shown_keys, wait_for

SKIPPED = 77
page_folder = headless_program = web_sources = None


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


class PageCase(unittest.TestCase):
    """A page opened once for the whole class, recording its input."""
    size, touch, address = "1024,800", False, "index.html?arg=--record=/input.script"
    folder = None  # the built page's folder unless a case serves its own

    @classmethod
    def setUpClass(cls):
        cls.base, cls.server = serve(cls.addClassCleanup, cls.folder or page_folder)
        cls.driver = browser(cls.addClassCleanup, cls.size, cls.touch)
        cls.driver.get(cls.base + cls.address)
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

    def last_press(self, button="L"):
        """The recording's lines and the index of its last press of 'button'."""
        lines = self.picture_now()[4].splitlines()
        return lines, next(i for i in range(len(lines) - 1, -1, -1) if lines[i].endswith(" " + button))

    def assert_fires(self, lines, press):
        """The headless host hears the gun for the press at lines[press], and nothing without it."""
        seconds = int(lines[press].split()[0]) / 70.086 + 0.5
        without = "\n".join(lines[:press] + lines[press + 1:]) + "\n"
        fired = self.headless_sound("\n".join(lines) + "\n", seconds) != self.headless_sound(without, seconds)
        self.assertTrue(fired, "the press fires the gun (its sound)")

    def headless_sound(self, script, seconds):
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "out.wav")
            self.headless(script, f"--wav={wav}", f"--seconds={seconds}")
            with open(wav, "rb") as f:
                return f.read()


class Page(PageCase):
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
        lines, press = self.last_press()
        when, _, x, y, _ = lines[press].split()
        self.assertEqual(lines[press + 1], f"{when} mouse {x} {y} -", "press and release at one frame start")
        self.assert_fires(lines, press)
        wait_for("the shots' sound in the page's audio",
                 lambda: self.driver.execute_script("return Module.brumelt.soundBlocks > 0"))
        # each buffer starts where the one before ends, never more than two blocks of 512 ahead
        starts = self.driver.execute_async_script("""
            const done = arguments[0], starts = [], start = AudioBufferSourceNode.prototype.start;
            const gaps = Module.brumelt.soundGaps;
            AudioBufferSourceNode.prototype.start = function (when) {
                const rate = this.context.sampleRate;
                starts.push([Math.round(when * rate), this.buffer.length, Math.ceil(this.context.currentTime * rate)]);
                return start.apply(this, arguments);
            };
            setTimeout(() => { AudioBufferSourceNode.prototype.start = start; done([starts, Module.brumelt.soundGaps - gaps]); }, 2000);""")
        starts, gaps = starts
        self.assertGreater(len(starts), 60, "buffers at the animation frames")
        joined = sum(a[0] + a[1] == b[0] for a, b in zip(starts, starts[1:]))
        self.assertEqual(joined + gaps, len(starts) - 1, "every buffer joins the one before, or a gap was counted")
        self.assertLessEqual(gaps, 3, "buffers came late")
        self.assertLessEqual(max(at + n - now for at, n, now in starts), 2 * 512, "the queue ahead of the clock")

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

    def test_4_a_gamepad_aims_and_its_buttons_are_the_mouse_buttons_and_keys(self):
        # a pad the page reads through the Gamepad API, its stick and buttons set by the test
        self.driver.execute_script("""
            const pad = {connected: true, axes: [0, 0, 0, 0], buttons: [...Array(17)].map(() => ({pressed: false}))};
            window.testPad = pad;
            navigator.getGamepads = () => [pad];
            window.dispatchEvent(new Event('gamepadconnected'));""")
        pad = "window.testPad"

        def pointer_x():
            return int(self.last_event("mouse").split()[2])
        self.driver.execute_script(f"{pad}.axes[0] = 0.1")  # inside the dead zone
        time.sleep(0.3)
        still = pointer_x()
        time.sleep(0.3)
        self.assertEqual(pointer_x(), still, "a stick at rest moves nothing")
        self.driver.execute_script(f"{pad}.axes[0] = 1")
        time.sleep(0.5)
        self.driver.execute_script(f"{pad}.axes[0] = 0")
        time.sleep(0.1)
        moved = pointer_x() - still
        x_range = 640  # the game's mouse range across the picture
        # full lean: 1.2 picture heights a second, 0.9 picture widths
        self.assertGreater(moved, 0.2 * x_range, "full lean for half a second moves the pointer right")
        self.assertLess(moved, 0.7 * x_range)
        for button, event in [(0, " L"), (1, " R"), (9, " key Enter"), (8, " key Esc")]:
            with self.subTest(button=button):
                before = self.picture_now()[4]
                self.driver.execute_script(f"{pad}.buttons[{button}].pressed = true")
                time.sleep(0.2)
                self.driver.execute_script(f"{pad}.buttons[{button}].pressed = false")
                time.sleep(0.2)
                added = self.picture_now()[4][len(before):]
                self.assertEqual(sum(line.endswith(event) for line in added.splitlines()), 1, added)
                if button == 0:
                    lines, press = self.last_press()
                    self.assert_fires(lines, press)

    def last_event(self, kind):
        return next(line for line in reversed(self.picture_now()[4].splitlines()) if f" {kind} " in line)

    def test_5_a_fatal_message_shows_in_the_page(self):
        # a data folder without the game's files: the page's /tmp, an empty folder here
        self.driver.get(self.base + "index.html?arg=--data=/tmp")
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
        # it ended before saying what it waits for: every key stays on offer
        self.assertEqual(shown_keys(self.driver), ALL_KEYS)


# the page's keys on screen, and those each kind of screen takes
ALL_KEYS = ["a key", "1", "A", "C", "H", "Space", "Echap", "Enter", "type a name", "right button"]
A_KEY, MENU, LEVEL = ["a key"], ["1", "A", "C", "H", "Echap"], ["right button"]


def differing(a, b):
    """The share of the colour bytes that differ between two pictures of one size."""
    return sum(x != y for x, y in zip(a, b)) / len(a)


def score_region(rgb, w=320):
    """The score's digits at the picture's top right."""
    return b"".join(rgb[3 * (y * w + 232):3 * (y * w + 320)] for y in range(24, 52))


class TouchPage(PageCase):
    """A phone held sideways, a touch screen and nothing else: the whole game by taps."""
    size, touch = "844,390", True
    # where the marmots of the first level come out, as shares of the picture
    holes = [(0.14, 0.38), (0.27, 0.43), (0.43, 0.37), (0.55, 0.5), (0.74, 0.53), (0.88, 0.48),
             (0.72, 0.67), (0.39, 0.81)]

    def tap(self, x, y, fingers=1):
        points = [{"x": x + 40 * i, "y": y, "id": i} for i in range(fingers)]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screen_takes(self, keys):
        """Waits for the keys on screen to be 'keys': what the program now waits for."""
        wait_for(f"the keys {keys}", lambda: shown_keys(self.driver) == keys, 20)

    def tap_on(self, selector, seconds_after):
        x, y = self.driver.execute_script(f"""
            const r = document.querySelector('{selector}').getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""")
        self.tap(x, y)
        time.sleep(seconds_after)

    def tap_picture(self, fx, fy, fingers=1):
        left, top, w, h = self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width, r.height]", self.canvas)
        self.tap(left + fx * w, top + fy * h, fingers)

    def assert_as_headless(self, script=None):
        """The page's picture now is the headless host's for the page's recording, at the same frame."""
        w, h, frame, rgb, recorded = self.picture_now()
        size, expected = self.headless_picture(script or recorded, frame)
        self.assertEqual(size, (w, h))
        self.assertEqual(differing(rgb, expected), 0, f"frame {frame} differs from the headless host's")
        return rgb, recorded, frame

    def without(self, script, button):
        """The recording with every press of 'button' taken out."""
        return "".join(line.replace(f" {button}\n", " -\n") for line in script.splitlines(True))

    def test_1_taps_reach_the_first_level_score_and_leave_it(self):
        shown = self.driver.execute_script("return getComputedStyle(document.getElementById('keys')).display")
        self.assertNotEqual(shown, "none", "a touch screen shows the keys on screen")
        self.screen_takes(A_KEY)  # the title
        self.tap_on("#keys button[data-code=Space]", 0)  # past the title, to the menu
        self.screen_takes(MENU)
        time.sleep(1)  # the menu's picture fades in
        type(self).menu = self.picture_now()[3]
        self.tap_on("#keys button[data-code=Digit1]", 0)
        self.screen_takes(LEVEL)
        time.sleep(1)
        for _ in range(8):
            for fx, fy in self.holes:
                self.tap_picture(fx, fy)
                time.sleep(0.1)
        rgb, recorded, frame = self.assert_as_headless()
        for event in [" key Space\n", " key 1\n", " L\n"]:
            self.assertIn(event, recorded, "the taps reached the machine")
        _, unshot = self.headless_picture(self.without(recorded, "L"), frame)
        self.assertNotEqual(score_region(rgb), score_region(unshot), "a tap on a marmot scores")
        self.assertEqual(differing(rgb, unshot) < 0.5, True, "still in the first level")
        self.tap_on("#right", 3)
        rgb, recorded, frame = self.assert_as_headless()
        self.assertIn(" R\n", recorded, "the right button is the mouse's right button")
        _, stayed = self.headless_picture(self.without(recorded, "R"), frame)
        self.assertGreater(differing(rgb, stayed), 0.5, "the right button leaves the level")

    def test_2_taps_play_through_the_fourth_level_and_back_to_the_menu(self):
        time.sleep(1)  # into the second level
        self.screen_takes(LEVEL)
        before = self.picture_now()[4]
        self.tap_picture(0.4, 0.5, fingers=2)  # two fingers: the right button
        time.sleep(3)
        added = self.picture_now()[4][len(before):]
        self.assertIn(" R\n", added, "two fingers are the right button")
        self.assertTrue(added.splitlines()[-1].endswith(" -"), "released when the fingers lift")
        for _ in range(2):  # the third and fourth levels
            self.screen_takes(LEVEL)
            self.tap_on("#right", 3)
        for _ in range(2):  # past the high scores, then the credits
            self.screen_takes(A_KEY)
            self.tap_on("#keys button[data-code=Space]", 1)
        self.screen_takes(MENU)
        time.sleep(1)
        rgb, recorded, frame = self.assert_as_headless()
        self.assertEqual(recorded.count(" R\n"), 4, "each level left with the right button")
        self.assertLess(differing(rgb, self.menu), 0.05, "back at the menu")

    def test_3_the_help_takes_a_key_and_leads_back_to_the_menu(self):
        self.tap_on("#keys button[data-code=KeyA]", 0)
        self.screen_takes(A_KEY)
        for _ in range(12):  # a key shows each page, another stops its scroll
            if shown_keys(self.driver) == MENU:
                break
            self.tap_on("#keys button[data-code=Space]", 0.6)
        self.screen_takes(MENU)
        time.sleep(1)
        self.assertLess(differing(self.picture_now()[3], self.menu), 0.05, "back at the menu")

    def test_4_the_devices_own_keyboard_types_through_the_text_field(self):
        from selenium.webdriver.common.keys import Keys
        # brumelt's page has no name to enter: the page is told it has, as brumnet's lobby tells it
        self.driver.execute_script("Module.brumelt.prompt(2, '')")
        self.assertEqual(shown_keys(self.driver), ["Enter", "type a name"])
        self.tap_on("#type", 0.2)
        field = self.driver.switch_to.active_element
        self.assertEqual(field.get_attribute("id"), "typing", "the button opens the device's keyboard")
        before = self.picture_now()[4]
        field.send_keys("x7", Keys.BACKSPACE, Keys.ENTER)
        time.sleep(0.3)
        typed = [line.split(" ", 1)[1] for line in self.picture_now()[4][len(before):].splitlines()]
        self.assertEqual(typed, ["key x", "key 7", "key Backspace", "key Enter"], "each key once, in order")
        self.assertEqual(field.get_attribute("value"), "", "Enter empties the field")
        # a phone's keyboard composing a word, correcting it, deleting in an empty field
        for values, keys in [(["n", "na", "nam"], ["key n", "key a", "key m"]),
                             (["teh", "the"], ["key t", "key e", "key h", "key Backspace", "key Backspace",
                                               "key h", "key e"]),
                             (["ab", ""], ["key a", "key b", "key Backspace", "key Backspace"])]:
            with self.subTest(values=values):
                field.send_keys(Keys.ENTER)  # each from an empty field
                time.sleep(0.2)
                before = self.picture_now()[4]
                self.driver.execute_script("""
                    for (const value of arguments[1])
                        arguments[0].value = value, arguments[0].dispatchEvent(new InputEvent('input'));""",
                                           field, values)
                time.sleep(0.2)
                typed = [line.split(" ", 1)[1] for line in self.picture_now()[4][len(before):].splitlines()]
                self.assertEqual(typed, keys)
        before = self.picture_now()[4]
        field.send_keys(Keys.BACKSPACE)
        time.sleep(0.2)
        self.assertTrue(self.picture_now()[4][len(before):].endswith(" key Backspace\n"), "Backspace in an empty field")


class Settings(PageCase):
    """Sound, aspect and keys on screen stay in the page's storage; the address's words win."""
    address = "index.html"

    def page(self, address=""):
        self.driver.get(self.base + "index.html" + address)
        wait_for("the page's start", lambda: self.frame() > 10)
        return self.driver.execute_script("""return [Module.arguments.includes('--nosound'),
            !document.body.classList.contains('square'), document.body.classList.contains('keys')]""")

    def choose(self, name, on):
        self.driver.execute_script(f"""
            const box = document.querySelector('#settings input[name={name}]');
            if (box.checked !== {str(on).lower()}) box.click();""")

    def test_settings_survive_a_reload_and_the_address_beats_them(self):
        self.assertEqual(self.page(), [False, True, False], "sound, 4:3 and no keys on a desktop")
        self.choose("aspect", False)
        self.choose("keys", True)
        self.choose("sound", False)  # the page starts again without its sound card
        wait_for("the reload", lambda: self.driver.execute_script(
            "return Module.arguments.includes('--nosound') && Module.calledRun"))
        for address, expected in [("", [True, False, True]),
                                  ("?arg=--sound&arg=--aspect", [False, True, True]),
                                  ("?arg=--nosound&arg=--no-aspect", [True, False, True])]:
            with self.subTest(address=address):
                self.assertEqual(self.page(address), expected)
        self.choose("aspect", True)
        self.assertEqual(self.page("?arg=--no-aspect"), [True, False, True])
        self.assertEqual(self.page(), [True, True, True], "the last choice is kept")


class Offline(PageCase):
    """One visit, then the page starts with the network gone; a new build replaces the kept one whole."""
    address = "index.html"

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="brumelt-page-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        shutil.copytree(page_folder, cls.folder, dirs_exist_ok=True)
        super().setUpClass()

    def kept(self):
        """The names of the caches the page's worker keeps, once it runs."""
        wait_for("the worker", lambda: self.driver.execute_script(
            "return Module.brumelt.worker && Module.brumelt.worker.active && Module.brumelt.worker.active.state === 'activated'"))
        return self.driver.execute_async_script("caches.keys().then(arguments[0])")

    def reload(self):
        self.driver.refresh()
        wait_for("the game's start", lambda: self.frame() > 100)
        return self.driver.execute_script("return Module.brumelt.build || 'first'")

    def version(self):
        with open(os.path.join(self.folder, "sw.js")) as f:
            return next(line.split("'")[1] for line in f if line.startswith("const version"))

    def test_the_page_starts_offline_and_takes_a_new_build_whole(self):
        first = self.version()
        wait_for("the files kept", lambda: [n for n in self.kept() if n.endswith(" " + first)])
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.server.cut = True
        self.assertEqual(self.reload(), "first")
        self.driver.execute_script("Module.ccall('web_key', 'boolean', ['string', 'string'], ['Space', ' '])")
        wait_for("the game playing offline", lambda: self.frame() > 300)
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.server.cut = False
        # a rebuild: another script, then the build's last step again
        with open(os.path.join(self.folder, "index.js"), "a") as f:
            f.write("\nModule.brumelt.build = 'second';\n")
        subprocess.run(["cmake", f"-DPAGE={self.folder}", f"-DWORKER={web_sources}/sw.js",
                        "-P", f"{web_sources}/finish_page.cmake"], check=True, capture_output=True)
        second = self.version()
        self.assertNotEqual(first, second, "a new build is a new version")
        game = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")  # another page of the folder, open meanwhile
        self.driver.get(self.base + "index.html")
        wait_for("the other page's start", lambda: self.frame() > 100)
        other = self.driver.current_window_handle
        self.driver.switch_to.window(game)
        self.assertEqual(self.reload(), "first", "the page that finds the new build still runs the old one whole")
        waiting = "return Module.brumelt.worker && !!Module.brumelt.worker.waiting"
        wait_for("the new build fetched", lambda: self.driver.execute_script(waiting))
        time.sleep(1)
        self.assertTrue(self.driver.execute_script(waiting), "no taking over while another page is open")
        self.assertIn(first, " ".join(self.kept()))
        self.driver.switch_to.window(other)
        self.driver.close()
        self.driver.switch_to.window(game)
        self.assertEqual(self.reload(), "first")
        wait_for("the new build kept, the old one dropped", lambda: self.kept() == [n for n in self.kept() if n.endswith(" " + second)] != [])
        self.server.cut = True
        self.assertEqual(self.reload(), "second", "the next visit runs the new build")


if __name__ == "__main__":
    page_folder, headless_program, web_sources = sys.argv[1:4]
    why = missing_tools()
    if why:
        print(f"web page test skipped: {why}")
        sys.exit(SKIPPED)
    result = unittest.main(argv=sys.argv[:1], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
