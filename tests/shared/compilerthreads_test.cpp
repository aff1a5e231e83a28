// A compile on all cores against the sequential one (one thread, every unit
// in pipeline order on the caller's thread): the benchmark project gives
// the same files byte for byte and the same events in the same order, cold
// and warm, and a cancel in the middle of the views stops both at the same
// unit with the same reports.
#include "shared/programpaths.h"

#include "compilertesting.h"
#include "support/compiledtree.h"
#include "support/hangguard.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerModule;
using Vantaro::Shared::TProgramPaths;

// Empty when the two event lists are equal; otherwise where they part.
std::string FirstDifference(const QStringList& Actual, const QStringList& Expected)
{
  for (qsizetype I = 0; I < qMax(Actual.size(), Expected.size()); ++I)
    if (Actual.value(I) != Expected.value(I))
      return "event " + std::to_string(I) + ": \"" + Actual.value(I).toStdString() + "\", expected \"" +
             Expected.value(I).toStdString() + "\"";
  return std::string();
}

// CompiledTree of a cache folder, without what tells one project folder's
// files from another's: each cache file's first line names the identities
// of the files it was made of, and the records of the pictures made name
// their paths and identities (only the names below the project folder are
// kept of them).
QMap<QString, QByteArray> CachedTree(const QString& Dir)
{
  QMap<QString, QByteArray> Files = CompiledTree(Dir);
  const QByteArray Project = QFile::encodeName(QFileInfo(Dir).absolutePath()).toPercentEncoding("/") + '/';
  for (auto It = Files.begin(); It != Files.end(); ++It) {
    QByteArray& Bytes = It.value();
    Bytes = Bytes.mid(Bytes.indexOf('\n') + 1);
    if (It.key() != QLatin1String("@made.txt"))
      continue;
    QByteArrayList Paths;
    for (const QByteArray& Line : Bytes.split('\n'))
      if (Line.contains('\t'))
        Paths.append(Line.split('\t').value(1).trimmed().replace(Project, QByteArray()));
    Bytes = Paths.join('\n');
  }
  return Files;
}

class CompilerThreadsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
    CopyTree(StagedProgramDir() + QLatin1String("Template"), Home.UserFolder() + QLatin1String("Template"));
    CopyTree(StagedProgramDir() + QLatin1String("Themes"), Home.UserFolder() + QLatin1String("Themes"));
    QProcess Generator;
    Generator.start(QStringLiteral("python3"), {QStringLiteral(VANTARO_SOURCE_DIR "/bench/compiler/genproject.py"),
                                               Work.path() + QStringLiteral("/generated")});
    ASSERT_TRUE(Generator.waitForFinished(Vantaro::Tests::HangGuardMs) && Generator.exitCode() == 0)
        << Generator.readAllStandardError().toStdString();
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  // A fresh copy of the benchmark project named Name; its project file.
  QString Project(const QString& Name)
  {
    CopyTree(Work.path() + QStringLiteral("/generated"), Work.path() + QLatin1Char('/') + Name);
    return Work.path() + QLatin1Char('/') + Name + QStringLiteral("/Bench.kov");
  }
  static QString Out(const QString& AppFile) { return QFileInfo(AppFile).absolutePath() + QStringLiteral("/compiled/"); }

  static TCompileRecord Build(const QString& AppFile, int Threads, const QString& CancelAt = QString())
  {
    return Compile(
        AppFile, Out(AppFile),
        [Threads](TCompilerModule& Compiler) {
          Compiler.SetThreadCount(Threads);
          Compiler.SetInCommandLineMode(true);
        },
        CancelAt);
  }

  TTempHome Home;
  QTemporaryDir Work;
};

TEST_F(CompilerThreadsTest, AllCoresGiveTheBytesAndEventsOfOneThread)
{
  const QString Sequential = Project(QStringLiteral("one"));
  const QString Parallel = Project(QStringLiteral("all"));
  for (const char* Run : {"cold", "warm"}) {
    SCOPED_TRACE(Run);
    const TCompileRecord One = Build(Sequential, 1);
    const TCompileRecord All = Build(Parallel, 8);
    ASSERT_TRUE(One.Success) << One.Errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(All.Success) << All.Errors.join(QLatin1Char('\n')).toStdString();
    // The paths in the messages differ by the project folder's name only.
    QStringList Events = All.Events;
    Events.replaceInStrings(QStringLiteral("/all/"), QStringLiteral("/one/"));
    EXPECT_EQ(FirstDifference(Events, One.Events), std::string());
    if (QLatin1String(Run) == QLatin1String("cold")) {
      EXPECT_GT(One.Details.size(), 6000) << "a detail per control and style";
    }

    for (const char* Folder : {"compiled", "__cache"}) {
      const auto Tree = QLatin1String(Folder) == QLatin1String("__cache") ? &CachedTree : &CompiledTree;
      const QMap<QString, QByteArray> Expected = Tree(QFileInfo(Sequential).absolutePath() + QLatin1Char('/') +
                                                      QLatin1String(Folder));
      const QMap<QString, QByteArray> Actual = Tree(QFileInfo(Parallel).absolutePath() + QLatin1Char('/') +
                                                    QLatin1String(Folder));
      EXPECT_EQ(Actual.keys(), Expected.keys()) << Folder;
      for (auto It = Expected.cbegin(); It != Expected.cend(); ++It)
        EXPECT_TRUE(Actual.value(It.key()) == It.value()) << Folder << "/" << It.key().toStdString();
    }
  }
}

TEST_F(CompilerThreadsTest, ACancelAmongTheViewsStopsBothAtTheSameUnit)
{
  const QString Sequential = Project(QStringLiteral("one"));
  const QString Parallel = Project(QStringLiteral("all"));
  const QString CancelAt = QStringLiteral("Preparing the \"View020\"");
  const TCompileRecord One = Build(Sequential, 1, CancelAt);
  const TCompileRecord All = Build(Parallel, 8, CancelAt);
  ASSERT_TRUE(One.Cancelled);
  ASSERT_TRUE(All.Cancelled);
  QStringList Events = All.Events;
  Events.replaceInStrings(QStringLiteral("/all/"), QStringLiteral("/one/"));
  EXPECT_EQ(FirstDifference(Events, One.Events), std::string());
  // The unit under way is finished, the next is not begun.
  EXPECT_TRUE(One.HasStatus(QStringLiteral("Writing the \"View020\" Javascript.")));
  EXPECT_FALSE(One.HasStatus(QStringLiteral("Preparing the \"View021\"")));
  // The units after it may already be cached aside (their texts whole and
  // current): once both have compiled everything, their apps are the same.
  for (int Round = 0; Round < 2; ++Round) {
    ASSERT_TRUE(Build(Sequential, 1).Success);
    ASSERT_TRUE(Build(Parallel, 8).Success);
  }
  EXPECT_TRUE(CompiledTree(Out(Parallel)) == CompiledTree(Out(Sequential)));
}

// The bundled example with every platform on: its splash screens and icon
// sets are made ahead on all cores and reported one by one, as one thread
// makes and reports them.
TEST_F(CompilerThreadsTest, SplashScreensAndIconsMadeOnAllCoresAreThoseOfOneThread)
{
  const auto Example = [this](const QString& Name) -> QString {
    CopyTree(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"), Work.path() + QLatin1Char('/') + Name);
    return Work.path() + QLatin1Char('/') + Name + QStringLiteral("/Hello.kov");
  };
  const QString Sequential = Example(QStringLiteral("one"));
  const QString Parallel = Example(QStringLiteral("all"));
  const TCompileRecord One = Build(Sequential, 1);
  const TCompileRecord All = Build(Parallel, 8);
  ASSERT_TRUE(One.Success) << One.Errors.join(QLatin1Char('\n')).toStdString();
  QStringList Events = All.Events;
  Events.replaceInStrings(QStringLiteral("/all/"), QStringLiteral("/one/"));
  EXPECT_EQ(FirstDifference(Events, One.Events), std::string());
  EXPECT_GE(One.Details.filter(QStringLiteral("app splash.")).size(), 28);
  const QMap<QString, QByteArray> Expected = CompiledTree(Out(Sequential) + QStringLiteral("cordova/res"));
  EXPECT_GT(Expected.size(), 50) << "icons, splash screens and their markers";
  EXPECT_TRUE(CompiledTree(Out(Parallel) + QStringLiteral("cordova/res")) == Expected);

  // A cancel among the light splash screens stops both at the same picture,
  // and forgets the markers: the next compile converts the sets again.
  const QString CancelAt = QStringLiteral("Preparing the \"ios/Default@2x~iphone~anyany.png\" app splash.");
  for (const QString& AppFile : {Sequential, Parallel})
    ASSERT_TRUE(QDir(Out(AppFile) + QStringLiteral("cordova/res")).removeRecursively());
  const TCompileRecord CancelledOne = Build(Sequential, 1, CancelAt);
  const TCompileRecord CancelledAll = Build(Parallel, 8, CancelAt);
  ASSERT_TRUE(CancelledOne.Cancelled);
  Events = CancelledAll.Events;
  Events.replaceInStrings(QStringLiteral("/all/"), QStringLiteral("/one/"));
  EXPECT_EQ(FirstDifference(Events, CancelledOne.Events), std::string());
  // The conversion under way ends its pictures; the next never begins.
  EXPECT_FALSE(CancelledOne.HasStatus(QStringLiteral("Preparing the app dark splash screens")));
  for (const QString& AppFile : {Sequential, Parallel}) {
    EXPECT_FALSE(QFileInfo::exists(Out(AppFile) + QStringLiteral("cordova/res/splash.png")));
    EXPECT_FALSE(QFileInfo::exists(Out(AppFile) + QStringLiteral("cordova/res/dark_splash.png")));
  }
  EXPECT_TRUE(Build(Parallel, 8).HasStatus(QStringLiteral("Preparing the \"ios/Default@2x~iphone~anyany~dark.png\" app splash.")));
}

} // namespace OWN
} // namespace
