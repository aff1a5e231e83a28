#!/usr/bin/env python3
"""The sources of a library and the test sources of a folder compile eight at
a time as one, sharing one anonymous namespace; each source keeps its own
helpers in `namespace { namespace OWN { ... } }`, OWN being a namespace of
that source alone (cmake/unity.cmake). The compiler refuses a function with
external linkage that no header declares; this check refuses what is left:

- in an anonymous namespace, anything but the namespace OWN,
  using-declarations, using-directives and namespace aliases (a helper
  declared there, or a nested namespace of another name, is seen by every
  later source of the compile);
- at namespace scope outside an anonymous namespace, a static, inline,
  constexpr or template function defined under a plain name (the compiler
  does not ask for its declaration, and another source's call could bind to
  it as to a helper).

Exit 1 when a source breaks one of them, naming the file, line and name.

Usage: check-own-namespaces.py FILE_OR_FOLDER...  (folders: every *.cpp below)"""
import os
import re
import sys

OWN = 'OWN'
IDENT = re.compile(r'[A-Za-z_][A-Za-z_0-9]*')
LITERAL_PREFIX = re.compile(r'(?:u8|u|U|L)?R?$')
INTERNAL = {'static', 'inline', 'constexpr', 'consteval'}


class Token:
    __slots__ = ('text', 'line')

    def __init__(self, text, line):
        self.text, self.line = text, line


def tokens_of(text):
    """Identifiers and punctuation, without comments, literals and preprocessor lines."""
    out = []
    i, n, line = 0, len(text), 1
    line_start = True
    while i < n:
        c = text[i]
        if c == '\n':
            line += 1
            line_start = True
            i += 1
        elif c in ' \t\r\f\v':
            i += 1
        elif text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 2 if text.startswith('\\\n', i) else 1
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            line += text.count('\n', i, end)
            i = end
        elif c == '#' and line_start:
            while i < n and text[i] != '\n':
                if text.startswith('\\\n', i):
                    line += 1
                    i += 2
                elif text.startswith('/*', i):
                    end = text.find('*/', i + 2)
                    end = n if end < 0 else end + 2
                    line += text.count('\n', i, end)
                    i = end
                else:
                    i += 1
        elif c in '"\'':
            prefix = out[-1].text if out and out[-1].line == line and text[i - 1:i].isalnum() else ''
            if prefix and LITERAL_PREFIX.match(prefix) and prefix.endswith('R') and c == '"':
                out.pop()
                open_paren = text.index('(', i)
                close = text.index(')' + text[i + 1:open_paren] + '"', open_paren)
                line += text.count('\n', i, close)
                i = close + open_paren - i + 1
            else:
                if prefix and LITERAL_PREFIX.match(prefix):
                    out.pop()
                j = i + 1
                while j < n and text[j] != c:
                    j += 2 if text[j] == '\\' else 1
                i = j + 1
            match = IDENT.match(text, i)   # a user-defined literal's suffix
            if match:
                i = match.end()
            line_start = False
        elif c.isdigit():
            match = re.compile(r"[0-9A-Za-z_.']+").match(text, i)
            i = match.end()
            line_start = False
        else:
            match = IDENT.match(text, i)
            if match:
                out.append(Token(match.group(), line))
                i = match.end()
            else:
                size = 2 if text.startswith('::', i) else 1
                out.append(Token(text[i:i + size], line))
                i += size
            line_start = False
    return out


def matching(tokens):
    found, stack = {}, []
    for k, token in enumerate(tokens):
        if token.text in '({[':
            stack.append(k)
        elif token.text in ')}]' and stack:
            found[stack.pop()] = k
    return found


def top_level(texts):
    """The indexes of the tokens outside brackets, and of each outermost '('."""
    depth = 0
    for k, text in enumerate(texts):
        if text in ('(', '['):
            if depth == 0 and text == '(':
                yield k
            depth += 1
        elif text in (')', ']'):
            depth -= 1
        elif depth == 0:
            yield k


def after_template_head(texts):
    """The statement without a leading `template <...>`."""
    if not texts or texts[0] != 'template':
        return texts
    angles = 0
    for k in top_level(texts):
        if texts[k] == '<':
            angles += 1
        elif texts[k] == '>':
            angles -= 1
            if angles == 0:
                return texts[k + 1:]
    return texts


def head_of(texts):
    """(the name a statement declares, the index of its parameters' '(' or None)."""
    texts = after_template_head(texts)
    top = list(top_level(texts))
    if 'operator' in (texts[k] for k in top):
        at = next(k for k in top if texts[k] == 'operator')
        symbol_end = at + 1
        if texts[symbol_end:symbol_end + 2] == ['(', ')']:
            symbol_end += 2
        while symbol_end < len(texts) and texts[symbol_end] != '(':
            symbol_end += 1
        return 'operator' + ''.join(texts[at + 1:symbol_end]), at, symbol_end
    for k in top:
        if texts[k] in ('class', 'struct', 'union', 'enum'):
            name = next((t for t in texts[k + 1:] if IDENT.fullmatch(t) and t not in ('class', 'struct')), '?')
            return name, None, None
        if texts[k] == '=':
            break
        if texts[k] == '(' and k > 0 and IDENT.fullmatch(texts[k - 1]):
            return texts[k - 1], k - 1, k
    names = [texts[k] for k in top if IDENT.fullmatch(texts[k]) and k < (texts.index('=') if '=' in texts else len(texts))]
    return (names[-1] if names else '?'), None, None


def internal_function(statement):
    """The name of a function the statement (up to its body) defines with a
    plain name and without a declaration the compiler asks for, or None."""
    texts = [t.text for t in statement]
    head = after_template_head(texts)
    name, at, _ = head_of(texts)
    if at is None or (at > 0 and head[at - 1] == '::'):
        return None
    if head is not texts or INTERNAL & set(head[:at]):
        return name
    return None


def problems_in(path, text):
    tokens = tokens_of(text)
    match = matching(tokens)
    problems = []

    def walk(lo, hi, kind):
        """kind: 'ns' (a named namespace or the file) or 'anon'."""
        statement = []
        k = lo
        while k < hi:
            token = tokens[k]
            if token.text == '{':
                close = match.get(k, hi)
                texts = [t.text for t in statement]
                if texts in (['namespace'], ['inline', 'namespace']):
                    walk(k + 1, close, 'anon')
                elif texts[:1] == ['namespace'] or texts[:2] == ['inline', 'namespace'] or texts == ['extern']:
                    if kind == 'anon' and texts != ['namespace', OWN]:
                        problems.append((token.line, 'the namespace %s in an anonymous namespace; its names '
                                         'belong in %s' % (''.join(texts[1:]), OWN)))
                    elif kind == 'ns':
                        walk(k + 1, close, 'ns')
                else:
                    name = head_of(texts)[0]
                    if kind == 'anon':
                        problems.append((statement[0].line if statement else token.line,
                                         '%s is defined in an anonymous namespace outside %s' % (name, OWN)))
                    else:
                        function = internal_function(statement)
                        if function:
                            problems.append((statement[0].line, 'the function %s is defined at namespace scope '
                                             'outside an anonymous namespace\'s %s' % (function, OWN)))
                    if '=' in texts or set(texts) & {'class', 'struct', 'union', 'enum'}:
                        # the rest up to its ';' (declarators after a class body) is the same
                        # statement, named above already
                        statement = [Token('using', token.line)]
                        k = close + 1
                        continue
                statement = []
                k = close + 1
                continue
            if token.text == ';':
                texts = [t.text for t in statement]
                if kind == 'anon' and texts and not (
                        (texts[0] == 'using' and '=' not in texts) or (texts[0] == 'namespace' and '=' in texts)):
                    name = head_of(texts)[0]
                    problems.append((statement[0].line, '%s is declared in an anonymous namespace outside %s'
                                     % (name, OWN)))
                statement = []
            elif token.text in ('(', '['):
                close = match.get(k, hi)
                statement.extend(tokens[k:close + 1])
                k = close + 1
                continue
            else:
                statement.append(token)
            k += 1

    walk(0, len(tokens), 'ns')
    return ['%s:%d: %s' % (path, line, what) for line, what in problems]


def sources(arguments):
    for argument in arguments:
        if os.path.isdir(argument):
            for folder, folders, files in os.walk(argument):
                folders[:] = sorted(f for f in folders if f != 'node_modules')
                for name in sorted(files):
                    if name.endswith('.cpp'):
                        yield os.path.join(folder, name)
        else:
            yield argument


def main(arguments):
    found = []
    for path in sources(arguments):
        with open(path, encoding='utf-8', errors='replace') as source:
            found.extend(problems_in(path, source.read()))
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
