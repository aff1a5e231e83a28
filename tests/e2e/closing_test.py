#!/usr/bin/python3
"""Closing an app while its search runs, in the real program: a search for
"a" over a project of the compile benchmark's generator (40 views: the
accessibility tree of a larger one takes minutes to read), then the app's close
button or File > Close while it runs. The program lives on, the close waits
for the search (the app's close button asks to cancel it first) and no
project file changes."""
import hashlib
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import PATIENCE, Desktop, DesktopError, wait_for  # noqa: E402


def digests(folder):
    """The digest of every file under folder, by relative path."""
    result = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, 'rb') as f:
                result[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return result


class ClosingTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(os.environ['VANTARO_PROGRAM']).__enter__()
        self.project = os.path.join(self.desktop.home, 'Projects', 'Bench')
        generator = os.path.join(os.environ['VANTARO_SOURCE_DIR'], 'bench', 'compiler', 'genproject.py')
        subprocess.run([sys.executable, generator, self.project, '--views', '40'], check=True,
                       stdout=subprocess.DEVNULL)
        self.kov = os.path.join(self.project, 'Bench.kov')

    def tearDown(self):
        if any(error for test, error in self._outcome.result.errors + self._outcome.result.failures
               if test is self):
            print(self.desktop.dump() if self.desktop.process else '(the program has ended)')
            print(self.desktop.log_tail())
        self.desktop.__exit__(None, None, None)

    def alive(self):
        return self.desktop.process is not None and self.desktop.process.poll() is None

    def click_at(self, box):
        x, y, w, h = box
        self.desktop.xdotool('mousemove', '--sync', x + w // 2, y + h // 2)
        self.desktop.xdotool('click', 1)

    def question(self, text, timeout=PATIENCE):
        """The message box showing text: a window of its own, looked for
        among the program's windows only (the main window's tree is large)."""
        d = self.desktop

        def look():
            for window in d.windows():
                if d.find_all(text, within=window):
                    return window
            return None
        return wait_for(look, timeout, what='the question %r' % text)

    def search_ended(self, panel, timeout=PATIENCE):
        return wait_for(lambda: [a for a in self.desktop.find_all(role='label', within=panel)
                                 if 'matched found' in (a.name or '')], timeout, what='the search ended')

    def test_closing_the_app_during_its_search_waits_for_it_and_changes_no_file(self):
        d = self.desktop
        before = digests(self.project)
        d.start(self.kov)
        app = d.find('Bench', role='frame')
        # Opening a hundred views lets messages through; settled once the
        # views list holds them.
        d.find('Views', role='page tab', within=app)
        time.sleep(2)
        # The app's own close button: the topmost "Close" of its panel.
        closes = [app.getChildAtIndex(i) for i in range(app.childCount)]
        closes = [b for b in closes if b is not None and b.name == 'Close' and b.getRoleName() == 'push button']
        closes = closes or d.find_all('Close', role='push button', within=app)
        self.assertTrue(closes, 'the app panel has a close button')
        close_button = min((d.extents(b) for b in closes), key=lambda e: e[1])
        # File > Close: the places of the menu and its item are taken first,
        # so that later clicks follow the search's start at once.
        file_menu = d.extents(d.find('File', role='menu item'))
        self.click_at(file_menu)
        close_item = d.extents(d.find('Close', role='menu item'))
        d.key('Escape')
        # The search panel, "a" typed.
        d.click(d.find('App', role='menu item'))
        d.click(d.find('App search', role='menu item'))
        panel = d.find('Bench Search', role='frame')
        d.click(d.find('Search text', within=panel))
        d.xdotool('type', '--delay', '25', 'a')
        search_button = d.extents(d.find('Search', role='push button', within=panel))
        text = 'Search in Bench is still running. Do you want to cancel it and close the app?'

        # The close button while the search runs: asked to cancel it; No
        # lets the search go on.
        self.click_at(search_button)
        self.click_at(close_button)
        box = self.question(text)
        self.assertTrue(self.alive())
        d.click(d.find('No', role='push button', within=box))
        self.search_ended(panel)
        self.assertTrue(self.alive())

        # File > Close while a search runs: refused, nothing happens. The
        # search ends after the program took the click (it lets the click
        # through while it runs): the app is open then, and the program
        # lives.
        self.click_at(search_button)
        self.click_at(file_menu)
        time.sleep(0.3)
        self.click_at(close_item)
        d.key('Escape')
        self.search_ended(panel)
        self.assertTrue(self.alive())
        self.assertTrue(d.find_all('Bench Search', role='frame'), 'the app is still open')

        # The close button again, Yes: the search stops and the app closes.
        self.click_at(search_button)
        self.click_at(close_button)
        box = self.question(text)
        d.click(d.find('Yes', role='push button', within=box))
        wait_for(lambda: not d.find_all('Bench', role='frame'), what='the app closed')
        self.assertTrue(self.alive(), 'the program lives on')
        self.assertEqual(digests(self.project), before, 'no project file changed')

        # The program still answers: it closes as usual.
        self.click_at(file_menu)
        d.click(d.find('Exit', role='menu item'))
        self.assertEqual(d.exited(30), 0)


if __name__ == '__main__':
    unittest.main()
