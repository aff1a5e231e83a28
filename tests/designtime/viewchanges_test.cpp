// A rename, a removal or a new view changes the project file and view files
// together: when a file of it is declined, none of it is written and the
// project still opens as it was. New names pass over files already in the
// views folder where they are typed, and a views folder another program
// removed is made again by the next save.
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "projecttesting.h"
#include "shared/exceptions.h"
#include "support/temphome.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class ViewChangesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    MakeShopApp(App, Prompts);
    App.OnSaveNotice = [this](TAppModule*, const QString& Text) { Notices.append(Text); };
    const QString FileName = Work.path() + QStringLiteral("/Shop.kov");
    ASSERT_TRUE(App.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName));
    ASSERT_TRUE(App.SaveToFile(App.FilePath()));
  }

  QString ViewFile(const QString& Name) const { return App.ProjectViewsDirPath() + Name + QStringLiteral(".xml"); }

  // The names of the documents of the project on disk, opened anew.
  QStringList OpenedNames()
  {
    TAppModule Opened;
    TRecordingPrompts OpenedPrompts;
    Opened.SetPrompts(&OpenedPrompts);
    if (!Opened.LoadFromFile(App.FilePath()))
      return {QStringLiteral("(does not open)")};
    QStringList Names;
    for (const auto& View : Opened.ViewsList())
      Names.append(View->Name());
    Names.sort();
    return Names;
  }

  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  TPlanningPrompts Prompts;
  TAppModule App;
  QStringList Notices;
};

TEST_F(ViewChangesTest, ADeclinedFileOfARenameOrANewViewWritesNothingAndTheProjectStillOpensAsItWas)
{
  // The other program's file appears after the name was accepted, while the
  // save plans; what it holds makes no difference.
  const QByteArray AnotherView = "<?xml version=\"1.0\"?><Vantaro><View><Name>notes</Name></View></Vantaro>";
  const struct
  {
    const char* Name;
    bool NewView; // else view2 is renamed to notes
    QByteArray Planted;
  } Cases[] = {
    {"a rename onto another project's view", false, AnotherView},
    {"a rename onto a file that is no view", false, "notes of another program"},
    {"a new view onto another project's view", true, AnotherView},
  };
  int Round = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A name of its own for each case: the app wrote the earlier ones.
    const QString Notes = QStringLiteral("notes%1").arg(++Round);
    const QByteArray ProjectBefore = ReadBytes(App.FilePath());
    const QStringList NamesBefore = OpenedNames();
    const QByteArray View2Before = ReadBytes(ViewFile(QStringLiteral("view2")));
    Notices.clear();
    Prompts.Questions.clear();
    Prompts.Answer = false;
    TViewDocument* View = nullptr;
    QString Planted;
    if (Case.NewView) {
      View = App.CreateNewView(false, false);
      Planted = ViewFile(View->Name());
      Prompts.WhilePlanning = [&] { WriteBytes(Planted, Case.Planted); };
      EXPECT_FALSE(App.Save());
    } else {
      View = App.GetViewByName(QStringLiteral("view2"));
      Planted = ViewFile(Notes);
      Prompts.WhilePlanning = [&] { WriteBytes(Planted, Case.Planted); };
      App.RenameView(View, Notes); // saves at once
    }
    ASSERT_EQ(Prompts.Questions.size(), 1);
    EXPECT_TRUE(Prompts.Questions.constFirst().contains(QStringLiteral("this app never read it")))
      << Prompts.Questions.constFirst().toStdString();
    EXPECT_EQ(ReadBytes(App.FilePath()), ProjectBefore) << "the project file still lists the old names";
    EXPECT_EQ(ReadBytes(Planted), Case.Planted);
    EXPECT_EQ(ReadBytes(ViewFile(QStringLiteral("view2"))), View2Before) << "the old file stays";
    EXPECT_EQ(OpenedNames(), NamesBefore);
    EXPECT_TRUE(View->IsModified);
    EXPECT_TRUE(App.IsModified());
    ASSERT_EQ(Notices.size(), 1);
    EXPECT_TRUE(Notices.constFirst().startsWith(QStringLiteral("Nothing of the app \"Shop\" was saved: the file \"") +
                                                Planted))
      << Notices.constFirst().toStdString();

    // Yes at the next save makes the whole change: the old file goes.
    Prompts.Answer = true;
    Prompts.Questions.clear();
    EXPECT_TRUE(App.Save());
    EXPECT_EQ(Prompts.Questions.size(), 1);
    EXPECT_NE(ReadBytes(Planted), Case.Planted);
    EXPECT_EQ(QFileInfo::exists(ViewFile(QStringLiteral("view2"))), Case.NewView);
    QStringList Names;
    for (const auto& Document : App.ViewsList())
      Names.append(Document->Name());
    Names.sort();
    EXPECT_EQ(OpenedNames(), Names);
    EXPECT_FALSE(App.IsModified());
    if (!Case.NewView)
      App.RenameView(View, QStringLiteral("view2"));
    else
      App.RemoveViewByName(View->Name());
  }
}

TEST_F(ViewChangesTest, ANewNameWhoseFileIsInTheViewsFolderInAnyLetterCaseIsRefusedWhereItIsTyped)
{
  // Beside view1, view2 and frame1's files: another program's files, a
  // folder and a link of such names.
  WriteBytes(ViewFile(QStringLiteral("notes")), "x");
  WriteBytes(App.ProjectViewsDirPath() + QStringLiteral("MEMO.XML"), "x");
  QDir().mkpath(ViewFile(QStringLiteral("folder")));
  ASSERT_TRUE(QFile::link(Work.path() + QStringLiteral("/elsewhere.xml"), ViewFile(QStringLiteral("link"))));
  TViewDocument* View2 = App.GetViewByName(QStringLiteral("view2"));
  const TDesignObject Object(View2);
  const struct
  {
    const char* Typed;
    const char* File; // the file named in the refusal, or empty: accepted
  } Cases[] = {
    {"notes", "notes.xml"},   {"Notes", "notes.xml"}, {"memo", "MEMO.XML"},   {"folder", "folder.xml"},
    {"link", "link.xml"},     {"View2", ""},          {"notes2", ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    const QString Typed = QString::fromUtf8(Case.Typed);
    const QString Problem = App.NameProblem(Object, Typed);
    if (*Case.File)
      EXPECT_EQ(Problem, QStringLiteral("The file \"%1%2\" is already in the views folder of the app, so \"%3\" cannot "
                                        "name a view. Choose another name.")
                           .arg(App.ProjectViewsDirPath(), QString::fromUtf8(Case.File), Typed));
    else
      EXPECT_EQ(Problem, QString());
  }
  // Another view's or frame's own file in another letter case: its name is taken first.
  for (const char* Typed : {"View1", "Frame1"})
    EXPECT_TRUE(App.NameProblem(Object, QString::fromUtf8(Typed)).startsWith(QStringLiteral("A view with name")));
  EXPECT_THROW(App.RenameView(View2, QStringLiteral("Notes")), Vantaro::Shared::EArgumentError);
  EXPECT_EQ(View2->Name(), QStringLiteral("view2"));
  EXPECT_FALSE(App.IsModified());
  // A control may bear such a name: no file is written for it.
  EXPECT_TRUE(App.NameProblem(TDesignObject(App.GetViewByName(QStringLiteral("view1"))), QStringLiteral("view2"))
                .startsWith(QStringLiteral("A view with name")));
}

TEST_F(ViewChangesTest, AViewsFolderRemovedByAnotherProgramIsMadeAgainWithEveryListedView)
{
  QMap<QString, QByteArray> Before;
  for (const auto& View : App.ViewsList())
    Before.insert(View->FilePath(), ReadBytes(View->FilePath()));
  ASSERT_TRUE(QDir(App.ProjectViewsDirPath()).removeRecursively());
  App.Description = QStringLiteral("changed");
  App.SetIsModified(true);
  EXPECT_TRUE(App.Save());
  EXPECT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join(QLatin1Char('|')).toStdString();
  for (auto It = Before.cbegin(); It != Before.cend(); ++It)
    EXPECT_EQ(ReadBytes(It.key()), It.value()) << It.key().toStdString();
  EXPECT_EQ(OpenedNames(), (QStringList{QStringLiteral("frame1"), QStringLiteral("view1"), QStringLiteral("view2")}));

  // A link standing where the folder was is never written through.
  const QString Elsewhere = Work.path() + QStringLiteral("/elsewhere");
  ASSERT_TRUE(QDir(App.ProjectViewsDirPath()).removeRecursively());
  ASSERT_TRUE(QFile::link(Elsewhere, App.ProjectViewsDirPath().chopped(1)));
  App.SetIsModified(true);
  EXPECT_THROW(App.Save(), Vantaro::Shared::EFileError);
  EXPECT_FALSE(QFileInfo::exists(Elsewhere));
  EXPECT_TRUE(App.IsModified());
}

} // namespace OWN
} // namespace
