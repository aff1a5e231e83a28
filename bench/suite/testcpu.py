#!/usr/bin/env python3
"""The processor time of the suite's tests, each test's whole process tree.

    bench/suite/testcpu.py BUILD_DIR [-R REGEX] [-j JOBS] [--by-process]

Runs every CTest test the regular expression selects (all without one), each
in a control group of its own, and prints the processor time (user and
system) each one spent, the top consumers and the sum per group: the label's
folder for the scripts (e2e, browser, platform), the test program for the
GoogleTest cases. Wall time means little on a shared machine; processor time
is what a run of `ctest -j N` divides among N cores. A control group counts
what daemons a test starts and leaves behind (an X server, a bus, a browser's
helpers), which the rusage of `time` misses.

--by-process also reads every process of a test's group while it runs and
splits its time by program name (what starting the program costs beside what
the test's driver costs). It needs root for the control groups (cgroup v1
cpuacct or cgroup v2).
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import threading
import time
import uuid

CLOCK = os.sysconf('SC_CLK_TCK')


def cgroup_root():
    for candidate in ('/sys/fs/cgroup/cpuacct', '/sys/fs/cgroup/unified', '/sys/fs/cgroup'):
        if os.path.exists(os.path.join(candidate, 'cgroup.procs')):
            return candidate
    sys.exit('no control group hierarchy to count processor time in')


LAUNCHER = 'vantaro_test_launcher'
FORK_SERVER_VARIABLE = b'VANTARO_TEST_FORK_SERVER='


def started_as_fork_server(pid):
    """Whether the process's environment, as the system shows it (the one it
    was started with, which a fork inherits), names a fork server's socket."""
    try:
        with open('/proc/%d/environ' % pid, 'rb') as f:
            return any(v.startswith(FORK_SERVER_VARIABLE) for v in f.read().split(b'\0'))
    except OSError:
        return False


def parent_of(pid):
    try:
        with open('/proc/%d/stat' % pid) as f:
            return int(f.read().rsplit(')', 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return 0


def is_fork_server(pid):
    """A test program's fork server (tests/support/forkserver.h): it outlives
    the test whose launcher started it, serving the next ones until it idles
    out, so it is no daemon of that test. A case forked from it shows the
    server's environment too, but its parent is the server, while a server
    is detached from whoever started it."""
    return started_as_fork_server(pid) and not started_as_fork_server(parent_of(pid))


class Group:
    def __init__(self, root):
        self.root = root
        self.path = os.path.join(root, 'testcpu-' + uuid.uuid4().hex[:12])
        os.mkdir(self.path)

    def enter(self):  # in the child, before exec
        with open(os.path.join(self.path, 'cgroup.procs'), 'w') as f:
            f.write(str(os.getpid()))

    def seconds(self):
        usage = os.path.join(self.path, 'cpuacct.usage')
        if os.path.exists(usage):
            with open(usage) as f:
                return int(f.read()) / 1e9
        with open(os.path.join(self.path, 'cpu.stat')) as f:
            for line in f:
                key, value = line.split()
                if key == 'usage_usec':
                    return int(value) / 1e6
        return 0.0

    def pids(self):
        try:
            with open(os.path.join(self.path, 'cgroup.procs')) as f:
                return [int(p) for p in f.read().split()]
        except OSError:
            return []

    def remove(self):
        """Moves what is left in the group (a fork server, a daemon the test
        left behind) to the root group, then removes the group."""
        for _ in range(50):
            for pid in self.pids():
                try:
                    with open(os.path.join(self.root, 'cgroup.procs'), 'w') as f:
                        f.write(str(pid))
                except OSError:  # gone meanwhile
                    pass
            try:
                os.rmdir(self.path)
                return
            except OSError:
                time.sleep(0.1)
        print('testcpu: cannot remove the control group %s' % self.path, file=sys.stderr)


def process_seconds(pid):
    try:
        with open('/proc/%d/stat' % pid) as f:
            text = f.read()
    except OSError:
        return None
    name = text[text.index('(') + 1:text.rindex(')')]
    fields = text[text.rindex(')') + 2:].split()
    return name, (int(fields[11]) + int(fields[12])) / CLOCK


def run_one(build, test, root, by_process):
    group = Group(root)
    last = {}  # pid -> (name, seconds): the latest reading before it ended
    done = threading.Event()

    def sample():
        while not done.wait(0.5):
            for pid in group.pids():
                reading = process_seconds(pid)
                if reading:
                    last[pid] = reading

    sampler = threading.Thread(target=sample) if by_process else None
    try:
        if sampler:
            sampler.start()
        started = time.monotonic()
        result = subprocess.run(['ctest', '-R', '^%s$' % re.escape(test['name']), '--timeout', '1800'],
                                cwd=build, preexec_fn=group.enter,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        wall = time.monotonic() - started
        # A test's daemons may outlive its driver for a moment; a fork server
        # the test's launcher started outlives it by design.
        for _ in range(50):
            if all(is_fork_server(pid) for pid in group.pids()):
                break
            time.sleep(0.1)
        seconds = group.seconds()
    finally:
        done.set()
        if sampler:
            sampler.join()
        group.remove()
    names = {}
    for name, value in last.values():
        names[name] = names.get(name, 0.0) + value
    return test['name'], result.returncode, seconds, wall, names


def group_of(test):
    name = test['name']
    head = name.split('.', 1)[0]
    if head in ('e2e', 'browser', 'platform'):
        return head
    command = test.get('command') or ['?']
    # A test program's cases run through the launcher: the program follows it.
    if os.path.basename(command[0]) == LAUNCHER and len(command) > 1:
        return os.path.basename(command[1])
    return os.path.basename(command[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build')
    parser.add_argument('-R', dest='regex', default='.')
    parser.add_argument('-j', dest='jobs', type=int, default=3)
    parser.add_argument('--top', type=int, default=30)
    parser.add_argument('--by-process', action='store_true')
    parser.add_argument('--json', help='write every figure to this file')
    options = parser.parse_args()

    listing = json.loads(subprocess.run(['ctest', '-N', '--show-only=json-v1', '-R', options.regex],
                                        cwd=options.build, check=True, capture_output=True).stdout)
    tests = listing['tests']
    root = cgroup_root()
    rows = []
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        futures = {pool.submit(run_one, options.build, t, root, options.by_process): t for t in tests}
        try:
            for future in concurrent.futures.as_completed(futures):
                name, code, seconds, wall, names = future.result()
                rows.append((name, group_of(futures[future]), code, seconds, wall, names))
                print('%8.1f s  %s%s' % (seconds, name, '' if code == 0 else '  FAILED'), file=sys.stderr,
                      flush=True)
        except BaseException:
            # Interrupted: the tests under way end and remove their groups; no
            # other starts.
            pool.shutdown(cancel_futures=True)
            raise

    rows.sort(key=lambda r: -r[3])
    print('\nTop consumers (processor seconds, whole process tree):')
    for name, group, code, seconds, wall, names in rows[:options.top]:
        split = ', '.join('%s %.0f' % (n, v) for n, v in sorted(names.items(), key=lambda i: -i[1])[:5])
        print('%8.1f  %-70s %s%s' % (seconds, name, 'FAILED ' if code else '', split))
    groups = {}
    for name, group, code, seconds, wall, names in rows:
        count, total, longest = groups.get(group, (0, 0.0, 0.0))
        groups[group] = (count + 1, total + seconds, max(longest, seconds))
    print('\nPer group:')
    for group, (count, total, longest) in sorted(groups.items(), key=lambda i: -i[1][1]):
        print('%8.1f  %-30s %5d tests, longest %.1f' % (total, group, count, longest))
    total = sum(r[3] for r in rows)
    print('%8.1f  total over %d tests; / 8 cores = %.1f min' % (total, len(rows), total / 8 / 60))
    failed = [r[0] for r in rows if r[2]]
    if failed:
        print('failed: ' + ' '.join(failed))
    if options.json:
        with open(options.json, 'w') as f:
            json.dump([{'name': r[0], 'group': r[1], 'code': r[2], 'cpu': r[3], 'wall': r[4], 'by_process': r[5]}
                       for r in rows], f, indent=1)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
