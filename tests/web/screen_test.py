#!/usr/bin/env python3
"""The web edition on the screens children use, in headless Chromium: the game
window filling laptops, tablets and phones (touch emulated), the tap targets
at least 40 CSS px on touch screens, a name typed through the text field a
touch screen's keyboard types into (composition included), the page hidden or
losing the focus deactivating the game window, the words of the quiz in the
aria-live region, music the browser cannot decode giving the device error, and
the frame rate while walking (printed).
"""
import json
import math
import os
import sys
import time

import websupport
from websupport import PageTest

# The strip's keys and the page's buttons: their size and the room between them.
MIN_TAP_CSS_PX = 44
MIN_GAP_CSS_PX = 8
# The drawn dialogs' buttons on a touch screen (the game's own, scaled).
MIN_DRAWN_TAP_CSS_PX = 40
# The visible windows' share of the space the strip leaves, in the dimension that binds.
MIN_FILL = 0.85
# Laptops, a tablet and a phone both ways: CSS px, touch, device pixels per CSS px.
SCREENS = [(1366, 768, True, 1), (1280, 800, False, 1), (768, 1024, True, 2), (1024, 768, True, 2),
           (390, 844, True, 3), (844, 390, True, 3)]


class Screens(PageTest):
    """Each test sets its own screen, then opens the page afresh."""

    def tearDown(self):
        self.stop_emulating()

    def click_at(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.browser.execute_cdp_cmd('Input.dispatchMouseEvent', {
                'type': kind, 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})

    def type_name_and_play(self, name):
        self.open_page()
        self.wait_for('the name entry', lambda s: s['active'] == 'LoginF')
        self.press(name, self.keys().ENTER)
        self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
        self.press(self.keys().ENTER)
        return self.wait_for('the game window', lambda s: s['game'] is not None and s['active'] == 'GameF')

    # --- the tests ---------------------------------------------------------------

    def layout(self):
        """The canvas, the strip, its keys and the page's other buttons as laid out, in CSS px."""
        return self.browser.execute_script('''
            const shown = (e) => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
            const box = (e) => { const r = e.getBoundingClientRect();
              return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
                       name: e.getAttribute('aria-label') || e.textContent.trim() }; };
            const canvas = document.getElementById('canvas'), strip = document.getElementById('keys');
            return { width: innerWidth, height: innerHeight, ratio: devicePixelRatio, pixels: canvas.width,
                     canvas: box(canvas), smooth: canvas.classList.contains('smooth'),
                     strip: shown(strip) ? box(strip) : null,
                     keys: [...strip.querySelectorAll('button')].filter(shown).map(box),
                     buttons: [...document.querySelectorAll('button, a[href]')]
                       .filter((e) => !strip.contains(e) && shown(e)).map(box) };''')

    def check_taps(self, targets, where):
        """Every target at least MIN_TAP_CSS_PX square and MIN_GAP_CSS_PX from every other, on the screen."""
        for i, a in enumerate(targets):
            self.assertGreaterEqual(min(a['width'], a['height']), MIN_TAP_CSS_PX - 0.5, '%s: %s' % (where, a))
            self.assertTrue(a['left'] >= -0.5 and a['top'] >= -0.5, '%s: %s' % (where, a))
            for b in targets[i + 1:]:
                apart = max(b['left'] - a['right'], a['left'] - b['right'], b['top'] - a['bottom'], a['top'] - b['bottom'])
                self.assertGreaterEqual(apart, MIN_GAP_CSS_PX - 0.5, '%s: %s and %s' % (where, a, b))
        return min((max(b['left'] - a['right'], a['left'] - b['right'], b['top'] - a['bottom'], a['top'] - b['bottom'])
                    for i, a in enumerate(targets) for b in targets[i + 1:]), default=None)

    def test_the_game_fills_every_screen_crisp_where_it_can_with_keys_a_child_can_tap(self):
        rows = []
        for width, height, touch, ratio in SCREENS:
            with self.subTest(screen='%dx%d' % (width, height)):
                self.emulate(width, height, touch, ratio)
                self.type_name_and_play('layar')
                time.sleep(0.3)
                page = self.layout()
                canvas = page['canvas']
                # The space the strip leaves: beside the game or under it.
                space_width, space_height = width, height
                if page['strip'] and page['strip']['left'] >= canvas['right'] - 0.5:
                    space_width -= page['strip']['width']
                elif page['strip']:
                    space_height -= page['strip']['height']
                fill = max(canvas['width'] / space_width, canvas['height'] / space_height)
                self.assertGreaterEqual(fill, MIN_FILL, page)
                self.assertTrue(canvas['left'] >= 0 and canvas['right'] <= width + 0.5 and canvas['bottom'] <= height + 0.5)
                # Device pixels per game pixel: whole wherever a whole number fills enough.
                device = canvas['width'] * ratio / page['pixels']
                whole_fill = fill * math.floor(device + 1e-6) / device
                if page['smooth']:
                    self.assertLess(whole_fill, MIN_FILL, 'a whole factor fills enough: %.3f' % device)
                else:
                    self.assertAlmostEqual(device, round(device), delta=0.01)
                self.artifact('screen-%dx%d-game.png' % (width, height))
                self.assertEqual(bool(page['keys']), touch, 'the strip on touch screens only')
                key_gap = self.check_taps(page['keys'] + page['buttons'], 'keys and page buttons')
                smallest_key = min((min(k['width'], k['height']) for k in page['keys']), default=None)
                smallest_button = min(min(b['width'], b['height']) for b in page['buttons'])
                if touch:
                    # The record's panel for parents and teachers: its buttons alone on the screen.
                    self.browser.find_element('id', 'adults-open').click()
                    panel = self.layout()
                    self.assertEqual(panel['keys'], [], 'no keys under the panel')
                    self.check_taps(panel['buttons'], 'the record panel')
                    smallest_button = min([smallest_button] + [min(b['width'], b['height']) for b in panel['buttons']])
                    self.artifact('screen-%dx%d-record.png' % (width, height))
                    self.browser.find_element('id', 'adults-close').click()
                # Leaving the game and asking to end shows the drawn dialog.
                self.press(self.keys().ESCAPE)
                self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
                self.press(self.keys().ESCAPE)
                dialog = self.wait_for('the dialog', lambda s: s['windows']['Dialog'] is not None)['windows']['Dialog']
                time.sleep(0.2)
                frame_left = dialog['left'] + 4  # the client area inside the frame
                frame_top = dialog['top'] + 24
                buttons = [self.css_box(frame_left + b['left'], frame_top + b['top'], b['width'], b['height'])
                           for b in dialog['buttons']]
                self.artifact('screen-%dx%d-dialog.png' % (width, height))
                smallest_drawn = min(min(b['width'], b['height']) for b in buttons)
                if touch:
                    self.assertGreaterEqual(smallest_drawn, MIN_DRAWN_TAP_CSS_PX, buttons)
                rows.append((width, height, ratio, touch, fill, device, page['smooth'], smallest_key, key_gap,
                             smallest_button, smallest_drawn))
                # "Tidak" (No) tapped on a touch screen, clicked elsewhere, answers the game's box.
                no = buttons[[b['caption'].replace('&', '') for b in dialog['buttons']].index('Tidak')]
                (self.touch if touch else self.click_at)(no['left'] + no['width'] / 2, no['top'] + no['height'] / 2)
                self.wait_for('the dialog answered', lambda s: s['windows']['Dialog'] is None and s['active'] == 'MainF')
        print('screen       ratio  touch  fill   device px per game px  key  gap  page button  dialog button (CSS px)')
        for width, height, ratio, touch, fill, device, smooth, key, gap, button, drawn in rows:
            print('%4d x %-4d  %-5d  %-5s  %3.0f %%  %5.2f %-14s  %-3s  %-3s  %-11.0f  %.0f' % (
                width, height, ratio, 'yes' if touch else 'no', fill * 100, device, 'smooth' if smooth else 'crisp',
                '%.0f' % key if key else '-', '%.0f' % gap if gap is not None else '-', button, drawn))

    def test_a_name_typed_through_the_touch_screens_keyboard(self):
        self.emulate(390, 844, True)
        self.open_page()
        self.wait_for('the name entry', lambda s: s['active'] == 'LoginF')
        field = self.browser.find_element('id', 'typing')
        deadline = time.monotonic() + 5
        while not field.is_displayed() and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(field.is_displayed(), 'the text field over the name box')
        field.click()
        self.assertTrue(self.browser.execute_script('return document.activeElement.id === "typing"'))
        field.send_keys('bux')
        self.wait_for('the typed letters', lambda s: s['login']['Edit1'].upper() == 'BUX')
        self.artifact('screen-390x844-name-entry.png')
        # A keyboard that composes rewrites the word being typed ("bux" to "budi").
        self.browser.execute_script('''
            const field = document.getElementById('typing');
            for (const [value, type] of [['bu', 'deleteContentBackward'], ['budi', 'insertCompositionText']]) {
              field.value = value;
              field.dispatchEvent(new InputEvent('input', { inputType: type, data: value, isComposing: true }));
            }''')
        self.wait_for('the rewritten word', lambda s: s['login']['Edit1'].upper() == 'BUDI')
        field.send_keys(self.keys().BACKSPACE, 'i', self.keys().ENTER)
        state = self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
        self.assertEqual(state['windows']['MainF']['title'].upper(), 'TABEL NILAI BUDI')
        self.assertFalse(field.is_displayed(), 'the text field goes with the name box')

    def test_the_page_hidden_or_unfocused_deactivates_the_game_window(self):
        self.type_name_and_play('sembunyi')
        self.wait_for('the active game window', lambda s: s['game']['IsActive'])
        away_and_back = [
            ('hidden', '''Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
                          document.dispatchEvent(new Event('visibilitychange'));''',
             '''delete document.visibilityState;
                document.dispatchEvent(new Event('visibilitychange'));'''),
            ('blurred', "window.dispatchEvent(new Event('blur'));", "window.dispatchEvent(new Event('focus'));"),
        ]
        for name, away, back in away_and_back:
            with self.subTest(page=name):
                self.browser.execute_script(away)
                state = self.wait_for('the game window deactivated', lambda s: not s['game']['IsActive'])
                self.assertEqual(state['active'], None)
                frames = state['game']['frames']
                self.actions().key_down(self.keys().ARROW_RIGHT).perform()
                time.sleep(0.5)
                self.actions().key_up(self.keys().ARROW_RIGHT).perform()
                self.assertEqual(self.state()['game']['frames'], frames, 'no frames while the page is away')
                self.browser.execute_script(back)
                state = self.wait_for('the game window active again', lambda s: s['game']['IsActive'])
                self.assertEqual(state['active'], 'GameF')

    def test_the_quiz_is_read_out_and_frames_come_at_60_a_second(self):
        state = self.type_name_and_play('dengar')
        canvas = self.browser.find_element('id', 'canvas')
        self.assertEqual(canvas.get_attribute('role'), 'img')
        self.assertTrue(canvas.get_attribute('aria-label'))
        def clock_and_frames():
            now, text = self.browser.execute_script('return [performance.now(), Module.numbrinaState()]')
            return now, json.loads(text)['game']['frames']

        before = clock_and_frames()
        self.actions().key_down(self.keys().ARROW_RIGHT).perform()
        time.sleep(2.0)
        after = clock_and_frames()
        self.actions().key_up(self.keys().ARROW_RIGHT).perform()
        walked = (after[1] - before[1]) / ((after[0] - before[0]) / 1000)
        rate = self.browser.execute_async_script('''
            const done = arguments[arguments.length - 1];
            const times = [];
            const step = (now) => { times.push(now); if (times.length < 61) requestAnimationFrame(step);
                                    else done(60000 / (times[60] - times[0])); };
            requestAnimationFrame(step);''')
        print('pacing: walking %.1f frames/s on a %.0f Hz refresh (60 expected on any rate)'
              % (walked, rate), flush=True)
        cost = self.browser.execute_script("""
            const started = performance.now();
            for (let i = 0; i < 50; ++i) JSON.parse(Module.numbrinaState());
            return (performance.now() - started) / 50;""")
        print('budget: the words of the screen read every 400 ms, %.2f ms each (%.2f %% of the main thread)'
              % (cost, cost / 400 * 100), flush=True)
        right = self.keys().ARROW_RIGHT
        self.walk_to_a_door(lambda: self.press(right))
        words = self.browser.find_element('id', 'words')
        self.assertEqual(words.get_attribute('aria-live'), 'polite')
        sentence = ' '.join(self.state()['game']['Speech']['Lines'])
        deadline = time.monotonic() + 3
        while sentence not in words.get_attribute('textContent') and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertIn(sentence, words.get_attribute('textContent'))
        self.press(self.keys().ENTER)
        self.wait_for('the layout menu after the intro', lambda s: s['game']['Quiz']['State'] == 1)
        self.press('1')
        quiz = self.wait_for('a question', lambda s: s['game']['Quiz']['State'] == 2)['game']['Quiz']
        digit = str(quiz['Expected'])[0]
        self.press(digit)

        def question_read_out():
            quiz = self.state()['game']['Quiz']
            sign = 'bagi' if quiz['IsDivision'] else 'kali'
            question = '%d %s %d sama dengan %s' % (quiz['ShownFirst'], sign, quiz['ShownSecond'], digit)
            return question, question in words.get_attribute('textContent')

        deadline = time.monotonic() + 3
        while not question_read_out()[1] and time.monotonic() < deadline:
            time.sleep(0.1)
        question, read = question_read_out()
        self.assertTrue(read, '%r in %r' % (question, words.get_attribute('textContent')))

    def test_music_the_browser_cannot_decode_stops_the_scoring_with_the_device_error(self):
        self.type_name_and_play('musik')
        right = self.keys().ARROW_RIGHT
        self.walk_to_a_door(lambda: self.press(right))
        self.press(self.keys().ENTER)
        self.wait_for('the layout menu after the intro', lambda s: s['game']['Quiz']['State'] == 1)
        self.press('1')
        state = self.wait_for('a question', lambda s: s['game']['Quiz']['State'] == 2)
        score = state['roster']['players'][state['roster']['Current']]['Score']
        # From now on the browser's decoder refuses every file, as it does a
        # file in a format it lacks: the right answer's music is one.
        self.browser.execute_script("""
            const Context = window.AudioContext || window.webkitAudioContext;
            Context.prototype.decodeAudioData = function (data, ok, failed) {
              const error = new DOMException('Unable to decode audio data', 'EncodingError');
              if (failed) setTimeout(() => failed(error), 0);
              return Promise.reject(error);
            };""")
        self.press(str(state['game']['Quiz']['Expected']), self.keys().ENTER)
        state = self.wait_for('the device error', lambda s: any('Benar.ogg' in b for b in s['boxes']))
        self.assertIn('Cannot decode Benar.ogg: Unable to decode audio data', state['boxes'])
        self.assertNotEqual(state['game']['Quiz']['State'], 4, 'no BENAR screen after the error')
        self.assertEqual(state['roster']['players'][state['roster']['Current']]['Score'], score)

if __name__ == '__main__':
    sys.exit(websupport.main(__doc__))
