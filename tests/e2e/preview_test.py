#!/usr/bin/python3
"""The real program, started as a desktop session starts it (a soft limit of
1,024 open files), previewing its app (F9) while 3,000 clients ask for a 6 MB
file and read nothing: each holds a socket of the program and the file it is
sent from. The program keeps the descriptors it needs: an edit is saved with
Ctrl+S, the program lives, and once the clients go they leave nothing
behind: the program holds no more descriptors than before they came, and a
normal request is answered.

And the real program on a 4 GB machine's TCP memory: its Debugger panel
shows the app while Chromium loads a page of it whose video, picture and
fetches all come whole."""
import json
import os
import resource
import socket
import subprocess
import sys
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import PATIENCE, ExampleTest, wait_for  # noqa: E402

DESKTOP_OPEN_FILES = 1024
CLIENTS = 3000
# Descriptors the program may open meanwhile for its own work (a save, its
# pages), beside those it held before the clients came.
OWN_DESCRIPTORS = 64


def open_descriptors(pid):
    return len(os.listdir('/proc/%d/fd' % pid))


def soft_open_files_limit(pid):
    with open('/proc/%d/limits' % pid) as limits:
        for line in limits:
            if line.startswith('Max open files'):
                return int(line.split()[3])
    return 0


def fetch(port):
    """A normal request on a new connection: the page."""
    with urllib.request.urlopen('http://127.0.0.1:%d/' % port, timeout=PATIENCE) as reply:
        return reply.read()


class PreviewFloodTest(ExampleTest):
    def test_clients_that_read_nothing_leave_the_program_its_files(self):
        d = self.desktop
        port = d.free_port()
        d.settings(port)
        # The program inherits a desktop's limit; this process then takes its
        # hard limit for the clients' sockets.
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if hard != resource.RLIM_INFINITY and hard < 2 * CLIENTS + 1000:
            self.skipTest('the hard limit of open files (%d) is too low for the clients' % hard)
        resource.setrlimit(resource.RLIMIT_NOFILE, (DESKTOP_OPEN_FILES, hard))
        try:
            d.start(self.kov)
        finally:
            resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        pid = d.process.pid
        limit = soft_open_files_limit(pid)
        self.assertGreater(limit, DESKTOP_OPEN_FILES, 'the program raises its limit at its start')

        surface = d.find('Main design surface')
        panel = d.find('Main design panel')
        wait_for(lambda: d.find_all('title', within=panel), what='the title on the surface')
        # The keys go to the designer: the view selected with a click.
        d.click(surface, 352, 10)
        d.key('F9')
        page = wait_for(lambda: fetch(port), what='the preview server')
        before = open_descriptors(pid)
        movie = os.path.join(self.project, 'compiled', 'www', 'media', 'movie.mp4')
        os.makedirs(os.path.dirname(movie), exist_ok=True)
        with open(movie, 'wb') as f:
            f.write(os.urandom(6 * 1024 * 1024))

        clients = []
        try:
            for _ in range(CLIENTS):
                client = socket.socket()
                client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                client.settimeout(PATIENCE)
                client.connect(('127.0.0.1', port))
                client.sendall(b'GET /media/movie.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
                clients.append(client)
            # A request behind the crowd is answered once the program has
            # taken every client before it from the queue it accepts from.
            self.assertEqual(fetch(port), page, 'a normal request behind the clients')
            held = open_descriptors(pid)
            self.assertLess(held + 512, limit, '%d descriptors open of %d' % (held, limit))

            # An edit, saved while the clients hold on: back in the view's
            # designer (the debugger took its place), every control removed.
            main = os.path.join(self.project, '__project', 'views', 'Main.xml')
            d.click(d.find('Hello Main Designer', role='page tab'))
            surface = d.find('Main design surface')
            d.click(surface, 352, 10)
            d.key('ctrl+a')
            d.key('Delete')
            wait_for(lambda: not d.find_all('title', within=panel), what='the controls removed')
            d.key('ctrl+s')
            wait_for(lambda: '<Name>title</Name>' not in open(main, encoding='utf-8-sig').read(),
                     what='Main.xml saved')
            self.assertIsNone(d.process.poll(), 'the program lives')
        finally:
            for client in clients:
                client.close()
        wait_for(lambda: open_descriptors(pid) <= before + OWN_DESCRIPTORS,
                 what='the descriptors of the clients given back (%d before they came)' % before)
        self.assertEqual(fetch(port), page, 'a normal request once the clients went')
        self.assertIsNone(d.process.poll(), 'the program lives')


def tcp_memory_of(gigabytes):
    """tcp_mem as the system sets it on a machine of that memory: its
    pressure threshold a sixteenth of the memory's pages."""
    pressure = (gigabytes << 30) // os.sysconf('SC_PAGE_SIZE') // 16
    return '%d %d %d' % (pressure // 4 * 3, pressure, pressure // 4 * 6)


def in_namespace(figures, command):
    """command run with figures read as the system's tcp_mem: a file bound
    over it in a mount namespace of its own."""
    return ['unshare', '--mount', '--propagation', 'private', 'sh', '-c',
            'mount --bind "$0" /proc/sys/net/ipv4/tcp_mem && exec "$@"', figures] + command


class PreviewMemoryTest(ExampleTest):
    def test_a_page_and_the_debugger_panel_are_answered_whole_on_a_4_gb_machine(self):
        d = self.desktop
        port = d.free_port()
        d.settings(port)
        figures = os.path.join(d.home, 'tcp_mem')
        with open(figures, 'w') as f:
            f.write(tcp_memory_of(4) + '\n')
        seen = subprocess.run(in_namespace(figures, ['cat', '/proc/sys/net/ipv4/tcp_mem']),
                              capture_output=True, text=True)
        if seen.stdout.split() != tcp_memory_of(4).split():
            self.skipTest('a mount namespace of its own cannot bind tcp_mem here: ' + seen.stderr.strip())
        # The program, as the same process, sees the 4 GB machine's figures.
        wrapper = os.path.join(d.home, 'vantaro-on-4-gb')
        command = ' '.join("'%s'" % word for word in in_namespace(figures, [d.program]))
        with open(wrapper, 'w') as f:
            f.write('#!/bin/sh\nexec %s "$@"\n' % command)
        os.chmod(wrapper, 0o755)
        d.program = wrapper
        d.start(self.kov)
        with open('/proc/%d/root/proc/sys/net/ipv4/tcp_mem' % d.process.pid) as read:
            self.assertEqual(read.read().split(), tcp_memory_of(4).split(), 'the program reads the 4 GB figures')

        surface = d.find('Main design surface')
        panel = d.find('Main design panel')
        wait_for(lambda: d.find_all('title', within=panel), what='the title on the surface')
        d.click(surface, 352, 10)
        d.key('F9')
        wait_for(lambda: fetch(port), what='the preview server')
        # The Debugger panel shows the app: its page has loaded (the only
        # web page of the window here), its connections kept beside.
        wait_for(lambda: d.find_all(role='document web'), what="the Debugger panel's page")
        www = os.path.join(self.project, 'compiled', 'www')
        loaded = subprocess.run(
            ['node', os.path.join(os.environ['VANTARO_SOURCE_DIR'], 'tests', 'environment', 'pageload.cjs'), www,
             'http://127.0.0.1:%d' % port, 'alone'], capture_output=True, text=True, timeout=PATIENCE)
        self.assertEqual(loaded.returncode, 0, loaded.stderr)
        (load,) = json.loads(loaded.stdout)
        statuses = [status for status, _ in load['answers']]
        self.assertGreaterEqual(len(statuses), 7, load)
        self.assertTrue(all(status in (200, 206) for status in statuses), load['answers'])
        self.assertEqual(load['failed'], [])
        self.assertEqual(load['errors'], [])
        self.assertEqual(load['page']['fetched'], [[200, 1024 * 1024]] * 4)
        self.assertEqual(load['page']['picture'], 1024)
        self.assertEqual(load['page']['video'], 4, load['page']['videoError'])
        self.assertIsNone(d.process.poll(), 'the program lives')


if __name__ == '__main__':
    unittest.main()
