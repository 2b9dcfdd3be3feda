#!/usr/bin/env python3
"""The answer record in the web edition, played in headless Chromium: a right
answer reaches the record in the browser's storage; the page's "Laporan"
button opens a tab with the report of the period chosen, at the class page;
the summary link gives a row per fact; the record's link gives it as CSV; forgetting the child removes their lines, also after
a reload; F2 on the score table opens the report as on the desktop.
"""
import sys
import time

import websupport
from selenium.webdriver.support.ui import Select
from websupport import PageTest

# The record's file, read in the page's working folder.
READ_RECORD = '''
    return FS.analyzePath('RIWAYAT.CSV').exists ? new TextDecoder().decode(FS.readFile('RIWAYAT.CSV')) : null;'''


class AnswerRecordOnThePage(PageTest):
    """One child's answer, then the record's buttons, in order."""

    def test_1_a_scored_answer_joins_the_record(self):
        self.open_page()
        self.wait_for('the name entry', lambda s: s['active'] == 'LoginF')
        self.press('ani', self.keys().ENTER)
        self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
        self.press(self.keys().ENTER)
        self.wait_for('the game window', lambda s: s['game'] is not None and s['active'] == 'GameF')
        right = self.keys().ARROW_RIGHT
        self.walk_to_a_door(lambda: self.press(right))
        self.press(self.keys().ENTER)
        self.wait_for('the layout menu', lambda s: s['game']['Quiz']['State'] == 1, timeout=20)
        self.press('1')
        state = self.wait_for('a question', lambda s: s['game']['Quiz']['State'] == 2)
        self.press(str(state['game']['Quiz']['Expected']), self.keys().ENTER)
        self.wait_for('the BENAR screen', lambda s: s['game']['Quiz']['State'] == 4, timeout=5)
        record = self.browser.execute_script(READ_RECORD)
        lines = record.strip().splitlines()
        self.assertTrue(lines[0].startswith('id,device,time,name,'), record)
        self.assertEqual(len(lines), 2, record)
        self.assertIn(',ANI,', lines[1])

    def report_tab(self, open_it):
        """The HTML of the one tab that open_it() opens; the tab is closed again."""
        page = self.browser.current_window_handle
        before = set(self.browser.window_handles)
        open_it()
        deadline = time.monotonic() + 10
        while set(self.browser.window_handles) == before and time.monotonic() < deadline:
            time.sleep(0.05)
        tabs = set(self.browser.window_handles) - before
        self.assertEqual(len(tabs), 1, 'one new tab')
        self.browser.switch_to.window(tabs.pop())
        try:
            return self.browser.page_source
        finally:
            self.browser.close()
            self.browser.switch_to.window(page)

    def test_2_laporan_opens_a_tab_at_the_class_page_for_the_period_chosen(self):
        Select(self.browser.find_element('id', 'record-period')).select_by_value('7')
        html = self.report_tab(lambda: self.browser.find_element('id', 'record-report').click())
        self.assertLess(html.find('id="kelas"'), html.find('id="anak-1"'), 'the class page first')
        self.assertIn('href="#anak-1"', html, 'the child one click away')
        self.assertRegex(html, r'Periode: \d+[– ]', 'the 7 days, not every answer')
        self.assertIn('ANI', html)
        self.assertIn('class="grid"', html, 'the fact grids')
        self.assertIn('Perkalian', html)
        self.assertNotIn('<script', html.lower(), 'the report runs nothing')
        self.assertEqual(self.browser.find_element('id', 'record-note').text, '')

    def test_3_the_link_gives_the_record_as_csv(self):
        text = self.browser.execute_async_script('''
            const done = arguments[arguments.length - 1];
            const link = document.getElementById('record-csv');
            link.addEventListener('click', (e) => e.preventDefault(), { once: true });  // no download dialog
            link.click();
            fetch(link.href).then((r) => r.text()).then(done, (e) => done('failed: ' + e));''')
        self.assertEqual(text, self.browser.execute_script(READ_RECORD))
        self.assertEqual(self.browser.find_element('id', 'record-csv').get_attribute('download'), 'RIWAYAT.CSV')

    def test_3_the_summary_link_gives_a_row_per_fact(self):
        text = self.browser.execute_async_script('''
            const done = arguments[arguments.length - 1];
            const link = document.getElementById('record-summary');
            link.addEventListener('click', (e) => e.preventDefault(), { once: true });
            link.click();
            fetch(link.href).then((r) => r.text()).then(done, (e) => done('failed: ' + e));''')
        lines = text.lstrip('\ufeff').splitlines()
        self.assertTrue(lines[0].startswith('nama,operasi,a,b,hasil,'), text)
        self.assertTrue(all(line.startswith('ANI,') for line in lines[1:]), text)

    def test_4_forgetting_the_child_removes_their_lines_for_good(self):
        self.browser.execute_script("window.prompt = () => 'Ani'; window.confirm = () => true;")
        self.browser.find_element('id', 'record-forget').click()
        self.assertEqual(self.browser.find_element('id', 'record-note').text, '1 jawaban Ani dihapus dari riwayat.')
        self.assertNotIn(',ANI,', self.browser.execute_script(READ_RECORD))
        time.sleep(1.0)  # the game's next turn stores the record
        self.open_page()
        self.wait_for('the name entry after a reload', lambda s: s['active'] == 'LoginF')
        record = self.browser.execute_script(READ_RECORD)
        self.assertIsNotNone(record)
        self.assertNotIn(',ANI,', record)

    def test_5_f2_on_the_score_table_opens_the_report(self):
        self.press('budi', self.keys().ENTER)
        self.wait_for('the main screen', lambda s: s['active'] == 'MainF')
        html = self.report_tab(lambda: self.press(self.keys().F2))
        self.assertIn('penyimpanan browser ini', html, 'where the record is kept')
        self.assertNotIn('ANI', html, 'the forgotten child')
        self.assertEqual(self.state()['boxes'], [])


if __name__ == '__main__':
    sys.exit(websupport.main(__doc__))
