#!/usr/bin/env python3
"""Checks tools/check-own-namespaces.py on small sources: a helper declared
in an anonymous namespace outside OWN, in any form it can be written in, a
static, inline, constexpr or template function at namespace scope, and in a
source compiled in a batch whatever stays in force for the sources after it
(using-directives, using-declarations and aliases of every form outside OWN,
macros left defined, pragmas) fail, and so does a using-directive or
using-declaration at namespace scope in a header of the tree such a source
includes; the shapes the sources and headers use (OWN in each anonymous
namespace with the source's shorthands in it, definitions of declared and
member functions, literals and comments that look like code, a header's
own aliases, types and inline functions) pass."""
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
    def check(self, text, batched=True):
        return self.check_files({'source.cpp': text}, ['source.cpp'] if batched else [])

    def check_files(self, files, batched):
        """Checks a tree of files (name: text) with the sources named in
        batched compiled in batches, the tree's folder the root of its
        includes."""
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                path = os.path.join(folder, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, 'w', encoding='utf-8') as source:
                    source.write(textwrap.dedent(text))
            listed = os.path.join(folder, 'batched.txt')
            with open(listed, 'w', encoding='utf-8') as batch:
                batch.write(''.join(os.path.join(folder, name) + '\n' for name in batched))
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                code = tool.main(['--batched', listed, folder])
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

    def test_what_reaches_the_next_source_of_a_batch_fails(self):
        cases = [
            ('a using-directive', 'using namespace Vantaro::Shared;\nint X;\n', 'Vantaro::Shared', 1),
            ('one for OWN itself', 'namespace {\nnamespace OWN {\nint Describe(int);\n}\n}\nusing namespace OWN;\n',
             'OWN', 6),
            ('one in a named namespace', 'namespace N {\n\nusing namespace Parts;\n}\n', 'Parts', 3),
            ('one in the anonymous namespace', 'namespace {\nusing namespace std::chrono_literals;\n}\n',
             'std::chrono_literals', 2),
            ('a using-declaration', 'using Vantaro::Shared::Translate;\n', 'Vantaro::Shared::Translate', 1),
            ('one of the own namespace\'s name', 'namespace {\nnamespace OWN {\nstruct TRow {};\n}\nusing OWN::TRow;\n}\n',
             'OWN::TRow', 5),
            ('a using-enum', 'namespace N {\nusing enum TColor;\n}\n', 'TColor', 2),
            ('a namespace alias', 'namespace N {\nnamespace Role = Shared::ControlRole;\n}\n', 'Role', 2),
            ('a type alias', 'using X = TCompilerXml;\n', 'X', 1),
            ('a typedef', 'namespace N {\ntypedef QList<int> TInts;\n}\n', 'TInts', 2),
            ('an alias template', 'namespace N {\ntemplate <typename T>\nusing TList = QList<T>;\n}\n', 'TList', 2),
            ('one in the anonymous namespace', 'namespace {\ntemplate <class T> using TList = QList<T>;\n}\n',
             'TList', 2),
            ('a typedef of a type it defines', 'typedef struct {\n  int A;\n} TRow;\n', 'TRow', 1),
            ('an alias of one', 'using TRow = struct {\n  int A;\n};\n', 'TRow', 1),
            ('a macro', '#include "a.h"\n#define Describe DescribeInt\nint A;\n', 'Describe', 2),
            ('a macro undefined before it is defined again',
             '#define A 1\n#undef A\n#define A \\\n  2\nint B;\n', 'A', 3),
            ('a pragma', '#pragma GCC diagnostic ignored "-Wshadow"\n', 'GCC', 1),
            ('a push not popped', '#pragma pack(push, 1)\nstruct A { char B; };\n', 'push', 1),
        ]
        for what, text, name, line in cases:
            with self.subTest(what):
                code, errors = self.check(text)
                self.assertEqual(code, 1, errors)
                self.assertIn('source.cpp:%d: ' % line, errors)
                self.assertIn(' %s ' % name, errors)
                # A source compiled alone has no next source to reach.
                self.assertEqual(self.check(text, batched=False), (0, ''))

    def test_a_shorthand_of_a_header_a_batched_source_includes_fails(self):
        """A using-directive or using-declaration at namespace scope in a
        header of the tree reaches the sources after the one that includes
        it, at once or through another header, from the source's folder or
        from a root of the tree; it is named with the header's line and the
        source."""
        cases = [
            ('a using-directive at file scope', 'namespace Formats {\ninline int Describe(int) { return 1; }\n}\n'
             'using namespace Formats;\n', 'the using-directive for Formats', 4),
            ('one in a named namespace', 'namespace Vantaro::Tests {\n\nusing namespace Vantaro::Designtime;\n}\n',
             'the using-directive for Vantaro::Designtime', 3),
            ('a using-declaration', 'namespace N {\nusing Shared::Describe;\n}\n',
             'the using-declaration of Shared::Describe', 2),
        ]
        includes = [
            ('from the source\'s folder', {'a/source.cpp': '#include "header.h"\n'}, 'a/header.h'),
            ('from a root of the tree', {'a/source.cpp': '#include "lib/header.h"\n'}, 'lib/header.h'),
            ('through another header', {'a/source.cpp': '#include "outer.h"\n',
                                        'a/outer.h': '#include <lib/header.h>\n'}, 'lib/header.h'),
        ]
        for what, header, says, line in cases:
            for where, including, name in includes:
                with self.subTest(what=what, where=where):
                    files = dict(including, **{name: header})
                    code, errors = self.check_files(files, ['a/source.cpp'])
                    self.assertEqual(code, 1, errors)
                    self.assertIn('%s:%d: %s' % (name, line, says), errors)
                    self.assertIn(os.path.join('a', 'source.cpp') + ' in a batch', errors)
                    # Included only by a source compiled alone, it reaches none.
                    self.assertEqual(self.check_files(files, []), (0, ''))

    def test_what_a_header_declares_for_its_readers_passes(self):
        code, errors = self.check_files({'source.cpp': '#include "header.h"\n#include <vector>\n', 'header.h': '''\
            #pragma once
            #include "missing.h"
            #define HEADER_MACRO 1
            namespace Vantaro::Shared {
            using TColor = int;
            template <typename T> using TList = QList<T>;
            typedef int TInts;
            namespace Fs = std::filesystem;
            inline int Describe(int V) { using namespace std; using Other::Name; return V; }
            static inline int Twice(int V) { return 2 * V; }
            template <class T> T Same(T V) { return V; }
            class TRow : public TBase { using TBase::TBase; using TCells = int; };
            namespace { int Hidden; }
            } // namespace Vantaro::Shared
            '''}, ['source.cpp'])
        self.assertEqual((code, errors), (0, ''))

    def test_the_shapes_of_our_sources_pass(self):
        code, errors = self.check('''\
            #include "a.h"
            #define HELPER(x) namespace { int x; }
            #pragma GCC diagnostic push
            #pragma GCC diagnostic ignored "-Wshadow"
            #pragma GCC diagnostic pop
            // namespace { int Commented(int); } using namespace X;
            extern "C" {
            extern const int Weak __attribute__((weak));
            }
            namespace Vantaro::Shared {
            namespace {
            namespace OWN {
            using Other::TRow;
            using namespace std::chrono_literals;
            namespace Fs = std::filesystem;
            using TRows = QList<TRow>;
            struct TRow2 { int A; } Row2;
            [[nodiscard]] static int Describe(int) { return 1; }
            template <class T> T Same(T V) { return V; }
            const char* Text = R"x(namespace { int Raw; } )" )x";
            const char Quote = '}';
            TEST(Suite, Own) { using namespace Other; EXPECT_EQ(1, Describe(2)); }
            } // namespace OWN
            } // namespace
            int TRow::Describe(int) const { using Other::Describe; return OWN::Describe(2); }
            struct TColumn { using Base::Base; using TCells = int; };
            template <class T> void TRows<T>::Add(T) {}
            bool operator==(const TRow& A, const TRow& B) { return A.A == B.A; }
            inline bool TRow::operator<(const TRow& B) const { return false; }
            static_assert(sizeof(int) == 4);
            template <> struct Hash<TRow> { int operator()(const TRow&) const { return 0; } };
            int Declared(int V) { auto L = [](int) { return 1; }; return L(V); }
            const auto Made = [] { return 1; }();
            TEST(Suite, Case) { EXPECT_EQ(1, OWN::Describe(2)); }
            }
            #undef HELPER
            ''')
        self.assertEqual(code, 0, errors)
        self.assertEqual(errors, '')


if __name__ == '__main__':
    unittest.main()
