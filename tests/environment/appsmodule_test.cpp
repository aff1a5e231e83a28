// The open-apps registry: generated app names, opening a project twice,
// saving through its save dialog, closing all apps with the questions and
// the busy apps, the by-name access of search and replace, and help routing.
#include "designtime/controls/controlbase.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/messagedialog.h"
#include "environment/environmenttesting.h"
#include "environment/helptesting.h"
#include "shared/exceptions.h"
#include "support/mounteddisk.h"
#include "support/testfiles.h"

#include <QMainWindow>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::TFileDialogScript;
namespace Shared = Vantaro::Shared;
namespace ModalResult = Vantaro::Shared::ModalResult;

// A message box that records the text and the buttons of every question
// and answers from a queue (the default button when empty).
class TButtonsDialog : public Shared::IMessageDialog
{
public:
  // One recorded question: its text and the set of buttons it offered, so a test can check which
  // choices the user would have had.
  struct TShown
  {
    QString Text;
    Shared::TMsgDlgButtons Buttons;
  };
  // Grows with each question over the whole test. Tests that run several closings clear it in
  // between, so that size() and index 0 refer to the latest closing.
  QList<TShown> Shown;
  // Taken from the front, one per question. List the answers in the order the questions come, not
  // in the order the apps were opened.
  QList<int> Answers;

protected:
  // Returns at once without showing a window, so the code that asks carries on in the same call
  // and no event loop has to be driven. The caption and the message type are dropped.
  int DoShow(const QString&, const QString& Text, Shared::TMsgDlgType, Shared::TMsgDlgButtons Buttons,
             Shared::TMsgDlgBtn DefaultButton) override
  {
    Shown.append({Text, Buttons});
    // ModalResultOf turns the default button into the same kind of result that the queue holds, so
    // a test that expects no question, or does not care about its answer, can leave the queue
    // empty.
    return Answers.isEmpty() ? ModalResultOf(DefaultButton) : Answers.takeFirst();
  }
};

// Runs a real registry over a dock site in a window, with every message box replaced by the
// recording one. The tests steer closing through Questions->Answers and read what was asked from
// Questions->Shown.
class AppsModuleTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    auto dialog = std::make_unique<TButtonsDialog>();
    // The plain pointer has to be taken before the move below, which leaves the local unique_ptr
    // empty.
    Questions = dialog.get();
    // The fixture's own box goes: Dialog no longer points anywhere.
    Shared::I18nModule->SetMessageDlg(std::move(dialog));
    Dialog = nullptr;
    // The site comes first because the registry is given its raw pointer.
    Site = std::make_unique<TDockSite>(&Window, QStringLiteral("DockSite"));
    Apps = std::make_unique<TAppsModule>(Site.get(), nullptr, &Prompts);
  }

  void TearDown() override
  {
    // Clears what a test may have left set, so that no app is still marked as searching or
    // modified when the registry is destroyed.
    for (TAppModule* app : Apps->AppsList()) {
      app->InTextSearch = false;
      app->SetIsModified(false);
    }
    // The reverse of SetUp: the registry holds the site's raw pointer, so it goes before the site,
    // and both go before the base fixture takes down its environment.
    Apps.reset();
    Site.reset();
    TEnvironmentTest::TearDown();
  }

  // The names in the registry's own order, in which a newly added app comes last, so comparing
  // lists checks the order as well as the names.
  QStringList Names() const
  {
    QStringList names;
    for (const TAppModule* app : Apps->AppsList())
      names.append(app->AppName());
    return names;
  }

  // Declared before Site, so it is destroyed after it; the site was built on this window's
  // address.
  QMainWindow Window;
  std::unique_ptr<TDockSite> Site;
  TWidgetAppPrompts Prompts;
  std::unique_ptr<TAppsModule> Apps;
  // Not owned: the box belongs to I18nModule once SetUp has handed it over, and the pointer holds
  // as long as no other box is set there.
  TButtonsDialog* Questions = nullptr;
};

TEST_F(AppsModuleTest, NewAppNamesRiseWhileAnyAppIsOpenAndStartAgainAfterwards)
{
  Apps->CreateApp(320, 480);
  Apps->CreateApp(320, 480);
  EXPECT_EQ(Names(), QStringList({QStringLiteral("New App 1"), QStringLiteral("New App 2")}));
  EXPECT_EQ(Apps->CurrentApp(), Apps->AppsList().last());
  EXPECT_TRUE(Apps->CloseAll());
  EXPECT_TRUE(Apps->AppsList().isEmpty());
  EXPECT_EQ(Apps->CurrentApp(), nullptr);
  // With the list empty the numbering begins at 1 again, so closed apps leave no count behind.
  Apps->CreateApp(320, 480);
  EXPECT_EQ(Names(), QStringList{QStringLiteral("New App 1")});
  ASSERT_TRUE(Apps->CloseAll());

  // An app from disk that bears a generated name (any letter case) is
  // passed over.
  Apps->OpenApp(CopyExample());
  Apps->CurrentApp()->SetAppName(QStringLiteral("new app 1"));
  TAppModule* created = Apps->CreateApp(320, 480);
  // The generated name has to reach three places: the app's name, its short name and the title of
  // its dock panel.
  EXPECT_EQ(created->AppName(), QStringLiteral("New App 2"));
  EXPECT_EQ(created->ShortName, QStringLiteral("New App 2"));
  EXPECT_EQ(Apps->DockPanelOf(created)->windowTitle(), QStringLiteral("New App 2"));
}

TEST_F(AppsModuleTest, AProjectOpensOnceAndAMissingFileAddsNothing)
{
  const QString project = CopyExample();
  Apps->OpenApp(project);
  TAppModule* first = Apps->CurrentApp();
  // Makes another app current, so that the check below can tell bringing the project forward from
  // its never having lost its place.
  Apps->CreateApp(320, 480);
  Apps->OpenApp(project);
  // The project and the new app; the second opening added no entry.
  EXPECT_EQ(Apps->AppsList().size(), 2);
  EXPECT_EQ(Apps->CurrentApp(), first) << "the open app is brought forward";
  // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
  // instead of reading out of range.
  EXPECT_EQ(Shared::ProgramConfig->RecentFiles.RecentOpenedFiles.value(0), project);

  const QString missing = HomePath() + QStringLiteral("/none.kov");
  // Caught by hand so that the message can be compared too; the failure line is reached only if
  // OpenApp returns normally.
  try {
    Apps->OpenApp(missing);
    ADD_FAILURE() << "no exception";
  } catch (const Shared::EVantaroError& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Sorry, the %1 file do not exists.").arg(missing));
  }
  EXPECT_EQ(Apps->AppsList().size(), 2);

  // Making another app current needs a current one; with none, nothing.
  TAppModule* second = Apps->AppsList().last();
  // SetCurrentAppField stores the value without the condition that SetCurrentApp applies, which is
  // how the test gets to no current app while two are open, and out of that state again.
  Apps->SetCurrentAppField(nullptr);
  Apps->SetCurrentApp(second);
  EXPECT_EQ(Apps->CurrentApp(), nullptr);
  Apps->SetCurrentAppField(first);
  Apps->SetCurrentApp(second);
  EXPECT_EQ(Apps->CurrentApp(), second);
}

TEST_F(AppsModuleTest, AProjectOnACaseInsensitiveDiskOpensOnceWhateverItsSpelling)
{
  // On exFAT "hello.kov" names the file "Hello.kov": the project opened by
  // the one name and then the other is one app, not a second document over
  // the same files.
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  // Declared after Work, so it is destroyed first and the disk is gone before the temporary folder
  // that holds it is removed.
  Vantaro::Tests::TMountedDisk Disk(Work.path(), Vantaro::Tests::TMountedDisk::TKind::ExFat);
  // A machine that lacks what the mount needs skips the test, with the reason given, and does not
  // fail it.
  if (!Disk.Missing().isEmpty())
    GTEST_SKIP() << Disk.Missing().toStdString();
  const QString Folder = Disk.Outer(Disk.Root() + QStringLiteral("/Hello"));
  Vantaro::Tests::CopyTree(QStringLiteral(VANTARO_SOURCE_DIR) + QStringLiteral("/examples/Hello"), Folder);
  Apps->OpenApp(Folder + QStringLiteral("/Hello.kov"));
  ASSERT_EQ(Apps->AppsList().size(), 1);
  // Differs from the first path in the letter case of the file name alone.
  Apps->OpenApp(Folder + QStringLiteral("/hello.kov"));
  EXPECT_EQ(Apps->AppsList().size(), 1);
  // Another project beside it is another app.
  Vantaro::Tests::CopyTree(QStringLiteral(VANTARO_SOURCE_DIR) + QStringLiteral("/examples/Hello"),
                           Disk.Outer(Disk.Root() + QStringLiteral("/Other")));
  // Again spelled in lower case, though the copied file is Hello.kov. The same file name in
  // another folder must count as a different project, so the whole path decides and not the name.
  Apps->OpenApp(Disk.Outer(Disk.Root() + QStringLiteral("/Other/hello.kov")));
  EXPECT_EQ(Apps->AppsList().size(), 2);
  // Closed while the disk is there.
  EXPECT_TRUE(Apps->CloseAll());
}

TEST_F(AppsModuleTest, SavingGoesThroughTheSharedSaveDialogAndBacksUpLaterSaves)
{
  TAppModule* app = Apps->CreateApp(320, 480);
  const QString target = HomePath() + QStringLiteral("/Projects/Fresh.kov");
  // The folder the dialog picks from must exist; the Fresh folder below it is left for Save to
  // make.
  QDir().mkpath(HomePath() + QStringLiteral("/Projects"));
  {
    TFileDialogScript script({target});
    EXPECT_TRUE(Apps->Save(app));
    EXPECT_EQ(script.Titles, QStringList{QStringLiteral("Save app")});
  }
  // A first save gives the project a folder of its own, named after the chosen file:
  // Projects/Fresh.kov becomes Projects/Fresh/Fresh.kov.
  const QString saved = HomePath() + QStringLiteral("/Projects/Fresh/Fresh.kov");
  EXPECT_EQ(app->FilePath(), saved);
  EXPECT_TRUE(QFileInfo::exists(saved));
  // The dialog keeps the path as it was chosen, not the one derived from it.
  EXPECT_EQ(Apps->SaveDialog().FileName(), target);

  app->Description = QStringLiteral("second save");
  app->SetIsModified(true);
  // The app has a file by now, so this save is written there and no dialog script is needed.
  Apps->SaveAll();
  EXPECT_FALSE(app->IsModified());
  // Each backup is a folder under __history. One folder after two saves shows that the first save,
  // with nothing to back up, made none.
  EXPECT_EQ(QDir(HomePath() + QStringLiteral("/Projects/Fresh/__history")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

  {
    TFileDialogScript script({HomePath() + QStringLiteral("/Projects/Moved.kov")});
    Apps->SaveAs(app);
  }
  // SaveAs follows the same folder rule as the first save, and the app then points to the new
  // file.
  EXPECT_EQ(app->FilePath(), HomePath() + QStringLiteral("/Projects/Moved/Moved.kov"));
  EXPECT_TRUE(QFileInfo::exists(app->FilePath()));
}

TEST_F(AppsModuleTest, CloseAllAsksPerModifiedAppAndOffersNoToAllOnlyWithOthersOpen)
{
  Apps->OpenApp(CopyExample(QStringLiteral("First")));
  TAppModule* first = Apps->CurrentApp();
  Apps->OpenApp(CopyExample(QStringLiteral("Second")));
  TAppModule* second = Apps->CurrentApp();
  Apps->OpenApp(CopyExample(QStringLiteral("Third")));
  TAppModule* third = Apps->CurrentApp();
  // Read before the app is changed, to prove later that No to all left the file on disk byte for
  // byte as it was.
  const QByteArray firstBytes = [&] {
    QFile file(first->FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  // The changed description makes a write visible in the file, and the flag is what makes CloseAll
  // ask.
  for (TAppModule* app : {first, second, third}) {
    app->Description = QStringLiteral("changed");
    app->SetIsModified(true);
  }

  // Cancel at the last app: nothing closes.
  Questions->Answers = {ModalResult::Cancel};
  EXPECT_FALSE(Apps->CloseAll());
  EXPECT_EQ(Apps->AppsList().size(), 3);
  // Apps are asked about from the last opened backwards, and Cancel ends the run at once, so the
  // other two were never asked about. All three are called Hello, so the text does not tell them
  // apart.
  ASSERT_EQ(Questions->Shown.size(), 1);
  EXPECT_EQ(Questions->Shown[0].Text, QStringLiteral("Hello is modified. Do you want to save the changes?"));
  EXPECT_TRUE(Questions->Shown[0].Buttons.testFlag(Shared::TMsgDlgBtn::NoToAll));

  // Yes writes the last one where it is (no backup) and closes it; No to
  // all closes the others without asking and without writing.
  Questions->Shown.clear();
  // Two answers serve three apps: Yes for the third, No to all for the second, and the first is
  // then closed without a question.
  Questions->Answers = {ModalResult::Yes, ModalResult::NoToAll};
  // Copied now because CloseAll removes the app, and third must not be used after it.
  const QString thirdFile = third->FilePath();
  EXPECT_TRUE(Apps->CloseAll());
  EXPECT_TRUE(Apps->AppsList().isEmpty());
  EXPECT_EQ(Questions->Shown.size(), 2);
  QFile thirdProject(thirdFile);
  ASSERT_TRUE(thirdProject.open(QIODevice::ReadOnly));
  EXPECT_TRUE(thirdProject.readAll().contains("changed"));
  // The save made while closing differs here from SaveAll, which leaves a backup folder.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(thirdFile).absolutePath() + QStringLiteral("/__history")));
  QFile firstProject(HomePath() + QStringLiteral("/Projects/First/Hello.kov"));
  ASSERT_TRUE(firstProject.open(QIODevice::ReadOnly));
  EXPECT_EQ(firstProject.readAll(), firstBytes);

  // A single modified app: Yes, No and Cancel only.
  Questions->Shown.clear();
  Apps->OpenApp(CopyExample(QStringLiteral("Fourth")));
  Apps->CurrentApp()->SetIsModified(true);
  Questions->Answers = {ModalResult::No};
  EXPECT_TRUE(Apps->CloseAll());
  ASSERT_EQ(Questions->Shown.size(), 1);
  EXPECT_FALSE(Questions->Shown[0].Buttons.testFlag(Shared::TMsgDlgBtn::NoToAll));
  EXPECT_TRUE(Questions->Shown[0].Buttons.testFlag(Shared::TMsgDlgBtn::Cancel));
}

TEST_F(AppsModuleTest, CloseAllStopsAtABusyModifiedAppAndPassesOverABusyUnmodifiedOne)
{
  Apps->OpenApp(CopyExample(QStringLiteral("First")));
  TAppModule* first = Apps->CurrentApp();
  Apps->OpenApp(CopyExample(QStringLiteral("Second")));
  TAppModule* second = Apps->CurrentApp();

  // The last is searching but unmodified: warned about, left open; the first
  // still closes; the answer is false.
  second->InTextSearch = true;
  // False means that some app is still open, even though nobody cancelled and another app did
  // close.
  EXPECT_FALSE(Apps->CloseAll());
  EXPECT_EQ(Apps->AppsList(), QList<TAppModule*>{second});
  // The warning about the searching app is the single message; the unmodified first app closes
  // without one.
  ASSERT_EQ(Questions->Shown.size(), 1);
  EXPECT_EQ(Questions->Shown[0].Text, QStringLiteral("Hello app is busy searching for some text..."));

  // A modified app that is searching stops the run before anything else.
  Apps->OpenApp(CopyExample(QStringLiteral("Third")));
  TAppModule* third = Apps->CurrentApp();
  third->InTextSearch = true;
  third->SetIsModified(true);
  // The second app is now free to close and modified, so it would bring up a question if the run
  // ever got to it.
  second->InTextSearch = false;
  second->SetIsModified(true);
  Questions->Shown.clear();
  EXPECT_FALSE(Apps->CloseAll());
  // The busy check on the third app comes before anything is closed, so both apps stay, in their
  // old order.
  EXPECT_EQ(Apps->AppsList(), QList<TAppModule*>({second, third}));
  ASSERT_EQ(Questions->Shown.size(), 1) << "no question about the app before it";
  (void)first;
}

TEST_F(AppsModuleTest, CloseAllKeepsAnAppWhoseSaveFailed)
{
  Apps->OpenApp(CopyExample());
  TAppModule* app = Apps->CurrentApp();
  app->SetIsModified(true);
  // The view is marked as well as the app, so that the save has this view's file to write.
  app->ViewsList()[0]->IsModified = true;
  // A folder stands where the view file goes: the save fails.
  QFile::remove(app->ViewsList()[0]->FilePath());
  // The file is removed first because a folder cannot be made where a file stands. A folder in the
  // way stops the write whatever rights the user has, which a read-only file would not do for
  // root.
  QDir().mkpath(app->ViewsList()[0]->FilePath());
  Questions->Answers = {ModalResult::Yes};
  EXPECT_FALSE(Apps->CloseAll());
  EXPECT_EQ(Apps->AppsList(), QList<TAppModule*>{app});
  // The app stays marked modified after the failed save, so the changes are still there and the
  // next closing asks again.
  EXPECT_TRUE(app->IsModified());
  // The queue held one answer, so the error box is answered with its default button.
  ASSERT_EQ(Questions->Shown.size(), 2) << "the question, then the error";
}

TEST_F(AppsModuleTest, SearchAndReplaceReachesCodeAndTextsByExactName)
{
  TAppModule* app = Apps->CreateApp(320, 480);
  const QString guid = app->GUID();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<Controls><Control Role="3001"><Name>b1</Name><Text><![CDATA[Go]]></Text></Control></Controls>)"));
  TViewDocument* view = app->GetViewByName(QStringLiteral("view1"));
  // Puts the control b1 into the view that a new app starts with; the by-name calls below look it
  // up there.
  view->Controls.LoadFromXML(doc.child("Controls"));
  TAppFunctionDefinition* function = app->AppFunctions.Add();
  function->Name = QStringLiteral("greet");
  function->Code = QStringLiteral("return 1;");

  // Getters.
  app->EventOnMounted = QStringLiteral("mounted();");
  app->Style = QStringLiteral("body{}");
  view->EventOnShow = QStringLiteral("shown();");
  EXPECT_EQ(Apps->GetAppEventCode(guid, QStringLiteral("EventOnMounted")), QStringLiteral("mounted();"));
  EXPECT_EQ(Apps->GetAppPropertyValue(guid, QStringLiteral("Style")), QStringLiteral("body{}"));
  EXPECT_EQ(Apps->GetAppViewEventCode(guid, QStringLiteral("view1"), QStringLiteral("EventOnShow")),
            QStringLiteral("shown();"));
  EXPECT_EQ(Apps->GetControlPropertyValue(guid, QStringLiteral("view1"), QStringLiteral("b1"), QStringLiteral("Text")),
            QStringLiteral("Go"));
  EXPECT_EQ(Apps->GetUserFunctionCode(guid, QStringLiteral("greet")), QStringLiteral("return 1;"));
  // Misses: empty text, silently.
  const QString misses[] = {
    Apps->GetAppPropertyValue(QStringLiteral("{nope}"), QStringLiteral("Style")),
    Apps->GetAppPropertyValue(guid, QStringLiteral("style")),
    Apps->GetControlPropertyValue(guid, QStringLiteral("View1"), QStringLiteral("b1"), QStringLiteral("Text")),
    Apps->GetControlPropertyValue(guid, QStringLiteral("view1"), QStringLiteral("b2"), QStringLiteral("Text")),
    Apps->GetControlPropertyValue(guid, QStringLiteral("view1"), QStringLiteral("b1"), QStringLiteral("text")),
    Apps->GetUserFunctionCode(guid, QStringLiteral("Greet")),
  };
  // The first miss has an unknown app and the fourth an unknown control. The other four (style,
  // View1, text, Greet) differ from a real name in letter case alone, so a lookup that ignored
  // case would return text here.
  for (const QString& miss : misses)
    EXPECT_TRUE(miss.isEmpty()) << miss.toStdString();

  // Setters mark the app, and for views and controls the view, modified.
  app->SetIsModified(false);
  view->IsModified = false;
  Apps->SetControlPropertyValue(guid, QStringLiteral("view1"), QStringLiteral("b1"), QStringLiteral("text"),
                                QStringLiteral("ignored"));
  EXPECT_FALSE(app->IsModified()) << "a miss changes nothing";
  // The control was loaded without any click code, so an event can be set by name before it has a
  // value.
  Apps->SetControlEventCode(guid, QStringLiteral("view1"), QStringLiteral("b1"), QStringLiteral("EventOnClick"),
                            QStringLiteral("clicked();"));
  EXPECT_TRUE(app->IsModified());
  EXPECT_TRUE(view->IsModified);
  EXPECT_EQ(Apps->GetControlEventCode(guid, QStringLiteral("view1"), QStringLiteral("b1"), QStringLiteral("EventOnClick")),
            QStringLiteral("clicked();"));
  Apps->SetControlPropertyValue(guid, QStringLiteral("view1"), QStringLiteral("b1"), QStringLiteral("Text"),
                                QStringLiteral("Stop"));
  EXPECT_EQ(view->Controls.GetControlByName(QStringLiteral("b1"))->DisplayText(), QStringLiteral("Stop"))
    << "the designer box follows";

  // Both flags are cleared again, so that the check below speaks for the view event setter and not
  // for the calls before it.
  app->SetIsModified(false);
  view->IsModified = false;
  Apps->SetAppViewEventCode(guid, QStringLiteral("view1"), QStringLiteral("EventOnShow"), QStringLiteral("again();"));
  EXPECT_EQ(view->EventOnShow, QStringLiteral("again();"));
  EXPECT_TRUE(view->IsModified && app->IsModified());

  app->SetIsModified(false);
  Apps->SetAppEventCode(guid, QStringLiteral("EventOnMounted"), QStringLiteral("m2();"));
  Apps->SetAppPropertyValue(guid, QStringLiteral("Metatags"), QStringLiteral("<meta>"));
  Apps->SetUserFunctionCode(guid, QStringLiteral("greet"), QStringLiteral("return 2;"));
  EXPECT_EQ(app->EventOnMounted, QStringLiteral("m2();"));
  EXPECT_EQ(app->Metatags, QStringLiteral("<meta>"));
  // Read through the pointer obtained when the function was added, which shows that the setter
  // changes that definition in place.
  EXPECT_EQ(function->Code, QStringLiteral("return 2;"));
  EXPECT_TRUE(app->IsModified());
}

// The app's values reached by name are its published texts and events, read
// and written through the published table (the name through its own setter).
TEST_F(AppsModuleTest, AppValuesByNameAreItsPublishedTextsAndEvents)
{
  TAppModule* app = Apps->CreateApp(320, 480);
  const QString guid = app->GUID();
  app->SetIsModified(false);
  Apps->SetAppPropertyValue(guid, QStringLiteral("AppName"), QStringLiteral("Bakery"));
  EXPECT_EQ(app->AppName(), QStringLiteral("Bakery"));
  EXPECT_EQ(Apps->GetAppPropertyValue(guid, QStringLiteral("AppName")), QStringLiteral("Bakery"));
  EXPECT_TRUE(app->IsModified());

  // A published value that is no text stays out of reach.
  app->SetIsModified(false);
  // Width gives the same empty text as an unknown name, so a caller cannot tell the two cases
  // apart by the result.
  EXPECT_TRUE(Apps->GetAppPropertyValue(guid, QStringLiteral("Width")).isEmpty());
  Apps->SetAppPropertyValue(guid, QStringLiteral("Width"), QStringLiteral("100"));
  // Still the width given to CreateApp: the refused write changes neither the value nor the
  // modified flag.
  EXPECT_EQ(app->Width(), 320);
  EXPECT_FALSE(app->IsModified());
}

TEST_F(AppsModuleTest, HelpRequestsReachTheHelpPanelWithTheirPages)
{
  TAppModule* app = Apps->CreateApp(320, 480);
  Vantaro::Tests::TRecordedHelp help;
  // A reference, so it sees the pages recorded by the requests that follow.
  const QList<THelpPage>& pages = help.Pages;
  ShowProgramHelpPage(THelpRouting::ControlHelp(app, QStringLiteral("#name-variable")));
  ShowProgramHelpPage(THelpRouting::CodeEditorControlHelp(app, QStringLiteral("#mounted-event")));
  ShowProgramHelpPage(THelpRouting::ControlHelpFromStyleInspector(app->GetViewByName(QStringLiteral("view1"))));
  // Not a plug-in control: nothing to show.
  ShowProgramHelpPage(THelpRouting::AppPluginControlHelp(app, QStringLiteral("x")));
  // Four requests, three pages: the last one adds nothing. The assertion stops the test here if
  // the count is wrong, since the lines below index into the list.
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].Topic, QStringLiteral("app-options.html"));
  EXPECT_EQ(pages[0].Anchor, QStringLiteral("#name-variable"));
  // The same app gave app-options.html through ControlHelp, so the routing method chooses the page
  // as well as the control.
  EXPECT_EQ(pages[1].Topic, QStringLiteral("app-events.html"));
  EXPECT_EQ(pages[2].Topic, QStringLiteral("app-view.html"));
  // The caller passed no anchor for this request; the style inspector's route supplies its own.
  EXPECT_EQ(pages[2].Anchor, QStringLiteral("#style-options"));
  // Only the end is compared, because the folder that holds Help depends on where the program
  // runs.
  EXPECT_TRUE(pages[2].FilePath.endsWith(QStringLiteral("/Help/en-US/app-view.html")));
}

} // namespace OWN
} // namespace
