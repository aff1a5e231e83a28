// In the main window, the compiler's cache of a compiled project loses only
// what a compile wrote there: a view renamed in the inspector, a view
// removed from the App menu and App > Delete app cache leave the user's
// files in the cache folder, whatever their names begin with, and with the
// cache folder a link to a folder elsewhere they touch nothing there.
// VantaroCLI compiles the project after each.
#include "designtime/designer/inspectorview.h"
#include "designtime/shell/appsmodule.h"
#include "environment/designertesting.h"
#include "environment/messageboxclicks.h"
#include "support/hangguard.h"
#include "support/testfiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// The first bytes of every file a compile writes into its cache.
const QByteArray FragmentHead = QByteArrayLiteral("\xEF\xBB\xBF@source ");

class CacheUpkeepTest : public TDesignerTest
{
protected:
  // The example copied, compiled by VantaroCLI, with the user's files
  // beside the fragments, and open in the window.
  TAppModule* OpenCompiledExample()
  {
    Project = CopyExample();
    Cache = QFileInfo(Project).absolutePath() + QStringLiteral("/__cache/");
    Compile();
    for (auto It = Theirs.cbegin(); It != Theirs.cend(); ++It)
      WriteBytes(Cache + It.key(), It.value());
    Window->OpenAppOrFile(Project);
    return AppsModule->CurrentApp();
  }

  // VantaroCLI on the project, which must compile it.
  void Compile() const
  {
    QProcess Cli;
    Cli.setProcessChannelMode(QProcess::MergedChannels);
    Cli.start(StagedCliPath(), {Project});
    ASSERT_TRUE(Cli.waitForFinished(Vantaro::Tests::HangGuardMs));
    EXPECT_EQ(Cli.exitCode(), 0) << Cli.readAll().toStdString();
  }

  // The names in Folder of the files a compile wrote there.
  static QStringList Written(const QString& Folder)
  {
    QStringList Names;
    for (const QString& Name : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
      if (ReadBytes(Folder + Name).startsWith(FragmentHead))
        Names.append(Name);
    return Names;
  }

  // Of Names, those of the unit Unit's fragments: its own and its controls'.
  static QStringList OfUnit(const QStringList& Names, const QString& Unit)
  {
    QStringList Found;
    for (const QString& Name : Names)
      if (Name.startsWith(Unit + QLatin1Char('_')) || Name.startsWith(Unit + QLatin1Char('-')))
        Found.append(Name);
    return Found;
  }

  void ExpectTheirsKept() const
  {
    for (auto It = Theirs.cbegin(); It != Theirs.cend(); ++It)
      EXPECT_EQ(ReadOrMissing(Cache + It.key()), It.value()) << It.key().toStdString();
  }

  // Renames the unit From to To in the property inspector, as a person does.
  void RenameInInspector(TAppModule* App, const QString& From, const QString& To)
  {
    App->SetCurrentView(From, true);
    TInspectorView* Shown = InspectorShowing(QStringLiteral("Name"), From);
    ASSERT_NE(Shown, nullptr) << "the inspector never showed " << From.toStdString();
    TypeIntoRow(Shown, QStringLiteral("Name"), To);
    ASSERT_TRUE(WaitUntil([&] { return App->ViewExists(To); }));
  }

  QString Project;
  QString Cache;
  // The user's files in the cache folder: notes named after a view, and a
  // script of theirs named as a control's fragment is.
  const QMap<QString, QByteArray> Theirs = {{QStringLiteral("About-my-notes.txt"), "my notes"},
                                            {QStringLiteral("Aboutme.docx"), "my document"},
                                            {QStringLiteral("About-notes_control.js"), "my script"},
                                            {QStringLiteral("Gallery.txt"), "my list"}};
};

TEST_F(CacheUpkeepTest, RenamingRemovingAndDeletingTheCacheRemoveOnlyWhatCompilesWrote)
{
  TAppModule* App = OpenCompiledExample();
  ASSERT_NE(App, nullptr);
  const QStringList Before = Written(Cache);
  ASSERT_FALSE(OfUnit(Before, QStringLiteral("About")).isEmpty()) << Before.join(QLatin1Char(' ')).toStdString();
  ASSERT_TRUE(Before.contains(QStringLiteral("greet_function.js")));

  RenameInInspector(App, QStringLiteral("About"), QStringLiteral("AboutZ"));
  EXPECT_EQ(OfUnit(Written(Cache), QStringLiteral("About")), QStringList());
  EXPECT_TRUE(Written(Cache).contains(QStringLiteral("greet_function.js"))) << "another item's fragment stays";
  ExpectTheirsKept();
  Compile();

  App->SetCurrentView(QStringLiteral("Gallery"), true);
  ASSERT_FALSE(OfUnit(Written(Cache), QStringLiteral("Gallery")).isEmpty());
  {
    TMessageBoxClicks Clicks(Dialog, {QStringLiteral("Yes")});
    ClickMenuItem("RemoveViewAction");
    ASSERT_TRUE(WaitUntil([&] { return !App->ViewExists(QStringLiteral("Gallery")); }));
  }
  EXPECT_EQ(OfUnit(Written(Cache), QStringLiteral("Gallery")), QStringList());
  ExpectTheirsKept();
  Compile();

  ASSERT_FALSE(Written(Cache).isEmpty());
  ClickMenuItem("DeleteAppCacheAction");
  EXPECT_EQ(Dialog->Texts.value(Dialog->Texts.size() - 1),
            QStringLiteral("The app cache has been removed. Its folder is kept with the files no compile wrote "
                           "there."));
  EXPECT_EQ(Written(Cache), QStringList());
  ExpectTheirsKept();
  Compile();
}

TEST_F(CacheUpkeepTest, ACacheFolderThatIsALinkElsewhereLosesNothingThere)
{
  TAppModule* App = OpenCompiledExample();
  ASSERT_NE(App, nullptr);
  // Moved aside with every fragment, the user's files among them, and a
  // link put in its place.
  const QString Elsewhere = HomePath() + QStringLiteral("/elsewhere");
  ASSERT_TRUE(QDir().rename(Cache, Elsewhere));
  ASSERT_TRUE(QFile::link(Elsewhere, Cache.chopped(1)));
  const auto Digest = [&Elsewhere] {
    QMap<QString, QByteArray> Files;
    QDirIterator It(Elsewhere, QDir::Files | QDir::Hidden);
    while (It.hasNext()) {
      const QString Path = It.next();
      Files.insert(Path, QCryptographicHash::hash(ReadBytes(Path), QCryptographicHash::Sha256));
    }
    return Files;
  };
  const QMap<QString, QByteArray> Before = Digest();
  ASSERT_FALSE(OfUnit(Written(Elsewhere + QLatin1Char('/')), QStringLiteral("About")).isEmpty());

  RenameInInspector(App, QStringLiteral("About"), QStringLiteral("AboutZ"));
  App->SetCurrentView(QStringLiteral("Gallery"), true);
  {
    TMessageBoxClicks Clicks(Dialog, {QStringLiteral("Yes")});
    ClickMenuItem("RemoveViewAction");
    ASSERT_TRUE(WaitUntil([&] { return !App->ViewExists(QStringLiteral("Gallery")); }));
  }
  EXPECT_FALSE(Trigger("DeleteAppCacheAction")) << "no cache folder of the project's own to delete";
  // The greyed command says why, where a menu shows it: its hint names the
  // link.
  const QAction* Delete = Window->Action(QStringLiteral("DeleteAppCacheAction"));
  EXPECT_TRUE(Delete->toolTip().contains(QStringLiteral("\"%1\" is a link").arg(Cache.chopped(1))))
    << Delete->toolTip().toStdString();
  EXPECT_EQ(Delete->statusTip(), Delete->toolTip());
  EXPECT_EQ(Digest(), Before);
  EXPECT_TRUE(QFileInfo(Cache.chopped(1)).isSymLink());
  // A folder of its own there: the command is the plain command again.
  ASSERT_TRUE(QFile::remove(Cache.chopped(1)));
  ASSERT_TRUE(QDir().mkpath(Cache));
  Window->UpdateActions();
  EXPECT_TRUE(Delete->isEnabled());
  EXPECT_EQ(Delete->toolTip(), Delete->text());
}

} // namespace OWN
} // namespace
