// Every version of a source reaches the app at the next compile, however it
// was written: in place or by a new file put in its place, with as many
// bytes as the version before and with its old times put back (an editor
// that keeps times, touch -d, cp -p, tar x, a file renamed in with its
// times), and on a file system whose clock steps in whole seconds, also
// when it was written in the second a compile read it. Held for every kind
// of source: view files, the project file, the app's style sheets,
// scripts, images and other files, the files of its folders, its theme
// and its icon, in www and in both platform projects.
#include "command/clitesting.h"
#include "shared/compilertesting.h"
#include "support/generatorseeds.h"
#include "support/hangguard.h"
#include "support/mounteddisk.h"
#include "support/temphome.h"
#include "support/testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

// ---- Where the project lies ------------------------------------------------------

// A folder tree a compile runs in: a folder of the test's, or a file system
// of whole seconds mounted for the test (TWholeSecondDisk). Paths are as the
// compile sees them; the test reaches them through Outer.
struct TPlace
{
  // The folder everything lies in.
  QString Root;
  // What the test puts before a path to reach it ("" for its own folder).
  QString Through;
  // The process whose mount namespace the file system is mounted in (0:
  // the test's own).
  qint64 Namespace = 0;

  QString Outer(const QString& Inner) const { return Through + Inner; }
  QString Home() const { return Root + U("/home"); }
  QString UserFolder() const { return Home() + U("/Documents/Quorvel/Vantaro/"); }

  // Starts VantaroCLI (set up in Process) with its home folder in the
  // place, in the place's mount namespace.
  void Prepare(QProcess& Process) const
  {
    QProcessEnvironment Environment = Process.processEnvironment();
    const QString Home = this->Home();
    Environment.insert(U("HOME"), Home);
    Environment.insert(U("XDG_CONFIG_HOME"), Home + U("/.config"));
    Environment.insert(U("XDG_DATA_HOME"), Home + U("/.local/share"));
    Environment.insert(U("XDG_CACHE_HOME"), Home + U("/.cache"));
    Environment.insert(U("XDG_STATE_HOME"), Home + U("/.local/state"));
    Environment.insert(U("XDG_RUNTIME_DIR"), Home + U("/.runtime"));
    Environment.remove(U("XDG_DOCUMENTS_DIR"));
    Process.setProcessEnvironment(Environment);
    if (Namespace != 0) {
      Process.setArguments(QStringList{U("-t"), QString::number(Namespace), U("-m"), U("--"), Process.program()} +
                           Process.arguments());
      Process.setProgram(U("nsenter"));
    }
  }
  // VantaroCLI with Arguments (paths as it sees them).
  TRun Cli(const QStringList& Arguments) const
  {
    QProcess Process;
    Process.setProgram(StagedCliPath());
    Process.setArguments(Arguments);
    Process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    Prepare(Process);
    Process.start();
    Process.closeWriteChannel();
    return FinishRun(Process, HangGuardMs);
  }
  // Cli, held after the line holding Pause while Change runs
  // (RunCliPausing).
  TRun Cli(const QStringList& Arguments, const QString& Pause, const std::function<void()>& Change) const
  {
    return RunCliPausing(Arguments, Pause, Change, HangGuardMs, [this](QProcess& Process) { Prepare(Process); });
  }
  // Makes the home folder and lets the first start of the program set up
  // its user folder.
  void SetUpHome() const
  {
    QDir().mkpath(Outer(Home() + U("/Documents")));
    QDir().mkpath(Outer(Home() + U("/.runtime")));
    QFile::setPermissions(Outer(Home() + U("/.runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Cli({});
  }
};

// Runs Program with Arguments; true when it ended with 0.
bool Ran(const QString& Program, const QStringList& Arguments, QString* Said = nullptr)
{
  QProcess Tool;
  Tool.setProcessChannelMode(QProcess::MergedChannels);
  Tool.start(Program, Arguments);
  const bool Ended = Tool.waitForFinished(HangGuardMs) && Tool.exitStatus() == QProcess::NormalExit;
  if (Said)
    *Said = QString::fromLocal8Bit(Tool.readAll()).trimmed();
  return Ended && Tool.exitCode() == 0;
}

// An ext4 file system made with inodes of 128 bytes, which keep times in
// whole seconds (TMountedDisk).
class TWholeSecondDisk
{
public:
  explicit TWholeSecondDisk(const QString& Work) : FDisk(Work, TMountedDisk::TKind::WholeSeconds)
  {
    FMissing = FDisk.Missing();
    if (!FMissing.isEmpty())
      return;
    FPlace.Root = FDisk.Root();
    FPlace.Namespace = FDisk.Namespace();
    FPlace.Through = FDisk.Through();
    // Whole seconds indeed: a time of this file system holds no fraction.
    const QString Probe = FPlace.Outer(FDisk.Root() + U("/probe"));
    WriteBytes(Probe, "probe");
    struct stat Status;
    if (::stat(QFile::encodeName(Probe).constData(), &Status) != 0 || Status.st_ctim.tv_nsec != 0)
      FMissing = U("the mounted file system keeps fractions of seconds");
  }

  // Why there is none here; "" when it is mounted.
  const QString& Missing() const { return FMissing; }
  const TPlace& Place() const { return FPlace; }

private:
  TMountedDisk FDisk;
  QString FMissing;
  TPlace FPlace;
};

// ---- The sources and their versions -----------------------------------------------

// A kind of source, and where a compile puts what it holds.
struct TKind
{
  const char* Name;
  // Relative to the project folder, or to the user folder with "~/".
  const char* Source;
  // A version is a picture of its own colour, or a text holding its mark
  // (Tag, a dash and four digits).
  bool Picture;
  const char* Tag;
  // Relative to compiled/: the copies that must be the source byte for
  // byte; none when its mark must stand in app.js (or, for the icon, every
  // icon made from it must show its colour).
  QStringList Copies;
};

// The copy of Path in www and in both platform projects.
QStringList Everywhere(const char* Path)
{
  return {U("www/") + U(Path), U("cordova/www/") + U(Path), U("capacitor/www/") + U(Path)};
}

const TKind Kinds[] = {
  {"view file", "__project/views/Main.xml", false, "view", {}},
  {"project file", "Hello.kov", false, "proj", {}},
  {"style sheet", "files/hello.css", false, "css", Everywhere("app/styles/hello.css")},
  {"script", "files/extra.js", false, "js", Everywhere("app/scripts/extra.js")},
  {"other file", "files/notes.txt", false, "txt", Everywhere("app/files/notes.txt")},
  {"file of an app folder", "files/docs/a.txt", false, "doc", Everywhere("app/files/docs/a.txt")},
  {"theme", "~/Themes/default.css", false, "theme", Everywhere("app/styles/default.css")},
  {"image shown by a control", "files/logo.png", true, "logo", Everywhere("app/images/logo.png")},
  {"app icon", "files/icon.png", true, "icon", {}},
};
constexpr int KindCount = int(std::size(Kinds));
const TKind& IconKind = Kinds[KindCount - 1];

QString Mark(const TKind& Kind, int Version)
{
  return U(Kind.Tag) + QLatin1Char('-') + QStringLiteral("%1").arg(Version, 4, 10, QLatin1Char('0'));
}

// The colour of a picture's version: the icon's and the logo's apart, and
// ten versions of each far apart (a round makes fewer).
QColor ColourOf(const TKind& Kind, int Version)
{
  const int Hue = (Version % 5) * 30 + (std::strcmp(Kind.Tag, "icon") == 0 ? 0 : 180);
  return QColor::fromHsv(Hue, 255, (Version / 5) % 2 == 0 ? 240 : 140);
}

// A picture of Colour with as many bytes as every other version.
QByteArray PictureOf(const QColor& Colour)
{
  return PngOf(Colour, 96, 100);
}

// Whether a picture file shows Colour at its centre (a resized solid
// picture keeps its colour, give or take a rounding). The splash screens,
// larger than any icon, are not decoded.
bool Shows(const QString& Path, const QColor& Colour)
{
  QImageReader Reader(Path);
  if (Reader.size().width() > 1024)
    return false;
  const QImage Image = Reader.read();
  if (Image.isNull())
    return false;
  const QColor Centre = Image.pixelColor(Image.width() / 2, Image.height() / 2);
  return std::abs(Centre.red() - Colour.red()) <= 6 && std::abs(Centre.green() - Colour.green()) <= 6 &&
         std::abs(Centre.blue() - Colour.blue()) <= 6;
}

// A project in a place: the bundled example with a source of every kind,
// each holding the mark of its version, and the versions each source had.
class TProject
{
public:
  TProject(const TPlace& Place, bool Platforms) : FPlace(Place), FPlatforms(Platforms)
  {
    FDir = Place.Root + U("/Hello");
    CopyExample(Outer(FDir));
    QByteArray Project = ReadBytes(Outer(File(U("Hello.kov"))));
    if (!Platforms) {
      Project.replace("<CreateConfig>1</CreateConfig>", "<CreateConfig>0</CreateConfig>");
      Project.replace("<CreateManifest>1</CreateManifest>", "<CreateManifest>0</CreateManifest>");
    }
    Project.replace("\"Hello, stranger!\"", "\"Hello, stranger proj-0000!\"");
    Project.replace("<Scripts />", "<Scripts><File Path=\"files/extra.js\" Query=\"\" /></Scripts>");
    Project.replace("<Others />", "<Others><File Path=\"files/notes.txt\" /></Others>");
    Project.replace("<Folders />", "<Folders><File Path=\"files/docs\" /></Folders>");
    Project.replace("<Sidebar>", "<Icon>files/icon.png</Icon>\n    <Sidebar>");
    // Cordova's splash screens of a picture of their own: made from the web
    // app's icon, as they are without one, every change of the icon would
    // make them again at the next compiles too.
    const qsizetype CordovaAt = Project.indexOf("<Cordova>");
    Project.replace(Project.indexOf("<Splash />", CordovaAt), 10, "<Splash><Image>files/splash.png</Image></Splash>");
    WriteBytes(Outer(File(U("files/splash.png"))), PictureOf(Qt::gray));
    WriteBytes(Outer(File(U("Hello.kov"))), Project);
    QByteArray Main = ReadBytes(Outer(File(U("__project/views/Main.xml"))));
    Main.replace("Hello from Vantaro!", "Hello view-0000!");
    WriteBytes(Outer(File(U("__project/views/Main.xml"))), Main);
    WriteBytes(Outer(File(U("files/hello.css"))), ReadBytes(Outer(File(U("files/hello.css")))) + "/* css-0000 */\n");
    WriteBytes(Outer(File(U("files/extra.js"))), "window.extraVersion = \"js-0000\";\n");
    WriteBytes(Outer(File(U("files/notes.txt"))), "notes txt-0000\n");
    WriteBytes(Outer(File(U("files/docs/a.txt"))), "a doc-0000\n");
    // The user folder's theme, without the mark an earlier project gave it.
    QByteArray Theme = ReadBytes(Outer(File(U("~/Themes/default.css"))));
    if (const qsizetype Marked = Theme.indexOf("/* theme-"); Marked >= 0)
      Theme.truncate(Marked);
    WriteBytes(Outer(File(U("~/Themes/default.css"))), Theme + "/* theme-0000 */\n");
    for (const TKind& Kind : Kinds)
      if (Kind.Picture)
        WriteBytes(Outer(File(U(Kind.Source))), PictureOf(ColourOf(Kind, 0)));
    for (int I = 0; I < KindCount; ++I) {
      FVersion[I] = 0;
      FBytes[I].insert(0, ReadBytes(Outer(File(U(Kinds[I].Source)))));
    }
  }

  QString Outer(const QString& Inner) const { return FPlace.Outer(Inner); }
  // The path of a source or of a file of the project folder, as the
  // compile sees it.
  QString File(const QString& Relative) const
  {
    if (Relative.startsWith(U("~/")))
      return FPlace.UserFolder() + Relative.mid(2);
    return FDir + QLatin1Char('/') + Relative;
  }
  QString Compiled(const QString& Relative) const { return FDir + U("/compiled/") + Relative; }
  TRun Compile() const { return FPlace.Cli({File(U("Hello.kov"))}); }

  int Version(int Kind) const { return FVersion[Kind]; }
  // The versions the source of Kind had, by number.
  QList<int> Versions(int Kind) const { return FBytes[Kind].keys(); }
  // The bytes of version Version of Kind's source: a version had before, or
  // a new one made from the last with its mark (or colour) changed.
  QByteArray BytesOf(int Kind, int Version)
  {
    if (!FBytes[Kind].contains(Version)) {
      const TKind& Of = Kinds[Kind];
      QByteArray Bytes = FBytes[Kind].value(0);
      if (Of.Picture)
        Bytes = PictureOf(ColourOf(Of, Version));
      else
        Bytes.replace(Mark(Of, 0).toLatin1(), Mark(Of, Version).toLatin1());
      FBytes[Kind].insert(Version, Bytes);
    }
    return FBytes[Kind].value(Version);
  }
  void Became(int Kind, int Version) { FVersion[Kind] = Version; }

  // The files made from the icon: every picture below compiled/ that shows
  // the icon's colour now.
  QStringList IconFiles() const
  {
    QStringList Found;
    QDirIterator It(Outer(FDir + U("/compiled")), {U("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      if (Shows(Path, ColourOf(IconKind, FVersion[KindCount - 1])))
        Found.append(Path);
    }
    return Found;
  }

  // What the output lacks of the versions the sources are at; "" when it
  // holds every one. Icons: the files made from the icon.
  QString Lacks(const QStringList& Icons) const
  {
    QStringList Problems;
    const QByteArray AppJs = ReadBytes(Outer(Compiled(U("www/app/scripts/app.js"))));
    for (int I = 0; I < KindCount; ++I) {
      const TKind& Kind = Kinds[I];
      const int At = FVersion[I];
      const QByteArray Source = ReadBytes(Outer(File(U(Kind.Source))));
      if (Source != FBytes[I].value(At))
        Problems.append(U("the test lost track of the ") + U(Kind.Name));
      if (&Kind == &IconKind) {
        for (const QString& Icon : Icons)
          if (!Shows(Icon, ColourOf(Kind, At)))
            Problems.append(U("the icon ") + QDir(Outer(FDir)).relativeFilePath(Icon) + U(" shows no version ") +
                            QString::number(At) + U(" of the app icon"));
      } else if (Kind.Copies.isEmpty()) {
        if (!AppJs.contains(Mark(Kind, At).toLatin1()))
          Problems.append(U("app.js lacks ") + Mark(Kind, At) + U(" of the ") + U(Kind.Name));
      } else {
        for (const QString& Copy : Kind.Copies)
          if ((FPlatforms || Copy.startsWith(U("www/"))) && ReadOrMissing(Outer(Compiled(Copy))) != Source)
            Problems.append(Copy + U(" is not version ") + QString::number(At) + U(" of the ") + U(Kind.Name));
      }
    }
    return Problems.join(QLatin1Char('\n'));
  }

private:
  TPlace FPlace;
  bool FPlatforms;
  QString FDir;
  int FVersion[KindCount] = {};
  QMap<int, QByteArray> FBytes[KindCount];
};

// The status a compile says once it has read or copied a source of every
// kind (the plug-ins' other files come last): what it is held after while
// a source is written again.
const QString SourcesRead = U("Preparing the app plugins other files");

// ---- How a version is written ---------------------------------------------------------

// Writes Bytes in place of the file at Path: the new version has as many
// bytes as the old one, and the old one's times. Aside: a folder of the
// test's for what a tool keeps.
struct TTool
{
  const char* Name;
  bool (*Write)(const QString& Path, const QByteArray& Bytes, const struct stat& Old, const QString& Aside);
};

bool InPlace(const QString& Path, const QByteArray& Bytes)
{
  QFile File(Path);
  return File.open(QIODevice::ReadWrite) && File.write(Bytes) == Bytes.size();
}

bool WithTimes(const QString& Path, const struct stat& Old)
{
  const struct timespec Times[2] = {Old.st_atim, Old.st_mtim};
  return ::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0) == 0;
}

// A kept copy of Bytes under Path's file name in Aside, with the old times.
QString Kept(const QString& Path, const QByteArray& Bytes, const struct stat& Old, const QString& Aside)
{
  const QString Copy = Aside + U("/kept/") + QFileInfo(Path).fileName();
  QDir(Aside + U("/kept")).removeRecursively();
  WriteBytes(Copy, Bytes);
  return WithTimes(Copy, Old) ? Copy : QString();
}

const TTool Tools[] = {
  {"written in place by an editor that keeps its times",
   [](const QString& Path, const QByteArray& Bytes, const struct stat& Old, const QString&) {
     return InPlace(Path, Bytes) && WithTimes(Path, Old);
   }},
  {"written in place, then touch -d back to its time",
   [](const QString& Path, const QByteArray& Bytes, const struct stat& Old, const QString&) {
     const QString Time =
       U("@%1.%2").arg(qint64(Old.st_mtim.tv_sec)).arg(qint64(Old.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'));
     return InPlace(Path, Bytes) && Ran(U("touch"), {U("-m"), U("-d"), Time, Path});
   }},
  {"cp -p of a kept copy",
   [](const QString& Path, const QByteArray& Bytes, const struct stat& Old, const QString& Aside) {
     const QString Copy = Kept(Path, Bytes, Old, Aside);
     return !Copy.isEmpty() && Ran(U("cp"), {U("-p"), Copy, Path});
   }},
  {"tar x of a kept archive",
   [](const QString& Path, const QByteArray& Bytes, const struct stat& Old, const QString& Aside) {
     const QString Copy = Kept(Path, Bytes, Old, Aside);
     const QString Archive = Aside + U("/kept.tar");
     return !Copy.isEmpty() &&
            Ran(U("tar"), {U("--format=posix"), U("-cf"), Archive, U("-C"), QFileInfo(Copy).path(),
                           QFileInfo(Copy).fileName()}) &&
            Ran(U("tar"), {U("-xf"), Archive, U("-C"), QFileInfo(Path).path()});
   }},
  {"a new file with its times renamed over it, as rsync -a writes",
   [](const QString& Path, const QByteArray& Bytes, const struct stat& Old, const QString&) {
     const QString Part = QFileInfo(Path).path() + U("/.") + QFileInfo(Path).fileName() + U(".part");
     QFile File(Part);
     return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size() && (File.close(), true) &&
            WithTimes(Part, Old) &&
            ::rename(QFile::encodeName(Part).constData(), QFile::encodeName(Path).constData()) == 0;
   }},
};

// Writes version Version of Kind's source with Tool; "" or what failed.
QString WriteVersion(TProject& Project, int Kind, int Version, const TTool& Tool, const QString& Aside)
{
  const QString Path = Project.Outer(Project.File(U(Kinds[Kind].Source)));
  const QByteArray Bytes = Project.BytesOf(Kind, Version);
  struct stat Old;
  if (::stat(QFile::encodeName(Path).constData(), &Old) != 0)
    return U("no ") + Path;
  if (Bytes.size() != Old.st_size)
    return U("version %1 of %2 has %3 bytes where the last had %4")
      .arg(Version)
      .arg(Path)
      .arg(Bytes.size())
      .arg(qint64(Old.st_size));
  if (!Tool.Write(Path, Bytes, Old, Aside))
    return U("%1 failed on %2").arg(U(Tool.Name), Path);
  struct stat New;
  if (::stat(QFile::encodeName(Path).constData(), &New) != 0 || New.st_size != Old.st_size ||
      New.st_mtim.tv_sec != Old.st_mtim.tv_sec || New.st_mtim.tv_nsec != Old.st_mtim.tv_nsec)
    return U("%1 did not keep the size and the time of %2").arg(U(Tool.Name), Path);
  Project.Became(Kind, Version);
  return QString();
}

// ---- The tests ---------------------------------------------------------------------------

class CliSourceVersions : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(FWork.isValid()); }
  TPlace OwnPlace() const { return TPlace{FWork.path() + U("/place"), QString()}; }

  TTempHome FHome;
  QTemporaryDir FWork;
};

TEST_F(CliSourceVersions, ASourceWrittenAgainWithItsSizeAndTimeIsCopiedAgainEverywhere)
{
  // Every copied source written with as many bytes and its old time put
  // back, as touch -d does: each reaches www and both platform projects,
  // and every icon made from the app icon shows the new one.
  const TPlace Place = OwnPlace();
  Place.SetUpHome();
  TProject Project(Place, true);
  const TRun First = Project.Compile();
  ASSERT_EQ(First.ExitCode, 0) << Describe(First).toStdString();
  const QStringList Icons = Project.IconFiles();
  // The web app's, Cordova's and Capacitor's icons and their masters.
  ASSERT_GE(Icons.size(), 40);
  ASSERT_EQ(Project.Lacks(Icons).toStdString(), "");
  const TRun Again = Project.Compile();
  EXPECT_TRUE(Again.Out.contains(U("Skipping the unmodified \"notes.txt\" file"))) << Describe(Again).toStdString();
  EXPECT_TRUE(Again.Out.contains(U("Skipping unmodified app icon to be processed.")));

  for (int Kind = 0; Kind < KindCount; ++Kind)
    if (!Kinds[Kind].Copies.isEmpty() || &Kinds[Kind] == &IconKind) {
      ASSERT_EQ(WriteVersion(Project, Kind, 1, Tools[1], FWork.path()).toStdString(), "") << Kinds[Kind].Name;
    }
  const TRun Changed = Project.Compile();
  ASSERT_EQ(Changed.ExitCode, 0) << Describe(Changed).toStdString();
  EXPECT_EQ(Project.Lacks(Icons).toStdString(), "") << Describe(Changed).toStdString();
  for (const char* Copying : {"Copying \"notes.txt\" file", "Copying \"extra.js\" JS file",
                              "Copying and linking \"hello.css\" CSS file", "Copying \"docs\" folder",
                              "Copying the \"default\" theme CSS file."})
    EXPECT_TRUE(Changed.Out.contains(U(Copying))) << Copying;
  EXPECT_FALSE(Changed.Out.contains(U("Skipping unmodified app icon to be processed.")));
}

TEST_F(CliSourceVersions, OnADiskWithoutAChangeTimeOfItsOwnASourceIsKnownByItsBytes)
{
  // On exFAT (and FAT) the change time is the modification time, which the
  // tools set back: every source, the view file and the project file
  // included, written with as many bytes and its old time was never built
  // again ("Skipping unmodified", and "Success."). Each of every kind,
  // written by each way of restoring a file in turn, reaches the app; and
  // a compile of nothing changed still takes everything from its cache.
  TMountedDisk Disk(FWork.path(), TMountedDisk::TKind::ExFat);
  if (!Disk.Missing().isEmpty())
    GTEST_SKIP() << Disk.Missing().toStdString();
  TPlace Place;
  Place.Root = Disk.Root();
  Place.Namespace = Disk.Namespace();
  Place.Through = Disk.Through();
  Place.SetUpHome();
  TProject Project(Place, true);
  // Read settled on a clock of whole seconds: the first compile's records
  // are current ones.
  QThread::msleep(2100);
  const TRun First = Project.Compile();
  ASSERT_EQ(First.ExitCode, 0) << Describe(First).toStdString();
  const QStringList Icons = Project.IconFiles();
  ASSERT_GE(Icons.size(), 40);
  const TRun Again = Project.Compile();
  ASSERT_EQ(Again.ExitCode, 0) << Describe(Again).toStdString();
  for (const char* Skipped : {"Skipping unmodified \"Main\"", "Skipping the unmodified \"notes.txt\" file",
                              "Skipping unmodified app icon to be processed."})
    EXPECT_TRUE(Again.Out.contains(U(Skipped))) << Skipped << "\n" << Describe(Again).toStdString();

  // The tools that set both times: exfat-fuse leaves the times as they are
  // when the modification time alone is set (touch -m, tar x), as touch -d
  // without -m does not.
  const QList<const TTool*> Restorers = {&Tools[0], &Tools[2], &Tools[4]};
  for (int Round = 1; Round <= 2; ++Round)
    for (int Kind = 0; Kind < KindCount; ++Kind) {
      const TTool& Tool = *Restorers.at((Kind + Round) % Restorers.size());
      SCOPED_TRACE(U("version %1 of the %2, %3").arg(Round).arg(U(Kinds[Kind].Name), U(Tool.Name)).toStdString());
      ASSERT_EQ(WriteVersion(Project, Kind, Round, Tool, FWork.path()).toStdString(), "");
      const TRun Changed = Project.Compile();
      ASSERT_EQ(Changed.ExitCode, 0) << Describe(Changed).toStdString();
      EXPECT_EQ(Project.Lacks(&Kinds[Kind] == &IconKind ? Icons : QStringList()).toStdString(), "")
        << Describe(Changed).toStdString();
    }
}

TEST_F(CliSourceVersions, ASourceWrittenInTheSecondACompileReadItIsReadAgainOnAWholeSecondClock)
{
  // On a file system of whole seconds, a source written in place with as
  // many bytes, read by a compile, and written again, all in one second,
  // keeps every part of its identity: the compile that read it takes
  // nothing of it for current, and the next one, a second later, carries
  // the second text.
  TWholeSecondDisk Disk(FWork.path());
  if (!Disk.Missing().isEmpty())
    GTEST_SKIP() << Disk.Missing().toStdString();
  const TPlace& Place = Disk.Place();
  Place.SetUpHome();
  TProject Project(Place, false);
  ASSERT_EQ(Project.Compile().ExitCode, 0);
  // A view file, the project file, a copied file and a theme.
  const int Written[] = {0, 1, 4, 6};
  int Version = 0;
  bool InOneSecond = false;
  for (int Try = 0; Try < 5 && !InOneSecond; ++Try) {
    // Begun early in a second, so that the writes and the compile's reads
    // between them fit in it; a try that does not fit is made again.
    QThread::msleep(quint64(1020 - QDateTime::currentMSecsSinceEpoch() % 1000));
    const qint64 Second = QDateTime::currentSecsSinceEpoch();
    ++Version;
    for (const int Kind : Written)
      ASSERT_EQ(WriteVersion(Project, Kind, Version, Tools[0], FWork.path()).toStdString(), "");
    const TRun Between = Place.Cli({Project.File(U("Hello.kov"))}, SourcesRead, [&] {
      ++Version;
      for (const int Kind : Written)
        ASSERT_EQ(WriteVersion(Project, Kind, Version, Tools[0], FWork.path()).toStdString(), "");
      InOneSecond = QDateTime::currentSecsSinceEpoch() == Second;
    });
    ASSERT_EQ(Between.ExitCode, 0) << Describe(Between).toStdString();
    ASSERT_TRUE(Between.Out.contains(SourcesRead)) << Describe(Between).toStdString();
  }
  if (!InOneSecond)
    GTEST_SKIP() << "this machine is too busy: no try wrote the sources, had them read and wrote them again within "
                    "one second";
  QThread::msleep(1100);
  for (int Compile = 0; Compile < 2; ++Compile) {
    SCOPED_TRACE(Compile);
    const TRun Next = Project.Compile();
    ASSERT_EQ(Next.ExitCode, 0) << Describe(Next).toStdString();
    EXPECT_EQ(Project.Lacks({}).toStdString(), "") << Describe(Next).toStdString();
  }
}

// The generator's choices of a round: every kind of source once in an order
// of the round's, then kinds at random (the icon excepted); each case
// writes a new version of the source, or puts an earlier one back, with a
// tool drawn from Tools, and compiles; a part of them write a new version
// once more while a compile that read the first goes on, and compile again.
constexpr quint32 DefaultSeed = 20261216;
constexpr int CasesPerRound = 12;

TEST_F(CliSourceVersions, EveryVersionOfEverySourceReachesTheAppGenerated)
{
  // On a file system of whole seconds where one can be mounted (a version
  // then often lands in the second the last compile read the source), else
  // in the test's own folder.
  TWholeSecondDisk Disk(FWork.path());
  const bool OnDisk = Disk.Missing().isEmpty();
  const TPlace Place = OnDisk ? Disk.Place() : OwnPlace();
  std::printf("On %s\n", OnDisk ? "a file system of whole seconds"
                                 : qPrintable(U("the test's folder: ") + Disk.Missing()));
  Place.SetUpHome();
  for (const quint32 Round : GeneratorSeeds(DefaultSeed)) {
    SCOPED_TRACE(U("round seed %1 (VANTARO_GENERATOR_SEED=%1)").arg(Round).toStdString());
    QDir(Place.Outer(Place.Root + U("/Hello"))).removeRecursively();
    TProject Project(Place, true);
    // On whole seconds, what the first compile reads settled before it
    // reads it: every case then begins from a record of its source.
    if (OnDisk)
      QThread::msleep(2100);
    const TRun First = Project.Compile();
    ASSERT_EQ(First.ExitCode, 0) << Describe(First).toStdString();
    const QStringList Icons = Project.IconFiles();
    ASSERT_GE(Icons.size(), 40);
    TGeneratorRandom Random(Round);
    QList<int> Order;
    for (int Kind = 0; Kind < KindCount; ++Kind)
      Order.insert(Random.Below(Order.size() + 1), Kind);
    QStringList Done;
    for (int Case = 0; Case < CasesPerRound && !HasFailure(); ++Case) {
      // The icon, whose every change makes the platforms' icons again, once.
      const int Kind = Case < KindCount ? Order.at(Case) : Random.Below(KindCount - 1);
      const TTool& Tool = Tools[Random.Below(qsizetype(std::size(Tools)))];
      // An earlier version put back, or a new one; and a part of the cases
      // write the source once more while a compile that read it goes on
      // (on whole seconds, begun early in a second: in the second it was
      // read), and compile again.
      QList<int> Earlier = Project.Versions(Kind);
      Earlier.removeAll(Project.Version(Kind));
      const int Version = !Earlier.isEmpty() && Random.Chance(40) ? Random.Pick(Earlier)
                                                                   : Project.Versions(Kind).last() + 1;
      const bool Twice = Random.Chance(35);
      if (Twice && OnDisk)
        QThread::msleep(quint64(1020 - QDateTime::currentMSecsSinceEpoch() % 1000));
      Done.append(U("%1: version %2 of the %3, %4").arg(Case).arg(Version).arg(U(Kinds[Kind].Name), U(Tool.Name)));
      ASSERT_EQ(WriteVersion(Project, Kind, Version, Tool, FWork.path()).toStdString(), "")
        << Done.join(U("\n")).toStdString();
      if (Twice) {
        const int Again = std::max(Version, Project.Versions(Kind).last()) + 1;
        Done.append(U("%1: version %2 of the %3 once the compile read it, %4")
                      .arg(Case)
                      .arg(Again)
                      .arg(U(Kinds[Kind].Name), U(Tool.Name)));
        const TRun Between = Place.Cli({Project.File(U("Hello.kov"))}, SourcesRead, [&] {
          ASSERT_EQ(WriteVersion(Project, Kind, Again, Tool, FWork.path()).toStdString(), "");
        });
        ASSERT_EQ(Between.ExitCode, 0) << Done.join(U("\n")).toStdString() << "\n" << Describe(Between).toStdString();
        ASSERT_TRUE(Between.Out.contains(SourcesRead)) << Describe(Between).toStdString();
      }
      const TRun Run = Project.Compile();
      ASSERT_EQ(Run.ExitCode, 0) << Done.join(U("\n")).toStdString() << "\n" << Describe(Run).toStdString();
      // The icons are looked at when the icon changed, and at the end.
      const bool Last = Case == CasesPerRound - 1;
      EXPECT_EQ(Project.Lacks(&Kinds[Kind] == &IconKind || Last ? Icons : QStringList()).toStdString(), "")
        << "after\n" << Done.join(U("\n")).toStdString() << "\n" << Describe(Run).toStdString();
    }
  }
}

} // namespace OWN
} // namespace
