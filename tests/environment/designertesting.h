#pragma once

// The fixture of the design-surface tests: the main window with an app whose
// view documents are open, and the moves of a person on them: a palette
// entry clicked, a click or a drag on the surface, keys on the surface, a
// value typed into the property inspector.

#include "designtime/controls/controlbase.h"
#include "designtime/designer/designresizer.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/toolsform.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewdocument.h"
#include "environment/mainwindowtesting.h"
#include "environment/messageboxclicks.h"

#include <QTest>
#include <QTreeWidget>

namespace Vantaro::Tests {

class TDesignerTest : public TMainWindowTest
{
protected:
  void SetUp() override
  {
    TMainWindowTest::SetUp();
    // Exact positions unless a test asks for the grid.
    Shared::ProgramConfig->Designer.Grid.SnapToGrid = false;
    Shared::ProgramConfig->DarkDesigner.Grid.SnapToGrid = false;
  }

  // A new app with its first, empty view "view1" current.
  Designtime::TAppModule* NewApp()
  {
    Trigger("NewAppAction");
    return Designtime::AppsModule->CurrentApp();
  }

  Designtime::TAppMainDockForm* Hub(Designtime::TAppModule* App) const
  {
    return Designtime::AppsModule->DockFormOf(App);
  }

  // The surface of the app's current view, shown.
  Designtime::TViewDesignerForm* Surface(Designtime::TAppModule* App) const
  {
    Designtime::TViewDesignerForm* Form = Hub(App)->ViewDesigner(App->CurrentView());
    EXPECT_TRUE(WaitUntil([Form] { return Form->isVisible(); })) << "the surface never showed";
    return Form;
  }

  // Clicks the palette entry whose accessible name is Name.
  static bool ClickPaletteEntry(Designtime::TAppToolsDockForm* Palette, const QString& Name)
  {
    QTreeWidget* Tree = Palette->CategoryButtons();
    for (QTreeWidgetItemIterator It(Tree); *It; ++It) {
      if ((*It)->data(0, Qt::AccessibleTextRole).toString() != Name)
        continue;
      Tree->scrollToItem(*It);
      const QRect Place = Tree->visualItemRect(*It);
      QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Place.center());
      return true;
    }
    return false;
  }

  static void Click(Designtime::TViewDesignerForm* Form, const QPoint& Point,
                    Qt::KeyboardModifiers Modifiers = {})
  {
    QTest::mouseClick(Form->Resizer(), Qt::LeftButton, Modifiers, Point);
  }

  // A press at From, a move in two steps and a release at To.
  static void Drag(Designtime::TViewDesignerForm* Form, const QPoint& From, const QPoint& To)
  {
    QWidget* Tool = Form->Resizer();
    QTest::mousePress(Tool, Qt::LeftButton, {}, From);
    QTest::mouseMove(Tool, From + (To - From) / 2);
    QTest::mouseMove(Tool, To);
    QTest::mouseRelease(Tool, Qt::LeftButton, {}, To);
  }

  // The visible property inspector of the main window, found as assistive
  // technology finds it: by its accessible name.
  Designtime::TInspectorView* Inspector() const
  {
    for (Designtime::TInspectorView* View : Window->findChildren<Designtime::TInspectorView*>())
      if (View->accessibleName() == QStringLiteral("Properties") && View->isVisible())
        return View;
    return nullptr;
  }

  // The visible property inspector once it shows Value in its row Name;
  // null when it never does.
  Designtime::TInspectorView* InspectorShowing(const QString& Name, const QString& Value) const
  {
    Designtime::TInspectorView* Found = nullptr;
    const auto Shows = [&] {
      Found = Inspector();
      return Found && Found->InspectorModel()->ValueIndexOf(Name).data().toString() == Value;
    };
    return WaitUntil(Shows) ? Found : nullptr;
  }

  // Types Text into the row Name as a person does: a click on its value,
  // select all, delete, the keys, Enter.
  static void TypeIntoRow(Designtime::TInspectorView* View, const QString& Name, const QString& Text)
  {
    const QModelIndex Index = View->InspectorModel()->ValueIndexOf(Name);
    ASSERT_TRUE(Index.isValid()) << Name.toStdString();
    View->scrollTo(Index);
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(Index).center());
    ASSERT_TRUE(WaitUntil([&] { return View->indexWidget(Index) != nullptr; }));
    QWidget* Editor = View->indexWidget(Index);
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor, Qt::Key_Backspace);
    TypeText(Editor, Text);
    QTest::keyClick(Editor, Qt::Key_Return);
  }

  // Types Text into the row Name, where the program refuses it: the text
  // of the message box it shows (empty when none shows), once the box is
  // answered and gone.
  QString TypeRefused(Designtime::TInspectorView* View, const QString& Name, const QString& Text)
  {
    TMessageBoxClicks Clicks(Dialog, {QStringLiteral("OK")});
    TypeIntoRow(View, Name, Text);
    if (::testing::Test::HasFatalFailure())
      return QStringLiteral("<typing into %1 failed>").arg(Name);
    if (!WaitUntil([&] { return !Clicks.Texts.isEmpty(); }))
      return QString();
    EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    return Clicks.Texts.first();
  }

  // The palette entry, then a click (or a drag to To) on the current view.
  Designtime::TControlBase* Insert(Designtime::TAppModule* App, const QString& Entry, const QPoint& At,
                                   const QPoint& To = QPoint(-1, -1))
  {
    Designtime::TViewDesignerForm* Form = Surface(App);
    if (!ClickPaletteEntry(Hub(App)->AppToolsDockForm(), Entry)) {
      ADD_FAILURE() << "no palette entry " << Entry.toStdString();
      return nullptr;
    }
    if (To.x() < 0)
      Click(Form, At);
    else
      Drag(Form, At, To);
    return Form->Selection().Single();
  }
};

} // namespace Vantaro::Tests
