#!/usr/bin/env python3
"""Checks tools/check-doors.py on small source trees: a file operation of a
compile source outside the doors fails in each form it takes (a Qt file
class on a path, a QFileInfo look, a system call on a path, a stream, a
helper of another room that opens files, found through a helper of its own),
while the pure path helpers, calls on open handles, text in strings and
comments, the doors themselves and the rooms no compile runs pass; an
allowed operation passes only while its line is there."""
import contextlib
import importlib.util
import io
import os
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'tools', 'check-doors.py')

spec = importlib.util.spec_from_file_location('check_doors', SCRIPT)
tool = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tool)

# A file helper of a room no compile runs, reached only through another
# helper of its file.
SYSUTILS = '''\
namespace {

bool ReadBytesOf(const QString& Path)
{
  return ::open(QFile::encodeName(Path).constData(), O_RDONLY) >= 0;
}

} // namespace

QString TSysUtils::GetFileContents(const QString& FilePath)
{
  return ReadBytesOf(FilePath) ? QString() : QString();
}

bool TSysUtils::IsSameOrInside(const QString& Path, const QString& Folder)
{
  return Path.startsWith(Folder);
}
'''


class CheckDoorsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, 'src')
        self.write('shared/sysutils.cpp', SYSUTILS)
        self.allowed = tool.ALLOWED
        tool.ALLOWED = []

    def tearDown(self):
        tool.ALLOWED = self.allowed
        self.tmp.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(textwrap.dedent(text))

    def check(self):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            code = tool.main(self.src)
        return code, errors.getvalue()

    def test_a_file_operation_outside_the_doors_fails_in_every_form(self):
        cases = [
            ('a QFile on a path', 'QFile File(Path);'),
            ('a QFile made for later', 'auto Log = std::make_unique<QFile>(Path);'),
            ('a QFile static', 'QFile::copy(From, To);'),
            ('a QSaveFile', 'QSaveFile File;'),
            ('a QDir listing', 'const QStringList Names = QDir(Folder).entryList();'),
            ('a QDir static', 'QDir().mkpath(Folder);'),
            ('a QFileInfo look', 'if (QFileInfo(Source).isFile()) {}'),
            ('a QFileInfo look past a call', 'const bool B = QFileInfo(Resolve(Text)).isDir();'),
            ('a named QFileInfo look', 'const QFileInfo Info(Path);\nconst qint64 Size = Info.size();'),
            ('a QFileInfo static', 'QFileInfo::exists(Path);'),
            ('a picture read by path', 'QImageReader Reader(Path);'),
            ('open by path', 'const int Fd = ::open(Name, O_RDONLY);'),
            ('stat by path', 'struct stat S;\nif (::stat(Name, &S) == 0) {}'),
            ('an *at call from the current folder', 'const int Fd = ::openat(AT_FDCWD, Name, O_RDONLY);'),
            ('rename by path', 'std::rename(From, To);'),
            ('chmod by path', 'chmod(Name, 0600);'),
            ('a stream', 'std::ifstream In(Name);'),
            ('a file helper of another room', 'const QString Text = TSysUtils::GetFileContents(Path);'),
            ('a program writing to a path', 'Process.setStandardOutputFile(Path);'),
        ]
        for name, code_line in cases:
            with self.subTest(name):
                self.write('shared/compilerstep.cpp', 'void Step()\n{\n' + code_line + '\n}\n')
                code, errors = self.check()
                self.assertEqual(code, 1, errors)
                self.assertIn('src/shared/compilerstep.cpp:', errors)
                self.assertIn('outside the doors', errors)
        # The command-line program, the environment's compile and its upkeep
        # of the cache (the project and shell rooms) are read too.
        for path in ('command/mainmodule.cpp', 'designtime/shell/compilecommands.cpp',
                     'shared/pictures/resizerpixels.cpp', 'designtime/project/compilecache.cpp',
                     'designtime/shell/mainwindow_actions.cpp'):
            with self.subTest(path):
                os.remove(os.path.join(self.src, 'shared/compilerstep.cpp'))
                self.write(path, 'void Run()\n{\n  QFile Log(Path);\n}\n')
                code, errors = self.check()
                self.assertEqual(code, 1, errors)
                self.assertIn(f'src/{path}:3: ', errors)
                os.remove(os.path.join(self.src, path))
                self.write('shared/compilerstep.cpp', '')

    def test_pure_path_helpers_open_handles_and_text_pass(self):
        self.write('shared/compilerstep.cpp', '''\
            // QFile File(Path) and ::open(Path) in a comment are no operation,
            /* nor QFileInfo(Path).isFile() in a block comment. */
            void Step(int DirFd, const QString& Path)
            {
              const QByteArray Name = QFile::encodeName(Path);
              const QString Clean = QDir::cleanPath(Path);
              const QString Base = QFileInfo(Path).fileName() + QFileInfo(Path).absolutePath();
              const QFileInfo Info(Path);
              const QString Suffix = Info.suffix();
              const int Fd = ::openat(DirFd, Name.constData(), O_RDONLY | O_NOFOLLOW);
              struct stat Status;
              ::fstat(Fd, &Status);
              ::fchmod(Fd, 0600);
              ::unlinkat(DirFd, Name.constData(), 0);
              QFile Opened;
              Opened.open(Fd, QIODevice::ReadOnly);
              QImageWriter Writer(&Buffer, "png");
              Items.remove(Path);
              std::remove(Names.begin(), Names.end(), Path);
              const bool Ok = TSysUtils::IsSameOrInside(Path, Clean);
              Say(QStringLiteral("chmod +x %s, then open(\\"x\\")"));
              Process.setStandardInputFile(QProcess::nullDevice());
            }
        ''')
        self.write('shared/outputdoor.cpp', 'void Door()\n{\n  ::open(Path, O_RDONLY);\n}\n')
        code, errors = self.check()
        self.assertEqual((code, errors), (0, ''))

    def test_an_allowed_operation_passes_only_while_it_is_there(self):
        self.write('shared/compilercache.cpp', 'void Read()\n{\n  ::open(QFile::encodeName(Path), O_RDONLY);\n}\n')
        tool.ALLOWED = [('shared/compilercache.cpp', '::open(QFile::encodeName(Path)', 'why')]
        self.assertEqual(self.check(), (0, ''))
        # Allowed in its file only.
        self.write('shared/compilerstep.cpp', 'void Step()\n{\n  ::open(QFile::encodeName(Path), O_RDONLY);\n}\n')
        code, errors = self.check()
        self.assertEqual(code, 1, errors)
        self.assertIn('src/shared/compilerstep.cpp:3: ', errors)
        os.remove(os.path.join(self.src, 'shared/compilerstep.cpp'))
        # Gone through a door: the entry must go too.
        self.write('shared/compilercache.cpp', 'void Read()\n{\n  Door.ReadFile(Path, Bytes);\n}\n')
        code, errors = self.check()
        self.assertEqual(code, 1, errors)
        self.assertIn('is gone: remove its entry', errors)


if __name__ == '__main__':
    unittest.main()
