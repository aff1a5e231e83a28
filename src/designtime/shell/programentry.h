#pragma once

#include <QString>

namespace Vantaro::Designtime {

class TVtIdeMainForm;

// The entry of the environment, in its fixed order: the settings and the
// translator (TSharedModules), the program's message box, the browser-engine
// check (a fatal message and exit code 0 when the engine cannot run), the
// engine's environment, the engine itself, the main window (its creation
// runs the requisites check: exit code 1 when it fails), the message loop;
// when the loop ends the window is freed and the settings are saved.
class TProgramEntry
{
public:
  TProgramEntry() = delete;

  // The whole run; returns the process exit code.
  static int Run(int& argc, char** argv);

  // The text of the fatal message when the browser engine is missing.
  static QString BrowserEngineMissingText();
  // True when the browser engine can run; otherwise the fatal message goes
  // to the translator's message box (MessageDlg) as an error, and false.
  static bool CheckBrowserEngine();

  // The environment of the browser engine, set before any page exists: the
  // engine's extra arguments (QTWEBENGINE_CHROMIUM_FLAGS keeps what the
  // user set and gains --disable-logging) and, for the root user, whom the
  // engine's sandbox refuses, QTWEBENGINE_DISABLE_SANDBOX=1.
  static void PrepareBrowserEngineEnvironment();

  // Test hooks of the whole program, read from the environment:
  // VANTARO_TEST_QUIT_AFTER_MS=<n> closes the main window n ms after it was
  // shown (as the user would), or once the operations under way then have
  // ended, after saving its picture to the PNG file named by
  // VANTARO_TEST_SCREENSHOT when that is set and writing one line
  // "Open tab: <caption>" per open document of the program dock site to
  // standard output. Should a question block the close, the run ends with
  // exit code 3 two minutes later (a guard for a hang only: a close at a
  // load of 40 takes a few seconds).
  // VANTARO_TEST_CONSOLE_DIALOGS=1 keeps the console message box (a line on
  // standard error, the default button answered) in place of the windowed
  // one, so a run without anyone to answer never waits on a question.
  static void InstallTestHook(TVtIdeMainForm* MainWindow);
};

} // namespace Vantaro::Designtime
