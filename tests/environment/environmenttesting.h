#pragma once

// Shared set-up of the environment's widget tests: a fresh HOME, the staged
// program folder, settings and a translator whose message box is scripted.
// The start-up update check is off, and the release server is a loopback
// port nobody listens on, so no test reaches the maker's server. Also the
// waits with the event loop running, the scripted file dialogs and the
// lines of the messages panel.

#include "designtime/widgets/messagespanel.h"
#include "designtime/shell/updatecheck.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/testfiles.h"
#include "support/hangguard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

namespace Vantaro::Tests {

// A hang guard: the browser engine's first start takes a second or two, a
// busy machine more. A passing test never waits this long.
constexpr int WaitTimeoutMs = HangGuardMs;

// Waits until Condition holds, at most TimeoutMs; returns Condition(). The
// events are processed at the caller's level, as the program's own loop
// would: a nested event loop would hold back the deletions the caller's
// handlers asked for (deleteLater) until it ends. The wait wakes at every
// event, never sleeping between rounds: the page scheme answers every
// request of a page on this thread, and a wait that sleeps (QTest::qWaitFor)
// makes pages load many times slower.
inline bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = WaitTimeoutMs)
{
  QElapsedTimer clock;
  clock.start();
  // Wakes the wait below when nothing else happens.
  QTimer tick;
  tick.start(5);
  while (!Condition() && clock.elapsed() < TimeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return Condition();
}

// When a window a timer shows first showed, in milliseconds on a clock
// started with the watch (-1: not yet). A busy machine may show it later
// than its timer says, never sooner: a test of "not before the threshold"
// asserts this figure, never what it sees at a moment it chose, which a
// stalled test may reach only after the threshold.
class TShownAt : public QObject
{
public:
  explicit TShownAt(QWidget* Window)
  {
    FClock.start();
    if (Window)
      Window->installEventFilter(this);
  }
  qint64 Ms() const { return FMs; }

protected:
  bool eventFilter(QObject*, QEvent* Event) override
  {
    if (Event->type() == QEvent::Show && FMs < 0)
      FMs = FClock.elapsed();
    return false;
  }

private:
  QElapsedTimer FClock;
  qint64 FMs = -1;
};

// The least time, in whole milliseconds as QElapsedTimer counts them, a
// coarse Qt timer set to Ms may run before it fires: such a timer may run
// out up to 5 % early, and the timer rounds its time to whole milliseconds
// as the clock does, so one more may be missing (a timer of 800 ms was
// seen to fire at 759).
constexpr qint64 CoarseTimerLeastMs(qint64 Ms) { return Ms - Ms / 20 - 1; }

// Types Text into Widget key by key; letters outside ASCII come as the key
// events a keyboard layout that has them sends.
inline void TypeText(QWidget* Widget, const QString& Text)
{
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text.at(i);
    if (c.unicode() < 0x80) {
      QTest::keyClicks(Widget, QString(c));
      continue;
    }
    // A character beyond the basic plane (an emoji) comes as one key, both
    // of its UTF-16 units: an editor drops half of one.
    const qsizetype units = c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate() ? 2 : 1;
    const QString key = Text.mid(i, units);
    i += units - 1;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QApplication::sendEvent(Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
    QApplication::sendEvent(Widget, &release);
  }
}

// Answers the modal file dialogs in turn: a path is typed into the dialog
// as the user would (its folder, then the name in the name box, as the
// dialog preselects a name of its own) and accepted, an empty text cancels
// it. Records their titles.
class TFileDialogScript
{
public:
  explicit TFileDialogScript(QStringList Answers) : FAnswers(std::move(Answers))
  {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || FAnswers.isEmpty())
        return;
      Titles.append(dialog->windowTitle());
      const QString answer = FAnswers.takeFirst();
      if (answer.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->setDirectory(QFileInfo(answer).absolutePath());
      if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(QFileInfo(answer).fileName());
      // QFileDialog hides its override; the dialog's own accept runs.
      static_cast<QDialog*>(dialog)->accept();
    });
    FTimer.start(20);
  }
  QStringList Titles;

private:
  QStringList FAnswers;
  QTimer FTimer;
};

// The lines under a group of the program's messages panel ("Information",
// "Compilation"), as shown; none without the panel.
inline QStringList MessageLines(const QString& Group)
{
  QStringList lines;
  if (!Designtime::ProgramMessagesDockForm)
    return lines;
  QTreeWidget* tree = Designtime::ProgramMessagesDockForm->MessagesTreeView();
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == Group)
      for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
        lines.append(tree->topLevelItem(i)->child(j)->text(0));
  return lines;
}

// The lines under "Compilation" without their time stamps.
inline QStringList CompilationLines()
{
  QStringList Lines = MessageLines(QStringLiteral("Compilation"));
  for (QString& Line : Lines)
    Line = Line.section(QStringLiteral(" :: "), 1);
  return Lines;
}

// A message box that shows nothing: it records every text and answers with
// the next queued result, or with the box's default button when none is
// queued (so an unexpected question never blocks a test). WhileShown, when
// set, runs once while the next box is up, as what the program receives
// while a real box holds it.
class TScriptedMessageDialog : public Shared::IMessageDialog
{
public:
  QStringList Texts;
  QList<int> Answers;
  std::function<void()> WhileShown;

protected:
  int DoShow(const QString&, const QString& Text, Shared::TMsgDlgType, Shared::TMsgDlgButtons,
             Shared::TMsgDlgBtn DefaultButton) override
  {
    Texts.append(Text);
    if (const std::function<void()> Shown = std::exchange(WhileShown, nullptr))
      Shown();
    return Answers.isEmpty() ? ModalResultOf(DefaultButton) : Answers.takeFirst();
  }
};

class TEnvironmentTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    FHome = std::make_unique<TTempHome>();
    Shared::TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
    Shared::ProgramConfig = new Shared::TProgramConfig(QStringList());
    Shared::ProgramConfig->Behaviour.CheckForNewReleasesAtStart = false;
    FReleaseServer = Designtime::TProgramServerUtils::ServerBaseUrl();
    Designtime::TProgramServerUtils::SetServerBaseUrl(ClosedLoopbackUrl());
    Shared::I18nModule = new Shared::TI18nModule();
    auto dialog = std::make_unique<TScriptedMessageDialog>();
    Dialog = dialog.get();
    Shared::I18nModule->SetMessageDlg(std::move(dialog));
  }

  void TearDown() override
  {
    delete Shared::I18nModule;
    Shared::I18nModule = nullptr;
    delete Shared::ProgramConfig;
    Shared::ProgramConfig = nullptr;
    Designtime::TProgramServerUtils::SetServerBaseUrl(FReleaseServer);
    Shared::TProgramPaths::SetProgramFolderOverride(QString());
    FHome.reset();
  }

  // A copy of the example project in the temporary HOME; returns its
  // project file.
  QString CopyExample(const QString& FolderName = QStringLiteral("Hello"))
  {
    const QString target = FHome->Path() + QStringLiteral("/Projects/") + FolderName;
    EXPECT_TRUE(Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"), target));
    // As the repository holds it: `make run` leaves a compile beside it.
    for (const char* made : {"compiled", "__cache", "__history"})
      QDir(target + QLatin1Char('/') + QLatin1String(made)).removeRecursively();
    return target + QStringLiteral("/Hello.kov");
  }

  QString HomePath() const { return FHome->Path(); }
  QString UserConfigDir() const { return FHome->UserFolder() + QStringLiteral("Config/"); }

  // An address on this machine where a connection is refused at once.
  static QUrl ClosedLoopbackUrl()
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/release/").arg(probe.serverPort()));
  }

  TScriptedMessageDialog* Dialog = nullptr;

private:
  std::unique_ptr<TTempHome> FHome;
  QUrl FReleaseServer;
};

} // namespace Vantaro::Tests
