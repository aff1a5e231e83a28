// Saving an app document: the first save into a new project folder, the
// backups of later saves, the refused location, Save as, the close question,
// renaming the project file, the save that follows removing a view, files
// another program changed meanwhile, and the side files of a killed save.
#include "designtime/project/appbackup.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/appsavedialog.h"
#include "projecttesting.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "support/temphome.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::EFileError;
namespace ModalResult = Vantaro::Shared::ModalResult;

// Answers the save dialog from a queue: a file path chooses it, an empty
// text cancels. Records the file name the dialog showed each time.
class TScriptedSaveDialog : public IAppSaveDialog
{
public:
  QString FileName() const override { return FFileName; }
  void SetFileName(const QString& FileName) override { FFileName = FileName; }
  // The name is recorded before an answer is applied, so Shown holds what the app offered, not
  // what was chosen. An empty queue and an empty answer both cancel, but the empty answer is also
  // used up, so {"", "x.kov"} cancels once and then chooses x.kov. Cancelling leaves FFileName as
  // it was.
  bool Execute() override
  {
    Shown.append(FFileName);
    if (Answers.isEmpty() || Answers.constFirst().isEmpty()) {
      if (!Answers.isEmpty())
        Answers.removeFirst();
      return false;
    }
    FFileName = Answers.takeFirst();
    return true;
  }

  // Taken from the front, one for each time the dialog runs. Answers that are not used stay queued
  // for the next save, so the tests assign a whole new list instead of appending.
  QStringList Answers;
  QStringList Shown;

private:
  // Differs from the name the shop app offers, so a save that ran the dialog without setting the
  // file name first would record "MyApp.kov" in Shown.
  QString FFileName = QStringLiteral("MyApp.kov");
};

// The translator's message box, answering from a queue (Cancel, the default
// of the close question, when empty).
class TScriptedMessageDialog : public Vantaro::Shared::IMessageDialog
{
public:
  // The texts of the questions in the order asked; an empty list proves that no question was put.
  QStringList Texts;
  QList<int> Answers;

protected:
  int DoShow(const QString&, const QString& Text, Vantaro::Shared::TMsgDlgType, Vantaro::Shared::TMsgDlgButtons,
             Vantaro::Shared::TMsgDlgBtn DefaultButton) override
  {
    Texts.append(Text);
    // A test that expects no question needs no queued answer: an unexpected one gets the default
    // button's result instead of blocking the run, and still leaves its text in Texts.
    return Answers.isEmpty() ? ModalResultOf(DefaultButton) : Answers.takeFirst();
  }
};

// Seconds, a comma, a date and a time, such as "1796919675, 12-10-2026 16-21-15". The anchors
// reject names with a prefix such as ".unfinished-" or further text after the time. The pattern
// cannot tell day from month; the stamp test below checks their order.
const QRegularExpression StampPattern(QStringLiteral("^\\d+, \\d\\d-\\d\\d-\\d{4} \\d\\d-\\d\\d-\\d\\d$"));

// Gives each test a temporary home, a staged program folder, an empty work folder and a shop app
// that has not been saved yet. The app's dialogs are replaced by scripted ones, so a test queues
// the answers first, then acts, then looks at the files and at what was asked. The app's views
// are, in order, view1, view2 and frame1.
class SaveBackupTest : public ::testing::Test
{
protected:
  // Runs after the members are constructed, so App already exists when the two global modules are
  // made. TearDown deletes them in the reverse order, before App is destroyed; App's destructor
  // therefore runs with both pointers null.
  void SetUp() override
  {
    Vantaro::Shared::ProgramConfig = new Vantaro::Shared::TProgramConfig();
    Vantaro::Shared::I18nModule = new Vantaro::Shared::TI18nModule();
    auto Dialog = std::make_unique<TScriptedMessageDialog>();
    // The plain pointer has to be taken before the move, since the module owns the dialog
    // afterwards. It is valid until TearDown deletes that module.
    Messages = Dialog.get();
    Vantaro::Shared::I18nModule->SetMessageDlg(std::move(Dialog));

    MakeShopApp(App, Prompts);
    App.SetSaveDialog(&SaveDialog);
  }

  void TearDown() override
  {
    delete Vantaro::Shared::I18nModule;
    Vantaro::Shared::I18nModule = nullptr;
    delete Vantaro::Shared::ProgramConfig;
    Vantaro::Shared::ProgramConfig = nullptr;
  }

  // Gives an absolute path below the temporary folder. The path need not exist, and a trailing
  // slash in the argument is kept.
  QString WorkPath(const QString& Relative) const { return Work.path() + QLatin1Char('/') + Relative; }

  // A first save as <Work>/Shop.kov.
  void SaveNew()
  {
    // The dialog's answer names a file directly in the work folder, but the app is saved one level
    // deeper: choosing Shop.kov creates the folder Shop and puts Shop.kov in it.
    SaveDialog.Answers = {WorkPath(QStringLiteral("Shop.kov"))};
    ASSERT_TRUE(App.Save());
    ASSERT_EQ(App.FilePath(), WorkPath(QStringLiteral("Shop/Shop.kov")));
  }

  QStringList Backups() const
  {
    // Lists all visible folders of the history, those that keep an outside version included, so a
    // save that makes both kinds counts as two. Hidden names are left out because QDir::Hidden is
    // not asked for. A history that does not exist gives an empty list.
    return QDir(WorkPath(QStringLiteral("Shop/__history"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Changes the app's own data and flag but flags no view. A test that needs a view file rewritten
  // has to set that view's IsModified itself. The word "changed" is what the tests later look for
  // in the project file.
  void Modify()
  {
    App.Description = QStringLiteral("changed");
    App.SetIsModified(true);
  }

  // The order of these members matters: they are destroyed from the last to the first, so App goes
  // before the prompts and the save dialog it was given pointers to, and the temporary folders go
  // after it.
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  TRecordingPrompts Prompts;
  TScriptedSaveDialog SaveDialog;
  TScriptedMessageDialog* Messages = nullptr;
  TAppModule App;
};

TEST_F(SaveBackupTest, AFirstSaveMakesTheProjectFolderAndEveryLaterSaveABackupOfWhatItWrote)
{
  SaveNew();
  EXPECT_EQ(SaveDialog.Shown, QStringList{QStringLiteral("Shop")}) << "the dialog offers the app name";
  const QString Root = WorkPath(QStringLiteral("Shop/"));
  // The cache folder is made by the first save itself, before anything has been compiled.
  EXPECT_TRUE(QFileInfo(Root + QStringLiteral("__cache")).isDir());
  for (const char* View : {"view1", "view2", "frame1"})
    EXPECT_TRUE(QFileInfo::exists(Root + QStringLiteral("__project/views/") + QLatin1String(View) + QStringLiteral(".xml")))
      << View;
  EXPECT_FALSE(App.IsModified());
  EXPECT_EQ(Vantaro::Shared::ProgramConfig->RecentFiles.RecentOpenedFiles.value(0), App.FilePath());
  EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("__history"))) << "a first save makes no backup";

  // A later save writes in place, without a dialog, and backs up the state
  // it has just written.
  Modify();
  ASSERT_TRUE(App.Save());
  // Still the one entry from SaveNew: once the app has a path, Save does not run the dialog.
  EXPECT_EQ(SaveDialog.Shown.size(), 1);
  const QStringList Stamps = Backups();
  ASSERT_EQ(Stamps.size(), 1);
  EXPECT_TRUE(StampPattern.match(Stamps.constFirst()).hasMatch()) << Stamps.constFirst().toStdString();
  const QString Backup = Root + QStringLiteral("__history/") + Stamps.constFirst() + QLatin1Char('/');
  EXPECT_EQ(ReadBytes(Backup + QStringLiteral("Shop.kov")), ReadBytes(App.FilePath()));
  // Equal files alone would not show when the copy was made. Finding the new description in the
  // backup proves that it was taken after the write, not before it.
  EXPECT_TRUE(ReadBytes(Backup + QStringLiteral("Shop.kov")).contains("changed"));
  EXPECT_EQ(TreeDigest(Backup + QStringLiteral("__project")), TreeDigest(Root + QStringLiteral("__project")));

  // With backups switched off, a save makes none.
  QDir(Root + QStringLiteral("__history")).removeRecursively();
  // The history was removed just before, so a folder found after this save could come from nowhere
  // else.
  Vantaro::Shared::ProgramConfig->History.SaveAppBackup = false;
  Modify();
  ASSERT_TRUE(App.Save());
  EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("__history")));
}

// The number is the wall clock time read as if it were UTC, so the expected values hold in
// whatever time zone the test runs. For 2026-12-10 that is 20797 days since 1970, times 86400,
// plus 58875 seconds for 16:21:15, which makes 1796919675.
TEST(AppBackupStamp, CountsTheWallClockAsUtcAndPutsTheDayFirstOnlyForSpanish)
{
  const QDateTime Now(QDate(2026, 12, 10), QTime(16, 21, 15), Qt::LocalTime);
  const struct
  {
    // The language is compared without regard to case, and the region counts: "ES-es" puts the day
    // first, while "es-MX" keeps the month first like "en-US".
    const char* Language;
    const char* Stamp;
  } Cases[] = {
    {"en-US", "1796919675, 12-10-2026 16-21-15"},
    {"es-ES", "1796919675, 10-12-2026 16-21-15"},
    {"ES-es", "1796919675, 10-12-2026 16-21-15"},
    {"es-MX", "1796919675, 12-10-2026 16-21-15"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TAppBackup::BackupStamp(Now, QLatin1String(Case.Language)), QLatin1String(Case.Stamp)) << Case.Language;
  // January 2nd at 03:04:05 shows that one-digit parts are padded to two digits and that the month
  // comes first; the day and month of the table above could not show the padding.
  EXPECT_EQ(TAppBackup::BackupStamp(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)), QStringLiteral("en-US")),
            QStringLiteral("1798859045, 01-02-2027 03-04-05"));
}

TEST_F(SaveBackupTest, TwoBackupsInOneSecondShareAFolderAndTheLaterCopyWins)
{
  SaveNew();
  // Passing the same stamp twice stands for two backups in one second without depending on the
  // clock.
  const QString Stamp = QStringLiteral("1, 01-01-2026 00-00-01");
  const QString First = TAppBackup::MakeBackup(App.FilePath(), App.ProjectDirPath(), Stamp);
  Modify();
  // Changes the project file between the two copies. Without this the second copy would equal the
  // first, and the test could not tell which one won.
  App.SaveToFile(App.FilePath());
  const QString Second = TAppBackup::MakeBackup(App.FilePath(), App.ProjectDirPath(), Stamp);
  EXPECT_EQ(First, Second);
  EXPECT_EQ(ReadBytes(Second + QStringLiteral("Shop.kov")), ReadBytes(App.FilePath()));
  // Nothing half-written or temporary is left behind.
  EXPECT_EQ(QDir(Second).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Shop.kov")});
  // The project folder of the second backup must match the source exactly, so merging into an
  // existing folder may neither lose nor add files.
  EXPECT_EQ(TreeDigest(Second + QStringLiteral("__project")), TreeDigest(App.ProjectDirPath()));
}

TEST_F(SaveBackupTest, AFailedSaveKeepsTheOldFilesAndTheModifiedStateAndMakesNoBackup)
{
  SaveNew();
  const QString Root = WorkPath(QStringLiteral("Shop"));
  // The view gets a real change and its flag, so the save has to write the view file as well as
  // the project file, and meets the obstacle prepared below.
  App.ViewsList()[0]->EventOnShow = QStringLiteral("changed();");
  App.ViewsList()[0]->IsModified = true;
  Modify();
  // A folder stands where the view file goes: it cannot be written.
  QFile::remove(App.ViewsList()[0]->FilePath());
  // A folder at the file's path fails on each platform and for each user, unlike a read-only flag,
  // which some accounts can write past.
  QDir().mkpath(App.ViewsList()[0]->FilePath());
  // Taken after the obstacle is in place, so that the only differences that could show are those
  // made by the save. The tree includes __history, which is how a backup made by the failed save
  // would be noticed.
  const QMap<QString, QByteArray> Before = TreeDigest(Root);
  EXPECT_THROW(App.Save(), EFileError);
  EXPECT_EQ(TreeDigest(Root), Before);
  // Both flags must survive the failure; they are what makes a later save write these files again
  // and the close question appear.
  EXPECT_TRUE(App.IsModified());
  EXPECT_TRUE(App.ViewsList()[0]->IsModified);
}

TEST_F(SaveBackupTest, ABackupThatFailsIsReportedButTheSaveStands)
{
  SaveNew();
  // A file stands where the history folder would go.
  WriteBytes(WorkPath(QStringLiteral("Shop/__history")), "not a folder");
  Modify();
  // Save still answers true: the answer tells whether the app's files were written, and a failed
  // backup of the finished save is reported through the prompts instead of thrown.
  EXPECT_TRUE(App.Save());
  EXPECT_FALSE(App.IsModified());
  EXPECT_TRUE(ReadBytes(App.FilePath()).contains("changed"));
  ASSERT_EQ(Prompts.Errors.size(), 1);
  EXPECT_TRUE(Prompts.Errors.constFirst().startsWith(QStringLiteral("The app was saved, but its backup could not be made.")))
    << Prompts.Errors.constFirst().toStdString();
  // The file in the way belongs to someone else and must not be replaced by a folder to make the
  // backup possible.
  EXPECT_EQ(ReadBytes(WorkPath(QStringLiteral("Shop/__history"))), QByteArray("not a folder"));
}

TEST_F(SaveBackupTest, AnExistingFolderIsNeverSavedIntoAndTheDialogAsksAgain)
{
  // Cancelled at once: nothing is written, no path is taken.
  SaveDialog.Answers = {QString()};
  // The dialog has the single answer "cancel", so Save must return false without leaving a
  // half-taken path that a second Save would write to.
  EXPECT_FALSE(App.Save());
  EXPECT_TRUE(App.FilePath().isEmpty());
  EXPECT_TRUE(QDir(Work.path()).isEmpty());

  // One foreign file is enough to make the folder count as taken. The digest below detects
  // additions and changes to it.
  WriteBytes(WorkPath(QStringLiteral("Shop/other.txt")), "someone else's");
  const QMap<QString, QByteArray> Taken = TreeDigest(WorkPath(QStringLiteral("Shop")));
  const QString Warning =
    QStringLiteral("A \"Shop\" directory already exists. Please, choose another location to save the app.");

  // Refused, then cancelled.
  SaveDialog.Answers = {WorkPath(QStringLiteral("Shop.kov")), QString()};
  EXPECT_FALSE(App.Save());
  // One warning for one refusal: the cancel that ends the second round adds none.
  EXPECT_EQ(Prompts.Warnings, QStringList{Warning});
  EXPECT_TRUE(App.FilePath().isEmpty());
  EXPECT_EQ(TreeDigest(WorkPath(QStringLiteral("Shop"))), Taken);

  // Refused, then a free place: the app is saved there, and the answer says
  // so, since the project file was written by this call.
  SaveDialog.Answers = {WorkPath(QStringLiteral("Shop.kov")), WorkPath(QStringLiteral("Store.kov"))};
  EXPECT_TRUE(App.Save());
  EXPECT_EQ(App.FilePath(), WorkPath(QStringLiteral("Store/Store.kov")));
  EXPECT_TRUE(QFileInfo::exists(App.FilePath()));
  EXPECT_EQ(TreeDigest(WorkPath(QStringLiteral("Shop"))), Taken);
  EXPECT_EQ(Vantaro::Shared::ProgramConfig->RecentFiles.RecentOpenedFiles.value(0), App.FilePath());
}

TEST_F(SaveBackupTest, SaveAsWritesEveryViewIntoANewFolderAndRefusesAnExistingOne)
{
  SaveNew();
  const QMap<QString, QByteArray> OldTree = TreeDigest(WorkPath(QStringLiteral("Shop")));
  // Cleared so that the check after SaveAs can tell whether SaveAs adds an entry. It must not,
  // unlike a first save through Save.
  Vantaro::Shared::ProgramConfig->RecentFiles.RecentOpenedFiles.clear();

  Modify();
  SaveDialog.Answers = {WorkPath(QStringLiteral("Moved.kov"))};
  App.SaveAs();
  const QString Moved = WorkPath(QStringLiteral("Moved/Moved.kov"));
  EXPECT_EQ(App.FilePath(), Moved);
  EXPECT_FALSE(App.IsModified());
  EXPECT_TRUE(ReadBytes(Moved).contains("changed"));
  // No view was flagged, yet all three files are there: a new folder needs the complete project,
  // not just the files that changed.
  EXPECT_EQ(QDir(WorkPath(QStringLiteral("Moved/__project/views"))).entryList(QDir::Files, QDir::Name),
            QStringList({QStringLiteral("frame1.xml"), QStringLiteral("view1.xml"), QStringLiteral("view2.xml")}));
  EXPECT_TRUE(QDir(WorkPath(QStringLiteral("Moved/__cache"))).isEmpty());
  // Like a first save, a save into a new folder makes no backup, and the history of the old
  // project is not carried over.
  EXPECT_FALSE(QFileInfo::exists(WorkPath(QStringLiteral("Moved/__history"))));
  EXPECT_TRUE(Vantaro::Shared::ProgramConfig->RecentFiles.RecentOpenedFiles.isEmpty());
  EXPECT_EQ(TreeDigest(WorkPath(QStringLiteral("Shop"))), OldTree) << "the old project stays as it was";

  // Into a folder that exists (the old one): the warning, and the app is
  // saved once more where it is.
  App.Description = QStringLiteral("saved in place");
  App.SetIsModified(true);
  SaveDialog.Answers = {WorkPath(QStringLiteral("Shop.kov"))};
  App.SaveAs();
  // This is the first warning of the test, so the earlier SaveAs into a free folder gave none.
  EXPECT_EQ(Prompts.Warnings.size(), 1);
  EXPECT_EQ(App.FilePath(), Moved);
  EXPECT_TRUE(ReadBytes(Moved).contains("saved in place"));
  // The refused folder is the app's own former project. It has to stay as it was even though the
  // app was once saved there.
  EXPECT_EQ(TreeDigest(WorkPath(QStringLiteral("Shop"))), OldTree);

  // Cancelled: nothing changes.
  App.SetIsModified(true);
  SaveDialog.Answers = {QString()};
  App.SaveAs();
  EXPECT_EQ(App.FilePath(), Moved);
  // The flag tells the two outcomes apart: a refused folder ends in a save in place, which clears
  // it, while a cancelled dialog saves nothing and leaves it set.
  EXPECT_TRUE(App.IsModified());
}

TEST_F(SaveBackupTest, TheCloseQuestionSavesOnYesAndNeverClosesOverUnsavedChanges)
{
  // Starts as false so that the true expected below can only come from the handler.
  bool CanClose = false;
  // A new app that was never modified closes without a question.
  TAppModule Fresh;
  Fresh.DockPanelCloseQuery(CanClose);
  EXPECT_TRUE(CanClose);
  // The message box belongs to the global module, not to one app, so a question put by Fresh would
  // be recorded here too.
  EXPECT_TRUE(Messages->Texts.isEmpty());

  // Never saved, Yes, and the save dialog is cancelled: stays open.
  Modify();
  Messages->Answers = {ModalResult::Yes};
  SaveDialog.Answers = {QString()};
  App.DockPanelCloseQuery(CanClose);
  // CanClose was true after Fresh closed, so the handler must set it to false itself when the
  // dialog is cancelled.
  EXPECT_FALSE(CanClose);
  EXPECT_EQ(Messages->Texts, QStringList{QStringLiteral("The Shop app is modified. Do you want to save the changes?")});

  SaveNew();
  // The bytes each case is measured against: Written means that the project file differs from them
  // after the answer.
  const QByteArray Saved = ReadBytes(App.FilePath());
  // Yes has to stay last. After it the app's record is of newly written bytes, and putting the old
  // ones back for another case would look like a change by another program and raise a further
  // question.
  const struct
  {
    int Answer;
    bool CanClose;
    bool Written;
  } Cases[] = {
    {ModalResult::Cancel, false, false},
    {ModalResult::No, true, false},
    {ModalResult::Yes, true, true},
  };
  for (const auto& Case : Cases) {
    WriteBytes(App.FilePath(), Saved);
    // Puts the answer's number in the description, so that a save in this round cannot produce the
    // same bytes as before.
    App.Description = QStringLiteral("answered %1").arg(Case.Answer);
    App.SetIsModified(true);
    Messages->Answers = {Case.Answer};
    App.DockPanelCloseQuery(CanClose);
    EXPECT_EQ(CanClose, Case.CanClose) << Case.Answer;
    EXPECT_EQ(ReadBytes(App.FilePath()) != Saved, Case.Written) << Case.Answer;
  }
  // Backups are switched on here, as a plain Save shows elsewhere by making one, so their absence
  // comes from the way the close saves.
  EXPECT_FALSE(QFileInfo::exists(WorkPath(QStringLiteral("Shop/__history")))) << "the close writes no backup";

  // Yes, and the save fails: the error is shown and the app stays open.
  Modify();
  QFile::remove(App.ViewsList()[0]->FilePath());
  QDir().mkpath(App.ViewsList()[0]->FilePath());
  // Without this flag the view file would not need writing, the save would miss the obstacle, and
  // the app would close.
  App.ViewsList()[0]->IsModified = true;
  Messages->Answers = {ModalResult::Yes};
  App.DockPanelCloseQuery(CanClose);
  EXPECT_FALSE(CanClose);
  EXPECT_EQ(Prompts.Errors.size(), 1);
  EXPECT_TRUE(App.IsModified());
}

TEST_F(SaveBackupTest, RemovingAViewOfASavedAppSavesWithABackupOfTheRemainingViews)
{
  // Never saved: nothing is written.
  App.RemoveViewByName(QStringLiteral("view2"));
  EXPECT_TRUE(QDir(Work.path()).isEmpty());

  SaveNew();
  // There is no call of Save after this: removing the view writes the project file, makes the
  // backup and clears the flag by itself.
  App.RemoveViewByName(QStringLiteral("frame1"));
  EXPECT_FALSE(App.IsModified());
  EXPECT_FALSE(ReadBytes(App.FilePath()).contains("frame1"));
  const QStringList Stamps = Backups();
  ASSERT_EQ(Stamps.size(), 1);
  const QString Backup = WorkPath(QStringLiteral("Shop/__history/")) + Stamps.constFirst();
  // Only view1.xml is left, since view2 was removed before the first save and frame1 just now. A
  // backup taken before the removal was finished would still hold frame1.xml.
  EXPECT_EQ(QDir(Backup + QStringLiteral("/__project/views")).entryList(QDir::Files),
            QStringList{QStringLiteral("view1.xml")})
    << "the backup holds the saved state, without the removed view's file";
  EXPECT_EQ(ReadBytes(Backup + QStringLiteral("/Shop.kov")), ReadBytes(App.FilePath()));
}

TEST_F(SaveBackupTest, RenamingMovesTheProjectFileButNeverOverAnotherFile)
{
  // With no file on disk there is nothing to move, so the rename must neither take a path nor
  // create a file.
  App.RenameApp(QStringLiteral("Never"));
  EXPECT_TRUE(App.FilePath().isEmpty());
  EXPECT_TRUE(QDir(Work.path()).isEmpty());

  SaveNew();
  const QString Old = App.FilePath();
  App.RenameApp(QStringLiteral("Market"));
  // The file gets the new name but its folder keeps the old one: Shop/Shop.kov becomes
  // Shop/Market.kov.
  EXPECT_EQ(App.FilePath(), WorkPath(QStringLiteral("Shop/Market.kov")));
  EXPECT_FALSE(QFileInfo::exists(Old));
  EXPECT_TRUE(ReadBytes(App.FilePath()).contains("<Vantaro"));

  // Another file of that name: refused, both files stay as they were.
  const QString Taken = WorkPath(QStringLiteral("Shop/Taken.kov"));
  WriteBytes(Taken, "another project");
  // Kept to compare the app's own file after the refusal, in case the new name were written into
  // it before the target was checked.
  const QByteArray Current = ReadBytes(App.FilePath());
  App.RenameApp(QStringLiteral("Taken"));
  EXPECT_EQ(ReadBytes(Taken), QByteArray("another project"));
  EXPECT_EQ(App.FilePath(), WorkPath(QStringLiteral("Shop/Market.kov")));
  EXPECT_EQ(ReadBytes(App.FilePath()), Current);
  ASSERT_EQ(Prompts.Errors.size(), 1);

  // A name that would leave the folder is refused too.
  App.RenameApp(QStringLiteral("../Outside"));
  // With ".." taken as part of a path, the file would land beside the Shop folder, which is the
  // place looked at here.
  EXPECT_FALSE(QFileInfo::exists(WorkPath(QStringLiteral("Outside.kov"))));
  EXPECT_EQ(App.FilePath(), WorkPath(QStringLiteral("Shop/Market.kov")));
  EXPECT_EQ(Prompts.Errors.size(), 2);
}

// The folders below __history/ that keep another program's version.
QStringList OutsideBackups(const QString& Root)
{
  // The first star stands for the stamp, the last for whatever may follow the fixed words. A
  // missing history gives an empty list, which the tests read as "no such copy".
  return QDir(Root + QStringLiteral("/__history"))
    .entryList({QStringLiteral("*, changed outside*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST_F(SaveBackupTest, AFileChangedOutsideIsReplacedOnlyOnYesAndItsOutsideVersionIsKept)
{
  SaveNew();
  const QString Root = WorkPath(QStringLiteral("Shop"));
  const QString ViewFile = App.ViewsList()[0]->FilePath();
  const QString Question =
    QStringLiteral("The file \"%1\" was changed by another program after it was opened or last saved here. Do you "
                   "want to overwrite it with your changes? A copy of the file as it is now is kept in the __history "
                   "folder of the app.");
  // Which file another program changes, the answer, and what must follow.
  const struct
  {
    const char* Name;
    // True when the other program edits the project file, false when it edits the file of the
    // first view.
    bool ProjectFile;
    bool Answer;
    // No makes Save return false in both cases, even where the project file was written and just
    // the view file was held back.
    bool SaveResult;
    bool ProjectWritten;
    bool ViewWritten;
  } Cases[] = {
    {"project file, No: nothing is written", true, false, false, false, false},
    {"project file, Yes", true, true, true, true, true},
    {"view file, No: only that file stays", false, false, false, true, false},
    {"view file, Yes", false, true, true, true, true},
  };
  // Goes into the outside edit, the view's event and the description, so that each round yields
  // bytes no earlier round had and a comparison cannot pass by chance.
  int Round = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Lets the counts of backups below start from zero in each round.
    QDir(Root + QStringLiteral("/__history")).removeRecursively();
    Prompts.Questions.clear();
    const QString Changed = Case.ProjectFile ? App.FilePath() : ViewFile;
    const QByteArray Outside = ReadBytes(Changed) + "<!-- edited elsewhere " + QByteArray::number(++Round) + " -->";
    WriteBytes(Changed, Outside);
    // Read after the outside edit, so for the changed file "written" means that the other
    // program's version was replaced, not merely that the file differs from the last save.
    const QByteArray ProjectBefore = ReadBytes(App.FilePath());
    const QByteArray ViewBefore = ReadBytes(ViewFile);
    App.ViewsList()[0]->EventOnShow = QStringLiteral("round%1();").arg(Round);
    // Both files now have something to write. This is what lets the table show which of them a No
    // holds back: the project file stops the whole save, a view file stops itself alone.
    App.ViewsList()[0]->IsModified = true;
    App.Description = QStringLiteral("round %1").arg(Round);
    App.SetIsModified(true);

    Prompts.Answer = Case.Answer;
    EXPECT_EQ(App.Save(), Case.SaveResult);
    // One question, naming the changed file; the other file is due for writing too but matches the
    // app's record and must not be asked about.
    EXPECT_EQ(Prompts.Questions, QStringList{Question.arg(Changed)});
    EXPECT_EQ(ReadBytes(App.FilePath()) != ProjectBefore, Case.ProjectWritten);
    EXPECT_EQ(ReadBytes(ViewFile) != ViewBefore, Case.ViewWritten);
    // After a No to the view file the project file has been written, yet the app stays modified,
    // because part of its state is still unsaved.
    EXPECT_EQ(App.IsModified(), !Case.Answer);
    EXPECT_EQ(App.ViewsList()[0]->IsModified, !Case.Answer);
    if (Case.Answer) {
      const QStringList Kept = OutsideBackups(Root);
      ASSERT_EQ(Kept.size(), 1);
      const QString Backup = Root + QStringLiteral("/__history/") + Kept.constFirst();
      // The copy sits at the same relative place as in the project, so a view file is looked for
      // below __project/views and the project file at the top of the backup.
      EXPECT_EQ(ReadBytes(Case.ProjectFile ? Backup + QStringLiteral("/Shop.kov")
                                           : Backup + QStringLiteral("/__project/views/view1.xml")),
                Outside);
      EXPECT_EQ(Backups().size(), 2) << "and the usual backup of the saved state";
    } else {
      EXPECT_TRUE(OutsideBackups(Root).isEmpty());
      EXPECT_EQ(ReadBytes(Changed), Outside) << "the other program's version is left alone";
      // Asked again at the next save, and only about that file; Yes there
      // settles it.
      Prompts.Questions.clear();
      Prompts.Answer = true;
      EXPECT_TRUE(App.Save());
      EXPECT_EQ(Prompts.Questions, QStringList{Question.arg(Changed)});
    }
    // What the save wrote is the new record: the next save asks nothing.
    Prompts.Questions.clear();
    Modify();
    // The view is flagged as well, so that both files are compared again and a record left from
    // before the last write would show up as a question.
    App.ViewsList()[0]->IsModified = true;
    EXPECT_TRUE(App.Save());
    EXPECT_TRUE(Prompts.Questions.isEmpty());
  }
}

TEST_F(SaveBackupTest, UnchangedTouchedVanishedAndNewFilesAreWrittenWithoutAQuestion)
{
  SaveNew();
  const QString View1 = App.ViewsList()[0]->FilePath();
  const QString View2 = App.ViewsList()[1]->FilePath();
  // Touched: the same bytes written again, a later modification time.
  const QByteArray Same = ReadBytes(App.FilePath());
  WriteBytes(App.FilePath(), Same);
  {
    // Moves the modification time an hour ahead while the bytes stay the same. A check by time
    // alone would ask here; the expected silence shows that the content decides.
    QFile Touched(App.FilePath());
    ASSERT_TRUE(Touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(Touched.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
  }
  // Gone: written anew, as before.
  QFile::remove(View2);
  // Flags view2 so that its missing file is written anew, and view1 as an ordinary changed view
  // beside it.
  for (int I : {0, 1})
    App.ViewsList()[I]->IsModified = true;
  // New: a file the document never read.
  App.CreateNewView(false, false);
  Modify();
  EXPECT_TRUE(App.Save());
  EXPECT_TRUE(Prompts.Questions.isEmpty()) << Prompts.Questions.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(App.IsModified());
  // Index 3 is the view created above, which follows view1, view2 and frame1.
  for (const QString& Path : {View1, View2, App.ViewsList()[3]->FilePath()})
    EXPECT_TRUE(QFileInfo(Path).isFile()) << Path.toStdString();
  // No outside version was replaced, so none may be kept: neither the touched nor the vanished
  // file counts as one.
  EXPECT_TRUE(OutsideBackups(WorkPath(QStringLiteral("Shop"))).isEmpty());
}

TEST_F(SaveBackupTest, AnOpenedAppAsksAboutFilesChangedSinceItWasReadAndTheCloseQuestionStaysOpenOnNo)
{
  SaveNew();
  // A second module on the same project. Its record of the files comes from reading them, not from
  // a save of its own, which is the case this test adds.
  TAppModule Opened;
  TRecordingPrompts OpenedPrompts;
  Opened.SetPrompts(&OpenedPrompts);
  ASSERT_TRUE(Opened.LoadFromFile(App.FilePath()));
  const QString ViewFile = Opened.ViewsList()[1]->FilePath();
  WriteBytes(ViewFile, ReadBytes(ViewFile).replace("view2", "view2<!-- elsewhere -->"));
  const QByteArray Outside = ReadBytes(ViewFile);
  // Both views changed here; only view2's file was changed outside.
  for (int I : {0, 1})
    Opened.ViewsList()[I]->IsModified = true;
  Opened.SetIsModified(true);

  // Closing, Yes to saving, No to overwriting: the app stays open and
  // modified, view1 is saved, view2's file is the other program's.
  OpenedPrompts.Answer = false;
  // Two different scripts answer here: Messages replies to the question whether to save,
  // OpenedPrompts to the one whether to overwrite.
  Messages->Answers = {ModalResult::Yes};
  // Starts as true so that the handler has to refuse the close itself.
  bool CanClose = true;
  Opened.DockPanelCloseQuery(CanClose);
  EXPECT_FALSE(CanClose);
  EXPECT_EQ(OpenedPrompts.Questions.size(), 1);
  EXPECT_TRUE(OpenedPrompts.Questions.value(0).contains(ViewFile));
  EXPECT_TRUE(Opened.IsModified());
  // The flags are kept for each view: the one that was written is clean, while the one held back
  // stays due for the next save.
  EXPECT_FALSE(Opened.ViewsList()[0]->IsModified);
  EXPECT_TRUE(Opened.ViewsList()[1]->IsModified);
  EXPECT_EQ(ReadBytes(ViewFile), Outside);
}

TEST_F(SaveBackupTest, ASaveDeletesTheSideFilesAKilledSaveLeftOfThisProjectOnly)
{
  SaveNew();
  const QString Root = WorkPath(QStringLiteral("Shop/"));
  const QString Views = App.ProjectViewsDirPath();
  // The names follow one form: a dot, the file's name, ".old-" or ".tmp-", and twelve lowercase
  // hex digits. The last entry belongs to a view the app does not have, so in the views folder the
  // name need not match a current view.
  const QStringList Leftovers = {
    Root + QStringLiteral(".Shop.kov.old-0123456789ab"),
    Root + QStringLiteral(".Shop.kov.tmp-ba9876543210"),
    Views + QStringLiteral(".view1.xml.old-00aa11bb22cc"),
    Views + QStringLiteral(".gone.xml.tmp-00aa11bb22cc"),
  };
  // Each entry breaks that form in one respect: another project's name, capital digits, thirteen
  // digits instead of twelve, no leading dot, no side file at all, another marker, or a file in
  // the views folder that is no .xml.
  const QStringList Kept = {
    Root + QStringLiteral(".Other.kov.old-0123456789ab"),   // another project's
    Root + QStringLiteral(".Shop.kov.old-0123456789AB"),    // not a name a save makes
    Root + QStringLiteral(".Shop.kov.old-0123456789abc"),
    Root + QStringLiteral("Shop.kov.old-0123456789ab"),
    Root + QStringLiteral("notes.txt"),
    Views + QStringLiteral(".view1.xml.bak-00aa11bb22cc"),
    Views + QStringLiteral(".notes.txt.old-00aa11bb22cc"),
  };
  for (const QString& Path : Leftovers + Kept)
    WriteBytes(Path, "left");
  // No view is flagged, so the side files in the views folder must go even when this save has no
  // view file to write.
  Modify();
  EXPECT_TRUE(App.Save());
  for (const QString& Path : Leftovers)
    EXPECT_FALSE(QFileInfo::exists(Path)) << Path.toStdString();
  // Checks the bytes and not just that the file exists, so a file that was emptied or written
  // again would be noticed.
  for (const QString& Path : Kept)
    EXPECT_EQ(ReadBytes(Path), QByteArray("left")) << Path.toStdString();
}

TEST_F(SaveBackupTest, ARenamedProjectFileIsStillComparedWithWhatWasWrittenThere)
{
  SaveNew();
  // The edit happens before the rename, so the record the app holds was made under the old path
  // and has to follow the file to the new one.
  const QByteArray Outside = ReadBytes(App.FilePath()) + "<!-- elsewhere -->";
  WriteBytes(App.FilePath(), Outside);
  Prompts.Answer = false;
  // The file is moved first and then written under its new name. That write is what the No
  // refuses, so the rename itself still takes place.
  App.RenameApp(QStringLiteral("Market"));
  const QString Moved = WorkPath(QStringLiteral("Shop/Market.kov"));
  EXPECT_EQ(App.FilePath(), Moved);
  ASSERT_EQ(Prompts.Questions.size(), 1);
  // The question has to name the new path, as the old file no longer exists by then.
  EXPECT_TRUE(Prompts.Questions.constFirst().contains(Moved));
  // The outside version travels with the rename and is not lost, although the project file now has
  // another name.
  EXPECT_EQ(ReadBytes(Moved), Outside);
}

TEST_F(SaveBackupTest, TheOldFileOfARenamedOrRemovedViewStaysWhenAnotherProgramChangedIt)
{
  SaveNew();
  // What happens to the view: renamed or removed; whether its file was
  // changed outside decides whether the file goes.
  const struct
  {
    const char* View;
    // False means that the view is removed instead.
    bool Rename;
    bool ChangedOutside;
  } Cases[] = {
    {"view1", true, false},
    {"view2", true, true},
    {"frame1", false, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.View);
    const QString File = App.ProjectViewsDirPath() + QLatin1String(Case.View) + QStringLiteral(".xml");
    // Holds the expected content of the file, including the outside edit if the case makes one.
    QByteArray Bytes = ReadBytes(File);
    if (Case.ChangedOutside) {
      Bytes += "<!-- elsewhere -->";
      WriteBytes(File, Bytes);
    }
    if (Case.Rename)
      App.RenameView(App.GetViewByName(QLatin1String(Case.View)), QLatin1String(Case.View) + QStringLiteral("b"));
    else
      App.RemoveViewByName(QLatin1String(Case.View));
    // Includes the closing quote: after view1 is renamed to view1b, a search for the bare name
    // would still find it in the project file.
    const QByteArray Listed = QByteArray("Name=\"") + QByteArray(Case.View) + QByteArray("\"");
    EXPECT_FALSE(ReadBytes(App.FilePath()).contains(Listed)) << "the project file no longer lists it";
    // The old file goes when it is still what the app wrote, as for view1, and stays when it was
    // edited elsewhere, as for view2 and frame1.
    EXPECT_EQ(QFileInfo::exists(File), Case.ChangedOutside);
    if (Case.ChangedOutside) {
      EXPECT_EQ(ReadBytes(File), Bytes);
    }
  }
  EXPECT_TRUE(Prompts.Questions.isEmpty()) << "no file is replaced, so nothing is asked";
}

TEST_F(SaveBackupTest, AFileReplacedAfterAnOutsideChangeIsKeptByItsPathAlsoInALinkedViewsFolder)
{
  // The views folder is a link to a folder of the project kept apart (a
  // link out of the project is refused by the compile, and so by a save):
  // the walk of the project folder passes over it, the promised copy does
  // not.
  SaveNew();
  const QString Root = WorkPath(QStringLiteral("Shop"));
  const QString Synced = WorkPath(QStringLiteral("Shop/synced"));
  // The real folder is moved inside the project and a link takes its place, so the view paths the
  // app holds stay valid but now lead through the link.
  ASSERT_TRUE(QDir(App.ProjectViewsDirPath()).rename(App.ProjectViewsDirPath(), Synced));
  // The folder path ends in a slash, which is cut off because a link has to be created under a
  // plain name.
  ASSERT_TRUE(QFile::link(Synced, App.ProjectViewsDirPath().chopped(1)));
  const QString ViewFile = App.ViewsList()[0]->FilePath();
  const QByteArray Outside = ReadBytes(ViewFile) + "<!-- synced from elsewhere -->";
  WriteBytes(ViewFile, Outside);
  App.ViewsList()[0]->IsModified = true;
  Modify();
  Prompts.Answer = true;
  EXPECT_TRUE(App.Save());
  EXPECT_EQ(Prompts.Questions.size(), 1);
  const QStringList Kept = OutsideBackups(Root);
  ASSERT_EQ(Kept.size(), 1);
  // The copy is looked for under the path the app uses, __project/views, not under the folder the
  // link points to.
  EXPECT_EQ(ReadBytes(Root + QStringLiteral("/__history/") + Kept.constFirst() + QStringLiteral("/__project/views/view1.xml")),
            Outside);
  EXPECT_NE(ReadBytes(ViewFile), Outside);

  // When that copy cannot be made (a file stands where the history goes),
  // nothing is replaced.
  QDir(Root + QStringLiteral("/__history")).removeRecursively();
  WriteBytes(Root + QStringLiteral("/__history"), "not a folder");
  WriteBytes(ViewFile, Outside);
  // Read after the successful save above, so it is the state the failing save must leave in place.
  const QByteArray ProjectBefore = ReadBytes(App.FilePath());
  App.ViewsList()[0]->IsModified = true;
  Modify();
  // Unlike the usual backup, whose failure is reported after the save, the copy of an outside
  // version is made before anything is replaced. If it fails, the save is given up with an
  // exception.
  EXPECT_THROW(App.Save(), EFileError);
  EXPECT_EQ(ReadBytes(ViewFile), Outside);
  // The project file was not changed outside and could have been written, but it must stay too:
  // the copy comes before all writes.
  EXPECT_EQ(ReadBytes(App.FilePath()), ProjectBefore);
  EXPECT_TRUE(App.IsModified());
}

TEST_F(SaveBackupTest, AHistoryThatIsALinkGetsNoBackupAndTheSaveGoesOn)
{
  SaveNew();
  const QString Root = WorkPath(QStringLiteral("Shop"));
  const QString Elsewhere = WorkPath(QStringLiteral("Elsewhere"));
  ASSERT_TRUE(QDir().mkpath(Elsewhere));
  // The link leads to an empty folder outside the project, so anything written through it would be
  // visible there.
  ASSERT_TRUE(QFile::link(Elsewhere, Root + QStringLiteral("/__history")));
  Modify();
  // The usual backup is not needed for the save to be valid, so the save succeeds and one error
  // tells why no backup was kept.
  EXPECT_TRUE(App.Save());
  EXPECT_FALSE(App.IsModified());
  ASSERT_EQ(Prompts.Errors.size(), 1);
  EXPECT_EQ(Prompts.Errors.constFirst(),
            QStringLiteral("The app was saved, but its backup could not be made. The history folder \"%1/__history\" "
                           "is not a folder of the app's own (a file, a link or another kind of entry stands there), so "
                           "no backup is kept in it.")
              .arg(Root));
  EXPECT_TRUE(QDir(Elsewhere).isEmpty()) << "nothing is written through the link";

  // A version another program left is then never replaced.
  const QString ViewFile = App.ViewsList()[0]->FilePath();
  const QByteArray Outside = ReadBytes(ViewFile) + "<!-- elsewhere -->";
  WriteBytes(ViewFile, Outside);
  App.ViewsList()[0]->IsModified = true;
  Modify();
  // Here the same unusable history stops the save, because the Yes to overwriting rests on the
  // promise that a copy is kept.
  EXPECT_THROW(App.Save(), EFileError);
  EXPECT_EQ(ReadBytes(ViewFile), Outside);
  EXPECT_TRUE(QDir(Elsewhere).isEmpty());
}

TEST_F(SaveBackupTest, ABackupCutShortNeverTakesAStampAndAWholeOneDoes)
{
  SaveNew();
  const QString Root = WorkPath(QStringLiteral("Shop"));
  const QString History = Root + QStringLiteral("/__history");
  // A copy that fails half-way (a folder where a file was to be copied from)
  // stands for a kill in the middle of the backup.
  const QString NoFile = App.ProjectDirPath() + QStringLiteral("nofile");
  // Creates a folder under the name that is passed below as a further file to copy. A folder
  // cannot be copied as a file, so the backup breaks off after it has begun.
  ASSERT_TRUE(QDir().mkpath(NoFile));
  EXPECT_THROW(TAppBackup::MakeBackup(App.FilePath(), App.ProjectDirPath(), QStringLiteral("1, stamp"), {NoFile}),
               EFileError);
  EXPECT_FALSE(QFileInfo::exists(History + QStringLiteral("/1, stamp")));
  // QDir::Hidden is needed to see the leftover, whose name starts with a dot. The helper Backups()
  // does not ask for it and so would not count it.
  const QStringList Unfinished = QDir(History).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  ASSERT_EQ(Unfinished.size(), 1);
  EXPECT_TRUE(Unfinished.constFirst().startsWith(QStringLiteral(".unfinished-"))) << Unfinished.constFirst().toStdString();
  // With such a name the leftover cannot be taken for a finished backup by its stamp.
  EXPECT_FALSE(StampPattern.match(Unfinished.constFirst()).hasMatch());

  // A whole backup takes its stamp, with every file; the leftover is no
  // backup and never becomes one.
  const QString Backup = TAppBackup::MakeBackup(App.FilePath(), App.ProjectDirPath(), QStringLiteral("2, stamp"));
  // The stamp is used as the folder's name as it is given, and the returned path ends in a slash,
  // so file names can be appended directly.
  EXPECT_EQ(Backup, History + QStringLiteral("/2, stamp/"));
  for (const auto& View : App.ViewsList())
    EXPECT_EQ(ReadBytes(Backup + QStringLiteral("__project/views/") + QFileInfo(View->FilePath()).fileName()),
              ReadBytes(View->FilePath()));
  EXPECT_EQ(ReadBytes(Backup + QStringLiteral("Shop.kov")), ReadBytes(App.FilePath()));
  // Listed without hidden entries: what counts as a backup is the finished folder alone, and the
  // failed stamp "1, stamp" has not appeared later either.
  EXPECT_EQ(QDir(History).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("2, stamp")});
}

} // namespace OWN
} // namespace
