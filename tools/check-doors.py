#!/usr/bin/env python3
"""Fails when a file operation in the compile's sources is not one of its
doors'. A compile reads, copies, writes and removes files only through the
output door (src/shared/outputdoor.cpp: its own output and cache, never
through a link) and the input door (src/shared/inputdoor.cpp: what it did
not make, never through a link out of the folder read, from the handle it
judged). A file opened by its path anywhere else is a way around them: a
link put there, or a file swapped in after a look, leads the compile to
another file. Run by every build before the compiler's library compiles, so
such an operation does not build.

The sources read are the compiler's library (src/shared, and the pixel work
of its resizers), the command-line program, and the environment's project
and shell rooms (src/designtime/project, src/designtime/shell): its compile
and its upkeep of the compiler's cache act on the files a compile makes, by
the same doors. A source there that no compile runs and that keeps no
compile's files (the project's saves, the program's settings) is listed in
OTHER_ROOMS with why; a new source is read until it is listed there.

A file operation is:
- a Qt file class made on a path or asked about the file system (QFile,
  QSaveFile, QDir, QFileInfo's looks such as isFile() or size(), QDirIterator,
  QImageReader on a path); their pure path helpers (QFile::encodeName,
  QDir::cleanPath, QFileInfo's fileName()) are none;
- a system call on a path (open, stat, rename, unlink, chmod, ...; the *at()
  forms only with AT_FDCWD), std::fstream and std::filesystem;
- a call of a helper of OTHER_ROOMS whose own code does one of these
  (found here, so a new helper counts without being listed), unless its
  class is in ALLOWED_CLASSES.

    tools/check-doors.py <src folder>
"""
import fnmatch
import os
import re
import sys

# The doors themselves: file operations are their work.
DOORS = {
    'shared/outputdoor.cpp': 'the output door',
    'shared/inputdoor.cpp': 'the input door',
    'shared/sysutils_replace.cpp': "the output door's whole-file writer (ReplaceFileAt)",
    'shared/compilelock.cpp': 'the project lock, taken before a door opens, which holds whatever stands at its name',
}

# Sources of src/shared that no compile runs; a compile source's call of one
# of their helpers that touches files is still named.
OTHER_ROOMS = {
    'shared/sysutils.cpp': "the programs' file helpers",
    'shared/sysutils_process.cpp': "the programs' process and desktop helpers",
    'shared/programpaths.cpp': "the program's folder and the user's settings folder",
    'shared/programconfig.cpp': 'the settings file, read and saved by the programs',
    'shared/requisitesmodule.cpp': "the first start's setup of the user's folders",
    'shared/i18nmodule.cpp': "the translation catalogue, read at the program's start",
    'shared/appplugins.cpp': "the plug-in definitions, read at the program's start",
    'shared/apppluginsmodule.cpp': "the plug-in catalogue, read at the program's start",
    'shared/pictureengine.cpp': "the loader of the program's own picture library",
    'shared/hashes.cpp': "the environment's file digests",
    'shared/languageflags.cpp': "the environment's language flags",
    'shared/strutils.cpp': "text helpers; its one look serves the environment's cache folder name",
    'shared/pictures/desktoppictures.cpp': "the environment's desktop picture helpers",
    'designtime/project/appbackup.cpp': "the app's backups in its history folder, made by a save",
    'designtime/project/filesavetransaction.cpp': "a save's files, written together or not at all",
    'designtime/project/appmodule_save.cpp': 'saving, saving as and renaming the project file and its views folder',
    'designtime/project/appmodule_file.cpp': "opening a project: its project and view files for the designer",
    'designtime/project/appeditormetadata.cpp': "the code editor's declarations, from the program folder",
    'designtime/project/filestamps.cpp': "the versions of the project's files a save compares before it replaces one",
    'designtime/project/helprouting.cpp': "the help pages of the program folder",
    'designtime/project/jsonarrayutils.cpp': 'list items read from a file the user names',
    'designtime/project/projectfolder.cpp': "the project folder's set-up at a first save",
    'designtime/project/saveplan.cpp': 'the files a save is about to replace',
    'designtime/project/viewdocument.cpp': 'a view file read for its designer',
    'designtime/project/xmlio.cpp': 'the project and view files a save writes whole and the designer reads',
    'designtime/shell/aboutpanel.cpp': "the program's licence text",
    'designtime/shell/appsmodule.cpp': 'whether a project file named to open is there, and which open app it is',
    'designtime/shell/batfileform.cpp': 'a build script the user edits and saves',
    'designtime/shell/externalbrowsers.cpp': 'the browsers installed on the machine',
    'designtime/shell/fileassociation.cpp': "the desktop's registration of project files",
    'designtime/shell/fileeditordocuments.cpp': 'text files the user opens in the code editor',
    'designtime/shell/keystoreform.cpp': 'the Java key tool and the key store the user picks',
    'designtime/shell/mainwindow.cpp': "the window layout's file and the program's installer",
    'designtime/shell/mainwindow_files.cpp': 'files named to open (recent files, the command line)',
    'designtime/shell/optionspanel.cpp': "the program's settings and layout files",
    'designtime/shell/previewserver.cpp': 'the preview server, which only reads and serves the compiled www folder',
    'designtime/shell/programentry.cpp': "the desktop's browsers, looked for at the start",
    'designtime/shell/secondinstance.cpp': 'the socket and files by which a second start hands over its arguments',
    'designtime/shell/updatecheck.cpp': 'a downloaded release of the program',
    'designtime/shell/welcomepanel.cpp': 'whether the recent projects are still there',
}

# Classes of OTHER_ROOMS whose helpers a compile may call though they touch
# files: reads of the program's own folder, which the doors do not serve.
ALLOWED_CLASSES = {
    'TProgramPaths': "reads the program's own object scripts and templates",
    'TPictureEngine': "loads the program's own picture library",
}

# Operations of the compile's sources that the doors do not reach yet, each
# with why. An entry that matches no line any more fails the check: it goes
# with the code it allowed.
ALLOWED = [
    ('designtime/shell/mainwindow_actions.cpp', 'TSysUtils::ShellOpen(',
     "a folder, a page or an output file handed to the desktop's own program, which opens it"),
    ('designtime/shell/mainwindow_actions.cpp', 'QFileInfo::exists(',
     'whether an output file is there to be handed to the desktop; nothing is read or changed'),
    ('designtime/shell/mainwindow_actions.cpp', 'TSecondInstance::RestartProgram(',
     'the program started anew, which hands its arguments over by files of its own'),
    ('designtime/project/appmodule_views.cpp', 'QDir(ProjectViewsDirPath())',
     "the names in the views folder that a view's new name must not take"),
    ('designtime/project/appmodule_views.cpp', 'QFile::remove(ViewFile)',
     "a removed view's file, only while it is the version the app read or wrote (TFileStamps)"),
    ('designtime/project/appmodule_views.cpp', 'TFileStamps::VersionOnDisk(ViewFile)',
     "the version on disk of a removed view's file, looked at before it is removed"),
    ('shared/fileidentity.cpp', 'Reopened = ::open(Self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)',
     "a file a door holds open for writing, opened for reading by the system's own name of that handle to "
     "take the digest of its bytes; no name of the tree is followed"),
    ('designtime/project/appmodule_views.cpp', 'TSysUtils::AreOneName(ViewFile, View->FilePath())',
     "whether a removed view's file is another spelling of the name of a view's own, looked at before it is "
     "removed; nothing is read or changed"),
]

COMPILE_PATTERNS = ['shared/*.cpp', 'shared/pictures/*.cpp', 'command/*.cpp', 'designtime/project/*.cpp',
                    'designtime/shell/*.cpp']

QFILEINFO_LOOKS = ('exists', 'isFile', 'isDir', 'isSymLink', 'isSymbolicLink', 'isReadable', 'isWritable',
                   'isExecutable', 'isHidden', 'isJunction', 'isShortcut', 'isAlias', 'isBundle', 'isRoot',
                   'size', 'fileTime', 'lastModified', 'lastRead', 'birthTime', 'metadataChangeTime',
                   'canonicalFilePath', 'canonicalPath', 'symLinkTarget', 'readSymLink', 'junctionTarget',
                   'permission', 'permissions', 'owner', 'ownerId', 'group', 'groupId', 'refresh', 'dir')
QFILE_PURE = ('encodeName', 'decodeName')
QDIR_PURE = ('cleanPath', 'toNativeSeparators', 'fromNativeSeparators', 'separator', 'listSeparator',
             'isAbsolutePath', 'isRelativePath')
SYSTEM_CALLS = ('open', 'open64', 'creat', 'fopen', 'freopen', 'stat', 'lstat', 'stat64', 'lstat64', 'access',
                'euidaccess', 'rename', 'unlink', 'remove', 'mkdir', 'rmdir', 'chmod', 'chown', 'lchown', 'link',
                'symlink', 'readlink', 'truncate', 'opendir', 'realpath', 'pathconf', 'statfs', 'statvfs',
                'utime', 'utimes', 'mknod', 'mkfifo', 'chdir', 'dlopen')

PATTERNS = [
    (re.compile(r'\bQ(?:Save|Temporary|Lock)File\b|\bQDirIterator\b|\bQStorageInfo\b|\bQFileSystemWatcher\b'),
     'a Qt file class'),
    (re.compile(r'\bstd::(?:[io]?fstream|filesystem)\b|\b[io]?fstream\s*<'), 'a standard file stream'),
    (re.compile(r'\bQFile\s*\(|\bQFile\s+\w+\s*[({]|<QFile>\s*\(|\bnew\s+QFile\b'), 'a QFile on a path'),
    (re.compile(r'\bQFile(?:Device)?::(?!(?:%s)\b)[a-z]\w*' % '|'.join(QFILE_PURE)), 'a QFile operation by path'),
    (re.compile(r'\bQDir\s*\(|\bQDir\s+\w+\s*[({;]'), 'a QDir on a path'),
    (re.compile(r'\bQDir::(?!(?:%s)\b)[a-z]\w*' % '|'.join(QDIR_PURE)), 'a QDir operation'),
    (re.compile(r'\bQFileInfo::(?:exists)\b|\bQFileInfoList\b'), 'a QFileInfo look'),
    (re.compile(r'\bQImage(?:Reader|Writer)\s+\w+\s*\(\s*(?!&)|\bQImage(?:Reader|Writer)\s*\(\s*(?!&)'),
     'a picture read or written by path'),
    (re.compile(r'(?:^|[^\w.>:])(?:::)?(?:%s)\s*\(' % '|'.join(SYSTEM_CALLS)), 'a system call on a path'),
    # std::remove is the algorithm far more often than the file's removal.
    (re.compile(r'\bstd::(?:%s)\s*\(' % '|'.join(c for c in SYSTEM_CALLS if c != 'remove')),
     'a system call on a path'),
    (re.compile(r'\b\w+at\s*\(\s*AT_FDCWD\b'), 'a system call on a path'),
    (re.compile(r'\bsetStandard(?:Input|Output|Error)File\s*\((?!\s*QProcess::nullDevice)'),
     "a program's output sent to a path"),
]
QFILEINFO_TEMPORARY = re.compile(r'\bQFileInfo\s*\(')
QFILEINFO_NAMED = re.compile(r'\bQFileInfo\s+(\w+)\s*[({]')
LOOK = re.compile(r'\s*\.\s*(\w+)\s*\(')


def strip(text):
    """The text without comments and with every string and character literal
    emptied, line breaks kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def closing(line, start):
    """The index after the parenthesis that closes the one at start."""
    depth = 0
    for i in range(start, len(line)):
        if line[i] == '(':
            depth += 1
        elif line[i] == ')':
            depth -= 1
            if depth == 0:
                return i + 1
    return len(line)


def operations(lines):
    """(line number, what) of every file operation in the stripped lines."""
    found = []
    named = set()
    for number, line in enumerate(lines, 1):
        for match in QFILEINFO_NAMED.finditer(line):
            named.add(match.group(1))
    for number, line in enumerate(lines, 1):
        for pattern, what in PATTERNS:
            if pattern.search(line):
                found.append((number, what))
        for match in QFILEINFO_TEMPORARY.finditer(line):
            look = LOOK.match(line, closing(line, match.end() - 1))
            if look and look.group(1) in QFILEINFO_LOOKS:
                found.append((number, 'a QFileInfo look (%s)' % look.group(1)))
        for name in named:
            for look in re.finditer(r'\b%s\s*\.\s*(\w+)\s*\(' % re.escape(name), line):
                if look.group(1) in QFILEINFO_LOOKS:
                    found.append((number, 'a QFileInfo look (%s)' % look.group(1)))
    return found


DEFINITION = re.compile(r'^[A-Za-z_][\w:<>,\s*&]*?[\s*&]((?:\w+::)*\w+)\s*\((?!.*;\s*$)')


def definitions(lines):
    """{qualified name: body lines} of the functions defined at the first
    column (their bodies end at a '}' there)."""
    found, name, body = {}, None, []
    for line in lines:
        if name is None:
            match = DEFINITION.match(line)
            if match and not line.startswith(('namespace', 'using', 'class', 'struct', 'return', 'template')):
                name, body = match.group(1), [line]
            continue
        body.append(line)
        if line.startswith('}'):
            found.setdefault(name, []).extend(body)
            name = None
    return found


def touching_helpers(src):
    """{(class or '', name)} of the functions of OTHER_ROOMS that do a file
    operation, themselves or through another of them."""
    bodies = {}
    for room in OTHER_ROOMS:
        path = os.path.join(src, room)
        if os.path.isfile(path):
            with open(path, encoding='utf-8', errors='replace') as text:
                for name, body in definitions(strip(text.read()).split('\n')).items():
                    bodies[name] = body
    touching = {name for name, body in bodies.items() if operations(body)}
    while True:
        short = {name.split('::')[-1] for name in touching}
        more = {name for name, body in bodies.items() if name not in touching and any(
            re.search(r'(?:^|[^\w.>])%s\s*\(' % re.escape(s), line) for line in body[1:] for s in short)}
        if not more:
            return {tuple(name.rsplit('::', 1)) if '::' in name else ('', name) for name in touching}
        touching |= more


def compile_sources(src):
    found = []
    for folder, _, files in os.walk(src):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, '/')
            if any(fnmatch.fnmatch(relative, pattern) for pattern in COMPILE_PATTERNS):
                found.append(relative)
    return sorted(found)


def main(src):
    src = os.path.abspath(src)
    helpers = {(cls, name) for cls, name in touching_helpers(src) if cls and cls not in ALLOWED_CLASSES}
    calls = re.compile(r'\b(%s)::(\w+)\s*\(' % '|'.join(sorted({cls for cls, _ in helpers}) or ['$^']))
    broken, used = [], set()
    for relative in compile_sources(src):
        if relative in DOORS or relative in OTHER_ROOMS:
            continue
        with open(os.path.join(src, relative), encoding='utf-8', errors='replace') as text:
            raw = text.read()
        lines = strip(raw).split('\n')
        raw_lines = raw.split('\n')
        found = operations(lines)
        for number, line in enumerate(lines, 1):
            for match in calls.finditer(line):
                if (match.group(1), match.group(2)) in helpers:
                    found.append((number, '%s::%s, a helper that opens files by path' % match.groups()))
        for number, what in sorted(set(found)):
            shown = raw_lines[number - 1].strip()
            allowed = [i for i, (path, snippet, _) in enumerate(ALLOWED) if path == relative and snippet in shown]
            if allowed:
                used.update(allowed)
                continue
            broken.append(f'src/{relative}:{number}: {what} outside the doors: {shown}')
    for i, (path, snippet, _) in enumerate(ALLOWED):
        if i not in used:
            broken.append(f'tools/check-doors.py: the allowed operation "{snippet}" of src/{path} is gone: '
                          'remove its entry')
    for line in broken:
        print(line, file=sys.stderr)
    if broken:
        print('A compile reads, copies, writes and removes files only through its doors (src/shared/outputdoor.h, '
              'src/shared/inputdoor.h).', file=sys.stderr)
    return 1 if broken else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
