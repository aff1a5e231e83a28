#!/usr/bin/env python3
"""The sources of a library and the test sources of a folder compile eight at
a time as one, sharing one anonymous namespace; each source keeps its own
helpers in `namespace { namespace OWN { ... } }`, OWN being a namespace of
that source alone (cmake/unity.cmake). The compiler refuses a function with
external linkage that no header declares; this check refuses what is left:

- in an anonymous namespace, anything but the namespace OWN (a helper
  declared there, or a nested namespace of another name, is seen by every
  later source of the compile);
- at namespace scope outside an anonymous namespace, a static, inline,
  constexpr or template function defined under a plain name (the compiler
  does not ask for its declaration, and another source's call could bind to
  it as to a helper);
- in a source compiled in a batch, what stays in force for the sources after
  it: at namespace scope outside OWN (the file's, a named namespace's, the
  anonymous one's), a using-directive, a using-declaration, a namespace or
  type alias, an alias template and a typedef, whatever they name (a later
  source's call could bind through it to what it names, Describe(2) to
  another source's Describe(int) over its own Describe(double)); a macro
  defined and not undefined by the source's end; a #pragma outside a
  push ... pop pair. Such shorthands belong in OWN or in the function that
  uses them;
- in a header of the tree that a source compiled in a batch includes, at
  once or through other headers: a using-directive or a using-declaration
  at namespace scope. It reaches every later source of the batch, which
  did not include the header, as one in the source would: a header's
  aliases, types and functions are what it declares for its readers, but
  such a shorthand only changes which of them a call finds.

Exit 1 when a source or header breaks one of them, naming the file, line and
name.

Usage: check-own-namespaces.py [--batched LIST] FILE_OR_FOLDER...
(folders: every *.cpp below, and the roots a source's #include names a
header of the tree from, besides the source's own folder; LIST: a file
naming, one a line, the sources compiled in batches, which alone the rules
of what reaches the next source are asked of; without it, of every
source)"""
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


def tokens_of(text, directives=None):
    """Identifiers and punctuation, without comments, literals and preprocessor
    lines; the preprocessor lines, as (line, text), go to directives."""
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
            start, directive = line, []
            while i < n and text[i] != '\n':
                if text.startswith('\\\n', i):
                    line += 1
                    i += 2
                    directive.append(' ')
                elif text.startswith('/*', i):
                    end = text.find('*/', i + 2)
                    end = n if end < 0 else end + 2
                    line += text.count('\n', i, end)
                    i = end
                    directive.append(' ')
                elif text.startswith('//', i):
                    while i < n and text[i] != '\n':
                        i += 1
                else:
                    directive.append(text[i])
                    i += 1
            if directives is not None:
                directives.append((start, ''.join(directive)))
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


# A statement whose start the walk has already judged: the declarators after
# a class body, up to its ';'.
JUDGED = '<judged>'
# A typedef whose type has a body of its own (`typedef struct { ... } TRow;`):
# its names come after the body, up to its ';'.
TYPEDEF = '<typedef>'


# What reaching finds: a shorthand that changes which declaration a name
# finds, and one that declares a name of its own for another.
USING, ALIAS = 'using', 'alias'


def reaching(texts):
    """(USING or ALIAS, what) of what the namespace-scope statement declares
    that stays in force for the sources after its own in a batch, or None.
    An alias template's head is no part of it: `template <class T> using
    TList = QList<T>;` is an alias as much as `using TInts = QList<int>;`."""
    head = after_template_head(texts)
    if not head:
        return None
    if head[:2] == ['using', 'namespace']:
        return USING, 'the using-directive for %s' % ''.join(head[2:])
    if head[0] == 'using' and len(head) > 1:
        if '=' in head:
            return ALIAS, ('the alias template %s' if head is not texts else 'the alias %s') % head[1]
        if head[1] in ('enum', 'typename'):
            return USING, 'the using-declaration of %s %s' % (head[1], ''.join(head[2:]))
        return USING, 'the using-declaration of %s' % ''.join(head[1:])
    if head[0] == 'namespace' and '=' in head:
        return ALIAS, 'the namespace alias %s' % head[1]
    if head[0] == 'typedef':
        return ALIAS, 'the typedef %s' % head_of(head[1:])[0]
    return None


def directives_reaching(directives):
    """(line, what) of each preprocessor line whose effect outlives the source:
    a macro it defines and does not undefine after, a #pragma outside a
    push ... pop pair, or a push it does not pop."""
    found, defined, pushed = [], {}, []
    for line, text in directives:
        words = re.findall(r'[A-Za-z_][A-Za-z_0-9]*', text)
        if not words:
            continue
        if words[0] == 'define' and len(words) > 1:
            defined[words[1]] = line
        elif words[0] == 'undef' and len(words) > 1:
            defined.pop(words[1], None)
        elif words[0] == 'pragma' and words[1:] != ['once']:
            if 'push' in words:
                pushed.append(line)
            elif 'pop' in words and pushed:
                pushed.pop()
            elif not pushed:
                found.append((line, 'the #pragma %s holds for the sources after this one' % ' '.join(words[1:])))
    for name, line in defined.items():
        found.append((line, 'the macro %s is not undefined by the end of the source: it is defined in the sources '
                      'after this one' % name))
    for line in pushed:
        found.append((line, 'the #pragma push is not popped by the end of the source'))
    return found


def scanned(text):
    """(tokens, directives) of a file's text, as tokens_of gives them."""
    directives = []
    return tokens_of(text, directives), directives


def problems_in(path, text, batched=True, header_of=None, scan=None):
    """The problems of the source at path; batched: it compiles in a batch
    with others, and nothing of it may reach them. header_of: the path is a
    header, included by that batched source, and what is asked is only that
    no shorthand of it reaches the next source. scan: the text's scanned(),
    when it is at hand."""
    tokens, directives = scan or scanned(text)
    match = matching(tokens)
    problems = directives_reaching(directives) if batched and not header_of else []

    def reaches(line, found):
        kind, what = found
        if header_of:
            if kind == USING:
                problems.append((line, '%s stays in force for every source after %s in a batch, which includes '
                                 'this header; it belongs in the functions that use it' % (what, header_of)))
        elif batched:
            problems.append((line, '%s stays in force for the sources after this one; it belongs in %s or in the '
                             'function that uses it' % (what, OWN)))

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
                    if kind == 'anon' and texts != ['namespace', OWN] and not header_of:
                        problems.append((token.line, 'the namespace %s in an anonymous namespace; its names '
                                         'belong in %s' % (''.join(texts[1:]), OWN)))
                    elif kind == 'ns':
                        walk(k + 1, close, 'ns')
                elif header_of:
                    pass
                elif texts[:1] != [JUDGED]:
                    name = head_of(texts)[0]
                    typedef = texts[:1] == ['typedef']
                    # an alias of a type defined in place: `using TRow = struct { ... };`
                    found = reaching(texts) if after_template_head(texts)[:1] == ['using'] else None
                    if found:
                        reaches(statement[0].line, found)
                    if kind == 'anon':
                        problems.append((statement[0].line if statement else token.line,
                                         '%s is defined in an anonymous namespace outside %s' % (name, OWN)))
                    else:
                        function = internal_function(statement)
                        if function:
                            problems.append((statement[0].line, 'the function %s is defined at namespace scope '
                                             'outside an anonymous namespace\'s %s' % (function, OWN)))
                    if typedef:
                        # named by the declarators after the body
                        statement = [Token(TYPEDEF, statement[0].line)]
                        k = close + 1
                        continue
                    if '=' in texts or set(texts) & {'class', 'struct', 'union', 'enum'}:
                        # the rest up to its ';' (declarators after a class body) is the same
                        # statement, named above already
                        statement = [Token(JUDGED, token.line)]
                        k = close + 1
                        continue
                statement = []
                k = close + 1
                continue
            if token.text == ';':
                texts = [t.text for t in statement]
                if texts[:1] == [TYPEDEF]:
                    names = [t for t in texts[1:] if IDENT.fullmatch(t)]
                    what = ALIAS, 'the typedef %s' % (names[-1] if names else '?')
                else:
                    what = reaching(texts) if texts and texts[0] != JUDGED else None
                if what:
                    reaches(statement[0].line, what)
                elif header_of:
                    pass
                elif kind == 'anon' and texts and texts[0] != JUDGED and not what:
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
    return ['%s:%d: %s' % (path, line, what) for line, what in sorted(problems)]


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


INCLUDE = re.compile(r'#\s*include\s*([<"])([^>"]+)[>"]')


def included(path, directives, roots):
    """The files of the tree that the file at path, of the directives given,
    includes: a quoted name from the file's own folder first, then each name
    from the roots."""
    for _, directive in directives:
        match = INCLUDE.match(directive)
        if not match:
            continue
        kind, name = match.groups()
        folders = ([os.path.dirname(path)] if kind == '"' else []) + roots
        for folder in folders:
            candidate = os.path.join(folder, name)
            if os.path.isfile(candidate):
                yield os.path.realpath(candidate)
                break


def read(path):
    with open(path, encoding='utf-8', errors='replace') as source:
        return source.read()


def main(arguments):
    batched = None
    if arguments[:1] == ['--batched']:
        with open(arguments[1], encoding='utf-8') as listed:
            batched = {os.path.realpath(line.strip()) for line in listed if line.strip()}
        arguments = arguments[2:]
    roots = [os.path.realpath(argument) for argument in arguments if os.path.isdir(argument)]
    found = []
    headers = {}  # header -> (the first batched source that includes it, at once or through others, its scan)
    for path in sources(arguments):
        text = read(path)
        scan = scanned(text)
        in_batch = batched is None or os.path.realpath(path) in batched
        found.extend(problems_in(path, text, in_batch, scan=scan))
        if not in_batch:
            continue
        waiting = [(path, scan[1])]
        while waiting:
            includer, directives = waiting.pop()
            for header in included(includer, directives, roots):
                if header not in headers:
                    headers[header] = path, scanned(read(header))
                    waiting.append((header, headers[header][1][1]))
    for header, (source, scan) in headers.items():
        shown = os.path.relpath(header)
        found.extend(problems_in(header if shown.startswith('..') else shown, '', True, header_of=source, scan=scan))
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
