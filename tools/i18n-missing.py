#!/usr/bin/env python3
"""Lists the texts that the sources pass to the interface translator and that
the catalogue (program/I18n/Vantaro.i18n) lacks.

    tools/i18n-missing.py            # print "file:line: text" per missing text
    tools/i18n-missing.py --json     # print the missing texts as catalogue entries to fill
    tools/i18n-missing.py --check    # like the first form; exit status 1 when any is missing
    tools/i18n-missing.py --all      # print every translated text found (and where)

The catalogue is keyed by the exact English text the code hands to
Translate(), so the keys are worked out the way the compiler sees the
literals: adjacent literal pieces are joined and C++ escapes are decoded.
Besides Translate(<literal>) the script follows the forms the code really uses:

- helpers that pass one of their parameters on to the translator (Tr("..."),
  AddAction(Name, "Caption", ...), lambdas such as label("..."), the message
  boxes, which translate their text) -- found by following the parameter, so
  a new helper needs no entry here;
- named constants and locals (const QString file = QStringLiteral("File")),
  arrays and lists of texts (greetings[i], texts.at(i), range-for over a
  braced list), both branches of a ?: and literal pieces joined with +;
- fields of constant tables of structs (Kind.Label over const TViewKind
  ViewKinds[] = {...});
- functions that return texts (Problem = UnitNameProblem(Name)).

A Translate() argument that none of these explains is reported on standard
error as a warning: its text cannot be checked, and a text filled in before it
is translated never matches a catalogue key.
"""
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, 'program', 'I18n', 'Vantaro.i18n')
SOURCE_DIR = os.path.join(ROOT, 'src')

# The translator itself: (name, index of the translated argument).
ROOT_WRAPPERS = {('Translate', 0), ('GetText', 0)}

# Texts the code builds from a table for Translate() but never hands to it,
# because of a condition the script does not follow:
# - TCordovaProjectWriter::StandardPlugins: the Orientation and Recorder
#   comment lines are written untranslated (CommentTranslated is false);
# - TCapacitorProjectWriter's System Bars plugin has no package, so no
#   comment line is written for it;
# - the translator's auxiliary text 1 is not one of its texts: the message
#   box it goes to finds no entry for it and shows it in English.
NEVER_TRANSLATED = {
    'The app must be saved in order to properly set this control property.',
    'REM Add the Orientation plugin for our app',
    'REM Add the Recorder plugin for our app',
    '# Add the Orientation plugin for our app',
    '# Add the Recorder plugin for our app',
    'REM Add the System Bars plugin for our app',
    '# Add the System Bars plugin for our app',
}

KEYWORDS = {
    'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'alignof', 'decltype', 'static_assert',
    'new', 'delete', 'throw', 'case', 'else', 'do', 'co_return', 'co_await', 'typeid', 'noexcept',
    'Q_ASSERT', 'Q_UNUSED', 'defined', 'operator',
}
QUALIFIERS_AFTER_PARAMS = {'const', 'override', 'final', 'mutable', 'noexcept', 'volatile', '&', '&&'}
STRING_WRAPPERS = {
    'QStringLiteral', 'QLatin1String', 'QLatin1StringView', 'QStringView', 'QString', 'QByteArrayLiteral',
    'fromUtf8', 'fromLatin1', 'fromLocal8Bit', 'QUtf8StringView', 'QAnyStringView',
}
# How a function that takes a plain literal reads its bytes (None: as a u"" literal).
LITERAL_ENCODINGS = {'QStringLiteral': None, 'QLatin1String': 'latin-1', 'QLatin1StringView': 'latin-1',
                     'fromLatin1': 'latin-1'}
# Member calls that hand on (one of) the texts of the string or list they are called on.
PASS_THROUGH_MEMBERS = {'at', 'value', 'first', 'last', 'constFirst', 'constLast', 'front', 'back', 'trimmed'}
MAX_DEPTH = 12
MAX_TEXTS = 400


class Unresolved(Exception):
    """The value of an expression cannot be told from the sources."""


# ---- Tokens -----------------------------------------------------------------------

class Tok:
    __slots__ = ('kind', 'text', 'value', 'line', 'narrow', 'body')

    def __init__(self, kind, text, line, value=None, narrow=False, body=None):
        self.kind = kind    # 'id', 'str', 'chr', 'num', 'op'
        self.text = text    # the identifier or operator; the source of other tokens
        self.value = value  # decoded value of a string literal
        self.line = line
        self.narrow = narrow  # a plain or u8 literal (not u"", U"" or L"")
        self.body = body      # the escaped text between the quotes; None for a raw literal

    def __repr__(self):
        return f'{self.kind}:{self.text!r}'


SIMPLE_ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '\\': '\\', '"': '"', "'": "'", '?': '?',
                  'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v', 'e': '\x1b'}
OPERATORS = ['<<=', '>>=', '->*', '...', '::', '->', '<<', '==', '!=', '<=', '>=', '&&', '||', '++', '--',
             '+=', '-=', '*=', '/=', '%=', '&=', '|=', '^=', '.*']


def decode_escapes(body, encoding='utf-8'):
    """The text a C++ literal body stands for. encoding None: a u"" literal, whose
    \\x and octal escapes are UTF-16 code units; else a plain literal, whose bytes
    (source characters in UTF-8, escapes as raw bytes) the receiving function
    reads in that encoding (QLatin1String: latin-1; QString::fromUtf8: utf-8)."""
    out = bytearray() if encoding else []
    i, n = 0, len(body)

    def put_char(c):
        if encoding:
            out.extend(c.encode('utf-8', errors='surrogatepass'))
        else:
            out.append(c)

    def put_unit(code):
        if encoding and code < 256:
            out.append(code)
        else:
            put_char(chr(code))

    while i < n:
        c = body[i]
        if c != '\\':
            put_char(c)
            i += 1
            continue
        i += 1
        e = body[i] if i < n else ''
        if e in SIMPLE_ESCAPES:
            put_char(SIMPLE_ESCAPES[e])
            i += 1
        elif e == 'x':
            j = i + 1
            while j < n and body[j] in '0123456789abcdefABCDEF':
                j += 1
            put_unit(int(body[i + 1:j] or '0', 16))
            i = j
        elif e in '01234567':
            j = i
            while j < n and j < i + 3 and body[j] in '01234567':
                j += 1
            put_unit(int(body[i:j], 8))
            i = j
        elif e in 'uU':
            width = 4 if e == 'u' else 8
            put_char(chr(int(body[i + 1:i + 1 + width], 16)))
            i += 1 + width
        else:  # an unknown escape: the compiler keeps the character
            put_char(e)
            i += 1
    if encoding:
        return bytes(out).decode(encoding, errors='replace')
    return ''.join(out)


def tokenize(src):
    toks = []
    i, n, line = 0, len(src), 1
    at_line_start = True
    while i < n:
        c = src[i]
        if c == '\n':
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in ' \t\r\f\v':
            i += 1
            continue
        if c == '\\' and i + 1 < n and src[i + 1] in '\r\n':
            i += 1
            continue
        if src.startswith('//', i):
            j = src.find('\n', i)
            i = n if j < 0 else j
            continue
        if src.startswith('/*', i):
            j = src.find('*/', i + 2)
            j = n if j < 0 else j + 2
            line += src.count('\n', i, j)
            i = j
            continue
        if c == '#' and at_line_start:
            # A preprocessor line (with its continuations); includes are read apart.
            j = i
            while True:
                k = src.find('\n', j)
                if k < 0:
                    k = n
                    break
                if src[k - 1] == '\\' or (src[k - 1] == '\r' and src[k - 2] == '\\'):
                    line += 1
                    j = k + 1
                    continue
                break
            i = k
            continue
        at_line_start = False
        m = re.match(r'(u8|u|U|L)?R"([^()\\ ]{0,16})\(', src[i:i + 40])
        if m:
            end = src.find(')' + m.group(2) + '"', i + m.end())
            if end < 0:  # a half-written file
                end = n
            value = src[i + m.end():end]
            toks.append(Tok('str', src[i:end + len(m.group(2)) + 2], line, value, narrow=m.group(1) in (None, 'u8')))
            line += src.count('\n', i, end)
            i = end + len(m.group(2)) + 2
            continue
        m = re.match(r'(u8|u|U|L)?"', src[i:i + 3])
        if m:
            j = i + m.end()
            while j < n and src[j] != '"':
                j += 2 if src[j] == '\\' else 1
            body = src[i + m.end():j]
            narrow = m.group(1) in (None, 'u8')
            toks.append(Tok('str', src[i:j + 1], line, decode_escapes(body, 'utf-8' if narrow else None), narrow, body))
            i = j + 1
            continue
        m = re.match(r"(u8|u|U|L)?'", src[i:i + 3])
        if m:
            j = i + m.end()
            while j < n and src[j] != "'":
                j += 2 if src[j] == '\\' else 1
            toks.append(Tok('chr', src[i:j + 1], line))
            i = j + 1
            continue
        if c.isalpha() or c == '_':
            j = i + 1
            while j < n and (src[j].isalnum() or src[j] == '_'):
                j += 1
            toks.append(Tok('id', src[i:j], line))
            i = j
            continue
        if c.isdigit() or (c == '.' and i + 1 < n and src[i + 1].isdigit()):
            m = re.match(r"[0-9.][0-9a-zA-Z_.']*", src[i:])
            toks.append(Tok('num', m.group(0), line))
            i += m.end()
            continue
        for op in OPERATORS:
            if src.startswith(op, i):
                toks.append(Tok('op', op, line))
                i += len(op)
                break
        else:
            toks.append(Tok('op', c, line))
            i += 1
    return toks


# ---- One source file ----------------------------------------------------------------

class Function:
    __slots__ = ('name', 'qualifier', 'params', 'body', 'is_lambda', 'parent', 'static')

    def __init__(self, name, qualifier, params, body, is_lambda, static):
        self.name = name            # None for an unnamed lambda
        self.qualifier = qualifier  # the class of "T::Name(...) {", else None
        self.params = params        # parameter names in order (None where unnamed)
        self.body = body            # (index of '{', index of matching '}')
        self.is_lambda = is_lambda
        self.static = static        # internal linkage (static, anonymous namespace) or a lambda
        self.parent = None


class Source:
    def __init__(self, path):
        self.path = path
        self.rel = os.path.relpath(path, ROOT)
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        self.includes = re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M)
        self.toks = tokenize(text)
        self.match = self._match_brackets()
        self.functions = self._find_functions()
        stem = os.path.basename(path).rsplit('.', 1)[0]
        self.group_key = (os.path.dirname(path), stem.split('_', 1)[0])

    def _match_brackets(self):
        match, stack = {}, []
        pairs = {')': '(', ']': '[', '}': '{'}
        for i, t in enumerate(self.toks):
            if t.kind != 'op':
                continue
            if t.text in '([{':
                stack.append(i)
            elif t.text in ')]}':
                # Unbalanced text (a half-written file) must not derail the rest.
                while stack and self.toks[stack[-1]].text != pairs[t.text]:
                    stack.pop()
                if stack:
                    j = stack.pop()
                    match[i], match[j] = j, i
        return match

    def tok(self, i):
        return self.toks[i] if 0 <= i < len(self.toks) else None

    def is_op(self, i, text):
        t = self.tok(i)
        return t is not None and t.kind == 'op' and t.text == text

    def _find_functions(self):
        funcs = []
        anon_ranges = []
        for i, t in enumerate(self.toks):
            if t.kind == 'id' and t.text == 'namespace' and self.is_op(i + 1, '{') and i + 1 in self.match:
                anon_ranges.append((i + 1, self.match[i + 1]))
        for i, t in enumerate(self.toks):
            if not (t.kind == 'op' and t.text == '{') or i not in self.match:
                continue
            j = i - 1
            # Skip the qualifiers and a trailing return type between ')' and '{'.
            steps = 0
            while j >= 0 and steps < 12:
                tj = self.toks[j]
                if tj.kind == 'op' and tj.text == ')' and j in self.match and \
                        self.tok(self.match[j] - 1) is not None and self.tok(self.match[j] - 1).text == 'noexcept':
                    j = self.match[j] - 2
                elif (tj.kind == 'id' and tj.text in QUALIFIERS_AFTER_PARAMS) or (tj.kind == 'op' and tj.text in ('&', '&&')):
                    j -= 1
                else:
                    break
                steps += 1
            if not self.is_op(j, ')'):
                # A trailing return type: ") -> T {".
                k, steps = j, 0
                while k >= 0 and steps < 10 and not self.is_op(k, '->'):
                    if self.toks[k].kind == 'op' and self.toks[k].text not in ('::', '<', '>', '*', '&', ','):
                        k = -1
                        break
                    k -= 1
                    steps += 1
                if k >= 1 and self.is_op(k, '->') and self.is_op(k - 1, ')'):
                    j = k - 1
                else:
                    continue
            if j not in self.match:
                continue
            open_paren = self.match[j]
            before = self.tok(open_paren - 1)
            if before is None:
                continue
            params = self._param_names(open_paren + 1, j)
            if before.kind == 'op' and before.text == ']' and (open_paren - 1) in self.match:
                lb = self.match[open_paren - 1]
                name = None
                if self.is_op(lb - 1, '=') and self.tok(lb - 2) is not None and self.tok(lb - 2).kind == 'id':
                    name = self.tok(lb - 2).text
                funcs.append(Function(name, None, params, (i, self.match[i]), True, True))
                continue
            if before.kind != 'id' or before.text in KEYWORDS:
                continue
            # A constructor's member initializer ("T::T(...) : FA(a), FB{b} {") ends in the
            # same shape: the name is then preceded by ':' or ','.
            prev = self.tok(open_paren - 2)
            if prev is not None and prev.kind == 'op' and prev.text in (',', ':'):
                continue
            qualifier = None
            if prev is not None and prev.kind == 'op' and prev.text == '::' and self.tok(open_paren - 3) is not None:
                qualifier = self.tok(open_paren - 3).text
            static = any(a < i < b for a, b in anon_ranges) or self._declared_static(open_paren - 1)
            funcs.append(Function(before.text, qualifier, params, (i, self.match[i]), False, static))
        # Nesting, innermost last.
        funcs.sort(key=lambda f: f.body[0])
        stack = []
        for f in funcs:
            while stack and not (stack[-1].body[0] < f.body[0] < stack[-1].body[1]):
                stack.pop()
            f.parent = stack[-1] if stack else None
            stack.append(f)
        return funcs

    def _declared_static(self, name_index):
        k = name_index - 1
        while k >= 0 and name_index - k < 8:
            t = self.toks[k]
            if t.kind == 'op' and t.text in (';', '}', '{'):
                return False
            if t.kind == 'id' and t.text == 'static':
                return True
            k -= 1
        return False

    def _param_ranges(self, start, end):
        # Commas inside template arguments (std::map<QString, QString>) part no parameters.
        ranges, a, k, angle = [], start, start, 0
        while k < end:
            t = self.toks[k]
            if t.kind == 'op' and t.text in '([{' and k in self.match:
                k = self.match[k] + 1
                continue
            if t.kind == 'op' and t.text == '<':
                angle += 1
            elif t.kind == 'op' and t.text == '>' and angle:
                angle -= 1
            elif t.kind == 'op' and t.text == '>>' and angle:
                angle = max(0, angle - 2)
            elif t.kind == 'op' and t.text == '=' and angle == 0:
                # A default value may compare; stop counting brackets there.
                angle = -10**6
            elif t.kind == 'op' and t.text == ',' and angle <= 0:
                ranges.append((a, k))
                a = k + 1
                angle = 0
            k += 1
        if a < end or ranges:
            ranges.append((a, end))
        return ranges

    def _param_names(self, start, end):
        names = []
        for a, b in self._param_ranges(start, end):
            # Drop a default value.
            k = a
            while k < b and not self.is_op(k, '='):
                k = self.match.get(k, k) + 1 if self.toks[k].kind == 'op' and self.toks[k].text in '([{' else k + 1
            k -= 1
            while k >= a and self.toks[k].kind == 'op' and self.toks[k].text == ']' and k in self.match:
                k = self.match[k] - 1
            t = self.tok(k)
            if t is not None and k >= a and t.kind == 'id' and k > a and t.text not in ('const', 'void'):
                names.append(t.text)
            else:
                names.append(None)
        return names

    def enclosing(self, index):
        """The functions around a token, innermost first."""
        inner = None
        for f in self.functions:
            if f.body[0] < index < f.body[1]:
                if inner is None or f.body[0] > inner.body[0]:
                    inner = f
        chain = []
        while inner is not None:
            chain.append(inner)
            inner = inner.parent
        return chain

    def class_of(self, index):
        for f in self.enclosing(index):
            if f.qualifier:
                return f.qualifier
        return None


def split_top(src, start, end, sep):
    """Splits tokens [start, end) at the top-level separators; yields (a, b) ranges."""
    parts = []
    a = k = start
    while k < end:
        t = src.toks[k]
        if t.kind == 'op' and t.text in '([{' and k in src.match:
            k = src.match[k] + 1
            continue
        if t.kind == 'op' and t.text == sep:
            parts.append((a, k))
            a = k + 1
        k += 1
    if a < end or parts:
        parts.append((a, end))
    return [p for p in parts if p[0] < p[1]] if sep != ',' else parts


# ---- The project ------------------------------------------------------------------

class Project:
    def __init__(self, source_dir):
        self.source_dir = source_dir
        paths = sorted(glob.glob(os.path.join(source_dir, '**', '*.cpp'), recursive=True) +
                       glob.glob(os.path.join(source_dir, '**', '*.h'), recursive=True))
        self.sources = [Source(p) for p in paths]
        self.by_path = {s.path: s for s in self.sources}
        self.groups = {}
        for s in self.sources:
            self.groups.setdefault(s.group_key, []).append(s)
        self._include_closure()
        self.found = {}      # text -> first (rel path, line)
        self.warnings = []   # (rel path, line, message)
        self.wrappers = {}   # (name, index) -> list of (Source, Function)
        self._memo = {}
        self._gaps = []

    def _resolve_include(self, src, inc):
        for base in (os.path.dirname(src.path), self.source_dir):
            p = os.path.normpath(os.path.join(base, inc))
            if p in self.by_path:
                return p
        return None

    def _include_closure(self):
        direct = {s.path: {self._resolve_include(s, i) for i in s.includes} - {None} for s in self.sources}
        self.closure = {}
        for s in self.sources:
            seen, todo = set(), list(direct[s.path])
            while todo:
                p = todo.pop()
                if p in seen:
                    continue
                seen.add(p)
                todo.extend(direct.get(p, ()))
            self.closure[s.path] = seen
        self.direct_includes = direct

    def group(self, src):
        return self.groups[src.group_key]

    def in_scope(self, src, wsrc, func):
        """Whether a call in src can reach the wrapper func defined in wsrc."""
        if src is wsrc:
            return True
        if func.static:
            return False
        if src.group_key == wsrc.group_key:
            return True
        headers = {s.path for s in self.group(wsrc) if s.path.endswith('.h')}
        return bool(headers & (self.closure[src.path] | {src.path}))

    def add_text(self, text, src, line):
        if text and text not in NEVER_TRANSLATED:
            self.found.setdefault(text, (src.rel, line))

    def warn(self, src, line, message):
        entry = (src.rel, line, message)
        if entry not in self.warnings:
            self.warnings.append(entry)

    # ---- Finding the translated arguments ---------------------------------------

    def run(self):
        todo = [(name, index, None, None) for name, index in ROOT_WRAPPERS]
        done = set()
        while todo:
            name, index, wsrc, func = todo.pop()
            key = (name, index, wsrc.path if wsrc else None, func.body[0] if func else None)
            if key in done:
                continue
            done.add(key)
            for src in self.sources:
                if wsrc is not None and not self.in_scope(src, wsrc, func):
                    continue
                for call, arg in self.calls(src, name, index, wsrc, func):
                    todo.extend(self.translate_argument(src, arg, call, name, wsrc is None))

    def calls(self, src, name, index, wsrc, func):
        """The calls of name in src: (index of the name token, (start, end) of argument index)."""
        toks = src.toks
        for i, t in enumerate(toks):
            if t.kind != 'id' or t.text != name or not src.is_op(i + 1, '(') or (i + 1) not in src.match:
                continue
            if func is not None and src is wsrc and func.is_lambda is False and i + 1 == self._params_open(src, func):
                continue
            prev = src.tok(i - 1)
            member = prev is not None and prev.kind == 'op' and prev.text in ('.', '->')
            if not member and self._is_declaration(src, i):
                continue
            if func is not None and func.is_lambda:
                # A lambda is called by its variable's name, after it, in the same function.
                if src is not wsrc or i < func.body[1]:
                    continue
            elif func is not None and not member and src.group_key != wsrc.group_key and func.qualifier:
                cls = src.class_of(i)
                if cls is not None and cls != func.qualifier:
                    continue
            close = src.match[i + 1]
            args = split_top(src, i + 2, close, ',')
            if index < len(args) and args[index][0] < args[index][1]:
                yield i, args[index]

    def _params_open(self, src, func):
        # The '(' of a function's own parameter list.
        j = func.body[0] - 1
        while j >= 0 and not src.is_op(j, ')'):
            j -= 1
        return src.match.get(j, -1)

    def _is_declaration(self, src, i):
        prev = src.tok(i - 1)
        if prev is None:
            return False
        if prev.kind == 'op' and prev.text == '::':
            k = i - 2
            while src.tok(k) is not None and src.tok(k).kind == 'id' and src.is_op(k - 1, '::'):
                k -= 2
            before = src.tok(k - 1)
            if before is None:
                return True
            return (before.kind == 'id' and before.text not in ('return', 'else', 'case', 'co_return', 'throw', 'new')) \
                or (before.kind == 'op' and before.text in ('*', '&', '>', '~'))
        if prev.kind == 'id':
            return prev.text not in ('return', 'else', 'case', 'co_return', 'throw', 'new', 'co_await')
        return prev.kind == 'op' and prev.text in ('*', '&', '~')

    def translate_argument(self, src, arg, call, callee, direct):
        """Records the texts of one translated argument; returns the wrappers it reveals."""
        revealed = []
        self._gaps = []
        expr = ' '.join(t.text for t in src.toks[arg[0]:arg[1]])
        try:
            texts = self.resolve(src, arg[0], arg[1], revealed, 0)
        except Unresolved as e:
            if direct:
                self.warn(src, src.toks[call].line,
                          f'{callee}({expr}): the text cannot be told from the sources ({e})')
            return revealed
        if direct and self._gaps:
            self.warn(src, src.toks[call].line,
                      f'{callee}({expr}): some of its texts cannot be told from the sources '
                      f'({"; ".join(dict.fromkeys(self._gaps))})')
        for text in texts:
            self.add_text(text, src, src.toks[arg[0]].line)
        return revealed

    # ---- Values of expressions -------------------------------------------------

    def resolve(self, src, a, b, revealed, depth, params_ok=True, encoding='utf-8'):
        """The texts an expression (tokens [a, b)) can have; raises Unresolved."""
        if depth > MAX_DEPTH:
            raise Unresolved('too deep')
        toks = src.toks
        while a < b and src.is_op(a, '(') and src.match.get(a) == b - 1:
            a, b = a + 1, b - 1
        if a >= b:
            return set()
        # cond ? x : y
        q = self._find_top(src, a, b, '?')
        if q is not None:
            colon = self._matching_colon(src, q + 1, b)
            if colon is None:
                raise Unresolved('a ?: without its :')
            return self._union([lambda: self.resolve(src, q + 1, colon, revealed, depth + 1, params_ok),
                                lambda: self.resolve(src, colon + 1, b, revealed, depth + 1, params_ok)])
        # x + y + z
        plus = split_top(src, a, b, '+')
        if len(plus) > 1:
            result = {''}
            for pa, pb in plus:
                part = self.resolve(src, pa, pb, revealed, depth + 1, params_ok)
                result = {x + y for x in result for y in part}
                if len(result) > MAX_TEXTS:
                    raise Unresolved('too many combinations')
            return result
        # Adjacent literal pieces, with an optional user-defined suffix (u"..."_s).
        # A plain literal's bytes are read in the encoding of the function that
        # receives them; QStringLiteral("...") makes a u"..." literal of it.
        if toks[a].kind == 'str':
            k, value = a, ''
            while k < b and toks[k].kind == 'str':
                t = toks[k]
                value += decode_escapes(t.body, encoding) if t.narrow and t.body is not None else t.value
                k += 1
            if k == b or (k + 1 == b and toks[k].kind == 'id' and toks[k].text.startswith('_')):
                return {value}
            raise Unresolved('a literal inside a larger expression')
        # { a, b, c }: a list of texts.
        if src.is_op(a, '{') and src.match.get(a) == b - 1:
            return self._union([lambda ea=ea, eb=eb: self.resolve(src, ea, eb, revealed, depth + 1, params_ok)
                                for ea, eb in split_top(src, a + 1, b - 1, ',') if ea < eb])
        return self.resolve_postfix(src, a, b, revealed, depth, params_ok)

    def _union(self, thunks):
        """The union of the values that can be told; the others are noted as gaps.
        Raises Unresolved only when none can be told."""
        result, failure, told = set(), None, False
        for thunk in thunks:
            try:
                result |= thunk()
                told = True
            except Unresolved as e:
                failure = failure or e
                self._gaps.append(str(e))
        if failure is not None and not told:
            raise failure
        return result

    def _find_top(self, src, a, b, text):
        k = a
        while k < b:
            t = src.toks[k]
            if t.kind == 'op' and t.text in '([{' and k in src.match:
                k = src.match[k] + 1
                continue
            if t.kind == 'op' and t.text == text:
                return k
            k += 1
        return None

    def _matching_colon(self, src, a, b):
        nested, k = 0, a
        while k < b:
            t = src.toks[k]
            if t.kind == 'op' and t.text in '([{' and k in src.match:
                k = src.match[k] + 1
                continue
            if t.kind == 'op' and t.text == '?':
                nested += 1
            elif t.kind == 'op' and t.text == ':':
                if nested == 0:
                    return k
                nested -= 1
            k += 1
        return None

    def resolve_postfix(self, src, a, b, revealed, depth, params_ok):
        toks = src.toks
        # The trailing chain of member calls and subscripts.
        end = b
        transforms = []
        while True:
            last = toks[end - 1]
            if last.kind == 'op' and last.text == ']' and (end - 1) in src.match and src.match[end - 1] > a:
                end = src.match[end - 1]
                continue
            if last.kind == 'op' and last.text == ')' and (end - 1) in src.match:
                op = src.match[end - 1]
                name = src.tok(op - 1)
                sep = src.tok(op - 2)
                if name is not None and name.kind == 'id' and sep is not None and sep.kind == 'op' and \
                        sep.text in ('.', '->') and op - 2 > a:
                    if name.text in PASS_THROUGH_MEMBERS:
                        if name.text == 'trimmed':
                            transforms.append(str.strip)
                        end = op - 2
                        continue
                    if name.text in ('chopped', 'left') and op + 2 == end - 1 and toks[op + 1].kind == 'num':
                        n = int(toks[op + 1].text)
                        transforms.append((lambda s, n=n: s[:-n] if n else s) if name.text == 'chopped'
                                          else (lambda s, n=n: s[:n]))
                        end = op - 2
                        continue
            break
        values = self.resolve_primary(src, a, end, revealed, depth, params_ok)
        for fn in reversed(transforms):
            values = {fn(v) for v in values}
        return values

    def resolve_primary(self, src, a, b, revealed, depth, params_ok):
        toks = src.toks
        t = toks[a]
        if t.kind == 'id' and t.text in ('nullptr', 'NULL') and b == a + 1:
            return set()
        # Qualified name: A::B::C
        k = a
        while k + 2 < b + 1 and src.is_op(k + 1, '::') and src.tok(k + 2) is not None and src.tok(k + 2).kind == 'id':
            k += 2
        if src.is_op(a, '::'):
            raise Unresolved('unexpected ::')
        name_tok = toks[k]
        # Conversions of a text: QStringLiteral(x), QString::fromUtf8(x), QString(x).
        if name_tok.kind == 'id' and src.is_op(k + 1, '(') and src.match.get(k + 1) == b - 1:
            inner = split_top(src, k + 2, b - 1, ',')
            if name_tok.text in STRING_WRAPPERS:
                if not inner or inner[0][0] >= inner[0][1]:
                    return set()  # QString(): no text
                return self.resolve(src, inner[0][0], inner[0][1], revealed, depth + 1, params_ok,
                                    encoding=LITERAL_ENCODINGS.get(name_tok.text, 'utf-8'))
            if name_tok.text in ('Translate', 'tr', 'GetText'):
                return set()  # already translated: its argument is a key of its own
            if name_tok.text in ('Format', 'arg', 'asprintf'):
                raise Unresolved(f'a text filled in by {name_tok.text}() before it is translated')
            qualifier = toks[k - 2].text if k - 2 >= a and src.is_op(k - 1, '::') else None
            return self.resolve_call(src, name_tok.text, qualifier, revealed, depth)
        if name_tok.kind == 'id' and src.is_op(k + 1, '{') and src.match.get(k + 1) == b - 1 and \
                name_tok.text in ('QString', 'QStringList', 'QList', 'QVector'):
            return self.resolve(src, k + 1, b, revealed, depth + 1, params_ok)
        if name_tok.kind == 'id' and k == b - 1:
            if k == a:
                return self.resolve_name(src, a, name_tok.text, revealed, depth, params_ok)
            return self.resolve_global_name(src, name_tok.text, revealed, depth)
        # x.Field, x->Field
        if b - a >= 3 and toks[b - 1].kind == 'id' and (src.is_op(b - 2, '.') or src.is_op(b - 2, '->')):
            return self.resolve_field(src, a, toks[b - 1].text, revealed, depth)
        # A call of a member function: obj.Name(...), obj->Name(...)
        if src.is_op(b - 1, ')') and (b - 1) in src.match:
            op = src.match[b - 1]
            name = src.tok(op - 1)
            if name is not None and name.kind == 'id' and (src.is_op(op - 2, '.') or src.is_op(op - 2, '->')):
                return self.resolve_call(src, name.text, None, revealed, depth)
        raise Unresolved('not a literal')

    def resolve_name(self, src, at, name, revealed, depth, params_ok):
        chain = src.enclosing(at)
        # A parameter: the function passes it on, so its callers hold the texts.
        for f in chain:
            if name in f.params:
                if not params_ok:
                    raise Unresolved(f'the parameter {name}')
                if f.name is None:
                    raise Unresolved(f'the parameter {name} of an unnamed lambda')
                revealed.append((f.name, f.params.index(name), src, f))
                return set()
        # A range-for variable, a local or a constant of the file.
        scopes = [(f.body[0], f.body[1]) for f in chain]
        for lo, hi in scopes:
            values = self._assignments(src, lo, hi, name, revealed, depth)
            if values is not None:
                return values
        for other in self.group(src):
            values = self._assignments(other, 0, len(other.toks), name, revealed, depth, top_level=True)
            if values is not None:
                return values
        return self.resolve_global_name(src, name, revealed, depth)

    def resolve_global_name(self, src, name, revealed, depth):
        # A constant declared in a header the file includes.
        for path in sorted(self.closure[src.path]):
            other = self.by_path[path]
            values = self._assignments(other, 0, len(other.toks), name, revealed, depth, top_level=True)
            if values is not None:
                return values
        raise Unresolved(f'the value of {name}')

    def _assignments(self, src, lo, hi, name, revealed, depth, top_level=False):
        """The union of the values given to name in tokens (lo, hi); None when none is."""
        toks = src.toks
        thunks = []
        for k in range(lo + 1, hi):
            t = toks[k]
            if t.kind != 'id' or t.text != name:
                continue
            if top_level and src.enclosing(k):
                continue
            prev = src.tok(k - 1)
            if prev is not None and prev.kind == 'op' and prev.text in ('.', '->', '::'):
                continue
            j = k + 1
            # name[] = ..., name[3] = ...
            while src.is_op(j, '[') and j in src.match:
                j = src.match[j] + 1
            value_range = None
            if src.is_op(j, '='):
                end = self._declarator_end(src, j + 1, hi)
                value_range = (j + 1, end)
            elif (src.is_op(j, '(') or src.is_op(j, '{')) and j in src.match and prev is not None and \
                    (prev.kind == 'id' and prev.text not in KEYWORDS or (prev.kind == 'op' and prev.text in ('*', '&', '>', ','))):
                # QString name(QStringLiteral("...")); QStringList name{...}
                if src.is_op(j, '{'):
                    value_range = (j, src.match[j] + 1)
                else:
                    value_range = (j + 1, src.match[j])
            elif src.is_op(j, ':') and self._in_range_for(src, k):
                open_paren = self._in_range_for(src, k)
                value_range = (j + 1, src.match[open_paren])
            if value_range is None:
                continue
            thunks.append(lambda r=value_range: self.resolve(src, r[0], r[1], revealed, depth + 1))
        return self._union(thunks) if thunks else None

    def _in_range_for(self, src, k):
        # for ( ... name : expr ): the '(' index, or None.
        j = k - 1
        while j >= 0 and j > k - 10:
            t = src.toks[j]
            if t.kind == 'op' and t.text == '(':
                return j if src.tok(j - 1) is not None and src.tok(j - 1).text == 'for' else None
            if t.kind == 'op' and t.text in (';', '{', '}', ')'):
                return None
            j -= 1
        return None

    def _declarator_end(self, src, a, hi):
        k = a
        while k < hi:
            t = src.toks[k]
            if t.kind == 'op' and t.text in '([{' and k in src.match:
                k = src.match[k] + 1
                continue
            if t.kind == 'op' and t.text in (';', ',', ')', '}'):
                return k
            k += 1
        return k

    # ---- Tables of structs -----------------------------------------------------

    def resolve_field(self, src, a, field, revealed, depth):
        candidates = [src] + [self.by_path[p] for p in sorted(self.closure[src.path])]
        result, seen_struct = set(), False
        for decl in candidates:
            for type_name, index, direct in self._structs_with_field(decl, field):
                seen_struct = True
                users = [decl] if decl.path.endswith('.cpp') else \
                    [decl] + [s for s in self.sources if decl.path in self.closure[s.path]]
                for user in users:
                    tables = list(direct) if user is decl else []
                    if type_name:
                        tables += self._tables_of(user, type_name)
                    for ta, tb in tables:
                        result |= self._table_column(user, ta, tb, index, field, revealed, depth)
        if not seen_struct:
            raise Unresolved(f'the field {field}')
        return result

    def _structs_with_field(self, src, field):
        """(type name or None, index of the field, tables declared with the type) per struct."""
        toks = src.toks
        for i, t in enumerate(toks):
            if t.kind != 'id' or t.text not in ('struct', 'class'):
                continue
            j = i + 1
            type_name = None
            if src.tok(j) is not None and src.tok(j).kind == 'id':
                type_name = src.tok(j).text
                j += 1
            if not src.is_op(j, '{') or j not in src.match:
                continue
            close = src.match[j]
            fields = self._field_names(src, j + 1, close)
            if field not in fields:
                continue
            # struct { ... } Table[] = { ... };
            direct = []
            name = src.tok(close + 1)
            if name is not None and name.kind == 'id':
                k = close + 2
                while src.is_op(k, '[') and k in src.match:
                    k = src.match[k] + 1
                if src.is_op(k, '='):
                    k += 1
                if src.is_op(k, '{') and k in src.match:
                    direct.append((k, src.match[k]))
            yield type_name, fields.index(field), direct

    def _field_names(self, src, a, b):
        names = []
        for da, db in split_top(src, a, b, ';'):
            # Skip member functions and nested types.
            if any(src.is_op(k, '(') for k in range(da, db)) and not any(src.is_op(k, '=') for k in range(da, db)):
                continue
            for pa, pb in split_top(src, da, db, ','):
                k = pb - 1
                # "Name = default", "Name{default}", "Name[3]"
                for e in range(pa, pb):
                    if src.is_op(e, '=') or (src.is_op(e, '{') and e > pa):
                        k = e - 1
                        break
                while k >= pa and src.is_op(k, ']') and k in src.match:
                    k = src.match[k] - 1
                t = src.tok(k)
                if t is not None and t.kind == 'id':
                    names.append(t.text)
        return names

    def _tables_of(self, src, type_name):
        toks = src.toks
        tables = []
        for i, t in enumerate(toks):
            if t.kind != 'id' or t.text != type_name:
                continue
            j = i + 1
            # std::vector<T> name = {...}, std::array<T, N>, QList<T>
            if src.is_op(j, '>') or src.is_op(j, ','):
                while j < len(toks) and not src.is_op(j, '>'):
                    j += 1
                j += 1
            if not (src.tok(j) is not None and src.tok(j).kind == 'id'):
                continue
            j += 1
            while src.is_op(j, '[') and j in src.match:
                j = src.match[j] + 1
            if src.is_op(j, '='):
                j += 1
            if src.is_op(j, '{') and j in src.match:
                tables.append((j, src.match[j]))
        return tables

    def _table_column(self, src, ta, tb, index, field, revealed, depth):
        thunks = []
        for ea, eb in split_top(src, ta + 1, tb, ','):
            if ea >= eb:
                continue
            # An element: {a, b}, T{a, b} or T(a, b).
            if src.tok(ea).kind == 'id' and (src.is_op(ea + 1, '{') or src.is_op(ea + 1, '(')):
                ea += 1
            if not ((src.is_op(ea, '{') or src.is_op(ea, '(')) and src.match.get(ea) == eb - 1):
                continue
            items = split_top(src, ea + 1, eb - 1, ',')
            chosen = None
            for ia, ib in items:
                if src.is_op(ia, '.') and src.tok(ia + 1) is not None and src.tok(ia + 1).text == field and \
                        src.is_op(ia + 2, '='):
                    chosen = (ia + 3, ib)
            if chosen is None and index < len(items) and not any(src.is_op(ia, '.') for ia, _ in items):
                chosen = items[index]
            if chosen is not None:
                thunks.append(lambda c=chosen: self.resolve(src, c[0], c[1], revealed, depth + 1))
        return self._union(thunks)

    # ---- Functions that return texts -------------------------------------------

    def resolve_call(self, src, name, qualifier, revealed, depth):
        defs = []
        for other in self.sources:
            for f in other.functions:
                if f.name == name and not f.is_lambda and (qualifier is None or f.qualifier == qualifier):
                    defs.append((other, f))
        if qualifier is None:
            local = [(o, f) for o, f in defs if o.group_key == src.group_key]
            if local:
                defs = local
            elif len(defs) != 1:
                raise Unresolved(f'the result of {name}()')
        if not defs:
            raise Unresolved(f'the result of {name}()')
        result = set()
        for other, f in defs:
            key = (other.path, f.body[0])
            if key in self._memo:
                if self._memo[key] is None:
                    raise Unresolved(f'the result of {name}()')
                values, gaps = self._memo[key]
                self._gaps.extend(gaps)
                result |= values
                continue
            self._memo[key] = None  # recursion guard
            thunks = []
            k = f.body[0] + 1
            while k < f.body[1]:
                t = other.toks[k]
                inner = [g for g in other.functions if g.body[0] == k]
                if inner:  # returns of a nested lambda are not ours
                    k = inner[0].body[1] + 1
                    continue
                if t.kind == 'id' and t.text == 'return':
                    end = k + 1
                    while end < f.body[1] and not other.is_op(end, ';'):
                        end = other.match.get(end, end) + 1 if other.toks[end].kind == 'op' and \
                            other.toks[end].text in '([{' else end + 1
                    thunks.append(lambda k=k, end=end: self.resolve(other, k + 1, end, revealed, depth + 1,
                                                                    params_ok=False))
                    k = end
                k += 1
            if not thunks:
                raise Unresolved(f'the result of {name}()')
            gaps_before = len(self._gaps)
            values = self._union(thunks)
            self._memo[key] = (values, self._gaps[gaps_before:])
            result |= values
        return result


# ---- Main ------------------------------------------------------------------------

def shown(text):
    # One text a line: line breaks and other controls are shown escaped.
    if any(c < ' ' for c in text):
        return json.dumps(text, ensure_ascii=False)
    return text


def main(argv):
    with open(CATALOGUE, encoding='utf-8-sig') as f:
        known = set(json.load(f)['Texts'])
    project = Project(SOURCE_DIR)
    project.run()
    for rel, line, message in project.warnings:
        print(f'warning: {rel}:{line}: {message}', file=sys.stderr)
    found = sorted(project.found.items(), key=lambda item: (item[1][0], item[1][1], item[0]))
    if '--all' in argv:
        for text, (rel, line) in found:
            print(f'{rel}:{line}: {shown(text)}')
        return 0
    missing = [(text, where) for text, where in found if text not in known]
    if '--json' in argv:
        print(json.dumps({text: {'es-ES': ''} for text, _ in missing}, ensure_ascii=False, indent=2))
        return 0
    for text, (rel, line) in missing:
        print(f'{rel}:{line}: {shown(text)}')
    if '--check' in argv:
        if missing:
            print(f'{len(missing)} translated text(s) missing from {os.path.relpath(CATALOGUE, ROOT)}',
                  file=sys.stderr)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
