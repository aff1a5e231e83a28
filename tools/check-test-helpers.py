#!/usr/bin/env python3
"""The test sources of one folder compile eight at a time as one source (the
test programs' unity build). Two helpers of one name in that folder then
meet in one compile: two of one signature stop the build, and one in a test
source beside one in a shared test header (reached through a using
directive) is worse: the test source's own helper hides the header's from
every test source compiled after it, and those tests silently call the
wrong one. This check names every helper defined at namespace scope in more
than one test source of a folder, or in a test source and a header of the
tests. Exit 1 when there is one.

Usage: check-test-helpers.py [tests folder]"""
import collections
import os
import re
import sys

# A definition at namespace scope starts at the first column: a function
# (a return type, the name, its parameters, not a declaration ending in ;),
# a class, struct or enum, or a constant.
FUNCTION = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:inline |static |constexpr |const )*'
                      r'[A-Za-z_][\w:<>,\s*&]*?[\s*&](?P<name>[A-Za-z_]\w*)\s*\((?!.*;\s*$)')
TYPE = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:class|struct|enum(?: class)?)\s+(?P<name>\w+)\b(?!\s*;)')
CONSTANT = re.compile(r'^(?:inline |static |constexpr |const )+[\w:<>,\s*&]*?\s(?P<name>\w+)\s*(?:=|\{|\()')
NOT_NAMES = {'TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'INSTANTIATE_TEST_SUITE_P', 'Q_DECLARE_METATYPE',
             'if', 'for', 'while', 'switch', 'return', 'main', 'operator'}


def names_in(path):
    found = set()
    with open(path, encoding='utf-8', errors='replace') as source:
        for line in source:
            if not line[:1].isalpha():
                continue
            for pattern in (TYPE, FUNCTION, CONSTANT):
                match = pattern.match(line)
                if match:
                    if match.group('name') not in NOT_NAMES:
                        found.add(match.group('name'))
                    break
    return found


INCLUDE = re.compile(r'^#include "(?P<path>[^"]+)"')


def headers_reached(sources, root):
    """The test headers the sources include, and those they include."""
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


def main():
    root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests'))
    problems = []
    for folder, _, files in sorted(os.walk(root)):
        sources = [os.path.join(folder, f) for f in sorted(files) if f.endswith('_test.cpp')]
        header_names = collections.defaultdict(set)
        for header in headers_reached(sources, root):
            for name in names_in(header):
                header_names[name].add(os.path.relpath(header, root))
        owners = collections.defaultdict(list)
        for source in sources:
            for name in names_in(source):
                owners[name].append(os.path.relpath(source, root))
        for name, owned in sorted(owners.items()):
            if len(owned) > 1:
                problems.append('%s is defined in %s' % (name, ', '.join(owned)))
            elif name in header_names:
                problems.append('%s is defined in %s and in %s' % (name, owned[0], ', '.join(sorted(header_names[name]))))
    for problem in problems:
        print(problem)
    if problems:
        print('Test sources of one folder compile together: give each helper a name of its own, '
              'or share one through a header.')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
