"""The real program on a desktop of its own, driven as a person drives it.

Starts an X server (Xvfb) on a free display, the program with a fresh HOME and
its accessibility bridge on, and finds what is on the screen through the
accessibility tree (AT-SPI): a panel, a list entry or a control on the design
surface by the name a screen reader would read. Mouse and keys go through the
X server (xdotool), so the program sees the same events as from a person.

Run it inside its own D-Bus session (dbus-run-session), which also starts the
accessibility bus on demand.
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import pyatspi


class DesktopError(AssertionError):
    pass


# How long any wait of these scripts lasts before it gives up: a guard
# against a hang, minutes, which a passing run never comes near however busy
# the machine. What a script asserts is what the program did, never how soon.
PATIENCE = 300.0


def wait_for(condition, timeout=PATIENCE, interval=0.1, what='condition'):
    """Polls condition() until it returns something true; returns that."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # the tree changes while it is read
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise DesktopError('timed out waiting for ' + what)
        time.sleep(interval)


class Desktop:
    """One X display with the program on it. Use as a context manager."""

    def __init__(self, program, home=None, width=1920, height=1200):
        self.program = program
        self.width, self.height = width, height
        self._own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix='vantaro-e2e-')
        self.xvfb = None
        self.process = None
        self.display = None
        self.log_path = os.path.join(self.home, 'program.log')

    # ---- set-up -----------------------------------------------------------
    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '%dx%dx24' % (self.width, self.height),
             '-nolisten', 'tcp', '-noreset'],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise DesktopError('Xvfb did not start')
        self.display = ':' + number
        return self

    def __exit__(self, *exc):
        self.quit()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
        if self._own_home and not os.environ.get('VANTARO_E2E_KEEP'):
            shutil.rmtree(self.home, ignore_errors=True)
        return False

    def environment(self):
        env = dict(os.environ)
        for name in ('QT_QPA_PLATFORM', 'WAYLAND_DISPLAY'):
            env.pop(name, None)
        env.update({
            'DISPLAY': self.display,
            'HOME': self.home,
            'XDG_CONFIG_HOME': os.path.join(self.home, '.config'),
            'XDG_DATA_HOME': os.path.join(self.home, '.local', 'share'),
            'XDG_CACHE_HOME': os.path.join(self.home, '.cache'),
            'XDG_RUNTIME_DIR': os.path.join(self.home, '.runtime'),
            'QT_LINUX_ACCESSIBILITY_ALWAYS_ON': '1',
            'QT_ACCESSIBILITY': '1',
            'QTWEBENGINE_DISABLE_SANDBOX': '1',
            'QTWEBENGINE_CHROMIUM_FLAGS': '--disable-gpu',
            # Xvfb's OpenGL is drawn by the processor: the web views' scene
            # graph drawn through it costs the program more than half its
            # time at every frame, where the software scene graph costs a
            # fraction of it.
            'QT_QUICK_BACKEND': 'software',
            'NO_AT_BRIDGE': '0',
        })
        os.makedirs(env['XDG_RUNTIME_DIR'], mode=0o700, exist_ok=True)
        return env

    def user_folder(self):
        return os.path.join(self.home, 'Documents', 'Quorvel', 'Vantaro')

    def settings(self, server_port):
        """Writes the program's settings before its first start: the defaults
        with a preview port of this run's own."""
        source = os.path.join(os.environ['VANTARO_SOURCE_DIR'], 'tests', 'data', 'config', 'General.default.xml')
        with open(source, encoding='utf-8') as f:
            text = f.read()
        text = text.replace('<ServerPort>8888</ServerPort>', '<ServerPort>%d</ServerPort>' % server_port)
        folder = os.path.join(self.user_folder(), 'Config')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'General.xml'), 'w', encoding='utf-8') as f:
            f.write(text)

    @staticmethod
    def free_port():
        import socket
        with socket.socket() as probe:
            probe.bind(('127.0.0.1', 0))
            return probe.getsockname()[1]

    def start(self, *arguments):
        """Starts the program; returns once its main window is on the screen."""
        self.quit()
        self._log = open(self.log_path, 'ab')
        self.process = subprocess.Popen([self.program, *arguments], env=self.environment(),
                                        stdout=self._log, stderr=subprocess.STDOUT)
        self.app = None
        try:
            self.app = wait_for(self._find_app, what='the program on the accessibility bus')
        except DesktopError as error:
            raise DesktopError('%s (exit code %s); its output:\n%s' % (error, self.process.poll(), self.log_tail()))
        wait_for(lambda: self.find_all(role='menu bar', timeout=0), what='the main window')
        return self

    def quit(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        self.process = None

    def exited(self, timeout=PATIENCE):
        """Waits for the program to end by itself; its exit code."""
        code = self.process.wait(timeout)
        self.process = None
        return code

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    # ---- finding ------------------------------------------------------------
    @staticmethod
    def _showing(acc):
        try:
            return acc.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:  # gone while it was read
            return False

    def _walk(self, root, depth=0, showing=False):
        """Every accessible below root; with showing, only those that show
        and whose every ancestor up to root shows. Each step is a round trip
        to the program over the bus: the whole tree of a window is some 2,000
        accessibles, nine in ten of them hidden (other tabs, closed lists, the
        panels of other apps), and a search that reads them all costs the
        program and the bus seconds of processor time for every poll of a
        wait. What a person can see lies below what shows; a hidden tree's
        cells and a closed list's entries still say they show."""
        if showing and not self._showing(root):
            return
        yield root
        if depth > 60:
            return
        try:
            count = root.childCount
        except Exception:
            return
        for i in range(count):
            try:
                child = root.getChildAtIndex(i)
            except Exception:
                continue
            if child is not None:
                yield from self._walk(child, depth + 1, showing)

    def find_all(self, name=None, role=None, within=None, showing=True, timeout=0):
        def matches():
            found = []
            for acc in self._walk(within or self.app, showing=showing):
                try:
                    if name is not None and acc.name != name:
                        continue
                    if role is not None and acc.getRoleName() != role:
                        continue
                except Exception:
                    continue
                found.append(acc)
            return found
        if timeout <= 0:
            return matches()
        return wait_for(matches, timeout, what='%s %r' % (role or 'anything', name))

    def find(self, name=None, role=None, within=None, timeout=PATIENCE):
        """The first showing accessible of that name (and role)."""
        return self.find_all(name, role, within, timeout=timeout)[0]

    @staticmethod
    def extents(acc):
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    # ---- acting ---------------------------------------------------------------
    def xdotool(self, *arguments):
        subprocess.run(['xdotool', *map(str, arguments)], check=True, env=self.environment())

    def point_of(self, acc, dx=None, dy=None):
        """The point of acc a click goes to, once the desktop places it on the
        screen: a window just shown or a panel just docked may report its
        place outside the screen until its window is mapped there."""
        def placed():
            x, y, w, h = self.extents(acc)
            px = x + (w // 2 if dx is None else dx)
            py = y + (h // 2 if dy is None else dy)
            return (px, py) if w > 0 and h > 0 and 0 <= px < self.width and 0 <= py < self.height else None
        return wait_for(placed, what='a place on the screen for %r' % acc.name)

    def click(self, acc, dx=None, dy=None, button=1, double=False):
        """Clicks acc in its middle, or at (dx, dy) from its top-left corner."""
        px, py = self.point_of(acc, dx, dy)
        self.xdotool('mousemove', '--sync', px, py)
        time.sleep(0.05)
        self.xdotool('click', '--repeat', 2 if double else 1, button)
        time.sleep(0.2)

    def key(self, *keys):
        for key in keys:
            self.xdotool('key', '--clearmodifiers', key)
            time.sleep(0.1)

    def editor_page(self, within, timeout=PATIENCE):
        """The code editor page inside within, once it has loaded: its host's
        progress bar is gone. (The page's own tree reports no place: click
        its host, .parent.)"""
        def ready():
            pages = self.find_all(role='document web', within=within)
            loading = self.find_all(role='progress bar', within=within)
            return pages[0] if pages and not loading else None
        page = wait_for(ready, timeout, what='the code editor page')
        # The editor inside makes itself after the page has loaded, and tells
        # nothing of it on the bus: keys sent before it exists are lost. A
        # search that reads only what shows comes here soon after the load.
        time.sleep(2)
        return page

    def windows(self):
        """The program's windows besides the main one: its boxes and dialogs."""
        found = []
        for i in range(self.app.childCount):
            window = self.app.getChildAtIndex(i)
            if window is not None and window.name != 'Quorvel Vantaro':
                found.append(window)
        return found

    def texts(self, window):
        """The names of everything in window, hidden or not (the lines of a
        list scrolled out of sight, the pages of other tabs)."""
        found = []
        for acc in self._walk(window):
            try:
                found.append(acc.name or '')
            except Exception:
                continue
        return found

    def window_saying(self, fragment):
        """A window besides the main one with anything in it, hidden or not,
        whose name holds fragment; or None."""
        for window in self.windows():
            if any(fragment in text for text in self.texts(window)):
                return window
        return None

    def log_tail(self, lines=40):
        try:
            with open(self.log_path, encoding='utf-8', errors='replace') as f:
                return ''.join(f.readlines()[-lines:])
        except OSError:
            return ''

    def dump(self):
        """The accessibility tree as text (role: name), for a failure report."""
        lines = []

        def walk(acc, depth):
            try:
                lines.append('  ' * depth + '%s: %r' % (acc.getRoleName(), acc.name))
                for i in range(acc.childCount):
                    walk(acc.getChildAtIndex(i), depth + 1)
            except Exception:
                pass
        if getattr(self, 'app', None) is None:
            return 'The program is not on the accessibility bus; its output:\n' + self.log_tail()
        walk(self.app, 0)
        return '\n'.join(lines)


class ExampleTest(unittest.TestCase):
    """A test on a desktop of its own with a copy of the bundled example in
    its home (self.project, self.kov); a failed test prints what the
    accessibility tree showed."""

    def setUp(self):
        self.desktop = Desktop(os.environ['VANTARO_PROGRAM']).__enter__()
        self.project = os.path.join(self.desktop.home, 'Projects', 'Hello')
        shutil.copytree(os.path.join(os.environ['VANTARO_SOURCE_DIR'], 'examples', 'Hello'), self.project)
        # The example as the repository holds it: a `make run` without a
        # display leaves its compile beside it, which would stand for a
        # compile the test expects the program to make (as CopyExample in
        # tests/environment/environmenttesting.h removes it too).
        for made in ('compiled', '__cache', '__history'):
            shutil.rmtree(os.path.join(self.project, made), ignore_errors=True)
        self.kov = os.path.join(self.project, 'Hello.kov')

    def tearDown(self):
        if any(error for test, error in self._outcome.result.errors + self._outcome.result.failures
               if test is self):
            print(self.desktop.dump() if self.desktop.process else '(the program has ended)')
        self.desktop.__exit__(None, None, None)
