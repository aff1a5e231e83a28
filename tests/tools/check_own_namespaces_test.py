#!/usr/bin/env python3
"""Checks tools/check-own-namespaces.py on small sources: a helper declared
in an anonymous namespace outside OWN, in any form it can be written in, and
a static, inline, constexpr or template function at namespace scope fail;
the shapes the sources use (OWN in each anonymous namespace, using-
declarations beside it, definitions of declared and member functions,
literals and comments that look like code) pass."""
import contextlib
import importlib.util
import io
import os
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'tools', 'check-own-namespaces.py')

spec = importlib.util.spec_from_file_location('check_own_namespaces', SCRIPT)
tool = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tool)


class CheckOwnNamespacesTest(unittest.TestCase):
    def check(self, text):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, 'source.cpp')
            with open(path, 'w', encoding='utf-8') as source:
                source.write(textwrap.dedent(text))
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                code = tool.main([folder])
        return code, errors.getvalue()

    def test_what_escapes_the_own_namespace_fails(self):
        cases = [
            ('a function in the anonymous namespace', 'namespace {\nint Describe(int) { return 1; }\n}\n',
             'Describe'),
            ('one with an attribute first', 'namespace {\n[[nodiscard]] int Describe(int)\n{\n  return 1;\n}\n}\n',
             'Describe'),
            ('a return type on its own line', 'namespace N {\nnamespace {\nconst char*\nDescribe(int)\n{\n'
             '  return "";\n}\n} // namespace\n}\n', 'Describe'),
            ('a declaration', 'namespace {\nint Describe(int);\n}\n', 'Describe'),
            ('a constant', 'namespace {\nconstexpr int Limit = 3;\n}\n', 'Limit'),
            ('a type', 'namespace {\nstruct TRow\n{\n  int A;\n};\n}\n', 'TRow'),
            ('an alias', 'namespace {\nusing TRows = int;\n}\n', 'TRows'),
            ('a namespace of another name', 'namespace {\nnamespace Own {\nint A;\n}\n}\n', 'Own'),
            ('beside OWN', 'namespace {\nnamespace OWN {\nint A;\n}\nint Describe(int) { return 1; }\n}\n',
             'Describe'),
            ('a static function', 'namespace N {\nstatic int Describe(int) { return 1; }\n}\n', 'Describe'),
            ('an inline one', '[[nodiscard]] inline int Describe(int)\n{\n  return 1;\n}\n', 'Describe'),
            ('a constexpr one', 'constexpr int Describe(int) { return 1; }\n', 'Describe'),
            ('a template', 'template <typename T, int N = (1 > 2)>\nint Describe(T) { return N; }\n', 'Describe'),
            ('a static operator', 'static bool operator==(const A&, const A&) { return true; }\n', 'operator=='),
        ]
        for what, text, name in cases:
            with self.subTest(what):
                code, errors = self.check(text)
                self.assertEqual(code, 1, errors)
                self.assertIn(' %s ' % name, errors)
                self.assertIn('source.cpp:', errors)

    def test_the_shapes_of_our_sources_pass(self):
        code, errors = self.check('''\
            #include "a.h"
            #define HELPER(x) namespace { int x; }
            // namespace { int Commented(int); }
            extern "C" {
            extern const int Weak __attribute__((weak));
            }
            namespace Vantaro::Shared {
            namespace {
            using Other::TRow;
            using namespace std::chrono_literals;
            namespace Fs = std::filesystem;
            namespace OWN {
            struct TRow2 { int A; } Row2;
            [[nodiscard]] static int Describe(int) { return 1; }
            template <class T> T Same(T V) { return V; }
            const char* Text = R"x(namespace { int Raw; } )" )x";
            const char Quote = '}';
            } // namespace OWN
            using OWN::TRow2;
            } // namespace
            int TRow::Describe(int) const { return OWN::Describe(2); }
            template <class T> void TRows<T>::Add(T) {}
            bool operator==(const TRow& A, const TRow& B) { return A.A == B.A; }
            inline bool TRow::operator<(const TRow& B) const { return false; }
            static_assert(sizeof(int) == 4);
            template <> struct Hash<TRow> { int operator()(const TRow&) const { return 0; } };
            int Declared(int V) { auto L = [](int) { return 1; }; return L(V); }
            const auto Made = [] { return 1; }();
            TEST(Suite, Case) { EXPECT_EQ(1, OWN::Describe(2)); }
            }
            ''')
        self.assertEqual(code, 0, errors)
        self.assertEqual(errors, '')


if __name__ == '__main__':
    unittest.main()
