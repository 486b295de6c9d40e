"""Headless Chromium and a web server on this machine, for the page's test
and its cost figure; what they start, on_close(function, *args) stops."""
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time


def wait_for(what, check, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def serve(on_close, folder):
    """A web server for 'folder' on a free port of this machine, stopped by on_close;
    with its 'cut' set it refuses every request, as a network that is gone."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def send_head(self):
            if server.cut:
                self.send_error(503)
                return None
            return super().send_head()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    server.cut = False
    threading.Thread(target=server.serve_forever, daemon=True).start()
    on_close(server.shutdown)
    return f"http://127.0.0.1:{server.server_address[1]}/", server


def browser(on_close, size="1024,800", touch=False):
    """Headless Chromium with a new empty profile, closed by on_close;
    with 'touch', a touch screen and no mouse from the first page on."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    # cleanups run even when the set-up fails half way, so no browser outlives the test
    profile = tempfile.mkdtemp(prefix="brumelt-web-")
    on_close(shutil.rmtree, profile, ignore_errors=True)
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--window-size={size}", f"--user-data-dir={profile}"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    on_close(driver.quit)
    driver.set_script_timeout(30)
    if touch:
        w, h = map(int, size.split(","))
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": w, "height": h, "deviceScaleFactor": 3, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return driver


def shown_keys(driver):
    """The labels of the page's keys on screen that the page shows now, whether or not the panel is out."""
    return driver.execute_script(
        "return [...document.querySelectorAll('#keys button')].filter(b => !b.hidden).map(b => b.textContent)")
