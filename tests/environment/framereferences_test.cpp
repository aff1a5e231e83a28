// In the main window, the frames the project shows stay whole: a frame
// renamed in the inspector is shown under its new name by every frame
// control that showed it, App > Remove frame names those controls and takes
// them along only on Yes, and a frame typed into a frame control's row must
// be a frame of the app, a frame control deleted and brought back by Ctrl+Z
// after its frame was renamed shows the frame under its new name, and a
// rename asks about a view file another program made show the frame. After
// each, VantaroCLI compiles the project. A view, frame or dialog renamed
// gives its design panel and surface their accessible names anew.
#include "designtime/designer/designcontrolwidget.h"
#include "designtime/designer/designercommands.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/panels/viewslistforms.h"
#include "designtime/shell/appsmodule.h"
#include "environment/designertesting.h"
#include "environment/messageboxclicks.h"
#include "support/hangguard.h"

#include <QListWidget>
#include <QProcess>
#include <QTabBar>
#include <QTest>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class FrameReferencesTest : public TDesignerTest
{
protected:
  TAppModule* OpenExample()
  {
    Project = CopyExample();
    Views = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/");
    Window->OpenAppOrFile(Project);
    return AppsModule->CurrentApp();
  }

  // A click on the entry Name of a list panel, its tab raised first.
  void ClickListEntry(TAppViewKindListDockForm* List, const QString& Caption, const QString& Name)
  {
    for (QTabBar* Bar : Window->findChildren<QTabBar*>())
      for (int I = 0; I < Bar->count(); ++I)
        if (Bar->isVisible() && Bar->tabText(I) == Caption)
          QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(I).center());
    QListWidget* Box = List->ListBox();
    const QList<QListWidgetItem*> Items = Box->findItems(Name, Qt::MatchExactly);
    ASSERT_EQ(Items.size(), 1) << Name.toStdString();
    QTest::mouseClick(Box->viewport(), Qt::LeftButton, {}, Box->visualItemRect(Items.first()).center());
  }

  // A click on the control Name of the view ViewName, as it lies on the
  // view's surface; the control.
  TControlBase* ClickControl(TAppModule* App, const QString& ViewName, const QString& Name)
  {
    App->SetCurrentView(ViewName, true);
    TViewDesignerForm* Form = Surface(App);
    TControlBase* Control = Form->GetControlByName(Name);
    EXPECT_NE(Control, nullptr) << Name.toStdString();
    if (Control)
      Click(Form, Form->Resizer()->mapFrom(Form->DesignerPanel(), Form->WidgetOf(Control)->geometry().center()));
    return Control;
  }

  // The widgets of the window whose accessible name is Name.
  int NamedWidgets(const QString& Name) const
  {
    int Count = 0;
    for (const QWidget* Widget : Window->findChildren<QWidget*>())
      Count += Widget->accessibleName() == Name ? 1 : 0;
    return Count;
  }

  // VantaroCLI on the project: its exit code and what it printed.
  QPair<int, QString> CompileWithCli() const
  {
    QProcess Cli;
    Cli.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    Cli.setProcessChannelMode(QProcess::MergedChannels);
    Cli.start(StagedCliPath(), {Project});
    if (!Cli.waitForStarted(Vantaro::Tests::HangGuardMs) || !Cli.waitForFinished(Vantaro::Tests::HangGuardMs))
      return {-1, QStringLiteral("VantaroCLI did not run")};
    return {Cli.exitCode(), QString::fromUtf8(Cli.readAll())};
  }

  QString Project;
  QString Views;
};

TEST_F(FrameReferencesTest, AFrameRenamedInTheInspectorIsShownUnderItsNewNameAndTheProjectCompiles)
{
  TAppModule* App = OpenExample();
  ASSERT_NE(App, nullptr);
  ClickListEntry(Hub(App)->AppFramesListDockForm(), QStringLiteral("Frames"), QStringLiteral("Footer"));
  TInspectorView* Shown = InspectorShowing(QStringLiteral("Name"), QStringLiteral("Footer"));
  ASSERT_NE(Shown, nullptr) << "the inspector never showed the frame";
  TypeIntoRow(Shown, QStringLiteral("Name"), QStringLiteral("hdr2"));
  ASSERT_TRUE(WaitUntil([&] { return App->ViewExists(QStringLiteral("hdr2")); }));

  // Saved at once, every file together.
  EXPECT_FALSE(App->IsModified());
  EXPECT_TRUE(ReadBytes(Project).contains("<Frame Name=\"hdr2\" />"));
  for (const char* View : {"Main.xml", "About.xml"}) {
    const QByteArray Bytes = ReadBytes(Views + QLatin1String(View));
    EXPECT_TRUE(Bytes.contains("<FrameView>hdr2</FrameView>")) << View;
    EXPECT_FALSE(Bytes.contains("<FrameView>Footer</FrameView>")) << View;
  }
  const auto [Exit, Output] = CompileWithCli();
  EXPECT_EQ(Exit, 0) << Output.toStdString();

  // The control's own row shows the new name too.
  ASSERT_NE(ClickControl(App, QStringLiteral("Main"), QStringLiteral("mainFooter")), nullptr);
  EXPECT_NE(InspectorShowing(QStringLiteral("FrameView"), QStringLiteral("hdr2")), nullptr);
}

TEST_F(FrameReferencesTest, RemoveFrameNamesTheControlsThatShowItAndTakesThemAlongOnlyOnYes)
{
  TAppModule* App = OpenExample();
  ASSERT_NE(App, nullptr);
  // Main's surface built, so its widgets must go with the control.
  App->SetCurrentView(QStringLiteral("Main"), true);
  TViewDesignerForm* Main = Surface(App);
  TControlBase* MainFooter = Main->GetControlByName(QStringLiteral("mainFooter"));
  ASSERT_NE(Main->WidgetOf(MainFooter), nullptr);
  const QByteArray ProjectBefore = ReadBytes(Project);
  const QByteArray MainBefore = ReadBytes(Views + QStringLiteral("Main.xml"));
  const QString Question =
    QStringLiteral("Confirm you want to delete the \"Footer\" app frame? Be careful! This operation cannot be undo.\n\n"
                   "These controls are deleted with it: Main.mainFooter shows Footer, About.aboutFooter shows Footer.");

  ClickListEntry(Hub(App)->AppFramesListDockForm(), QStringLiteral("Frames"), QStringLiteral("Footer"));
  {
    TMessageBoxClicks Clicks(Dialog, {QStringLiteral("No")});
    ClickMenuItem("RemoveFrameAction");
    ASSERT_TRUE(WaitUntil([&] { return !Clicks.Texts.isEmpty(); }));
    EXPECT_EQ(Clicks.Texts, QStringList{Question});
  }
  EXPECT_TRUE(App->ViewExists(QStringLiteral("Footer")));
  EXPECT_EQ(Main->GetControlByName(QStringLiteral("mainFooter")), MainFooter);
  EXPECT_EQ(ReadBytes(Project), ProjectBefore);
  EXPECT_EQ(ReadBytes(Views + QStringLiteral("Main.xml")), MainBefore);

  ClickListEntry(Hub(App)->AppFramesListDockForm(), QStringLiteral("Frames"), QStringLiteral("Footer"));
  {
    TMessageBoxClicks Clicks(Dialog, {QStringLiteral("Yes")});
    ClickMenuItem("RemoveFrameAction");
    ASSERT_TRUE(WaitUntil([&] { return !App->ViewExists(QStringLiteral("Footer")); }));
    EXPECT_EQ(Clicks.Texts, QStringList{Question});
  }
  EXPECT_EQ(Main->GetControlByName(QStringLiteral("mainFooter")), nullptr);
  EXPECT_TRUE(Main->findChildren<TDesignControlWidget*>().size() ==
              App->GetViewByName(QStringLiteral("Main"))->Controls.AllControls().size())
    << "the surface keeps no widget of a control that went";
  EXPECT_FALSE(App->IsModified());
  EXPECT_FALSE(ReadBytes(Project).contains("Footer"));
  for (const char* View : {"Main.xml", "About.xml"})
    EXPECT_FALSE(ReadBytes(Views + QLatin1String(View)).contains("Footer")) << View;
  const auto [Exit, Output] = CompileWithCli();
  EXPECT_EQ(Exit, 0) << Output.toStdString();
}

TEST_F(FrameReferencesTest, AFrameTypedIntoAFrameControlsRowMustBeAFrameOfTheApp)
{
  TAppModule* App = OpenExample();
  ASSERT_NE(App, nullptr);
  TControlBase* Footer = ClickControl(App, QStringLiteral("Main"), QStringLiteral("mainFooter"));
  ASSERT_NE(Footer, nullptr);
  TInspectorView* Shown = InspectorShowing(QStringLiteral("FrameView"), QStringLiteral("Footer"));
  ASSERT_NE(Shown, nullptr) << "the inspector never showed the frame control";
  const QByteArray MainBefore = ReadBytes(Views + QStringLiteral("Main.xml"));

  const struct
  {
    const char* Typed;
    const char* Message;
  } Cases[] = {
    {"Header", "The frame control \"mainFooter\" in \"Main\" shows \"Header\", which is not a frame of the app."},
    {"footer", "The frame control \"mainFooter\" in \"Main\" shows \"footer\", which is not a frame of the app."},
    {"About", "The frame control \"mainFooter\" in \"Main\" shows \"About\", which is not a frame of the app."},
    {"", "The frame control \"mainFooter\" in \"Main\" must show a frame of the app."}, // cleared
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    EXPECT_EQ(TypeRefused(Shown, QStringLiteral("FrameView"), QString::fromUtf8(Case.Typed)),
              QString::fromUtf8(Case.Message));
    EXPECT_EQ(Footer->GetPropValue(QStringLiteral("FrameView")).toString(), QStringLiteral("Footer"));
    EXPECT_EQ(Shown->InspectorModel()->ValueIndexOf(QStringLiteral("FrameView")).data().toString(),
              QStringLiteral("Footer"));
  }
  EXPECT_FALSE(App->IsModified()) << "nothing to save";
  EXPECT_EQ(ReadBytes(Views + QStringLiteral("Main.xml")), MainBefore);
}

// A frame control deleted, then its frame renamed and the old name given to
// a new frame: Ctrl+Z brings the control back showing the frame it showed,
// under its new name, without a word, and the project compiles.
TEST_F(FrameReferencesTest, UndoAfterAFrameRenameBringsTheControlBackShowingTheRenamedFrame)
{
  TAppModule* App = OpenExample();
  ASSERT_NE(App, nullptr);
  ASSERT_NE(ClickControl(App, QStringLiteral("Main"), QStringLiteral("mainFooter")), nullptr);
  TViewDesignerForm* Main = Surface(App);
  QTest::keyClick(Main->Resizer(), Qt::Key_Delete);
  ASSERT_EQ(Main->GetControlByName(QStringLiteral("mainFooter")), nullptr);

  ClickListEntry(Hub(App)->AppFramesListDockForm(), QStringLiteral("Frames"), QStringLiteral("Footer"));
  TInspectorView* Shown = InspectorShowing(QStringLiteral("Name"), QStringLiteral("Footer"));
  ASSERT_NE(Shown, nullptr);
  TypeIntoRow(Shown, QStringLiteral("Name"), QStringLiteral("hdr2"));
  ASSERT_TRUE(WaitUntil([&] { return App->ViewExists(QStringLiteral("hdr2")); }));
  // The old name, free now, given to a new frame.
  ASSERT_TRUE(Trigger("NewFrameAction"));
  const QString Fresh = App->CurrentView()->Name();
  ClickListEntry(Hub(App)->AppFramesListDockForm(), QStringLiteral("Frames"), Fresh);
  Shown = InspectorShowing(QStringLiteral("Name"), Fresh);
  ASSERT_NE(Shown, nullptr);
  TypeIntoRow(Shown, QStringLiteral("Name"), QStringLiteral("Footer"));
  ASSERT_TRUE(WaitUntil([&] { return App->ViewExists(QStringLiteral("Footer")); }));

  App->SetCurrentView(QStringLiteral("Main"), true);
  Main = Surface(App);
  Dialog->Texts.clear();
  QTest::keyClick(Main->Resizer(), Qt::Key_Z, Qt::ControlModifier);
  TControlBase* Back = Main->GetControlByName(QStringLiteral("mainFooter"));
  ASSERT_NE(Back, nullptr) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Back->GetPropValue(QStringLiteral("FrameView")).toString(), QStringLiteral("hdr2"));
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(Main->Commands()->Action(QStringLiteral("UndoAction"))->isEnabled());

  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_TRUE(ReadBytes(Views + QStringLiteral("Main.xml")).contains("<FrameView>hdr2</FrameView>"));
  const auto [Exit, Output] = CompileWithCli();
  EXPECT_EQ(Exit, 0) << Output.toStdString();
}

// Another program adds to a view file a frame control showing Footer; the
// rename of Footer then reads that file as it is on disk and asks about it,
// naming the file and the frame: on No nothing is saved, on Yes (a save
// later) the app's version is written. The project compiles all along.
TEST_F(FrameReferencesTest, AFrameRenameAsksAboutAViewFileAnotherProgramMadeShowIt)
{
  TAppModule* App = OpenExample();
  ASSERT_NE(App, nullptr);
  const QString Gallery = Views + QStringLiteral("Gallery.xml");
  QByteArray Outside = ReadBytes(Gallery);
  const qsizetype Controls = Outside.indexOf("<Controls>");
  ASSERT_GE(Controls, 0);
  Outside.insert(Controls + 10, "<Control Role=\"1002\"><Name>frameOut</Name><Top>500</Top><Left>0</Left>"
                                "<Width>360</Width><Height>80</Height><FrameView>Footer</FrameView></Control>");
  WriteBytes(Gallery, Outside);
  {
    const auto [Exit, Output] = CompileWithCli();
    ASSERT_EQ(Exit, 0) << Output.toStdString();
  }
  const QByteArray ProjectBefore = ReadBytes(Project);

  ClickListEntry(Hub(App)->AppFramesListDockForm(), QStringLiteral("Frames"), QStringLiteral("Footer"));
  TInspectorView* Shown = InspectorShowing(QStringLiteral("Name"), QStringLiteral("Footer"));
  ASSERT_NE(Shown, nullptr);
  {
    TMessageBoxClicks Clicks(Dialog, {QStringLiteral("No")});
    TypeIntoRow(Shown, QStringLiteral("Name"), QStringLiteral("hdr5"));
    ASSERT_TRUE(WaitUntil([&] { return App->ViewExists(QStringLiteral("hdr5")); }));
    ASSERT_EQ(Clicks.Texts.size(), 1);
    EXPECT_TRUE(Clicks.Texts.first().contains(Gallery)) << Clicks.Texts.first().toStdString();
    EXPECT_TRUE(Clicks.Texts.first().contains(QStringLiteral("the file names \"Footer\", which the app no longer has")))
      << Clicks.Texts.first().toStdString();
  }
  EXPECT_TRUE(App->IsModified());
  EXPECT_EQ(ReadBytes(Project), ProjectBefore);
  EXPECT_EQ(ReadBytes(Gallery), Outside);
  {
    const auto [Exit, Output] = CompileWithCli();
    EXPECT_EQ(Exit, 0) << Output.toStdString();
  }

  {
    TMessageBoxClicks Clicks(Dialog, {QStringLiteral("Yes")});
    ASSERT_TRUE(Trigger("SaveAction"));
    ASSERT_TRUE(WaitUntil([&] { return !App->IsModified(); }));
    EXPECT_EQ(Clicks.Texts.size(), 1);
  }
  EXPECT_TRUE(ReadBytes(Project).contains("<Frame Name=\"hdr5\" />"));
  EXPECT_FALSE(ReadBytes(Gallery).contains("Footer"));
  const auto [Exit, Output] = CompileWithCli();
  EXPECT_EQ(Exit, 0) << Output.toStdString();
}

TEST_F(FrameReferencesTest, ARenamedViewFrameOrDialogGivesItsDesignPanelAndSurfaceTheNewName)
{
  TAppModule* App = OpenExample();
  ASSERT_NE(App, nullptr);
  using TKind = TAppViewKindListDockForm::TKind;
  const struct
  {
    TKind List;
    const char* Tab;
    const char* Name;
    const char* NewName;
  } Cases[] = {
    {TKind::Views, "Views", "About", "notes"},
    {TKind::Frames, "Frames", "Footer", "strip"},
    {TKind::Dialogs, "Dialogs", "Greeting", "hello"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Name = QString::fromUtf8(Case.Name);
    const QString NewName = QString::fromUtf8(Case.NewName);
    TAppViewKindListDockForm* List = nullptr;
    for (TAppViewKindListDockForm* Each : Hub(App)->findChildren<TAppViewKindListDockForm*>())
      if (Each->Kind() == Case.List)
        List = Each;
    ASSERT_NE(List, nullptr);
    ClickListEntry(List, QString::fromUtf8(Case.Tab), Name);
    Surface(App); // built and shown
    EXPECT_EQ(NamedWidgets(Name + QStringLiteral(" design panel")), 1);
    EXPECT_EQ(NamedWidgets(Name + QStringLiteral(" design surface")), 1);
    TInspectorView* Shown = InspectorShowing(QStringLiteral("Name"), Name);
    ASSERT_NE(Shown, nullptr);
    TypeIntoRow(Shown, QStringLiteral("Name"), NewName);
    ASSERT_TRUE(WaitUntil([&] { return App->ViewExists(NewName); }));
    EXPECT_EQ(NamedWidgets(NewName + QStringLiteral(" design panel")), 1);
    EXPECT_EQ(NamedWidgets(NewName + QStringLiteral(" design surface")), 1);
    EXPECT_EQ(NamedWidgets(Name + QStringLiteral(" design panel")), 0);
    EXPECT_EQ(NamedWidgets(Name + QStringLiteral(" design surface")), 0);
  }
}

} // namespace OWN
} // namespace
