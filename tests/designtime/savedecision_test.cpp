// What a save decides before it writes: a file the app never read counts as
// changed by another program, a file changed while a question is on screen
// or just before it is replaced is asked about again, a listed view whose
// file is gone is written back, new names pass over files already in the
// views folder, nothing but regular files is ever opened, and a generator
// of outside changes at every moment of a save proves that no version is
// replaced that nobody was asked about.
#include "designtime/project/appbackup.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/exceptions.h"
#include "support/generatorseeds.h"
#include "support/temphome.h"

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::EFileError;

const QString ChangedQuestion =
  QStringLiteral("The file \"%1\" was changed by another program after it was opened or last saved here. Do you "
                 "want to overwrite it with your changes? A copy of the file as it is now is kept in the __history "
                 "folder of the app.");
const QString UnreadQuestion =
  QStringLiteral("The file \"%1\" is already there, but this app never read it: another program put it there. Do you "
                 "want to overwrite it with your changes? A copy of the file as it is now is kept in the __history "
                 "folder of the app.");

// Questions as one text, for readable failures.
std::string JoinedLines(const QStringList& Texts)
{
  return Texts.join(QStringLiteral("\n")).toStdString();
}

// The path a question names.
QString QuestionPath(const QString& Text)
{
  const qsizetype Start = Text.indexOf(QLatin1Char('"'));
  return Text.mid(Start + 1, Text.indexOf(QLatin1Char('"'), Start + 1) - Start - 1);
}

// The prompts of a save, with the moments another program may act at: each
// start of a file operation (the first is the planning of the save, the
// next one the write) and each question, before it is answered.
class THookedPrompts : public TRecordingPrompts
{
public:
  void SetBusy(bool Busy) override
  {
    TRecordingPrompts::SetBusy(Busy);
    if (Busy && OnBusy)
      OnBusy(++BusyCount);
  }
  bool Confirm(const QString& Text, Vantaro::Shared::TMsgDlgBtn Default) override
  {
    const bool Yes = TRecordingPrompts::Confirm(Text, Default);
    return OnConfirm ? OnConfirm(Text) : Yes;
  }

  std::function<void(int Count)> OnBusy;
  std::function<bool(const QString& Text)> OnConfirm;
  int BusyCount = 0;
};

// Every file below Root/__history/ in a folder that keeps another program's
// version, by its path inside the backup ("Shop.kov", "__project/views/...").
QMultiMap<QString, QByteArray> KeptOutside(const QString& Root)
{
  QMultiMap<QString, QByteArray> Kept;
  const QString History = Root + QStringLiteral("/__history/");
  for (const QString& Folder :
       QDir(History).entryList({QStringLiteral("*, changed outside*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDirIterator It(History + Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      Kept.insert(QDir(History + Folder).relativeFilePath(Path), ReadBytes(Path));
    }
  }
  return Kept;
}

class SaveDecisionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    MakeShopApp(App, Prompts);
    const QString FileName = Work.path() + QStringLiteral("/Shop.kov");
    ASSERT_TRUE(App.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName));
    ASSERT_TRUE(App.SaveToFile(App.FilePath()));
    Root = QFileInfo(App.FilePath()).absolutePath();
  }

  QString ViewFile(const QString& Name) const { return App.ProjectViewsDirPath() + Name + QStringLiteral(".xml"); }

  void Modify()
  {
    App.Description = QStringLiteral("changed %1").arg(++Edits);
    App.SetIsModified(true);
  }

  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  THookedPrompts Prompts;
  TAppModule App;
  QString Root;
  int Edits = 0;
};

TEST_F(SaveDecisionTest, AFileTheAppNeverReadIsAskedAboutAndOnYesKeptInTheHistory)
{
  // Where the file comes from (another project, a tool, a hand copy) makes
  // no difference; what brings the save to write over it does.
  const struct
  {
    const char* Name;
    bool Rename; // a view renamed onto the file's name, else a new view under it
    bool Answer;
  } Cases[] = {
    {"a new view whose file is already there, No", false, false},
    {"a new view whose file is already there, Yes", false, true},
    {"a view renamed onto a file already there, No", true, false},
    {"a view renamed onto a file already there, Yes", true, true},
  };
  int Round = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Prompts.Questions.clear();
    Prompts.Answer = Case.Answer;
    TViewDocument* View = nullptr;
    QString Name;
    const auto Foreign = [&Name]() -> QByteArray {
      return "<?xml version=\"1.0\"?><Vantaro><View><Name>" + Name.toUtf8() + "</Name></View></Vantaro>";
    };
    if (Case.Rename) {
      // A name whose file is there already is refused where it is typed:
      // the file comes while the save that follows the rename plans.
      Name = QStringLiteral("copied%1").arg(++Round);
      View = App.ViewsList()[1];
      bool Planted = false;
      Prompts.OnBusy = [&](int) {
        if (!std::exchange(Planted, true))
          WriteBytes(ViewFile(Name), Foreign());
      };
      App.RenameView(View, Name); // saves at once
      Prompts.OnBusy = nullptr;
    } else {
      // The name is free when the view is made; the file comes after.
      View = App.CreateNewView(false, false);
      Name = View->Name();
      WriteBytes(ViewFile(Name), Foreign());
      Modify();
      EXPECT_EQ(App.Save(), Case.Answer);
    }
    EXPECT_EQ(JoinedLines(Prompts.Questions), JoinedLines(QStringList{UnreadQuestion.arg(ViewFile(Name))}));
    EXPECT_EQ(View->IsModified, !Case.Answer);
    if (Case.Answer) {
      EXPECT_NE(ReadBytes(ViewFile(Name)), Foreign());
      EXPECT_TRUE(KeptOutside(Root).values(QStringLiteral("__project/views/") + Name + QStringLiteral(".xml"))
                    .contains(Foreign()));
    } else {
      EXPECT_EQ(ReadBytes(ViewFile(Name)), Foreign()) << "No leaves the other file as it is";
      // Asked again at the next save; Yes there settles it.
      Prompts.Questions.clear();
      Prompts.Answer = true;
      EXPECT_TRUE(App.Save());
      EXPECT_EQ(JoinedLines(Prompts.Questions), JoinedLines(QStringList{UnreadQuestion.arg(ViewFile(Name))}));
    }
    // Written by the app now: the next save asks nothing.
    Prompts.Questions.clear();
    View->IsModified = true;
    Modify();
    EXPECT_TRUE(App.Save());
    EXPECT_TRUE(Prompts.Questions.isEmpty()) << Prompts.Questions.join(QLatin1Char('|')).toStdString();
  }
}

TEST_F(SaveDecisionTest, NewNamesPassOverFilesInTheViewsFolderInAnyLetterCaseAndNamesOfEveryKind)
{
  // view1, view2 and frame1 have their files. Another program's files, a
  // folder of such a name, and a frame named like a dialog.
  WriteBytes(ViewFile(QStringLiteral("VIEW3")).replace(QStringLiteral(".xml"), QStringLiteral(".XML")), "x");
  QDir().mkpath(ViewFile(QStringLiteral("View4")));
  WriteBytes(App.ProjectViewsDirPath() + QStringLiteral("dialog1.Xml"), "x");
  WriteBytes(ViewFile(QStringLiteral("frame2")), "x");
  WriteBytes(ViewFile(QStringLiteral(".view5")), "x"); // a hidden file names no view5
  App.RenameView(App.GetViewByName(QStringLiteral("frame1")), QStringLiteral("Dialog2"));
  EXPECT_EQ(App.CreateNewView(false, false)->Name(), QStringLiteral("view5"));
  EXPECT_EQ(App.CreateNewView(false, true)->Name(), QStringLiteral("dialog3"));
  EXPECT_EQ(App.CreateNewView(true, false)->Name(), QStringLiteral("frame3"));
  Prompts.Questions.clear();
  EXPECT_TRUE(App.Save());
  EXPECT_TRUE(Prompts.Questions.isEmpty()) << "no new view is written over a file it did not read";
}

TEST_F(SaveDecisionTest, AListedViewWhoseFileIsGoneIsWrittenBackByTheNextSave)
{
  // view2 is not edited; another program deletes its file.
  const QString Gone = ViewFile(QStringLiteral("view2"));
  const QByteArray Before = ReadBytes(Gone);
  ASSERT_TRUE(QFile::remove(Gone));
  Modify();
  EXPECT_TRUE(App.Save());
  EXPECT_TRUE(Prompts.Questions.isEmpty());
  EXPECT_EQ(ReadBytes(Gone), Before) << "the view as the app holds it";
  // The project opens again, every view with its file.
  TAppModule Opened;
  TRecordingPrompts OpenedPrompts;
  Opened.SetPrompts(&OpenedPrompts);
  ASSERT_TRUE(Opened.LoadFromFile(App.FilePath()));
  EXPECT_EQ(Opened.ViewsList().Count(), 3);
}

TEST_F(SaveDecisionTest, AFileChangedWhileAQuestionIsOnScreenIsAskedAboutBeforeItIsReplaced)
{
  // The view file was changed by another program; while its question is on
  // screen, a checkout changes the project file too.
  const QString View = ViewFile(QStringLiteral("view1"));
  const struct
  {
    const char* Name;
    bool ViewAnswer;
    bool ProjectAnswer;
    bool Result;
  } Cases[] = {
    {"No, No: nothing is written", false, false, false},
    {"Yes, No: nothing is written", true, false, false},
    {"No, Yes: the project file alone", false, true, false},
    {"Yes, Yes: both, and both other versions kept", true, true, true},
  };
  int Round = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QDir(Root + QStringLiteral("/__history")).removeRecursively();
    Prompts.Questions.clear();
    const QByteArray ViewOutside = ReadBytes(View) + "<!-- elsewhere " + QByteArray::number(++Round) + " -->";
    WriteBytes(View, ViewOutside);
    const QByteArray ProjectOutside = ReadBytes(App.FilePath()) + "<!-- checkout " + QByteArray::number(Round) + " -->";
    App.ViewsList()[0]->IsModified = true;
    Modify();
    Prompts.OnConfirm = [&](const QString& Text) {
      if (QuestionPath(Text) == View) {
        WriteBytes(App.FilePath(), ProjectOutside);
        return Case.ViewAnswer;
      }
      return Case.ProjectAnswer;
    };
    EXPECT_EQ(App.Save(), Case.Result);
    Prompts.OnConfirm = nullptr;
    EXPECT_EQ(JoinedLines(Prompts.Questions),
              JoinedLines(QStringList({ChangedQuestion.arg(View), ChangedQuestion.arg(App.FilePath())})));
    EXPECT_EQ(ReadBytes(App.FilePath()) == ProjectOutside, !Case.ProjectAnswer);
    EXPECT_EQ(ReadBytes(View) == ViewOutside, !(Case.ViewAnswer && Case.ProjectAnswer));
    const QMultiMap<QString, QByteArray> Kept = KeptOutside(Root);
    if (Case.ProjectAnswer) {
      EXPECT_TRUE(Kept.values(QStringLiteral("Shop.kov")).contains(ProjectOutside));
    }
    if (Case.ViewAnswer && Case.ProjectAnswer) {
      EXPECT_TRUE(Kept.values(QStringLiteral("__project/views/view1.xml")).contains(ViewOutside));
    }
    // Settled, whatever was left: the next save writes all.
    Prompts.Answer = true;
    EXPECT_TRUE(App.Save());
  }
}

TEST_F(SaveDecisionTest, AFileChangedAfterTheQuestionsJustBeforeTheWriteIsAskedAbout)
{
  // Nothing to ask at first; the project file changes between the decision
  // and the write.
  const QByteArray Outside = ReadBytes(App.FilePath()) + "<!-- sync -->";
  Prompts.OnBusy = [&](int Count) {
    if (Count == 2)
      WriteBytes(App.FilePath(), Outside);
  };
  Prompts.Answer = false;
  Modify();
  EXPECT_FALSE(App.Save());
  EXPECT_EQ(JoinedLines(Prompts.Questions), JoinedLines(QStringList{ChangedQuestion.arg(App.FilePath())}));
  EXPECT_EQ(ReadBytes(App.FilePath()), Outside);
  EXPECT_TRUE(App.IsModified());
}

TEST_F(SaveDecisionTest, GetXmlWritesNoFile)
{
  for (const auto& View : App.ViewsList())
    View->IsModified = true;
  Modify();
  const QMap<QString, QByteArray> Before = TreeDigest(Root);
  const QString Text = App.GetXml();
  EXPECT_TRUE(Text.contains(App.Description));
  EXPECT_EQ(TreeDigest(Root), Before);
  EXPECT_TRUE(App.ViewsList()[0]->IsModified);
}

TEST_F(SaveDecisionTest, TheSaveSaysHowManyCharactersItLeftOutInTheSingularForOne)
{
  QStringList Notices;
  App.OnSaveNotice = [&Notices](TAppModule*, const QString& Message) { Notices.append(Message); };
  const struct
  {
    QString Value;
    QString Notice;
  } Cases[] = {
    {QStringLiteral("plain"), QString()},
    {QStringLiteral("a") + QChar(1) + QStringLiteral("b"),
     QStringLiteral("One character that an XML file cannot hold (a control character) was left out of the saved "
                    "files of the app \"Shop\".")},
    {QStringLiteral("a") + QChar(1) + QChar(0xDC00) + QChar(0) + QStringLiteral("b"),
     QStringLiteral("3 characters that an XML file cannot hold (control characters) were left out of the saved "
                    "files of the app \"Shop\".")},
  };
  for (const auto& Case : Cases) {
    Notices.clear();
    App.AuthorName = Case.Value;
    App.SetIsModified(true);
    EXPECT_TRUE(App.Save());
    EXPECT_EQ(JoinedLines(Notices), JoinedLines(Case.Notice.isEmpty() ? QStringList() : QStringList{Case.Notice}));
  }
  // Counted over every file the save writes.
  Notices.clear();
  App.ViewsList()[0]->EventOnShow = QStringLiteral("go();") + QChar(2);
  App.ViewsList()[0]->IsModified = true;
  App.SetIsModified(true);
  EXPECT_TRUE(App.Save());
  EXPECT_EQ(JoinedLines(Notices), JoinedLines(QStringList{QStringLiteral("4 characters that an XML file cannot hold (control "
                                                              "characters) were left out of the saved files of the "
                                                              "app \"Shop\".")}));
}

// ---- Entries that are no regular files --------------------------------------------

// Opens every named pipe in Paths for writing after Seconds, so a save that
// opened one for reading comes back (and the test fails) instead of hanging.
class TPipeWatchdog
{
public:
  TPipeWatchdog(QStringList Paths, int Seconds) : FPaths(std::move(Paths))
  {
    FThread = std::thread([this, Seconds] {
      std::unique_lock<std::mutex> Lock(FMutex);
      if (FWake.wait_for(Lock, std::chrono::seconds(Seconds), [this] { return FDone; }))
        return;
      Fired = true;
      for (const QString& Path : std::as_const(FPaths)) {
        const int Fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_NONBLOCK);
        if (Fd >= 0)
          ::close(Fd);
      }
    });
  }
  ~TPipeWatchdog()
  {
    {
      std::lock_guard<std::mutex> Lock(FMutex);
      FDone = true;
    }
    FWake.notify_all();
    FThread.join();
  }
  std::atomic<bool> Fired{false};

private:
  QStringList FPaths;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FDone = false;
  std::thread FThread;
};

TEST_F(SaveDecisionTest, APipeOrADeviceInTheProjectIsNeverOpenedAndNoPartOfTheBackups)
{
  // What another program may leave in the project's folders; none of it is
  // listed by the project.
  const QString Views = App.ProjectViewsDirPath();
  const QString Project = App.ProjectDirPath();
  QStringList Pipes = {Views + QStringLiteral("view3.xml"), Project + QStringLiteral("pipe"),
                       Views + QStringLiteral(".view1.xml.tmp-0123456789ab")};
  for (const QString& Pipe : Pipes)
    ASSERT_EQ(::mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0) << Pipe.toStdString();
  ASSERT_TRUE(QFile::link(Views + QStringLiteral("view3.xml"), Views + QStringLiteral("topipe.xml")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Views + QStringLiteral("zero.xml")));
  ASSERT_TRUE(QFile::link(Views + QStringLiteral("gone.xml"), Views + QStringLiteral("dangling.xml")));
  ASSERT_TRUE(QFile::link(Views + QStringLiteral("loop2.xml"), Views + QStringLiteral("loop1.xml")));
  ASSERT_TRUE(QFile::link(Views + QStringLiteral("loop1.xml"), Views + QStringLiteral("loop2.xml")));
  ASSERT_TRUE(QFile::link(ViewFile(QStringLiteral("view1")), Views + QStringLiteral("alias.xml")));
  {
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Path = QFile::encodeName(Views + QStringLiteral("socket.xml"));
    ASSERT_LT(size_t(Path.size()), sizeof(Address.sun_path));
    std::memcpy(Address.sun_path, Path.constData(), size_t(Path.size()));
    ASSERT_EQ(::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
    ::close(Socket);
  }

  TPipeWatchdog Watchdog(Pipes, 20);
  // A new view passes over the pipe's name; its save, with its backup, asks
  // nothing and waits for nothing.
  EXPECT_EQ(App.CreateNewView(false, false)->Name(), QStringLiteral("view4"));
  Modify();
  App.ViewsList()[0]->IsModified = true;
  EXPECT_TRUE(App.Save());
  EXPECT_FALSE(Watchdog.Fired) << "a save opened a named pipe and waited for a writer";
  EXPECT_TRUE(Prompts.Questions.isEmpty()) << Prompts.Questions.join(QLatin1Char('|')).toStdString();

  // The backup holds the regular files (a link to one as the file) and
  // nothing else.
  const QStringList Stamps = QDir(Root + QStringLiteral("/__history")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(Stamps.size(), 1);
  const QString Backup = Root + QStringLiteral("/__history/") + Stamps.constFirst() + QStringLiteral("/__project/");
  EXPECT_EQ(QDir(Backup + QStringLiteral("views")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                              QDir::NoDotAndDotDot,
                                                            QDir::Name),
            QStringList({QStringLiteral("alias.xml"), QStringLiteral("frame1.xml"), QStringLiteral("view1.xml"),
                         QStringLiteral("view2.xml"), QStringLiteral("view4.xml")}));
  EXPECT_EQ(ReadBytes(Backup + QStringLiteral("views/alias.xml")), ReadBytes(ViewFile(QStringLiteral("view1"))));
  EXPECT_EQ(QDir(Backup).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
  // The pipe named like a side file of a killed save is no such file: it stays.
  EXPECT_TRUE(QFileInfo::exists(Views + QStringLiteral(".view1.xml.tmp-0123456789ab")));

  // A pipe where a view file goes: the save stops with a message, opening
  // nothing and writing nothing.
  const QString View2 = ViewFile(QStringLiteral("view2"));
  ASSERT_TRUE(QFile::remove(View2));
  ASSERT_EQ(::mkfifo(QFile::encodeName(View2).constData(), 0600), 0);
  TPipeWatchdog Second({View2}, 20);
  App.ViewsList()[1]->IsModified = true;
  Modify();
  try {
    App.Save();
    ADD_FAILURE() << "the save went through";
  } catch (const EFileError& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Cannot write the file \"%1\". The path is not a file.").arg(View2));
  }
  EXPECT_FALSE(Second.Fired);
  EXPECT_TRUE(App.IsModified());
}

// What another program may leave in a project's folders, at random: the
// kinds of entry and where they go. Whatever the mix, a save with its backup
// and the sweep of a killed save's side files come back at once (a pipe
// opened would wait for a writer, a device read would never end), the
// backup holds exactly the regular files of __project (a link to one as the
// file) and nothing else, and no entry but a killed save's regular side file
// is deleted.
enum class TOddKind {
  Regular, Pipe, Socket, LinkToFile, LinkToPipe, LinkToDevice, Dangling, Loop, LinkToFolder, Folder
};

TEST_F(SaveDecisionTest, BackupsAndSweepsTouchRegularFilesOnlyAndNeverWaitGenerated)
{
  const char* const KindNames[] = {"regular file", "pipe",    "socket", "link to a file", "link to a pipe",
                                   "link to a device", "dangling link", "loop of links", "link to a folder",
                                   "folder"};
  for (const quint32 Seed : GeneratorSeeds(3551)) {
    QRandomGenerator Random(Seed);
    for (int Case = 1; Case <= 40; ++Case) {
      QDir(Root + QStringLiteral("/__history")).removeRecursively();
      QDir(App.ProjectDirPath()).removeRecursively();
      QDir().mkpath(App.ProjectViewsDirPath());
      for (const auto& View : App.ViewsList())
        View->IsModified = true;
      Modify();
      ASSERT_TRUE(App.SaveToFile(App.FilePath()));
      // Where entries go: the views folder, the project folder, a folder of
      // its own below it; names plain or shaped like a killed save's side file.
      const QStringList Folders = {App.ProjectViewsDirPath(), App.ProjectDirPath(),
                                   App.ProjectDirPath() + QStringLiteral("assets/")};
      QDir().mkpath(Folders.last());
      QStringList Pipes;
      QStringList Made;
      QMap<QString, QByteArray> Expected; // what the backup holds, by path below __project/
      const int Count = 1 + int(Random.bounded(8));
      for (int I = 0; I < Count; ++I) {
        const QString Folder = Folders.at(int(Random.bounded(Folders.size())));
        const QString Name = Random.bounded(4) == 0 ? QStringLiteral(".view1.xml.tmp-%1").arg(100000000000ull + I)
                                                    : QStringLiteral("odd%1.xml").arg(I);
        const QString Path = Folder + Name;
        const auto Kind = TOddKind(Random.bounded(10));
        Made.append(
          QStringLiteral("%1 %2").arg(QLatin1String(KindNames[int(Kind)]), QDir(Root).relativeFilePath(Path)));
        // A side file's name keeps any entry out of a backup.
        const QString Relative = Name.startsWith(QLatin1Char('.')) ? QString()
                                                                   : QDir(App.ProjectDirPath()).relativeFilePath(Path);
        switch (Kind) {
        case TOddKind::Regular:
          WriteBytes(Path, "regular " + QByteArray::number(I));
          if (!Relative.isEmpty())
            Expected.insert(Relative, "regular " + QByteArray::number(I));
          break;
        case TOddKind::Pipe:
          ASSERT_EQ(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
          Pipes.append(Path);
          break;
        case TOddKind::Socket: {
          const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
          sockaddr_un Address{};
          Address.sun_family = AF_UNIX;
          const QByteArray Bytes = QFile::encodeName(Path);
          ASSERT_LT(size_t(Bytes.size()), sizeof(Address.sun_path));
          std::memcpy(Address.sun_path, Bytes.constData(), size_t(Bytes.size()));
          ASSERT_EQ(::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
          ::close(Socket);
          break;
        }
        case TOddKind::LinkToFile:
          ASSERT_TRUE(QFile::link(App.FilePath(), Path));
          if (!Relative.isEmpty())
            Expected.insert(Relative, "=project"); // as saved, when the backup is made
          break;
        case TOddKind::LinkToPipe: {
          const QString Pipe = Work.path() + QStringLiteral("/pipe%1-%2-%3").arg(Seed).arg(Case).arg(I);
          ASSERT_EQ(::mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
          Pipes.append(Pipe);
          ASSERT_TRUE(QFile::link(Pipe, Path));
          break;
        }
        case TOddKind::LinkToDevice: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path)); break;
        case TOddKind::Dangling: ASSERT_TRUE(QFile::link(Path + QStringLiteral(".gone"), Path)); break;
        case TOddKind::Loop: ASSERT_TRUE(QFile::link(Path, Path)); break;
        case TOddKind::LinkToFolder: ASSERT_TRUE(QFile::link(Work.path(), Path)); break;
        case TOddKind::Folder: QDir().mkpath(Path); break;
        }
      }
      for (const auto& View : App.ViewsList())
        Expected.insert(QStringLiteral("views/") + View->Name() + QStringLiteral(".xml"), QByteArray());
      SCOPED_TRACE(
        QStringLiteral("seed %1, case %2: %3").arg(Seed).arg(Case).arg(Made.join(QStringLiteral("; "))).toStdString());

      TPipeWatchdog Watchdog(Pipes, 20);
      App.ViewsList()[0]->IsModified = true;
      Modify();
      ASSERT_NO_THROW(EXPECT_TRUE(App.Save()));
      EXPECT_FALSE(Watchdog.Fired) << "a save opened a named pipe and waited for a writer";

      // The backup: the regular files, no other entry.
      const QStringList Stamps = QDir(Root + QStringLiteral("/__history")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
      ASSERT_EQ(Stamps.size(), 1);
      const QString Backup = Root + QStringLiteral("/__history/") + Stamps.constFirst() + QStringLiteral("/__project/");
      QMap<QString, QByteArray> Copied;
      QDirIterator It(Backup, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
      while (It.hasNext()) {
        const QString Path = It.next();
        const QFileInfo Info(Path);
        if (Info.isDir() && !Info.isSymLink())
          continue;
        EXPECT_TRUE(Info.isFile() && !Info.isSymLink()) << "copied as something else: " << Path.toStdString();
        Copied.insert(QDir(Backup).relativeFilePath(Path), ReadBytes(Path));
      }
      EXPECT_EQ(QStringList(Copied.keys()).join(QLatin1Char('|')).toStdString(),
                QStringList(Expected.keys()).join(QLatin1Char('|')).toStdString());
      for (auto Entry = Expected.cbegin(); Entry != Expected.cend(); ++Entry)
        if (!Entry.value().isEmpty()) {
          EXPECT_EQ(Copied.value(Entry.key()), Entry.value() == "=project" ? ReadBytes(App.FilePath()) : Entry.value())
            << Entry.key().toStdString();
        }
      // Only a regular file shaped like a killed save's side file is swept.
      for (const QString& Entry : std::as_const(Made)) {
        const QString Path = Root + QLatin1Char('/') + Entry.section(QLatin1Char(' '), -1);
        const bool Swept = Entry.startsWith(QStringLiteral("regular file")) &&
                           Path.contains(QStringLiteral("/.view1")) && Path.contains(QStringLiteral("/views/"));
        EXPECT_EQ(QFileInfo(Path).exists() || QFileInfo(Path).isSymLink(), !Swept) << Entry.toStdString();
      }
      if (HasFailure())
        return;
    }
  }
}

// ---- The generator ------------------------------------------------------------------

// Another program at work on the project while the app saves it: at some
// moment of the save it writes its own version of a file the save replaces,
// deletes a view file, or writes a file again unchanged. The user answers
// each question at random. Whatever happens, every version the other
// program wrote is either still on disk or in the history after a question
// that named its file; the app asks about no file the other program left
// alone, about none twice, and a save that went through leaves every listed
// view with its file.
enum class TMoment { BeforeSave, Planning, Question1, Question2, Question3, BeforeWrite };
enum class TAction { Write, Delete, Touch };

struct TOutsideChange
{
  QString Path;
  TAction Action = TAction::Write;
  TMoment Moment = TMoment::BeforeSave;
  QByteArray Bytes; // what a Write writes
  bool Done = false;
};

const char* const MomentNames[] = {"before the save", "while planning", "at the 1st question",
                                   "at the 2nd question", "at the 3rd question", "just before the write"};
const char* const ActionNames[] = {"writes", "deletes", "touches"};

TEST_F(SaveDecisionTest, NoSaveReplacesAVersionNobodyWasAskedAboutGenerated)
{
  const QString Folder = Root;
  for (const quint32 Seed : GeneratorSeeds(3501)) {
    QRandomGenerator Random(Seed);
    for (int Number = 1; Number <= 100; ++Number) {
      const auto Chance = [&Random](int Percent) { return int(Random.bounded(100)) < Percent; };
      // A fresh project for each case: up to two more documents, one of them
      // maybe made just now (no file yet).
      QDir(Folder).removeRecursively();
      TAppModule Case;
      THookedPrompts CasePrompts;
      Case.SetPrompts(&CasePrompts);
      Case.SetWidth(360);
      Case.SetHeight(640);
      Case.SetAppName(QStringLiteral("Shop"));
      const int Documents = 1 + int(Random.bounded(4));
      for (int I = 0; I < Documents; ++I)
        Case.CreateNewView(I > 0 && Chance(30), false);
      const QString FileName = Work.path() + QStringLiteral("/Shop.kov");
      ASSERT_TRUE(Case.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName));
      ASSERT_TRUE(Case.SaveToFile(Case.FilePath()));
      QStringList Listed; // the view files the project file on disk names
      for (const auto& View : Case.ViewsList())
        Listed.append(View->FilePath());
      if (Chance(40))
        Case.CreateNewView(false, Chance(50));
      for (const auto& View : Case.ViewsList())
        if (Chance(50))
          View->IsModified = true;
      Case.Description = QStringLiteral("case %1 of seed %2").arg(Number).arg(Seed);
      Case.SetIsModified(true);

      // The other program's changes, one a file at most.
      QStringList Targets = {Case.FilePath()};
      for (const auto& View : Case.ViewsList())
        Targets.append(View->FilePath());
      QList<TOutsideChange> Changes;
      for (const QString& Path : std::as_const(Targets)) {
        if (!Chance(45))
          continue;
        TOutsideChange Change;
        Change.Path = Path;
        const bool Exists = QFileInfo::exists(Path);
        const bool IsView = Path != Case.FilePath();
        const int Roll = int(Random.bounded(10));
        Change.Action = !Exists || Roll < 6 ? TAction::Write : (Roll < 8 && IsView ? TAction::Delete : TAction::Touch);
        // A file deleted during the save is no file the save has to know of.
        Change.Moment = Change.Action == TAction::Delete ? TMoment::BeforeSave : TMoment(Random.bounded(6));
        Change.Bytes = (Exists && Chance(50) ? ReadBytes(Path) : QByteArray("<Other/>")) + "<!-- outside " +
                       QByteArray::number(Number) + " " + Path.toUtf8().right(12) + " -->";
        Changes.append(Change);
      }
      QStringList Description;
      for (const TOutsideChange& Change : std::as_const(Changes))
        Description.append(QStringLiteral("%1 %2 %3")
                             .arg(QLatin1String(MomentNames[int(Change.Moment)]),
                                  QLatin1String(ActionNames[int(Change.Action)]), QFileInfo(Change.Path).fileName()));
      SCOPED_TRACE(QStringLiteral("seed %1, case %2: %3")
                     .arg(Seed)
                     .arg(Number)
                     .arg(Description.join(QStringLiteral("; ")))
                     .toStdString());

      QList<TOutsideChange> Written; // the versions the other program wrote
      const auto Act = [&](TMoment Moment) {
        for (TOutsideChange& Change : Changes) {
          if (Change.Moment != Moment || Change.Done)
            continue;
          Change.Done = true;
          if (Change.Action == TAction::Delete) {
            QFile::remove(Change.Path);
          } else if (Change.Action == TAction::Touch) {
            if (QFileInfo::exists(Change.Path))
              WriteBytes(Change.Path, ReadBytes(Change.Path));
          } else {
            WriteBytes(Change.Path, Change.Bytes);
            Written.append(Change);
          }
        }
      };
      const QMap<QString, QByteArray> Before = [&] {
        QMap<QString, QByteArray> Files;
        for (const QString& Path : std::as_const(Targets))
          Files.insert(Path, ReadBytes(Path));
        return Files;
      }();
      Act(TMoment::BeforeSave);
      int Questions = 0;
      QMap<QString, bool> Answers;
      CasePrompts.OnBusy = [&](int Count) {
        if (Count == 1)
          Act(TMoment::Planning);
        else if (Count == 2)
          Act(TMoment::BeforeWrite);
      };
      CasePrompts.OnConfirm = [&](const QString& Text) {
        const bool Yes = Random.bounded(2) == 0;
        EXPECT_FALSE(Answers.contains(QuestionPath(Text))) << "asked twice: " << Text.toStdString();
        Answers.insert(QuestionPath(Text), Yes);
        if (++Questions <= 3)
          Act(TMoment(int(TMoment::Question1) + Questions - 1));
        return Yes;
      };
      bool Result = false;
      ASSERT_NO_THROW(Result = Case.Save());

      // Asked only about files the other program wrote.
      QStringList WrittenPaths;
      for (const TOutsideChange& Change : std::as_const(Written))
        WrittenPaths.append(Change.Path);
      for (auto It = Answers.cbegin(); It != Answers.cend(); ++It)
        EXPECT_TRUE(WrittenPaths.contains(It.key())) << "asked about " << It.key().toStdString();
      // Every version it wrote is on disk, or kept after a Yes.
      const QMultiMap<QString, QByteArray> Kept = KeptOutside(Folder);
      for (const TOutsideChange& Change : std::as_const(Written)) {
        if (ReadBytes(Change.Path) == Change.Bytes)
          continue;
        EXPECT_TRUE(Answers.value(Change.Path, false)) << Change.Path.toStdString() << " replaced without a Yes";
        EXPECT_TRUE(Kept.values(QDir(Folder).relativeFilePath(Change.Path)).contains(Change.Bytes))
          << Change.Path.toStdString() << " replaced and not kept";
      }
      // A declined project file, or a declined file of a view the project
      // file does not list yet, keeps the project as it is.
      bool Declined = false;
      for (auto It = Answers.cbegin(); It != Answers.cend(); ++It)
        Declined = Declined || (!It.value() && (It.key() == Case.FilePath() || !Listed.contains(It.key())));
      EXPECT_EQ(Result, !Answers.values().contains(false));
      if (Declined) {
        // Nothing of the app's was written.
        for (const QString& Path : std::as_const(Targets)) {
          const QByteArray Now = ReadBytes(Path);
          bool Theirs = Now == Before.value(Path);
          for (const TOutsideChange& Change : std::as_const(Written))
            Theirs = Theirs || (Change.Path == Path && Change.Bytes == Now);
          EXPECT_TRUE(Theirs || !QFileInfo::exists(Path)) << Path.toStdString() << " written after No";
        }
      } else {
        // Every listed view has its file; the project file is the app's.
        for (const auto& View : Case.ViewsList()) {
          EXPECT_TRUE(QFileInfo(View->FilePath()).isFile()) << View->FilePath().toStdString();
          EXPECT_EQ(View->IsModified, Answers.contains(View->FilePath()) && !Answers.value(View->FilePath()));
        }
        EXPECT_EQ(ReadBytes(Case.FilePath()), QByteArray("\xEF\xBB\xBF") + Case.GetXml().toUtf8());
      }
      if (HasFailure())
        return;
    }
  }
}

} // namespace OWN
} // namespace
