#!/usr/bin/env python3
"""The sources of a library, and the test sources of a folder, compile eight
at a time as one source (a unity build). Two helpers of one name among them
then meet in one compile: two of one signature stop the build, and worse,
two of different signatures, or one beside a function a header declares
(reached through a using directive or the enclosing namespace), overload or
hide each other: a source compiled after the helper's own silently calls
the wrong one. This check names every name defined at namespace scope in
more than one source of a group, or in one source and a header the group
includes. Exit 1 when there is one.

Usage: check-unity-names.py [--tests] ROOT GROUP...
  ROOT   the include root (src/ or tests/); includes resolve against the
         including file's folder, then ROOT.
  GROUP  folders whose sources compile together, joined by commas
         (relative to ROOT); with --tests every folder of ROOT holding
         *_test.cpp files is a group of its own, and only those files count."""
import collections
import os
import re
import sys

# A definition at namespace scope starts at the first column: a function
# (a return type, the name, its parameters, not a declaration ending in ;),
# a class, struct or enum, or a constant. A header's declarations count too.
FUNCTION = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:inline |static |constexpr |const )*'
                      r'[A-Za-z_][\w:<>,\s*&]*?[\s*&](?P<name>[A-Za-z_]\w*)\s*\((?!.*;\s*$)')
DECLARATION = re.compile(r'^(?:inline |static |constexpr |const )*[A-Za-z_][\w:<>,\s*&]*?[\s*&]'
                         r'(?P<name>[A-Za-z_]\w*)\s*\(.*\)[^;{]*;\s*$')
TYPE = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:class|struct|enum(?: class)?)\s+(?P<name>\w+)\b(?!\s*;)')
CONSTANT = re.compile(r'^(?:inline |static |constexpr |const )+[\w:<>,\s*&]*?\s(?P<name>\w+)\s*(?:\[[^\]]*\]\s*)?(?:=|\{|\()')
VARIABLE = re.compile(r'^[A-Za-z_][\w:<>,\s*&]*?[\s*&](?P<name>[A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)?(?:=[^=]|\{.*\};\s*$|;\s*$)')
INCLUDE = re.compile(r'^#include "(?P<path>[^"]+)"')
NOT_NAMES = {'TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'INSTANTIATE_TEST_SUITE_P', 'Q_DECLARE_METATYPE',
             'Q_DECLARE_FLAGS', 'Q_DECLARE_OPERATORS_FOR_FLAGS', 'if', 'for', 'while', 'switch', 'return',
             'main', 'operator'}


def names_in(path, header=False):
    found = set()
    patterns = (TYPE, FUNCTION, CONSTANT) + ((DECLARATION,) if header else (VARIABLE,))
    with open(path, encoding='utf-8', errors='replace') as source:
        for line in source:
            if not line[:1].isalpha() or line.startswith(('namespace', 'using', 'public', 'private', 'protected')):
                continue
            for pattern in patterns:
                match = pattern.match(line)
                if match:
                    # Qualified definitions (Class::Method) belong to their class.
                    if match.group('name') not in NOT_NAMES and '::' + match.group('name') not in line:
                        found.add(match.group('name'))
                    break
    return found


def headers_reached(sources, root):
    """The headers under ROOT the sources include, and those they include."""
    reached, pending = set(), list(sources)
    while pending:
        path = pending.pop()
        with open(path, encoding='utf-8', errors='replace') as source:
            for line in source:
                match = INCLUDE.match(line)
                if not match:
                    continue
                for base in (os.path.dirname(path), root):
                    header = os.path.normpath(os.path.join(base, match.group('path')))
                    if os.path.isfile(header) and header not in reached:
                        reached.add(header)
                        pending.append(header)
                        break
    return reached


def defines(source, header):
    """Whether source is the file that defines what header declares
    (name.cpp or name_part.cpp for name.h)."""
    own = os.path.splitext(os.path.basename(header))[0]
    base = os.path.splitext(os.path.basename(source))[0]
    return base == own or base.startswith(own + '_')


def problems_of(sources, root):
    header_names = collections.defaultdict(set)
    for header in headers_reached(sources, root):
        for name in names_in(header, header=True):
            header_names[name].add(os.path.relpath(header, root))
    owners = collections.defaultdict(list)
    for source in sources:
        for name in names_in(source):
            owners[name].append(os.path.relpath(source, root))
    problems = []
    for name, owned in sorted(owners.items()):
        if len(owned) > 1:
            problems.append('%s is defined in %s' % (name, ', '.join(owned)))
        elif name in header_names and not all(defines(owned[0], header) for header in header_names[name]):
            problems.append('%s is defined in %s and in %s' % (name, owned[0], ', '.join(sorted(header_names[name]))))
    return problems


def main(arguments):
    tests = arguments[:1] == ['--tests']
    if tests:
        arguments = arguments[1:]
    if not arguments:
        print(__doc__)
        return 2
    root = os.path.normpath(arguments[0])
    groups = []
    if tests:
        for folder, _, files in sorted(os.walk(root)):
            groups.append([os.path.join(folder, f) for f in sorted(files) if f.endswith('_test.cpp')])
    else:
        for group in arguments[1:]:
            groups.append(sorted(os.path.join(root, folder, f) for folder in group.split(',')
                                 for f in os.listdir(os.path.join(root, folder)) if f.endswith('.cpp')))
    problems = [problem for sources in groups if sources for problem in problems_of(sources, root)]
    for problem in problems:
        print(problem)
    if problems:
        print('Sources that compile together: give each helper a name of its own, or share one through a header.')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
