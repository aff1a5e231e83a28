#!/usr/bin/env python3
"""Lists the texts that the sources pass to Translate() (or tr-style helpers
keyed by English) and that the interface catalogue lacks.

    tools/i18n-missing.py            # print the missing texts, one a line
    tools/i18n-missing.py --json     # print them as catalogue entries to fill
"""
import glob
import json
import re
import sys

ROOT = __file__.rsplit('/tools/', 1)[0]
CATALOGUE = ROOT + '/program/I18n/Vantaro.i18n'
# Translate(QStringLiteral("...")) and Translate(QLatin1String("...")), with
# C++ escapes; adjacent literal pieces are not joined (texts are one literal).
PATTERN = re.compile(r'Translate\(\s*(?:QStringLiteral|QLatin1String|QString::fromUtf8)\(\s*"((?:[^"\\]|\\.)*)"\s*\)')


def unescape(text):
    return bytes(text, 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8')


def main():
    with open(CATALOGUE, encoding='utf-8-sig') as f:
        known = set(json.load(f)['Texts'])
    found = {}
    for path in sorted(glob.glob(ROOT + '/src/**/*.cpp', recursive=True) + glob.glob(ROOT + '/src/**/*.h', recursive=True)):
        with open(path, encoding='utf-8') as f:
            for match in PATTERN.finditer(f.read()):
                found.setdefault(unescape(match.group(1)), path[len(ROOT) + 1:])
    missing = {text: where for text, where in found.items() if text not in known}
    if '--json' in sys.argv:
        print(json.dumps({text: {'es-ES': ''} for text in missing}, ensure_ascii=False, indent=2))
    else:
        for text, where in missing.items():
            print(f'{where}: {text}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
