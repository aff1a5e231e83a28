// Walks every help page and anchor the program can ask for (the help
// routing over every control role, property, event and style, the app and
// its views, the options pages, panels and dialogs, the code editor's help
// links, every topic the sources name) and every link between the pages:
// each page must be installed and hold each anchor.
#include "help/helptopics.h"
#include "shared/programpaths.h"
#include "support/programfolder.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TProgramPaths;

class HelpWalk : public ::testing::Test
{
protected:
  void SetUp() override { TProgramPaths::SetProgramFolderOverride(StagedProgramDir()); }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  TTempHome Home;

  // The ids of a page; an empty set for a missing page.
  const QSet<QString>* Ids(const QString& Topic)
  {
    if (!FIds.contains(Topic)) {
      QFile file(TProgramPaths::GetProgramHelpFilePath(QStringLiteral("en-US"), Topic));
      if (!file.open(QIODevice::ReadOnly))
        return nullptr;
      static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
      QSet<QString> ids;
      for (auto match = id.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();)
        ids.insert(match.next().captured(1));
      FIds.insert(Topic, ids);
    }
    return &FIds[Topic];
  }

  void ExpectPage(const QString& Topic, const QString& Anchor, const QString& Asker)
  {
    const QSet<QString>* ids = Ids(Topic);
    if (!ids) {
      ADD_FAILURE() << "missing help page " << Topic.toStdString() << " (asked by " << Asker.toStdString() << ")";
      return;
    }
    if (!Anchor.isEmpty() && !ids->contains(Anchor.mid(1)))
      ADD_FAILURE() << "missing anchor " << Topic.toStdString() << Anchor.toStdString() << " (asked by "
                    << Asker.toStdString() << ")";
  }

private:
  QHash<QString, QSet<QString>> FIds;
};

TEST_F(HelpWalk, EveryTopicAndAnchorTheProgramAsksForExists)
{
  const QList<THelpRequest> requests = THelpTopics::Requests();
  // The walk covers what it should: every control, its rows and events.
  ASSERT_GT(requests.size(), 1000);
  QSet<QString> topics;
  for (const THelpRequest& request : requests) {
    EXPECT_FALSE(request.Topic.isEmpty()) << request.Asker.toStdString();
    EXPECT_TRUE(request.Anchor.isEmpty() || request.Anchor.startsWith(QLatin1Char('#'))) << request.Anchor.toStdString();
    topics.insert(request.Topic);
    ExpectPage(request.Topic, request.Anchor, request.Asker);
  }
  for (const char* topic : {"control-push-button.html", "control-designer-comment.html", "app-events.html",
                            "app-options.html", "app-view.html", "app-frame.html", "app-dialog.html",
                            "app-user-functions.html", "runtime-selectors.html", "ide-options.html",
                            "cli-compiler.html", "dialog-code-minimizer.html", "index.html"})
    EXPECT_TRUE(topics.contains(QLatin1String(topic))) << topic;
}

TEST_F(HelpWalk, LinksBetweenThePagesLeadToPagesAndAnchorsThatExist)
{
  const QDir help(QFileInfo(TProgramPaths::GetProgramHelpFilePath(QStringLiteral("en-US"), QStringLiteral("index.html"))).path());
  const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
  ASSERT_GT(pages.size(), 60);
  static const QRegularExpression href(QStringLiteral("\\bhref=\"([a-z0-9-]+\\.html)?(#[^\"]*)?\""));
  for (const QString& page : pages) {
    QFile file(help.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    // Each page is a page of the help: the shared style sheet and script.
    EXPECT_TRUE(text.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"help.css\">"))) << page.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<script src=\"help.js\"></script>"))) << page.toStdString();
    for (auto match = href.globalMatch(text); match.hasNext();) {
      const QRegularExpressionMatch link = match.next();
      const QString target = link.captured(1).isEmpty() ? page : link.captured(1);
      ExpectPage(target, link.captured(2), page);
    }
  }
}

} // namespace OWN
} // namespace
