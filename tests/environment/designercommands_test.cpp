// The designer's commands as a person runs them: keys and the tool bar on
// the surface, the controls clipboard between views and apps, removal and
// its undo, alignment, size, order and lock, tab order and the popup menu;
// and the program's hint window.
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlsclipboard.h"
#include "designtime/controls/controlselection.h"
#include "designtime/controls/labelcontrols.h"
#include "designtime/designer/designcontrolwidget.h"
#include "designtime/designer/designercommands.h"
#include "designtime/designer/tabindexorderform.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/programhint.h"
#include "environment/designertesting.h"
#include "shared/controltypes.h"

#include <cstring>
#include <string>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QToolBar>
#include <QXmlStreamReader>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;
using Vantaro::Tests::WaitUntil;

// Runs designer commands through real key events and tool bar actions, then checks their result in
// the view document, on the clipboard, in the dialogs' texts and in the saved files. A test makes
// or opens an app, takes the surface of its current view, selects controls and sends a key.
// Current view and selection decide what a command acts on, so the order of these calls matters.
// Dialog texts add up over a test, so they are cleared before a comparison with an exact list.
class DesignerCommandsTest : public Vantaro::Tests::TDesignerTest
{
protected:
  // Ctrl is the default modifier, so Key(Form, Qt::Key_C) is Ctrl+C. Plain keys such as Delete or
  // the arrows need Qt::NoModifier passed, or they arrive as Ctrl+Delete and Ctrl+arrow. The key
  // goes to the surface's Resizer, the same widget that gets the tests' mouse clicks.
  static void Key(TViewDesignerForm* Form, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::ControlModifier)
  {
    QTest::keyClick(Form->Resizer(), Key, Modifiers);
  }

  // Read from the document's own values, not from the widget on the surface. A test that also
  // wants the surface to have followed compares WidgetOf(Control)->geometry() on its own.
  static QRect Bounds(const TControlBase* Control)
  {
    return QRect(Control->Left(), Control->Top(), Control->Width(), Control->Height());
  }

  // A text of the controls as their own file would hold them, without the
  // names that differ on purpose (containers are always renamed).
  static QString Xml(const QList<TControlBase*>& Controls)
  {
    // Names are part of this text. Where a paste is expected to rename a control, the caller
    // replaces the name in the expected text first, as the paste test does for card and
    // container1.
    return TControlsClipboard::GetSelectionXML(Controls);
  }

  static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
};

// Keeps the order of the list, so comparing two results checks the order of the controls as well
// as their names.
QStringList Names(const QList<TControlBase*>& Controls)
{
  QStringList List;
  for (const TControlBase* Control : Controls)
    List.append(Control->Name());
  return List;
}

TEST_F(DesignerCommandsTest, TheToolBarHoldsTheCommandsInOrderAndTheyFollowTheSelection)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  QStringList Shown;
  // Separators go in as "-", so the one joined string pins the grouping of the commands along with
  // their order and captions.
  for (QAction* Action : Form->DesignerToolBar()->actions())
    Shown.append(Action->isSeparator() ? QStringLiteral("-") : Action->text());
  EXPECT_EQ(Shown.join(QLatin1Char('|')),
            QStringLiteral("Remove insert|-|Lock selected|Unlock selected|-|Send to back|Bring to front|Make same size|"
                           "Make same height|Make same width|Align to grid|Align horizontal|Align bottom|Align top|"
                           "Align vertical|Align right|Align left|-|Remove|Copy|Paste|Cut|Select all|Undo|-|"
                           "Tab index order"));
  TDesignerCommands* Commands = Form->Commands();
  // Looks the state up afresh at each call, so it can be asked again after every change of the
  // selection. The action found is used without a check, so the name must be one the commands
  // know.
  const auto Enabled = [Commands](const char* Name) { return Commands->Action(QLatin1String(Name))->isEnabled(); };
  EXPECT_FALSE(Enabled("RemoveSelectedAction"));
  EXPECT_TRUE(Enabled("PasteFromClipboardAction"));
  EXPECT_FALSE(Enabled("UndoAction"));
  EXPECT_FALSE(Enabled("TabIndexOrderAction")) << "no control takes part in the tab order yet";
  // Picking a palette entry leaves an insert pending, which is what "Remove insert" can cancel.
  // The click on the surface places the button and ends the pending insert; the new button is then
  // the selection, so Remove and Bring to front become available.
  ASSERT_TRUE(ClickPaletteEntry(Hub(App)->AppToolsDockForm(), QStringLiteral("Push")));
  EXPECT_TRUE(Enabled("RemoveInsertAction"));
  Click(Form, QPoint(10, 10));
  EXPECT_FALSE(Enabled("RemoveInsertAction"));
  EXPECT_TRUE(Enabled("RemoveSelectedAction"));
  EXPECT_TRUE(Enabled("BringToFrontAction"));
  EXPECT_FALSE(Enabled("AlignLeftAction")) << "alignment needs two";
  EXPECT_TRUE(Enabled("TabIndexOrderAction"));

  // Another view's surface makes its commands anew but shares their pictures
  // (pictures painted per surface cost each view its own copies).
  App->CreateNewView(false, false);
  TViewDesignerForm* Other = Surface(App);
  ASSERT_NE(Other, Form);
  const QList<QAction*> Mine = Form->DesignerToolBar()->actions(), Theirs = Other->DesignerToolBar()->actions();
  ASSERT_EQ(Mine.size(), Theirs.size());
  // Actions are paired by position, which the size check above makes possible. Copies of one QIcon
  // share a cacheKey while icons built separately do not, so equal keys show that the picture is
  // shared and not merely alike.
  for (qsizetype I = 0; I < Mine.size(); ++I)
    if (!Mine[I]->isSeparator()) {
      EXPECT_EQ(Mine[I]->icon().cacheKey(), Theirs[I]->icon().cacheKey()) << qPrintable(Mine[I]->text());
    }
}

TEST_F(DesignerCommandsTest, CopyWritesTheControlsTextExactly)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Label = Insert(App, QStringLiteral("Label"), QPoint(10, 20));
  // The caption holds what is hardest to write as XML: markup, an ampersand, a character outside
  // ASCII and "]]>", which would end a CDATA section early.
  Label->SetPropValue(QStringLiteral("Text"), QStringLiteral("Price: <b>5 €</b> ]]> & more"));
  TControlBase* Container = Insert(App, QStringLiteral("Container"), QPoint(10, 60));
  Insert(App, QStringLiteral("Push"), QPoint(20, 80));
  // The button placed within the container's area is not selected itself. It can reach the
  // clipboard only as a child of the container.
  Form->Selection().SetAll({Label, Container});
  Key(Form, Qt::Key_C);
  QFile Golden(QStringLiteral(VANTARO_TEST_DATA_DIR "/designer/clipboard-copy.txt"));
  ASSERT_TRUE(Golden.open(QIODevice::ReadOnly));
  // Only the expected text is trimmed, for the line end of its file. The clipboard text must match
  // with nothing before or after it, so a change to the copy format needs a change to this data
  // file.
  EXPECT_EQ(ClipboardText(), QString::fromUtf8(Golden.readAll()).trimmed());
  // Nothing selected: an empty clipboard.
  Form->Selection().Clear();
  Key(Form, Qt::Key_C);
  EXPECT_TRUE(ClipboardText().isEmpty());
}

TEST_F(DesignerCommandsTest, PastedControlsKeepEveryValueInAnotherViewAndAnotherApp)
{
  const QString Project = CopyExample();
  AppsModule->OpenApp(Project);
  TAppModule* Source = AppsModule->CurrentApp();
  TViewDesignerForm* From = Surface(Source);
  // With nothing selected, Ctrl+A takes the top level controls. The count below proves that none
  // was missed before the copy, since the expected texts are built from this list.
  Key(From, Qt::Key_A);
  const QList<TControlBase*> Copied = From->Selection().Controls();
  ASSERT_EQ(Copied.count(), int(Source->CurrentView()->Controls.TopLevelControls().count()));
  Key(From, Qt::Key_C);
  // Another app has no frame Footer: the frame control that shows it stays
  // out of a paste there, which says why (the app would no longer compile).
  QList<TControlBase*> Elsewhere = Copied;
  Elsewhere.removeIf([](const TControlBase* Control) { return Control->Role() == Vantaro::Shared::ControlRole::Frame; });
  // Exactly one of the copied controls is a frame control. The other app is expected to give
  // exactly one message, so a second frame control in the example would need a second message
  // below.
  ASSERT_EQ(Elsewhere.count(), Copied.count() - 1);

  // One copy serves both rounds, so the clipboard must outlast the first paste. In the first round
  // a new view is made in the source app and becomes current, which is why Surface(Target) then
  // returns a different surface.
  for (const bool OtherApp : {false, true}) {
    SCOPED_TRACE(OtherApp ? "another app" : "another view");
    TAppModule* Target = OtherApp ? NewApp() : Source;
    if (!OtherApp)
      Trigger("NewViewAction");
    TViewDesignerForm* To = Surface(Target);
    ASSERT_NE(To, From);
    Dialog->Texts.clear();
    Key(To, Qt::Key_V);
    const QList<TControlBase*>& Pasted = OtherApp ? Elsewhere : Copied;
    // The containers of a paste are always named anew.
    const QString Expected =
      Xml(Pasted).replace(QStringLiteral("<Name>card</Name>"), QStringLiteral("<Name>container1</Name>"));
    // The pasted controls become the selection, in the order they were copied. Names free in the
    // target are kept, such as title; only the container card comes back as container1.
    EXPECT_EQ(OWN::Names(To->Selection().Controls()), OWN::Names(Pasted).replaceInStrings(QStringLiteral("card"),
                                                                                QStringLiteral("container1")));
    EXPECT_EQ(Xml(To->View()->Controls.TopLevelControls()).toStdString(), Expected.toStdString());
    EXPECT_EQ(Dialog->Texts, OtherApp ? QStringList{QStringLiteral(
                                          "The frame control \"mainFooter\" in \"view1\" shows \"Footer\", which is not a "
                                          "frame of the app. The control is left out.")}
                                      : QStringList());
    EXPECT_TRUE(To->View()->IsModified);
    // Pasted again into the same view: new names, the same places.
    Key(To, Qt::Key_V);
    // In the second paste the name title is taken, so that label gets the generated name label1.
    // Its position is compared with the original in Main, fetched by name because Main is no
    // longer the current view: copies are not shifted aside.
    TControlBase* Again = To->View()->Controls.GetControlByName(QStringLiteral("label1"));
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Bounds(Again), Bounds(Source->GetViewByName(QStringLiteral("Main"))->Controls.GetControlByName(
                                  QStringLiteral("title"))));
  }
}

// The selected container becomes the parent of the pasted label, while the timer, a component,
// stays without a parent. The originals are still there as label1 and timer1, so the copies are
// found as label2 and timer2. The label's position values are carried over unchanged.
TEST_F(DesignerCommandsTest, APasteIntoASelectedContainerKeepsComponentsOnTheView)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Container = Insert(App, QStringLiteral("Container"), QPoint(10, 10));
  TControlBase* Timer = Insert(App, QStringLiteral("Timer"), QPoint(10, 300));
  TControlBase* Label = Insert(App, QStringLiteral("Label"), QPoint(10, 380));
  Form->Selection().SetAll({Timer, Label});
  Key(Form, Qt::Key_C);
  Form->SelectControl(Container->Name());
  Key(Form, Qt::Key_V);
  TControlBase* PastedLabel = Form->GetControlByName(QStringLiteral("label2"));
  TControlBase* PastedTimer = Form->GetControlByName(QStringLiteral("timer2"));
  ASSERT_NE(PastedLabel, nullptr);
  ASSERT_NE(PastedTimer, nullptr);
  EXPECT_EQ(PastedLabel->Parent(), Container);
  EXPECT_EQ(PastedTimer->Parent(), nullptr);
  EXPECT_EQ(Bounds(PastedLabel), Bounds(Label));
}

TEST_F(DesignerCommandsTest, TextThatIsNoControlsBecomesAnHtmlControlAndADamagedOneChangesNothing)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TViewDocument* View = App->CurrentView();

  // The blanks and the line end around the markup are trimmed before it becomes the value of the
  // Html property. The new control goes to the fixed place (20, 20).
  QGuiApplication::clipboard()->setText(QStringLiteral("  <p>Hello</p>\n"));
  Key(Form, Qt::Key_V);
  TControlBase* Html = Form->GetControlByName(QStringLiteral("html1"));
  ASSERT_NE(Html, nullptr);
  EXPECT_EQ(Html->GetPropValue(QStringLiteral("Html")).toString(), QStringLiteral("<p>Hello</p>"));
  EXPECT_EQ(QPoint(Html->Left(), Html->Top()), QPoint(20, 20));

  // Containers inside each other far past what a view may hold.
  std::string Deep = "<QuorvelVantaroControls>";
  for (int I = 0; I < 30000; ++I)
    Deep += "<Control Role=\"1001\"><Name>c</Name><Controls>";
  for (int I = 0; I < 30000; ++I)
    Deep += "</Controls></Control>";
  Deep += "</QuorvelVantaroControls>";
  // The first entry points into Deep, so Deep must stay alive and unchanged until the loop is
  // done. The second text breaks off before its closing tags, and the third differs from a good
  // one only in the case of its root element. Says is a part of the message, not all of it.
  const struct
  {
    const char* Text;
    const char* Says;
  } Refused[] = {
    {Deep.c_str(), "containers are nested inside each other"},
    {"<QuorvelVantaroControls><Control Role=\"1010\"><Name>x</Name>", "The clipboard does not hold controls"},
    {"<quorvelvantarocontrols><Control Role=\"1010\"><Name>x</Name></Control></quorvelvantarocontrols>",
     "its root element is not"},
  };
  for (const auto& Case : Refused) {
    SCOPED_TRACE(Case.Text);
    // The Html control pasted above has marked the view as modified, so the flag is reset for each
    // case. Only then does a false value afterwards show that the refused paste left the view
    // alone. The count of 1 is that same Html control.
    View->IsModified = false;
    Dialog->Texts.clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(Case.Text));
    Key(Form, Qt::Key_V);
    EXPECT_EQ(View->Controls.Count(), 1) << "nothing added, not even half";
    EXPECT_FALSE(View->IsModified);
    ASSERT_EQ(Dialog->Texts.count(), 1);
    EXPECT_TRUE(Dialog->Texts.constFirst().contains(QString::fromUtf8(Case.Says))) << Dialog->Texts.constFirst().toStdString();
  }
  // A blank clipboard does nothing at all.
  QGuiApplication::clipboard()->setText(QStringLiteral("   "));
  Key(Form, Qt::Key_V);
  EXPECT_EQ(View->Controls.Count(), 1);
  EXPECT_FALSE(View->IsModified);
}

TEST_F(DesignerCommandsTest, FramesRefusePastedFrameControls)
{
  const QString Project = CopyExample();
  AppsModule->OpenApp(Project);
  TAppModule* App = AppsModule->CurrentApp();
  TViewDesignerForm* Main = Surface(App);
  // The selection mixes a control a frame refuses with one it takes. This shows that the refusal
  // drops the frame control alone and that the label beside it still goes in.
  Main->SelectControl(QStringLiteral("mainFooter"));
  Main->Selection().Add(Main->GetControlByName(QStringLiteral("title")));
  Key(Main, Qt::Key_C);
  App->SetCurrentView(QStringLiteral("Footer"), true);
  TViewDesignerForm* Footer = Surface(App);
  const int Before = Footer->View()->Controls.Count();
  Key(Footer, Qt::Key_V);
  EXPECT_EQ(Footer->View()->Controls.Count(), Before + 1) << "the label only";
  EXPECT_TRUE(Dialog->Texts.contains(
      QStringLiteral("The Frame control can be used inside app views and app dialogs, but not in app frames.")));
}

TEST_F(DesignerCommandsTest, APasteFromOutsideBringsInNothingTheCompilerWouldRefuse)
{
  const QString Project = CopyExample();
  AppsModule->OpenApp(Project);
  TAppModule* App = AppsModule->CurrentApp();
  TViewDesignerForm* Form = Surface(App);
  TViewDocument* View = App->CurrentView();
  // Text and count are both taken before the loop. Every refused paste must leave the view equal
  // to this one snapshot, so a control left behind by one case would fail the later ones too.
  const QString Before = Xml(View->Controls.TopLevelControls());
  const int Count = View->Controls.Count();
  const QString Evil = QStringLiteral("<Control Role=\"1010\"><Name>../../evil</Name></Control>");
  const QString Spaced = QStringLiteral("<Control Role=\"3001\"><Name>has space</Name></Control>");
  const QString Odd = QStringLiteral("<Control Role=\"abc\"><Name>odd</Name></Control>");
  const QString Missing = QStringLiteral("<Control Role=\"20000\"><ID>0123456789ab0123456789ab</ID>"
                                         "<Name>chart1</Name></Control>");
  // The paste stops at the first element it refuses, so each case gives one message. In the first
  // case that is the bad name at the front. In the other two the unreadable role comes first and
  // is passed over, so the message is about the element after it: the name with a space, then the
  // missing plug-in.
  const struct
  {
    QString Elements;
    QString Says;
  } Refused[] = {
    {Evil + Spaced + Odd + Missing, QStringLiteral("\"../../evil\" is not a valid identifier.")},
    {Odd + Spaced, QStringLiteral("\"has space\" is not a valid identifier.")},
    {Odd + Missing, QStringLiteral("We cannot locate the plugin component by the provided ID")},
  };
  for (const auto& Case : Refused) {
    SCOPED_TRACE(Case.Elements.toStdString());
    View->IsModified = false;
    Dialog->Texts.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("<QuorvelVantaroControls>") + Case.Elements +
                                          QStringLiteral("</QuorvelVantaroControls>"));
    Key(Form, Qt::Key_V);
    EXPECT_EQ(View->Controls.Count(), Count);
    EXPECT_EQ(Xml(View->Controls.TopLevelControls()), Before);
    EXPECT_FALSE(View->IsModified);
    // Compared as a whole list, so a second message for a later element of the same paste would
    // fail as well.
    EXPECT_EQ(Dialog->Texts, QStringList{Case.Says});
  }

  // A role that is not a whole number is passed over; the rest goes in and
  // is saved without it.
  Dialog->Texts.clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("<QuorvelVantaroControls>") + Odd +
                                        QStringLiteral("<Control Role=\"1010\"><Name>fresh</Name></Control>"
                                                       "</QuorvelVantaroControls>"));
  Key(Form, Qt::Key_V);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(View->Controls.Count(), Count + 1);
  EXPECT_NE(Form->GetControlByName(QStringLiteral("fresh")), nullptr);
  EXPECT_EQ(Form->GetControlByName(QStringLiteral("odd")), nullptr);
  ASSERT_TRUE(Trigger("SaveAction"));
  QFile Saved(QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/Main.xml"));
  ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
  const QByteArray Text = Saved.readAll();
  EXPECT_TRUE(Text.contains("<Name>fresh</Name>"));
  // Pasted from outside, the element with the unreadable role is dropped for good and must not
  // show up in the file. An element like it read from the view file is kept instead, as the
  // KeptControlsTest cases show.
  EXPECT_FALSE(Text.contains("Role=\"abc\""));
}

TEST_F(DesignerCommandsTest, SavedFilesHoldNoCharacterXmlForbidsAndTheMessagesSaySo)
{
  const QString Project = CopyExample();
  AppsModule->OpenApp(Project);
  TAppModule* App = AppsModule->CurrentApp();
  TViewDesignerForm* Form = Surface(App);
  // 64 KB of bytes of every value as text, then the characters beyond them
  // that XML forbids (unpaired surrogates, U+FFFE, U+FFFF) among ones it
  // allows.
  QByteArray Bytes(65536, '\0');
  // The fixed seed gives the same bytes on every run, so a failure can be repeated. Read as
  // Latin-1, each byte becomes one character from 0 to 255, control characters included.
  QRandomGenerator Random(20261213);
  for (char& Byte : Bytes)
    Byte = char(Random.bounded(256));
  // What must be left of the tail of Pasted. There the valid pair D83D DE00 stands between a lone
  // D800 and a lone DC00 followed by FFFE; dropping those three leaves "A", the pair and "B". A
  // filter that judged surrogates one by one would lose the pair too.
  const QString Kept = QStringLiteral("A") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("B");
  // A paste of plain text is trimmed, and the random bytes may begin or end with blanks. The "x"
  // in front and the U+FFFF at the end are no blanks, so nothing is cut and the property can be
  // compared with the whole of Pasted.
  const QString Pasted = QStringLiteral("x") + QString::fromLatin1(Bytes) + QStringLiteral("A") + QChar(0xD800) +
                         QChar(0xD83D) + QChar(0xDE00) + QChar(0xDC00) + QChar(0xFFFE) + QStringLiteral("B") +
                         QChar(0xFFFF);
  QGuiApplication::clipboard()->setText(Pasted);
  Key(Form, Qt::Key_V);
  ASSERT_NE(Form->Selection().Single(), nullptr);
  EXPECT_EQ(Form->Selection().Single()->GetPropValue(QStringLiteral("Html")).toString(), Pasted)
    << "the value in the view keeps what was pasted";
  // Puts a forbidden character into the project file as well: \v is character 11. Below, neither
  // the character nor the reference "&#11;" may be in the file, since XML 1.0 allows it in neither
  // form, and "Ann\vLee" must be saved as "AnnLee".
  App->AuthorName = QStringLiteral("Ann\vLee");
  App->SetIsModified(true);
  ASSERT_TRUE(Trigger("SaveAction"));

  const QString Views = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/");
  for (const QString& Path : QStringList{Project, Views + QStringLiteral("Main.xml")}) {
    SCOPED_TRACE(Path.toStdString());
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Saved = File.readAll();
    // Reading to the end makes the parser judge the whole file, as one forbidden character
    // anywhere makes it malformed. atEnd() is also true after an error, so the loop ends either
    // way and hasError() tells which it was.
    QXmlStreamReader Reader(Saved);
    while (!Reader.atEnd())
      Reader.readNext();
    EXPECT_FALSE(Reader.hasError()) << Reader.errorString().toStdString() << " at line " << Reader.lineNumber();
    EXPECT_FALSE(Saved.contains("&#11;"));
    if (Path == Project)
      EXPECT_TRUE(Saved.contains("<AuthorName>AnnLee</AuthorName>"));
    else
      EXPECT_TRUE(QString::fromUtf8(Saved).contains(Kept)) << "the characters XML allows stay";
  }
  // Both files lost characters in this save, yet the message may appear only once.
  const QString Messages = ProgramMessagesDockForm->TreeText();
  EXPECT_EQ(Messages.count(QStringLiteral("characters that an XML file cannot hold")), 1) << Messages.toStdString();

  // A save of files without such characters says nothing.
  Form->Selection().Single()->SetPropValue(QStringLiteral("Html"), QStringLiteral("<p>plain</p>"));
  App->AuthorName = QStringLiteral("Ann Lee");
  App->SetIsModified(true);
  // View and project are both marked, so the second save has a reason to write both files again.
  // The messages panel still shows the first message, so a count that stays at 1 means that
  // nothing was added.
  App->CurrentView()->IsModified = true;
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(ProgramMessagesDockForm->TreeText().count(QStringLiteral("characters that an XML file cannot hold")), 1);
}

TEST_F(DesignerCommandsTest, UndoBringsRemovedControlsBackWhereTheyWere)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Container = Insert(App, QStringLiteral("Container"), QPoint(10, 10));
  TControlBase* Inner1 = Insert(App, QStringLiteral("Push"), QPoint(20, 20));
  // Selecting the container first makes it the parent of the next insert, which the check after
  // the insert confirms. Both children are needed inside it for the two removals that follow.
  Form->SelectControl(Container->Name());
  TControlBase* Inner2 = Insert(App, QStringLiteral("Label"), QPoint(20, 120));
  ASSERT_EQ(Inner2->Parent(), Container);
  const QString ContainerXml = Xml({Container});
  // Copied before the deletion, because Inner1 must not be used after it. The control that undo
  // brings back is looked up by its name for the same reason.
  const QRect Inner1Bounds = Bounds(Inner1);

  // Two children removed from inside the container: back inside it.
  Form->Selection().SetAll({Inner1, Inner2});
  Key(Form, Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(Container->ControlCount(), 0);
  EXPECT_TRUE(Form->Commands()->Action(QStringLiteral("UndoAction"))->isEnabled());
  Key(Form, Qt::Key_Z);
  ASSERT_EQ(Container->ControlCount(), 2);
  TControlBase* Back = Form->GetControlByName(QStringLiteral("button1"));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Parent(), Container);
  EXPECT_EQ(Bounds(Back), Inner1Bounds);

  // The container with its children, under its own name.
  Form->SelectControl(Container->Name());
  // Cut is recorded for undo just like Delete.
  Key(Form, Qt::Key_X);
  EXPECT_EQ(App->CurrentView()->Controls.Count(), 0);
  Key(Form, Qt::Key_Z);
  // Count() takes in the top level only: the container with its two children counts as one. That
  // the children are back as well is shown by the comparison of the texts below.
  ASSERT_EQ(App->CurrentView()->Controls.Count(), 1);
  EXPECT_EQ(Xml(App->CurrentView()->Controls.TopLevelControls()), ContainerXml);
  // Two removals were made and both are undone, so the record is empty again.
  EXPECT_FALSE(Form->Commands()->Action(QStringLiteral("UndoAction"))->isEnabled());
  // Only deletions are recorded: undo after a move brings nothing back.
  QTest::keyClick(Form->Resizer(), Qt::Key_Right);
  EXPECT_FALSE(Form->Commands()->Action(QStringLiteral("UndoAction"))->isEnabled());
}

// Controls a view file holds that the environment keeps unread: one of a
// plug-in that is not installed, roles it has no class for or cannot read,
// an element of another class's values, a value given twice. Each as its
// element and a few texts the saved file must hold again.

struct TKeptControl
{
  // Must equal the name inside Element, since the tests look the control up on the surface by it.
  // It also names the control when a check fails.
  const char* Name;
  const char* Element;
  // Parts that must appear byte for byte in the saved view file. They are searched for in the
  // whole file, so each should be a text the example does not hold elsewhere.
  QList<QByteArray> Holds;
};

// The one list behind all kept control tests: it is added to the view file, looked up on the
// surface and searched for after a save. It is built at the first call and shared from then on.
const QList<TKeptControl>& KeptControls()
{
  // The entry with role 20000 must stay first. The test that compares the bytes of several saves
  // cuts the file from that element on, so an entry placed before it would go unchecked.
  static const QList<TKeptControl> Kept = {
    {"chart1",
     "<Control Role=\"20000\"><ID>0123456789ab0123456789ab</ID><Name>chart1</Name><Top>300</Top><Left>20</Left>"
     "<Width>100</Width><Height>50</Height><Properties><Color><![CDATA[red]]></Color></Properties>"
     "<Events><Click><![CDATA[chartClicked();]]></Click></Events></Control>",
     {"0123456789ab0123456789ab", "<![CDATA[red]]>", "chartClicked();"}},
    {"odd1", "<Control Role=\"424242\"><Name>odd1</Name><Top>360</Top><Text><![CDATA[future]]></Text></Control>",
     {"Role=\"424242\"", "future"}},
    {"odd2",
     "<Control Role=\"abc\"><Name>odd2</Name><Text><![CDATA[abc text]]></Text>"
     "<ClickEvent><![CDATA[oddClicked();]]></ClickEvent></Control>",
     {"Role=\"abc\"", "abc text", "oddClicked();"}},
    {"buy", "<Control Role=\"1002\"><Name>buy</Name><Text><![CDATA[Buy now]]></Text><Kind>danger</Kind></Control>",
     {"Buy now", "<Kind>danger</Kind>"}},
    {"twice",
     "<Control Role=\"1010\"><Name>twice</Name><Text><![CDATA[the real text]]></Text><Text /></Control>",
     {"the real text"}},
    // Values written in pieces, kept by an element no class reads: each
    // piece stays where it was, with nothing put between them.
    {"pieces",
     "<Control Role=\"1010\"><Name>pieces</Name><Top>420</Top><Text>Total:<![CDATA[ it's \"100%\"]]>"
     "</Text><Future>a later version's value</Future></Control>",
     {"<Text>Total:<![CDATA[ it's \"100%\"]]></Text>"}},
  };
  return Kept;
}

// Adds the kept controls to a copy of the example and checks that they survive a save.
// OpenWithKeptControls comes first, as it sets the path and the count that ReadView and
// ExpectEverythingSaved work from. A test that writes its own view file sets FViewPath itself and
// must not call ExpectEverythingSaved, whose count would still be 0.
class KeptControlsTest : public OWN::DesignerCommandsTest
{
protected:
  // The example with the kept controls added to its Main view, opened.
  TAppModule* OpenWithKeptControls()
  {
    const QString Project = CopyExample();
    FViewPath = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/Main.xml");
    QByteArray Xml = ReadView();
    const qsizetype Start = Xml.indexOf("<Controls>");
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and this
    // method returns the app.
    EXPECT_GE(Start, 0);
    QByteArray Added;
    for (const OWN::TKeptControl& Kept : OWN::KeptControls())
      Added += Kept.Element;
    // Right behind the first opening tag, so the added elements become the first controls of the
    // view, ahead of the example's own. The test that compares the saved bytes relies on this
    // order.
    Xml.insert(Start + qsizetype(std::strlen("<Controls>")), Added);
    QFile File(FViewPath);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Xml);
    File.close();
    // The blank after the name keeps the "<Controls>" lists out of the count. It is taken after
    // the insertion and covers the whole file, so controls inside containers and the added ones
    // are all in it.
    FControlsInFile = Xml.count("<Control ");
    AppsModule->OpenApp(Project);
    return AppsModule->CurrentApp();
  }

  // Gives an empty array when the file cannot be opened. The callers notice through their own
  // checks, since no expected text is found in it.
  QByteArray ReadView() const
  {
    QFile File(FViewPath);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }

  // The saved view file holds every control again, the kept ones with all
  // they held.
  void ExpectEverythingSaved()
  {
    // A failed ASSERT leaves only this method; the calling test runs on with the failure recorded.
    ASSERT_TRUE(Trigger("SaveAction"));
    const QByteArray Saved = ReadView();
    EXPECT_EQ(Saved.count("<Control "), FControlsInFile) << Saved.toStdString();
    for (const OWN::TKeptControl& Kept : OWN::KeptControls())
      for (const QByteArray& Text : Kept.Holds)
        EXPECT_TRUE(Saved.contains(Text)) << Kept.Name << " lost " << Text.toStdString();
  }

  QString FViewPath;
  // The number of control elements in the file before the app was opened. It is the count every
  // later save is held to.
  qsizetype FControlsInFile = 0;
};

TEST_F(KeptControlsTest, UndoOfSelectAllAndDeleteBringsBackWhatTheViewKeptUnread)
{
  TAppModule* App = OpenWithKeptControls();
  ASSERT_NE(App, nullptr);
  TViewDesignerForm* Form = Surface(App);
  TViewDocument* View = App->CurrentView();
  for (const OWN::TKeptControl& Kept : OWN::KeptControls())
    EXPECT_NE(Form->GetControlByName(QString::fromLatin1(Kept.Name)), nullptr) << Kept.Name << " is on the view";
  const int Count = View->Controls.Count();

  Key(Form, Qt::Key_A);
  Key(Form, Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(View->Controls.Count(), 0);
  Key(Form, Qt::Key_Z);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(View->Controls.Count(), Count);
  for (const OWN::TKeptControl& Kept : OWN::KeptControls())
    EXPECT_NE(Form->GetControlByName(QString::fromLatin1(Kept.Name)), nullptr) << Kept.Name << " is back";
  // The whole selection was deleted as one step, so a single undo brings everything back and
  // leaves nothing more to undo.
  EXPECT_FALSE(Form->Commands()->Action(QStringLiteral("UndoAction"))->isEnabled());
  ExpectEverythingSaved();
}

TEST_F(KeptControlsTest, CutAndPasteInTheSameViewLosesNothing)
{
  TAppModule* App = OpenWithKeptControls();
  ASSERT_NE(App, nullptr);
  TViewDesignerForm* Form = Surface(App);
  TViewDocument* View = App->CurrentView();
  const int Count = View->Controls.Count();

  Key(Form, Qt::Key_A);
  Key(Form, Qt::Key_X);
  EXPECT_EQ(View->Controls.Count(), 0);
  // The cut has freed all the names, so the paste can use them again. The full check of the saved
  // file passes only if the kept elements came through the clipboard whole.
  Key(Form, Qt::Key_V);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(View->Controls.Count(), Count);
  ExpectEverythingSaved();

  // Pasted once more, the copies get names of their own; the kept elements
  // are written under them.
  Key(Form, Qt::Key_V);
  EXPECT_EQ(View->Controls.Count(), 2 * Count);
  QStringList Seen;
  // Lower case on both sides, so two names that differ only in case count as a clash. The search
  // in the saved file below is made in lower case to match.
  View->Controls.ForEachControl([&Seen](TControlBase* Control) { Seen.append(Control->Name().toLower()); });
  EXPECT_EQ(Seen.size(), QSet<QString>(Seen.begin(), Seen.end()).size()) << Seen.join(QLatin1Char(',')).toStdString();
  ASSERT_TRUE(Trigger("SaveAction"));
  const QByteArray Saved = ReadView();
  for (const QString& Name : Seen)
    EXPECT_TRUE(Saved.toLower().contains(QByteArray("<name>" + Name.toUtf8() + "</name>"))) << Name.toStdString();
}

TEST_F(KeptControlsTest, KeptControlsWriteTheSameBytesAtEverySave)
{
  TAppModule* App = OpenWithKeptControls();
  ASSERT_NE(App, nullptr);
  TViewDesignerForm* Form = Surface(App);
  QByteArray First;
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    // An edit elsewhere on the view, so the save writes it again.
    Form->SelectControl(QStringLiteral("title"));
    // Moving the label title marks the view as modified without touching a kept control. Without
    // such an edit in each round, the later saves would have no reason to write the view again.
    Key(Form, Qt::Key_Right, Qt::NoModifier);
    ExpectEverythingSaved();
    // The kept controls come first in the view, before the moved label.
    const QByteArray Saved = ReadView();
    const qsizetype Start = Saved.indexOf("<Control Role=\"20000\">");
    // The cut ends at the label's name, before its position, so the move made in each round does
    // not show in the compared bytes.
    const qsizetype End = Saved.indexOf("<Name>title</Name>");
    ASSERT_GE(Start, 0);
    ASSERT_GT(End, Start);
    const QByteArray Kept = Saved.mid(Start, End - Start);
    // The first save is the reference, not the file as it was put together by the test. The later
    // rounds then catch anything that grows or changes a little with each save, such as added
    // blanks or text escaped twice.
    if (Round == 0)
      First = Kept;
    else
      EXPECT_EQ(Kept, First);
  }
}

TEST_F(KeptControlsTest, OnlyTheProgramsOwnCopyBringsBackWhatItKeptUnread)
{
  TAppModule* App = OpenWithKeptControls();
  ASSERT_NE(App, nullptr);
  TViewDesignerForm* Main = Surface(App);
  Main->SelectControl(QStringLiteral("chart1"));
  Key(Main, Qt::Key_C);
  const QString Copied = ClipboardText();
  // The plug-in's ID is in the clipboard text itself. The refusal further down is therefore not
  // for want of data: the same text is treated differently depending on who put it there.
  ASSERT_TRUE(Copied.contains(QStringLiteral("0123456789ab0123456789ab"))) << Copied.toStdString();

  App->SetCurrentView(QStringLiteral("About"), true);
  TViewDesignerForm* About = Surface(App);
  const int AboutCount = About->View()->Controls.Count();
  Key(About, Qt::Key_V);
  EXPECT_EQ(About->View()->Controls.Count(), AboutCount + 1) << "the program's copy comes back with its plug-in";
  EXPECT_NE(About->GetControlByName(QStringLiteral("chart1")), nullptr);

  // The same text put on the clipboard by another program is a paste from
  // outside: a plug-in that is not installed is refused.
  QGuiApplication::clipboard()->setText(Copied);
  Dialog->Texts.clear();
  App->SetCurrentView(QStringLiteral("Gallery"), true);
  TViewDesignerForm* Gallery = Surface(App);
  const int GalleryCount = Gallery->View()->Controls.Count();
  Key(Gallery, Qt::Key_V);
  EXPECT_EQ(Gallery->View()->Controls.Count(), GalleryCount);
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("We cannot locate the plugin component by the provided ID")});
}

TEST_F(KeptControlsTest, ValuesInPiecesOrAsPlainTextOpenWholeAndSurviveTheSave)
{
  // Edited outside the environment, a label's name comes split by a comment
  // and its caption without its section. Read as the first piece and as
  // nothing, the label was renamed and its caption deleted at the next save.
  const QString Project = CopyExample();
  FViewPath = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/Main.xml");
  QByteArray Xml = ReadView();
  const qsizetype Start = Xml.indexOf("<Controls>");
  ASSERT_GE(Start, 0);
  // The comment inside the name splits it into two pieces of text that must be joined to
  // "totalLabel". The caption is plain text with entities instead of a CDATA section and must be
  // read as: Total: it's "100%".
  Xml.insert(Start + qsizetype(std::strlen("<Controls>")),
             "<Control Role=\"1010\"><Name>total<!-- c -->Label</Name><Top>300</Top><Left>20</Left>"
             "<Width>200</Width><Height>30</Height><Text>Total: it&apos;s &quot;100%&quot;</Text></Control>");
  {
    // The block closes the file before the app is opened. Without it, text still held in the
    // buffer might be missing from what the environment reads.
    QFile File(FViewPath);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Xml);
  }
  AppsModule->OpenApp(Project);
  TAppModule* App = AppsModule->CurrentApp();
  ASSERT_NE(App, nullptr);
  TViewDesignerForm* Form = Surface(App);
  auto* Label = dynamic_cast<TLabelControl*>(Form->GetControlByName(QStringLiteral("totalLabel")));
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->Text, QStringLiteral("Total: it's \"100%\""));

  // An edit elsewhere on the view, then the save writes the view again.
  Key(Form, Qt::Key_A);
  Key(Form, Qt::Key_Right, Qt::NoModifier);
  ASSERT_TRUE(Trigger("SaveAction"));
  const QByteArray Saved = ReadView();
  EXPECT_TRUE(Saved.contains("<Name>totalLabel</Name>")) << Saved.toStdString();
  // The caption is written in the program's own form, a CDATA section, where quotes and
  // apostrophes stand as they are. The name is saved in one piece, without the comment.
  EXPECT_TRUE(Saved.contains("<![CDATA[Total: it's \"100%\"]]>")) << Saved.toStdString();
}

TEST_F(DesignerCommandsTest, AlignmentSizeOrderAndLockActOnTheSelection)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* A = Insert(App, QStringLiteral("Push"), QPoint(20, 20));
  TControlBase* B = Insert(App, QStringLiteral("Label"), QPoint(50, 100), QPoint(130, 140));
  B->SetLocked(true);
  TDesignerCommands* Commands = Form->Commands();
  // A, first in the selection, stays at (20, 20) with 140 by 32 and is the measure; B starts at
  // (60, 100) with 80 by 40. Right edges: 20 + 140 - 80 gives a left of 80. Vertical centres: 20 +
  // 70 - 40 gives 50. Bottom edges: 20 + 32 - 40 gives a top of 12. Horizontal centres: 20 + 16 -
  // 20 gives 16.
  const struct
  {
    const char* Action;
    QRect B;
  } Cases[] = {
    {"AlignLeftAction", {20, 100, 80, 40}},         {"AlignRightAction", {80, 100, 80, 40}},
    {"VerticalCentersAction", {50, 100, 80, 40}},   {"TopEdgesAction", {60, 20, 80, 40}},
    {"BottomEdgesAction", {60, 12, 80, 40}},        {"HorizontalCentersAction", {60, 16, 80, 40}},
    {"SameWidthAction", {60, 100, 140, 40}},        {"SameHeightAction", {60, 100, 80, 32}},
    {"SameSizeAction", {60, 100, 140, 32}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Action);
    // B goes back to the same place for each case, so no result depends on the command before it.
    B->SetBounds(60, 100, 80, 40);
    Form->Selection().SetAll({A, B});
    App->CurrentView()->IsModified = false;
    // Brings the enabled states in line with the new selection before the trigger, since Qt
    // ignores trigger() on a disabled action and the case would then fail for the wrong reason.
    Commands->UpdateActions();
    Commands->Action(QLatin1String(Case.Action))->trigger();
    EXPECT_EQ(Bounds(B), Case.B) << "locked controls move with these commands too";
    EXPECT_EQ(Bounds(A), QRect(20, 20, 140, 32));
    // The widget on the surface must have followed, not just the values in the document.
    EXPECT_EQ(Form->WidgetOf(B)->geometry(), Case.B);
    EXPECT_TRUE(App->CurrentView()->IsModified);
  }

  // The order among the siblings is the order the view file keeps.
  Form->SelectControl(A->Name());
  Commands->Action(QStringLiteral("BringToFrontAction"))->trigger();
  // The last in the list is in front, so bringing A to the front gives B, A. The extra parentheses
  // keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(App->CurrentView()->Controls.TopLevelControls(), (QList<TControlBase*>{B, A}));
  Commands->Action(QStringLiteral("SendToBackAction"))->trigger();
  EXPECT_EQ(App->CurrentView()->Controls.TopLevelControls(), (QList<TControlBase*>{A, B}));

  Key(Form, Qt::Key_A);
  Commands->Action(QStringLiteral("UnlockSelectedAction"))->trigger();
  EXPECT_FALSE(B->Locked());
  Commands->Action(QStringLiteral("LockSelectedAction"))->trigger();
  EXPECT_TRUE(A->Locked() && B->Locked());

  Shared::ProgramConfig->Designer.Grid.ColumnSize = 8;
  Shared::ProgramConfig->Designer.Grid.RowSize = 8;
  // The open surface takes up the changed grid through this call. With steps of 8, a left of 13
  // goes to 16 and a top of 21 to 24. B is still locked from the step above and is moved all the
  // same.
  Form->ApplyDesignerSettings();
  B->SetBounds(13, 21, 80, 40);
  Form->SelectControl(B->Name());
  Commands->Action(QStringLiteral("AlignToGridAction"))->trigger();
  EXPECT_EQ(Bounds(B).topLeft(), QPoint(16, 24));
}

TEST_F(DesignerCommandsTest, SelectAllTakesTheViewOrTheSelectedContainersChildren)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Container = Insert(App, QStringLiteral("Container"), QPoint(10, 10));
  TControlBase* Inner = Insert(App, QStringLiteral("Push"), QPoint(20, 20));
  TControlBase* Outer = Insert(App, QStringLiteral("Label"), QPoint(10, 300));
  Form->SelectControl(Container->Name());
  // With the container selected, Ctrl+A takes its children. That leaves the button selected, which
  // is no container, so the second Ctrl+A takes the top level: the container and the outer label,
  // without the button inside.
  Key(Form, Qt::Key_A);
  EXPECT_EQ(Form->Selection().Controls(), QList<TControlBase*>{Inner});
  Key(Form, Qt::Key_A);
  EXPECT_EQ(Form->Selection().Controls(), (QList<TControlBase*>{Container, Outer}));
}

TEST_F(DesignerCommandsTest, TheTabOrderDialogListsTheFocusableControlsAndNumbersThem)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Container = Insert(App, QStringLiteral("Container"), QPoint(10, 10));
  TControlBase* Inside = Insert(App, QStringLiteral("Push"), QPoint(20, 20));
  ASSERT_EQ(Inside->Parent(), Container);
  TControlBase* Text = Insert(App, QStringLiteral("Text"), QPoint(10, 300));
  Insert(App, QStringLiteral("Label"), QPoint(10, 400));
  Text->SetPropValue(QStringLiteral("TabIndex"), 1);
  Inside->SetPropValue(QStringLiteral("TabIndex"), 2);

  for (const bool Reset : {false, true}) {
    SCOPED_TRACE(Reset ? "reset" : "moved");
    // The round before has renumbered both controls, so each starts again from 1 and 2.
    Text->SetPropValue(QStringLiteral("TabIndex"), 1);
    Inside->SetPropValue(QStringLiteral("TabIndex"), 2);
    QStringList Listed;
    bool UpAtFirst = true;
    // The key press below opens a modal dialog and does not return until it is closed, so the
    // answer must be prepared beforehand. The timer fires inside the dialog's own event loop;
    // until the dialog is up, the handler returns and tries again 10 ms later.
    auto* Timer = new QTimer();
    QObject::connect(Timer, &QTimer::timeout, Timer, [&, Timer, Reset] {
      auto* Dialog = qobject_cast<TTabIndexOrderForm*>(QApplication::activeModalWidget());
      if (!Dialog)
        return;
      Timer->deleteLater();
      // List and button state are read before the move, which would change both. Dialog in this
      // handler is the tab order form and hides the fixture's member of that name.
      Listed = Dialog->ControlNames();
      UpAtFirst = Dialog->UpAction->isEnabled();
      Dialog->DownAction->trigger();
      // Nothing else closes the dialog in the reset round, so this click has to do so by itself.
      if (Reset)
        QTest::mouseClick(Dialog->ResetButton(), Qt::LeftButton);
      else
        Dialog->accept();
    });
    Timer->start(10);
    Key(Form, Qt::Key_T);
    // By tab index, containers' children among them, the label not.
    EXPECT_EQ(Listed, (QStringList{QStringLiteral("input1"), QStringLiteral("button1")}));
    EXPECT_FALSE(UpAtFirst) << "the first moves no further up";
    // Moving input1 down puts button1 first, and accepting numbers them from 1: button1 gets 1 and
    // input1 gets 2. Reset discards the move and sets both to 0.
    EXPECT_EQ(Inside->GetPropValue(QStringLiteral("TabIndex")).toInt(), Reset ? 0 : 1);
    EXPECT_EQ(Text->GetPropValue(QStringLiteral("TabIndex")).toInt(), Reset ? 0 : 2);
  }
}

TEST_F(DesignerCommandsTest, ThePopupMenuOffersTheLongPropertiesOfWhatItIsOn)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  // Fills a menu without showing it, so nothing waits for a click. A new menu for each call keeps
  // the items of one point out of the next.
  const auto Items = [Form](const QPoint& Point) {
    QMenu Menu;
    Form->Commands()->FillPopupMenu(Menu, Point);
    QStringList Texts;
    for (QAction* Action : Menu.actions())
      Texts.append(Action->isSeparator() ? QStringLiteral("-") : Action->text());
    return Texts.join(QLatin1Char('|'));
  };
  const QString Common = QStringLiteral("Events|-|Copy|Paste|Cut|Select all|-|Undo");
  EXPECT_EQ(Items(QPoint(1000, 1000)), QStringLiteral("Style|Metatags|-|") + Common);
  // The same point is asked twice. While no control lies there it offers just the common items,
  // without a leading separator; with the Html control on it, that control's long property and a
  // separator come in front.
  EXPECT_EQ(Items(QPoint(10, 10)), Common);
  Insert(App, QStringLiteral("Html"), QPoint(10, 10));
  EXPECT_EQ(Items(QPoint(10, 10)), QStringLiteral("Html|-|") + Common);
}

TEST_F(DesignerCommandsTest, ControlsWithoutEventsAndFramesSaySoOnADoubleClick)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  Insert(App, QStringLiteral("Comment"), QPoint(10, 10));
  // The point lies within the comment control inserted at (10, 10). The double click on the frame
  // further down hits an empty surface, so there the message comes from the frame itself.
  QTest::mouseDClick(Form->Resizer(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(Dialog->Texts.contains(QStringLiteral("This control do not have events.")));
  Trigger("NewFrameAction");
  TViewDesignerForm* Frame = Surface(App);
  Dialog->Texts.clear();
  QTest::mouseDClick(Frame->Resizer(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("App frames do not have events.")});
}

TEST_F(DesignerCommandsTest, HintsFollowTheirSettings)
{
  TProgramHint* Hint = TProgramHint::Install();
  QPushButton Button(QStringLiteral("Button"));
  // The run of 400 letters has no blank to break at, so the width limit checked below holds only
  // if the hint also breaks inside a word.
  Button.setToolTip(QString(30, QLatin1Char('x')) + QStringLiteral(" ") + QString(400, QLatin1Char('y')));
  Button.show();
  // Sends the tool tip event straight to the button instead of waiting for the mouse to rest on
  // it. sendEvent returns after the event is handled, so the hint can be checked at once.
  const auto Ask = [&Button] {
    QHelpEvent Event(QEvent::ToolTip, QPoint(5, 5), Button.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&Button, &Event);
  };
  Shared::ProgramConfig->GUI.ShowHints = false;
  Ask();
  EXPECT_FALSE(Hint->isVisible());
  Shared::ProgramConfig->GUI.ShowHints = true;
  // The duration is set in seconds and the hint's timeout is in milliseconds, so 1 must give 1000.
  // Both settings are changed after Install(), so they have to be read when a hint is asked for.
  Shared::ProgramConfig->GUI.HintsDuration = 1;
  Ask();
  EXPECT_TRUE(Hint->isVisible());
  EXPECT_EQ(Hint->HideTimeout(), 1000);
  EXPECT_LE(Hint->width(), TProgramHint::MaxWidth + 2 * TProgramHint::Margin + 2) << "long hints wrap";
  EXPECT_TRUE(WaitUntil([Hint] { return !Hint->isVisible(); }));
}

} // namespace OWN
} // namespace
