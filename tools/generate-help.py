#!/usr/bin/env python3
"""Writes the product help pages (program/Help/en-US/*.html).

What the program itself knows is generated from its own tables, so the pages
cannot drift from the code: the control roles with the rows their inspectors
show, the value lists, the events, the style categories, the events of the
app and of views, and the members that event code can use (the code
editor's declarations under program/Editor). The prose is written by hand in
tools/help/en-US/:

    pages/<topic>.html   the body of a page; its first line names the title
                         (<!-- title: ... -->); <!-- generated: NAME --> marks
                         where a generated part goes
    controls.json        per control role: title, intro and notes
    texts.json           the descriptions of properties and events that the
                         declarations do not give

The tables come from tests' vantaro_help_tables (built with the tests):

    tools/generate-help.py --tables-program build/tests/vantaro_help_tables \\
                           --program-dir build/program
    tools/generate-help.py ... --check    # exit 1 when a page differs from
                                          # what it would write, when a page
                                          # is not generated, or when a
                                          # description is missing
"""
import argparse
import html
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = os.path.join(ROOT, 'tools', 'help', 'en-US')
HELP = os.path.join(ROOT, 'program', 'Help', 'en-US')
EDITOR = os.path.join(ROOT, 'program', 'Editor', 'en-US')
# Files of the help folder that are not pages.
NOT_PAGES = {'help.css', 'help.js'}
HELP_LINK = 'https://vt-help/'

class Problems(list):
    def note(self, text):
        self.append(text)


PROBLEMS = Problems()


# ---- Text helpers -----------------------------------------------------------------------------

def inline(text):
    """A description of the declarations or of texts.json as HTML: markdown
    links to help pages become links between the pages, `code` becomes code."""
    out = []
    pos = 0
    for match in re.finditer(r'\[([^\]]+)\]\(([^)]+)\)|`([^`]+)`', text):
        out.append(html.escape(text[pos:match.start()], quote=False))
        if match.group(3) is not None:
            out.append('<code>%s</code>' % html.escape(match.group(3), quote=False))
        else:
            target = match.group(2)
            if target.startswith(HELP_LINK):
                target = target[len(HELP_LINK):]
            out.append('<a href="%s">%s</a>' % (html.escape(target), html.escape(match.group(1), quote=False)))
        pos = match.end()
    out.append(html.escape(text[pos:], quote=False))
    return ''.join(out)


def anchor(name, suffix):
    return '%s-%s' % (name.lower(), suffix)


def lower_camel(name):
    return name[:1].lower() + name[1:]


# ---- The code editor's declarations --------------------------------------------------------------

def parse_declarations(path):
    """Interface name -> list of members {name, signature, doc} in order."""
    with open(path, encoding='utf-8') as f:
        text = f.read()
    interfaces = {}
    for match in re.finditer(r'(?:/\*\*(.*?)\*/\s*)?interface (\w+)[^{]*\{(.*?)\n\}', text, re.S):
        members = []
        body = match.group(3)
        for member in re.finditer(r'/\*\*(.*?)\*/\s*((?:readonly\s+)?(\w+)(\??)\s*(\([^;]*\))?\s*:\s*([^;]+));', body, re.S):
            doc = member.group(1)
            params = []
            lines = []
            for line in doc.split('\n'):
                line = line.strip().lstrip('*').strip()
                if line.startswith('@param'):
                    parts = line.split(None, 2)
                    if len(parts) >= 2:
                        params.append((parts[1], parts[2] if len(parts) > 2 else ''))
                elif line:
                    lines.append(line)
            members.append({
                'name': member.group(3),
                'signature': ' '.join(member.group(2).split()),
                'method': member.group(5) is not None,
                'doc': ' '.join(lines),
                'params': params,
            })
        interfaces[match.group(2)] = {'doc': ' '.join((match.group(1) or '').replace('*', ' ').split()),
                                      'members': members}
    return interfaces


def role_interface(role):
    path = os.path.join(EDITOR, 'controls', str(role), 'declarations.d.ts')
    if not os.path.exists(path):
        return None
    with open(path, encoding='utf-8') as f:
        match = re.search(r'__CONTROL_NAME__\s*:\s*(\w+)\s*;', f.read())
    return match.group(1) if match else None


def members_table(interface, interfaces):
    info = interfaces.get(interface)
    if not info:
        return ''
    rows = []
    for member in info['members']:
        doc = inline(member['doc'])
        if member['params']:
            doc += '<br>' + '<br>'.join('<code>%s</code>: %s' % (html.escape(name), inline(text))
                                       for name, text in member['params'])
        rows.append('<tr><td><code>%s</code></td><td>%s</td></tr>' % (html.escape(member['signature']), doc))
    return '<table class="members">\n<tr><th>Member</th><th>What it is</th></tr>\n%s\n</table>\n' % '\n'.join(rows)


def member_doc(interface, interfaces, name):
    info = interfaces.get(interface)
    if not info:
        return None
    for member in info['members']:
        if member['name'] == lower_camel(name) and member['doc']:
            return member['doc']
    return None


# ---- Generated parts --------------------------------------------------------------------------------

def type_label(prop, texts):
    if prop['kind'] == 'list':
        values = [v for v in prop['values']]
        shown = ', '.join('<code>%s</code>' % html.escape(v) if v else '<em>(none)</em>' for v in values)
        return 'one of ' + shown if values else 'a list value'
    return texts['types'].get(prop['type'], texts['types'].get(prop['kind'], prop['kind']))


def describe_property(name, sources, topic):
    for source in sources:
        if source and source.get(name):
            return source[name]
    PROBLEMS.note('%s: no description of the property %s' % (topic, name))
    return ''


def describe_event(name, sources, topic):
    for source in sources:
        if source and source.get(name):
            return source[name]
    PROBLEMS.note('%s: no description of the event %s' % (topic, name))
    return ''


def properties_section(rows):
    """rows: (name, category, type label, description html)"""
    out = ['<table class="properties">', '<tr><th>Property</th><th>Value</th><th>What it does</th></tr>']
    category = None
    for name, group, label, text in rows:
        if group != category and group:
            out.append('<tr class="group"><th colspan="3">%s</th></tr>' % html.escape(group))
            category = group
        out.append('<tr id="%s"><td><code>%s</code></td><td>%s</td><td>%s</td></tr>'
                   % (anchor(name, 'variable'), html.escape(name), label, text))
    out.append('</table>')
    return '\n'.join(out) + '\n'


def events_section(rows):
    out = ['<dl class="events">']
    for name, text in rows:
        out.append('<dt id="%s"><code>%s</code></dt><dd>%s</dd>' % (anchor(name, 'event'), html.escape(name), text))
    out.append('</dl>')
    return '\n'.join(out) + '\n'


def style_section(categories):
    if not categories:
        return ''
    out = ['<table class="style">', '<tr><th>Category</th><th>Properties (CSS)</th></tr>']
    for category in categories:
        names = ', '.join('%s (<code>%s</code>)' % (html.escape(p), html.escape(d))
                          for p, d in zip(category['properties'], category['declarations']))
        out.append('<tr><td>%s</td><td>%s</td></tr>' % (html.escape(category['name']), names))
    out.append('</table>')
    return '\n'.join(out) + '\n'


# ---- Pages ------------------------------------------------------------------------------------------

def read_fragment(topic):
    path = os.path.join(SOURCES, 'pages', topic)
    with open(path, encoding='utf-8') as f:
        text = f.read()
    match = re.match(r'<!-- title: (.*?) -->\n', text)
    if not match:
        PROBLEMS.note('%s: the first line must be <!-- title: ... -->' % path)
        return topic, text
    return match.group(1), text[match.end():]


def fill(body, parts, topic):
    def replace(match):
        name = match.group(1)
        if name not in parts:
            PROBLEMS.note('%s: no generated part "%s"' % (topic, name))
            return ''
        return parts[name]
    return re.sub(r'<!-- generated: ([a-z-]+) -->\n?', replace, body)


def page(title, body, index_link=True):
    head = ('<!doctype html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n'
            '<link rel="stylesheet" href="help.css">\n<script src="help.js"></script>\n</head>\n<body>\n'
            % html.escape(title, quote=False))
    nav = '<p class="nav"><a href="index.html">Help index</a></p>\n' if index_link else ''
    return '%s%s<h1>%s</h1>\n%s</body>\n</html>\n' % (head, nav, html.escape(title, quote=False), body)


def control_page(control, prose, texts, interfaces):
    topic = control['topic']
    interface = role_interface(control['role'])
    notes = prose.get('properties', {})
    rows = []
    for prop in control['properties']:
        declared = member_doc(interface, interfaces, prop['name'])
        text = describe_property(prop['name'], [notes, {prop['name']: declared} if declared else None,
                                                 texts['properties']], topic)
        rows.append((prop['name'], prop['category'], type_label(prop, texts), inline(text)))
    event_notes = prose.get('events', {})
    events = [(name, inline(describe_event(name, [event_notes, texts['events']], topic)))
              for name in control['events']]

    body = [prose['intro'].rstrip() + '\n']
    body.append('<p class="muted">Palette: %s. Help for a property, an event or the style opens at its entry '
                'here.</p>\n' % html.escape(control['categoryCaption']))
    if control['editable']:
        names = ', '.join('<code>%s</code>' % html.escape(n) for n in control['editable'].split(','))
        body.append('<p>Edited as code in a long-property editor (the designer\'s menu, or the row\'s button in '
                    'the property inspector): %s.</p>\n' % names)
    body.append('<h2 id="properties">Properties</h2>\n')
    body.append(fill(texts['fragments']['properties'], {}, topic))
    body.append(properties_section(rows))
    body.append('<h2 id="style-options">Style</h2>\n')
    if control['style']:
        body.append(fill(texts['fragments']['style'], {}, topic))
        body.append(style_section(control['style']))
    else:
        body.append('<p>This control has no style of its own.</p>\n')
    body.append('<h2 id="events">Events</h2>\n')
    if events:
        body.append(fill(texts['fragments']['events'], {}, topic))
        body.append(events_section(events))
    else:
        body.append('<p>This control has no events: the designer offers no events editor for it.</p>\n')
    if interface:
        body.append('<h2 id="members">In event code</h2>\n')
        body.append('<p>In event code the control is <code>this</code> while one of its own events runs, and '
                    '<code>views.&lt;view&gt;.%s</code> (<code>dialogs.</code>, <code>frames.</code> for the others) '
                    'anywhere. Its object has these members:</p>\n' % html.escape(control['name'].lower()))
        body.append(members_table(interface, interfaces))
    return page(prose['title'], ''.join(body))


def view_parts(tables, texts, interfaces):
    """The generated parts of app-view, app-frame and app-dialog."""
    parts = {}
    for kind, interface in (('view', 'VtView'), ('frame', 'VtFrame'), ('dialog', 'VtDialog')):
        topic = 'app-%s.html' % kind
        rows = []
        for name in tables['viewInspector'][kind]:
            declared = member_doc(interface, interfaces, name)
            text = describe_property(name, [texts['viewProperties'].get(kind), {name: declared} if declared else None,
                                             texts['viewProperties']['all']], topic)
            label = texts['viewTypes'].get(name, 'text')
            rows.append((name, 'Designtime', label, inline(text)))
        parts['%s-properties' % kind] = properties_section(rows)
        parts['%s-members' % kind] = members_table(interface, interfaces)
    events = [(name, inline(describe_event(name, [texts['viewEvents']], 'app-view.html')))
              for name in tables['viewEvents']]
    parts['view-events'] = events_section(events)
    return parts


def app_parts(tables, texts, interfaces):
    parts = {}
    rows = []
    for category in tables['appInspector']:
        for name in category['properties']:
            text = describe_property(name, [texts['appProperties']], 'app-options.html')
            rows.append((name, category['name'], texts['appTypes'].get(name, 'text'), inline(text)))
    parts['app-properties'] = properties_section(rows)
    events = [(name, inline(describe_event(name, [texts['appEvents']], 'app-events.html')))
              for name in tables['appEvents']]
    parts['app-events'] = events_section(events)
    parts['app-members'] = members_table('VtApp', interfaces)
    return parts


def index_parts(tables, controls_prose):
    # The palette's groups, in the palette's order (the first row of each).
    groups = {}
    for control in tables['controls']:
        groups.setdefault(control['categoryCaption'], []).append(control)
    out = []
    for caption, members in groups.items():
        out.append('<h3>%s</h3>\n<ul class="topics">' % html.escape(caption))
        for control in members:
            prose = controls_prose.get(str(control['role']), {})
            out.append('<li><a href="%s">%s</a>%s</li>' % (html.escape(control['topic']),
                                                          html.escape(prose.get('title', control['name'])),
                                                          ': ' + inline(prose['summary']) if prose.get('summary') else ''))
        out.append('</ul>\n')
    panels = ['<ul class="topics">']
    for topic, name in tables['panelsAndDialogs']:
        panels.append('<li><a href="%s">%s</a></li>' % (html.escape(topic), html.escape(name)))
    panels.append('</ul>\n')
    return {'controls': '\n'.join(out), 'panels-and-dialogs': '\n'.join(panels)}


def generate(tables):
    with open(os.path.join(SOURCES, 'texts.json'), encoding='utf-8') as f:
        texts = json.load(f)
    with open(os.path.join(SOURCES, 'controls.json'), encoding='utf-8') as f:
        controls_prose = json.load(f)
    # The shared paragraphs of control pages are fragments too.
    texts['fragments'] = {}
    for name in ('properties', 'style', 'events'):
        with open(os.path.join(SOURCES, 'control-%s.html' % name), encoding='utf-8') as f:
            texts['fragments'][name] = f.read()
    interfaces = parse_declarations(os.path.join(EDITOR, 'app', 'declarations.d.ts'))

    pages = {}
    for control in tables['controls']:
        prose = controls_prose.get(str(control['role']))
        if not prose:
            PROBLEMS.note('controls.json: no entry for role %d (%s)' % (control['role'], control['name']))
            continue
        pages[control['topic']] = control_page(control, prose, texts, interfaces)

    parts = {}
    parts.update(view_parts(tables, texts, interfaces))
    parts.update(app_parts(tables, texts, interfaces))
    parts.update(index_parts(tables, controls_prose))
    for name in sorted(os.listdir(os.path.join(SOURCES, 'pages'))):
        if not name.endswith('.html'):
            continue
        title, body = read_fragment(name)
        pages[name] = page(title, fill(body, parts, name), index_link=name != 'index.html')
    return pages


def tables_from(program, program_dir):
    result = subprocess.run([program, program_dir], check=True, capture_output=True)
    return json.loads(result.stdout.decode('utf-8'))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument('--tables', help='the JSON that vantaro_help_tables printed')
    source.add_argument('--tables-program', help='vantaro_help_tables, run to get the tables')
    parser.add_argument('--program-dir', help='the staged program folder (with --tables-program)')
    parser.add_argument('--check', action='store_true', help='compare instead of writing')
    args = parser.parse_args()

    if args.tables:
        with open(args.tables, encoding='utf-8') as f:
            tables = json.load(f)
    else:
        if not args.program_dir:
            parser.error('--tables-program needs --program-dir')
        tables = tables_from(args.tables_program, args.program_dir)

    pages = generate(tables)
    existing = {name for name in os.listdir(HELP) if name.endswith('.html')}
    status = 0
    for problem in PROBLEMS:
        print('help: %s' % problem)
        status = 1
    if args.check:
        for name in sorted(existing - set(pages)):
            print('help: %s is not generated (its source belongs in tools/help/en-US/pages/)' % name)
            status = 1
        for name, text in sorted(pages.items()):
            path = os.path.join(HELP, name)
            current = open(path, encoding='utf-8').read() if os.path.exists(path) else None
            if current != text:
                print('help: %s differs from what tools/generate-help.py writes; run it' % name)
                status = 1
        return status
    if status:
        return status
    for name in sorted(existing - set(pages)):
        os.remove(os.path.join(HELP, name))
    for name, text in sorted(pages.items()):
        path = os.path.join(HELP, name)
        current = open(path, encoding='utf-8').read() if os.path.exists(path) else None
        if current != text:
            with open(path, 'w', encoding='utf-8', newline='\n') as f:
                f.write(text)
            print('wrote %s' % os.path.relpath(path, ROOT))
    return 0


if __name__ == '__main__':
    sys.exit(main())
