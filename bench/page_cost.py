#!/usr/bin/env python3
"""What the game's page costs the processor against a page that only redraws
a canvas: rounds of runs in headless Chromium, one browser each, the game's
page in its first level (with its sound playing, and without a sound card)
beside a page that puts a 320 by 200 picture into a canvas of the same size
on every animation frame, alone and with a silent AudioContext running (the
browser's audio machinery that no page with sound avoids). The share of one
core is the browser's processes' processor time over the seconds measured.

    page_cost.py PAGE_FOLDER [ROUNDS] [SECONDS]
PAGE_FOLDER is build-web/brumelt (make web). Prints each series' median,
minimum and maximum and its median over the redraw-only page's, then where
each series' time went, by the browser's threads."""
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
  // #silent: an AudioContext at the game's rate looping a buffer of silence, from the first key
  if (location.hash === '#silent') window.addEventListener('keydown', () => {
    if (window.audio) return;
    const audio = window.audio = new AudioContext({ sampleRate: 22050 });
    const silence = audio.createBufferSource();
    silence.buffer = audio.createBuffer(1, 22050, 22050);
    silence.loop = true;
    silence.connect(audio.destination);
    silence.start();
  });
</script></body></html>
"""

# The browser's threads (their names, digits dropped), grouped for the breakdown.
THREADS = [("audio", ("AudioOutputDevice", "Realtime AudioWorklet", "AudioWorkerThread", "AudioThread")),
           ("gamepad polling", ("Gamepad polling",)),
           ("page's main thread", ("renderer main",)),
           ("compositing", ("Compositor", "VizCompositorThread"))]


def stat(path):
    """A /proc stat file's name field and its processor time in clock ticks (utime + stime)."""
    with open(path) as f:
        raw = f.read()
    fields = raw.rsplit(")", 1)[1].split()
    return raw[raw.index("(") + 1:raw.rindex(")")], fields, int(fields[11]) + int(fields[12])


def ticks(root):
    """Processor time in clock ticks of 'root' and every process under it, by thread name."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            children.setdefault(int(stat(f"/proc/{pid}/stat")[1][1]), []).append(int(pid))
        except OSError:
            continue  # gone meanwhile
    by_name, todo = {}, [root]
    while todo:
        pid = todo.pop()
        todo += children.get(pid, [])
        try:
            with open(f"/proc/{pid}/cmdline") as f:
                renderer = "--type=renderer" in f.read()
            for tid in os.listdir(f"/proc/{pid}/task"):
                name, _, used = stat(f"/proc/{pid}/task/{tid}/stat")
                # a main thread bears its program's name
                name = "renderer main" if renderer and tid == str(pid) else name.rstrip("0123456789")
                by_name[name] = by_name.get(name, 0) + used
        except OSError:
            continue
    return by_name


def share(address, seconds, start):
    """The browser's shares of one core over 'seconds', once 'start' has run in the page: in all
    and by group of threads."""
    with contextlib.ExitStack() as stack:
        driver = browser(stack.callback)
        driver.get(address)
        start(driver)
        root = driver.service.process.pid
        before, began = ticks(root), time.monotonic()
        time.sleep(seconds)
        after, took = ticks(root), time.monotonic() - began
        core = lambda used: 100 * used / os.sysconf("SC_CLK_TCK") / took
        used = {name: after[name] - before.get(name, 0) for name in after}
        # the kernel keeps 15 characters of a thread's name
        groups = {group: core(sum(used.get(name[:15], 0) for name in names)) for group, names in THREADS}
        return core(sum(used.values())), groups


def to_first_level(driver):
    """Keys from the browser's own input, so the page's sound starts as a player's would."""
    from selenium.webdriver.common.action_chains import ActionChains
    frame = "return Module.calledRun ? Module._web_frame() : 0"
    wait_for("the title", lambda: driver.execute_script(frame) > 100)
    ActionChains(driver).send_keys(" ").perform()
    time.sleep(6)  # the title fades out, the menu in
    ActionChains(driver).send_keys("1").perform()
    time.sleep(3)


def a_key(driver):
    from selenium.webdriver.common.action_chains import ActionChains
    time.sleep(1)
    ActionChains(driver).send_keys(" ").perform()
    wait_for("the silent AudioContext", lambda: driver.execute_script(
        "return window.audio && window.audio.state === 'running'"))
    time.sleep(1)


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
        bare = serve(stack.callback, bare)[0] + "index.html"
        series = [("game's page, first level, its sound playing", game, with_sound),
                  ("game's page, first level, no sound card", game + "?arg=--nosound", to_first_level),
                  ("redraw-only page with a silent AudioContext", bare + "#silent", a_key),
                  ("redraw-only page", bare, lambda d: time.sleep(2))]
        runs = [[] for _ in series]
        for i in range(pairs):
            for (name, address, start), shares in zip(series, runs):
                shares.append(share(address, seconds, start))
            print(f"round {i + 1}: " + ", ".join(f"{r[-1][0]:.1f}" for r in runs) + " % of a core", flush=True)
    redraw = statistics.median(total for total, _ in runs[-1])
    for (name, _, _), shares in zip(series, runs):
        totals = [total for total, _ in shares]
        median = statistics.median(totals)
        print(f"{name}: median {median:.1f} %, min {min(totals):.1f}, max {max(totals):.1f}, "
              f"{median / redraw:.2f} times the redraw-only page's median")
    print("medians by thread, % of a core: " + ", ".join(group for group, _ in THREADS))
    for (name, _, _), shares in zip(series, runs):
        print(f"  {name}: " + ", ".join(f"{statistics.median(g[group] for _, g in shares):.1f}" for group, _ in THREADS))


if __name__ == "__main__":
    main()
