#!/usr/bin/env python3
"""The test launcher (tests/support/testlauncher.cpp) runs a case as a fork
of the test program's fork server. A case run so must be the case run alone:
the same arguments, environment, folder, standard streams and no other
descriptor, umask, every resource limit, nice level, processors and ignored
and blocked signals, nothing left by an earlier case, and the same end (exit
code, signal, failure). The oracle is the same program run without the
launcher. A case the server cannot give what the launcher has runs alone. A
launcher killed from outside ends its case and what the case started; a
program rebuilt under the same path gets a server of its own. Another user
who takes the server's name first gets nothing from the launcher, and cannot
make a failing case pass.

Usage: launcher_test.py LAUNCHER SUBJECT"""
import array
import json
import os
import pwd
import resource
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

LAUNCHER = SUBJECT = None
HANG_GUARD = 120
FORKS_FOLDER = 'vantaro-test-forks-%d'


def report(text):
    return dict(line.split('=', 1) for line in text.splitlines() if '=' in line and not line.startswith('['))


def niced(more):
    """The nice level `nice -n more` gives a process started from here: the
    test itself may run niced (`nice make test`)."""
    return min(19, os.getpriority(os.PRIO_PROCESS, 0) + more)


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

    def run_case(self, case, launched, env=None, stdin='', umask=0o022, files=None, limits=(), nice=0, cpus=None,
                 ignored=(), blocked=(), user=None):
        """Runs the case as the launcher's process would be started (with the
        given umask, limits, nice level, processors, ignored and blocked
        signals, as user), through the launcher or alone. The fork servers'
        folder is the test's own (TMPDIR), unless env names another."""
        def prepare():
            os.umask(umask)
            if files:
                resource.setrlimit(resource.RLIMIT_NOFILE, (files, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))
            for which, soft, hard in limits:
                resource.setrlimit(which, (soft, hard))
            if nice:
                os.setpriority(os.PRIO_PROCESS, 0, niced(nice))
            if cpus is not None:
                os.sched_setaffinity(0, cpus)
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)
            signal.pthread_sigmask(signal.SIG_BLOCK, blocked)
            if user:
                os.setgroups([])
                os.setgid(user.pw_gid)
                os.setuid(user.pw_uid)
        command = [self.subject, '--gtest_filter=Subject.' + case]
        if launched:
            command.insert(0, LAUNCHER)
        variables = dict(os.environ, TMPDIR=self.tmp.name)
        variables.update(env or {})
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
        # The first starts the server; the others ask for less than it has (a
        # lower limit, a higher nice level, fewer processors), which a user's
        # `ulimit`, `nice` or `taskset` on CTest gives them, and which a server
        # of a user without privileges can give as well.
        cpus = sorted(os.sched_getaffinity(0))
        core, stack = resource.getrlimit(resource.RLIMIT_CORE), resource.getrlimit(resource.RLIMIT_STACK)
        givens = [
            dict(env={'SUBJECT_VALUE': 'first'}, stdin='a line in\n', umask=0o027, files=777),
            dict(env={'SUBJECT_VALUE': 'second with spaces'}, stdin='', umask=0o002, files=512,
                 limits=[(resource.RLIMIT_CORE, 0, core[1]), (resource.RLIMIT_FSIZE, 1 << 30, 1 << 31),
                         (resource.RLIMIT_STACK, 4 << 20, stack[1]), (resource.RLIMIT_CPU, 600, 900)],
                 nice=5, cpus=cpus[:1], ignored=[signal.SIGHUP, signal.SIGUSR1], blocked=[signal.SIGUSR2]),
            dict(env={'SUBJECT_VALUE': 'third'}, nice=2, cpus=cpus[-1:], ignored=[signal.SIGINT],
                 limits=[(resource.RLIMIT_AS, 8 << 30, resource.RLIM_INFINITY)]),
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
                self.assertEqual(fields['nice'], str(niced(given.get('nice', 0))))

    def test_a_case_the_server_cannot_give_what_the_launcher_has_runs_alone(self):
        """A server started with less than a later launcher has (a higher nice
        level, a lower hard limit) cannot give it back without privileges:
        that launcher's case runs alone, never with the server's."""
        user = self.unprivileged()
        files = resource.getrlimit(resource.RLIMIT_NOFILE)
        cases = [('nice level', dict(nice=10), dict()),
                 ('hard limit', dict(limits=[(resource.RLIMIT_NOFILE, 256, 256)]), dict())]
        for what, first, then in cases:
            with self.subTest(what):
                if niced(first.get('nice', 0)) == niced(0) and 'nice' in first:
                    self.skipTest('the test runs at the highest nice level: no server can have less')
                started = self.forked(self.run_case('Reports', True, user=user, **first))
                later = self.run_case('Reports', True, user=user, **then)
                fields, expected = self.forked(later, launched=False), self.forked(
                    self.run_case('Reports', False, user=user, **then), launched=False)
                self.assertEqual(int(fields['parent']), os.getpid(), 'the server ran the case with less')
                self.assertNotEqual(fields['parent'], started['parent'])
                del fields['parent'], expected['parent']
                self.assertEqual(fields, expected)
                self.assertEqual(fields['limit%d' % resource.RLIMIT_NOFILE], '%d/%d' % files)
                self.stop_server(int(started['parent']))

    def test_another_users_server_under_the_name_gets_nothing_and_passes_nothing(self):
        """Another user takes the server's name before the server starts:
        the folder first, or a socket in the launcher's own folder that it
        listens at. The launcher must not send it the case (environment,
        streams, folder), and a failing case must fail."""
        if os.geteuid() != 0:
            self.skipTest('needs root to be another user')
        other = pwd.getpwnam('nobody')
        temporary = os.path.join(self.tmp.name, 'shared-tmp')
        os.mkdir(temporary)
        os.chmod(temporary, 0o1777)
        os.chmod(self.tmp.name, 0o755)
        env = {'TMPDIR': temporary, 'SUBJECT_END': 'fail'}
        folder = os.path.join(temporary, FORKS_FOLDER % os.geteuid())
        # The name the server takes: predictable, as the launcher forms it.
        server = self.forked(self.run_case('Reports', True, env={'TMPDIR': temporary}))
        names = os.listdir(folder)
        self.assertEqual(len(names), 1, names)
        self.stop_server(int(server['parent']))
        alone = self.run_case('Ends', False, env=env)
        self.assertEqual(alone.returncode, 1, alone.stdout + alone.stderr)
        for takes_folder in (True, False):
            with self.subTest('the folder' if takes_folder else 'a socket in the own folder'):
                shutil.rmtree(folder, ignore_errors=True)
                with FakeServer(folder, names[0], other, takes_folder) as fake:
                    launched = self.run_case('Ends', True, env=env)
                self.assertEqual(launched.returncode, alone.returncode, launched.stdout + launched.stderr)
                self.assertIn('failed as asked', launched.stdout)
                self.assertIsNotNone(fake.heard, 'the other user\'s server failed')
                if takes_folder:
                    self.assertEqual(fake.heard, [], 'the launcher connected in a folder of another user')
                else:
                    self.assertEqual(fake.heard, [(0, 0)], 'the launcher sent the case to another user')

    def stop_server(self, pid):
        """Kills a server and returns once it is gone (its socket closed)."""
        try:
            handle = os.pidfd_open(pid)
        except ProcessLookupError:
            return
        try:
            os.kill(pid, signal.SIGKILL)
            select.select([handle], [], [], HANG_GUARD)
        finally:
            os.close(handle)
        self.servers.discard(pid)

    def unprivileged(self):
        """The user to run launchers as that has no privileges: nobody when
        the test runs as root, else the test's own user."""
        if os.geteuid() != 0:
            return None
        other = pwd.getpwnam('nobody')
        os.chmod(self.tmp.name, 0o1777)
        return other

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


class FakeServer:
    """A server of user Other at Name in Folder, which answers every request
    that its case passed. takes_folder: it makes the folder its own first;
    otherwise the folder is the launcher user's own, and the socket only
    listens as Other (its credentials are those it listened with). Records
    (bytes, descriptors) of what each connection sent in heard."""

    def __init__(self, folder, name, other, takes_folder):
        self.folder, self.name, self.other, self.takes_folder = folder, name, other, takes_folder
        self.heard = None

    def become_other(self):
        os.setgroups([])
        os.setgid(self.other.pw_gid)
        os.setuid(self.other.pw_uid)

    def __enter__(self):
        ready_r, ready_w = os.pipe()
        self.stop_r, self.stop_w = os.pipe()
        self.heard_r, heard_w = os.pipe()
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.close(ready_r)
                os.close(self.stop_w)
                os.close(self.heard_r)
                self.serve(ready_w, heard_w)
            finally:
                os._exit(0)
        os.close(ready_w)
        os.close(heard_w)
        os.close(self.stop_r)
        started = os.read(ready_r, 1)
        os.close(ready_r)
        if started != b'1':
            raise AssertionError('the other user\'s server did not start')
        return self

    def serve(self, ready_w, heard_w):
        if self.takes_folder:
            self.become_other()
            os.mkdir(self.folder, 0o755)
        else:
            os.mkdir(self.folder, 0o700)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        listener.bind(os.path.join(self.folder, self.name))
        if not self.takes_folder:
            self.become_other()
        listener.listen(8)
        os.write(ready_w, b'1')
        heard = []
        while True:
            readable, _, _ = select.select([listener, self.stop_r], [], [], HANG_GUARD)
            if self.stop_r in readable or not readable:
                break
            conn, _ = listener.accept()
            conn.settimeout(5)
            fds = array.array('i')
            try:
                data, ancillary, _, _ = conn.recvmsg(1 << 20, socket.CMSG_SPACE(16 * fds.itemsize))
            except OSError:
                data, ancillary = b'', []
            for level, kind, payload in ancillary:
                if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                    fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
            heard.append((len(data), len(fds)))
            for fd in fds:  # the test's streams: its reads would wait for them
                os.close(fd)
            try:
                # The case ran, as process 1, and passed.
                conn.send((1).to_bytes(4, sys.byteorder))
                conn.send((0).to_bytes(4, sys.byteorder))
            except OSError:
                pass
            conn.close()
        listener.close()
        os.write(heard_w, json.dumps(heard).encode())

    def __exit__(self, *exc):
        os.close(self.stop_w)
        with os.fdopen(self.heard_r) as told:
            text = told.read()
        os.waitpid(self.pid, 0)
        self.heard = [tuple(pair) for pair in json.loads(text)] if text else None
        return False


if __name__ == '__main__':
    LAUNCHER, SUBJECT = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
