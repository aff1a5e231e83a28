#!/usr/bin/python3
"""A view file changed by another program while the real program has it
open: Ctrl+S after an edit in the designer asks before it replaces the file.
No leaves the other program's version on disk; Yes saves, and the other
program's version stays in the app's history folder."""
import glob
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import ExampleTest, wait_for  # noqa: E402

OUTSIDE_TEXT = 'Written by another program'
QUESTION = 'was changed by another program'


def read(path):
    with open(path, 'rb') as f:
        return f.read().decode('utf-8-sig')


class OutsideChangeTest(ExampleTest):
    def answer(self, button):
        """Waits for the question about a changed file and clicks button."""
        d = self.desktop
        box = wait_for(lambda: self.desktop.window_saying(QUESTION), what='the question about the changed file')
        d.click(d.find(button, role='push button', within=box))
        wait_for(lambda: self.desktop.window_saying(QUESTION) is None, what='the question closed')

    def test_a_view_file_changed_outside_is_replaced_only_on_yes_and_kept_in_the_history(self):
        d = self.desktop
        main = os.path.join(self.project, '__project', 'views', 'Main.xml')
        d.start(self.kov)
        surface = d.find('Main design surface')
        panel = d.find('Main design panel')
        wait_for(lambda: d.find_all('title', within=panel), what='the title on the surface')

        # Another program changes the title's text while the view is open.
        text = read(main)
        self.assertIn('Hello from Vantaro!', text)
        outside = text.replace('Hello from Vantaro!', OUTSIDE_TEXT, 1)
        with open(main, 'wb') as f:
            f.write(('\ufeff' + outside).encode('utf-8'))
        outside_bytes = open(main, 'rb').read()

        # An edit in the designer: every control selected and removed.
        d.click(surface, 352, 10)
        d.key('ctrl+a')
        d.key('Delete')
        wait_for(lambda: not d.find_all('title', within=panel), what='the controls removed')

        d.key('ctrl+s')
        self.answer('No')
        self.assertEqual(open(main, 'rb').read(), outside_bytes, 'No leaves the other version on disk')

        # Asked again at the next save; Yes replaces the file and keeps the
        # other version in the history.
        d.key('ctrl+s')
        self.answer('Yes')
        wait_for(lambda: OUTSIDE_TEXT not in read(main), what='Main.xml replaced')
        self.assertNotIn('<Name>title</Name>', read(main))
        kept = glob.glob(os.path.join(self.project, '__history', '*changed outside*', '**', 'Main.xml'),
                         recursive=True)
        self.assertTrue(kept, 'a history folder holds the other version')
        self.assertIn(OUTSIDE_TEXT, read(kept[0]))


if __name__ == '__main__':
    unittest.main()
