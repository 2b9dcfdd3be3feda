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
import os
import sys
import time

import websupport
from websupport import PageTest

# The strip's keys and the drawn dialogs' buttons on a touch screen.
MIN_TAP_CSS_PX = 40
# The game window's share of the viewport in the dimension that binds.
MIN_SHARE = 0.8


class Screens(PageTest):
    """Each test sets its own screen, then opens the page afresh."""

    def emulate(self, width, height, touch):
        self.browser.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': touch})
        self.browser.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {
            'enabled': touch, 'maxTouchPoints': 5 if touch else 1})

    def tearDown(self):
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

    def artifact(self, name):
        path = os.path.join(websupport.ARGS.artifacts, name)
        self.browser.save_screenshot(path)
        return path

    # --- the tests ---------------------------------------------------------------

    def test_the_game_fills_every_screen_and_taps_land_on_40_px(self):
        sizes = [(1366, 768, True), (1280, 800, False), (768, 1024, True), (390, 844, True)]
        rows = []
        for width, height, touch in sizes:
            with self.subTest(screen='%dx%d' % (width, height)):
                self.emulate(width, height, touch)
                state = self.type_name_and_play('layar')
                game = state['windows']['GameF']
                box = self.css_box(game['left'], game['top'], game['width'], game['height'])
                share = max(box['width'] / width, box['height'] / height)
                self.assertGreaterEqual(share, MIN_SHARE, 'the game window %s on %dx%d' % (box, width, height))
                self.assertGreaterEqual(box['left'], 0)
                self.assertLessEqual(box['left'] + box['width'], width + 0.5)
                self.assertLessEqual(box['top'] + box['height'], height + 0.5)
                self.artifact('screen-%dx%d-game.png' % (width, height))
                keys = self.browser.execute_script('''
                    return [...document.querySelectorAll('#keys button')].map((b) => b.getBoundingClientRect())
                           .filter((r) => r.width > 0).map((r) => [r.width, r.height, r.right, r.bottom]);''')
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
                smallest_button = min(min(b['width'], b['height']) for b in buttons)
                smallest_key = min((min(k[0], k[1]) for k in keys), default=None)
                rows.append((width, height, touch, share, smallest_key, smallest_button))
                if touch:
                    self.assertTrue(keys, 'the strip is shown on a touch screen')
                    self.assertGreaterEqual(smallest_key, MIN_TAP_CSS_PX)
                    self.assertGreaterEqual(smallest_button, MIN_TAP_CSS_PX, buttons)
                    for right, bottom in ((k[2], k[3]) for k in keys):
                        self.assertLessEqual(right, width + 0.5)
                        self.assertLessEqual(bottom, height + 0.5)
                # A click on "Tidak" (No), where it is shown, reaches that button of the game.
                no = buttons[[b['caption'].replace('&', '') for b in dialog['buttons']].index('Tidak')]
                self.click_at(no['left'] + no['width'] / 2, no['top'] + no['height'] / 2)
                self.wait_for('the dialog answered', lambda s: s['windows']['Dialog'] is None and s['active'] == 'MainF')
        print('screen       touch  game window share  smallest key  smallest dialog button (CSS px)')
        for width, height, touch, share, key, button in rows:
            print('%4d x %-4d  %-5s  %5.0f %%            %-12s  %.0f' % (
                width, height, 'yes' if touch else 'no', share * 100, '%.0f' % key if key else '-', button))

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
