// The start-up check and the first-run setup of the user folder, run in
// process against a small program folder of our own and a private HOME.
#include "command/clitesting.h"
#include "shared/programpaths.h"
#include "shared/requisitesmodule.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using Vantaro::Tests::ReadBytes;
using Vantaro::Tests::Tree;
using Vantaro::Tests::WriteBytes;
using Vantaro::Tests::TTempHome;

// A complete installation: the three required files and the four default
// user folders, each with a file or two (one nested).
class RequisitesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FProgram.isValid());
    WriteBytes(P(QStringLiteral("VantaroCLI")), "#!/bin/sh\n");
    WriteBytes(P(QStringLiteral("Images/Projects.ico")), "ico");
    WriteBytes(P(QStringLiteral("I18n/Vantaro.i18n")), "{}");
    WriteBytes(P(QStringLiteral("Template/www/index.html")), "<html></html>");
    WriteBytes(P(QStringLiteral("Template/www/app/scripts/app.js")), "// app");
    WriteBytes(P(QStringLiteral("Themes/default.css")), "body{}");
    WriteBytes(P(QStringLiteral("Plugins/Quorvel/Clock/plugin.xml")), "<Plugin/>");
    WriteBytes(P(QStringLiteral("Samples/Hello/Hello.kov")), "<Vantaro/>");
    TProgramPaths::SetProgramFolderOverride(FProgram.path());
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  QString P(const QString& Rel) const { return FProgram.path() + QLatin1Char('/') + Rel; }
  QString U(const QString& Rel) const { return FHome.UserFolder() + Rel; }

  // Runs the check with a counting handler; returns the result.
  bool Check(int& Events)
  {
    TRequisitesModule module;
    Events = 0;
    module.OnRequisiteError = [&Events, &module](TRequisitesModule* Sender) {
      EXPECT_EQ(Sender, &module);
      ++Events;
    };
    return module.CheckRequisites();
  }

  TTempHome FHome;
  QTemporaryDir FProgram;
};

TEST_F(RequisitesTest, FirstRunCopiesTheFourUserFoldersAndFiresNoEvent)
{
  int events = -1;
  ASSERT_TRUE(Check(events));
  EXPECT_EQ(events, 0);
  for (const QString& name : {QStringLiteral("Template"), QStringLiteral("Themes"), QStringLiteral("Plugins"),
                              QStringLiteral("Samples")}) {
    SCOPED_TRACE(name.toStdString());
    // The folder's content becomes the user folder (not a subfolder of it).
    EXPECT_EQ(Tree(U(name)), Tree(P(name)));
    EXPECT_TRUE(Tree(U(name)).size() >= 1);
  }
  EXPECT_EQ(ReadBytes(U(QStringLiteral("Template/www/app/scripts/app.js"))), QByteArray("// app"));
  // No temporary is left beside the user folders.
  EXPECT_TRUE(QDir(FHome.UserFolder()).entryList({QStringLiteral("*.partial-*")}, QDir::AllEntries).isEmpty());

  // A second check finds everything and copies nothing again.
  WriteBytes(P(QStringLiteral("Themes/dark.css")), "body{color:#fff}");
  ASSERT_TRUE(Check(events));
  EXPECT_FALSE(QFileInfo::exists(U(QStringLiteral("Themes/dark.css"))));
}

TEST_F(RequisitesTest, MissingProgramFileFiresTheEventOnceAndCopiesNothing)
{
  for (const QString& rel :
       {QStringLiteral("VantaroCLI"), QStringLiteral("Images/Projects.ico"), QStringLiteral("I18n/Vantaro.i18n")}) {
    SCOPED_TRACE(rel.toStdString());
    const QByteArray saved = ReadBytes(P(rel));
    ASSERT_TRUE(QFile::remove(P(rel)));
    int events = -1;
    EXPECT_FALSE(Check(events));
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(QFileInfo::exists(U(QStringLiteral("Template"))));
    EXPECT_FALSE(QFileInfo::exists(U(QStringLiteral("Samples"))));
    WriteBytes(P(rel), saved);
  }
}

TEST_F(RequisitesTest, AFolderWhereAFileIsRequiredIsMissingToo)
{
  ASSERT_TRUE(QFile::remove(P(QStringLiteral("I18n/Vantaro.i18n"))));
  ASSERT_TRUE(QDir().mkpath(P(QStringLiteral("I18n/Vantaro.i18n"))));
  int events = -1;
  EXPECT_FALSE(Check(events));
  EXPECT_EQ(events, 1);
}

TEST_F(RequisitesTest, WithoutAHandlerAFailureIsSilent)
{
  ASSERT_TRUE(QFile::remove(P(QStringLiteral("Images/Projects.ico"))));
  TRequisitesModule module;
  EXPECT_FALSE(module.CheckRequisites());
}

TEST_F(RequisitesTest, ExistingUserFoldersAreNeverRefreshed)
{
  ASSERT_TRUE(QDir().mkpath(U(QStringLiteral("Themes"))));
  WriteBytes(U(QStringLiteral("Template/www/index.html")), "mine");
  int events = -1;
  ASSERT_TRUE(Check(events));
  EXPECT_TRUE(Tree(U(QStringLiteral("Themes"))).isEmpty());
  EXPECT_EQ(Tree(U(QStringLiteral("Template"))), QStringList{QStringLiteral("www/index.html")});
  EXPECT_EQ(ReadBytes(U(QStringLiteral("Template/www/index.html"))), QByteArray("mine"));
  // The folders that were missing are copied all the same.
  EXPECT_EQ(Tree(U(QStringLiteral("Plugins"))), Tree(P(QStringLiteral("Plugins"))));
}

TEST_F(RequisitesTest, AFailedCopyLeavesNoFolderThatALaterStartTakesAsComplete)
{
  // The installation's plug-ins folder cannot be copied whole: a link back
  // to itself makes the copy fail after some files are already in place.
  // Template and Themes are set up, Plugins fails, Samples is not reached.
  const QString loop = P(QStringLiteral("Plugins/Quorvel/loop"));
  ASSERT_TRUE(QFile::link(P(QStringLiteral("Plugins")), loop));
  int events = -1;
  EXPECT_FALSE(Check(events));
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(QFileInfo(U(QStringLiteral("Themes"))).isDir());
  EXPECT_FALSE(QFileInfo::exists(U(QStringLiteral("Plugins"))));
  EXPECT_FALSE(QFileInfo::exists(U(QStringLiteral("Samples"))));
  EXPECT_TRUE(QDir(FHome.UserFolder()).entryList({QStringLiteral("*.partial-*")}, QDir::AllEntries).isEmpty());

  // Repaired installation: the next start completes the setup.
  ASSERT_TRUE(QFile::remove(loop));
  ASSERT_TRUE(Check(events));
  EXPECT_EQ(Tree(U(QStringLiteral("Plugins"))), Tree(P(QStringLiteral("Plugins"))));
  EXPECT_EQ(Tree(U(QStringLiteral("Samples"))), Tree(P(QStringLiteral("Samples"))));
}

TEST_F(RequisitesTest, AMissingInstallationFolderFails)
{
  ASSERT_TRUE(QDir(P(QStringLiteral("Samples"))).removeRecursively());
  int events = -1;
  EXPECT_FALSE(Check(events));
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(QFileInfo::exists(U(QStringLiteral("Samples"))));
  EXPECT_TRUE(QFileInfo(U(QStringLiteral("Plugins"))).isDir());
}

TEST_F(RequisitesTest, LeftoversOfACrashedCopyAreRemovedAndTheCopyRedone)
{
  // A process id far above any the kernel hands out: that copy's owner is gone.
  const QString stale = TRequisitesModule::PartialPrefix(U(QStringLiteral("Template"))) + QStringLiteral("2147483646");
  WriteBytes(stale + QStringLiteral("/www/index.html"), "half");
  // Our own id: a leftover of an earlier run that had our id.
  const QString own =
    TRequisitesModule::PartialPrefix(U(QStringLiteral("Themes"))) + QString::number(QCoreApplication::applicationPid());
  WriteBytes(own + QStringLiteral("/half.css"), "half");
  // Process 1 always runs: its copy is in progress and must be left alone.
  const QString live = TRequisitesModule::PartialPrefix(U(QStringLiteral("Samples"))) + QStringLiteral("1");
  WriteBytes(live + QStringLiteral("/other.kov"), "other");

  int events = -1;
  ASSERT_TRUE(Check(events));
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_FALSE(QFileInfo::exists(own));
  EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/other.kov")));
  EXPECT_EQ(Tree(U(QStringLiteral("Template"))), Tree(P(QStringLiteral("Template"))));
  EXPECT_EQ(Tree(U(QStringLiteral("Themes"))), Tree(P(QStringLiteral("Themes"))));
  EXPECT_EQ(Tree(U(QStringLiteral("Samples"))), Tree(P(QStringLiteral("Samples"))));
}

TEST_F(RequisitesTest, AFileInPlaceOfAUserFolderFailsAndIsKept)
{
  WriteBytes(U(QStringLiteral("Samples")), "not a folder");
  int events = -1;
  EXPECT_FALSE(Check(events));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(ReadBytes(U(QStringLiteral("Samples"))), QByteArray("not a folder"));
}

} // namespace OWN
} // namespace
