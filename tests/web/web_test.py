#!/usr/bin/env python3
"""The web edition played in headless Chromium through chromedriver: one
child's session through real key events: the name entry, the score table,
walking to a door, a question answered right, ending the game, the saved score
after a reload, a missing data file, the on-screen keys and a reload while
offline. The page's Module.numbrinaState() gives the same state line as the
scripted driver. The budgets (time to the name entry, frame rate and busy main
thread while walking) are printed, not asserted.
"""
import json
import os
import sys
import time

import websupport
from websupport import PageTest


class WebEdition(PageTest):
    """One child's session, in order; each step starts where the last one ended."""

    # --- the session -------------------------------------------------------------

    def test_1_name_entry_appears_and_a_typed_name_opens_the_score_table(self):
        self.open_page()
        state = self.wait_for('the name entry', lambda s: s['active'] == 'LoginF')
        loaded = self.browser.execute_script('return performance.now()')
        self.print_load('page load to the name entry', loaded, 2000)
        self.assertTrue(state['windows']['LoginF']['visible'])
        self.assertGreater(self.canvas_colours(), 10, 'the canvas shows the name entry')
        self.save_canvas('name-entry.png')
        self.press('siti')
        self.wait_for('the typed name', lambda s: s['login']['Edit1'].lower() == 'siti')
        self.press(self.keys().ENTER)
        state = self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
        main = state['windows']['MainF']
        self.assertTrue(main['visible'])
        self.assertEqual(main['title'].upper(), 'TABEL NILAI SITI')
        names = [p['Name'] for p in state['roster']['players']]
        self.assertIn('SITI', [n.upper() for n in names])
        self.assertEqual(state['main']['ListBox1']['Count'], len(names))

    def test_2_enter_opens_the_game_and_holding_right_walks_to_a_door(self):
        self.press(self.keys().ENTER)
        state = self.wait_for('the game window', lambda s: s['game'] is not None and s['active'] == 'GameF')
        self.assertEqual(state['game']['Mode'], 0)
        start = state['game']['Scroller']
        before = self.browser.execute_script('return Module.numbrinaLoad()')
        frames_before = state['game']['frames']
        self.actions().key_down(self.keys().ARROW_RIGHT).perform()
        time.sleep(2.0)
        after = self.browser.execute_script('return Module.numbrinaLoad()')
        frames_after = self.state()['game']['frames']
        self.actions().key_up(self.keys().ARROW_RIGHT).perform()
        seconds = (after['now'] - before['now']) / 1000
        busy = 1 - (after['waited'] - before['waited']) / (after['now'] - before['now'])
        print('budget: walking %.1f frames/s (budget 60), main thread busy %.0f %% (budget < 30 %%)'
              % ((frames_after - frames_before) / seconds, busy * 100), flush=True)
        moved = self.state()['game']['Scroller']
        self.assertNotEqual((moved['Current'], moved['Offset']), (start['Current'], start['Offset']))
        right = self.keys().ARROW_RIGHT
        state = self.walk_to_a_door(lambda: self.press(right))
        self.assertTrue(state['game']['Speech']['Lines'])
        self.save_canvas('walk.png')

    def test_3_a_right_answer_shows_benar_and_raises_the_score(self):
        score = self.state()['roster']['players'][self.state()['roster']['Current']]['Score']
        self.press(self.keys().ENTER)
        self.wait_for('quiz mode', lambda s: s['game']['Mode'] == 1)
        state = self.wait_for('the layout menu after the intro', lambda s: s['game']['Quiz']['State'] == 1)
        self.press('2')
        state = self.wait_for('a question in columns', lambda s: s['game']['Quiz']['State'] == 3)
        self.press(str(state['game']['Quiz']['Expected']), self.keys().ENTER)
        state = self.wait_for('the BENAR screen', lambda s: s['game']['Quiz']['State'] == 4, timeout=5)
        self.assertEqual(state['game']['Quiz']['Message'], 'BENAR')
        self.assertGreater(state['roster']['players'][state['roster']['Current']]['Score'], score)
        self.assertGreater(self.canvas_colours(), 10, 'the canvas shows the BENAR screen')
        self.save_canvas('benar.png')
        self.browser.save_screenshot(os.path.join(websupport.ARGS.artifacts, 'page.png'))

    def test_4_esc_three_times_and_yes_end_the_game_and_the_score_lasts_a_reload(self):
        state = self.state()
        name = state['roster']['players'][state['roster']['Current']]['Name']
        score = state['roster']['players'][state['roster']['Current']]['Score']
        escape = self.keys().ESCAPE
        self.press(escape)
        self.wait_for('walk mode', lambda s: s['game']['Mode'] == 0)
        self.press(escape)
        self.wait_for('the main screen', lambda s: s['game'] is None and s['active'] == 'MainF')
        self.press(escape)
        time.sleep(0.3)
        self.wait_for('the question', lambda s: any('Selesai' in b for b in s['boxes']))
        self.press('y')  # the dialog's Yes
        self.wait_for('the end of the game', lambda s: s['ended'])
        notice = self.browser.find_element('id', 'ended')
        self.assertTrue(notice.is_displayed())
        self.assertIn('selesai', notice.text)
        self.open_page()
        state = self.wait_for('the name entry after a reload', lambda s: s['active'] == 'LoginF')
        players = {p['Name']: p['Score'] for p in state['roster']['players']}
        self.assertEqual(players.get(name), score, 'the saved roster: %s' % players)

    def test_5_a_missing_data_file_is_reported(self):
        self.open_page('?without=SongList.txt')
        state = self.wait_for('the error box', lambda s: any('SongList.txt' in b for b in s['boxes']))
        self.assertIn('Cannot open file SongList.txt', state['boxes'])

    def test_6_the_on_screen_keys_walk_and_answer(self):
        self.open_page('?keys=1')
        self.wait_for('the name entry', lambda s: s['active'] == 'LoginF')
        strip = {b.get_attribute('data-key'): b for b in self.browser.find_elements('css selector', '#keys button')}
        self.assertTrue(strip['39'].is_displayed())

        def tap(key):
            strip[str(key)].click()
            time.sleep(0.05)

        def hold(key, seconds):
            self.actions().click_and_hold(strip[str(key)]).perform()
            time.sleep(seconds)
            self.actions().release().perform()

        self.press('ani')
        tap(13)
        self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
        tap(13)
        start = self.wait_for('the game window', lambda s: s['game'] is not None)['game']['Scroller']
        hold(39, 1.5)  # held, the key repeats as a keyboard's does: many steps
        moved = self.state()['game']['Scroller']
        self.assertGreater(moved['Current'] * 10000 + moved['Offset'],
                           start['Current'] * 10000 + start['Offset'] + 50)
        self.walk_to_a_door(lambda: tap(39))
        tap(13)
        self.wait_for('the layout menu', lambda s: s['game']['Quiz']['State'] == 1)
        tap(49)
        state = self.wait_for('a question', lambda s: s['game']['Quiz']['State'] == 2)
        for digit in str(state['game']['Quiz']['Expected']):
            tap(48 + int(digit))
        tap(13)
        self.wait_for('the BENAR screen', lambda s: s['game']['Quiz']['State'] == 4, timeout=5)

    def test_7_a_page_once_loaded_starts_again_offline(self):
        self.browser.execute_script('''
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then(() => done(true));''')
        self.site.stop()
        self.open_page()
        self.wait_for('the name entry while offline', lambda s: s['active'] == 'LoginF', timeout=20)


if __name__ == '__main__':
    sys.exit(websupport.main(__doc__))
