#!/usr/bin/env python3
"""What the game's page costs the processor against a page that only redraws
a canvas: rounds of runs in headless Chromium, one browser each, the game's
page in its first level (with its sound playing, and without a sound card)
beside a page that puts a 320 by 200 picture into a canvas of the same size
on every animation frame. The share of one core is the browser's
processes' processor time over the seconds measured.

    page_cost.py PAGE_FOLDER [ROUNDS] [SECONDS]
PAGE_FOLDER is build-web/brumelt (make web). Prints each series' median,
minimum and maximum and its median over the redraw-only page's."""
import contextlib
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from chromium import browser, serve, wait_for  # noqa: E402

BARE_PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><style>
  html, body { margin: 0; height: 100%; background: #000; }
  body { display: flex; align-items: center; justify-content: center; }
  canvas { width: min(100vw, calc(100vh * 4 / 3)); aspect-ratio: 4 / 3; image-rendering: pixelated; }
</style></head><body><canvas width="320" height="200"></canvas><script>
  const context = document.querySelector('canvas').getContext('2d');
  const picture = new ImageData(320, 200);
  let frame = 0;
  const draw = () => {
    picture.data.fill(frame++ & 255);
    context.putImageData(picture, 0, 0);
    requestAnimationFrame(draw);
  };
  requestAnimationFrame(draw);
</script></body></html>
"""


def ticks(root):
    """Processor time in clock ticks of 'root' and every process under it."""
    children, own = {}, {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # gone meanwhile
        children.setdefault(int(fields[1]), []).append(int(pid))
        own[int(pid)] = int(fields[11]) + int(fields[12])  # utime, stime
    total, todo = 0, [root]
    while todo:
        pid = todo.pop()
        total += own.get(pid, 0)
        todo += children.get(pid, [])
    return total


def share(address, seconds, start):
    """The browser's share of one core over 'seconds', once 'start' has run in the page."""
    with contextlib.ExitStack() as stack:
        driver = browser(stack.callback)
        driver.get(address)
        start(driver)
        root = driver.service.process.pid
        before, began = ticks(root), time.monotonic()
        time.sleep(seconds)
        used, took = ticks(root) - before, time.monotonic() - began
        return 100 * used / os.sysconf("SC_CLK_TCK") / took


def to_first_level(driver):
    """Keys from the browser's own input, so the page's sound starts as a player's would."""
    from selenium.webdriver.common.action_chains import ActionChains
    frame = "return Module.calledRun ? Module._web_frame() : 0"
    wait_for("the title", lambda: driver.execute_script(frame) > 100)
    ActionChains(driver).send_keys(" ").perform()
    time.sleep(6)  # the title fades out, the menu in
    ActionChains(driver).send_keys("1").perform()
    time.sleep(3)


def with_sound(driver):
    to_first_level(driver)
    wait_for("the page's sound", lambda: driver.execute_script("return Module.brumelt.soundBlocks > 0"))


def main():
    folder = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    with contextlib.ExitStack() as stack, tempfile.TemporaryDirectory() as bare:
        with open(os.path.join(bare, "index.html"), "w") as f:
            f.write(BARE_PAGE)
        game = serve(stack.callback, folder)[0] + "index.html"
        series = [("game's page, first level, its sound playing", game, with_sound),
                  ("game's page, first level, no sound card", game + "?arg=--nosound", to_first_level),
                  ("redraw-only page", serve(stack.callback, bare)[0] + "index.html", lambda d: time.sleep(2))]
        runs = [[] for _ in series]
        for i in range(pairs):
            for (name, address, start), shares in zip(series, runs):
                shares.append(share(address, seconds, start))
            print(f"round {i + 1}: " + ", ".join(f"{r[-1]:.1f}" for r in runs) + " % of a core", flush=True)
    redraw = statistics.median(runs[-1])
    for (name, _, _), shares in zip(series, runs):
        median = statistics.median(shares)
        print(f"{name}: median {median:.1f} %, min {min(shares):.1f}, max {max(shares):.1f}, "
              f"{median / redraw:.2f} times the redraw-only page's median")


if __name__ == "__main__":
    main()
