#!/usr/bin/python3
"""The search panel in the real program, with the keys of the X server:
Enter in the search box starts a search as the Search button does, and a
frame typed over in the result editor is checked once, when the editor is
left, not at every key (a box at each key took the keys away)."""
import os
import sys
import time
import unittest

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import ExampleTest, wait_for  # noqa: E402

REFUSED = 'The frame control "mainFooter" in "Main" shows "hdr22", which is not a frame of the app.'


def read(path):
    with open(path, encoding='utf-8-sig', newline='') as f:
        return f.read()


class SearchTest(ExampleTest):
    def boxes(self):
        """The windows besides the main window and their texts."""
        d = self.desktop
        return [(window, d.texts(window)) for window in d.windows()]

    def refusals(self):
        """The boxes that refuse a frame, whatever the text they name."""
        return [(window, texts) for window, texts in self.boxes()
                if any('is not a frame of the app' in text for text in texts)]

    def after_what_was_sent(self):
        """Returns once the program has taken every key and click the X
        server was sent before: it opens the App menu for a click sent after
        them (the X server hands a window's events over in order), and
        closes it again. What the editor page answers later, after its own
        round trip, this does not wait for: that a late answer brings no
        second box is SearchWindowTest.AFrameTypedInTheResultEditorIsCheckedWhenTheEditIsCommitted's
        to show."""
        d = self.desktop
        d.click(d.find('App', role='menu item'))
        d.find('App search', role='menu item')
        d.key('Escape')
        wait_for(lambda: not d.find_all('App search', role='menu item'), 30, what='the App menu closed')

    def test_enter_searches_and_a_frame_typed_in_the_result_editor_is_checked_when_left(self):
        d = self.desktop
        main = os.path.join(self.project, '__project', 'views', 'Main.xml')
        d.start(self.kov)
        d.find('Main design surface')
        d.click(d.find('App', role='menu item'))
        d.click(d.find('App search', role='menu item'))
        panel = d.find('Hello Search', role='frame')
        # The box: a combo box, named by its text as screen readers read it.
        box = d.find(role='combo box', within=panel)
        d.click(box)
        d.xdotool('type', '--delay', '25', 'Footer')
        d.key('Return')
        results = d.find('Search results', role='list', within=panel)
        hit = 'matched in app -> "Main" view -> "mainFooter" control -> "FrameView" property'
        line = wait_for(lambda: [acc for acc in d._walk(results) if hit in (acc.name or '')], 30,
                        what='the hits of a search started with Enter')[0]

        # The hit shown, the frame typed over in its editor: no box while
        # typing, one when the editor is left.
        d.click(line)
        host = d.find('Search result editor', within=panel)
        page = d.editor_page(host)
        # The hit is shown once its text is in the page: the editor then
        # opens its find box and takes the focus. A click before that would
        # leave the keys to the find box.
        wait_for(lambda: [acc for acc in d._walk(host, showing=True)
                          if acc.getState().contains(pyatspi.STATE_FOCUSED)], 60, what='the hit in the editor')
        # A click into the text, below the find box the hit opens.
        d.click(page.parent, 200, 60)
        time.sleep(0.5)
        before = read(main)
        d.key('ctrl+a')
        d.xdotool('type', '--delay', '60', 'hdr22')
        # Left once every key has gone in: a box at a key would have come
        # first, naming what was typed until then, or stand beside the one
        # this click brings.
        d.click(box)
        boxes = wait_for(self.refusals, 30, what='the refusal once the editor is left')
        self.assertEqual(len(boxes), 1, 'no box while typing')
        self.assertIn(REFUSED, boxes[0][1], 'no box while typing')
        d.click(d.find('OK', role='push button', within=boxes[0][0]))
        wait_for(lambda: not self.refusals(), 30, what='the box closed')
        self.after_what_was_sent()
        self.assertEqual(self.refusals(), [], 'said once')
        d.key('ctrl+s')
        self.after_what_was_sent()
        self.assertEqual(read(main), before, 'the frame control still shows Footer')


if __name__ == '__main__':
    unittest.main()
