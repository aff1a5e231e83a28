#!/usr/bin/env python3
"""The test launcher (tests/support/testlauncher.cpp) runs a case as a fork
of the test program's fork server. A case run so must be the case run alone:
the same arguments, environment, folder, standard streams and no other
descriptor, umask and open-files limit, nothing left by an earlier case, and
the same end (exit code, signal, failure). The oracle is the same program run
without the launcher. A launcher killed from outside ends its case and what the case
started; a program rebuilt under the same path gets a server of its own.

Usage: launcher_test.py LAUNCHER SUBJECT"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

LAUNCHER = SUBJECT = None
HANG_GUARD = 120


def report(text):
    return dict(line.split('=', 1) for line in text.splitlines() if '=' in line and not line.startswith('['))


def alive(pid):
    """True while the process runs: neither gone nor a zombie."""
    try:
        with open('/proc/%d/stat' % pid) as stat:
            fields = stat.read().rsplit(')', 1)
    except (FileNotFoundError, ProcessLookupError):  # gone between the open and the read
        return False
    return len(fields) == 2 and fields[1].split()[0] != 'Z'


class LauncherTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        # A copy of its own: its server serves this test only.
        self.subject = os.path.join(self.tmp.name, 'subject')
        shutil.copy2(SUBJECT, self.subject)
        self.folder = os.path.join(self.tmp.name, 'folder')
        os.mkdir(self.folder)
        self.servers = set()

    def tearDown(self):
        for server in self.servers:
            try:
                os.kill(server, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.tmp.cleanup()

    def run_case(self, case, launched, env=None, stdin='', umask=0o022, files=None):
        def prepare():
            os.umask(umask)
            if files:
                resource.setrlimit(resource.RLIMIT_NOFILE, (files, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))
        command = [self.subject, '--gtest_filter=Subject.' + case]
        if launched:
            command.insert(0, LAUNCHER)
        variables = dict(os.environ, **(env or {}))
        done = subprocess.run(command, input=stdin, capture_output=True, text=True, cwd=self.folder,
                              env=variables, preexec_fn=prepare, timeout=HANG_GUARD)
        return done

    def forked(self, done, launched=True):
        """The report of a case that ran as a fork of a server, not here (or,
        launched=False, of the case run here)."""
        fields = report(done.stdout)
        self.assertIn('parent', fields, done.stdout + (done.stderr or ''))
        if launched:
            self.assertNotEqual(int(fields['parent']), os.getpid(), 'the launcher ran the case itself')
            self.servers.add(int(fields['parent']))
        return fields

    def test_a_case_is_given_what_it_would_be_given_alone(self):
        givens = [
            dict(env={'SUBJECT_VALUE': 'first'}, stdin='a line in\n', umask=0o027, files=777),
            dict(env={'SUBJECT_VALUE': 'second with spaces'}, stdin='', umask=0o002, files=512),
        ]
        for given in givens:
            with self.subTest(**{k: str(v) for k, v in given.items()}):
                alone = self.run_case('Reports', False, **given)
                launched = self.run_case('Reports', True, **given)
                self.assertEqual(alone.returncode, 0, alone.stdout + alone.stderr)
                fields, expected = self.forked(launched), self.forked(alone, launched=False)
                del fields['parent'], expected['parent']
                self.assertEqual(fields, expected)
                self.assertEqual(launched.returncode, alone.returncode)
                self.assertIn('a line on standard error', launched.stderr)
                self.assertEqual(fields['value'], given['env']['SUBJECT_VALUE'])

    def test_every_case_starts_from_the_state_before_any_case_ran(self):
        servers = set()
        for _ in range(3):
            fields = self.forked(self.run_case('Reports', True))
            self.assertEqual(fields['mark'], '(unset) marks=0')
            servers.add(fields['parent'])
        self.assertEqual(len(servers), 1, 'each case was served by a server of its own')

    def test_a_case_ends_as_it_ends_alone(self):
        ends = [('exit', 0), ('exit', 3), ('fail', 0), ('signal', signal.SIGSEGV), ('signal', signal.SIGABRT),
                ('signal', signal.SIGTERM)]
        for how, number in ends:
            with self.subTest(how=how, number=number):
                env = {'SUBJECT_END': how, 'SUBJECT_NUMBER': str(int(number))}
                alone = self.run_case('Ends', False, env=env)
                launched = self.run_case('Ends', True, env=env)
                self.assertEqual(launched.returncode, alone.returncode, launched.stdout + launched.stderr)
                if how == 'fail':
                    self.assertIn('failed as asked', launched.stdout)

    def test_a_killed_launcher_ends_its_case_and_what_the_case_started(self):
        launcher = subprocess.Popen([LAUNCHER, self.subject, '--gtest_filter=Subject.Ends'], cwd=self.folder,
                                    env=dict(os.environ, SUBJECT_END='hang'), stdout=subprocess.PIPE, text=True)
        pids = []
        try:
            fields = {}
            while 'helper' not in fields:
                line = launcher.stdout.readline()
                self.assertTrue(line, 'the case ended before it reported')
                fields.update(report(line))
            pids = [int(fields['case']), int(fields['helper'])]
            for pid in pids:
                os.kill(pid, 0)
            launcher.kill()
            launcher.wait(timeout=HANG_GUARD)
            deadline = time.monotonic() + HANG_GUARD
            while time.monotonic() < deadline and any(alive(pid) for pid in pids):
                time.sleep(0.05)
            for pid in pids:
                self.assertFalse(alive(pid), 'process %d outlived its launcher' % pid)
        finally:
            launcher.kill()
            launcher.wait(timeout=HANG_GUARD)
            launcher.stdout.close()
            for pid in pids:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def test_a_program_rebuilt_under_its_path_gets_a_server_of_its_own(self):
        before = self.forked(self.run_case('Reports', True))
        rebuilt = self.subject + '.new'
        shutil.copy(SUBJECT, rebuilt)
        os.replace(rebuilt, self.subject)
        after = self.forked(self.run_case('Reports', True))
        self.assertNotEqual(after['parent'], before['parent'])
        self.assertEqual(after['exe'], self.subject)

    def test_launchers_at_once_each_get_their_own_case(self):
        launchers = []
        for number in range(24):
            launchers.append((number, subprocess.Popen(
                [LAUNCHER, self.subject, '--gtest_filter=Subject.Reports'], cwd=self.folder,
                env=dict(os.environ, SUBJECT_VALUE='case %d' % number), stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)))
        for number, launcher in launchers:
            out, _ = launcher.communicate(timeout=HANG_GUARD)
            self.assertEqual(launcher.returncode, 0)
            self.assertEqual(self.forked(subprocess.CompletedProcess([], 0, out))['value'], 'case %d' % number)


if __name__ == '__main__':
    LAUNCHER, SUBJECT = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
