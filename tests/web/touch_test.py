#!/usr/bin/env python3
"""The web edition under a child's fingers, in headless Chromium with touch
emulated: a tap on a row of the score table selects it, a finger held right of
the child walks right and a tap on the child at a door goes in; the words for
screen readers hold the box on the screen now, never the boxes closed before;
every state of the page (loading, another tab playing, taken over, ended, a
failed load) stands alone with no key of the strip shown or under its words.
"""
import json
import sys
import time

import websupport
from websupport import PageTest

PHONE = (390, 844, True, 3)
PHONE_LANDSCAPE = (844, 390, True, 3)

# The child's figure in the game window's client area (60 x 75 at 160, 225).
CHILD = (160, 225, 220, 300)


class Touch(PageTest):
    """A phone held upright; each test opens the page afresh."""

    def setUp(self):
        self.emulate(*PHONE)

    def tearDown(self):
        self.stop_emulating()

    def name_entry(self):
        self.open_page()
        self.wait_for('the name entry', lambda s: s['active'] == 'LoginF')

    def to_main_screen(self, name):
        self.name_entry()
        self.press(name, self.keys().ENTER)
        return self.wait_for('the main screen', lambda s: s['active'] == 'MainF')

    def words(self):
        return self.browser.find_element('id', 'words').get_attribute('textContent')

    def test_1_taps_select_a_row_walk_the_child_and_go_in_at_a_door(self):
        self.to_main_screen('ani')
        state = self.to_main_screen('budi')
        players = [p['Name'].upper() for p in state['roster']['players']]
        other = players.index('ANI')
        self.assertNotEqual(state['main']['ListBox1']['ItemIndex'], other)
        # The score table's rows: 20 game pixels each from (88, 72) of the main window.
        self.touch(*self.client_point('MainF', 150, 72 + 20 * other + 10))
        self.wait_for('the tapped row selected', lambda s: s['main']['ListBox1']['ItemIndex'] == other)

        self.press(self.keys().ENTER)
        start = self.wait_for('the game window', lambda s: s['game'] is not None and s['active'] == 'GameF')['game']
        right_of_child = self.client_point('GameF', CHILD[2] + 100, 200)
        self.touch(*right_of_child, seconds=1.5)
        walked = self.wait_for('the child standing once the finger is lifted',
                               lambda s: s['game']['Walker']['Frame'] not in range(2, 8))['game']
        self.assertEqual(walked['Walker']['Direction'], 2, 'the child walked right')
        steps = (walked['Scroller']['Current'] - start['Scroller']['Current']) * 10000 + \
            walked['Scroller']['Offset'] - start['Scroller']['Offset']
        self.assertGreater(steps, 50, 'a held finger walks many steps: %s' % json.dumps(walked['Scroller']))
        self.walk_to_a_door(lambda: self.touch(*right_of_child))
        self.touch(*self.client_point('GameF', (CHILD[0] + CHILD[2]) / 2, (CHILD[1] + CHILD[3]) / 2))
        state = self.wait_for('the quiz behind the door', lambda s: s['game']['Mode'] == 1)
        # In the quiz a tap is no key: the answer is typed on the strip.
        self.touch(*self.client_point('GameF', 200, 150))
        time.sleep(0.3)
        self.assertEqual(self.state()['game']['Mode'], 1)
        self.artifact('touch-quiz.png')

    def test_2_the_words_hold_the_box_on_the_screen_never_the_closed_ones(self):
        self.to_main_screen('cici')
        for _ in range(3):
            self.press(self.keys().ESCAPE)
            self.wait_for('the question', lambda s: s['windows']['Dialog'] is not None)
            deadline = time.monotonic() + 3
            while 'Selesai' not in self.words() and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertEqual(self.words().count('Selesai'), 1, self.words())
            self.press('t')  # the box's No
            self.wait_for('the box closed', lambda s: s['windows']['Dialog'] is None)
        time.sleep(1)
        self.assertNotIn('Selesai', self.words())
        self.press(self.keys().ENTER)
        self.wait_for('the game window', lambda s: s['game'] is not None and s['active'] == 'GameF')
        time.sleep(1)
        self.assertNotIn('Selesai', self.words())

    # --- the page's own states --------------------------------------------------------

    def check_alone(self, state, screen):
        """The visible message of the page covers the screen on its own
        background, with no key of the strip shown, let alone under it."""
        page = self.browser.execute_script('''
            const shown = (e) => { const r = e.getBoundingClientRect();
              return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden'; };
            const box = (e) => { const r = e.getBoundingClientRect();
              return { id: e.id || e.tagName, left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
            const messages = [...document.querySelectorAll('#status, #notice, #ended')].filter(shown);
            return { width: innerWidth, height: innerHeight,
                     messages: messages.map((m) => Object.assign(box(m), { background: getComputedStyle(m).backgroundColor,
                       words: [...m.querySelectorAll('p, button, progress')].filter(shown).map(box) })),
                     keys: [...document.querySelectorAll('#keys button, #canvas, #adults-open')].filter(shown).map(box) };''')
        where = '%s on %s' % (state, screen)
        self.assertEqual(len(page['messages']), 1, where)
        message = page['messages'][0]
        self.assertTrue(message['left'] <= 0 and message['top'] <= 0 and message['right'] >= page['width']
                        and message['bottom'] >= page['height'], where)
        self.assertNotIn(message['background'], ('transparent', 'rgba(0, 0, 0, 0)'), where)
        for words in message['words']:
            for key in page['keys']:
                overlap = min(words['right'], key['right']) > max(words['left'], key['left']) and \
                    min(words['bottom'], key['bottom']) > max(words['top'], key['top'])
                self.assertFalse(overlap, '%s: %s over %s' % (where, words, key))
        self.assertEqual(page['keys'], [], where)
        self.artifact('page-%s-%s.png' % (state, screen))

    def wait_until_shown(self, element_id, words=''):
        element = self.browser.find_element('id', element_id)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not (element.is_displayed() and words in element.text):
            time.sleep(0.05)
        self.assertTrue(element.is_displayed() and words in element.text, '%s: %r' % (element_id, element.text))

    def network(self, throughput=-1, blocked=()):
        self.browser.execute_cdp_cmd('Network.enable', {})
        slowed = bool(blocked) or throughput > 0
        # The files from the server, not from the browser's copies.
        self.browser.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': slowed})
        self.browser.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': slowed})
        self.browser.execute_cdp_cmd('Network.setBlockedURLs', {'urls': list(blocked)})
        self.browser.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 0, 'downloadThroughput': throughput, 'uploadThroughput': -1})

    def test_3_every_state_of_the_page_stands_alone(self):
        for screen in (PHONE, PHONE_LANDSCAPE):
            name = '%dx%d' % screen[:2]
            with self.subTest(screen=name):
                self.emulate(*screen)
                try:
                    self.network(throughput=500_000)
                    self.open_page()
                    self.wait_until_shown('status', 'dari')
                    self.check_alone('loading', name)
                    self.network(blocked=['*numbrina.data'])
                    self.open_page()
                    self.wait_until_shown('notice', 'sambungan')
                    self.check_alone('failed', name)
                finally:
                    self.network()
                self.name_entry()
                first = self.browser.current_window_handle
                self.browser.switch_to.new_window('tab')
                self.emulate(*screen)
                self.open_page()
                self.wait_until_shown('notice', 'tab lain')
                self.check_alone('other-tab', name)
                self.browser.find_element('id', 'notice-button').click()
                self.wait_for('the game in the second tab', lambda s: s['active'] == 'LoginF')
                second = self.browser.current_window_handle
                self.browser.switch_to.window(first)
                self.wait_for('the first tab ended', lambda s: s['ended'])
                self.wait_until_shown('ended', 'tab lain')
                self.check_alone('taken-over', name)
                self.browser.switch_to.window(second)
                self.press('dewi', self.keys().ENTER)
                self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
                self.press(self.keys().ESCAPE)
                self.wait_for('the question', lambda s: s['windows']['Dialog'] is not None)
                self.press('y')  # the box's Yes
                self.wait_for('the end', lambda s: s['ended'])
                self.wait_until_shown('ended', 'selesai')
                self.check_alone('ended', name)
                self.browser.close()
                self.browser.switch_to.window(first)


if __name__ == '__main__':
    sys.exit(websupport.main(__doc__))
