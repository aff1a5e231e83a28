#!/usr/bin/python3
"""Event code written as a person writes it, in the real program: a
double-click on a control opens its events, the code typed into an event's
tab is saved into the view file, and the options and functions panels keep
what is typed into them."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import ExampleTest, wait_for  # noqa: E402


def read(path):
    with open(path, encoding='utf-8-sig', newline='') as f:
        return f.read()


class EditingTest(ExampleTest):
    def test_code_typed_into_an_event_is_saved_as_the_event_of_its_control(self):
        d = self.desktop
        d.start(self.kov)
        surface = d.find('Main design surface')
        d.click(surface, 150, 110, double=True)
        editor = d.find('Hello greetButton Events', role='frame')
        tabs = d.find('Click', role='page tab list', within=editor)
        d.click(d.find('DblClick', role='page tab', within=tabs))
        page = d.editor_page(editor)
        d.click(page.parent, 200, 40)
        time.sleep(0.5)
        d.xdotool('type', '--delay', '25', 'app.touched = 1;')
        d.key('ctrl+s')
        main = os.path.join(self.project, '__project', 'views', 'Main.xml')
        wait_for(lambda: 'app.touched = 1;' in read(main), what='the event saved')
        text = read(main)
        button = text[text.index('<Name>greetButton</Name>'):text.index('<Name>greeting</Name>')]
        self.assertRegex(button, r'<DblClickEvent>\s*<!\[CDATA\[app\.touched = 1;\]\]>\s*</DblClickEvent>')
        # The click's own code is untouched.
        self.assertIn('view.greeting.text = app.greet("world");', button)

    def test_app_options_and_a_new_function_are_saved_into_the_project(self):
        d = self.desktop
        d.start(self.kov)
        d.find('Main design surface')
        # App > Functions manager > New function.
        d.click(d.find('App', role='menu item'))
        d.click(d.find('Functions manager', role='menu item'))
        functions = d.find('Hello Functions', role='frame')
        d.click(d.find('New function', role='push button', within=functions))
        name = d.find('Function name', role='text')
        d.click(name)
        d.xdotool('type', '--delay', '25', 'double')
        d.key('Return')
        wait_for(lambda: d.find_all('double', within=functions), what='the new function listed')
        # Its code typed into its editor, then saved.
        code = d.find('Function code', within=functions)
        page = d.editor_page(code)
        d.click(page.parent, 200, 40)
        time.sleep(0.5)
        d.xdotool('type', '--delay', '25', 'return 2 * x;')
        d.key('ctrl+s')
        wait_for(lambda: '<Code><![CDATA[return 2 * x;]]></Code>' in read(self.kov), what='the function saved')
        self.assertIn('<Name>double</Name>', read(self.kov))

        # App > App options: a new app name, saved with Ctrl+S.
        d.click(d.find('App', role='menu item'))
        d.click(d.find('App options', role='menu item'))
        options = d.find('Hello Options', role='frame')
        d.click(d.find('Information', role='table cell', within=options))
        field = d.find('App name', role='text', within=options)
        d.click(field)
        d.key('ctrl+a')
        d.xdotool('type', '--delay', '25', 'Shop & Go')
        d.key('ctrl+s')
        wait_for(lambda: '<Name>Shop &amp; Go</Name>' in read(self.kov), what='the app name saved')
        # Every caption shows the name as it is.
        wait_for(lambda: d.find_all('Shop & Go Main Designer', role='frame'), what='the designer re-captioned')


if __name__ == '__main__':
    unittest.main(verbosity=2)
