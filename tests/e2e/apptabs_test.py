#!/usr/bin/python3
"""Two apps open in the real program, and the tab of the one not worked on
chosen with the mouse: its panels show, nothing of the other, and the
commands act on the app shown. Ctrl+F9 compiles it (its first message names
it), and App > App search opens its own search panel. The focus stays behind
on the designer of the app left, which a click on a tab does not move."""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, ExampleTest, wait_for  # noqa: E402


class AppTabsTest(ExampleTest):
    def setUp(self):
        super().setUp()
        # The example twice, under two names its tabs show.
        self.projects = {}
        for name in ('Alpha', 'Beta'):
            folder = os.path.join(self.desktop.home, 'Projects', name)
            shutil.copytree(self.project, folder)
            kov = os.path.join(folder, name + '.kov')
            os.rename(os.path.join(folder, 'Hello.kov'), kov)
            with open(kov, encoding='utf-8-sig') as f:
                text = f.read()
            with open(kov, 'w', encoding='utf-8-sig') as f:
                f.write(text.replace('<Name>Hello</Name>', '<Name>%s</Name>' % name, 1))
            self.projects[name] = kov

    def output(self, name):
        return os.path.join(os.path.dirname(self.projects[name]), 'compiled', 'www', 'index.html')

    def holding(self, text, showing=True):
        """What holds text; with showing False also the lines of a list
        scrolled out of sight."""
        d = self.desktop
        return [acc for acc in d._walk(d.app, showing=showing) if text in (acc.name or '')]

    def test_the_commands_act_on_the_app_whose_tab_was_chosen(self):
        d = self.desktop
        d.settings(Desktop.free_port())
        d.start(self.projects['Alpha'])
        d.find('Main design surface')
        # The second start hands its project to the program already running.
        subprocess.run([d.program, self.projects['Beta']], env=d.environment(), check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        d.find('Beta', role='page tab')

        # Work in Alpha's designer, then choose Beta's tab. (The app in the
        # back keeps saying that its widgets show, out of the screen's
        # reach: Alpha's surface is looked for in Alpha's designer.)
        d.click(d.find('Alpha', role='page tab'))
        d.click(d.find('Main design surface', within=d.find('Alpha Main Designer', role='frame')), 5, 5)
        d.click(d.find('Beta', role='page tab'))

        d.key('ctrl+F9')
        wait_for(lambda: self.holding('Build success.'), what='the end of the compile')
        self.assertTrue(os.path.exists(self.output('Beta')), 'the app shown was not compiled')
        self.assertFalse(os.path.exists(self.output('Alpha')), 'the hidden app was compiled')
        self.assertTrue(self.holding('Compile of "Beta" starts at ', showing=False), 'the first message names the app')

        d.click(d.find('App', role='menu item'))
        d.click(d.find('App search', role='menu item'))
        d.find('Beta Search', role='frame')
        self.assertEqual(d.find_all('Alpha Search', role='frame'), [])


if __name__ == '__main__':
    unittest.main()
