#!/usr/bin/env python3
"""Fails when an #include of src/ runs from a room to a room on the same or a
higher floor of the environment (the rooms of the model, designtime/project
and designtime/controls, may include each other). Run by every build before
the environment's libraries compile, so such an include does not build.

Every include form counts: a quoted include is looked up as the compiler
does, beside the including file first ("appdockhost.h", "../shell/x.h") and
then under src/; an angle include counts when it names a file under src/
(<designtime/shell/x.h>), while one of a system or library header (<QString>,
<pugixml.hpp>) is none of the rooms' business.

    tools/check-floors.py <src folder>
"""
import os
import re
import sys

# Bottom up; a room includes only rooms on lower floors.
FLOORS = {
    'shared': 0,
    'ollama': 1, 'model': 1,
    'widgets': 2,
    'editor': 3,
    'ai': 4,
    'designer': 5,
    'panels': 6,
    'shell': 7,
    'main': 8, 'command': 8,
}
INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def room(path):
    """The room of a path relative to src/, or None outside the rooms."""
    parts = path.split('/')
    if parts[0] == 'designtime':
        if len(parts) == 2:
            return 'main'
        return 'model' if parts[1] in ('project', 'controls') else parts[1]
    return parts[0]


def inside(src, path):
    """Path (absolute) relative to src/ with '/' separators, or None when it
    lies outside src/."""
    relative = os.path.relpath(path, src)
    if relative == os.pardir or relative.startswith(os.pardir + os.sep) or os.path.isabs(relative):
        return None
    return relative.replace(os.sep, '/')


def target(src, folder, name, quoted):
    """The file under src/ (relative to it) that an include of name from a
    file in folder reads; None for one outside src/ (a system or library
    header, or a path leading out of src/)."""
    beside = os.path.normpath(os.path.join(folder, name))
    under_src = os.path.normpath(os.path.join(src, name))
    if quoted and os.path.isfile(beside):
        return inside(src, beside)
    if os.path.isfile(under_src):
        return inside(src, under_src)
    if not quoted:
        return None
    # A file that is not there (yet) is judged by where its path points:
    # beside the including file for an explicitly relative path.
    if name.startswith(('./', '../')):
        return inside(src, beside)
    return inside(src, under_src)


def main(src):
    src = os.path.abspath(src)
    broken, unknown = [], set()
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = inside(src, os.path.join(folder, name))
            here = room(path)
            if here not in FLOORS:
                unknown.add(here)
                continue
            with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted = match.group(1) is not None
                    written = match.group(1) if quoted else match.group(2)
                    reads = target(src, folder, written, quoted)
                    if reads is None:
                        continue
                    there = room(reads)
                    if there in FLOORS and there != here and FLOORS[there] >= FLOORS[here]:
                        shown = f'"{written}"' if quoted else f'<{written}>'
                        if reads != written:
                            shown += f' = {reads}'
                        broken.append(f'src/{path}:{number}: {here} includes {shown} ({there} is not below it)')
    for line in broken:
        print(line, file=sys.stderr)
    if unknown:
        print('rooms without a floor (give them one in tools/check-floors.py): ' + ', '.join(sorted(unknown)),
              file=sys.stderr)
    return 1 if broken or unknown else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
