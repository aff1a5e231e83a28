#!/usr/bin/env python3
"""Builds tests/tools/unitydemo with the project's own vantaro_unity: two
sources in one unity batch, each with a helper named Describe, the caller's
taking a double and the other's an int. The caller's Describe(2) must reach
its own helper, which the compiler would pass over for the other's better
fit if the two shared a namespace; and a free function no header declares
must not compile.

Usage: unity_demo_test.py CMAKE"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
CMAKE = 'cmake'


class UnityDemoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.build = os.path.join(cls.tmp.name, 'build')
        cls.run_cmake('-S', os.path.join(HERE, 'unitydemo'), '-B', cls.build, '-G', 'Ninja',
                      '-DVANTARO_SOURCE_DIR=' + ROOT)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def run_cmake(cls, *arguments, check=True):
        done = subprocess.run([CMAKE, *arguments], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=600)
        if check and done.returncode != 0:
            raise AssertionError('cmake %s failed:\n%s' % (' '.join(arguments), done.stdout))
        return done

    def test_each_call_reaches_the_helper_of_its_own_source(self):
        self.run_cmake('--build', self.build, '--target', 'unitydemo')
        unity_files = []
        for folder, _, files in os.walk(self.build):
            unity_files += [os.path.join(folder, f) for f in files if f.startswith('unity_') and f.endswith('.cxx')]
        self.assertEqual(len(unity_files), 1, 'the two sources must compile in one batch')
        with open(unity_files[0], encoding='utf-8') as unity:
            text = unity.read()
        self.assertLess(text.index('other.cpp'), text.index('caller.cpp'))
        output = subprocess.run([os.path.join(self.build, 'unitydemo')], stdout=subprocess.PIPE, text=True,
                                check=True, timeout=600).stdout
        self.assertEqual(output.splitlines(), ["the caller's Describe(double)",
                                               "the other source's Describe(int)"])

    def test_a_free_function_no_header_declares_does_not_compile(self):
        done = self.run_cmake('--build', self.build, '--target', 'undeclared', check=False)
        self.assertNotEqual(done.returncode, 0, done.stdout)
        self.assertIn('missing-declarations', done.stdout)


if __name__ == '__main__':
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
