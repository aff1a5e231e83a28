// The help panel: which address a topic opens (the interface language's
// folder, else en-US), the answers to the help pages' messages, and a real
// help page that asks the panel for its theme.
#include "designtime/shell/helppanel.h"
#include "environmenttesting.h"
#include "pagetesting.h"

#include "shared/apppluginsmodule.h"

#include <QJsonArray>
#include <QWebEngineHistory>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::ProgramConfig;

class THelpPanelTest : public TEnvironmentTest
{
protected:
  QString HelpDir() const { return QDir(StagedProgramDir()).filePath(QStringLiteral("Help/en-US/")); }
};

TEST_F(THelpPanelTest, TopicsOpenTheLanguageFolderOrTheEnglishOne)
{
  const QString base = QStringLiteral("file://") + HelpDir();
  EXPECT_EQ(TProgramHelpDockForm::HelpTopicAddress(QString(), QString()), base + QStringLiteral("index.html"));
  EXPECT_EQ(TProgramHelpDockForm::HelpTopicAddress(QStringLiteral("app-object.html"), QStringLiteral("#dialogs")),
            base + QStringLiteral("app-object.html#dialogs"));
  // No French help is installed: the English pages open.
  ProgramConfig->GUI.Language = QStringLiteral("fr-FR");
  EXPECT_EQ(TProgramHelpDockForm::HelpTopicAddress(QStringLiteral("app-object.html"), QString()),
            base + QStringLiteral("app-object.html"));
}

TEST_F(THelpPanelTest, AnswersThemeAndPluginsAndNothingElse)
{
  QJsonObject result;
  ASSERT_TRUE(TProgramHelpDockForm::AnswerFor(10001, result));
  EXPECT_EQ(result, (QJsonObject{{QStringLiteral("dark_theme"), QStringLiteral("0")}}));
  ProgramConfig->GUI.DarkTheme = true;
  ASSERT_TRUE(TProgramHelpDockForm::AnswerFor(10001, result));
  EXPECT_EQ(result.value(QStringLiteral("dark_theme")).toString(), QStringLiteral("1"));

  // No plug-in catalogue at all: an empty list, not a missing one.
  ASSERT_EQ(Vantaro::Shared::AppPluginsModule, nullptr);
  ASSERT_TRUE(TProgramHelpDockForm::AnswerFor(10002, result));
  ASSERT_TRUE(result.value(QStringLiteral("plugins")).isArray());
  EXPECT_TRUE(result.value(QStringLiteral("plugins")).toArray().isEmpty());

  for (int id : {0, 10003, 99999})
    EXPECT_FALSE(TProgramHelpDockForm::AnswerFor(id, result)) << id;
}

TEST_F(THelpPanelTest, ShowsTopicsInItsPageAndAnswersThePage)
{
  QWidget window;
  window.resize(800, 600);
  auto* panel = new TProgramHelpDockForm(&window);
  panel->resize(window.size());
  int shown = 0;
  panel->OnShowPanel = [&shown](TProgramPageDockForm*) { ++shown; };
  window.show();
  EXPECT_FALSE(panel->BrowserForm()->BrowserCreated());
  EXPECT_FALSE(panel->GoBackAction()->isEnabled());
  ASSERT_NE(panel->GoHomeAction(), nullptr);

  ProgramConfig->GUI.DarkTheme = true;
  panel->ShowHelpTopic(QString(), QString());
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(WaitForDocument(*panel->BrowserForm(), QStringLiteral("/Help/en-US/index.html")));
  // The page asked for the theme as it loaded.
  EXPECT_TRUE(WaitForScript(*panel->BrowserForm(), QStringLiteral("document.body.classList.contains('dark')")));

  panel->ShowHelpTopic(QStringLiteral("app-object.html"), QStringLiteral("#dialogs"));
  ASSERT_TRUE(WaitForDocument(*panel->BrowserForm(), QStringLiteral("/Help/en-US/app-object.html#dialogs")));
  EXPECT_TRUE(WaitUntil([panel] { return panel->GoBackAction()->isEnabled(); }));
  panel->GoHomeAction()->trigger();
  ASSERT_TRUE(WaitForDocument(*panel->BrowserForm(), QStringLiteral("/Help/en-US/index.html")));
  panel->GoBackAction()->trigger();
  ASSERT_TRUE(WaitForDocument(*panel->BrowserForm(), QStringLiteral("/Help/en-US/app-object.html#dialogs")));
  EXPECT_TRUE(WaitUntil([panel] { return panel->GoForwardAction()->isEnabled(); }));

  // A request the panel does not know stays unanswered; the plug-ins one
  // gets its (empty) list.
  ASSERT_TRUE(RunScript(*panel->BrowserForm(), QStringLiteral(R"(
    window.outcome = {};
    kov.call(10077, {}).then(function () { outcome.unknown = 'answered'; });
    kov.call(10002, {}).then(function (r) { outcome.plugins = JSON.stringify(r); });
    true)")));
  // The panel answers in the order it is asked: an answer to the unknown
  // request came before the plug-ins' one.
  EXPECT_TRUE(WaitForScript(*panel->BrowserForm(), QStringLiteral("outcome.plugins === '{\"plugins\":[]}'")));
  EXPECT_EQ(RunScript(*panel->BrowserForm(), QStringLiteral("String(outcome.unknown)"))->toString(),
            QStringLiteral("undefined"));
}

} // namespace OWN
} // namespace
