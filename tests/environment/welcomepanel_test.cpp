// The welcome, about and web browser panels: the values each page gets,
// the real welcome page listing the recent and favourite projects and
// opening one on click, and the refusals a page cannot get around.
#include "designtime/shell/aboutpanel.h"
#include "designtime/shell/welcomepanel.h"
#include "environmenttesting.h"
#include "pagetesting.h"

#include <QJsonArray>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::ProgramConfig;

// Adds a temporary folder of project files to the environment fixture, so that the lists in
// ProgramConfig can name paths that really exist. GoogleTest builds a new fixture object for each
// test, so projects made in one test are not there in the next.
class TWelcomePanelTest : public TEnvironmentTest
{
protected:
  // Puts the project in a folder of its own name: "Shop" gives Shop/Shop.kov below the temporary
  // folder. A test that needs a missing project must not call this and uses a made-up path
  // instead.
  QString Project(const QString& Name)
  {
    const QString path = FProjects.filePath(Name + QStringLiteral("/") + Name + QStringLiteral(".kov"));
    WriteTextFile(path, QStringLiteral("<Vantaro/>"));
    return path;
  }

private:
  QTemporaryDir FProjects;
};

TEST_F(TWelcomePanelTest, WelcomeAnswersVersionThemeAndRunsAsText)
{
  // The panel is built before the config changes and is never rebuilt, so the test passes only if
  // AnswerFor reads ProgramConfig on each request.
  TProgramWelcomeDockForm panel;
  QJsonObject result;
  ProgramConfig->Behaviour.ExecCount = 12;
  ASSERT_TRUE(panel.AnswerFor(10001, QJsonValue(), result));
  // Compares the whole object, so an extra key fails as well. The values must be strings: the
  // number 12 arrives as "12" and the false theme flag as "0".
  EXPECT_EQ(result, (QJsonObject{{QStringLiteral("version"), QStringLiteral("2026.24")},
                                 {QStringLiteral("dark_theme"), QStringLiteral("0")},
                                 {QStringLiteral("exec_count"), QStringLiteral("12")}}));
  ProgramConfig->GUI.DarkTheme = true;
  ASSERT_TRUE(panel.AnswerFor(10001, QJsonValue(), result));
  EXPECT_EQ(result.value(QStringLiteral("dark_theme")).toString(), QStringLiteral("1"));
  EXPECT_FALSE(panel.AnswerFor(10004, QJsonValue(), result));
}

TEST_F(TWelcomePanelTest, OpensOnlyAListedProjectThatExists)
{
  const QString recent = Project(QStringLiteral("Shop"));
  const QString favourite = Project(QStringLiteral("Notes"));
  const QString stranger = Project(QStringLiteral("Other"));
  // The second path was never written to disk. It has to stay in the answer, marked as not
  // existing, which is why two entries are expected below.
  ProgramConfig->RecentFiles.RecentOpenedFiles = {recent, QStringLiteral("/gone/Old.kov")};
  ProgramConfig->RecentFiles.FavoriteOpenedFiles = {favourite};
  TProgramWelcomeDockForm panel;
  QStringList opened;
  // Records what the panel asks its owner to open. Refused paths must leave no trace here,
  // whatever the answer to the page says.
  panel.OnOpenProject = [&opened](TProgramWelcomeDockForm*, const QString& Path) { opened.append(Path); };

  QJsonObject result;
  ASSERT_TRUE(panel.AnswerFor(10002, QJsonValue(), result));
  const QJsonArray recents = result.value(QStringLiteral("recent")).toArray();
  ASSERT_EQ(recents.size(), 2);
  EXPECT_EQ(recents[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Shop"));
  EXPECT_TRUE(recents[0].toObject().value(QStringLiteral("exists")).toBool());
  EXPECT_FALSE(recents[1].toObject().value(QStringLiteral("exists")).toBool());
  EXPECT_EQ(result.value(QStringLiteral("favorites")).toArray().size(), 1);

  // The return value of AnswerFor is ignored on purpose: if a refusal leaves the answer empty, the
  // missing "opened" value reads as false too.
  const auto open = [&panel](const QString& Path) {
    QJsonObject answer;
    panel.AnswerFor(10003, QJsonObject{{QStringLiteral("path"), Path}}, answer);
    return answer.value(QStringLiteral("opened")).toBool();
  };
  EXPECT_TRUE(open(recent));
  EXPECT_TRUE(open(favourite));
  EXPECT_FALSE(open(stranger));                        // not in the lists
  EXPECT_FALSE(open(QStringLiteral("/gone/Old.kov"))); // listed but missing
  EXPECT_FALSE(open(QString()));
  // Checked without waiting, so the callback has to run inside AnswerFor. Three of the five calls
  // must not have reached it.
  EXPECT_EQ(opened, (QStringList{recent, favourite}));
}

TEST_F(TWelcomePanelTest, TheWelcomePageListsProjectsAndOpensTheClickedOne)
{
  const QString recent = Project(QStringLiteral("Shop"));
  ProgramConfig->RecentFiles.RecentOpenedFiles = {recent};
  ProgramConfig->GUI.Language = QStringLiteral("fr-FR"); // no French page: the English one
  QWidget window;
  window.resize(800, 600);
  // The window owns the panel. There is no layout, so the panel is given the window's size by
  // hand.
  auto* panel = new TProgramWelcomeDockForm(&window);
  panel->resize(window.size());
  QStringList opened;
  panel->OnOpenProject = [&opened](TProgramWelcomeDockForm*, const QString& Path) { opened.append(Path); };
  // The first showing opens the page.
  window.show();
  ASSERT_TRUE(WaitForDocument(*panel->BrowserForm(), QStringLiteral("/Welcome/en-US/index.html")));
  TBrowserForm& page = *panel->BrowserForm();
  // The list is filled by script after the document has loaded, so its button is waited for. The
  // version below is then read just once.
  EXPECT_TRUE(WaitForScript(page, QStringLiteral("document.querySelectorAll('#recent button').length === 1")));
  EXPECT_EQ(RunScript(page, QStringLiteral("document.getElementById('version').textContent"))->toString(),
            QStringLiteral("2026.24"));
  // click() returns undefined, so the trailing "true" gives the script a value that the assertion
  // can test.
  ASSERT_TRUE(RunScript(page, QStringLiteral("document.querySelector('#recent button').click(); true")));
  // The click reaches the program from the page asynchronously, so the callback has to be waited
  // for.
  EXPECT_TRUE(WaitUntil([&opened] { return !opened.isEmpty(); }));
  EXPECT_EQ(opened, QStringList{recent});

  // Saved options with the dark theme: the reloaded page shows it.
  ProgramConfig->GUI.DarkTheme = true;
  // The page reference was taken before this reload and is used after it, so LoadWelcome has to
  // keep the same browser form.
  panel->LoadWelcome();
  EXPECT_TRUE(WaitForScript(page, QStringLiteral("document.body.classList.contains('dark')")));
}

TEST_F(TWelcomePanelTest, AboutAnswersOnlyRequestsWithADataObject)
{
  QJsonObject result;
  // What counts is the type of the data, not its content: null and a string are refused, while the
  // empty object below is enough.
  EXPECT_FALSE(TProgramAboutDockForm::AnswerFor(10001, QJsonValue(), result));
  EXPECT_FALSE(TProgramAboutDockForm::AnswerFor(10001, QJsonValue(QStringLiteral("x")), result));
  ASSERT_TRUE(TProgramAboutDockForm::AnswerFor(10001, QJsonObject(), result));
  EXPECT_EQ(result.value(QStringLiteral("version")).toString(), QStringLiteral("2026.24"));
  EXPECT_EQ(result.value(QStringLiteral("release_date")).toString(), QStringLiteral("8/22/2026"));
  EXPECT_EQ(result.value(QStringLiteral("dark_theme")).toString(), QStringLiteral("0"));
  // Only the fixed start is compared, since the rest depends on the machine running the test.
  EXPECT_TRUE(result.value(QStringLiteral("windows")).toString().startsWith(
      QStringLiteral("<strong>Operating system:</strong> ")));
  // The same date follows the language: month first for the default, day first with a two-digit
  // month for German.
  EXPECT_EQ(TProgramAboutDockForm::ReleaseDateText(QStringLiteral("de-DE")), QStringLiteral("22.08.2026"));

  ASSERT_TRUE(TProgramAboutDockForm::AnswerFor(10002, QJsonObject(), result));
  EXPECT_TRUE(result.value(QStringLiteral("license")).toString().startsWith(QStringLiteral("Quorvel Vantaro")));
  EXPECT_FALSE(TProgramAboutDockForm::AnswerFor(10003, QJsonObject(), result));
}

TEST_F(TWelcomePanelTest, TheAboutPageShowsVersionAndLicense)
{
  QWidget window;
  window.resize(800, 600);
  auto* panel = new TProgramAboutDockForm(&window);
  panel->resize(window.size());
  window.show();
  ASSERT_TRUE(WaitForDocument(*panel->BrowserForm(), QStringLiteral("/About/en-US/index.html")));
  TBrowserForm& page = *panel->BrowserForm();
  // The license arrives after the document has loaded, so it is waited for; the release date is
  // then read once.
  EXPECT_TRUE(WaitForScript(page, QStringLiteral("document.getElementById('license').textContent.indexOf('All rights reserved') >= 0")));
  EXPECT_EQ(RunScript(page, QStringLiteral("document.getElementById('release-date').textContent"))->toString(),
            QStringLiteral("8/22/2026"));
}

TEST_F(TWelcomePanelTest, TheWebBrowserHasNoBridgeAndNoHome)
{
  // The panel is never shown. Its scope and message setting must hold from construction on, while
  // the browser itself must not have been created yet.
  TProgramWebBrowserDockForm panel;
  EXPECT_EQ(panel.BrowserForm()->NavigationScope(), TBrowserForm::TNavigationScope::AnyPage);
  EXPECT_FALSE(panel.BrowserForm()->PageMessages());
  EXPECT_EQ(panel.GoHomeAction(), nullptr);
  EXPECT_FALSE(panel.BrowserForm()->BrowserCreated());
}

} // namespace OWN
} // namespace
