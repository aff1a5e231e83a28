// The names the project records of its own documents stay whole: a frame
// renamed takes every frame control that shows it along in the same change,
// a frame removed names the controls that show it and takes them along, a
// view file that still names what the change renames or removes is written
// with the project file or not at all, and a paste or an undo never brings
// in a frame control that shows no frame of the app. After each, the
// project on disk compiles.
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/controlsclipboard.h"
#include "designtime/controls/framecontrol.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/project/unitreferences.h"
#include "projecttesting.h"
#include "shared/compilermodule.h"
#include "shared/controltypes.h"
#include "shared/requisitesmodule.h"
#include "support/temphome.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

QString FrameXml(const QString& Name, const QString& Frame)
{
  return QStringLiteral("<Control Role=\"1002\"><Name>%1</Name><Left>8</Left><Top>8</Top><FrameView>%2</FrameView>"
                        "</Control>")
    .arg(Name, Frame);
}

QString Clip(const QString& Controls)
{
  return QStringLiteral("<QuorvelVantaroControls>%1</QuorvelVantaroControls>").arg(Controls);
}

// The Shop app (view1, view2, frame1) saved, with a second frame frame2 and
// frame controls: view1.top shows frame1 on the view, view2.inner shows it
// inside a container, view2.other shows frame2.
class UnitReferencesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Vantaro::Shared::TRequisitesModule().CheckRequisites());
    MakeShopApp(App, Prompts);
    App.CreateNewView(true, false);
    App.OnSaveNotice = [this](TAppModule*, const QString& Text) { Notices.append(Text); };
    const QString FileName = Work.path() + QStringLiteral("/Shop.kov");
    ASSERT_TRUE(App.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName));
    ASSERT_TRUE(Paste(QStringLiteral("view1"), FrameXml(QStringLiteral("top"), QStringLiteral("frame1"))).Messages.isEmpty());
    ASSERT_TRUE(Paste(QStringLiteral("view2"),
                      QStringLiteral("<Control Role=\"1001\"><Name>box</Name><Controls>%1</Controls></Control>")
                          .arg(FrameXml(QStringLiteral("inner"), QStringLiteral("frame1"))) +
                        FrameXml(QStringLiteral("other"), QStringLiteral("frame2")))
                  .Messages.isEmpty());
    ASSERT_TRUE(App.SaveToFile(App.FilePath()));
  }

  QString ViewFile(const QString& Name) const { return App.ProjectViewsDirPath() + Name + QStringLiteral(".xml"); }

  TControlsClipboard::TPasteResult Paste(const QString& ViewName, const QString& Controls,
                                         TPasteMode Mode = TPasteMode::Clipboard)
  {
    TViewDocument* View = App.GetViewByName(ViewName);
    TControlNames Names([View] { return TControlCreation::NamesInUse(View->Controls, View->Name()); });
    const auto Result =
      TControlsClipboard::AddControlsFromXML(Clip(Controls), View->Controls, nullptr, Names, View->IsFrame(), Mode);
    App.MarkEdited(TDesignObject(View));
    return Result;
  }

  // "view.control=frame" of every frame control of App, in order.
  static QStringList Shown(const TAppModule& App)
  {
    QStringList Texts;
    for (const auto& View : App.ViewsList())
      for (TControlBase* Control : View->Controls.AllControls())
        if (auto* Frame = dynamic_cast<TFrameControl*>(Control))
          Texts.append(View->Name() + QLatin1Char('.') + Frame->Name() + QLatin1Char('=') + Frame->FrameView);
    return Texts;
  }

  // The project on disk compiled with the cache as it stands; the errors,
  // or empty. Script receives app.js.
  QString CompileErrors(QString* Script = nullptr)
  {
    QStringList Errors;
    Vantaro::Shared::TCompilerModule Compiler;
    Compiler.OnCompilerError = [&](Vantaro::Shared::TCompilerModule*, const QString& Msg) { Errors.append(Msg); };
    const QString Output = Work.path() + QStringLiteral("/Shop/compiled");
    Compiler.CompileFromFile(App.FilePath(), Output);
    if (Script)
      *Script = QString::fromUtf8(ReadBytes(Output + QStringLiteral("/www/app/scripts/app.js")));
    if (Compiler.Success() && Errors.isEmpty())
      return QString();
    return Errors.isEmpty() ? QStringLiteral("(failed without a message)") : Errors.join(QLatin1Char('\n'));
  }

  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  TRecordingPrompts Prompts;
  TAppModule App;
  QStringList Notices;
};

TEST_F(UnitReferencesTest, ARenamedFrameIsShownUnderItsNewNameByEveryControlThatShowedIt)
{
  // A compile first, so the cache holds every fragment under the old name.
  QString Script;
  ASSERT_EQ(CompileErrors(&Script), QString());
  ASSERT_TRUE(Script.contains(QStringLiteral("frameView: frame1,")));
  const QByteArray OtherBefore = ReadBytes(ViewFile(QStringLiteral("view2")));

  // Also a change of letter case only, which the compiler tells apart.
  TViewDocument* Frame = App.GetViewByName(QStringLiteral("frame1"));
  for (const QString& Name : {QStringLiteral("header"), QStringLiteral("Header")}) {
    SCOPED_TRACE(Name.toStdString());
    App.RenameView(Frame, Name); // saves at once
    EXPECT_EQ(Shown(App), (QStringList{QStringLiteral("view1.top=") + Name, QStringLiteral("view2.inner=") + Name,
                                    QStringLiteral("view2.other=frame2")}));
    EXPECT_FALSE(App.IsModified());
    const QByteArray Element = QByteArray("<FrameView>") + Name.toUtf8() + QByteArray("</FrameView>");
    EXPECT_TRUE(ReadBytes(ViewFile(QStringLiteral("view1"))).contains(Element));
    EXPECT_TRUE(ReadBytes(ViewFile(QStringLiteral("view2"))).contains(Element));
    EXPECT_NE(ReadBytes(ViewFile(QStringLiteral("view2"))), OtherBefore);
    EXPECT_EQ(CompileErrors(&Script), QString());
    EXPECT_TRUE(Script.contains(QStringLiteral("frameView: ") + Name + QLatin1Char(',')));
    EXPECT_FALSE(Script.contains(QStringLiteral("frameView: frame1,")));
  }

  // The project opened anew shows the frame by its new name.
  TAppModule Opened;
  TRecordingPrompts OpenedPrompts;
  Opened.SetPrompts(&OpenedPrompts);
  ASSERT_TRUE(Opened.LoadFromFile(App.FilePath()));
  QStringList Targets;
  for (const TUnitReference& Reference : TUnitReferences::All(Opened))
    Targets.append(Reference.Target);
  EXPECT_EQ(Targets, (QStringList{QStringLiteral("Header"), QStringLiteral("Header"), QStringLiteral("frame2")}));
}

TEST_F(UnitReferencesTest, ARemovedFrameNamesTheControlsThatShowItAndTakesThemAlongOnlyOnYes)
{
  const QString Question =
    QStringLiteral("Confirm you want to delete the \"frame1\" app frame? Be careful! This operation cannot be undo.\n\n"
                   "These controls are deleted with it: view1.top shows frame1, view2.inner shows frame1.");
  const QByteArray ProjectBefore = ReadBytes(App.FilePath());
  const QByteArray View1Before = ReadBytes(ViewFile(QStringLiteral("view1")));

  Prompts.Answer = false;
  App.RemoveSelectedFrame(QStringLiteral("frame1"));
  EXPECT_EQ(Prompts.Questions, QStringList{Question});
  EXPECT_TRUE(App.ViewExists(QStringLiteral("frame1")));
  EXPECT_EQ(Shown(App).size(), 3);
  EXPECT_EQ(ReadBytes(App.FilePath()), ProjectBefore);
  EXPECT_EQ(ReadBytes(ViewFile(QStringLiteral("view1"))), View1Before);

  QList<TControlBase*> Removing;
  App.OnControlRemove = [&](TAppModule*, TViewDocument*, TControlBase* Control) { Removing.append(Control); };
  Prompts.Answer = true;
  Prompts.Questions.clear();
  App.RemoveSelectedFrame(QStringLiteral("frame1"));
  EXPECT_EQ(Prompts.Questions, QStringList{Question});
  EXPECT_FALSE(App.ViewExists(QStringLiteral("frame1")));
  EXPECT_EQ(Removing.size(), 2) << "the environment hears of each control before it goes";
  EXPECT_EQ(Shown(App), QStringList{QStringLiteral("view2.other=frame2")});
  const QList<TControlBase*> Left = App.GetViewByName(QStringLiteral("view2"))->Controls.AllControls();
  EXPECT_TRUE(std::any_of(Left.cbegin(), Left.cend(),
                          [](const TControlBase* Control) { return Control->Role() == Vantaro::Shared::ControlRole::Container; }))
    << "the container that held one stays";
  EXPECT_FALSE(App.IsModified());
  EXPECT_FALSE(QFileInfo::exists(ViewFile(QStringLiteral("frame1"))));
  EXPECT_FALSE(ReadBytes(ViewFile(QStringLiteral("view1"))).contains("frame1"));
  EXPECT_EQ(CompileErrors(), QString());
}

TEST_F(UnitReferencesTest, AViewFileThatStillNamesWhatAChangeTakesAwayIsWrittenWithTheProjectFileOrNotAtAll)
{
  // Another program edits view1's file; the change is declined, then made
  // with a Yes. Each case starts from the app as SetUp saved it.
  const struct
  {
    const char* Name;
    std::function<void(TAppModule&)> Change;
    QStringList ShownAfter;
  } Cases[] = {
    {"a rename of the frame",
     [](TAppModule& App) { App.RenameView(App.GetViewByName(QStringLiteral("frame1")), QStringLiteral("header")); },
     {QStringLiteral("view1.top=header"), QStringLiteral("view2.inner=header"), QStringLiteral("view2.other=frame2")}},
    {"a removal of the frame",
     [](TAppModule& App) { App.RemoveViewByName(QStringLiteral("frame1")); },
     {QStringLiteral("view2.other=frame2")}},
    // The file on disk still names frame1 although the control in memory
    // shows frame2 by now.
    {"a removal of the frame after its control took another",
     [](TAppModule& App) {
       TControlBase* Top = App.GetViewByName(QStringLiteral("view1"))->Controls.GetControlByName(QStringLiteral("top"));
       Top->SetPropValue(QStringLiteral("FrameView"), QStringLiteral("frame2"));
       App.MarkEdited(TDesignObject(Top), QStringLiteral("FrameView"));
       App.RemoveViewByName(QStringLiteral("frame1"));
     },
     {QStringLiteral("view1.top=frame2"), QStringLiteral("view2.other=frame2")}},
  };
  const QString Saved = Work.path() + QStringLiteral("/saved");
  CopyTree(Work.path() + QStringLiteral("/Shop"), Saved);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The app as saved, opened anew.
    QDir(Work.path() + QStringLiteral("/Shop")).removeRecursively();
    CopyTree(Saved, Work.path() + QStringLiteral("/Shop"));
    TAppModule Opened;
    TRecordingPrompts OpenedPrompts;
    Opened.SetPrompts(&OpenedPrompts);
    QStringList OpenedNotices;
    Opened.OnSaveNotice = [&](TAppModule*, const QString& Text) { OpenedNotices.append(Text); };
    ASSERT_TRUE(Opened.LoadFromFile(App.FilePath()));
    const QString View1 = ViewFile(QStringLiteral("view1"));
    const QByteArray Outside = ReadBytes(View1) + "<!-- edited outside -->";
    WriteBytes(View1, Outside);
    const QByteArray ProjectBefore = ReadBytes(App.FilePath());

    OpenedPrompts.Answer = false;
    Case.Change(Opened);
    EXPECT_EQ(OpenedPrompts.Questions.size(), 1);
    EXPECT_EQ(ReadBytes(App.FilePath()), ProjectBefore) << "the project file keeps frame1";
    EXPECT_EQ(ReadBytes(View1), Outside);
    EXPECT_EQ(OpenedNotices,
              QStringList{QStringLiteral("Nothing of the app \"Shop\" was saved: the file \"%1\" stays as the other "
                                         "program wrote it, and as it is there it names a view, frame or dialog the "
                                         "changed project no longer has. The changes are still here: save again and "
                                         "answer Yes.")
                            .arg(View1)});
    EXPECT_TRUE(Opened.IsModified());
    EXPECT_EQ(CompileErrors(), QString());

    OpenedPrompts.Answer = true;
    EXPECT_TRUE(Opened.Save());
    EXPECT_FALSE(Opened.IsModified());
    EXPECT_EQ(Shown(Opened), Case.ShownAfter);
    EXPECT_EQ(CompileErrors(), QString());
  }
}

// A view file another program changed is judged as it is on disk: one that
// names the frame being renamed (though the app's own version of it never
// did) is asked about with the reason, and on No nothing of the app is
// saved; one that names nothing of it stays as the other program wrote it,
// unasked. Either way the project on disk still compiles.
TEST_F(UnitReferencesTest, ARenameReadsTheViewFilesAnotherProgramChangedAsTheyAreOnDisk)
{
  App.CreateNewView(false, false); // view3, which shows no frame
  ASSERT_TRUE(App.SaveToFile(App.FilePath()));
  const QString Saved = Work.path() + QStringLiteral("/saved");
  CopyTree(Work.path() + QStringLiteral("/Shop"), Saved);
  const struct
  {
    const char* Name;
    QString Added; // what the other program puts into view3's controls
    bool Asked;
  } Cases[] = {
    {"a frame control showing the frame renamed", FrameXml(QStringLiteral("outside"), QStringLiteral("frame1")), true},
    {"a frame control showing another frame", FrameXml(QStringLiteral("outside"), QStringLiteral("frame2")), false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QDir(Work.path() + QStringLiteral("/Shop")).removeRecursively();
    CopyTree(Saved, Work.path() + QStringLiteral("/Shop"));
    TAppModule Opened;
    TRecordingPrompts OpenedPrompts;
    Opened.SetPrompts(&OpenedPrompts);
    QStringList OpenedNotices;
    Opened.OnSaveNotice = [&](TAppModule*, const QString& Text) { OpenedNotices.append(Text); };
    ASSERT_TRUE(Opened.LoadFromFile(App.FilePath()));
    const QString View3 = ViewFile(QStringLiteral("view3"));
    QByteArray Outside = ReadBytes(View3);
    ASSERT_TRUE(Outside.contains("<Controls />") || Outside.contains("<Controls/>")) << Outside.toStdString();
    const QByteArray Filled = QByteArray("<Controls>") + Case.Added.toUtf8() + QByteArray("</Controls>");
    Outside.replace("<Controls />", Filled);
    Outside.replace("<Controls/>", Filled);
    WriteBytes(View3, Outside);
    ASSERT_EQ(CompileErrors(), QString()) << "the project compiles before the rename";
    const QByteArray ProjectBefore = ReadBytes(App.FilePath());

    OpenedPrompts.Answer = false;
    Opened.RenameView(Opened.GetViewByName(QStringLiteral("frame1")), QStringLiteral("header"));
    EXPECT_EQ(CompileErrors(), QString());
    if (!Case.Asked) {
      EXPECT_TRUE(OpenedPrompts.Questions.isEmpty()) << OpenedPrompts.Questions.join(QLatin1Char('\n')).toStdString();
      EXPECT_FALSE(Opened.IsModified());
      EXPECT_EQ(ReadBytes(View3), Outside) << "left as the other program wrote it";
      continue;
    }
    EXPECT_EQ(OpenedPrompts.Questions,
              QStringList{QStringLiteral("The file \"%1\" was changed by another program after it was opened or last "
                                         "saved here. Do you want to overwrite it with your changes? A copy of the file "
                                         "as it is now is kept in the __history folder of the app.\n\nAs it is there, "
                                         "the file names \"frame1\", which the app no longer has: left so, the app "
                                         "would not compile, so if you answer No, nothing of the app is saved.")
                            .arg(View3)});
    EXPECT_EQ(ReadBytes(App.FilePath()), ProjectBefore) << "the project file keeps frame1";
    EXPECT_EQ(ReadBytes(View3), Outside);
    EXPECT_EQ(OpenedNotices.size(), 1);
    EXPECT_TRUE(OpenedNotices.value(0).contains(View3)) << OpenedNotices.value(0).toStdString();
    EXPECT_TRUE(Opened.IsModified());

    OpenedPrompts.Answer = true;
    EXPECT_TRUE(Opened.Save());
    EXPECT_FALSE(Opened.IsModified());
    EXPECT_FALSE(ReadBytes(View3).contains("frame1"));
    EXPECT_TRUE(ReadBytes(App.FilePath()).contains("header"));
    EXPECT_EQ(CompileErrors(), QString());
  }
}

// The controls kept for the undo of a deletion follow a rename as the live
// ones do: brought back after the frame took a new name, they show it under
// that name, even when a new frame took the old one meanwhile.
TEST_F(UnitReferencesTest, ControlsKeptForUndoShowARenamedFrameUnderItsNewName)
{
  TViewDocument* View2 = App.GetViewByName(QStringLiteral("view2"));
  const QList<TControlBase*> Taken = View2->Controls.TopLevelControls();
  const QString Kept = TControlsClipboard::GetSelectionXML(Taken, &App);
  TControlsUndoList Undo;
  Undo.AddHistory(QStringLiteral("<QuorvelVantaroControls>") +
                  QStringLiteral("<Control Role=\"1010\"><Name>note</Name><Text><![CDATA[frame1]]></Text></Control>") +
                  QStringLiteral("</QuorvelVantaroControls>"));
  Undo.AddHistory(Kept);
  for (TControlBase* Control : Taken)
    View2->Controls.RemoveControl(Control);

  App.RenameView(App.GetViewByName(QStringLiteral("frame1")), QStringLiteral("header"));
  Undo.RenameDocument(TUnitReferences::TNameKind::Frame, QStringLiteral("frame1"), QStringLiteral("header"));
  // A name that is no frame's is left alone, and so is text that only
  // reads like one.
  Undo.RenameDocument(TUnitReferences::TNameKind::View, QStringLiteral("frame2"), QStringLiteral("other"));
  App.RenameView(App.CreateNewView(true, false), QStringLiteral("frame1"));

  TControlsUndoList::TUndoItem Item;
  ASSERT_TRUE(Undo.GetUndo(Item));
  TControlNames Names([View2] { return TControlCreation::NamesInUse(View2->Controls, View2->Name()); });
  const auto Result =
    TControlsClipboard::AddControlsFromXML(Item.ItemData, View2->Controls, nullptr, Names, false, TPasteMode::Undo);
  App.MarkEdited(TDesignObject(View2));
  EXPECT_TRUE(Result.Error.isEmpty()) << Result.Error.toStdString();
  EXPECT_TRUE(Result.Messages.isEmpty()) << Result.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Shown(App), (QStringList{QStringLiteral("view1.top=header"), QStringLiteral("view2.inner=header"),
                                  QStringLiteral("view2.other=frame2")}));
  Undo.RemoveUndo();
  ASSERT_TRUE(Undo.GetUndo(Item));
  EXPECT_TRUE(Item.ItemData.contains(QStringLiteral("<![CDATA[frame1]]>")));
  ASSERT_TRUE(App.Save());
  EXPECT_EQ(CompileErrors(), QString());
}

TEST_F(UnitReferencesTest, APasteOrAnUndoNeverBringsInAFrameControlThatShowsNoFrameOfTheApp)
{
  const QString Missing = QStringLiteral("The frame control \"%1\" in \"view1\" shows \"%2\", which is not a frame of "
                                         "the app. The control is left out.");
  const struct
  {
    const char* Name;
    QString Controls;
    TPasteMode Mode;
    QStringList Added;
    QStringList Messages;
  } Cases[] = {
    {"a frame of the app", FrameXml(QStringLiteral("a1"), QStringLiteral("frame2")), TPasteMode::Clipboard,
     {QStringLiteral("a1")}, {}},
    {"another app's frame", FrameXml(QStringLiteral("a2"), QStringLiteral("footer")), TPasteMode::Clipboard, {},
     {Missing.arg(QStringLiteral("a2"), QStringLiteral("footer"))}},
    {"a view of the app", FrameXml(QStringLiteral("a3"), QStringLiteral("view2")), TPasteMode::OwnText, {},
     {Missing.arg(QStringLiteral("a3"), QStringLiteral("view2"))}},
    {"a frame in another letter case", FrameXml(QStringLiteral("a4"), QStringLiteral("Frame1")), TPasteMode::Clipboard,
     {}, {Missing.arg(QStringLiteral("a4"), QStringLiteral("Frame1"))}},
    {"no frame", QStringLiteral("<Control Role=\"1002\"><Name>a5</Name></Control>"), TPasteMode::Clipboard, {},
     {QStringLiteral("The frame control \"a5\" in \"view1\" must show a frame of the app. The control is left out.")}},
    {"a frame gone since the control was deleted", FrameXml(QStringLiteral("a6"), QStringLiteral("gone")),
     TPasteMode::Undo, {}, {Missing.arg(QStringLiteral("a6"), QStringLiteral("gone"))}},
    // The container comes (under a name of its own, as every pasted
    // container); of what it holds, only what shows a frame.
    {"inside a container",
     QStringLiteral("<Control Role=\"1001\"><Name>b1</Name><Controls>%1%2</Controls></Control>")
       .arg(FrameXml(QStringLiteral("b2"), QStringLiteral("footer")), FrameXml(QStringLiteral("b3"), QStringLiteral("frame1"))),
     TPasteMode::Clipboard, {QStringLiteral("container1")}, {Missing.arg(QStringLiteral("b2"), QStringLiteral("footer"))}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const auto Result = Paste(QStringLiteral("view1"), Case.Controls, Case.Mode);
    EXPECT_TRUE(Result.Error.isEmpty()) << Result.Error.toStdString();
    QStringList Added;
    for (TControlBase* Control : Result.Added)
      Added.append(Control->Name());
    EXPECT_EQ(Added, Case.Added);
    EXPECT_EQ(Result.Messages, Case.Messages);
  }
  EXPECT_NE(App.GetViewByName(QStringLiteral("view1"))->Controls.GetControlByName(QStringLiteral("b3")), nullptr);
  ASSERT_TRUE(App.Save());
  EXPECT_EQ(CompileErrors(), QString());
}

} // namespace OWN
} // namespace
