// The design surface as a person uses it: inserting from the palette with a
// click or a drag, into containers and frames, selecting, moving and
// resizing with the mouse and the keys, locks, snapping, and the
// bookkeeping of every change (modified flags, compile cache, panels).
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlselection.h"
#include "designtime/controls/framecontrol.h"
#include "designtime/designer/designcontrolwidget.h"
#include "designtime/designer/designerpainting.h"
#include "designtime/designer/inspectormodel.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/panels/controlpropsdockform.h"
#include "designtime/panels/controlstreeform.h"
#include "designtime/designer/frameviewform.h"
#include "environment/designertesting.h"
#include "shared/controltypes.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;
using Vantaro::Tests::WaitUntil;

class DesignSurfaceTest : public Vantaro::Tests::TDesignerTest
{
};

QRect Bounds(const TControlBase* Control)
{
  return QRect(Control->Left(), Control->Top(), Control->Width(), Control->Height());
}

// Accepts the frame picker with its N-th name once it shows.
void AnswerFramePicker(int Row, bool Accept)
{
  auto* Timer = new QTimer();
  QObject::connect(Timer, &QTimer::timeout, Timer, [Timer, Row, Accept] {
    auto* Picker = qobject_cast<TFrameViewForm*>(QApplication::activeModalWidget());
    if (!Picker)
      return;
    Picker->FramesNamesListBox()->setCurrentRow(Row);
    if (Accept)
      QTest::mouseClick(Picker->OkButton(), Qt::LeftButton);
    else
      Picker->reject();
    Timer->deleteLater();
  });
  Timer->start(10);
}

TEST_F(DesignSurfaceTest, AClickInsertsTheControlWithItsDefaultSizeAtThePointAndSelectsIt)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  ASSERT_FALSE(App->IsModified());

  TControlBase* Label = Insert(App, QStringLiteral("Label"), QPoint(30, 45));
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->Role(), Role::Label);
  EXPECT_EQ(Label->Name(), QStringLiteral("label1"));
  EXPECT_EQ(OWN::Bounds(Label), QRect(30, 45, 200, 20));
  EXPECT_EQ(Label->GetPropValue(QStringLiteral("Text")).toString(), QStringLiteral("label1"));
  EXPECT_EQ(Form->ControlToInsert().ID, 0) << "the pending insertion ends with the click";
  EXPECT_TRUE(App->CurrentView()->IsModified);
  EXPECT_TRUE(App->IsModified());

  // The widget tree mirrors the view, and a person finds the control by name.
  TDesignControlWidget* Widget = Form->WidgetOf(Label);
  ASSERT_NE(Widget, nullptr);
  EXPECT_EQ(Widget->parentWidget(), Form->DesignerPanel());
  EXPECT_EQ(Widget->geometry(), QRect(30, 45, 200, 20));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Name), QStringLiteral("label1"));
  // The controls tree lists and selects it.
  QTreeWidget* Tree = Hub(App)->AppControlsDockForm()->ControlsTreeView();
  ASSERT_NE(Tree->currentItem(), nullptr);
  EXPECT_EQ(Tree->currentItem()->text(0), QStringLiteral("label1"));

  // Names go on counting; a second click on the palette entry cancels it.
  EXPECT_EQ(Insert(App, QStringLiteral("Label"), QPoint(30, 100))->Name(), QStringLiteral("label2"));
  ASSERT_TRUE(ClickPaletteEntry(Hub(App)->AppToolsDockForm(), QStringLiteral("Push")));
  EXPECT_EQ(Form->ControlToInsert().ID, Role::Push);
  ASSERT_TRUE(ClickPaletteEntry(Hub(App)->AppToolsDockForm(), QStringLiteral("Push")));
  EXPECT_EQ(Form->ControlToInsert().ID, 0);
}

TEST_F(DesignSurfaceTest, ADragGivesTheDraggedRectangleWhicheverWayItGoes)
{
  TAppModule* App = NewApp();
  const struct
  {
    QPoint From, To;
    QRect Expected;
  } Cases[] = {
    {{40, 50}, {160, 90}, {40, 50, 120, 40}},
    // Up and to the left: the same rectangle, never a negative size.
    {{160, 290}, {40, 250}, {40, 250, 120, 40}},
  };
  for (const auto& Case : Cases) {
    TControlBase* Button = Insert(App, QStringLiteral("Push"), Case.From, Case.To);
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(OWN::Bounds(Button), Case.Expected);
  }
}

TEST_F(DesignSurfaceTest, ASelectedContainerReceivesVisualControlsButNotNonVisualOnes)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  auto* Container = dynamic_cast<TContainerControl*>(Insert(App, QStringLiteral("Container"), QPoint(20, 20)));
  ASSERT_NE(Container, nullptr);
  EXPECT_EQ(OWN::Bounds(Container), QRect(20, 20, 200, 200));
  EXPECT_EQ(Container->Name(), QStringLiteral("container1"));

  // Pressing inside the container selects it; the button goes inside at
  // coordinates relative to it.
  TControlBase* Button = Insert(App, QStringLiteral("Push"), QPoint(60, 80));
  ASSERT_NE(Button, nullptr);
  EXPECT_EQ(Button->Parent(), Container);
  EXPECT_EQ(OWN::Bounds(Button), QRect(40, 60, 140, 32));
  EXPECT_EQ(Form->WidgetOf(Button)->parentWidget(), Form->WidgetOf(Container));
  EXPECT_EQ(Form->Selection().Controls(), QList<TControlBase*>{Button});

  // A timer never lives in a container: onto the view, at the relative point.
  Form->SelectControl(Container->Name());
  Insert(App, QStringLiteral("Timer"), QPoint(60, 150));
  TControlBase* Timer = Form->GetControlByName(QStringLiteral("timer1"));
  ASSERT_NE(Timer, nullptr);
  EXPECT_EQ(Timer->Parent(), nullptr);
  EXPECT_EQ(OWN::Bounds(Timer), QRect(40, 130, 200, 40));
}

TEST_F(DesignSurfaceTest, FramesRefuseNonVisualAndFrameControlsAndFrameControlsPickTheirFrame)
{
  TAppModule* App = NewApp();
  // No frame yet: the frame control says so and inserts nothing.
  EXPECT_EQ(Insert(App, QStringLiteral("Frame"), QPoint(10, 10)), nullptr);
  EXPECT_TRUE(Dialog->Texts.contains(
      QStringLiteral("There is no frames in this app. You can create one from the Menu -> App -> New frame")));
  EXPECT_EQ(App->CurrentView()->Controls.Count(), 0);

  ASSERT_TRUE(Trigger("NewFrameAction"));
  TViewDocument* Frame = App->CurrentView();
  ASSERT_TRUE(Frame->IsFrame());
  for (const QString& Refused : {QStringLiteral("Timer"), QStringLiteral("Comment"), QStringLiteral("Frame")}) {
    Dialog->Texts.clear();
    EXPECT_EQ(Insert(App, Refused, QPoint(10, 10)), nullptr) << qPrintable(Refused);
    EXPECT_EQ(Dialog->Texts,
              QStringList{QStringLiteral("Frames and non visuals controls cannot be inserted inside app frames views.")});
    EXPECT_EQ(Surface(App)->ControlToInsert().ID, 0);
  }
  EXPECT_EQ(Frame->Controls.Count(), 0);

  // Back on the view: the picker offers the frame; its size is the frame's.
  App->SetCurrentView(QStringLiteral("view1"), true);
  OWN::AnswerFramePicker(0, true);
  auto* FrameControl = dynamic_cast<TFrameControl*>(Insert(App, QStringLiteral("Frame"), QPoint(0, 300)));
  ASSERT_NE(FrameControl, nullptr);
  EXPECT_EQ(FrameControl->FrameView, Frame->Name());
  EXPECT_EQ(OWN::Bounds(FrameControl), QRect(0, 300, Frame->FrameWidth(), Frame->FrameHeight()));
  // Cancelled: nothing.
  OWN::AnswerFramePicker(0, false);
  EXPECT_EQ(Insert(App, QStringLiteral("Frame"), QPoint(0, 420)), nullptr);
  EXPECT_EQ(App->CurrentView()->Controls.Count(), 1);
}

TEST_F(DesignSurfaceTest, DraggingAndKeysMoveAndResizeTheSelectionAndMarkTheView)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Button = Insert(App, QStringLiteral("Push"), QPoint(20, 20));
  App->CurrentView()->IsModified = false;
  App->SetIsModified(false);

  Drag(Form, QPoint(30, 30), QPoint(75, 52));
  EXPECT_EQ(OWN::Bounds(Button), QRect(65, 42, 140, 32));
  EXPECT_EQ(Form->WidgetOf(Button)->geometry(), OWN::Bounds(Button));
  EXPECT_TRUE(App->CurrentView()->IsModified);
  EXPECT_TRUE(App->IsModified());

  // The bottom-right handle.
  const QRect Handle = TDesignerPainting::HandleRects(OWN::Bounds(Button), TDesignResizer::HandleSize).at(4);
  Drag(Form, Handle.center(), Handle.center() + QPoint(30, 20));
  EXPECT_EQ(OWN::Bounds(Button), QRect(65, 42, 170, 52));

  QTest::keyClick(Form->Resizer(), Qt::Key_Right);
  QTest::keyClick(Form->Resizer(), Qt::Key_Down);
  EXPECT_EQ(OWN::Bounds(Button).topLeft(), QPoint(66, 43));
  QTest::keyClick(Form->Resizer(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(OWN::Bounds(Button).size(), QSize(169, 52));
  // Escape leaves no selection; the arrows then move nothing.
  QTest::keyClick(Form->Resizer(), Qt::Key_Escape);
  EXPECT_TRUE(Form->Selection().IsEmpty());
  QTest::keyClick(Form->Resizer(), Qt::Key_Right);
  EXPECT_EQ(OWN::Bounds(Button).topLeft(), QPoint(66, 43));
}

TEST_F(DesignSurfaceTest, MovesSnapToTheGridWhenTheSettingsSaySo)
{
  Shared::ProgramConfig->Designer.Grid.SnapToGrid = true;
  Shared::ProgramConfig->Designer.Grid.ColumnSize = 8;
  Shared::ProgramConfig->Designer.Grid.RowSize = 10;
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Label = Insert(App, QStringLiteral("Label"), QPoint(16, 20));
  // From inside the label, away from its handles.
  Drag(Form, QPoint(60, 28), QPoint(81, 41));
  EXPECT_EQ(OWN::Bounds(Label).topLeft(), QPoint(40, 30));
}

TEST_F(DesignSurfaceTest, ALockedControlAloneStaysButMovesWithOthers)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Locked = Insert(App, QStringLiteral("Push"), QPoint(20, 20));
  TControlBase* Free = Insert(App, QStringLiteral("Push"), QPoint(20, 100));
  Locked->SetLocked(true);
  App->CurrentView()->IsModified = false;

  Form->SelectControl(Locked->Name());
  Drag(Form, QPoint(30, 30), QPoint(80, 70));
  QTest::keyClick(Form->Resizer(), Qt::Key_Right);
  QTest::keyClick(Form->Resizer(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(OWN::Bounds(Locked), QRect(20, 20, 140, 32));
  EXPECT_FALSE(App->CurrentView()->IsModified) << "a move of nothing changes nothing";

  Click(Form, QPoint(30, 110), Qt::ShiftModifier);
  ASSERT_EQ(Form->Selection().Count(), 2);
  Drag(Form, QPoint(30, 110), QPoint(50, 120));
  EXPECT_EQ(OWN::Bounds(Locked).topLeft(), QPoint(40, 30));
  EXPECT_EQ(OWN::Bounds(Free).topLeft(), QPoint(40, 110));
}

TEST_F(DesignSurfaceTest, SelectedControlsShareOneParentAndTheBandSelectsWhatItMeets)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Container = Insert(App, QStringLiteral("Container"), QPoint(20, 20));
  TControlBase* Inner = Insert(App, QStringLiteral("Push"), QPoint(30, 30));
  TControlBase* Outer = Insert(App, QStringLiteral("Label"), QPoint(20, 300));
  ASSERT_EQ(Inner->Parent(), Container);

  Form->SelectControl(Outer->Name());
  Click(Form, QPoint(40, 40), Qt::ShiftModifier);
  EXPECT_EQ(Form->Selection().Controls(), QList<TControlBase*>{Inner}) << "another parent empties the selection";
  Click(Form, QPoint(25, 305), Qt::ShiftModifier);
  EXPECT_EQ(Form->Selection().Controls(), QList<TControlBase*>{Outer});

  // A band from empty space over the container and the label.
  Drag(Form, QPoint(300, 10), QPoint(10, 310));
  EXPECT_EQ(Form->Selection().Count(), 2);
  EXPECT_TRUE(Form->Selection().Contains(Container));
  EXPECT_TRUE(Form->Selection().Contains(Outer));
  // A click on empty space inside the view shows the view itself.
  Click(Form, QPoint(300, 500));
  EXPECT_TRUE(Form->Selection().IsEmpty());
  EXPECT_EQ(App->CurrentView()->Name(), QStringLiteral("view1"));
}

TEST_F(DesignSurfaceTest, ChangesDropTheCompileCacheOfTheControlsTheyTouch)
{
  const QString Project = CopyExample();
  ASSERT_NO_THROW(AppsModule->OpenApp(Project));
  TAppModule* App = AppsModule->CurrentApp();
  TViewDesignerForm* Form = Surface(App);
  ASSERT_EQ(App->CurrentView()->Name(), QStringLiteral("Main"));
  const QString Cache = App->CacheDirPath();
  const QStringList Files = {QStringLiteral("Main_view.js"), QStringLiteral("Main-card_control.js"),
                             QStringLiteral("Main-cardLabel_control.js"), QStringLiteral("Main-title_control.js")};
  for (const QString& Name : Files)
    Vantaro::Tests::WriteCacheFragment(Cache + Name);
  // Moving the container drops its cache and its children's, not others'.
  Form->SelectControl(QStringLiteral("card"));
  QTest::keyClick(Form->Resizer(), Qt::Key_Down);
  EXPECT_FALSE(QFile::exists(Cache + QStringLiteral("Main-card_control.js")));
  EXPECT_FALSE(QFile::exists(Cache + QStringLiteral("Main-cardLabel_control.js")));
  EXPECT_FALSE(QFile::exists(Cache + QStringLiteral("Main_view.js")));
  EXPECT_TRUE(QFile::exists(Cache + QStringLiteral("Main-title_control.js")));
}

// A range is drawn along its direction: across, its face runs from white at
// the left edge to the highlight colour at the right one and its name reads
// across; vertical, the face runs from the top edge down and the name reads
// upwards.
TEST_F(DesignSurfaceTest, ARangeIsDrawnAlongItsOrientation)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Form = Surface(App);
  TControlBase* Range = Insert(App, QStringLiteral("Range"), QPoint(20, 20), QPoint(260, 90));
  ASSERT_NE(Range, nullptr);
  QWidget* Box = Form->WidgetOf(Range);
  const auto White = [](const QColor& Color) { return qMin(Color.red(), qMin(Color.green(), Color.blue())) > 235; };
  const auto Near = [](const QColor& A, const QColor& B) {
    return qAbs(A.red() - B.red()) + qAbs(A.green() - B.green()) + qAbs(A.blue() - B.blue()) < 24;
  };
  // The ink of the caption, right of the icon: its bounding box.
  const auto Ink = [](const QImage& Shot) {
    QRect Found;
    for (int Y = 4; Y < Shot.height() - 4; ++Y)
      for (int X = 26; X < Shot.width() - 4; ++X)
        if (Shot.pixelColor(X, Y).lightness() < 90)
          Found |= QRect(X, Y, 1, 1);
    return Found;
  };

  QImage Shot = Box->grab().toImage();
  const int Right = Shot.width() - 4;
  const int Bottom = Shot.height() - 4;
  EXPECT_TRUE(White(Shot.pixelColor(3, 3)));
  EXPECT_FALSE(White(Shot.pixelColor(Right, 3)));
  EXPECT_TRUE(Near(Shot.pixelColor(Right, 3), Shot.pixelColor(Right, Bottom))) << "no change from top to bottom";
  QRect Caption = Ink(Shot);
  ASSERT_TRUE(Caption.isValid());
  EXPECT_GT(Caption.width(), Caption.height());

  // Orientation "vertical" chosen in the property panel, as a person does.
  TInspectorView* Props = Hub(App)->AppControlPropsDockForm()->GeneralInspector();
  const QModelIndex Orientation = Props->InspectorModel()->ValueIndexOf(QStringLiteral("Orientation"));
  ASSERT_TRUE(Orientation.isValid());
  Props->scrollTo(Orientation);
  QTest::mouseClick(Props->viewport(), Qt::LeftButton, {}, Props->visualRect(Orientation).center());
  ASSERT_TRUE(WaitUntil([&] { return qobject_cast<QComboBox*>(Props->indexWidget(Orientation)) != nullptr; }));
  QTest::keyClick(Props->indexWidget(Orientation), Qt::Key_Up);
  ASSERT_TRUE(WaitUntil([&] { return Range->GetPropValue(QStringLiteral("Orientation")).toString() == QLatin1String("vertical"); }));

  Shot = Box->grab().toImage();
  EXPECT_TRUE(White(Shot.pixelColor(Right, 3)));
  EXPECT_FALSE(White(Shot.pixelColor(Right, Bottom)));
  EXPECT_TRUE(Near(Shot.pixelColor(3, Bottom), Shot.pixelColor(Right, Bottom))) << "no change from left to right";
  Caption = Ink(Shot);
  ASSERT_TRUE(Caption.isValid());
  EXPECT_GT(Caption.height(), Caption.width());
}

} // namespace OWN
} // namespace
