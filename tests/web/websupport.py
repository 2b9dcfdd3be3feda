"""What the browser tests of the web edition share: the site served on
127.0.0.1, headless Chromium through chromedriver, a test case with the page's
state and key helpers, and the main function that builds the site (once, see
CMakeLists.txt) and runs one file's tests. Exit code 77 means Chromium could
not start at all.
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SKIPPED = 77
ARGS = None


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript'}

    def log_message(self, *args):
        pass


class Site:
    """The site served on 127.0.0.1 at a free port; stop() takes it offline."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def build_site():
    started = time.monotonic()
    subprocess.run(['bash', os.path.join(ARGS.source, 'scripts', 'web.sh'), '--web-only'], check=True)
    print('web build: %.1f s' % (time.monotonic() - started), flush=True)


def start_browser(profile):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as error:
        print('python3-selenium is missing (scripts/setup.sh --test installs it): %s' % error)
        sys.exit(1)
    options = webdriver.ChromeOptions()
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                     '--window-size=1100,900', '--autoplay-policy=no-user-gesture-required',
                     '--user-data-dir=' + profile):
        options.add_argument(argument)
    chromium = shutil.which('chromium')
    if chromium:
        options.binary_location = chromium
    driver_path = shutil.which('chromedriver')
    try:
        service = Service(driver_path) if driver_path else Service()
        return webdriver.Chrome(service=service, options=options)
    except Exception as error:  # no browser, no driver, or it cannot start here
        print('SKIP: Chromium cannot start: %s' % str(error).splitlines()[0])
        sys.exit(SKIPPED)


def page_state(browser):
    """The program's state as the driver prints it, or None before it runs."""
    text = browser.execute_script('return window.Module && Module.numbrinaState ? Module.numbrinaState() : null')
    return json.loads(text) if text else None


def wait_for_state(browser, what, condition, timeout, interval, fail):
    """Polls the page's state until condition(state) holds and returns that
    state; calls fail with what was waited for and the last state otherwise."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = page_state(browser)
            if last is not None and condition(last):
                return last
        except (KeyError, TypeError, IndexError):
            pass
        time.sleep(interval)
    fail('timed out waiting for %s; last state: %s' % (what, json.dumps(last)[:1500]))


class PageTest(unittest.TestCase):
    """A browser of its own (a fresh profile) and the site, for one class's tests."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix='numbrina-web-')
        cls.site = Site(ARGS.site)
        cls.browser = start_browser(cls.profile)
        cls.browser.set_script_timeout(30)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.site.stop()
        shutil.rmtree(cls.profile, ignore_errors=True)

    # --- helpers ---------------------------------------------------------------

    def state(self):
        return page_state(self.browser)

    def wait_for(self, what, condition, timeout=15.0):
        """Polls the state until condition(state) holds; returns that state."""
        return wait_for_state(self.browser, what, condition, timeout, 0.02, self.fail)

    def first_frame_ms(self):
        """When the program drew its first frame on this page, in ms from the page's start."""
        return self.browser.execute_script(
            "const marks = performance.getEntriesByName('numbrina-first-frame'); return marks.length ? marks[0].startTime : null")

    def print_load(self, what, seen, budget):
        """Prints the time to the name entry as the test saw it (seen, ms) and
        when its first frame was drawn, which the test sees a poll later."""
        frame = self.first_frame_ms()
        self.assertIsNotNone(frame, 'the page marks its first frame')
        self.assertLessEqual(frame, seen)
        print('budget: %s %.0f ms, its first frame drawn at %.0f ms (budget < %d)' % (what, seen, frame, budget), flush=True)

    def open_page(self, query=''):
        self.browser.get(self.site.url + query)

    def actions(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.browser)

    def press(self, *keys):
        chain = self.actions()
        for key in keys:
            chain.send_keys(key)
        chain.perform()

    def hold(self, key, seconds):
        self.actions().key_down(key).perform()
        time.sleep(seconds)
        self.actions().key_up(key).perform()

    def keys(self):
        from selenium.webdriver.common.keys import Keys
        return Keys

    # --- screens and touch (Chrome's device emulation) ---------------------------

    def emulate(self, width, height, touch, ratio=1):
        """A screen of width x height CSS px, ratio device pixels each, touched or not."""
        self.browser.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': touch})
        self.browser.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {
            'enabled': touch, 'maxTouchPoints': 5 if touch else 1})

    def stop_emulating(self):
        self.browser.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        self.browser.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})

    def css_box(self, left, top, width, height):
        """A rectangle of the desktop (game pixels) as shown on the page, in CSS px."""
        return self.browser.execute_script('''
            const [left, top, width, height] = arguments;
            const canvas = document.getElementById('canvas'), view = Module.numbrinaView;
            const box = canvas.getBoundingClientRect(), scale = box.width / canvas.width;
            return { left: box.left + (left - view.left) * scale, top: box.top + (top - view.top) * scale,
                     width: width * scale, height: height * scale };''', left, top, width, height)

    def client_point(self, window, x, y):
        """Where a point of a window's client area (game pixels) is on the page, in CSS px."""
        frame = self.state()['windows'][window]
        box = self.css_box(frame['left'] + 4 + x, frame['top'] + 24 + y, 0, 0)
        return box['left'], box['top']

    def touch(self, x, y, seconds=0.0):
        """A finger down at (x, y) CSS px, held, and lifted."""
        self.browser.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
        if seconds:
            time.sleep(seconds)
        self.browser.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def canvas_colours(self):
        """How many different colours the canvas shows (a blank canvas has one)."""
        return self.browser.execute_script('''
            const c = document.getElementById('canvas');
            const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const seen = new Set();
            for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
            return seen.size;''')

    def artifact(self, name):
        """A screenshot of the page, kept with the test's output."""
        path = os.path.join(ARGS.artifacts, name)
        self.browser.save_screenshot(path)
        return path

    def save_canvas(self, name):
        path = os.path.join(ARGS.artifacts, name)
        self.browser.find_element('id', 'canvas').screenshot(path)
        return path

    def walk_to_a_door(self, walk):
        """Walks right a step at a time (walk()) until the bubble of a door shows."""
        for _ in range(200):
            walk()
            state = self.state()
            if state['game']['Speech'] and state['game']['Speech']['Lines']:
                return state
        self.fail('no door reached: %s' % json.dumps(self.state()['game'])[:800])


def site_sizes():
    total = compressed = 0
    for name in sorted(os.listdir(ARGS.site)):
        if name.endswith('.gz'):
            continue
        path = os.path.join(ARGS.site, name)
        size = os.path.getsize(path)
        packed = os.path.getsize(path + '.gz') if os.path.exists(path + '.gz') else size
        total += size
        compressed += packed
        print('  site: %-22s %9d bytes, %9d compressed' % (name, size, packed))
    print('budget: site transfer size %.2f MB, %.2f MB compressed (budget <= 4 MB)'
          % (total / 1e6, compressed / 1e6), flush=True)


def main(module_doc):
    """Runs the calling file's tests (or builds the site alone with --build-only)."""
    global ARGS
    parser = argparse.ArgumentParser(description=module_doc)
    parser.add_argument('--source', required=True)
    parser.add_argument('--site', required=True)
    parser.add_argument('--artifacts', default=tempfile.gettempdir())
    parser.add_argument('--build-only', action='store_true')
    ARGS, rest = parser.parse_known_args()
    if shutil.which('chromium') is None and shutil.which('chromedriver') is None:
        print('SKIP: Chromium is not installed')
        return SKIPPED
    if ARGS.build_only:
        build_site()
        site_sizes()
        return 0
    program = unittest.main(module='__main__', argv=[sys.argv[0], '-v'] + rest, exit=False, failfast=True)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main(__doc__))
