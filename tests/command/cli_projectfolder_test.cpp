// VantaroCLI and what it finds and leaves in a project folder: cache entries
// it must never read, a second compile of the same project at once, what a
// killed compile leaves, a cache /fresh cannot remove, a full disk, and names
// too long for their cache files.
#include "command/clitesting.h"
#include "shared/compilertesting.h"
#include "shared/fileidentity.h"
#include "shared/sysutils.h"
#include "support/foreignentries.h"
#include "support/generatorseeds.h"
#include "support/immutable.h"
#include "support/temphome.h"
#include "support/testfiles.h"
#include "support/hangguard.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

// A whole folder tree as it stands, links and times included.
void CopyFolder(const QString& From, const QString& To)
{
  QProcess Cp;
  Cp.start(U("cp"), {U("-a"), From, To});
  ASSERT_TRUE(Cp.waitForFinished(Vantaro::Tests::HangGuardMs) && Cp.exitCode() == 0) << Cp.readAllStandardError().toStdString();
}

// The files below Dir that hold Bytes.
QStringList FilesContaining(const QString& Dir, const QByteArray& Bytes)
{
  QStringList Found;
  QDirIterator It(Dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString Path = It.next();
    if (ReadBytes(Path).contains(Bytes))
      Found.append(Path);
  }
  return Found;
}

// The files below Dir (links not followed) named like the temporary files
// of a write, sorted.
QStringList TemporaryFilesUnder(const QString& Dir)
{
  QStringList Found;
  QDirIterator It(Dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString Path = It.next();
    if (TSysUtils::IsTemporaryFileName(It.fileName()))
      Found.append(Path);
  }
  Found.sort();
  return Found;
}

// A compiled app.js as any two compiles of one project write it, fragments
// from the cache or made afresh: without its empty lines and the commas at
// the ends of lines (a fragment read back from the cache ends with a line
// break, which keeps the comma after a view's last control), and without
// the random part of the names each control made afresh gets.
QString Comparable(const QByteArray& Script)
{
  static const QRegularExpression RandomPart(U("(name: \"[^\"]*-)[a-z0-9]{10}\""));
  QStringList Lines;
  for (QString Line : QString::fromUtf8(Script).split(QRegularExpression(U("\r\n|\r|\n")))) {
    if (Line.endsWith(QLatin1Char(',')))
      Line.chop(1);
    if (!Line.trimmed().isEmpty())
      Lines.append(Line.replace(RandomPart, U("\\1#\"")));
  }
  return Lines.join(QLatin1Char('\n'));
}

// A compile that failed saying Says.
void ExpectFailureSaying(const TRun& Run, const QString& Says)
{
  ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
  EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
  ExpectOutcome(Run, U("Failed."));
  EXPECT_TRUE(TimedTexts(Run).contains(Says)) << Says.toStdString() << "\n" << Describe(Run).toStdString();
}

const QString BusyMessage = U("The project is being compiled by another process.");

// A copy of the example compiled once: the reference every later compile
// of a copy is held to.
class CliProjectFolder : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FDir.isValid());
    FProject = CopyExample(FDir.path() + U("/Hello"));
    QElapsedTimer Clock;
    Clock.start();
    ExpectSuccess(RunCli({FProject}));
    FColdMs = Clock.elapsed();
    FAppJs = Comparable(ReadBytes(Output(FProject) + U("www/app/scripts/app.js")));
    FSharedCss = ReadBytes(Output(FProject) + U("www/app/styles/shared.css"));
    ASSERT_FALSE(FAppJs.isEmpty());
  }

  static QString FolderOf(const QString& Project) { return QFileInfo(Project).absolutePath() + QLatin1Char('/'); }
  static QString Output(const QString& Project) { return FolderOf(Project) + U("compiled/"); }

  // A copy of the compiled example folder under Name; its project file.
  QString CopyOfCompiled(const QString& Name)
  {
    const QString To = FDir.path() + QLatin1Char('/') + Name;
    CopyFolder(FolderOf(FProject), To);
    return To + U("/Hello.kov");
  }

  // The output of Project is the example's whole app, once.
  void ExpectTheWholeApp(const QString& Project)
  {
    EXPECT_EQ(Comparable(ReadBytes(Output(Project) + U("www/app/scripts/app.js"))), FAppJs);
    EXPECT_EQ(ReadBytes(Output(Project) + U("www/app/styles/shared.css")), FSharedCss)
        << "the app style is appended once";
  }

  // Adds a before-build command to Project that waits until the file Go
  // exists: a compile that holds its project for as long as a test wants.
  static void WaitBeforeBuilding(const QString& Project, const QString& Go)
  {
    ReplaceInFile(Project, "<App>",
              "<App><BeforeBuild>/bin/sh -c 'while [ ! -e \"" + QFile::encodeName(Go) +
                  "\" ]; do sleep 0.05; done'</BeforeBuild>");
  }

  TTempHome FHome;
  QTemporaryDir FDir;
  QString FProject;
  qint64 FColdMs = 0;
  QString FAppJs;
  QByteArray FSharedCss;
};

TEST_F(CliProjectFolder, CacheEntriesThatAreNoRegularFilesOfTheirOwnAreNeverReadGenerated)
{
  // A project from a zip or a checkout may carry, in place of a cache file,
  // a link to any file the user can read (a private key): its bytes were
  // published inside app.js. Each case puts foreign entries of every kind in
  // place of a few cache files of a compiled copy and compiles it again.
  const QString Secret = FDir.path() + U("/private/id_key");
  const QByteArray Marker = "PRIVATE-KEY-36B-" + QByteArray::number(QRandomGenerator::global()->generate());
  WriteBytes(Secret, "-----BEGIN " + Marker + "-----\n");
  QStringList CacheFiles = QDir(FolderOf(FProject) + U("__cache")).entryList(QDir::Files);
  CacheFiles.sort();
  ASSERT_GT(CacheFiles.size(), 20);

  for (const quint32 Seed : GeneratorSeeds(36002)) {
    QRandomGenerator Random(Seed);
    for (int Case = 0; Case < 6; ++Case) {
      const QString Project = CopyOfCompiled(U("case-%1-%2").arg(Seed).arg(Case));
      const QString Cache = FolderOf(Project) + U("__cache/");
      QStringList Replaced;
      std::string Trace = "seed " + std::to_string(Seed) + ", case " + std::to_string(Case) + ":";
      for (int N = 1 + int(Random.bounded(3u)); N > 0; --N) {
        const QString Name = CacheFiles.at(int(Random.bounded(uint(CacheFiles.size()))));
        if (Replaced.contains(Name))
          continue;
        const TForeignEntry& Entry = ForeignEntries[Random.bounded(uint(std::size(ForeignEntries)))];
        ASSERT_TRUE(QFile::remove(Cache + Name));
        ASSERT_TRUE(Entry.Put(Cache + Name, Secret)) << Entry.Kind;
        Replaced.append(Name);
        Trace += " " + Name.toStdString() + " is " + Entry.Kind + ";";
      }
      // A control's files are looked at only when its view is compiled
      // again: as when the view was edited, its own files go.
      for (const QString& Name : Replaced) {
        const qsizetype Dash = Name.indexOf(QLatin1Char('-'));
        for (const char* Kind : {"_view.js", "_fixed.css", "_scaled.css"})
          if (Dash > 0 && !Replaced.contains(Name.left(Dash) + U(Kind)))
            QFile::remove(Cache + Name.left(Dash) + U(Kind));
      }
      SCOPED_TRACE(Trace);

      ExpectSuccess(RunCli({Project}));
      EXPECT_EQ(FilesContaining(Output(Project), Marker), QStringList());
      ExpectTheWholeApp(Project);
      for (const QString& Name : Replaced) {
        struct stat Info;
        ASSERT_EQ(::lstat(QFile::encodeName(Cache + Name).constData(), &Info), 0) << Name.toStdString();
        EXPECT_TRUE(S_ISREG(Info.st_mode) && Info.st_nlink == 1) << Name.toStdString() << " was not replaced";
      }
      EXPECT_TRUE(ReadBytes(Secret).contains(Marker));
      EXPECT_EQ(TemporaryFilesUnder(FolderOf(Project)), QStringList());
      QDir(FolderOf(Project)).removeRecursively();
    }
  }

  // The cache's stamp, which the compile reads before any step, as every
  // kind of entry: it names no owner, so the cache starts afresh; a link
  // there failed the compile, and a second name of the secret showed the
  // secret in the message about the cache's owner.
  for (const TForeignEntry& Entry : ForeignEntries) {
    SCOPED_TRACE(std::string("@project.txt is ") + Entry.Kind);
    const QString Project = CopyOfCompiled(U("stamp"));
    const QString Stamp = FolderOf(Project) + U("__cache/@project.txt");
    ASSERT_TRUE(QFile::remove(Stamp));
    ASSERT_TRUE(Entry.Put(Stamp, Secret));
    const TRun Run = RunCli({Project});
    ExpectSuccess(Run);
    EXPECT_FALSE(Run.Out.contains(QString::fromLatin1(Marker))) << Describe(Run).toStdString();
    ExpectTheWholeApp(Project);
    struct stat Info;
    ASSERT_EQ(::lstat(QFile::encodeName(Stamp).constData(), &Info), 0);
    EXPECT_TRUE(S_ISREG(Info.st_mode) && Info.st_nlink == 1);
    EXPECT_EQ(ReadBytes(Stamp).trimmed().right(9), QByteArray("Hello.kov"));
    EXPECT_TRUE(ReadBytes(Secret).contains(Marker));
    QDir(FolderOf(Project)).removeRecursively();
  }
}

TEST_F(CliProjectFolder, ASecondCompileOfTheProjectSaysItIsBusyAndTouchesNothing)
{
  const QString Go = FDir.path() + U("/go");
  WaitBeforeBuilding(FProject, Go);
  const QStringList CacheBefore = QDir(FolderOf(FProject) + U("__cache")).entryList(QDir::Files);
  const std::unique_ptr<QProcess> First = StartProgram(StagedCliPath(), {FProject});
  ASSERT_TRUE(First);
  // Its before-build command runs: the project is held.
  QString Said;
  while (!Said.contains(U("Launching before build configured executable"))) {
    ASSERT_TRUE(First->waitForReadyRead(Vantaro::Tests::HangGuardMs)) << Said.toStdString();
    Said += QString::fromUtf8(First->readAllStandardOutput());
  }

  // The second asks for a fresh cache, which must not be removed under the
  // first; it fails at once, whatever its switches.
  for (const QStringList& Switches : {QStringList{U("/fresh")}, QStringList{U("/minimize"), U("/debug")}}) {
    const TRun Second = RunCli(QStringList{FProject} + Switches);
    ExpectFailureSaying(Second, BusyMessage);
    EXPECT_EQ(TimedTexts(Second), (QStringList{U("Compilation starts."), BusyMessage, U("Failed.")}));
    EXPECT_EQ(QDir(FolderOf(FProject) + U("__cache")).entryList(QDir::Files), CacheBefore);
  }

  WriteBytes(Go, "");
  TRun FirstRun = FinishRun(*First);
  SetOutput(FirstRun, Said + FirstRun.Out);
  ExpectSuccess(FirstRun);
  ExpectTheWholeApp(FProject);
  EXPECT_FALSE(QFileInfo::exists(FolderOf(FProject) + U("__compile.lock"))) << "the lock file goes with the lock";

  // Free again.
  ExpectSuccess(RunCli({FProject, U("/fresh")}));
  ExpectTheWholeApp(FProject);
}

TEST_F(CliProjectFolder, CompilesStartedTogetherNeverWriteAtOnceGenerated)
{
  // Two at once appended the app style to shared.css twice, or failed with
  // a missing app file: now one compiles and the other says so.
  for (const quint32 Seed : GeneratorSeeds(36003)) {
    QRandomGenerator Random(Seed);
    for (int Round = 0; Round < 4; ++Round) {
      SCOPED_TRACE("seed " + std::to_string(Seed) + ", round " + std::to_string(Round));
      std::vector<std::unique_ptr<QProcess>> Runs;
      for (int I = 0; I < 2; ++I) {
        QStringList Arguments{FProject};
        if (Random.bounded(3u) == 0)
          Arguments.append(U("/fresh"));
        Runs.push_back(StartProgram(StagedCliPath(), Arguments));
        ASSERT_TRUE(Runs.back());
        QThread::msleep(Random.bounded(40u));
      }
      int Succeeded = 0;
      for (const auto& Run : Runs) {
        const TRun Done = FinishRun(*Run);
        ASSERT_TRUE(Done.Finished) << Describe(Done).toStdString();
        if (Done.ExitCode == 0) {
          ExpectOutcome(Done, U("Success."));
          ++Succeeded;
        } else {
          ExpectFailureSaying(Done, BusyMessage);
          EXPECT_EQ(TimedTexts(Done).size(), 3) << "it did nothing else: " << Describe(Done).toStdString();
        }
      }
      EXPECT_GE(Succeeded, 1);
      ExpectTheWholeApp(FProject);
      EXPECT_EQ(ScriptsThatDoNotParse(Output(FProject)), QString());
    }
  }
}

TEST_F(CliProjectFolder, WhatKilledCompilesLeftIsGoneAfterTheNextGenerated)
{
  // Killed while writing, a compile left half of app.js as a hidden file in
  // the published folder, and no later compile removed it. Killed compiles
  // at random moments, and the leftovers such kills leave put in every
  // folder the compiler writes into: the next compile removes them, and
  // nothing else (neither files of such names in the platform tools' own
  // folders, nor names only like them).
  const QStringList Owned = {U("__cache/"),
                             U("compiled/"),
                             U("compiled/www/"),
                             U("compiled/www/app/scripts/"),
                             U("compiled/www/app/styles/"),
                             U("compiled/www/app/images/"),
                             U("compiled/cordova/"),
                             U("compiled/cordova/www/app/scripts/"),
                             U("compiled/cordova/res/icons/"),
                             U("compiled/capacitor/"),
                             U("compiled/capacitor/www/"),
                             U("compiled/capacitor/assets/")};
  const QStringList KeptFolders = {U("__cache/"), U("compiled/"), U("compiled/www/"), U("compiled/www/app/scripts/"),
                                   U("compiled/www/app/images/"), U("compiled/cordova/"), U("compiled/capacitor/")};
  const QStringList NotOwned = {U("compiled/cordova/node_modules/cordova/"), U("compiled/cordova/platforms/android/"),
                                U("compiled/capacitor/android/app/")};
  const QStringList Targets = {U("app.js"), U("index.html"), U("shared.css"), U("Main_view.js"),
                               U("Gallery-galleryTitle_scaled.css"), U("config.xml"), U("n\u00e4me with blanks.js"),
                               QString(120, QLatin1Char('x')) + U(".json")};
  for (const quint32 Seed : GeneratorSeeds(36004)) {
    QRandomGenerator Random(Seed);
    const QString Project = CopyOfCompiled(U("killed-%1").arg(Seed));
    const QString Folder = FolderOf(Project);
    std::string Trace = "seed " + std::to_string(Seed) + ":";
    for (int Kill = 0; Kill < 3; ++Kill) {
      // Into an empty folder (the longest compile), afresh, or again.
      QStringList Arguments{Project};
      const quint32 Kind = Random.bounded(3u);
      if (Kind == 0) {
        QDir(Folder + U("compiled")).removeRecursively();
        QDir(Folder + U("__cache")).removeRecursively();
      } else if (Kind == 1) {
        Arguments.append(U("/fresh"));
      }
      const std::unique_ptr<QProcess> Run = StartProgram(StagedCliPath(), Arguments);
      ASSERT_TRUE(Run);
      const quint32 After = Random.bounded(quint32(qMax<qint64>(FColdMs, 200)));
      Trace += std::string(Kind == 0 ? " cold" : Kind == 1 ? " fresh" : " again") + ", killed after " +
               std::to_string(After) + " ms;";
      Run->waitForFinished(int(After));
      Run->kill();
      Run->waitForFinished(Vantaro::Tests::HangGuardMs);
    }
    QStringList Planted, Kept;
    const auto Pick = [&Random](const QStringList& From) { return From.at(int(Random.bounded(uint(From.size())))); };
    for (int N = 0; N < 25; ++N) {
      const QString Name = U(".") + Pick(Targets) + U(".") + QString::number(Random.bounded(1u, 4194304u)) + U("-") +
                           QString::number(Random.bounded(1u, 4194304u)) + U(".tmp");
      const bool Ours = Random.bounded(4u) != 0;
      const QString Path = Folder + Pick(Ours ? Owned : NotOwned) + Name;
      WriteBytes(Path, "half of a file");
      (Ours ? Planted : Kept).append(Path);
      // A name one step away from the form is no leftover (in a folder the
      // compiler keeps: the platform projects' copies of www/ are made anew).
      const QString Near = Folder + Pick(KeptFolders) + (Random.bounded(2u) ? Name.mid(1) : Name + U(".bak"));
      WriteBytes(Near, "a file of the user's");
      Kept.append(Near);
    }
    SCOPED_TRACE(Trace);
    // Such leftovers come with the lock's file a killed run leaves (the
    // last run may have been killed before it took the lock, and the one
    // before it ended).
    if (!QFileInfo::exists(Folder + U("__compile.lock")))
      WriteBytes(Folder + U("__compile.lock"), "");

    ExpectSuccess(RunCli({Project}));
    for (const QString& Path : Planted)
      EXPECT_FALSE(QFileInfo::exists(Path)) << Path.toStdString();
    for (const QString& Path : Kept)
      EXPECT_TRUE(QFileInfo::exists(Path)) << Path.toStdString();
    QStringList NotOurs;
    for (const QString& Path : Kept)
      if (TSysUtils::IsTemporaryFileName(QFileInfo(Path).fileName()))
        NotOurs.append(QFileInfo(Path).filePath());
    NotOurs.sort();
    EXPECT_EQ(TemporaryFilesUnder(Folder), NotOurs);
    EXPECT_FALSE(QFileInfo::exists(Folder + U("__compile.lock")));
    ExpectTheWholeApp(Project);
    EXPECT_EQ(ScriptsThatDoNotParse(Output(Project)), QString());
    QDir(Folder).removeRecursively();
  }
}

TEST_F(CliProjectFolder, FreshThatCannotRemoveTheCacheSaysWhyAndCompilesNothing)
{
  const QString Cache = FolderOf(FProject) + U("__cache");
  const QString AppJs = Output(FProject) + U("www/app/scripts/app.js");
  const QDateTime Written = QFileInfo(AppJs).lastModified();
  {
    // A folder nobody may change, root included.
    TImmutable Locked(Cache);
    if (!Locked.Applied())
      GTEST_SKIP() << "chattr +i does not work on " << FDir.path().toStdString()
                   << ": no folder here resists its deletion by root";
    const TRun Run = RunCli({FProject, U("/fresh")});
    ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
    EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
    ExpectOutcome(Run, U("Failed."));
    const QStringList Texts = TimedTexts(Run);
    ASSERT_EQ(Texts.size(), 3) << Describe(Run).toStdString();
    const QString Says = Texts.at(1);
    EXPECT_TRUE(Says.startsWith(U("The compiler cache could not be removed: \"") + Cache + U("/")))
        << Says.toStdString();
    EXPECT_TRUE(Says.endsWith(U("\": ") + qt_error_string(EPERM))) << Says.toStdString();
    EXPECT_EQ(QFileInfo(AppJs).lastModified(), Written) << "nothing was compiled";
  }
  ExpectSuccess(RunCli({FProject, U("/fresh")}));
  ExpectTheWholeApp(FProject);
}

TEST_F(CliProjectFolder, AFullDiskSaysTheFileAndTheSystemsReason)
{
  // The compile on a small file system of its own, mounted in a mount
  // namespace of a shell that ends with the test: once into a new output
  // folder, once over the output of an earlier compile.
  QProcess Probe;
  Probe.start(U("unshare"), {U("--mount"), U("--propagation"), U("private"), U("true")});
  if (!Probe.waitForFinished(Vantaro::Tests::HangGuardMs) || Probe.exitCode() != 0)
    GTEST_SKIP() << "no mount namespace may be made here (it needs CAP_SYS_ADMIN): no small file system can be "
                    "mounted to fill";
  const QString Pristine = QFileInfo(CopyExample(FDir.path() + U("/Pristine"))).absolutePath();
  const QString Disk = FDir.path() + U("/disk");
  QDir().mkpath(Disk);
  const QString Script = FDir.path() + U("/full.sh");
  WriteBytes(Script, "set -u\n"
                    "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 90\n"
                    "cp -r \"$2\" \"$1/New\" || exit 93\n"
                    "\"$3\" \"$1/New/Hello.kov\" </dev/null >\"$4/new.txt\" 2>&1; echo $? >\"$4/new.rc\"\n"
                    "rm -rf \"$1/New\"\n"
                    "mount -o remount,size=64m \"$1\" || exit 91\n"
                    "cp -r \"$2\" \"$1/Old\" || exit 93\n"
                    "\"$3\" \"$1/Old/Hello.kov\" </dev/null >\"$4/first.txt\" 2>&1 || exit 92\n"
                    "cat /dev/zero >\"$1/filler\" 2>/dev/null\n"
                    "\"$3\" \"$1/Old/Hello.kov\" </dev/null >\"$4/old.txt\" 2>&1; echo $? >\"$4/old.rc\"\n");
  QProcess Shell;
  Shell.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  Shell.start(U("unshare"), {U("--mount"), U("--propagation"), U("private"), U("sh"), Script, Disk, Pristine,
                             StagedCliPath(), FDir.path()});
  ASSERT_TRUE(Shell.waitForFinished(Vantaro::Tests::HangGuardMs));
  if (Shell.exitCode() == 90 || Shell.exitCode() == 91)
    GTEST_SKIP() << "a small file system cannot be mounted here: " << Shell.readAllStandardError().toStdString();
  ASSERT_EQ(Shell.exitCode(), 0) << Shell.readAllStandardError().toStdString()
                                 << QString::fromUtf8(ReadBytes(FDir.path() + U("/first.txt"))).toStdString();

  for (const char* Name : {"new", "old"}) {
    SCOPED_TRACE(Name);
    TRun Run;
    Run.Finished = true;
    Run.ExitCode = ReadBytes(FDir.path() + U("/") + U(Name) + U(".rc")).trimmed().toInt();
    SetOutput(Run, QString::fromUtf8(ReadBytes(FDir.path() + U("/") + U(Name) + U(".txt"))));
    EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
    ExpectOutcome(Run, U("Failed."));
    // "Error: can't copy the app template to "<file of the output>": No space left on device"
    const QString Prefix = U("Error: can't copy the app template to \"") + Disk + U("/") +
                           (QLatin1String(Name) == QLatin1String("new") ? U("New") : U("Old")) + U("/compiled/");
    const QStringList Says = TimedTexts(Run).filter(U("Error:"));
    ASSERT_EQ(Says.size(), 1) << Describe(Run).toStdString();
    EXPECT_TRUE(Says.first().startsWith(Prefix)) << Says.first().toStdString();
    EXPECT_TRUE(Says.first().endsWith(U("\": ") + qt_error_string(ENOSPC))) << Says.first().toStdString();
  }
}

TEST_F(CliProjectFolder, NamesTooLongForTheirCacheFilesAreNamedWithTheirLimitGenerated)
{
  // A valid name stands in its cache file names as it is; one too long for
  // a file name ended in "File name too long" with no verdict. Names of
  // every script on both sides of the limit: a name that fits compiles
  // under its name, one that does not is named with its limit and left out.
  const long NameMax = ::pathconf(QFile::encodeName(FDir.path()).constData(), _PC_NAME_MAX);
  ASSERT_GT(NameMax, 40);
  // Letters of one, two and three bytes in UTF-8.
  const QStringList Letters = {U("a"), U("\u00e9"), U("\u540d")};
  // Names of Bytes bytes or a little less, of one letter repeated after a
  // leading one: an identifier in every case.
  const auto NameOf = [&](const char* Lead, const QString& Letter, long Bytes) {
    QString Name = U(Lead);
    while (QFile::encodeName(Name + Letter).size() <= Bytes)
      Name += Letter;
    return Name;
  };
  const QString Views = U("/__project/views/");
  for (const quint32 Seed : GeneratorSeeds(36005)) {
    QRandomGenerator Random(Seed);
    for (int Case = 0; Case < 3; ++Case) {
      const QString Letter = Letters.at(int(Random.bounded(uint(Letters.size()))));
      const auto Near = [&](long Limit) { return Limit - 3 + long(Random.bounded(7u)); };
      // A function; a view without controls; a control in a view whose
      // name leaves it room or almost none.
      const QString Function = NameOf("f", Letter, Near(NameMax - 12));
      const QString View = NameOf("V", U("v"), Near(NameMax - 11));
      const QString Holder = NameOf("H", U("h"), long(Random.bounded(1u, uint(NameMax - 24))));
      const QString Control = NameOf("c", Letter, Near(NameMax - 12 - QFile::encodeName(Holder).size()));
      SCOPED_TRACE("seed " + std::to_string(Seed) + ", case " + std::to_string(Case) + ": function " +
                   Function.toStdString() + ", view " + View.toStdString() + ", control " + Control.toStdString() +
                   " in " + Holder.toStdString());

      const QString Project = CopyOfCompiled(U("names-%1-%2").arg(Seed).arg(Case));
      const QString Folder = FolderOf(Project);
      ReplaceInFile(Project, "<Functions>",
                "<Functions><Function><Name>" + Function.toUtf8() +
                    "</Name><Code><![CDATA[      return 1;]]></Code></Function>");
      ReplaceInFile(Project, "<Views>",
                "<Views><View Name=\"" + View.toUtf8() + "\" /><View Name=\"" + Holder.toUtf8() + "\" />");
      WriteBytes(Folder + Views + View + U(".xml"),
                "<Vantaro><View><Name>" + View.toUtf8() + "</Name><Controls /></View></Vantaro>");
      WriteBytes(Folder + Views + Holder + U(".xml"),
                "<Vantaro><View><Name>" + Holder.toUtf8() + "</Name><Controls><Control Role=\"1010\"><Name>" +
                    Control.toUtf8() + "</Name></Control></Controls></View></Vantaro>");

      const qsizetype FunctionBytes = QFile::encodeName(Function).size();
      const qsizetype ViewBytes = QFile::encodeName(View).size();
      const qsizetype PairBytes = QFile::encodeName(Holder + Control).size();
      const QStringList Problems = [&] {
        QStringList Says;
        if (FunctionBytes > NameMax - 12)
          Says.append(U("The name \"%1\" is too long for its cache file: at most %2 bytes in UTF-8, and it has %3.")
                          .arg(Function)
                          .arg(NameMax - 12)
                          .arg(FunctionBytes));
        if (ViewBytes > NameMax - 11)
          Says.append(U("The name \"%1\" is too long for its cache files: at most %2 bytes in UTF-8, and it has %3. "
                        "The view is left out.")
                          .arg(View)
                          .arg(NameMax - 11)
                          .arg(ViewBytes));
        if (PairBytes > NameMax - 12)
          Says.append(U("The names of \"%1\" and its control \"%2\" are too long for the control's cache files: at "
                        "most %3 bytes in UTF-8 together, and they have %4. The control is left out.")
                          .arg(Holder, Control)
                          .arg(NameMax - 12)
                          .arg(PairBytes));
        return Says;
      }();

      const TRun Run = RunCli({Project});
      ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
      EXPECT_TRUE(Run.Err.isEmpty()) << Describe(Run).toStdString();
      if (Problems.isEmpty()) {
        ExpectSuccess(Run);
        const QByteArray AppJs = ReadBytes(Output(Project) + U("www/app/scripts/app.js"));
        EXPECT_TRUE(AppJs.contains(QByteArray("    " + Function.toUtf8() + "(")));
        EXPECT_TRUE(AppJs.contains(QByteArray("const " + View.toUtf8() + " = {")));
        EXPECT_TRUE(AppJs.contains(QByteArray(Control.toUtf8() + ": {")));
      } else {
        EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
        ExpectOutcome(Run, U("Failed."));
        // A function name stops the compile after its step, before the
        // units; each unit and control name is reported by its own step.
        const QStringList Texts = TimedTexts(Run);
        EXPECT_TRUE(Texts.contains(Problems.first())) << Problems.first().toStdString() << "\n"
                                                      << Describe(Run).toStdString();
        if (FunctionBytes <= NameMax - 12) {
          for (const QString& Says : Problems)
            EXPECT_TRUE(Texts.contains(Says)) << Says.toStdString();
        }
      }
      QDir(Folder).removeRecursively();
    }
  }
}

TEST_F(CliProjectFolder, LinksAtTheCacheOrTheOutputAreRefusedAndNothingElsewhereChanges)
{
  // A zip or a checkout may carry such links: compiled/capacitor -> ~
  // deleted ~/www, compiled as a link received the whole output. The
  // outside folder holds what the compile would delete or sweep there.
  const char* const Links[] = {"compiled",          "compiled/www",         "compiled/www/app/scripts",
                               "compiled/cordova",  "compiled/cordova/www", "compiled/cordova/res",
                               "compiled/capacitor", "compiled/capacitor/www", "compiled/capacitor/assets",
                               "__cache"};
  for (const char* Link : Links) {
    SCOPED_TRACE(Link);
    const QString Project = CopyOfCompiled(U("linked"));
    const QString At = FolderOf(Project) + U(Link);
    const QString Outside = FDir.path() + U("/outside");
    ASSERT_TRUE(QDir().rename(At, Outside));
    WriteBytes(Outside + U("/www/precious.txt"), "kept");
    WriteBytes(Outside + U("/.app.js.123-456.tmp"), "named like a leftover");
    ASSERT_TRUE(QFile::link(Outside, At));
    // After a killed run, which left the lock's file: this compile sweeps.
    WriteBytes(FolderOf(Project) + U("__compile.lock"), "");
    const QMap<QString, QByteArray> Before = FileContents(Outside);

    const TRun Run = RunCli({Project});
    OWN::ExpectFailureSaying(Run, U("\"%1\" is a link to another place, and a compile writes only inside the project "
                               "folder: replace the link by a real folder.")
                                 .arg(At));
    EXPECT_EQ(FileContents(Outside), Before);
    EXPECT_TRUE(QFileInfo(At).isSymLink());

    QDir(FolderOf(Project)).removeRecursively();
    QDir(Outside).removeRecursively();
  }
}

TEST_F(CliProjectFolder, ACacheFolderSwappedForALinkDuringACompileFeedsNothingIn)
{
  // Another program moves the cache folder aside while a warm compile runs
  // and puts a link in its place, to a folder of fragments of the very
  // sources the compile reads, each with text of its own: read by path, that
  // text was published in the app's scripts and style sheets, and copied
  // into the project's cache, which every later compile published again.
  const QString Project = CopyOfCompiled(U("swapped"));
  // A copy's files are new files: its first compile makes every fragment.
  ExpectSuccess(RunCli({Project}));
  const QString Cache = FolderOf(Project) + U("__cache");
  const QString Outside = FDir.path() + U("/outside-cache");
  const QByteArray Planted = "/* PLANTED-BESIDE-THE-CACHE */\r\n";
  OWN::CopyFolder(Cache, Outside);
  for (const QString& Name : QDir(Outside).entryList(QDir::Files))
    if (Name.endsWith(U(".js")) || Name.endsWith(U(".css")))
      WriteBytes(Outside + QLatin1Char('/') + Name, ReadBytes(Outside + QLatin1Char('/') + Name) + Planted);
  const QMap<QString, QByteArray> Before = FileContents(Outside);
  // Held after the functions' fragments were read from the cache, before
  // any frame's or view's.
  const TRun Swapped = RunCliPausing({Project}, U("Preparing the app frames"), [&] {
    ASSERT_TRUE(QDir().rename(Cache, Cache + U(".moved")));
    ASSERT_TRUE(QFile::link(Outside, Cache));
  });
  ASSERT_TRUE(Swapped.Finished) << Describe(Swapped).toStdString();
  EXPECT_TRUE(Swapped.Out.contains(U("Skipping unmodified \"Main\""))) << "the views' fragments were asked for";
  const auto Holding = [&Planted](const QString& Dir) {
    QStringList Found;
    QDirIterator It(Dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      if (!It.fileInfo().isSymLink() && ReadBytes(Path).contains(Planted.trimmed()))
        Found.append(Path);
    }
    return Found;
  };
  EXPECT_EQ(Holding(FolderOf(Project)).join(QLatin1Char('\n')).toStdString(), "") << Describe(Swapped).toStdString();
  EXPECT_EQ(FileContents(Outside), Before);
  if (Swapped.ExitCode == 0)
    ExpectTheWholeApp(Project);

  // The next compile meets the link itself: refused by name, and it reads
  // nothing through it either.
  const TRun Next = RunCli({Project});
  OWN::ExpectFailureSaying(Next, U("\"%1\" is a link to another place, and a compile writes only inside the project "
                              "folder: replace the link by a real folder.")
                                .arg(Cache));
  EXPECT_EQ(Holding(FolderOf(Project)).join(QLatin1Char('\n')).toStdString(), "");
  EXPECT_EQ(FileContents(Outside), Before);
  QDir(FolderOf(Project)).removeRecursively();
  QDir(Outside).removeRecursively();
}

TEST_F(CliProjectFolder, AFolderAtTheLocksNameKeepsEveryCompileOut)
{
  // A folder there let every compile run without the lock: two at once
  // wrote the app style into shared.css twice.
  const QString Lock = FolderOf(FProject) + U("__compile.lock");
  ASSERT_TRUE(QDir().mkpath(Lock));
  const QString Says =
      U("\"%1\" stands where the compile lock of the project must be, and it is no file: remove it.").arg(Lock);
  const QMap<QString, QByteArray> Before = FileContents(FolderOf(FProject));
  std::vector<std::unique_ptr<QProcess>> Runs;
  for (int I = 0; I < 2; ++I) {
    Runs.push_back(StartProgram(StagedCliPath(), {FProject}));
    ASSERT_TRUE(Runs.back());
  }
  for (const auto& Run : Runs) {
    const TRun Done = FinishRun(*Run);
    OWN::ExpectFailureSaying(Done, Says);
    EXPECT_EQ(TimedTexts(Done), (QStringList{U("Compilation starts."), Says, U("Failed.")}));
  }
  EXPECT_EQ(FileContents(FolderOf(FProject)), Before);

  ASSERT_TRUE(QDir().rmdir(Lock));
  ExpectSuccess(RunCli({FProject}));
  ExpectTheWholeApp(FProject);
}

TEST_F(CliProjectFolder, AGeneratedPictureIsKeptOnlyWhileItIsTheFileTheCompileMade)
{
  // Another program's file at the place of a picture the compile makes, of
  // the size and time of the one it replaced, or a second name of a picture
  // outside the project: it was kept, and copied into both platform
  // projects, even by /fresh. Each place of the table is one way a compile
  // decides to keep a picture.
  const QString Outside = FDir.path() + U("/outside/photo.png");
  const QByteArray OutsideBytes = PngOf(QColor(200, 10, 10), 48);
  WriteBytes(Outside, OutsideBytes);
  struct TPlace
  {
    const char* Path;
    bool SecondName;
  };
  const TPlace Places[] = {
    {"www/app/images/icon.png", false},                           // the web app's copy of the icon
    {"www/app/images/webappicon.png", true},                      // a manifest's icon
    {"cordova/res/icon.png", true},                               // Cordova's copy of the icon
    {"cordova/res/splash.png", false},                            // the copy of the splash source
    {"cordova/res/icons/android/mdpi.png", false},                // an icon of a set
    {"cordova/res/screens/ios/Default@2x~iphone~comany.png", true}, // a splash screen
    {"capacitor/res/icon.png", false},                            // Capacitor's copy of the icon
    {"capacitor/assets/icon-only.png", true},                     // the icon Capacitor's tool works from
    {"capacitor/assets/splash.png", false},                       // the splash Capacitor's tool works from
  };
  for (const bool Fresh : {false, true}) {
    SCOPED_TRACE(Fresh ? "with /fresh" : "without /fresh");
    const QString Project = CopyOfCompiled(U("planted"));
    const QString Out = Output(Project);
    QList<QByteArray> Planted;
    for (const TPlace& Place : Places) {
      const QString Path = Out + U(Place.Path);
      struct stat Made;
      ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Made), 0) << Place.Path;
      ASSERT_TRUE(QFile::remove(Path));
      if (Place.SecondName) {
        ASSERT_EQ(::link(QFile::encodeName(Outside).constData(), QFile::encodeName(Path).constData()), 0);
        continue;
      }
      // Other pixels in a file of the same size and time.
      QByteArray Bytes = PngOf(QColor(10, 200, 10), 48);
      Bytes.resize(qsizetype(Made.st_size), '\0');
      WriteBytes(Path, Bytes);
      const struct timespec Times[2] = {Made.st_atim, Made.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0), 0);
      Planted.append(Bytes);
    }
    Planted.append(OutsideBytes);

    ExpectSuccess(RunCli(Fresh ? QStringList{Project, U("/fresh")} : QStringList{Project}));
    for (const TPlace& Place : Places) {
      SCOPED_TRACE(Place.Path);
      struct stat Now;
      ASSERT_EQ(::lstat(QFile::encodeName(Out + U(Place.Path)).constData(), &Now), 0);
      EXPECT_TRUE(S_ISREG(Now.st_mode) && Now.st_nlink == 1);
    }
    // Nowhere in the output, the platforms' copies of www included.
    QDirIterator It(Out, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      EXPECT_FALSE(Planted.contains(ReadBytes(Path))) << Path.toStdString();
    }
    EXPECT_EQ(ReadBytes(Outside), OutsideBytes);
    struct stat Kept;
    ASSERT_EQ(::stat(QFile::encodeName(Outside).constData(), &Kept), 0);
    EXPECT_EQ(Kept.st_nlink, 1u);
    // The pictures made now are kept by the next compile.
    const TRun Again = RunCli({Project});
    ExpectSuccess(Again);
    EXPECT_TRUE(Again.Out.contains(U("Skipping unmodified app icon to be processed."))) << Describe(Again).toStdString();
    EXPECT_FALSE(Again.Out.contains(U("Preparing the \"android/mdpi.png\" app icon."))) << Describe(Again).toStdString();
    QDir(FolderOf(Project)).removeRecursively();
  }
}

TEST_F(CliProjectFolder, ACopysRecordNeverVouchesForASecondNameOfAFile)
{
  // The record of what a compile copied (__cache/@made.txt) names each copy
  // by its identity. A second name of a file outside put at a copy's
  // place, with the record rewritten to its identity (a hand, a sync tool,
  // a restore of the cache), was taken for the copy, and the app published
  // the outside file. A second name is refused as everywhere else.
  const QString Project = CopyOfCompiled(U("vouched"));
  ExpectSuccess(RunCli({Project}));
  const QString Records = FolderOf(Project) + U("__cache/@made.txt");
  QByteArray Text = ReadBytes(Records);
  QString Copy;
  QByteArray Recorded;
  for (const QByteArray& Line : Text.split('\n')) {
    const QList<QByteArray> Fields = Line.trimmed().split('\t');
    if (Fields.size() == 3 && Fields.at(1).endsWith("hello.css")) {
      Copy = QString::fromUtf8(QByteArray::fromPercentEncoding(Fields.at(1)));
      Recorded = Fields.at(0);
    }
  }
  ASSERT_FALSE(Copy.isEmpty()) << Text.toStdString();
  const QByteArray Source = ReadBytes(FolderOf(Project) + U("files/hello.css"));
  ASSERT_EQ(ReadBytes(Copy), Source);
  // The key a record keeps of the file at Path, taken as the compile takes
  // it of a file it wrote (through its handle, with the digest of its bytes
  // where the disk keeps no change time of its own). The forged record is
  // made by the identity's own writer, not by a copy of its format: a
  // forgery in an old format would be refused as unreadable, and the test
  // would pass whatever the compile made of a second name.
  const auto KeyOf = [](const QString& Path) { return IdentityAt(Path).Key(); };
  // The record as the compile wrote it names the copy by that key: a
  // forgery in its place is one the compile reads as it reads its own.
  ASSERT_EQ(Recorded, KeyOf(Copy)) << Text.toStdString();
  const QString Outside = FDir.path() + U("/outside.css");
  WriteBytes(Outside, "body { background: url(OUTSIDE_SECRET); }");
  ASSERT_TRUE(QFile::remove(Copy));
  ASSERT_EQ(::link(QFile::encodeName(Outside).constData(), QFile::encodeName(Copy).constData()), 0);
  // The identity of the second name as it stands now (the link moved its
  // change time).
  const QByteArray Forged = KeyOf(Copy);
  ASSERT_FALSE(Forged.isEmpty());
  QList<QByteArray> Lines = Text.split('\n');
  for (QByteArray& Line : Lines)
    if (Line.contains("hello.css\t"))
      Line = Forged + Line.mid(Line.indexOf('\t'));
  WriteBytes(Records, Lines.join('\n'));

  ExpectSuccess(RunCli({Project}));
  struct stat Now;
  ASSERT_EQ(::lstat(QFile::encodeName(Copy).constData(), &Now), 0);
  EXPECT_EQ(Now.st_nlink, 1u);
  EXPECT_EQ(ReadBytes(Copy), Source);
  EXPECT_EQ(ReadBytes(Outside), QByteArray("body { background: url(OUTSIDE_SECRET); }"));
}

TEST_F(CliProjectFolder, ACacheFolderThatLostItsStampKeepsWhatNoCompileWrote)
{
  // A compile killed before it stamped the cache left it without a stamp;
  // the user then kept a file of their own there. The next compile started
  // the cache afresh by removing the folder whole, and so did /fresh.
  for (const bool Fresh : {false, true}) {
    SCOPED_TRACE(Fresh ? "/fresh" : "a cache without its stamp");
    const QString Project = CopyOfCompiled(U("unstamped"));
    const QString Cache = FolderOf(Project) + U("__cache/");
    if (!Fresh) {
      ASSERT_TRUE(QFile::remove(Cache + U("@project.txt")));
    }
    const QStringList Theirs = {U("notes.txt"), U("Main_view.js.bak"), U("Main_view.js.1-2.tmp")};
    for (const QString& Name : Theirs)
      WriteBytes(Cache + Name, "the user's");
    ASSERT_TRUE(QDir().mkpath(Cache + U("drafts")));
    WriteBytes(Cache + U("drafts/Main_view.js"), "the user's");
    // A fragment of another compile, which must not be taken.
    QByteArray Fragment = ReadBytes(Cache + U("Main_view.js"));
    ASSERT_TRUE(Fragment.contains("Hello from Vantaro!"));
    // The user's copies of a fragment begin as the fragment does: only
    // their names are not the compile's.
    const QStringList Copies = {U("Main_view.js.orig"), U("Main_view.js.bak2"), U("Main_view copy.js"),
                                U("@made.txt.old")};
    for (const QString& Name : Copies)
      WriteBytes(Cache + Name, Fragment);
    WriteBytes(Cache + U("Main_view.js"), Fragment.replace("Hello from Vantaro!", "Not this project's"));

    const TRun Run = RunCli(Fresh ? QStringList{Project, U("/fresh")} : QStringList{Project});
    ExpectSuccess(Run);
    if (!Fresh) {
      EXPECT_TRUE(Run.Out.contains(U("The compiler cache belongs to no known project file: it is started afresh for "
                                     "\"Hello.kov\".")))
        << Describe(Run).toStdString();
    }
    for (const QString& Name : Theirs)
      EXPECT_EQ(ReadBytes(Cache + Name), QByteArray("the user's")) << Name.toStdString();
    for (const QString& Name : Copies)
      EXPECT_TRUE(ReadBytes(Cache + Name).contains("Hello from Vantaro!")) << Name.toStdString();
    EXPECT_EQ(ReadBytes(Cache + U("drafts/Main_view.js")), QByteArray("the user's"));
    ExpectTheWholeApp(Project);
    QDir(FolderOf(Project)).removeRecursively();
  }
}

TEST_F(CliProjectFolder, TheFirstCompileWritesWhatTheSecondAndAFreshOneWrite)
{
  // The platform projects copied www before its manifests and icons were
  // written, so only a second compile gave them a whole app; and fragments
  // read from the cache left empty lines where made ones did not.
  const QString Out = Output(FProject);
  for (const char* Platform : {"cordova/www/", "capacitor/www/"})
    for (const char* File : {"manifest.json", "manifest.webapp", "app/images/icon-192.png"})
      EXPECT_TRUE(QFileInfo(Out + U(Platform) + U(File)).isFile()) << Platform << File;
  const QMap<QString, QByteArray> First = FileContents(Out);

  ExpectSuccess(RunCli({FProject}));
  EXPECT_EQ(FileContents(Out), First);

  // A fresh compile draws new random parts for the names of frame controls,
  // and nothing else differs.
  ExpectSuccess(RunCli({FProject, U("/fresh")}));
  static const QRegularExpression RandomPart(U("(name: \"[^\"]*-)[a-z0-9]{10}\""));
  for (const char* File : {"www/app/scripts/app.js", "www/app/scripts/applangs.js", "www/app/styles/fixed.css",
                           "www/app/styles/scaled.css", "www/app/styles/shared.css"}) {
    SCOPED_TRACE(File);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(Out + U(File))).replace(RandomPart, U("\\1#\"")),
              QString::fromUtf8(First.value(U(File))).replace(RandomPart, U("\\1#\"")));
  }
}

TEST_F(CliProjectFolder, WhatStandsWhereTheCompileWritesOrReadsIsNamedForWhatItIs)
{
  // Each case in a compiled copy: what stands there, and what the run says
  // of it ("" for a run that replaces it and succeeds).
  const QString Outside = FDir.path() + U("/outside");
  WriteBytes(Outside + U("/extra.css"), ".outside { color: red; }");
  WriteBytes(Outside + U("/icon.png"), "not a picture the compile made");
  const QString Folder = U("\"%1\" is a folder where the compile writes a file: move the folder away.");
  const struct
  {
    const char* Name;
    const char* Place;
    // A folder, or a link to the file of that name in Outside.
    const char* LinkTo;
    QString Says;
  } Cases[] = {
    {"a folder at Capacitor's configuration", "compiled/capacitor/capacitor.config.json", "", Folder},
    {"a folder at a splash screen", "compiled/cordova/res/screens/ios/Default@2x~iphone~anyany.png", "",
     U("Error when saving the \"ios/Default@2x~iphone~anyany.png\" splash. ") + Folder},
    {"a link out at an app style sheet", "css/extra.css", "extra.css",
     U("\"%1\" is a link to a place outside the project folder, which a compile never reads: it is left out.")},
    {"a link at the icon of Capacitor's assets", "compiled/capacitor/assets/icon-only.png", "icon.png", QString()},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Project = CopyOfCompiled(U("placed"));
    const QString At = FolderOf(Project) + U(Case.Place);
    if (QLatin1String(Case.Place).startsWith(QLatin1String("css/")))
      ReplaceInFile(Project, "<Styles>", "<Styles><File Path=\"css/extra.css\" Query=\"\" />");
    QDir().mkpath(QFileInfo(At).absolutePath());
    QFile::remove(At);
    if (*Case.LinkTo)
      ASSERT_TRUE(QFile::link(Outside + U("/") + U(Case.LinkTo), At));
    else
      ASSERT_TRUE(QDir().mkpath(At + U("/kept")));
    const QMap<QString, QByteArray> Before = FileContents(Outside);

    const TRun Run = RunCli({Project});
    EXPECT_TRUE(Run.Err.isEmpty()) << Describe(Run).toStdString();
    if (Case.Says.isEmpty()) {
      ExpectSuccess(Run);
      EXPECT_FALSE(QFileInfo(At).isSymLink());
      EXPECT_TRUE(QFileInfo(At).isFile());
    } else {
      OWN::ExpectFailureSaying(Run, Case.Says.arg(At));
    }
    EXPECT_EQ(FileContents(Outside), Before);
    QDir(FolderOf(Project)).removeRecursively();
  }
}

TEST_F(CliProjectFolder, TheMinimizerReadsAndReplacesTheOutputOnlyThroughTheDoor)
{
  // Changed as /minimize starts: a link to the folder beside the copy at the
  // scripts' folder or at app.js, or another name of a file there at a style
  // sheet, is refused, naming it: the file's text was minified and written
  // into the app as the style sheet.
  const QString Outside = FDir.path() + U("/outside");
  WriteBytes(Outside + U("/app.js"), "// not the compiler's\n");
  WriteBytes(Outside + U("/fixed.css"), ".not-the-compilers { color: red; }\n");
  const struct
  {
    const char* Name;
    const char* Place;
    const char* To;
    bool Link;
    const char* Says;
  } Cases[] = {
    {"a link at the scripts' folder", "compiled/www/app/scripts", "", true,
     "\"%1\" is a link to another place, and a compile writes only inside the project folder: replace the link by "
     "a real folder."},
    {"a link at app.js", "compiled/www/app/scripts/app.js", "/app.js", true,
     "\"%1\" is a link to another place, and a compile reads its own files only inside the project folder: remove "
     "the link."},
    {"another name of an outside file at fixed.css", "compiled/www/app/styles/fixed.css", "/fixed.css", false,
     "\"%1\" is another name of a file that may lie outside the project folder, and a compile reads its own files "
     "only under their one name: remove it."},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Project = CopyOfCompiled(U("minimized"));
    const QString At = FolderOf(Project) + U(Case.Place);
    const QMap<QString, QByteArray> Before = FileContents(Outside);
    bool Changed = false;
    const TRun Run = RunCliPausing({Project, U("/minimize")}, U("Preparing to minimize app CSS and JS code."), [&] {
      if (QFileInfo(At).isDir())
        QDir(At).removeRecursively();
      else
        QFile::remove(At);
      Changed = Case.Link ? QFile::link(Outside + U(Case.To), At)
                          : ::link(QFile::encodeName(Outside + U(Case.To)).constData(),
                                   QFile::encodeName(At).constData()) == 0;
    });
    ASSERT_TRUE(Changed) << Describe(Run).toStdString();
    EXPECT_EQ(FileContents(Outside), Before);
    EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
    ExpectOutcome(Run, U("Failed."));
    EXPECT_TRUE(Run.Out.contains(U(Case.Says).arg(At))) << Describe(Run).toStdString();
    // Nothing of the outside text anywhere else in the project.
    for (const QByteArray& Text : {QByteArray("not the compiler's"), QByteArray("not-the-compilers")})
      for (const QString& Holding : OWN::FilesContaining(FolderOf(Project), Text))
        EXPECT_EQ(QDir::cleanPath(Holding), QDir::cleanPath(At)) << Text.toStdString();
    // Left as it stands: neither followed nor written, nor filled with
    // what it names.
    if (Case.Link)
      EXPECT_TRUE(QFileInfo(At).isSymLink());
    else
      EXPECT_EQ(ReadBytes(At), ReadBytes(Outside + U(Case.To)));
    QDir(FolderOf(Project)).removeRecursively();
  }
}

TEST_F(CliProjectFolder, AProjectAtAPathOfFourThousandBytesCompilesWhole)
{
  // The project file's path is 4,050 bytes: the files of www lie deeper
  // than a path of one call reaches (4,096 bytes), vue-router among them,
  // and every platform's copy of www must hold them all.
  QString Deep = FDir.path();
  while (QFile::encodeName(Deep).size() + 201 + int(std::strlen("/Hello.kov")) <= 4050)
    Deep += U("/") + QString(200, QLatin1Char('p'));
  Deep += U("/") + QString(4050 - int(std::strlen("/Hello.kov")) - QFile::encodeName(Deep).size() - 1, QLatin1Char('q'));
  ASSERT_TRUE(QDir().mkpath(Deep));
  const QString Project = CopyExample(Deep);
  ASSERT_EQ(QFile::encodeName(Project).size(), 4050);

  ExpectSuccess(RunCli({Project}));
  // Listed from inside the output, by paths relative to it.
  const auto Files = [&Deep](const char* Folder) {
    QProcess Find;
    Find.setWorkingDirectory(Deep + U("/compiled"));
    Find.start(U("sh"), {U("-c"), U("cd '%1' && find . -type f | sort").arg(U(Folder))});
    Find.waitForFinished(Vantaro::Tests::HangGuardMs);
    return QString::fromUtf8(Find.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  };
  const QStringList Www = Files("www");
  ASSERT_TRUE(Www.contains(U("./app/scripts/app.js"))) << Www.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(std::any_of(Www.begin(), Www.end(), [](const QString& File) { return File.contains(U("vue-router")); }));
  for (const char* Platform : {"cordova/www", "capacitor/www"}) {
    SCOPED_TRACE(Platform);
    QStringList Copied = Files(Platform);
    // Cordova's copy links its own script and nothing else besides.
    Copied.removeAll(U("./cordova.js"));
    EXPECT_EQ(Copied, Www);
  }
  // Removed from inside: the temporary folder's removal goes by whole
  // paths, which end short of these.
  QProcess Remove;
  Remove.setWorkingDirectory(FDir.path());
  Remove.start(U("rm"), {U("-rf"), QFileInfo(Deep).absoluteFilePath().mid(FDir.path().size() + 1).section(QLatin1Char('/'), 0, 0)});
  Remove.waitForFinished(Vantaro::Tests::HangGuardMs);
}

TEST_F(CliProjectFolder, AnAppFolderOrFileThatCannotBeReadFailsTheCompileNamingIt)
{
  // Run as an owner without root's right to read every folder: a folder of
  // an app folder, and an app file, that their owner may not read.
  QProcess Probe;
  Probe.start(U("setpriv"), {U("--bounding-set=-dac_override,-dac_read_search"), U("true")});
  const bool Dropping = ::geteuid() == 0;
  if (Dropping && (!Probe.waitForFinished(Vantaro::Tests::HangGuardMs) || Probe.exitCode() != 0))
    GTEST_SKIP() << "setpriv cannot drop root's right to read every folder here";
  const QString Project = CopyOfCompiled(U("closed"));
  const QString Folder = FolderOf(Project);
  WriteBytes(Folder + U("shots/open.txt"), "open");
  WriteBytes(Folder + U("shots/closed/inside.txt"), "inside");
  WriteBytes(Folder + U("other/closed.txt"), "closed");
  ReplaceInFile(Project, "<Folders />", "<Folders><File Path=\"shots\" /></Folders>");
  ReplaceInFile(Project, "<Others />", "<Others><File Path=\"other/closed.txt\" /></Others>");
  ASSERT_EQ(::chmod(QFile::encodeName(Folder + U("shots/closed")).constData(), 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(Folder + U("other/closed.txt")).constData(), 0), 0);

  const TRun Run = Dropping ? RunProgram(U("setpriv"), {U("--bounding-set=-dac_override,-dac_read_search"),
                                                        StagedCliPath(), Project})
                            : RunCli({Project});
  ::chmod(QFile::encodeName(Folder + U("shots/closed")).constData(), 0755);
  ::chmod(QFile::encodeName(Folder + U("other/closed.txt")).constData(), 0644);
  ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
  EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
  ExpectOutcome(Run, U("Failed."));
  const QStringList Texts = TimedTexts(Run);
  // The sources named, not the places of their copies.
  EXPECT_TRUE(Texts.contains(U("Error: can't copy the app's \"%1shots\": %1shots/closed: %2")
                               .arg(Folder, qt_error_string(EACCES))))
    << Describe(Run).toStdString();
  EXPECT_TRUE(Texts.contains(U("Error: can't copy the app's \"%1other/closed.txt\": %1other/closed.txt: %2")
                               .arg(Folder, qt_error_string(EACCES))))
    << Describe(Run).toStdString();
  // What could be read is copied.
  EXPECT_EQ(ReadBytes(Output(Project) + U("www/app/files/shots/open.txt")), QByteArray("open"));
  QDir(Folder).removeRecursively();
}

TEST_F(CliProjectFolder, ASourceBehindALinkOutOfTheProjectIsRefusedNamingItAndNothingOfItIsPublished)
{
  // A zip or a checkout may carry a link where a source of the project
  // stands: the compile read the file it led to, and the app published its
  // text. Each case in a compiled copy, whose fragments of the views were
  // made of the files themselves: where the link stands, what it leads to
  // (a copy outside holding the secret, or, with Moved, the entry itself
  // moved out, whose files keep their identities), and where a link inside
  // the project leads instead (the compile goes on).
  const QByteArray Secret = "OUTSIDE_SECRET";
  const struct
  {
    const char* Name;
    const char* Place;
    bool Moved;
    const char* Inside;
  } Cases[] = {
    {"a view file", "__project/views/About.xml", false, ""},
    {"the views folder", "__project/views", false, ""},
    {"the views folder moved out", "__project/views", true, ""},
    {"the project's folder", "__project", false, ""},
    {"the project file", "Hello.kov", false, ""},
    {"the views folder inside the project", "__project/views", false, "views-kept"},
    {"a view file inside the project", "__project/views/About.xml", false, "kept/About.xml"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Project = CopyOfCompiled(U("linked-source"));
    const QString Folder = FolderOf(Project);
    const QString At = Folder + U(Case.Place);
    const QString Outside = FDir.path() + U("/outside-source");
    // A copy's files are new files: compiled once, its fragments are made
    // of them.
    if (Case.Moved)
      ExpectSuccess(RunCli({Project}));
    const QString Target =
      *Case.Inside ? QString(Folder + U(Case.Inside)) : QString(Outside + U("/") + QFileInfo(At).fileName());
    QDir().mkpath(QFileInfo(Target).absolutePath());
    if (Case.Moved || *Case.Inside) {
      ASSERT_TRUE(QDir().rename(At, Target));
    } else {
      OWN::CopyFolder(At, Target);
      // The secret in a text every compile of the copy puts into the app:
      // the app's name, or the title of the view About.
      const bool ProjectFile = QFileInfo(Target).suffix() == U("kov");
      const QByteArray Text = ProjectFile ? QByteArray("<Name>Hello</Name>") : QByteArray("About this app");
      const QByteArray Planted = ProjectFile ? QByteArray("<Name>" + Secret + "</Name>") : Secret;
      for (const QString& File : QFileInfo(Target).isDir() ? OWN::FilesContaining(Target, Text) : QStringList{Target})
        ReplaceInFile(File, Text, Planted);
      if (QFileInfo(At).isDir())
        QDir(At).removeRecursively();
      else
        QFile::remove(At);
    }
    ASSERT_TRUE(QFile::link(Target, At));
    const QMap<QString, QByteArray> Before = FileContents(Outside);

    const TRun Run = RunCli({Project});
    if (*Case.Inside) {
      ExpectSuccess(Run);
      ExpectTheWholeApp(Project);
    } else {
      // The link is named where it stands; a link on the way to a view file
      // at every view it holds.
      const QString Named = U("\"%1\" is a link to a place outside the project folder, which a compile never "
                              "reads: it is left out")
                              .arg(At);
      ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
      EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
      ExpectOutcome(Run, U("Failed."));
      EXPECT_TRUE(Run.Out.contains(Named)) << Describe(Run).toStdString();
      EXPECT_EQ(OWN::FilesContaining(Folder + U("compiled"), Secret), QStringList());
      EXPECT_EQ(OWN::FilesContaining(Folder + U("__cache"), Secret), QStringList());
      if (Case.Moved) {
        EXPECT_FALSE(Run.Out.contains(U("Skipping unmodified \""))) << "no fragment taken through the link";
      }
    }
    EXPECT_EQ(FileContents(Outside), Before) << "nothing outside changed";
    EXPECT_TRUE(QFileInfo(At).isSymLink());
    QDir(Folder).removeRecursively();
    QDir(Outside).removeRecursively();
  }
}

TEST_F(CliProjectFolder, AFolderWhereACompileCopiesAPictureFailsTheCompileNamingIt)
{
  // The master copies the icon sets and splash screens are made from: a
  // folder at one left the pictures made from it unmade, and the compile
  // said "Success.", also with /fresh. Each place in a compiled copy, as
  // the next compile, and with /fresh for one place of each platform.
  const struct
  {
    const char* Place;
    bool Fresh;
  } Places[] = {
    {"www/app/images/icon.png", true},           {"cordova/res/icon.png", false},
    {"cordova/res/splash.png", true},            {"cordova/res/dark_splash.png", false},
    {"capacitor/res/icon.png", false},           {"capacitor/assets/splash.png", false},
    {"capacitor/assets/splash-dark.png", false}, {"capacitor/assets/icon-foreground.png", false},
    {"capacitor/assets/icon-background.png", true},
  };
  const QString Project = CopyOfCompiled(U("folder-at-picture"));
  const QString Out = Output(Project);
  for (const auto& Case : Places) {
    for (const bool Fresh : {false, Case.Fresh}) {
      SCOPED_TRACE(std::string(Case.Place) + (Fresh ? " with /fresh" : ""));
      const QString At = Out + U(Case.Place);
      ASSERT_TRUE(QFileInfo(At).isFile()) << "a place the compile writes";
      ASSERT_TRUE(QDir().rename(At, At + U(".aside")));
      WriteBytes(At + U("/kept.txt"), "the user's");

      const TRun Run = RunCli(Fresh ? QStringList{Project, U("/fresh")} : QStringList{Project});
      OWN::ExpectFailureSaying(Run, U("\"%1\" is a folder where the compile writes a file: move the folder away.")
                                      .arg(At));
      EXPECT_EQ(ReadBytes(At + U("/kept.txt")), QByteArray("the user's"));
      // Put back: no longer the compile's own, the next compile makes it
      // again.
      ASSERT_TRUE(QDir(At).removeRecursively());
      ASSERT_TRUE(QDir().rename(At + U(".aside"), At));
      if (!Case.Fresh)
        break;
    }
  }
  ExpectSuccess(RunCli({Project}));

  // So is a picture a control shows, published under its name alone (not
  // one of the app's images as well).
  ReplaceInFile(Project, "<File Path=\"files/logo.png\" />", "");
  ExpectSuccess(RunCli({Project}));
  const QString Logo = Out + U("www/app/images/logo.png");
  ASSERT_TRUE(QFile::remove(Logo));
  WriteBytes(Logo + U("/kept.txt"), "the user's");
  const TRun Run = RunCli({Project});
  OWN::ExpectFailureSaying(Run,
                           U("\"%1\" is a folder where the compile writes a file: move the folder away.").arg(Logo));
  EXPECT_EQ(Run.Out.count(U("is a folder where the compile writes a file")), 1)
    << "said once, though two views show it";
  QDir(FolderOf(Project)).removeRecursively();
}

} // namespace OWN
} // namespace
