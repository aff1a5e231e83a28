#!/usr/bin/python3
"""Ctrl+S right after a modal dialog of the program closes, in the real
program on a desktop of its own with no window manager: a Frame dropped into
a dialog, the Frame picker's OK, and Ctrl+S at once saves the frame. A modal
dialog that closed used to leave no window active, so the main window's
shortcut reached nobody, without a word."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import ExampleTest, wait_for  # noqa: E402


class FramePickerTest(ExampleTest):
    def test_ctrl_s_right_after_the_frame_pickers_ok_saves_the_frame(self):
        d = self.desktop
        d.start(self.kov)
        d.find('Main design surface')
        d.click(d.find('Dialogs', role='page tab'))
        d.click(d.find('Greeting', role='list item'))
        surface = d.find('Greeting design surface')
        greeting = os.path.join(self.project, '__project', 'views', 'Greeting.xml')

        def frames():
            with open(greeting, 'rb') as f:
                return f.read().count(b'<Control Role="1002">')
        tools = d.find('Tools', role='tree')
        d.click(d.find('Write here to filter the app tools', role='text'))
        d.xdotool('type', '--delay', '30', 'frame')
        for round in range(3):
            before = frames()
            d.click(d.find('Frame', role='table cell', within=tools))
            d.click(surface, 30 + round * 20, 300 + round * 40)
            picker_ok = wait_for(lambda: d.find_all('OK', role='push button'), what="the Frame picker's OK")
            d.click(picker_ok[0])
            d.key('ctrl+s')
            wait_for(lambda: frames() == before + 1, what='Greeting.xml saved with the new frame')


if __name__ == '__main__':
    unittest.main()
