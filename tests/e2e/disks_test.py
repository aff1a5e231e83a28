#!/usr/bin/python3
"""The real program on the disks people carry. On a case-insensitive exFAT
disk (exfat-fuse on a loop image, mounted in a mount namespace of the
test's own, as USB sticks and cards are formatted): a view renamed in
letter case in the inspector keeps its file, under its new spelling,
without a question about its own file, and VantaroCLI compiles the project
(skipped, saying why, where no such disk can be mounted). A project whose
views folder is a link out of it, which the compile refuses: the program
says so when it opens the project, and writes nothing there."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, ExampleTest, wait_for, PATIENCE  # noqa: E402


def contents(folder):
    """The bytes of every file of folder, by name."""
    files = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), 'rb') as f:
            files[name] = f.read()
    return files


class ExFatDisk:
    """An exFAT image mounted at <work>/disk in a mount namespace held by a
    shell; this process reaches it through that shell's root."""

    def __init__(self, work):
        self.work = work
        self.image = os.path.join(work, 'disk.img')
        self.root = os.path.join(work, 'disk')
        self.missing = ''
        self.shell = None
        os.makedirs(self.root)
        with open(self.image, 'wb') as f:
            f.truncate(96 << 20)
        made = subprocess.run(['mkfs.exfat', self.image], capture_output=True, text=True)
        if made.returncode != 0:
            self.missing = 'mkfs.exfat did not make a file system (tools/debian-packages.txt installs it): ' + \
                made.stdout + made.stderr
            return
        script = ('L=$(losetup -f --show "$0") || exit 1\n'
                  'mount.exfat-fuse "$L" "$1" || { losetup -d "$L"; exit 1; }\n'
                  'echo mounted\ncat\numount "$1"\nlosetup -d "$L"\n')
        self.shell = subprocess.Popen(['unshare', '--mount', '--propagation', 'private', 'sh', '-c', script,
                                       self.image, self.root], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True)
        line = self.shell.stdout.readline()
        if line.strip() != 'mounted':
            self.missing = 'a file system cannot be mounted here (it needs root in a mount namespace, a loop ' \
                'device and /dev/fuse): ' + line + self.shell.stdout.read()
            self.shell.wait(PATIENCE)
            self.shell.stdout.close()
            self.shell = None

    def outer(self, inner):
        return '/proc/%d/root%s' % (self.shell.pid, inner)

    def enter(self, program):
        return ['nsenter', '-t', str(self.shell.pid), '-m', '--', program]

    def close(self):
        if self.shell:
            self.shell.stdin.close()
            self.shell.wait(PATIENCE)
            self.shell.stdout.close()


class ExFatRenameTest(unittest.TestCase):
    def setUp(self):
        # Cleanups, not tearDown: a skip or a failure in setUp runs no
        # tearDown, and would leave the image (96 MB) and its mount behind.
        # They run after tearDown, the last registered first: the program
        # has ended before its disk is unmounted, and that before the folder
        # goes.
        self.work = tempfile.mkdtemp(prefix='vantaro-e2e-disk-')
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.disk = ExFatDisk(self.work)
        self.addCleanup(self.disk.close)
        if self.disk.missing:
            self.skipTest(self.disk.missing)
        # The program runs in the disk's namespace: a wrapper enters it.
        self.wrapper = os.path.join(self.work, 'vantaro-on-disk')
        with open(self.wrapper, 'w') as f:
            f.write('#!/bin/sh\nexec %s "$@"\n' % ' '.join(self.disk.enter(os.environ['VANTARO_PROGRAM'])))
        os.chmod(self.wrapper, 0o755)
        self.desktop = Desktop(self.wrapper).__enter__()
        self.project = os.path.join(self.disk.root, 'Hello')
        shutil.copytree(os.path.join(os.environ['VANTARO_SOURCE_DIR'], 'examples', 'Hello'),
                        self.disk.outer(self.project))
        self.kov = os.path.join(self.project, 'Hello.kov')

    def tearDown(self):
        if getattr(self, 'desktop', None):
            if any(error for test, error in self._outcome.result.errors + self._outcome.result.failures
                   if test is self):
                print(self.desktop.dump() if self.desktop.process else '(the program has ended)')
            self.desktop.__exit__(None, None, None)

    def views(self):
        return sorted(os.listdir(self.disk.outer(os.path.join(self.project, '__project', 'views'))))

    def test_a_view_renamed_in_letter_case_keeps_its_file_and_compiles(self):
        d = self.desktop
        self.assertIn('Main.xml', self.views())
        d.start(self.kov)
        surface = d.find('Main design surface')
        # The view itself, with a click where no control lies.
        d.click(surface, 352, 10)
        props = d.find('Main Properties', role='frame')
        tree = d.find('Properties', role='tree', within=props)
        value = wait_for(lambda: d.find_all('Name', role='table cell', within=tree)[1], what='the Name row')
        self.assertEqual(value.description, 'Main')
        d.click(value)
        d.key('Return')
        d.key('ctrl+a')
        d.xdotool('type', '--delay', '20', 'MAIN')
        d.key('Return')
        # A rename saves at once: the file takes the new spelling, with no
        # question about another program's file, and no file is lost.
        wait_for(lambda: 'MAIN.xml' in self.views(), what='the view file under its new spelling')
        self.assertNotIn('Main.xml', self.views())
        with open(self.disk.outer(os.path.join(self.project, '__project', 'views', 'MAIN.xml')),
                  encoding='utf-8-sig') as f:
            self.assertIn('Hello from Vantaro!', f.read())
        with open(self.disk.outer(self.kov), encoding='utf-8-sig') as f:
            self.assertIn('MAIN', f.read())
        self.assertIsNone(d.window_saying('another program'), 'no question about the file of the view itself')
        d.quit()

        cli = os.path.join(os.path.dirname(os.environ['VANTARO_PROGRAM']), 'VantaroCLI')
        run = subprocess.run(self.disk.enter(cli) + [self.kov], stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, env=d.environment(), timeout=PATIENCE * 10)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertNotIn('Missing view file', run.stdout)


class LinkedViewsTest(ExampleTest):
    def test_a_views_folder_linked_out_is_named_at_open_and_nothing_is_saved_there(self):
        d = self.desktop
        views = os.path.join(self.project, '__project', 'views')
        elsewhere = os.path.join(d.home, 'elsewhere')
        shutil.move(views, elsewhere)
        os.symlink(elsewhere, views)
        before = contents(elsewhere)
        d.start(self.kov)
        said = wait_for(lambda: d.window_saying('which a compile never reads'), what='the warning at open')
        d.click(d.find('OK', role='push button', within=said))
        wait_for(lambda: d.window_saying('which a compile never reads') is None, what='the warning closed')
        # An edit, and Ctrl+S: refused, naming the link; nothing written there.
        surface = d.find('Main design surface')
        d.click(surface, 352, 10)
        d.key('ctrl+a')
        d.key('Delete')
        d.key('ctrl+s')
        refused = wait_for(lambda: d.window_saying('are not saved through it'), what='the save refused')
        d.click(d.find('OK', role='push button', within=refused))
        self.assertEqual(contents(elsewhere), before)
        self.assertTrue(os.path.islink(views))


if __name__ == '__main__':
    unittest.main()
