#pragma once

// The fixture of the inspector tests: an app saved in the temporary HOME
// with two views, its dock host showing the property and style panels, and
// what a person does with the rows (click a row, type into it, choose from
// its list, press its edit button) and with the modal dialogs that follow.

#include "designtime/controls/controlcreation.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/controlpropsdockform.h"
#include "designtime/panels/controlstyledockform.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/dockutils.h"
#include "environment/environmenttesting.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <functional>

namespace Vantaro::Tests {

// Answers the modal dialogs in turn as they open: each answer gets the
// dialog (the application's active modal widget) and does what a person
// would. Records the object names of the dialogs seen.
class TModalAnswers
{
public:
  using TAnswer = std::function<void(QWidget* Dialog)>;

  explicit TModalAnswers(QList<TAnswer> Answers) : FAnswers(std::move(Answers))
  {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget* Dialog = QApplication::activeModalWidget();
      if (!Dialog || Dialog == FLast || FAnswers.isEmpty())
        return;
      FLast = Dialog;
      Seen.append(Dialog->objectName());
      FAnswers.takeFirst()(Dialog);
    });
    FTimer.start(20);
  }
  bool Done() const { return FAnswers.isEmpty(); }

  QStringList Seen;

private:
  QList<TAnswer> FAnswers;
  QPointer<QWidget> FLast;
  QTimer FTimer;
};

class TInspectorTest : public TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    App = std::make_unique<Designtime::TAppModule>();
    App->SetWidth(360);
    App->SetHeight(640);
    App->SetAppName(QStringLiteral("Shop"));
    View1 = App->CreateNewView(false, false);
    View2 = App->CreateNewView(false, false);
    const QString FileName = HomePath() + QStringLiteral("/Projects/Shop.kov");
    ASSERT_TRUE(App->SetupAppLocation(Designtime::TProjectFolder::NewLocationRoot(FileName), FileName));
    App->SaveToFile(App->FilePath());
    Host = std::make_unique<Designtime::TAppMainDockForm>();
    Host->resize(1400, 900);
    Host->SetAppModuleRef(App.get());
    Host->show();
    QApplication::setActiveWindow(Host.get());
  }

  void TearDown() override
  {
    Host.reset();
    App.reset();
    TEnvironmentTest::TearDown();
  }

  // A control of Role named Name on View (view1 when null).
  Designtime::TControlBase* AddControl(qint32 Role, const QString& Name, Designtime::TViewDocument* View = nullptr)
  {
    std::unique_ptr<Designtime::TControlBase> Control = Designtime::TControlFactory::Default().Create(Role, QRect());
    EXPECT_TRUE(Control) << Role;
    Control->SetName(Name);
    Control->SetBounds(10, 10, 120, 40);
    return (View ? View : View1)->Controls.AddControl(std::move(Control));
  }

  Designtime::TAppControlPropsDockForm* PropsForm() const { return Host->AppControlPropsDockForm(); }
  Designtime::TAppControlStyleDockForm* StyleForm() const { return Host->AppControlStyleDockForm(); }
  Designtime::TInspectorView* Props() const { return PropsForm()->GeneralInspector(); }
  Designtime::TInspectorView* Grid() const { return PropsForm()->PluginControlValueListEditor(); }

  // The rows of Inspector as "Category/Name" in the order shown.
  static QStringList ShownRows(Designtime::TInspectorView* Inspector)
  {
    QStringList Rows;
    Designtime::TInspectorModel* Model = Inspector->InspectorModel();
    for (int C = 0; C < Model->rowCount(); ++C) {
      const QModelIndex Category = Model->index(C, 0);
      if (const Designtime::TInspectorRow* Row = Model->RowAt(Category)) {
        Rows.append(Row->Name());
        continue;
      }
      for (int R = 0; R < Model->rowCount(Category); ++R)
        Rows.append(Model->index(C, 0).data().toString() + QLatin1Char('/') +
                    Model->index(R, 0, Category).data().toString());
    }
    return Rows;
  }

  // The value cell of the row Name, scrolled into view.
  static QModelIndex ValueCell(Designtime::TInspectorView* Inspector, const QString& Name)
  {
    const QModelIndex Index = Inspector->InspectorModel()->ValueIndexOf(Name);
    EXPECT_TRUE(Index.isValid()) << Name.toStdString();
    Inspector->scrollTo(Index);
    return Index;
  }

  // Clicks the value of the row Name; returns the editor that opens.
  static QWidget* ClickRow(Designtime::TInspectorView* Inspector, const QString& Name)
  {
    const QModelIndex Index = ValueCell(Inspector, Name);
    QTest::mouseClick(Inspector->viewport(), Qt::LeftButton, {}, Inspector->visualRect(Index).center());
    WaitUntil([&] { return Inspector->indexWidget(Index) != nullptr; });
    return Inspector->indexWidget(Index);
  }

  // Types Text into the row Name as a person does (click, select all, type,
  // Enter), then lets the edit go through.
  static void TypeInto(Designtime::TInspectorView* Inspector, const QString& Name, const QString& Text)
  {
    QWidget* Editor = ClickRow(Inspector, Name);
    ASSERT_NE(Editor, nullptr) << Name.toStdString();
    QWidget* Box = Editor;
    if (auto* Combo = qobject_cast<QComboBox*>(Editor)) {
      ASSERT_TRUE(Combo->isEditable()) << Name.toStdString();
      Box = Combo->lineEdit();
    }
    QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
    TypeText(Box, Text);
    QTest::keyClick(Box, Qt::Key_Return);
    Settle();
  }

  // Opens the drop-down row Name and moves its choice one down.
  static void ChooseNext(Designtime::TInspectorView* Inspector, const QString& Name)
  {
    auto* Combo = qobject_cast<QComboBox*>(ClickRow(Inspector, Name));
    ASSERT_NE(Combo, nullptr) << Name.toStdString();
    QTest::keyClick(Combo, Qt::Key_Down);
    Settle();
  }

  // Presses the edit button of the row Name.
  static void PressEditButton(Designtime::TInspectorView* Inspector, const QString& Name)
  {
    QWidget* Editor = ClickRow(Inspector, Name);
    ASSERT_NE(Editor, nullptr) << Name.toStdString();
    auto* Button = Editor->findChild<QToolButton*>(Designtime::TInspectorDelegate::EditButtonName());
    ASSERT_NE(Button, nullptr) << Name.toStdString() << " has no edit button";
    QTest::mouseClick(Button, Qt::LeftButton);
    Settle();
  }

  // Lets the queued steps of an edit run.
  static void Settle()
  {
    for (int Round = 0; Round < 5; ++Round)
      QCoreApplication::processEvents();
  }

  // The row's text as assistive technology reads it: the accessible cell
  // whose name is the property, and its description.
  static bool AccessibleRow(Designtime::TInspectorView* Inspector, const QString& Name, QString& Description)
  {
    QAccessibleInterface* View = QAccessible::queryAccessibleInterface(Inspector);
    if (!View)
      return false;
    QList<QAccessibleInterface*> Pending = {View};
    while (!Pending.isEmpty()) {
      QAccessibleInterface* Item = Pending.takeFirst();
      for (int I = 0; I < Item->childCount(); ++I) {
        QAccessibleInterface* Child = Item->child(I);
        if (!Child)
          continue;
        if (Child->text(QAccessible::Name) == Name && Child->role() != QAccessible::ColumnHeader) {
          Description = Child->text(QAccessible::Description);
          return true;
        }
        Pending.append(Child);
      }
    }
    return false;
  }

  // The view file of View as written, read into a new document.
  std::unique_ptr<Designtime::TViewDocument> SavedView(const Designtime::TViewDocument* View)
  {
    App->SaveToFile(App->FilePath());
    auto Copy = std::make_unique<Designtime::TViewDocument>(View->Name(), 360, 640, View->IsFrame(), View->IsDialog());
    Copy->AppModuleRef = App.get();
    Copy->LoadFromXML(false);
    return Copy;
  }

  std::unique_ptr<Designtime::TAppModule> App;
  std::unique_ptr<Designtime::TAppMainDockForm> Host;
  Designtime::TViewDocument* View1 = nullptr;
  Designtime::TViewDocument* View2 = nullptr;
};

} // namespace Vantaro::Tests
