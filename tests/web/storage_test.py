#!/usr/bin/env python3
"""The web edition keeps every score, plays in one tab at a time and always
starts: the site served with its pre-compressed files (as nginx's gzip_static
does); a reload in the middle of a quiz or just after an answer; the page
frozen while the program waits; the browser's storage full; a second tab and
its take-over, which plays on with every answer of the first; two copies of
the site on one host; a repeat visit offline and with a server that accepts
connections and never answers; the page opened from file://. The budgets
(first visit's transfer, page load to the name entry, repeat visits) are
printed, not asserted.
"""
import email.utils
import functools
import http.server
import os
import re
import shutil
import tempfile
import socket
import sys
import threading
import time

import websupport
from websupport import PageTest, QuietHandler

# The names of the record's lines in the page's working folder: what the game
# read from the storage at its start, and wrote since.
RECORD_NAMES = '''
    if (!FS.analyzePath('/data/RIWAYAT.CSV').exists) return [];
    const text = new TextDecoder().decode(FS.readFile('/data/RIWAYAT.CSV'));
    return text.split('\\r\\n').slice(1).filter((line) => line).map((line) => line.split(',')[3]);'''


class CompressedHandler(QuietHandler):
    """Sends NAME.gz for NAME with Content-Encoding when the browser accepts
    gzip; serves the site under every folder the server names (/kelas5/...);
    counts the bytes of the bodies it sends."""

    def translate_path(self, path):
        for folder in self.server.folders:
            if path.startswith(folder):
                path = '/' + path[len(folder):]
                break
        return super().translate_path(path)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?')[0].endswith('/'):
                return super().send_head()  # its redirection to the folder
            path = os.path.join(path, 'index.html')
        compressed = path + '.gz'
        if 'gzip' not in self.headers.get('Accept-Encoding', '') or not os.path.isfile(compressed):
            return super().send_head()
        modified = int(os.path.getmtime(compressed))
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(email.utils.parsedate_to_datetime(since).timestamp()) >= modified:
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        source = open(compressed, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(os.path.getsize(compressed)))
        self.send_header('Last-Modified', self.date_time_string(modified))
        self.end_headers()
        self.server.compressed.add(os.path.basename(path))
        return source

    def copyfile(self, source, outputfile):
        before = source.tell()
        super().copyfile(source, outputfile)
        with self.server.lock:
            self.server.sent += source.tell() - before


class CompressedSite:
    """The site on 127.0.0.1 at a port kept across stop() and serve() again;
    hang() puts a server there that accepts connections and never answers."""

    def __init__(self, folder, folders=()):
        self.folder = folder
        self.folders = tuple(folders)
        self.port = 0
        self.server = None
        self.hanging = None
        self.held = []
        self.serve()
        self.url = 'http://127.0.0.1:%d/' % self.port

    def serve(self):
        handler = functools.partial(CompressedHandler, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', self.port), handler)
        self.server.folders = self.folders
        self.server.sent = 0
        self.server.compressed = set()
        self.server.lock = threading.Lock()
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None
        if self.hanging:
            self.hanging.close()
            self.hanging = None
            for connection in self.held:
                connection.close()
            self.held = []

    def hang(self):
        self.stop()
        self.hanging = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.hanging.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.hanging.bind(('127.0.0.1', self.port))
        self.hanging.listen(64)

        def accept(listener):
            while True:
                try:
                    connection, _ = listener.accept()
                except OSError:
                    return
                self.held.append(connection)

        threading.Thread(target=accept, args=(self.hanging,), daemon=True).start()


class SiteTest(PageTest):
    """A PageTest whose site sends its pre-compressed files."""
    folders = ()

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site.stop()
        cls.site = CompressedSite(websupport.ARGS.site, cls.folders)

    def name_entry(self, what, timeout=20.0):
        return self.wait_for(what, lambda s: s['active'] == 'LoginF', timeout=timeout)

    def ms_to_name_entry(self, what, timeout=20.0):
        self.name_entry(what, timeout)
        return self.browser.execute_script('return performance.now()')

    def players(self, state):
        return {p['Name'].upper(): p['Score'] for p in state['roster']['players']}

    def new_player(self, name):
        self.press(name, self.keys().ENTER)
        return self.wait_for('the main screen', lambda s: s['active'] == 'MainF')

    def answers(self, state, name):
        """The child's right answers in the roster and their lines in the record."""
        correct = {p['Name'].upper(): p['Correct'] for p in state['roster']['players']}.get(name)
        return correct, self.browser.execute_script(RECORD_NAMES).count(name)

    def to_a_question(self):
        """From the main screen: into the game, to a door, to its first question."""
        self.press(self.keys().ENTER)
        self.wait_for('the game window', lambda s: s['game'] is not None and s['active'] == 'GameF')
        right = self.keys().ARROW_RIGHT
        self.walk_to_a_door(lambda: self.press(right))
        self.press(self.keys().ENTER)
        self.wait_for('the layout menu', lambda s: s['game']['Mode'] == 1 and s['game']['Quiz']['State'] == 1)
        self.press('2')
        return self.wait_for('a question', lambda s: s['game']['Quiz']['State'] == 3)

    def answer(self, question):
        """Answers the question right; returns the BENAR screen's state."""
        self.press(str(question['game']['Quiz']['Expected']), self.keys().ENTER)
        return self.wait_for('BENAR', lambda s: s['game']['Quiz']['State'] == 4, timeout=5)

    def next_question(self):
        """From the BENAR screen: a key until the next question shows."""
        for _ in range(20):
            self.press(' ')
            deadline = time.monotonic() + 0.5
            while time.monotonic() < deadline:
                state = self.state()
                if state['game']['Quiz']['State'] == 3:
                    return state
                time.sleep(0.02)
        self.fail('no next question: %s' % self.state()['game'])

    def end_the_long_way(self):
        """From the main screen: Esc and Yes end the game."""
        self.press(self.keys().ESCAPE)
        self.wait_for('the question', lambda s: any('Selesai' in b for b in s['boxes']))
        self.press('y')
        self.wait_for('the end of the game', lambda s: s['ended'])

    def service_worker_ready(self):
        """Waits until the service worker controls the page and keeps this build."""
        return self.browser.execute_async_script('''
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then(async () => {
              for (let i = 0; i < 400 && !navigator.serviceWorker.controller; ++i)
                await new Promise((r) => setTimeout(r, 25));
              const names = await caches.keys();
              done(names.filter((n) => n.endsWith(':' + Module.numbrinaBuild)));
            });''')


class Loading(SiteTest):
    """The first visit, with its progress and transfer; the visits after it
    start from the kept copy whatever the network does."""

    def test_1_progress_shows_bytes_loaded_of_the_total(self):
        # A slow line: the bar is seen on its way.
        self.browser.execute_cdp_cmd('Network.enable', {})
        self.browser.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 20, 'downloadThroughput': 1_000_000, 'uploadThroughput': 1_000_000})
        try:
            self.open_page('?slow')
            seen = ''
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and not (re.search(r'\d,\d dari', seen) and '0,0 dari' not in seen):
                seen = self.browser.execute_script("return document.getElementById('status-text').textContent")
                time.sleep(0.05)
            self.assertRegex(seen, r'^Memuat permainan\u2026 \d+,\d dari \d+,\d MB$')
            self.name_entry('the name entry after a slow load', timeout=60)
            self.assertFalse(self.browser.find_element('id', 'status').is_displayed())
        finally:
            self.browser.execute_cdp_cmd('Network.emulateNetworkConditions', {
                'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})

    def test_2_a_first_visit_loads_the_compressed_files(self):
        # A fresh browser: nothing kept from the slow visit.
        self.browser.quit()
        type(self).browser = websupport.start_browser(self.profile + '-fresh')
        self.browser.set_script_timeout(30)
        self.site.server.sent = 0
        self.open_page()
        loaded = self.ms_to_name_entry('the name entry')
        self.assertTrue(self.service_worker_ready(), 'this build is kept for the next visits')
        sent = self.site.server.sent
        print('budget: first visit transfer %.2f MB with the compressed files (budget <= 4 MB)' % (sent / 1e6))
        self.print_load('page load to the name entry', loaded, 1000)
        self.assertTrue({'numbrina.wasm', 'numbrina.data', 'numbrina.js'} <= self.site.server.compressed,
                        self.site.server.compressed)

    def test_3_a_repeat_visit_starts_from_the_kept_copy(self):
        cases = [('online', lambda: None), ('offline', self.site.stop), ('hanging network', self.site.hang)]
        for network, make in cases:
            with self.subTest(network=network):
                make()
                self.open_page()
                loaded = self.ms_to_name_entry('the name entry (%s)' % network, timeout=10)
                self.print_load('repeat visit to the name entry, %s:' % network, loaded, 500)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.profile + '-fresh', ignore_errors=True)


class Updating(SiteTest):
    """A new build on the server is fetched in the background and used from
    the next start; the copy of the old one is removed."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='numbrina-site-')
        shutil.copytree(websupport.ARGS.site, cls.folder, dirs_exist_ok=True)
        super().setUpClass()
        cls.site.stop()
        cls.site = CompressedSite(cls.folder)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def kept_builds(self):
        return self.browser.execute_async_script('''
            const done = arguments[arguments.length - 1];
            caches.keys().then((names) => done(names.map((name) => name.split(':').pop())));''')

    def publish_build(self, old, new):
        """The site's files naming the build, as a new build would make them."""
        for name in ('sw.js', 'loader.js'):
            path = os.path.join(self.folder, name)
            with open(path, encoding='utf-8') as file:
                text = file.read()
            self.assertIn(old, text)
            with open(path, 'w', encoding='utf-8') as file:
                file.write(text.replace(old, new))
            os.remove(path + '.gz')

    def test_a_new_build_is_used_from_the_next_start(self):
        self.open_page()
        self.name_entry('the first visit')
        self.service_worker_ready()
        old = self.browser.execute_script('return Module.numbrinaBuild')
        self.assertEqual(self.kept_builds(), [old])
        self.publish_build(old, 'next-build')
        self.open_page()
        self.name_entry('the visit after the new build')
        self.assertEqual(self.browser.execute_script('return Module.numbrinaBuild'), old, 'started at once from the copy')
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.kept_builds() != ['next-build']:
            time.sleep(0.1)
        self.assertEqual(self.kept_builds(), ['next-build'], 'the new build kept, the old one removed')
        self.open_page()
        self.name_entry('the next start')
        self.assertEqual(self.browser.execute_script('return Module.numbrinaBuild'), 'next-build')


class CannotRun(SiteTest):
    """Where the page cannot run, it says why and what to do."""

    # What the browser lacks (a script run before the page's own), and words of the notice.
    CASES = [
        ('no WebAssembly', 'delete window.WebAssembly;', 'WebAssembly'),
        ('no IndexedDB', "Object.defineProperty(window, 'indexedDB', { value: undefined });", 'menolak menyimpan'),
        ('storage refused', "IDBFactory.prototype.open = () => { throw new DOMException('refused', 'SecurityError'); };",
         'menolak menyimpan'),
    ]

    def notice_text(self):
        deadline = time.monotonic() + 20
        notice = self.browser.find_element('id', 'notice')
        while time.monotonic() < deadline and not notice.is_displayed():
            time.sleep(0.05)
        return notice.text if notice.is_displayed() else ''

    def test_a_browser_lacking_what_the_game_needs(self):
        for what, script, words in self.CASES:
            with self.subTest(what=what):
                added = self.browser.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': script})
                try:
                    self.open_page()
                    self.assertIn(words, self.notice_text(), (self.browser.execute_script(
                        "return [document.body.className, document.getElementById('status-text').textContent]"),
                        self.browser.get_log('browser')))
                    self.assertIsNone(self.state(), 'the game does not start')
                finally:
                    self.browser.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                                                 {'identifier': added['identifier']})

    def test_a_page_opened_from_a_file(self):
        self.browser.get('file://' + os.path.abspath(os.path.join(websupport.ARGS.site, 'index.html')))
        text = self.notice_text()
        self.assertIn('file://', text)
        self.assertIn('http://127.0.0.1:8080/', text)


class Saving(SiteTest):
    """No score is lost: a reload in the middle of a quiz, the page frozen."""

    def answer_right(self):
        """From the name entry's main screen: into the game, to a door, a right answer."""
        return self.answer(self.to_a_question())

    def stored_times(self):
        """Each stored file's time in the site's IndexedDB."""
        return self.browser.execute_async_script('''
            const done = arguments[arguments.length - 1];
            const open = indexedDB.open(Module.numbrinaStore);
            open.onsuccess = () => {
              const files = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
              const times = {};
              files.openCursor().onsuccess = (event) => {
                const cursor = event.target.result;
                if (!cursor) { open.result.close(); return done(times); }
                times[cursor.key] = cursor.value.timestamp.getTime();
                cursor.continue();
              };
            };
            open.onerror = () => done(null);''')

    def test_1_a_reload_in_the_middle_of_a_quiz_keeps_the_score_and_the_new_player(self):
        self.open_page()
        self.name_entry('the name entry')
        self.new_player('dewi')
        state = self.answer_right()
        score = self.players(state)['DEWI']
        self.assertGreater(score, 0)
        self.open_page()
        state = self.name_entry('the name entry after the reload')
        self.assertEqual(self.players(state).get('DEWI'), score, self.players(state))

    def test_3_a_reload_just_after_an_answer_keeps_its_score_and_its_record_line_together(self):
        for delay in (0, 10, 20, 40):
            with self.subTest(delay=delay):
                self.open_page()
                self.name_entry('the name entry')
                self.new_player('dewi')
                question = self.to_a_question()
                before = self.answers(question, 'DEWI')
                # The reload, timed from the BENAR screen as the page sees it.
                self.browser.execute_script('''
                    const delay = arguments[0];
                    const watch = setInterval(() => {
                      if (JSON.parse(Module.numbrinaState()).game.Quiz.State !== 4) return;
                      clearInterval(watch);
                      setTimeout(() => location.reload(), delay);
                    }, 1);''', delay)
                self.press(str(question['game']['Quiz']['Expected']), self.keys().ENTER)
                after = self.answers(self.name_entry('the name entry after the reload'), 'DEWI')
                self.assertIn(after, (before, (before[0] + 1, before[1] + 1)), 'both or neither')

    def test_2_the_page_frozen_while_the_program_waits_rewrites_nothing_and_play_goes_on(self):
        self.open_page()
        self.name_entry('the name entry')
        self.new_player('eka')
        self.press(self.keys().ENTER)
        start = self.wait_for('the game window', lambda s: s['game'] is not None)['game']['Scroller']
        # The new player's write settled: the stored times stay as they are.
        before = self.stored_times()
        for _ in range(50):
            time.sleep(0.3)
            settled, before = before, self.stored_times()
            if settled == before:
                break
        # Hidden and frozen, then shown again, as a browser does with a page in
        # the background: the events the page gets, while the program waits.
        self.browser.execute_script('''
            Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
            document.dispatchEvent(new Event('freeze'));''')
        time.sleep(0.2)
        self.browser.execute_script('''
            document.dispatchEvent(new Event('resume'));
            delete document.visibilityState;
            document.dispatchEvent(new Event('visibilitychange'));''')
        # The scores and the record were stored with the new player; what did
        # not change since is not written again.
        time.sleep(1.0)
        self.assertEqual(self.stored_times(), before)
        self.hold(self.keys().ARROW_RIGHT, 1.0)
        moved = self.wait_for('a step', lambda s: s['game']['Scroller'] != start)['game']['Scroller']
        self.assertNotEqual(moved, start)
        failures = [e['message'] for e in self.browser.get_log('browser') if 'cannot be s' in e['message']]
        self.assertEqual(failures, [], 'every save succeeded')


class FullStorage(SiteTest):
    """The browser refusing to store more (its quota reached): said once,
    play goes on, and every answer is stored once there is room again, with
    everything stored before."""

    def quota(self, size=None):
        """The site's storage quota (none: the browser's own again)."""
        params = {'origin': self.site.url.rstrip('/')}
        if size is not None:
            params['quotaSize'] = size
        self.browser.execute_cdp_cmd('Storage.overrideQuotaForOrigin', params)

    def refuses(self):
        """Whether the browser refuses a write of the site now (to a database of the test's own)."""
        return self.browser.execute_async_script('''
            const done = arguments[arguments.length - 1];
            const open = indexedDB.open('numbrina-test-probe');
            open.onupgradeneeded = () => open.result.createObjectStore('probe');
            open.onerror = () => done(true);
            open.onsuccess = () => {
              const transaction = open.result.transaction('probe', 'readwrite');
              transaction.objectStore('probe').put(new Uint8Array(100), 'probe');
              transaction.oncomplete = () => { open.result.close(); done(false); };
              transaction.onabort = () => { open.result.close(); done(true); };
            };''')

    def notice(self):
        notice = self.browser.find_element('id', 'notice')
        return notice.text if notice.is_displayed() else ''

    def test_a_full_storage_is_said_once_and_play_goes_on(self):
        self.open_page()
        self.name_entry('the name entry')
        self.new_player('fani')
        self.answer(self.to_a_question())
        question = self.next_question()
        self.quota(1)
        try:
            # The browser goes by the free space it found for a while.
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and not self.refuses():
                time.sleep(0.5)
            self.assertTrue(self.refuses(), 'the browser refuses to store more')
            self.answer(question)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and not self.notice():
                time.sleep(0.05)
            self.assertIn('Penyimpanan penuh', self.notice())
            self.assertIn('nilai belum tersimpan', self.notice())
            self.browser.find_element('id', 'notice-button').click()
            self.assertEqual(self.notice(), '')
            self.answer(self.next_question())
            question = self.next_question()
            self.assertEqual(self.notice(), '', 'said once')
        finally:
            self.quota()
        self.answer(question)
        self.next_question()
        self.open_page()
        state = self.name_entry('the name entry after the reload')
        self.assertEqual(self.answers(state, 'FANI'), (4, 4), 'the roster and the record hold every answer')


class OneTab(SiteTest):
    """One game per browser and site: a second tab is told, and may take over;
    with the browser's locks, and with the tabs' channel alone (a page not
    served over HTTPS has no locks)."""

    WITHOUT_LOCKS = 'delete Navigator.prototype.locks;'

    def notice(self):
        notice = self.browser.find_element('id', 'notice')
        return notice.text if notice.is_displayed() else ''

    def open_tab_page(self, scripts):
        if scripts:
            self.browser.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': scripts})
        self.open_page()

    def test_a_second_tab_is_told_and_takes_over_and_enter_plays_again(self):
        first = self.browser.current_window_handle
        for way, scripts in (('locks', ''), ('channel', self.WITHOUT_LOCKS)):
            with self.subTest(way=way):
                self.open_tab_page(scripts)
                self.name_entry('the first tab')
                self.assertEqual(self.browser.execute_script('return !!navigator.locks'), not scripts)
                self.browser.switch_to.new_window('tab')
                second = self.browser.current_window_handle
                self.open_tab_page(scripts)
                deadline = time.monotonic() + 15
                while time.monotonic() < deadline and 'tab lain' not in self.notice():
                    time.sleep(0.05)
                self.assertIn('sudah terbuka di tab lain', self.notice())
                self.assertIsNone(self.state(), 'the second tab waits')
                self.browser.find_element('id', 'notice-button').click()
                self.name_entry('the game in the second tab')

                self.browser.switch_to.window(first)
                self.wait_for('the first tab ended', lambda s: s['ended'])
                ended = self.browser.find_element('id', 'ended')
                self.assertTrue(ended.is_displayed())
                self.assertIn('tab lain', ended.text)
                self.assertEqual(self.browser.execute_script('return document.activeElement.id'), 'again')
                # Enter on the focused button plays here again: the second tab gives way.
                self.press(self.keys().ENTER)
                self.name_entry('the game back in the first tab')
                self.browser.switch_to.window(second)
                self.wait_for('the second tab ended', lambda s: s['ended'])
                self.browser.close()
                self.browser.switch_to.window(first)


class TakingOver(SiteTest):
    """A tab opened while another plays, taking over by its button or when the
    first closes, plays on with every answer the first stored meanwhile."""

    def test_the_tab_taking_over_keeps_every_answer_of_the_first(self):
        for way, name in (('Main di sini saja', 'GITA'), ('the first tab closed', 'HANA')):
            with self.subTest(way=way):
                first = self.browser.current_window_handle
                self.open_page()
                self.name_entry('the first tab')
                self.new_player(name.lower())
                self.answer(self.to_a_question())
                self.browser.switch_to.new_window('tab')
                second = self.browser.current_window_handle
                self.open_page()
                deadline = time.monotonic() + 15
                while time.monotonic() < deadline and not self.browser.find_element('id', 'notice').is_displayed():
                    time.sleep(0.05)
                # The first tab plays on meanwhile.
                self.browser.switch_to.window(first)
                for _ in range(2):
                    self.answer(self.next_question())
                if way == 'Main di sini saja':
                    self.browser.switch_to.window(second)
                    self.browser.find_element('id', 'notice-button').click()
                    self.browser.switch_to.window(first)
                    self.wait_for('the first tab ended', lambda s: s['ended'])
                self.browser.close()
                self.browser.switch_to.window(second)
                self.name_entry('the game in the second tab')
                state = self.new_player(name.lower())
                self.assertEqual(self.answers(state, name), (3, 3), 'read after the first tab stored')
                self.answer(self.to_a_question())
                self.open_page()
                state = self.name_entry('the second tab reloaded')
                self.assertEqual(self.answers(state, name), (4, 4), 'every answer of both tabs stored')


class TwoSites(SiteTest):
    """Two copies of the site on one host keep their own tables."""
    folders = ('/kelas5/', '/kelas6/')

    def test_each_copy_keeps_its_own_players(self):
        for folder, name in (('kelas5/', 'ANI'), ('kelas6/', 'BIMA')):
            self.open_page(folder)
            self.name_entry('the name entry of /%s' % folder)
            self.new_player(name.lower())
            self.end_the_long_way()
        for folder, own, other in (('kelas5/', 'ANI', 'BIMA'), ('kelas6/', 'BIMA', 'ANI')):
            with self.subTest(folder=folder):
                self.open_page(folder)
                players = self.players(self.name_entry('the name entry of /%s again' % folder))
                self.assertIn(own, players)
                self.assertNotIn(other, players)


if __name__ == '__main__':
    sys.exit(websupport.main(__doc__))
