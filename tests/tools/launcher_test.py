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
make a failing case pass. A server that does not answer (stopped, or its
queue full) holds no case beyond the launcher's patience: the case runs
alone, saying why, and a case that ended under a server that cannot report
its end fails, saying why.

Everything the test starts runs from copies in its own temporary folder,
which every user may reach (the build folder may be in a home only its owner
may enter), and its servers and their names are gone when each case ends.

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
PATIENCE = 'VANTARO_TEST_LAUNCHER_PATIENCE_MS'


def report(text):
    return dict(line.split('=', 1) for line in text.splitlines() if '=' in line and not line.startswith('['))


def niced(more):
    """The nice level `nice -n more` gives a process started from here: the
    test itself may run niced (`nice make test`)."""
    return min(19, os.getpriority(os.PRIO_PROCESS, 0) + more)


def copies_running(program):
    """The processes whose program is the file at program."""
    found = []
    for name in os.listdir('/proc'):
        if name.isdigit():
            try:
                if os.readlink('/proc/%s/exe' % name) in (program, program + ' (deleted)'):
                    found.append(int(name))
            except OSError:  # gone, or not ours to read
                pass
    return found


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
        # Copies of their own: the subject's server serves this test only,
        # and another user can run both where the build folder is closed.
        self.subject = os.path.join(self.tmp.name, 'subject')
        shutil.copy2(SUBJECT, self.subject)
        self.launcher = os.path.join(self.tmp.name, 'launcher')
        shutil.copy2(LAUNCHER, self.launcher)
        self.folder = os.path.join(self.tmp.name, 'folder')
        os.mkdir(self.folder)
        self.servers = set()
        self.addCleanup(self.tmp.cleanup)
        self.addCleanup(self.stop_every_server)

    def stop_every_server(self):
        """Stops every process that runs the test's copy of the subject (the
        servers its launchers started, as any user, and what they forked),
        and returns once they are gone: their names then go with the folder."""
        for pid in self.servers | set(copies_running(self.subject)):
            self.stop_server(pid)

    def environment(self, env=None):
        """The environment of a launcher: the fork servers' folder is the
        test's own (TMPDIR), unless env names another."""
        variables = dict(os.environ, TMPDIR=self.tmp.name)
        variables.update(env or {})
        return variables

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
            command.insert(0, self.launcher)
        done = subprocess.run(command, input=stdin, capture_output=True, text=True, cwd=self.folder,
                              env=self.environment(env), preexec_fn=prepare, timeout=HANG_GUARD)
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
        other = self.nobody()
        temporary = os.path.join(self.tmp.name, 'shared-tmp')
        os.mkdir(temporary)
        os.chmod(temporary, 0o1777)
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
                    self.assertEqual(fake.heard, [(0, 0, None)], 'the launcher sent the case to another user')

    def server_name(self):
        """Starts the subject's server as the launcher names it and stops it
        again: the name of its socket in the test's fork servers' folder,
        which is free then."""
        server = self.forked(self.run_case('Reports', True))
        folder = os.path.join(self.tmp.name, FORKS_FOLDER % os.geteuid())
        names = os.listdir(folder)
        self.assertEqual(len(names), 1, names)
        self.stop_server(int(server['parent']))
        os.unlink(os.path.join(folder, names[0]))
        return folder, names[0]

    def test_a_server_that_does_not_answer_holds_no_case(self):
        """A stopped server, a full queue at the server's name, and a server
        that greets and takes the case but never starts it: the case runs
        alone within the launcher's patience, saying why, and ends as alone
        (a failing one fails); the case sent to the last one never runs
        there (the launcher closes its go-ahead socket without a word)."""
        patience = {PATIENCE: '3000'}
        alone = self.run_case('Ends', False, env={'SUBJECT_END': 'fail'})
        self.assertEqual(alone.returncode, 1, alone.stdout + alone.stderr)
        expected = self.forked(self.run_case('Reports', False), launched=False)
        del expected['parent']

        def runs_alone(says):
            launched = self.run_case('Ends', True, env=dict(patience, SUBJECT_END='fail'))
            self.assertEqual(launched.returncode, alone.returncode, launched.stdout + launched.stderr)
            self.assertIn('failed as asked', launched.stdout)
            self.assertIn(says, launched.stderr)
            fields = self.forked(self.run_case('Reports', True, env=patience), launched=False)
            self.assertEqual(int(fields['parent']), os.getpid(), 'the case did not run alone')
            del fields['parent']
            self.assertEqual(fields, expected)

        with self.subTest('a stopped server'):
            server = int(self.forked(self.run_case('Reports', True))['parent'])
            os.kill(server, signal.SIGSTOP)
            runs_alone('did not answer within 3000 ms: the case runs without it')
            # Woken, it serves the next case: the connections it was not
            # there for left nothing behind.
            os.kill(server, signal.SIGCONT)
            self.assertEqual(int(self.forked(self.run_case('Reports', True))['parent']), server)
            self.stop_server(server)
        folder, name = self.server_name()
        with self.subTest('a full queue at the name'):
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
            waiting = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
            try:
                listener.bind(os.path.join(folder, name))
                listener.listen(0)
                waiting.setblocking(False)
                try:
                    waiting.connect(os.path.join(folder, name))  # the one place the queue has
                except BlockingIOError:  # a system whose queue of 0 holds none
                    pass
                runs_alone('took no connection within 3000 ms: the case runs without it')
            finally:
                waiting.close()
                listener.close()
                os.unlink(os.path.join(folder, name))
        with self.subTest('a server that never starts the case'):
            with FakeServer(folder, name, answers=False) as fake:
                runs_alone('did not start the case within 3000 ms: the case runs without it')
            self.assertEqual(len(fake.heard), 2, fake.heard)
            for _, descriptors, word in fake.heard:
                self.assertEqual(descriptors, 5)
                self.assertEqual(word, '', 'the launcher let the held case go')

    def test_a_case_whose_server_cannot_report_its_end_fails(self):
        """The case stops its server and passes: the launcher cannot know how
        it ended, and fails it within its patience, saying why, rather than
        pass it or wait for ever. The patience is long enough for a server at
        hand to take the case on a busy machine: only the report is never
        to come."""
        patience = {PATIENCE: '10000'}
        alone = self.run_case('Ends', False, env={'SUBJECT_END': 'stop-server'})
        self.assertEqual(alone.returncode, 0, alone.stdout + alone.stderr)
        self.forked(self.run_case('Reports', True))  # a server at hand
        launched = self.run_case('Ends', True, env=dict(patience, SUBJECT_END='stop-server'))
        fields = self.forked(launched)
        self.assertEqual(launched.returncode, 1, launched.stdout + launched.stderr)
        self.assertIn('did not report its end within 10000 ms: the case counts as failed', launched.stderr)
        os.kill(int(fields['parent']), signal.SIGCONT)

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
        the test runs as root, else the test's own user. Skips when nobody
        cannot run the test's copies where they are (a temporary folder
        under a folder only its owner may enter)."""
        if os.geteuid() != 0:
            return None
        return self.nobody()

    def nobody(self):
        """The user nobody, once the test's folder is open to every user
        and nobody is seen to run the test's copy of the launcher there;
        skips when nobody cannot (the temporary folder is under a folder
        only its owner may enter)."""
        other = pwd.getpwnam('nobody')
        os.chmod(self.tmp.name, 0o1777)

        def become():
            os.setgroups([])
            os.setgid(other.pw_gid)
            os.setuid(other.pw_uid)
        try:
            probe = subprocess.run([self.launcher], capture_output=True, text=True, cwd='/', preexec_fn=become,
                                   timeout=HANG_GUARD)
        except PermissionError:
            probe = None
        if probe is None or probe.returncode != 2:
            self.skipTest('nobody cannot run the launcher in %s' % self.tmp.name)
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
        launcher = subprocess.Popen([self.launcher, self.subject, '--gtest_filter=Subject.Ends'], cwd=self.folder,
                                    env=self.environment({'SUBJECT_END': 'hang'}), stdout=subprocess.PIPE, text=True)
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
                [self.launcher, self.subject, '--gtest_filter=Subject.Reports'], cwd=self.folder,
                env=self.environment({'SUBJECT_VALUE': 'case %d' % number}), stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)))
        for number, launcher in launchers:
            out, _ = launcher.communicate(timeout=HANG_GUARD)
            self.assertEqual(launcher.returncode, 0)
            self.assertEqual(self.forked(subprocess.CompletedProcess([], 0, out))['value'], 'case %d' % number)


class FakeServer:
    """A server at Name in Folder that greets each launcher as a fork server
    does. answers: it answers every request that its case passed; otherwise
    it holds the request and waits for the launcher's word on the go-ahead
    socket it came with. Of user Other (None: the test's own user);
    takes_folder: it makes the folder its own first; otherwise the folder is
    the launcher user's own, and the socket only listens as Other (its
    credentials are those it listened with). Records (bytes, descriptors,
    the launcher's word or None) of each connection in heard."""

    def __init__(self, folder, name, other=None, takes_folder=False, answers=True):
        self.folder, self.name, self.other, self.takes_folder = folder, name, other, takes_folder
        self.answers = answers
        self.heard = None

    def become_other(self):
        if self.other is None:
            return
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
        elif not os.path.isdir(self.folder):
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
                conn.send(b'VTFH')
                data, ancillary, _, _ = conn.recvmsg(1 << 20, socket.CMSG_SPACE(16 * fds.itemsize))
            except OSError:
                data, ancillary = b'', []
            for level, kind, payload in ancillary:
                if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                    fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
            word = None
            if not self.answers and len(fds) == 5:
                # The launcher's word, or the end of its socket unsaid; it
                # never comes before the launcher hears of a case started.
                word = os.read(fds[4], 1).decode()
            heard.append((len(data), len(fds), word))
            for fd in fds:  # the test's streams: its reads would wait for them
                os.close(fd)
            try:
                if self.answers:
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
