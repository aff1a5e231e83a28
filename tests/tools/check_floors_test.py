#!/usr/bin/env python3
"""Checks tools/check-floors.py on small source trees: an include that runs
up a floor fails in every form it can be written in and builds (quoted from
src/, angle-bracketed, relative to the including file), while includes of a
room's own files, of lower floors and of system or library headers pass."""
import contextlib
import importlib.util
import io
import os
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'tools', 'check-floors.py')

spec = importlib.util.spec_from_file_location('check_floors', SCRIPT)
tool = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tool)

# A tree with one file in each room the cases use.
TREE = {
    'shared/sysutils.h': '',
    'designtime/project/openapps.h': '',
    'designtime/widgets/helpservice.h': '',
    'designtime/panels/appdockhost.h': '',
    'designtime/panels/appsearchpanel.cpp': '',
    'designtime/shell/appsmodule.h': '',
}


class CheckFloorsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, 'src')
        for path, text in TREE.items():
            self.write(path, text)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(textwrap.dedent(text))

    def check(self):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            code = tool.main(self.src)
        return code, errors.getvalue()

    def test_an_upward_include_fails_in_every_form(self):
        cases = [
            ('quoted from src/', 'designtime/widgets/a.cpp', '#include "designtime/shell/appsmodule.h"'),
            ('angle-bracketed', 'designtime/widgets/a.cpp', '#include <designtime/shell/appsmodule.h>'),
            ('relative to the file', 'designtime/widgets/a.cpp', '#include "../shell/appsmodule.h"'),
            ('relative, angle-bracketed', 'designtime/widgets/a.h', '  #  include <designtime/panels/../shell/appsmodule.h>'),
            ('model up to the widgets', 'designtime/project/a.h', '#include "../widgets/helpservice.h"'),
            ('to a room of the same floor', 'designtime/project/a.cpp', '#include <ollama/client.h>'),
            ('relative from the model', 'designtime/controls/a.cpp', '#include "../panels/appdockhost.h"'),
        ]
        self.write('ollama/client.h', '')
        for name, path, line in cases:
            with self.subTest(name):
                self.write(path, line + '\n')
                code, errors = self.check()
                self.assertEqual(code, 1, errors)
                self.assertIn(f'src/{path}:1: ', errors)
                self.assertIn('is not below it', errors)
                os.remove(os.path.join(self.src, path))

    def test_includes_that_keep_to_the_floors_pass(self):
        self.write('designtime/panels/appsearchpanel.cpp', '''\
            #include "appdockhost.h"
            #include "./appdockhost.h"
            #include "../panels/appdockhost.h"
            #include "designtime/panels/appdockhost.h"
            #include "../widgets/helpservice.h"
            #include <designtime/project/openapps.h>
            #include "shared/sysutils.h"
            #include <QString>
            #include <pugixml.hpp>
            #include <httplib.h>
            #include "ui_generated.h"
            // #include "designtime/shell/appsmodule.h" is a comment
        ''')
        # The rooms of the model include each other.
        self.write('designtime/controls/control.h', '#include "../project/openapps.h"\n')
        self.write('designtime/project/openapps.cpp', '#include <designtime/controls/control.h>\n')
        code, errors = self.check()
        self.assertEqual((code, errors), (0, ''))


if __name__ == '__main__':
    unittest.main()
