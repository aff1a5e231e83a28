#!/usr/bin/python3
"""Undo as a person uses it, in the real program on a desktop of its own: a
view holding a control of a plug-in that is not installed, every control
selected and deleted, Ctrl+Z, saved: every control is back in the view file,
the plug-in's one as it was read."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import ExampleTest, wait_for  # noqa: E402

# A control of a plug-in this desktop has never installed.
MISSING_PLUGIN_CONTROL = (
    '<Control Role="20000"><ID>0123456789ab0123456789ab</ID><Name>chart1</Name>'
    '<Top>525</Top><Left>20</Left><Width>120</Width><Height>30</Height>'
    '<Properties><Color><![CDATA[red]]></Color></Properties>'
    '<Events><Click><![CDATA[chartClicked();]]></Click></Events></Control>')


def read(path):
    with open(path, 'rb') as f:
        return f.read().decode('utf-8-sig')


def control_names(text):
    return sorted(re.findall(r'<Control Role="[^"]*">\s*(?:<ID>[^<]*</ID>\s*)?<Name>([^<]*)</Name>', text))


class UndoTest(ExampleTest):
    def test_undo_of_select_all_and_delete_brings_every_control_back_into_the_file(self):
        d = self.desktop
        main = os.path.join(self.project, '__project', 'views', 'Main.xml')
        text = read(main)
        start = text.index('<Controls>') + len('<Controls>')
        with open(main, 'wb') as f:
            f.write(('\ufeff' + text[:start] + MISSING_PLUGIN_CONTROL + text[start:]).encode('utf-8'))
        names = control_names(read(main))
        self.assertIn('chart1', names)

        d.start(self.kov)
        surface = d.find('Main design surface')
        panel = d.find('Main design panel')
        wait_for(lambda: d.find_all('chart1', within=panel), what='chart1 on the surface')
        # A click where no control lies gives the surface the keys.
        d.click(surface, 352, 10)
        d.key('ctrl+a')
        d.key('Delete')
        wait_for(lambda: not d.find_all('title', within=panel) and not d.find_all('chart1', within=panel),
                 what='the controls removed')
        d.key('ctrl+z')
        wait_for(lambda: d.find_all('title', within=panel) and d.find_all('chart1', within=panel),
                 what='the controls back on the surface')

        before = os.stat(main).st_mtime_ns
        d.key('ctrl+s')
        wait_for(lambda: os.stat(main).st_mtime_ns != before, what='Main.xml written')
        saved = read(main)
        self.assertEqual(control_names(saved), names)
        for kept in ('<ID>0123456789ab0123456789ab</ID>', '<![CDATA[red]]>', 'chartClicked();'):
            self.assertIn(kept, saved)


if __name__ == '__main__':
    unittest.main()
