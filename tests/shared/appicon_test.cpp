// The app icon step: where the icon comes from, when it is copied (and so
// counts as changed), and how the web-app icon made from it follows: made
// again when the icon changed, when it is missing, and after a build that was
// cancelled between the two.
#include "shared/compilermodule.h"
#include "shared/programpaths.h"

#include "compilertesting.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TProgramPaths;

const QString ForHtml5 = QStringLiteral("Prepare the app icon for HTML5");
const QString MakingWebAppIcon = QStringLiteral("Preparing the app icon for webapps.");
const QString WebAppIconWritten = QStringLiteral("Preparing the \"webappicon.png\" app icon.");

QDateTime Modified(const QString& Path) { return QFileInfo(Path).lastModified(); }

class AppIconTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteFakeTemplate(Home);
    TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  QString ProjectDir() const { return Work.path() + QStringLiteral("/App/"); }
  QString Logo() const { return ProjectDir() + QStringLiteral("images/logo.png"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString OutIcon() const { return Out() + QStringLiteral("www/app/images/icon.png"); }
  QString OutWebAppIcon() const { return Out() + QStringLiteral("www/app/images/webappicon.png"); }
  // A release build's project with the web-app manifest on and the icon
  // given relative to the project folder.
  QString Project(const QString& Icon = QStringLiteral("<Icon>images/logo.png</Icon>"))
  {
    return WriteProject(Work.path() + QStringLiteral("/App"),
                        Icon + QStringLiteral("<Webapp><CreateManifest>1</CreateManifest></Webapp>"));
  }
  TCompileRecord Build(const QString& App, const QString& CancelAt = QString())
  {
    TCompileRecord Run = Compile(App, Out(), {}, CancelAt);
    EXPECT_TRUE(Run.Errors.isEmpty()) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    return Run;
  }

  TTempHome Home;
  QTemporaryDir Work;
};

TEST_F(AppIconTest, AnUnchangedIconIsCopiedOnceAndItsWebAppIconMadeOnce)
{
  WriteBytes(Logo(), PngOf(Qt::red, 64));
  const QString App = Project();

  const TCompileRecord First = Build(App);
  ASSERT_TRUE(First.Success);
  EXPECT_EQ(ReadBytes(OutIcon()), ReadBytes(Logo()));
  EXPECT_EQ(Modified(OutIcon()), Modified(Logo()));
  EXPECT_LT(First.IndexOfEvent(QStringLiteral("status: ") + ForHtml5),
            First.IndexOfEvent(QStringLiteral("status: ") + MakingWebAppIcon));
  // The resizer's file reaches both the status and the detail status.
  EXPECT_TRUE(First.HasStatus(WebAppIconWritten));
  EXPECT_TRUE(First.Details.contains(WebAppIconWritten));
  EXPECT_EQ(QImageReader(OutWebAppIcon()).size(), QSize(128, 128));
  EXPECT_FALSE(First.HasStatus(QStringLiteral("Non existing app icon. Use the default one.")));

  const TCompileRecord Second = Build(App);
  ASSERT_TRUE(Second.Success);
  EXPECT_TRUE(Second.HasStatus(SkippingIcon));
  EXPECT_FALSE(Second.HasStatus(MakingWebAppIcon));
  EXPECT_FALSE(Second.HasStatus(WebAppIconWritten));
}

TEST_F(AppIconTest, ANewTimeOrOtherPixelsOfTheSameSizeAndTimeCopyAgain)
{
  WriteBytes(Logo(), PngOf(Qt::red, 64));
  const QString App = Project();
  ASSERT_TRUE(Build(App).Success);

  // Touched, not changed: a new last-write time is enough.
  SetModified(Logo(), Modified(Logo()).addSecs(60));
  const TCompileRecord Touched = Build(App);
  EXPECT_TRUE(Touched.HasStatus(MakingWebAppIcon));
  EXPECT_EQ(Modified(OutIcon()), Modified(Logo()));

  // Other pixels of exactly the same file size and time, as an editor that
  // keeps times writes them: another version of the icon all the same.
  const QByteArray Red = ReadBytes(Logo());
  const QByteArray Blue = PngOf(Qt::blue, 64);
  ASSERT_EQ(Blue.size(), Red.size());
  const QDateTime Time = Modified(Logo());
  WriteBytes(Logo(), Blue);
  SetModified(Logo(), Time);
  const TCompileRecord SameStamp = Build(App);
  EXPECT_TRUE(SameStamp.HasStatus(MakingWebAppIcon));
  EXPECT_FALSE(SameStamp.HasStatus(SkippingIcon));
  EXPECT_EQ(ReadBytes(OutIcon()), Blue);

  // Left alone, it is not copied again.
  const TCompileRecord Untouched = Build(App);
  EXPECT_TRUE(Untouched.HasStatus(SkippingIcon));
}

TEST_F(AppIconTest, AMissingWebAppIconIsMadeAgainThoughTheIconDidNotChange)
{
  WriteBytes(Logo(), PngOf(Qt::red, 64));
  const QString App = Project();
  ASSERT_TRUE(Build(App).Success);
  ASSERT_TRUE(QFile::remove(OutWebAppIcon()));

  const TCompileRecord Second = Build(App);
  ASSERT_TRUE(Second.Success);
  EXPECT_TRUE(Second.HasStatus(MakingWebAppIcon));
  EXPECT_FALSE(Second.HasStatus(SkippingIcon));
  EXPECT_EQ(QImageReader(OutWebAppIcon()).size(), QSize(128, 128));
}

TEST_F(AppIconTest, ABuildCancelledAfterTheIconCopyMakesTheWebAppIconNextTime)
{
  WriteBytes(Logo(), PngOf(Qt::red, 64));
  const QString App = Project();
  ASSERT_TRUE(Build(App).Success);

  // The new icon is copied, then the build stops before the manifest step.
  WriteBytes(Logo(), PngOf(Qt::blue, 64));
  SetModified(Logo(), Modified(Logo()).addSecs(60));
  const TCompileRecord Cancelled = Build(App, ForHtml5);
  EXPECT_TRUE(Cancelled.Cancelled);
  EXPECT_FALSE(Cancelled.HasStatus(MakingWebAppIcon));
  EXPECT_EQ(ReadBytes(OutIcon()), ReadBytes(Logo()));

  // The master icon is now up to date, yet the web-app icon still follows it.
  const TCompileRecord Next = Build(App);
  ASSERT_TRUE(Next.Success);
  EXPECT_FALSE(Next.HasStatus(SkippingIcon));
  EXPECT_EQ(QImage(OutWebAppIcon()).pixelColor(64, 64), QColor(Qt::blue));
}

TEST_F(AppIconTest, AMissingIconFallsBackToTheDefaultOne)
{
  // Absent, empty, and naming a file that is not there.
  for (const QString& Icon : {QString(), QStringLiteral("<Icon></Icon>"), QStringLiteral("<Icon>nope.png</Icon>")}) {
    SCOPED_TRACE(Icon.toStdString());
    QFile::remove(OutIcon());
    const TCompileRecord Run = Build(Project(Icon));
    ASSERT_TRUE(Run.Success);
    const qsizetype Fallback = Run.Statuses.indexOf(QStringLiteral("Non existing app icon. Use the default one."));
    ASSERT_GE(Fallback, 0);
    EXPECT_EQ(Run.Statuses.value(Fallback + 1), ForHtml5);
    EXPECT_EQ(ReadBytes(OutIcon()), ReadBytes(TProgramPaths::GetAppDefaultIconPath()));
  }
}

TEST_F(AppIconTest, WithoutADefaultIconTheBuildGoesOnWithoutIcon)
{
  QTemporaryDir EmptyProgram;
  TProgramPaths::SetProgramFolderOverride(EmptyProgram.path());
  const TCompileRecord Run = Compile(Project(QString()), Out());
  ASSERT_TRUE(Run.Success);
  EXPECT_TRUE(Run.HasStatus(QStringLiteral("Missing default icon. Reinstall Quorvel Vantaro!")));
  EXPECT_FALSE(Run.HasStatus(ForHtml5));
  EXPECT_FALSE(QFileInfo::exists(OutIcon()));
  // The web-app icon cannot be made without one: said, not hidden.
  EXPECT_EQ(Run.Errors, QStringList{QStringLiteral("The original icon path do not exists.")});
}

TEST_F(AppIconTest, AnAbsoluteIconPathIsUsedAsItIs)
{
  const QString Elsewhere = Work.path() + QStringLiteral("/elsewhere/brand.png");
  WriteBytes(Elsewhere, PngOf(Qt::green, 64));
  const TCompileRecord Run = Build(Project(QStringLiteral("<Icon>") + Elsewhere + QStringLiteral("</Icon>")));
  ASSERT_TRUE(Run.Success);
  EXPECT_EQ(ReadBytes(OutIcon()), ReadBytes(Elsewhere));
}

TEST_F(AppIconTest, CordovaAndCapacitorGetTheirOwnMasterIcon)
{
  // Debug builds from the command line (the quickest that write the platform
  // projects): each platform gets its own master copy of the icon.
  struct TCase
  {
    const char* Platform;
    bool WithIcon;
    const char* Target;
    QStringList Statuses;
  };
  const TCase Cases[] = {
      {"Cordova", true, "cordova/res/icon.png", {QStringLiteral("Prepare the app icon for Cordova")}},
      {"Cordova",
       false,
       "cordova/res/icon.png",
       {QStringLiteral("Non existing app icon. Use the default one."),
        QStringLiteral("Prepare the app icon for Apache Cordova")}},
      {"Capacitor", true, "capacitor/res/icon.png", {QStringLiteral("Prepare the app icon for Capacitor")}},
      {"Capacitor",
       false,
       "capacitor/res/icon.png",
       {QStringLiteral("Non existing app icon. Use the default one."),
        QStringLiteral("Prepare the app icon for Capacitor")}},
  };
  WriteBytes(Logo(), PngOf(Qt::red, 64));
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Platform) + (Case.WithIcon ? " with icon" : " without icon"));
    QTemporaryDir CaseOut;
    const QString Platform = QLatin1String(Case.Platform);
    const QString App = WriteProject(
        Work.path() + QStringLiteral("/App"),
        (Case.WithIcon ? QStringLiteral("<Icon>images/logo.png</Icon>") : QString()) + QLatin1Char('<') + Platform +
            QStringLiteral("><General><CreateConfig>1</CreateConfig></General></") + Platform + QLatin1Char('>'));
    const TCompileRecord Run = Compile(App, CaseOut.path(), [](Vantaro::Shared::TCompilerModule& Compiler) {
      Compiler.SetInDebugMode(true);
      Compiler.SetInCommandLineMode(true);
    });
    ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    // The web app's own icon comes first, then the platform's.
    const qsizetype Html5 = Run.Statuses.indexOf(ForHtml5);
    ASSERT_GE(Html5, 0);
    const qsizetype First = Run.Statuses.indexOf(Case.Statuses.first(), Html5 + 1);
    ASSERT_GT(First, Html5);
    EXPECT_EQ(Run.Statuses.mid(First, Case.Statuses.size()), Case.Statuses);
    const QString Expected = Case.WithIcon ? Logo() : TProgramPaths::GetAppDefaultIconPath();
    EXPECT_EQ(ReadBytes(CaseOut.path() + QLatin1Char('/') + QLatin1String(Case.Target)), ReadBytes(Expected));
  }
}

} // namespace OWN
} // namespace
