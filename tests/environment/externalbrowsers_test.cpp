// The external-browser commands: one action per existing browser of the
// settings, and what running one starts, asks and reports.
#include "designtime/shell/externalbrowsers.h"

#include "shared/programconfig.h"
#include "support/temphome.h"
#include "support/hangguard.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {
namespace OWN {

using Vantaro::Designtime::TExternalBrowsers;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::TProgramConfig;

// Fixture that stands in for both sides of the browser commands: a shell script plays the browser
// and leaves its arguments in FLog, while the callbacks answer from the plain fields below and
// record calls in FDebugCalls and FLines. A test steers a run by changing those fields or the path
// list in FConfig between calls.
class ExternalBrowsersTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    FConfig = std::make_unique<TProgramConfig>();
    // The global borrows the object FConfig owns, so TearDown has to clear it before the fixture's
    // members are destroyed.
    ProgramConfig = FConfig.get();
    FConfig->Debugger.ServerPort = 8123;
    FLog = FDir.filePath(QStringLiteral("arguments.txt"));
    FBrowser = FDir.filePath(QStringLiteral("fakebrowser"));
    // The browser writes its arguments, one a line, once it has them all.
    QFile script(FBrowser);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The arguments go to a .part file first and are then renamed within the same folder, so
    // BrowserArguments, which polls for FLog, can't read a half-written list.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + FLog.toUtf8() + ".part\"\nmv \"" + FLog.toUtf8() +
                 ".part\" \"" + FLog.toUtf8() + "\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // The missing path comes first on purpose: the fake browser then has index 1 in the settings
    // but position 0 among the actions, which tells the two numberings apart.
    FConfig->Debugger.Browsers.BrowsersPaths = {FDir.filePath(QStringLiteral("uninstalled-browser")), FBrowser};

    FBrowsers.OnCurrentAppExists = [this](TExternalBrowsers*) { return FCurrentApp; };
    FBrowsers.OnAppRunning = [this](TExternalBrowsers*) { return FRunning; };
    FBrowsers.OnDebugApp = [this](TExternalBrowsers* Sender) {
      EXPECT_EQ(Sender, &FBrowsers);
      ++FDebugCalls;
      return FDebugResult;
    };
    FBrowsers.OnCompilerLine = [this](TExternalBrowsers*, const QString& Msg) { FLines.append(Msg); };
  }

  void TearDown() override { ProgramConfig = nullptr; }

  // The arguments the fake browser was started with; empty when it was not
  // started within a few seconds (or at all, with a short Wait).
  QStringList BrowserArguments(int WaitMs = Vantaro::Tests::HangGuardMs)
  {
    // Polls every 10 ms until the log exists or WaitMs has passed.
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(FLog) && timer.elapsed() < WaitMs)
      QThread::msleep(10);
    QFile file(FLog);
    if (!file.open(QIODevice::ReadOnly))
      return {};
    // Each argument ends in a newline, so "a\n" splits into "a" and an empty string; that last
    // piece is dropped.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    file.close();
    // Removing the log makes the next call wait for a new start instead of reading the old one
    // again.
    QFile::remove(FLog);
    return lines;
  }

  Vantaro::Tests::TTempHome FHome;
  QTemporaryDir FDir;
  QString FLog;
  QString FBrowser;
  std::unique_ptr<TProgramConfig> FConfig;
  TExternalBrowsers FBrowsers;
  bool FCurrentApp = true;
  bool FRunning = false;
  bool FDebugResult = true;
  int FDebugCalls = 0;
  QStringList FLines;
};

TEST_F(ExternalBrowsersTest, OneActionPerExistingBrowserTaggedWithItsIndex)
{
  FBrowsers.CreateBrowserActions();
  ASSERT_EQ(FBrowsers.Actions().size(), 1);
  QAction* action = FBrowsers.Actions().first();
  EXPECT_EQ(TExternalBrowsers::TagOf(action), 1);
  EXPECT_EQ(action->toolTip(), QStringLiteral("Debug the current app with the \"Fakebrowser browser\""));

  // Enabled exactly while an app is current.
  EXPECT_TRUE(action->isEnabled());
  FCurrentApp = false;
  FBrowsers.UpdateActions();
  EXPECT_FALSE(action->isEnabled());

  // A rebuild replaces the earlier actions.
  QPointer<QAction> old = action;
  // The list is now missing, fake, fake: the repeated path gets its own action, and the tags are 1
  // and 2.
  FConfig->Debugger.Browsers.BrowsersPaths.append(FBrowser);
  FBrowsers.CreateBrowserActions();
  // The QPointer turns null once the action is deleted, so pointers to earlier actions must not be
  // used after a rebuild.
  EXPECT_TRUE(old.isNull());
  ASSERT_EQ(FBrowsers.Actions().size(), 2);
  EXPECT_EQ(TExternalBrowsers::TagOf(FBrowsers.Actions().at(1)), 2);
}

TEST_F(ExternalBrowsersTest, DebugsFirstThenStartsTheBrowserOnThePreviewAddress)
{
  FBrowsers.CreateBrowserActions();
  FBrowsers.Actions().first()->trigger();
  EXPECT_EQ(FDebugCalls, 1);
  EXPECT_EQ(BrowserArguments(), QStringList{QStringLiteral("http://127.0.0.1:8123")});
  EXPECT_EQ(FLines, QStringList{QStringLiteral("Running.")});

  // A preview that already runs is not compiled again.
  FRunning = true;
  FBrowsers.BrowserActionExecute(FBrowsers.Actions().first());
  EXPECT_EQ(FDebugCalls, 1);
  EXPECT_EQ(BrowserArguments(), QStringList{QStringLiteral("http://127.0.0.1:8123")});
}

TEST_F(ExternalBrowsersTest, NothingStartsWhenTheSaveIsRefusedOrTheBrowserIsGone)
{
  FBrowsers.CreateBrowserActions();
  QAction* action = FBrowsers.Actions().first();

  FDebugResult = false;
  FBrowsers.BrowserActionExecute(action);
  EXPECT_EQ(FDebugCalls, 1);

  // The list shrank since the actions were made: the tag points nowhere.
  FDebugResult = true;
  // One path is left, at index 0, while the action still carries tag 1.
  FConfig->Debugger.Browsers.BrowsersPaths.removeLast();
  FBrowsers.BrowserActionExecute(action);
  // The browser was uninstalled since.
  FConfig->Debugger.Browsers.BrowsersPaths.append(FBrowser);
  QFile::remove(FBrowser);
  FBrowsers.BrowserActionExecute(action);

  // Still the one call from the refused run: the two later runs end before OnDebugApp is asked,
  // although it would now agree.
  EXPECT_EQ(FDebugCalls, 1);
  EXPECT_TRUE(FLines.isEmpty());
  // Proving that nothing started uses up the whole wait, hence the short 300 ms.
  EXPECT_TRUE(BrowserArguments(300).isEmpty());
}

TEST(ExternalBrowsersText, NamesTheBrowserAfterItsProgram)
{
  EXPECT_EQ(TExternalBrowsers::BrowserText(QStringLiteral("/usr/bin/firefox")), QStringLiteral("Firefox browser"));
  EXPECT_EQ(TExternalBrowsers::BrowserText(QStringLiteral("/opt/google/chrome/chrome.exe")),
            QStringLiteral("Chrome browser"));
  EXPECT_EQ(TExternalBrowsers::BrowserText(QStringLiteral("/usr/bin/google-chrome-stable")),
            QStringLiteral("Google-chrome-stable browser"));
}

TEST(ExternalBrowsersUrl, UsesTheConfiguredPortOrTheDefault)
{
  // Runs without the fixture, so no configuration exists and the port falls back to 8888.
  ASSERT_EQ(ProgramConfig, nullptr);
  EXPECT_EQ(TExternalBrowsers::PreviewUrl(), QStringLiteral("http://127.0.0.1:8888"));
}

} // namespace OWN
} // namespace
