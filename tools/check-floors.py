#!/usr/bin/env python3
"""Fails when an #include of src/ runs from a room to a room on the same or a
higher floor of the environment (the rooms of the model, designtime/project
and designtime/controls, may include each other). Run by every build before
the environment's libraries compile, so such an include does not build.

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
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"/]+/[^"]+)"')


def room(path):
    """The room of a path relative to src/, or None outside the rooms."""
    parts = path.split('/')
    if parts[0] == 'designtime':
        if len(parts) == 2:
            return 'main'
        return 'model' if parts[1] in ('project', 'controls') else parts[1]
    return parts[0]


def main(src):
    broken, unknown = [], set()
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, '/')
            here = room(path)
            if here not in FLOORS:
                unknown.add(here)
                continue
            with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    there = room(match.group(1))
                    if there in FLOORS and there != here and FLOORS[there] >= FLOORS[here]:
                        broken.append(f'src/{path}:{number}: {here} includes {match.group(1)} ({there} is not below it)')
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
