#!/usr/bin/env python3
"""Builds tests/tools/unitydemo with the project's own vantaro_unity: two
sources in one unity batch, each with a helper named Describe, the caller's
taking a double and the other's an int. The caller's Describe(2) must reach
its own helper, which the compiler would pass over for the other's better
fit if the two shared a namespace; and a free function no header declares
must not compile. Two sources that each reach their helpers through a
using-directive at file scope show what the check of the sources refuses: in
one batch the caller's Describe(2) binds to the other's Describe(int), alone
to its own; and so do two sources without one, of which one includes a
header that has one.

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
        text = self.unity_file_of('unitydemo')
        self.assertLess(text.index('other.cpp'), text.index('caller.cpp'))
        output = subprocess.run([os.path.join(self.build, 'unitydemo')], stdout=subprocess.PIPE, text=True,
                                check=True, timeout=600).stdout
        self.assertEqual(output.splitlines(), ["the caller's Describe(double)",
                                               "the other source's Describe(int)"])

    def unity_file_of(self, target):
        found = []
        for folder, _, files in os.walk(os.path.join(self.build, 'CMakeFiles', target + '.dir')):
            found += [os.path.join(folder, f) for f in files if f.startswith('unity_') and f.endswith('.cxx')]
        self.assertEqual(len(found), 1, 'the sources must compile in one batch')
        with open(found[0], encoding='utf-8') as unity:
            return unity.read()

    def test_a_using_directive_at_file_scope_reaches_the_next_source_and_the_check_refuses_it(self):
        self.run_cmake('--build', self.build, '--target', 'unitydirective', 'alonedirective')
        text = self.unity_file_of('unitydirective')
        self.assertLess(text.index('directiveother.cpp'), text.index('directivecaller.cpp'))
        outputs = {}
        for target in ('unitydirective', 'alonedirective'):
            outputs[target] = subprocess.run([os.path.join(self.build, target)], stdout=subprocess.PIPE, text=True,
                                             check=True, timeout=600).stdout.splitlines()
        self.assertEqual(outputs['alonedirective'], ["the caller's Describe(double)",
                                                     "the other source's Describe(int)"])
        self.assertEqual(outputs['unitydirective'], ["the other source's Describe(int)",
                                                     "the other source's Describe(int)"])
        sources = [os.path.join(HERE, 'unitydemo', name) for name in ('directiveother.cpp', 'directivecaller.cpp')]
        check = subprocess.run([sys.executable, os.path.join(ROOT, 'tools', 'check-own-namespaces.py'), *sources],
                               stderr=subprocess.PIPE, text=True, timeout=600)
        self.assertEqual(check.returncode, 1, check.stderr)
        for source in sources:
            self.assertIn(source + ':', check.stderr)
        self.assertEqual(check.stderr.count('the using-directive for OWN'), 2, check.stderr)

    def test_a_using_directive_of_a_header_reaches_the_next_source_and_the_check_refuses_it(self):
        """The sources have no shorthand of their own, and the check of the
        sources alone passes them; the header one of them includes has one,
        and in one batch the other's call of a function of the program
        binds through it to the header's helper."""
        self.run_cmake('--build', self.build, '--target', 'unityheader', 'aloneheader')
        text = self.unity_file_of('unityheader')
        self.assertLess(text.index('headerother.cpp'), text.index('headercaller.cpp'))
        outputs = {}
        for target in ('unityheader', 'aloneheader'):
            outputs[target] = subprocess.run([os.path.join(self.build, target)], stdout=subprocess.PIPE, text=True,
                                             check=True, timeout=600).stdout.splitlines()
        self.assertEqual(outputs['aloneheader'], ["the program's Describe(double)", "the header's Describe(int)"])
        self.assertEqual(outputs['unityheader'], ["the header's Describe(int)", "the header's Describe(int)"])
        sources = [os.path.join(HERE, 'unitydemo', name) for name in ('headerother.cpp', 'headercaller.cpp')]
        check = subprocess.run([sys.executable, os.path.join(ROOT, 'tools', 'check-own-namespaces.py'), *sources],
                               stderr=subprocess.PIPE, text=True, timeout=600)
        self.assertEqual(check.returncode, 1, check.stderr)
        self.assertEqual(check.stderr.count('formats.h:15: the using-directive for Formats'), 1, check.stderr)
        self.assertNotIn('.cpp:', check.stderr)

    def test_a_free_function_no_header_declares_does_not_compile(self):
        done = self.run_cmake('--build', self.build, '--target', 'undeclared', check=False)
        self.assertNotEqual(done.returncode, 0, done.stdout)
        self.assertIn('missing-declarations', done.stdout)


if __name__ == '__main__':
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
