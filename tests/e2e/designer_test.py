#!/usr/bin/python3
"""The designer as a person uses it, in the real program on a desktop of its
own: open a copy of the bundled example, insert a label from the palette with
a click on the design surface, save, and find it again after a restart."""
import hashlib
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import PATIENCE, ExampleTest, wait_for  # noqa: E402


def digests(folder):
    result = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, 'rb') as f:
                result[os.path.relpath(path, folder)] = (hashlib.sha256(f.read()).hexdigest(),
                                                         os.stat(path).st_mtime_ns)
    return result


class DesignerTest(ExampleTest):
    def test_a_label_inserted_from_the_palette_is_saved_in_its_view_alone(self):
        d = self.desktop
        d.start(self.kov)
        surface = d.find('Main design surface')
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
        # The save writes both files; the test looks once both are there.
        wait_for(lambda: all(digests(self.project).get(name) != before[name] for name in (main, 'Hello.kov')),
                 what='Main.xml and Hello.kov written')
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
        label = d.find('label1', within=d.find('Main design panel'))
        sx, sy, _, _ = d.extents(d.find('Main design surface'))
        lx, ly, lw, lh = d.extents(label)
        self.assertEqual((lx - sx, ly - sy, lw, lh), (24, 264, 200, 20))


    def test_an_inspector_edit_is_saved_and_compiled_into_the_app(self):
        d = self.desktop
        port = d.free_port()
        d.settings(port)
        d.start(self.kov)
        surface = d.find('Main design surface')
        # The "Say hello" button, selected with a click on the surface.
        d.click(surface, 150, 110)
        props = d.find('greetButton Properties', role='frame')
        tree = d.find('Properties', role='tree', within=props)
        # Down to the Text row with the keys, as a keyboard user would.
        d.click(d.find('Height', role='table cell', within=tree))
        for _ in range(60):
            if len(d.find_all('Text', role='table cell', within=tree)) == 2:
                break
            d.key('Down')
        value = wait_for(lambda: d.find_all('Text', role='table cell', within=tree)[1], what='the Text row')
        self.assertEqual(value.description, 'Say hello')
        d.click(value)
        d.key('Return')
        d.key('ctrl+a')
        d.xdotool('type', '--delay', '20', 'Hi there')
        d.key('Return')
        wait_for(lambda: d.find_all('Text', role='table cell', within=tree)[1].description == 'Hi there',
                 what='the new text in the inspector')

        d.key('ctrl+s')
        main = os.path.join(self.project, '__project', 'views', 'Main.xml')
        wait_for(lambda: 'Hi there' in open(main, encoding='utf-8-sig').read(), what='the view file saved')
        with open(main, encoding='utf-8-sig') as f:
            self.assertNotIn('Say hello', f.read())

        # Debug compiles the app and serves it: the page the preview shows
        # holds the new text.
        d.key('F9')
        scripts = os.path.join(self.project, 'compiled', 'www', 'app', 'scripts')

        def compiled():
            for name in os.listdir(scripts):
                with open(os.path.join(scripts, name), encoding='utf-8', errors='replace') as f:
                    if 'Hi there' in f.read():
                        return name
            return None
        wait_for(compiled, what='the compiled app holding the new text')
        import urllib.request
        page = wait_for(lambda: urllib.request.urlopen('http://127.0.0.1:%d/' % port, timeout=PATIENCE).read(),
                        what='the preview server')
        self.assertIn(b'<div id="app"', page)
        served = urllib.request.urlopen('http://127.0.0.1:%d/app/scripts/%s' % (port, compiled()), timeout=PATIENCE).read()
        self.assertIn(b'Hi there', served)

    def test_controls_copied_pasted_removed_and_brought_back_are_saved(self):
        d = self.desktop
        d.start(self.kov)
        surface = d.find('Main design surface')
        panel = d.find('Main design panel')
        # The "Count" button inside the card: copied, pasted back into the
        # card (the card selected), where the copy lies over it; the copy
        # removed, and brought back by undo.
        d.click(surface, 60, 420)
        d.key('ctrl+c')
        d.click(surface, 300, 355)
        d.key('ctrl+v')
        wait_for(lambda: d.find_all('button1', within=panel), what='the pasted button')
        d.key('Delete')
        wait_for(lambda: not d.find_all('button1', within=panel), what='the copy removed')
        d.key('ctrl+z')
        wait_for(lambda: d.find_all('button1', within=panel), what='the copy back')
        d.key('ctrl+s')
        main = os.path.join(self.project, '__project', 'views', 'Main.xml')
        wait_for(lambda: 'button1' in open(main, encoding='utf-8-sig').read(), what='the view file saved')
        with open(main, encoding='utf-8-sig', newline='') as f:
            text = f.read()
        card = text[text.index('<Name>card</Name>'):text.index('<Name>visits</Name>')]
        # Both buttons inside the card, the original where it was.
        self.assertIn('<Name>countButton</Name>\r\n            <Top>60</Top>\r\n            <Left>10</Left>', card)
        self.assertIn('<Name>button1</Name>\r\n            <Top>60</Top>\r\n            <Left>10</Left>', card)


if __name__ == '__main__':
    unittest.main(verbosity=2)
