// Closing while a run lets messages through, in the real main window: a
// search over a large generated project (the compile benchmark's generator)
// and an AI translation of the languages panel (against the fake Ollama
// server) get the app's close button, File > Close, File > Close all and the
// main window's close while they run. Nothing is freed under a run: the
// close is refused or waits for the run, which it cancels, and no project
// file changes.
#include "designtime/controls/controlbase.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/applanguagespanel.h"
#include "designtime/panels/appsearchpanel.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "environment/fakeaiserver.h"
#include "environment/mainwindowtesting.h"
#include "shared/sysutils.h"
#include "support/hangguard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace ModalResult = Vantaro::Shared::ModalResult;

// The bytes of every file under Folder, by relative path.
QMap<QString, QByteArray> FilesUnder(const QString& Folder)
{
  QMap<QString, QByteArray> files;
  QDirIterator it(Folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
      files.insert(QDir(Folder).relativeFilePath(path), file.readAll());
  }
  return files;
}

class ClosingRunsTest : public TMainWindowTest
{
protected:
  void SetUp() override
  {
    // The AI tools of the program talk to the fake server.
    TEnvironmentTest::SetUp();
    Vantaro::Shared::ProgramConfig->OllamaAIToolConfig.ApiUrl = AIServer.Url("/api/");
    Vantaro::Shared::ProgramConfig->OllamaAIToolConfig.TranslationsModel = QStringLiteral("translate-local");
    Vantaro::Shared::ProgramConfig->Behaviour.ShowWelcomePage = false;
    StartWindow();
  }

  // The benchmark's project Name (Name.kov in a folder of that name) with
  // Views views of 20 controls each, every label holding an "a".
  QString GenerateProject(int Views, const QString& Name = QStringLiteral("Bench"))
  {
    const QString folder = HomePath() + QStringLiteral("/Projects/") + Name;
    QProcess generator;
    generator.start(QStringLiteral("python3"),
                    {QStringLiteral(VANTARO_SOURCE_DIR "/bench/compiler/genproject.py"), folder,
                     QStringLiteral("--name"), Name,
                     QStringLiteral("--views"), QString::number(Views), QStringLiteral("--controls"),
                     QStringLiteral("20"), QStringLiteral("--functions"), QStringLiteral("5")});
    EXPECT_TRUE(generator.waitForFinished(Vantaro::Tests::HangGuardMs));
    EXPECT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    return folder;
  }

  TAppModule* Open(const QString& ProjectFile)
  {
    AppsModule->OpenApp(ProjectFile);
    Window->UpdateRecentFilesToolbarItems();
    for (TAppModule* app : AppsModule->AppsList())
      if (QFileInfo(app->FilePath()) == QFileInfo(ProjectFile)) {
        // Current, as entering its panel makes it (the focus may have gone
        // to a program panel when the last app closed).
        AppsModule->SetCurrentAppField(app);
        return app;
      }
    return nullptr;
  }

  // The close button on the title of the app's document panel.
  QAbstractButton* AppCloseButton(TAppModule* App) const
  {
    TDockPanel* panel = AppsModule->DockPanelOf(App);
    return panel ? panel->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton")) : nullptr;
  }

  // The app's document made the one shown, as a click on its tab does.
  QAbstractButton* ShowApp(TAppModule* App) const
  {
    AppsModule->DockPanelOf(App)->Show();
    QAbstractButton* close = AppCloseButton(App);
    EXPECT_TRUE(close && WaitUntil([close] { return close->isVisible(); }));
    return close;
  }

  // The search panel of App, shown, set to search for "a".
  TAppSearchDockForm* SearchPanel(TAppModule* App)
  {
    ShowApp(App);
    AppsModule->SetCurrentAppField(App);
    EXPECT_TRUE(Trigger("AppSearchDockViewAction"));
    TAppSearchDockForm* search = AppsModule->DockFormOf(App)->AppSearchDockForm();
    search->SearchComboBox()->setCurrentText(QStringLiteral("a"));
    return search;
  }

  TFakeAIServer AIServer;
};

enum class TCloseBy { AppCloseButton, FileClose, FileCloseAll };

TEST_F(ClosingRunsTest, ClosingTheAppDuringItsSearchWaitsForTheSearchAndLosesNothing)
{
  const QString folder = GenerateProject(12);
  const QString projectFile = folder + QStringLiteral("/Bench.kov");
  const QMap<QString, QByteArray> before = OWN::FilesUnder(folder);
  ASSERT_FALSE(before.isEmpty());
  struct TCase
  {
    const char* Name;
    OWN::TCloseBy By;
    int Answer;         // to "... is still running. Do you want to cancel it and close the app?"
    bool Asked;
    bool Closed;
  };
  const TCase cases[] = {
      {"the app's close button, No: the search goes on", OWN::TCloseBy::AppCloseButton, ModalResult::No, true, false},
      {"the app's close button, Yes: cancelled, then closed", OWN::TCloseBy::AppCloseButton, ModalResult::Yes, true, true},
      {"File > Close is refused while the search runs", OWN::TCloseBy::FileClose, ModalResult::Yes, false, false},
      {"File > Close all is refused while the search runs", OWN::TCloseBy::FileCloseAll, ModalResult::Yes, false, false},
  };
  int allHits = -1;
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TAppModule* app = AppsModule->AppsList().isEmpty() ? Open(projectFile) : AppsModule->AppsList().constFirst();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(Trigger("AppSearchDockViewAction"));
    TAppSearchDockForm* search = AppsModule->DockFormOf(app)->AppSearchDockForm();
    QAbstractButton* closeButton = AppCloseButton(app);
    ASSERT_NE(closeButton, nullptr);
    ASSERT_TRUE(closeButton->isVisible());
    Dialog->Texts.clear();
    Dialog->Answers = {test.Answer};
    search->SearchComboBox()->setCurrentText(QStringLiteral("a"));
    bool closeTried = false, busyWhenTried = false;
    // Delivered by the search's own message handling, right after its first
    // item.
    QTimer::singleShot(0, Window.get(), [&] {
      closeTried = true;
      busyWhenTried = search->IsSearching();
      switch (test.By) {
      case OWN::TCloseBy::AppCloseButton: QTest::mouseClick(closeButton, Qt::LeftButton); break;
      case OWN::TCloseBy::FileClose: ClickMenuItem("CloseAction"); break;
      case OWN::TCloseBy::FileCloseAll: ClickMenuItem("CloseAllAction"); break;
      }
      EXPECT_TRUE(AppsModule->AppsList().contains(app)) << "never freed under the search";
    });
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    ASSERT_TRUE(closeTried);
    EXPECT_TRUE(busyWhenTried);
    if (test.Asked) {
      ASSERT_FALSE(Dialog->Texts.isEmpty());
      EXPECT_EQ(Dialog->Texts.constFirst(),
                QStringLiteral("Search in Bench is still running. Do you want to cancel it and close the app?"));
    }
    if (test.Closed) {
      EXPECT_TRUE(WaitUntil([] { return AppsModule->AppsList().isEmpty(); }));
      EXPECT_EQ(Dialog->Texts.size(), 1) << "no word of the cancelled search: "
                                          << Dialog->Texts.join(QLatin1Char('|')).toStdString();
    } else {
      EXPECT_EQ(Dialog->Texts.size(), test.Asked ? 1 : 0) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
      // Once what the answer queued has run.
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_TRUE(AppsModule->AppsList().contains(app));
      EXPECT_FALSE(app->InTextSearch);
      // The search ran to its end.
      const int hits = int(search->Results().size());
      EXPECT_GT(hits, 20);
      if (allHits >= 0) {
        EXPECT_EQ(hits, allHits);
      }
      allHits = hits;
    }
    EXPECT_FALSE(Window->BusyOperations()->IsBusy());
    EXPECT_TRUE(Window->isVisible());
  }
  for (TAppModule* app : AppsModule->AppsList())
    EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(OWN::FilesUnder(folder).keys(), before.keys());
  EXPECT_TRUE(OWN::FilesUnder(folder) == before) << "no project file changed";
}

// Two apps open: a run of one is none of the other's business. Closing the
// other app neither asks about the run nor stops it; closing the app of the
// run asks about that run alone and cancels it alone, while the other app's
// run, going at the same time, ends with every hit.
TEST_F(ClosingRunsTest, ClosingAnAppAsksAboutAndCancelsOnlyItsOwnRuns)
{
  const QString benchFile = GenerateProject(12) + QStringLiteral("/Bench.kov");
  const QString otherFile = GenerateProject(6, QStringLiteral("Other")) + QStringLiteral("/Other.kov");
  TAppModule* bench = Open(benchFile);
  TAppModule* other = Open(otherFile);
  ASSERT_TRUE(bench && other);
  // What each search finds when nothing comes in its way.
  TAppSearchDockForm* otherSearch = SearchPanel(other);
  QTest::mouseClick(otherSearch->SearchButton(), Qt::LeftButton);
  const qsizetype otherHits = otherSearch->Results().size();
  TAppSearchDockForm* benchSearch = SearchPanel(bench);
  QTest::mouseClick(benchSearch->SearchButton(), Qt::LeftButton);
  const qsizetype benchHits = benchSearch->Results().size();
  ASSERT_GT(otherHits, 20);
  ASSERT_GT(benchHits, otherHits);

  // The other app closed during the search of Bench: no question, closed at
  // once, and the search goes on to its end.
  Dialog->Texts.clear();
  bool closeTried = false;
  QTimer::singleShot(0, Window.get(), [&] {
    closeTried = true;
    EXPECT_TRUE(benchSearch->IsSearching());
    QTest::mouseClick(ShowApp(other), Qt::LeftButton);
  });
  QTest::mouseClick(benchSearch->SearchButton(), Qt::LeftButton);
  ASSERT_TRUE(closeTried);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(WaitUntil([&] { return !AppsModule->AppsList().contains(other); }));
  EXPECT_EQ(benchSearch->Results().size(), benchHits);
  EXPECT_FALSE(Window->BusyOperations()->IsBusy());

  // Both search at once (the other's search started from inside Bench's);
  // Bench closed during them: asked about its search only, Yes: its search
  // is cancelled, the other's finds everything, and Bench closes after.
  other = Open(otherFile);
  ASSERT_NE(other, nullptr);
  otherSearch = SearchPanel(other);
  SearchPanel(bench);
  Dialog->Texts.clear();
  Dialog->Answers = {ModalResult::Yes};
  bool bothRan = false;
  qsizetype benchHitsWhenAsked = -1;
  QTimer::singleShot(0, Window.get(), [&] {
    QTimer::singleShot(0, Window.get(), [&] {
      bothRan = benchSearch->IsSearching() && otherSearch->IsSearching();
      QTest::mouseClick(ShowApp(bench), Qt::LeftButton);
      benchHitsWhenAsked = benchSearch->Results().size();
      EXPECT_TRUE(AppsModule->AppsList().contains(bench)) << "never freed under its search";
    });
    ShowApp(other);
    QTest::mouseClick(otherSearch->SearchButton(), Qt::LeftButton);
  });
  QTest::mouseClick(benchSearch->SearchButton(), Qt::LeftButton);
  ASSERT_TRUE(bothRan);
  EXPECT_EQ(Dialog->Texts,
            QStringList{QStringLiteral("Search in Bench is still running. Do you want to cancel it and close the app?")});
  EXPECT_EQ(otherSearch->Results().size(), otherHits) << "the other app's search ran to its end";
  ASSERT_TRUE(WaitUntil([&] { return AppsModule->AppsList() == QList<TAppModule*>{other}; }));
  EXPECT_LT(benchHitsWhenAsked, benchHits);
  EXPECT_EQ(Dialog->Texts.size(), 1) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(Window->BusyOperations()->IsBusy());
  EXPECT_FALSE(other->IsModified());
}

TEST_F(ClosingRunsTest, ClosingTheProgramDuringASearchAsksThenClosesOnceItHasEndedAndKeepsTheChanges)
{
  const QString folder = GenerateProject(10);
  TAppModule* app = Open(folder + QStringLiteral("/Bench.kov"));
  ASSERT_NE(app, nullptr);
  // An unsaved change, which closing must not lose.
  app->Metatags = QStringLiteral("<meta name=\"kept\">");
  app->SetIsModified(true);
  ASSERT_TRUE(Trigger("AppSearchDockViewAction"));
  TAppSearchDockForm* search = AppsModule->DockFormOf(app)->AppSearchDockForm();
  search->SearchComboBox()->setCurrentText(QStringLiteral("a"));
  // Yes: cancel the search and close; then Yes: save the modified app.
  Dialog->Answers = {ModalResult::Yes, ModalResult::Yes};
  QTimer::singleShot(0, Window.get(), [&] {
    Window->close();
    EXPECT_TRUE(Window->isVisible()) << "never closed under the search";
  });
  QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !Window->isVisible(); }));
  ASSERT_EQ(Dialog->Texts.size(), 2) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Dialog->Texts.at(0),
            QStringLiteral("Search in Bench is still running. Do you want to cancel it and close the program?"));
  EXPECT_EQ(Dialog->Texts.at(1), QStringLiteral("Bench is modified. Do you want to save the changes?"));
  QFile project(folder + QStringLiteral("/Bench.kov"));
  ASSERT_TRUE(project.open(QIODevice::ReadOnly));
  EXPECT_TRUE(project.readAll().contains("<meta name=\"kept\">"));
}

TEST_F(ClosingRunsTest, ClosingTheAppOrTheProgramDuringAnAITranslationStopsItAndKeepsTheTranslation)
{
  const QString folder = HomePath() + QStringLiteral("/Projects/app");
  ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(TestDataDir(QStringLiteral("apppanels/app")), folder));
  for (const bool closeProgram : {false, true}) {
    SCOPED_TRACE(closeProgram ? "the main window" : "the app's close button");
    TAppModule* app = Open(folder + QStringLiteral("/Panels.kov"));
    ASSERT_NE(app, nullptr);
    TControlBase* title = app->GetViewByName(QStringLiteral("Main"))->Controls.GetControlByName(QStringLiteral("Title"));
    title->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QStringLiteral("\"Hola\""));
    app->SaveToFile(app->FilePath());
    ASSERT_TRUE(Trigger("AppLanguagesDockViewAction"));
    TAppLanguagesDockForm* panel = AppsModule->DockFormOf(app)->AppLanguagesDockForm();
    QListWidget* views = panel->ViewsListBox();
    QTest::mouseClick(views->viewport(), Qt::LeftButton, {},
                      views->visualItemRect(views->findItems(QStringLiteral("Main"), Qt::MatchExactly).constFirst()).center());
    QListWidget* properties = panel->PropertiesListBox();
    QTest::mouseClick(properties->viewport(), Qt::LeftButton, {},
                      properties->visualItemRect(properties->findItems(QStringLiteral("text"), Qt::MatchExactly).constFirst())
                          .center());
    ASSERT_EQ(panel->TranslationEditor()->toPlainText(), QStringLiteral("\"Hola\""));
    panel->findChild<QComboBox*>(QStringLiteral("AIToolsInterfaceComboBox"))->setCurrentText(QStringLiteral("Ollama AI"));
    // A slow answer: the close comes after its first piece.
    AIServer.Enqueue(TFakeAIServer::OllamaStream(
        {QStringLiteral("\"Buenos"), QStringLiteral(" d\u00edas"), QStringLiteral(" a"), QStringLiteral(" todos\"")}, 400));
    Dialog->Texts.clear();
    // Yes: cancel the run and close; Yes: save the app (the stopped run
    // stored its translation again).
    Dialog->Answers = {ModalResult::Yes, ModalResult::Yes};
    bool closeTried = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (closeTried || panel->TranslationEditor()->toPlainText() != QStringLiteral("\"Buenos"))
        return;
      closeTried = true;
      if (closeProgram)
        Window->close();
      else
        QTest::mouseClick(AppCloseButton(app), Qt::LeftButton);
      EXPECT_TRUE(Window->isVisible());
      EXPECT_TRUE(AppsModule->AppsList().contains(app)) << "never freed under the translation";
    });
    user.start(5);
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("TranslateInterfaceButton")), Qt::LeftButton);
    user.stop();
    ASSERT_TRUE(closeTried);
    ASSERT_FALSE(Dialog->Texts.isEmpty());
    EXPECT_EQ(Dialog->Texts.constFirst(),
              closeProgram ? QStringLiteral("AI translation is still running. Do you want to cancel it and close the program?")
                           : QStringLiteral("AI translation is still running. Do you want to cancel it and close the app?"));
    if (closeProgram) {
      ASSERT_TRUE(WaitUntil([&] { return !Window->isVisible(); }));
    } else {
      ASSERT_TRUE(WaitUntil([] { return AppsModule->AppsList().isEmpty(); }));
      EXPECT_TRUE(Window->isVisible());
    }
    // The stopped run put the translation back as it was: the file holds it.
    QFile view(folder + QStringLiteral("/__project/views/Main.xml"));
    ASSERT_TRUE(view.open(QIODevice::ReadOnly));
    const QByteArray text = view.readAll();
    EXPECT_TRUE(text.contains("Hola")) << text.toStdString();
    EXPECT_FALSE(text.contains("Buenos"));
  }
}

} // namespace OWN
} // namespace
