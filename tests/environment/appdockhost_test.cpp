// The per-app dock host: its fourteen panels, the clients its site accepts,
// documents docked as tabs, AppLayout.xml written when a host goes and read
// by the next one; the dock utilities' named layouts.
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/messagedialog.h"
#include "environment/environmenttesting.h"

#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QSet>
#include <QTabBar>
#include <QTest>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;

// Puts real dock hosts, sites and an apps module on screen and checks where their panels end up.
// Some tests drive one host directly, others go through TAppsModule, which makes a host for each
// app it opens. What links one host to the next is the layout file at AppLayoutFile(), so the
// tests that use it control whether it exists beforehand and when a host goes. The last test works
// on the named layout files and needs no window.
class AppDockHostTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  // The name is appended without a separator, so UserConfigDir() has to end with one.
  QString AppLayoutFile() const { return UserConfigDir() + QStringLiteral("AppLayout.xml"); }
};

TEST_F(AppDockHostTest, HoldsTheFourteenAppPanelsWithTheirNamesCaptionsAndKinds)
{
  TAppMainDockForm host;
  host.resize(1200, 800);
  host.show();
  struct TRow
  {
    const char* Name;
    const char* Caption;
    bool Document;
  };
  // Row order matters: the loop compares row i with AppPanels().at(i). Document carries three
  // expectations at once. For "App Files" it is true, so the panel must be of the Document kind,
  // closed at the start and closable; for "Views" it is false, so the panel is a tool, open and
  // not closable.
  const TRow rows[] = {{"AppViewsListDockPanel", "Views", false},      {"AppViewControlsDockPanel", "Controls", false},
                       {"AppControlPropsDockPanel", "Properties", false}, {"AppControlStyleDockPanel", "Style", false},
                       {"AppFramesListDockPanel", "Frames", false},    {"AppDialogsListDockPanel", "Dialogs", false},
                       {"AppToolsDockPanel", "Tools", false},          {"AppFilesDockPanel", "App Files", true},
                       {"AppOptionsDockPanel", "Options", true},       {"AppFunctionsDockPanel", "App Functions", true},
                       {"AppResourcesDockPanel", "App resources", true}, {"AppLanguagesDockPanel", "App languages", true},
                       {"AppSearchDockPanel", "App Search", true},     {"AppDebuggerDockPanel", "Debugger", true}};
  const QList<TDockPanel*> panels = host.AppPanels();
  // Stops the test here on a wrong count, because at(i) below would run past the end of a shorter
  // list.
  ASSERT_EQ(panels.size(), 14);
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(rows[i].Name);
    TDockPanel* panel = panels.at(i);
    EXPECT_EQ(panel->objectName(), QLatin1String(rows[i].Name));
    EXPECT_EQ(panel->windowTitle(), QLatin1String(rows[i].Caption));
    EXPECT_EQ(panel->ClientKind() == TDockClientKind::Document, rows[i].Document);
    EXPECT_EQ(panel->PanelVisible(), !rows[i].Document);
    // Lists and inspectors are pinned in place; documents can be closed.
    EXPECT_EQ(panel->Closable(), rows[i].Document);
    // The site finds panels by object name, so getting the same pointer back also shows that no
    // other panel answers to that name.
    EXPECT_EQ(host.AppDockSite()->FindPanel(panel->objectName()), panel);
  }
  EXPECT_EQ(host.dockWidgetArea(host.AppViewsListDockPanel()), Qt::LeftDockWidgetArea);
  EXPECT_EQ(host.dockWidgetArea(host.AppControlPropsDockPanel()), Qt::RightDockWidgetArea);
  // Qt lists the other members of a tab group, not the widget asked about, so Views is asked for
  // Frames and Dialogs.
  const QList<QDockWidget*> listTabs = host.tabifiedDockWidgets(host.AppViewsListDockPanel());
  EXPECT_TRUE(listTabs.contains(host.AppFramesListDockPanel()) && listTabs.contains(host.AppDialogsListDockPanel()));
  EXPECT_FALSE(listTabs.contains(host.AppToolsDockPanel())) << "the palette sits below the lists, not among them";
  EXPECT_TRUE(host.tabifiedDockWidgets(host.AppControlPropsDockPanel()).contains(host.AppControlStyleDockPanel()));
}

TEST_F(AppDockHostTest, SiteAcceptsOnlyItsPanelsAndItsOwnDocuments)
{
  TAppMainDockForm host;
  // Never added to the host, so it has to be refused. The two document panels are made on the
  // heap: view is deleted at the end of the test, while events stays docked and goes with its
  // parent widget.
  TDockPanel foreign(QStringLiteral("ProgramHelpDockPanel"), QStringLiteral("Program Help"), TDockClientKind::Tool);
  auto* view = new TDockPanel(QStringLiteral("MainViewPanel"), QStringLiteral("Main"), TDockClientKind::Document);
  auto* events = new TDockPanel(QStringLiteral("EventsPanel"), QStringLiteral("Events"), TDockClientKind::Document);
  EXPECT_TRUE(host.AcceptsDockClient(host.AppControlPropsDockPanel()));
  EXPECT_FALSE(host.AcceptsDockClient(&foreign));
  // Being of the Document kind is not enough: the same panel is accepted further down, once
  // AddDocumentPanel has registered it.
  EXPECT_FALSE(host.AcceptsDockClient(view));

  // The document kind passed here, not the panel's name or caption, is what tells a view document
  // from an events panel in the queries below.
  host.AddDocumentPanel(view, TAppMainDockForm::TDocumentKind::ViewDocument);
  host.AddDocumentPanel(events, TAppMainDockForm::TDocumentKind::ControlEvents);
  EXPECT_TRUE(host.IsViewDocumentPanel(view));
  EXPECT_FALSE(host.IsControlEventsPanel(view));
  EXPECT_TRUE(host.IsControlEventsPanel(events));
  EXPECT_FALSE(host.IsControlPropsPanel(events));
  EXPECT_TRUE(host.AcceptsDockClient(view));
  EXPECT_EQ(view->Tag(), TDockingUtils::DockedAsDocumentTag);
  EXPECT_EQ(view->parentWidget(), host.AppDockSite()->DocumentArea());
  // Documents share one tab group: the second became a tab next to the first.
  EXPECT_TRUE(host.AppDockSite()->DocumentArea()->tabifiedDockWidgets(view).contains(events));
  // Removal withdraws the acceptance but leaves the panel alive, so the test deletes it. The host
  // still exists at that point, and a deleted QWidget detaches itself from its parent, so nothing
  // deletes it twice.
  host.RemoveDocumentPanel(view);
  EXPECT_FALSE(host.AcceptsDockClient(view));
  delete view;
}

TEST_F(AppDockHostTest, DockAsTabbedDocJoinsTheFirstDocumentsTabGroupAndShowsThePanel)
{
  // Declared before the site so that it is destroyed after it; the three panels are its children
  // from the start.
  QMainWindow window;
  TDockSite site(&window, QStringLiteral("Site"));
  auto* first = new TDockPanel(QStringLiteral("First"), QStringLiteral("First"), TDockClientKind::Document, &window);
  auto* tool = new TDockPanel(QStringLiteral("Tool"), QStringLiteral("Tool"), TDockClientKind::Tool, &window);
  auto* second = new TDockPanel(QStringLiteral("Second"), QStringLiteral("Second"), TDockClientKind::Document, &window);
  // Docks a tool in the same site, so that the last check has a tool that could have been pulled
  // into the document tabs.
  site.AddPanel(tool, Qt::LeftDockWidgetArea);
  window.show();

  // An empty document area: the panel becomes its first document.
  TDockingUtils::DockAsTabbedDoc(&site, first);
  EXPECT_TRUE(first->PanelVisible());
  EXPECT_EQ(first->parentWidget(), site.DocumentArea());
  // Hidden explicitly, so that being visible after the call can only be the work of
  // DockAsTabbedDoc.
  second->hide();
  TDockingUtils::DockAsTabbedDoc(&site, second);
  EXPECT_TRUE(second->PanelVisible());
  EXPECT_EQ(second->Tag(), 666);
  EXPECT_TRUE(site.DocumentArea()->tabifiedDockWidgets(first).contains(second));
  // Once what the tabbing queued has run.
  QCoreApplication::processEvents();
  EXPECT_TRUE(first->PanelVisible()) << "a background tab is still open";
  // QMainWindow creates the tab bars of its dock areas itself and has no getter for them, so they
  // are looked up as child widgets. Bars that are not visible are passed over, and one visible bar
  // with "Second" as its current tab is enough.
  const QList<QTabBar*> tabBars = site.DocumentArea()->findChildren<QTabBar*>();
  bool secondSelected = false;
  for (const QTabBar* bar : tabBars)
    secondSelected = secondSelected || (bar->isVisible() && bar->tabText(bar->currentIndex()) == QStringLiteral("Second"));
  EXPECT_TRUE(secondSelected) << "the new tab is the selected one";
  EXPECT_FALSE(site.DocumentArea()->tabifiedDockWidgets(first).contains(tool)) << "tools never become documents";
}

TEST_F(AppDockHostTest, DestroyedHostWritesAppLayoutWithDocumentsClosedAndTheNextHostReadsIt)
{
  // Without this check, a file already there would make the later exists() check prove nothing.
  EXPECT_FALSE(QFile::exists(AppLayoutFile()));
  {
    TAppMainDockForm host;
    host.resize(1200, 800);
    host.show();
    // Both changes differ from the design layout: Properties moves from right to left, and App
    // Files, closed by default, is opened. After loading, Left can then only come from the file,
    // and a closed App Files shows that its open state was not carried over.
    host.addDockWidget(Qt::LeftDockWidgetArea, host.AppControlPropsDockPanel());
    TDockingUtils::DockAsTabbedDoc(host.AppDockSite(), host.AppFilesDockPanel());
    EXPECT_TRUE(host.AppFilesDockPanel()->PanelVisible());
  }
  ASSERT_TRUE(QFile::exists(AppLayoutFile()));

  TAppMainDockForm next;
  next.resize(1200, 800);
  next.show();
  EXPECT_EQ(next.dockWidgetArea(next.AppControlPropsDockPanel()), Qt::RightDockWidgetArea) << "design layout first";
  // Showing a host does not apply the file; the check before this one still finds Properties on
  // the right. LoadLayout has to be called, and it returns true when it has read a layout.
  ASSERT_TRUE(next.LoadLayout());
  EXPECT_EQ(next.dockWidgetArea(next.AppControlPropsDockPanel()), Qt::LeftDockWidgetArea);
  EXPECT_TRUE(next.AppControlPropsDockPanel()->PanelVisible());
  EXPECT_FALSE(next.AppFilesDockPanel()->PanelVisible()) << "document panels are stored closed";
  next.ApplyDesignLayout();
  EXPECT_EQ(next.dockWidgetArea(next.AppControlPropsDockPanel()), Qt::RightDockWidgetArea);
}

TEST_F(AppDockHostTest, DamagedLayoutFileLeavesTheDesignLayout)
{
  // Three ways to be unusable: text that is not XML, a DockLayout element with no content, and
  // well-formed XML with another root.
  for (const QByteArray& content : {QByteArray("not xml at all"), QByteArray("<DockLayout Version=\"7\"/>"),
                                    QByteArray("<Other/>")}) {
    SCOPED_TRACE(content.constData());
    // Opening a file for writing does not create its directory, so the directory is made first.
    QDir().mkpath(UserConfigDir());
    QFile file(AppLayoutFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    auto* host = new TAppMainDockForm();
    host->show();
    EXPECT_FALSE(host->LoadLayout());
    EXPECT_EQ(host->dockWidgetArea(host->AppControlPropsDockPanel()), Qt::RightDockWidgetArea);
    EXPECT_TRUE(host->AppViewsListDockPanel()->PanelVisible());
    // A host writes AppLayout.xml as it goes, so the file is removed only after FormDestroy and
    // delete. Removed earlier, it could be back when the round ends.
    host->FormDestroy();
    delete host;
    QFile::remove(AppLayoutFile());
  }
}

// Two apps open; closed one after the other, the second decides the layout
// the next app starts with.
TEST_F(AppDockHostTest, AppClosedLastDecidesTheLayoutOfTheNextApp)
{
  QMainWindow window;
  window.resize(1400, 900);
  TDockSite site(&window, QStringLiteral("DockSite"));
  window.show();
  TWidgetAppPrompts prompts;
  // Locals are destroyed in reverse order, so the apps module goes before the prompts, the site
  // and the window it was given pointers to.
  TAppsModule apps(&site, nullptr, &prompts);
  EXPECT_EQ(AppsModule, &apps);
  const QString first = CopyExample(QStringLiteral("First"));
  const QString second = CopyExample(QStringLiteral("Second"));
  apps.OpenApp(first);
  TAppModule* firstApp = apps.CurrentApp();
  apps.OpenApp(second);
  TAppModule* secondApp = apps.CurrentApp();
  ASSERT_NE(firstApp, secondApp);
  EXPECT_EQ(apps.AppsList().size(), 2);
  apps.OpenApp(first);
  EXPECT_EQ(apps.AppsList().size(), 2) << "a project is never open twice under the same path";

  TAppMainDockForm* firstHost = apps.DockFormOf(firstApp);
  TAppMainDockForm* secondHost = apps.DockFormOf(secondApp);
  // Left for the first app and Bottom for the second: neither is the design position on the right,
  // and they differ from each other. The Bottom found later can therefore only come from the
  // second host.
  firstHost->addDockWidget(Qt::LeftDockWidgetArea, firstHost->AppControlPropsDockPanel());
  secondHost->addDockWidget(Qt::BottomDockWidgetArea, secondHost->AppControlPropsDockPanel());
  // The closing order is the point of the test. Both hosts write the same file, so the one closed
  // last overwrites the other's layout.
  EXPECT_TRUE(apps.CloseApp(firstApp));
  EXPECT_TRUE(apps.CloseApp(secondApp));
  EXPECT_TRUE(apps.AppsList().isEmpty());
  EXPECT_EQ(apps.CurrentApp(), nullptr);

  // It is the first app that is opened again, yet it gets the second app's arrangement: the layout
  // is shared by all apps, not kept per project. Nothing calls LoadLayout here, so opening an app
  // applies the file by itself.
  apps.OpenApp(first);
  TAppMainDockForm* host = apps.DockFormOf(apps.CurrentApp());
  EXPECT_EQ(host->dockWidgetArea(host->AppControlPropsDockPanel()), Qt::BottomDockWidgetArea);
  // A new app starts from the design layout whatever the file says.
  TAppModule* created = apps.CreateApp(320, 480);
  EXPECT_EQ(created->AppName(), QStringLiteral("New App 1"));
  TAppMainDockForm* newHost = apps.DockFormOf(created);
  EXPECT_EQ(newHost->dockWidgetArea(newHost->AppControlPropsDockPanel()), Qt::RightDockWidgetArea);
  EXPECT_EQ(created->ViewsList().Count(), 1) << "a new app has its first view";
}

TEST_F(AppDockHostTest, ModifiedAppAsksBeforeItsPanelCloses)
{
  QMainWindow window;
  TDockSite site(&window, QStringLiteral("DockSite"));
  TWidgetAppPrompts prompts;
  TAppsModule apps(&site, nullptr, &prompts);
  apps.OpenApp(CopyExample());
  TAppModule* opened = apps.CurrentApp();
  ASSERT_NE(opened, nullptr);
  // Sets the flag directly, so the question is asked without any real edit.
  opened->SetIsModified(true);
  // The answer is set before CloseApp because the question is asked and answered inside that call.
  // Cancel makes it return false and keeps the app in the list.
  Dialog->Answers = {Vantaro::Shared::ModalResult::Cancel};
  EXPECT_FALSE(apps.CloseApp(opened));
  EXPECT_EQ(apps.AppsList().size(), 1);
  // Exactly one question was asked; the assertion also guards the at(0) below.
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_EQ(Dialog->Texts.at(0), QStringLiteral("The Hello app is modified. Do you want to save the changes?"));
  Dialog->Answers = {Vantaro::Shared::ModalResult::No};
  EXPECT_TRUE(apps.CloseApp(opened));
  EXPECT_TRUE(apps.AppsList().isEmpty());
}

TEST_F(AppDockHostTest, NamedLayoutsLeaveTheSessionLayoutOut)
{
  // Like the config directory, this path is used with its trailing separator: file names are
  // appended directly.
  const QString dir = Vantaro::Shared::TProgramPaths::GetAppDataLayoutsDir();
  for (const char* name : {"Session.xml", "Work.xml", "Debug.xml", "notes.txt"}) {
    // The files are created empty, so the listing can depend only on their names.
    QFile file(dir + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A directory whose name ends in .xml must not pass for a layout.
  QDir(dir).mkpath(QStringLiteral("Nested.xml"));
  // The leftover entry shows that GetUserLayouts replaces the list instead of appending to it.
  QStringList names{QStringLiteral("stale")};
  TDockingUtils::GetUserLayouts(names);
  // Compared as sets, so the order of the names is left open. Of the five entries, Session.xml,
  // notes.txt and the Nested.xml directory drop out, leaving Work and Debug without their
  // extension. A set would hide a name listed twice; the count of 2 is checked separately.
  EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()), (QSet<QString>{QStringLiteral("Work"), QStringLiteral("Debug")}));
  EXPECT_EQ(TDockingUtils::UserLayoutsCount(), 2);
  // The session layout is left out of the list and the count but has a query of its own.
  EXPECT_TRUE(TDockingUtils::UserSessionLayoutExists());
  EXPECT_TRUE(TDockingUtils::UserLayoutExists(QStringLiteral("Work")));
  EXPECT_FALSE(TDockingUtils::UserLayoutExists(QStringLiteral("Play")));
  EXPECT_EQ(TDockingUtils::UserLayoutPath(QStringLiteral("Work")), dir + QStringLiteral("Work.xml"));
}

} // namespace OWN
} // namespace
