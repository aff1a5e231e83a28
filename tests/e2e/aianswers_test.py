#!/usr/bin/python3
"""AI translation in the real program with the accessibility bus on, as on a
desktop, against a fake Ollama server: a one-line answer of a megabyte
without a blank, written in 4 KB pieces as fast as the server writes, is
taken whole while the window keeps answering an assistive tool's requests
(the window answered 9 of 145 over five minutes: the editor laid the word
out in time that grew with its square); Cancel ends a stream at once; an
answer of 2,097,153 characters is refused when it passes the limit, and the
entry keeps its text."""
import json
import os
import queue
import shutil
import sys
import threading
import time
import unittest
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import PATIENCE, Desktop, wait_for  # noqa: E402

import pyatspi  # noqa: E402
from gi.repository import Atspi  # noqa: E402

# How long the assistive tool waits for each answer of the window. The bus's
# own 0.8 s is passed now and then by a window that is only slow, under the
# load of the whole suite; a frozen one left every request unanswered for
# minutes.
ANSWER_WAIT_MS = 5000

EARLIER = '"Adi\u00f3s"'
TYPED = '"Hola"'


def chunk(content, done=False):
    line = {'model': 'm', 'created_at': '2025-05-01T10:00:00Z', 'done': done,
            'message': {'role': 'assistant', 'content': content}}
    if done:
        line.update({'done_reason': 'stop', 'total_duration': 1, 'load_duration': 1, 'prompt_eval_count': 1,
                     'prompt_eval_duration': 1, 'eval_count': 1, 'eval_duration': 1})
    return (json.dumps(line) + '\n').encode()


def one_word(chars):
    """A JavaScript string of chars characters: quotes around one word."""
    return '"' + 'a' * (chars - 2) + '"'


class FakeOllama:
    """Answers each chat with the next scripted answer: its text in chunks of
    4,096 characters, then the last chunk, all written at once; with stall,
    a few chunks and then nothing until the client leaves."""

    def __init__(self):
        self.answers = queue.Queue()
        self.left = threading.Event()
        owner = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = 'HTTP/1.1'

            def do_POST(self):
                self.rfile.read(int(self.headers.get('Content-Length', 0)))
                text, stall = owner.answers.get()
                self.send_response(200)
                self.send_header('Content-Type', 'application/x-ndjson')
                self.send_header('Transfer-Encoding', 'chunked')
                self.end_headers()
                pieces = [chunk(text[i:i + 4096]) for i in range(0, len(text), 4096)]
                try:
                    for piece in pieces[:3] if stall else pieces + [chunk('', True)]:
                        self.wfile.write(b'%x\r\n%s\r\n' % (len(piece), piece))
                    self.wfile.flush()
                    if stall:
                        # Blank lines, which a reader skips, until it leaves.
                        while True:
                            time.sleep(0.2)
                            self.wfile.write(b'1\r\n\n\r\n')
                            self.wfile.flush()
                    self.wfile.write(b'0\r\n\r\n')
                    self.wfile.flush()
                except OSError:
                    owner.left.set()

            def log_message(self, *arguments):
                pass

        self.server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.server.daemon_threads = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    @property
    def url(self):
        return 'http://127.0.0.1:%d/api/' % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class AIAnswersTest(unittest.TestCase):
    def setUp(self):
        self.ollama = FakeOllama()
        self.desktop = Desktop(os.environ['VANTARO_PROGRAM']).__enter__()
        d = self.desktop
        d.settings(d.free_port())
        settings = os.path.join(d.user_folder(), 'Config', 'General.xml')
        with open(settings, encoding='utf-8') as f:
            text = f.read().replace('http://127.0.0.1:11434/api/', self.ollama.url)
        with open(settings, 'w', encoding='utf-8') as f:
            f.write(text)
        self.project = os.path.join(d.home, 'Projects', 'Panels')
        shutil.copytree(os.path.join(os.environ['VANTARO_SOURCE_DIR'], 'tests', 'data', 'apppanels', 'app'),
                        self.project)

    def tearDown(self):
        if any(error for test, error in self._outcome.result.errors + self._outcome.result.failures
               if test is self):
            print(self.desktop.log_tail())
        self.desktop.__exit__(None, None, None)
        self.ollama.close()

    def translation(self):
        return self.desktop.find('Translation', role='text').queryText()

    def translated_text(self):
        text = self.translation()
        return text.getText(0, text.characterCount)

    def press_and_wait(self, button, window, done):
        """Presses Translate while an assistive tool asks the window for its
        place on the screen, one request after the other, until done() says
        the run has ended; returns how many of its requests were answered
        and which failed."""
        d = self.desktop
        component = window.queryComponent()
        answered, failed, running = [0], [], threading.Event()
        running.set()

        def ask():
            while running.is_set():
                try:
                    component.getExtents(pyatspi.DESKTOP_COORDS)
                    answered[0] += 1
                except Exception as error:  # the bus gave up on the request
                    failed.append(repr(error))
                time.sleep(0.05)
        asker = threading.Thread(target=ask, daemon=True)
        Atspi.set_timeout(ANSWER_WAIT_MS, 15000)
        try:
            d.click(button)
            asker.start()
            wait_for(done, what='the end of the translation')
            running.clear()
            asker.join(PATIENCE)
        finally:
            Atspi.set_timeout(800, 15000)  # the bus's own
        return answered[0], failed

    def test_a_megabyte_streams_while_the_window_answers_cancel_ends_a_stream_and_too_long_is_refused(self):
        d = self.desktop
        d.start(os.path.join(self.project, 'Panels.kov'))
        window = d.find('Quorvel Vantaro', role='frame')
        d.click(d.find('App', role='menu item'))
        d.click(d.find('App languages', role='menu item'))
        d.click(d.find('Resources', role='page tab'))
        d.click(d.find('farewell', role='list item'))
        wait_for(lambda: self.translated_text() == EARLIER, what='the earlier translation')
        button = d.find('Translate', role='push button')

        # A megabyte in one word: taken whole, and the window answered the
        # assistive tool all along.
        answer = one_word(1048576)
        self.ollama.answers.put((answer, False))
        answered, failed = self.press_and_wait(
            button, window, lambda: self.translation().characterCount == len(answer) and button.name == 'Translate')
        self.assertEqual(failed, [])
        self.assertGreaterEqual(answered, 5)
        self.assertEqual(self.translation().characterCount, len(answer))
        self.assertEqual(self.translated_text()[:10], answer[:10])

        # A short text again, typed as a person types it.
        d.click(d.find('Translation', role='text'))
        d.key('ctrl+a')
        d.xdotool('type', '--delay', '25', TYPED)
        wait_for(lambda: self.translated_text() == TYPED, what='the typed text')

        # Cancel while the server sends nothing more: the run ends, the
        # server sees its client leave, the entry keeps its text.
        self.ollama.left.clear()
        self.ollama.answers.put((one_word(100000), True))
        d.click(button)
        wait_for(lambda: button.name == 'Cancel', what='the running translation')
        d.click(button)
        wait_for(lambda: button.name == 'Translate', what='the end of the cancelled translation')
        self.assertTrue(self.ollama.left.wait(PATIENCE), 'the client left the answer')
        self.assertEqual(self.translated_text(), TYPED)

        # Past the limit: refused with a message, the entry keeps its text.
        self.ollama.answers.put((one_word(2097153), False))
        d.click(button)
        refusal = ('The AI answer was refused: it is longer than 2,097,152 characters, the most an answer may hold, '
                   'and the rest of it was not read.')
        box = wait_for(lambda: d.window_saying(refusal), what='the refusal')
        d.click(d.find('OK', role='push button', within=box))
        wait_for(lambda: button.name == 'Translate', what='the end of the refused translation')
        self.assertEqual(self.translated_text(), TYPED)


if __name__ == '__main__':
    unittest.main()
