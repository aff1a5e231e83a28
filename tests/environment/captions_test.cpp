// Captions built from user text show that text as it is: an app named
// "Shop & Go" in a folder of that name keeps its "&" on its document tab,
// in the title bars and floating windows of its panels and in the recent
// projects menu, where Qt would otherwise take "&" for an accelerator mark.
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/formutils.h"
#include "environment/mainwindowtesting.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QWindow>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::WaitUntil;

const QString AppName = QStringLiteral("Shop & Go");

// What a person reads: the accessible name that Qt derives from the shown text.
QString ShownName(QObject* Object)
{
  QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Object);
  return Interface ? Interface->text(QAccessible::Name) : QString();
}

// The shown texts of every tab in the tab bars below Area.
QStringList ShownTabs(QWidget* Area)
{
  QStringList Tabs;
  for (QTabBar* Bar : Area->findChildren<QTabBar*>()) {
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Bar);
    for (int I = 0; Interface && I < Interface->childCount(); ++I)
      Tabs.append(Interface->child(I)->text(QAccessible::Name));
  }
  return Tabs;
}

class CaptionsTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  // The example, copied into a folder named after the app and renamed.
  QString ProjectNamedWithAmpersand()
  {
    const QString Path = CopyExample(AppName);
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    QByteArray Xml = File.readAll();
    File.close();
    Xml.replace("<Name>Hello</Name>", "<Name>Shop &amp; Go</Name>");
    EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Xml);
    return Path;
  }
};

TEST_F(CaptionsTest, AnAppNamedWithAnAmpersandKeepsItInEveryCaption)
{
  const QString Project = ProjectNamedWithAmpersand();
  Window->OpenAppOrFile(Project);
  ASSERT_TRUE(WaitUntil([] { return AppsModule && AppsModule->CurrentApp(); }));
  TAppModule* App = AppsModule->CurrentApp();
  ASSERT_EQ(App->AppName(), AppName);

  // The document tab among the program's documents.
  TDockPanel* Document = AppsModule->DockPanelOf(App);
  ASSERT_NE(Document, nullptr);
  EXPECT_EQ(Document->Caption(), AppName);
  EXPECT_EQ(ShownName(Document), AppName);
  EXPECT_TRUE(ShownTabs(Window->DockSite()->DocumentArea()).contains(AppName))
      << ShownTabs(Window->DockSite()->DocumentArea()).join(QLatin1Char('|')).toStdString();

  // The app's panels named after it, shown and tabbed among its documents.
  TAppMainDockForm* Host = AppsModule->DockFormOf(App);
  ASSERT_NE(Host, nullptr);
  const QList<TDockPanel*> Named = {Host->AppFilesDockPanel(),     Host->AppOptionsDockPanel(),
                                    Host->AppFunctionsDockPanel(), Host->AppResourcesDockPanel(),
                                    Host->AppLanguagesDockPanel(), Host->AppSearchDockPanel()};
  const QStringList Words = {QStringLiteral("Files"),     QStringLiteral("Options"),   QStringLiteral("Functions"),
                             QStringLiteral("Resources"), QStringLiteral("Languages"), QStringLiteral("Search")};
  for (qsizetype I = 0; I < Named.size(); ++I) {
    const QString Expected = AppName + QLatin1Char(' ') + Words.at(I);
    SCOPED_TRACE(Expected.toStdString());
    TDockingUtils::DockAsTabbedDoc(Host->AppDockSite(), Named.at(I));
    EXPECT_EQ(Named.at(I)->Caption(), Expected);
    EXPECT_EQ(ShownName(Named.at(I)), Expected);
  }
  QCoreApplication::processEvents();
  const QStringList AppTabs = ShownTabs(Host->AppDockSite()->DocumentArea());
  for (const QString& Word : Words)
    EXPECT_TRUE(AppTabs.contains(AppName + QLatin1Char(' ') + Word)) << AppTabs.join(QLatin1Char('|')).toStdString();

  // A panel torn out is a window of its own, titled with the caption.
  TDockPanel* Files = Host->AppFilesDockPanel();
  Files->setFloating(true);
  ASSERT_TRUE(WaitUntil([Files] { return Files->isWindow() && Files->windowHandle(); }));
  EXPECT_EQ(Files->windowHandle()->title(), AppName + QStringLiteral(" Files"));
  Files->setFloating(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ShownTabs(Host->AppDockSite()->DocumentArea()).contains(AppName + QStringLiteral(" Files")))
      << "docked again, the tab shows the caption";

  // The recent projects menu names the path as it is.
  Window->UpdateRecentFilesToolbarItems();
  QStringList Recents;
  for (QAction* Action : Window->RecentsMenu()->actions())
    if (!Action->isSeparator())
      Recents.append(Action->iconText());
  EXPECT_TRUE(Recents.contains(Project)) << Recents.join(QLatin1Char('|')).toStdString();
}

TEST(LiteralCaptionTest, EveryAmpersandIsDoubled)
{
  EXPECT_EQ(TVclUtils::LiteralCaption(QStringLiteral("&Tom && Jerry&")), QStringLiteral("&&Tom &&&& Jerry&&"));
  EXPECT_EQ(TVclUtils::LiteralCaption(QStringLiteral("Hello")), QStringLiteral("Hello"));
}

} // namespace OWN
} // namespace
