#!/usr/bin/env python3
"""One class across devices, on a real WebDAV server (Apache, started by the
test on 127.0.0.1, serving the site and the class folder /kelas/5a/): two
browsers (two profiles) set up by the link play answers and send their month
files; a desktop game (the driver with --kelas) plays too; the teacher's page
"Laporan kelas" and the desktop's --report URL show all three children, each
line once. A wrong account says so on the page; the server stopped while a
device plays, then started: the lines arrive.
"""
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

import websupport
from websupport import start_browser

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'classfolder'))
import dav_server  # noqa: E402

DEVICE = '%s:%s' % dav_server.DEVICE
TEACHER_USER, TEACHER_PASSWORD = dav_server.TEACHER


def record_lines(text):
    return [line for line in text.replace('\r', '').split('\n') if line and not line.startswith('id,')]


class Device:
    """A browser of its own (a profile of its own) playing the site."""

    def __init__(self, test, name):
        self.test = test
        self.profile = tempfile.mkdtemp(prefix='numbrina-kelas-' + name.replace(' ', '') + '-')
        self.browser = start_browser(self.profile)
        self.browser.set_script_timeout(30)

    def quit(self):
        self.browser.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def state(self):
        return websupport.page_state(self.browser)

    def wait_for(self, what, condition, timeout=20.0):
        return websupport.wait_for_state(self.browser, what, condition, timeout, 0.05, self.test.fail)

    def press(self, *keys):
        from selenium.webdriver.common.action_chains import ActionChains
        chain = ActionChains(self.browser)
        for key in keys:
            chain.send_keys(key)
        chain.perform()

    def status(self):
        return self.browser.find_element('id', 'kelas-status').text

    def wait_for_status(self, pattern, timeout=40.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if re.search(pattern, self.status()):
                return self.status()
            time.sleep(0.1)
        self.test.fail('the status line never said %r; it says %r' % (pattern, self.status()))

    def record(self):
        return self.browser.execute_script(
            "return FS.analyzePath('RIWAYAT.CSV').exists ? new TextDecoder().decode(FS.readFile('RIWAYAT.CSV')) : ''")

    def play_into_a_quiz(self, url, child):
        """Opens the page at url, enters as child and stands at the first question."""
        from selenium.webdriver.common.keys import Keys
        self.browser.get(url)
        self.wait_for('the name entry', lambda s: s['active'] == 'LoginF', timeout=90)
        self.press(child, Keys.ENTER)
        self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
        self.press(Keys.ENTER)
        self.wait_for('the game window', lambda s: s['game'] is not None and s['active'] == 'GameF')
        for _ in range(300):
            self.press(Keys.ARROW_RIGHT)
            if self.state()['game']['Speech'] and self.state()['game']['Speech']['Lines']:
                break
        self.press(Keys.ENTER)
        self.wait_for('the layout menu', lambda s: s['game']['Quiz']['State'] == 1, timeout=20)
        self.press('1')
        self.wait_for('a question', lambda s: s['game']['Quiz']['State'] == 2)

    def answer(self):
        """Answers the question on the screen right and moves to the next one."""
        from selenium.webdriver.common.keys import Keys
        state = self.wait_for('a question', lambda s: s['game']['Quiz']['State'] == 2)
        self.press(str(state['game']['Quiz']['Expected']), Keys.ENTER)
        self.wait_for('BENAR', lambda s: s['game']['Quiz']['State'] == 4, timeout=5)
        self.press(' ')


class DesktopGame:
    """The native driver playing a copy of the built game's folder, its
    record sent to the class folder; a session on pipes (answers read from
    the state before they are typed)."""

    def __init__(self, native, folder, url, account_file):
        shutil.copytree(os.path.join(native, 'game'), folder, symlinks=True)
        self.process = subprocess.Popen(
            [os.path.join(native, 'numbrina-driver'), '--dir', folder, '--kelas', url, '--akun', account_file,
             '--nama', 'Komputer 3'],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            env=dict(os.environ, SDL_AUDIODRIVER='dummy', SDL_VIDEODRIVER='dummy'))

    def state(self, commands=''):
        self.process.stdin.write(commands + 'state\n')
        self.process.stdin.flush()
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError('the driver ended: ' + self.process.stderr.read())
            if line.startswith('{'):
                return json.loads(line)

    def play(self, child, answers):
        self.state('clock 43200000\ntype %s\nkey Enter\nkey Enter\n' % child)
        for _ in range(400):
            game = self.state('key Right\nframes 1\n')['game']
            if game['Speech'] and game['Speech']['Lines']:
                break
        self.state('key Enter\nframes 191\nkey 1\nframes 1\n')
        for _ in range(answers):
            quiz = self.state('frames 1\n')['game']['Quiz']
            typed = ''.join('key %s\n' % digit for digit in str(quiz['Expected']))
            self.state('ms 1500\n' + typed + 'key Enter\nkey Space\nframes 1\n')

    def end(self):
        self.process.stdin.close()
        self.process.wait(60)
        errors = self.process.stderr.read()
        self.process.stdout.close()
        self.process.stderr.close()
        return errors


class ClassAcrossDevices(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists('/usr/sbin/apache2'):
            raise unittest.SkipTest('apache2 is not installed (scripts/setup.sh --test)')
        cls.root = tempfile.mkdtemp(prefix='numbrina-kelas-server-')
        os.chmod(cls.root, 0o755)  # the server's workers may run as another user
        cls.server = dav_server.Server(os.path.join(cls.root, 'server'), websupport.ARGS.site)
        cls.server.start()
        cls.folder_url = cls.server.url + dav_server.FOLDER
        cls.devices = []

    @classmethod
    def tearDownClass(cls):
        for device in cls.devices:
            device.quit()
        cls.server.stop()
        shutil.rmtree(cls.root, ignore_errors=True)

    def link(self, account=DEVICE, name=''):
        return '%s/#kelas=%s&akun=%s%s' % (self.server.url, self.folder_url, account,
                                          '&nama=' + name if name else '')

    def files(self):
        held = {}
        for name in os.listdir(self.server.folder):
            with open(os.path.join(self.server.folder, name), encoding='utf-8') as f:
                held[name] = f.read()
        return held

    def wait_for_lines(self, record, timeout=40.0):
        """Waits until the class folder holds every line of record."""
        wanted = set(record_lines(record))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            held = set()
            for name, text in self.files().items():
                if name.endswith('.csv'):
                    held.update(record_lines(text))
            if wanted <= held:
                return
            time.sleep(0.2)
        self.fail('the folder never held %d lines' % len(wanted))

    def test_1_two_browsers_set_up_by_the_link_send_their_answers(self):
        for child, name in (('ani', 'Tablet 1'), ('budi', 'Tablet 2')):
            device = Device(self, name)
            self.devices.append(device)
            device.play_into_a_quiz(self.link(name=name.replace(' ', '%20')), child)
            self.assertEqual(device.browser.execute_script('return location.hash'), '',
                             'the account leaves the address at once')
            device.answer()
            device.answer()
            device.wait_for_status(r'^Kelas 5A · terkirim \d\d\.\d\d$')
            self.wait_for_lines(device.record())
        names = sorted(text for name, text in self.files().items() if name.endswith('-nama.txt'))
        self.assertEqual(names, ['Tablet 1\n', 'Tablet 2\n'])

    def test_2_the_server_away_keeps_the_lines_until_it_is_back(self):
        device = self.devices[0]
        self.server.stop()
        device.answer()
        device.wait_for_status('belum terkirim: tidak ada jaringan')
        self.server.start()
        device.wait_for_status(r'terkirim \d\d\.\d\d$', timeout=60)
        self.wait_for_lines(device.record())

    def test_3_a_desktop_game_sends_to_the_same_folder(self):
        account = os.path.join(self.root, 'akun')
        with open(account, 'w') as f:
            f.write(DEVICE + '\n')
        os.chmod(account, stat.S_IRUSR | stat.S_IWUSR)
        native = os.environ.get('NUMBRINA_NATIVE_TREE') or os.path.join(websupport.ARGS.source, 'build')
        game = DesktopGame(native, os.path.join(self.root, 'desktop'), self.folder_url, account)
        game.play('citra', 3)
        self.assertNotIn('class folder', game.end())
        with open(os.path.join(self.root, 'desktop', 'RIWAYAT.CSV'), encoding='utf-8') as f:
            self.wait_for_lines(f.read(), timeout=5)

    def test_4_the_teachers_page_and_the_desktop_report_show_every_child_once(self):
        every = set()
        for name, text in self.files().items():
            if name.endswith('.csv'):
                every.update(record_lines(text))
        browser = self.devices[0].browser
        browser.get(self.server.url + '/kelas.html?kelas=' + self.folder_url)
        browser.find_element('id', 'user').send_keys(TEACHER_USER)
        browser.find_element('id', 'password').send_keys(TEACHER_PASSWORD)
        browser.find_element('id', 'make').click()
        deadline = time.monotonic() + 30
        page = None
        while page is None and time.monotonic() < deadline:
            page = browser.execute_script('return window.numbrinaClassReport || null')
            time.sleep(0.1)
        self.assertIsNotNone(page, browser.find_element('id', 'note').text)
        for child in ('ANI', 'BUDI', 'CITRA'):
            self.assertIn('>' + child + '</a>', page)
        for device in ('Tablet 1', 'Tablet 2', 'Komputer 3'):
            self.assertIn(device + ' <small>', page)
        answers = sum(int(n) for n in re.findall(r'</small></td><td>[^<]*</td><td>[^<]*</td><td>(\d+)</td>', page))
        self.assertEqual(answers, len(every), 'each line once')

        # The desktop's report of the same folder.
        account = os.path.join(self.root, 'guru')
        with open(account, 'w') as f:
            f.write('%s:%s\n' % (TEACHER_USER, TEACHER_PASSWORD))
        os.chmod(account, stat.S_IRUSR | stat.S_IWUSR)
        native = os.environ.get('NUMBRINA_NATIVE_TREE') or os.path.join(websupport.ARGS.source, 'build')
        out = os.path.join(self.root, 'laporan.html')
        subprocess.run([os.path.join(native, 'numbrina'), '--report', out, self.folder_url, '--akun', account],
                       check=True, capture_output=True)
        with open(out, encoding='utf-8') as f:
            desktop = f.read()
        for child in ('ANI', 'BUDI', 'CITRA'):
            self.assertIn('>' + child + '</a>', desktop)
        self.assertEqual(
            sum(int(n) for n in re.findall(r'</small></td><td>[^<]*</td><td>[^<]*</td><td>(\d+)</td>', desktop)),
            len(every))

    def test_5_a_wrong_account_is_said_on_the_page(self):
        device = Device(self, 'salah')
        self.devices.append(device)
        device.play_into_a_quiz(self.link(account=dav_server.DEVICE[0] + ':salah'), 'dewi')
        device.answer()
        device.wait_for_status('^Kelas 5A · akun kelas ditolak$')
        device.answer()  # the game goes on
        self.assertEqual(device.state()['boxes'], [])

    def test_6_atur_kelas_sets_a_device_up_by_hand(self):
        device = Device(self, 'form')
        self.devices.append(device)
        device.browser.get(self.server.url + '/')
        device.wait_for('the name entry', lambda s: s['active'] == 'LoginF', timeout=90)
        self.assertEqual(device.status(), '')
        teacher = device.browser.find_element('id', 'kelas-report')
        self.assertFalse(teacher.is_displayed(), 'no class report before a class is set up')
        device.browser.find_element('id', 'kelas-setup').click()
        form = device.browser.find_element('id', 'kelas-form')
        user, password = dav_server.DEVICE
        # Typed keys reach the form's fields, not the game.
        for field, text in (('folder', self.folder_url), ('user', user), ('password', password), ('name', 'Tablet 9')):
            form.find_element('name', field).send_keys(text)
        form.find_element('css selector', 'button[value=save]').click()
        device.wait_for_status('^Kelas 5A$', timeout=5)
        self.assertTrue(teacher.is_displayed())
        self.assertEqual(device.state()['windows']['LoginF']['visible'], True)
        device.play_into_a_quiz(self.server.url + '/', 'eko')
        device.answer()
        device.wait_for_status(r'^Kelas 5A · terkirim \d\d\.\d\d$')
        self.wait_for_lines(device.record())
        self.assertIn('Tablet 9\n', self.files().values())


if __name__ == '__main__':
    sys.exit(websupport.main(__doc__))
