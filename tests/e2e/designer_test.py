#!/usr/bin/python3
"""The designer as a person uses it, in the real program on a desktop of its
own: open a copy of the bundled example, insert a label from the palette with
a click on the design surface, save, and find it again after a restart."""
import hashlib
import os
import re
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, wait_for  # noqa: E402

PROGRAM = os.environ['VANTARO_PROGRAM']
SOURCE = os.environ['VANTARO_SOURCE_DIR']


def digests(folder):
    result = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, 'rb') as f:
                result[os.path.relpath(path, folder)] = (hashlib.sha256(f.read()).hexdigest(),
                                                         os.stat(path).st_mtime_ns)
    return result


class DesignerTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(PROGRAM).__enter__()
        self.project = os.path.join(self.desktop.home, 'Projects', 'Hello')
        shutil.copytree(os.path.join(SOURCE, 'examples', 'Hello'), self.project)
        self.kov = os.path.join(self.project, 'Hello.kov')

    def tearDown(self):
        if any(error for _, error in self._outcome.result.errors + self._outcome.result.failures
               if _ is self):
            print(self.desktop.dump() if self.desktop.process else '(the program has ended)')
        self.desktop.__exit__(None, None, None)

    def test_a_label_inserted_from_the_palette_is_saved_in_its_view_alone(self):
        d = self.desktop
        d.start(self.kov)
        surface = d.find('Main design surface', timeout=30)
        before = digests(self.project)

        # Find the label in the palette through its filter box, as a person would.
        tools = d.find('Tools', role='tree')
        d.click(d.find('Write here to filter the app tools', role='text'))
        d.xdotool('type', '--delay', '30', 'label')
        d.click(d.find('Label', role='table cell', within=tools))
        d.click(surface, 24, 264)
        # The new control is on the surface under its name, and in the tree.
        panel = d.find('Main design panel')
        wait_for(lambda: d.find_all('label1', within=panel), what='label1 on the surface')
        tree = d.find('Controls', role='tree')
        wait_for(lambda: d.find_all('label1', role='table cell', within=tree), what='label1 in the controls tree')

        d.key('ctrl+s')
        views = os.path.join('__project', 'views')
        main = os.path.join(views, 'Main.xml')
        wait_for(lambda: digests(self.project).get(main) != before[main], what='Main.xml written')
        after = digests(self.project)
        changed = sorted(name for name in after if after[name] != before.get(name))
        # The view file and the project file; nothing else of the project.
        self.assertEqual([n for n in changed if not n.startswith('__cache') and not n.startswith('__history')],
                         sorted([main, 'Hello.kov']))
        with open(os.path.join(self.project, main), 'rb') as f:
            text = f.read().decode('utf-8-sig')
        control = re.search(r'<Control Role="1010">\r\n\s*<Name>label1</Name>\r\n\s*<Top>(\d+)</Top>\r\n'
                            r'\s*<Left>(\d+)</Left>\r\n\s*<Width>(\d+)</Width>\r\n\s*<Height>(\d+)</Height>', text)
        self.assertIsNotNone(control, text)
        self.assertEqual(tuple(map(int, control.groups())), (264, 24, 200, 20))

        # Started again, the program shows the label where it was put.
        d.start(self.kov)
        label = d.find('label1', within=d.find('Main design panel', timeout=30), timeout=30)
        sx, sy, _, _ = d.extents(d.find('Main design surface'))
        lx, ly, lw, lh = d.extents(label)
        self.assertEqual((lx - sx, ly - sy, lw, lh), (24, 264, 200, 20))


if __name__ == '__main__':
    unittest.main(verbosity=2)
