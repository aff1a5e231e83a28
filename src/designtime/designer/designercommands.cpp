/*
 * Carries the commands of a view's design surface. The constructor creates the actions, fills the
 * tool bar and takes over the key, double-click and context-menu callbacks of the form and its
 * selection tool. Commands work on the current selection, whose first control is the reference for
 * aligning and sizing. A change is made in the controls first, then widgets and hub listeners
 * follow and the view is marked modified, while UpdateActions keeps the enabled states in step.
 * Deleted controls are kept as XML, and Undo brings them back by the same route as a paste.
 */
#include "designtime/designer/designercommands.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/labelcontrols.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/designer/designcontrolwidget.h"
#include "designtime/designer/designerpainting.h"
#include "designtime/designer/designresizer.h"
#include "designtime/designer/tabindexorderform.h"
#include "designtime/designer/toolsimages.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/designer/appdesignerhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/project/helprouting.h"
#include "designtime/project/viewdocument.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Marks the popup menu's editable-property items, rebuilt at every opening.
constexpr int EditablePropsTag = 666;

// The clipboard format that marks controls text as this program's own (a
// copy or cut in any of its windows or in another of its instances). Pasted
// back such text brings the controls it holds unread (of a plug-in not
// installed, say); plain text, whatever it reads, is held to the rules of a
// paste from outside.
const QString OwnControlsMimeType = QStringLiteral("application/x-quorvel-vantaro-controls");

// Gives the direct children in the container's own order; what nested containers hold is left out.
// The list is a copy, so it stays valid while the container changes.
QList<TControlBase*> ChildrenOf(TContainerControl* Container)
{
  QList<TControlBase*> Children;
  for (int I = 0; I < Container->ControlCount(); ++I)
    Children.append(Container->Controls(I));
  return Children;
}

} // namespace OWN
} // namespace

TDesignerCommands::TDesignerCommands(TViewDesignerForm* Form) : QObject(Form), FForm(Form)
{
  using C = TDesignerCommands;
  NewAction("RemoveSelectedAction", "Remove", "Remove selection", 0xf5de, &C::Remove, QKeySequence::Delete);
  NewAction("CopyToClipboardAction", "Copy", "Copy to clipboard", 0xf290, &C::Copy, QKeySequence::Copy);
  NewAction("PasteFromClipboardAction", "Paste", "Paste from clipboard", 0xf28e, &C::Paste, QKeySequence::Paste);
  NewAction("CutToClipboardAction", "Cut", "Cut to clipboard", 0xf528, &C::Cut, QKeySequence::Cut);
  NewAction("SelectAllAction", "Select all", "Select all view controls or container childs", 0xf26f, &C::SelectAll,
            QKeySequence::SelectAll);
  NewAction("RemoveInsertAction", "Remove insert", "Remove insert selection", 0xf623, &C::RemoveInsert);
  const struct
  {
    const char* Name;
    const char* Caption;
    const char* Hint;
    char16_t Glyph;
    TAlign How;
  } Aligns[] = {
    {"AlignLeftAction", "Align left", "Align left edges", 0xf107, TAlign::Left},
    {"AlignRightAction", "Align right", "Align right edges", 0xf105, TAlign::Right},
    {"VerticalCentersAction", "Align vertical", "Align vertical centers", 0xf104, TAlign::VerticalCenters},
    {"TopEdgesAction", "Align top", "Align top edges", 0xf108, TAlign::Top},
    {"BottomEdgesAction", "Align bottom", "Align bottom edges", 0xf103, TAlign::Bottom},
    {"HorizontalCentersAction", "Align horizontal", "Align horizontal centers", 0xf106, TAlign::HorizontalCenters},
  };
  // Align needs an argument that the Run pointer cannot carry, so NewAction gets null and the
  // action is connected here. How is copied into the lambda, because the table is gone by the time
  // the action is triggered.
  for (const auto& Each : Aligns) {
    QAction* Action = NewAction(Each.Name, Each.Caption, Each.Hint, Each.Glyph, nullptr);
    const TAlign How = Each.How;
    connect(Action, &QAction::triggered, this, [this, How] { Align(How); });
  }
  NewAction("AlignToGridAction", "Align to grid", "Align to grid", 0xf3fa, &C::AlignToGrid);
  const struct
  {
    const char* Name;
    const char* Caption;
    char16_t Glyph;
    TSameSize How;
  } Sizes[] = {
    {"SameWidthAction", "Make same width", 0xf6a2, TSameSize::Width},
    {"SameHeightAction", "Make same height", 0xf698, TSameSize::Height},
    {"SameSizeAction", "Make same size", 0xf14a, TSameSize::Both},
  };
  for (const auto& Each : Sizes) {
    QAction* Action = NewAction(Each.Name, Each.Caption, Each.Caption, Each.Glyph, nullptr);
    const TSameSize How = Each.How;
    connect(Action, &QAction::triggered, this, [this, How] { MakeSameSize(How); });
  }
  NewAction("BringToFrontAction", "Bring to front", "Bring to front", 0xf3dd, &C::BringToFront);
  NewAction("SendToBackAction", "Send to back", "Send to back", 0xf155, &C::SendToBack);
  NewAction("UndoAction", "Undo", "Undo the last deletion", 0xf117, &C::Undo, QKeySequence::Undo);
  NewAction("TabIndexOrderAction", "Tab index order", "View and edit the control's tab index order", 0xf577,
            &C::TabIndexOrder, QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(NewAction("LockSelectedAction", "Lock selected", "Lock the selected controls", 0xf47b, nullptr),
          &QAction::triggered, this, [this] { SetSelectionLocked(true); });
  connect(NewAction("UnlockSelectedAction", "Unlock selected", "Unlock the selected controls", 0xf600, nullptr),
          &QAction::triggered, this, [this] { SetSelectionLocked(false); });
  connect(NewAction("EventsAction", "Events", "Show the selected view, control or app events code editor", 0xf2c7,
                    nullptr, QKeySequence(Qt::Key_F12)),
          &QAction::triggered, this, [this] {
            // From a menu or the tool bar: the click that chose it is no
            // press on the surface.
            FForm->FFromPopupMenu = true;
            // With nothing selected, the position of the mouse decides between the events of the
            // view and those of the app.
            ShowEvents(CursorInPanel(), false);
          });
  CreateToolBar();

  // The selection tool lies on top of the control widgets and owns the keyboard, so the keys for
  // these commands arrive through its callbacks.
  TDesignResizer* Tool = FForm->Resizer();
  Tool->OnKeyDown = [this](QKeyEvent* Event) { KeyDown(Event); };
  Tool->OnKeyUp = [this](QKeyEvent* Event) { KeyUp(Event); };
  // F1 is the help of what is under it (on its release), not the window's
  // Product help: that one would load the index first.
  Tool->OnShortcutOverride = [](QEvent* Event) { return TVclUtils::ClaimHelpKey(Event); };
  FForm->OnDblClick = [this](const QPoint& Point) { ShowEvents(Point, true); };
  FForm->OnContextMenu = [this](const QPoint& GlobalPos) {
    // A new menu for each opening, alive until exec returns. The shared actions belong to the form
    // and outlive it; the property items made by FillPopupMenu go with it.
    QMenu Menu(FForm);
    Menu.setObjectName(QStringLiteral("DesignerPopupActionBar"));
    FillPopupMenu(Menu, FForm->DesignerPanel()->mapFromGlobal(GlobalPos));
    Menu.exec(GlobalPos);
  };
  connect(FForm, &TViewDesignerForm::SelectionChanged, this, &TDesignerCommands::UpdateActions);
  connect(FForm, &TViewDesignerForm::ControlInserted, this, &TDesignerCommands::UpdateActions);
  // A document renamed: the deletions kept here that name it name it anew,
  // as the app's rename does for the controls on its views.
  if (TAppModule* App = FForm->AppModuleRef())
    connect(App, &TAppModule::ViewRenamed, this, [this](TViewDocument* View, const QString& OldName) {
      // The undo list holds text, not controls, so names inside it would not follow the rename by
      // themselves. View->Name() is already the new name here.
      FUndoList.RenameDocument(TAppModule::NameKindOf(TDesignObject(View)), OldName, View->Name());
    });
  UpdateActions();
}

// Creates an action owned by the form and registers it under Name. Caption and Hint are the
// untranslated texts. With Run null the caller has to connect the action itself.
QAction* TDesignerCommands::NewAction(const char* Name, const char* Caption, const char* Hint, char16_t Glyph,
                                      void (TDesignerCommands::*Run)(), const QKeySequence& Shortcut)
{
  auto* Action = new QAction(Shared::Translate(QString::fromLatin1(Caption)), FForm);
  Action->setObjectName(QString::fromLatin1(Name));
  Action->setToolTip(Shared::Translate(QString::fromLatin1(Hint)));
  Action->setStatusTip(Action->toolTip());
  Action->setIcon(TToolsImages::GlyphIcon(Glyph, Action->text()));
  // The keys are the surface's own (KeyDown, KeyUp); the menu shows them.
  Action->setShortcut(Shortcut);
  // In Qt's default window context a key such as Delete or Ctrl+C would be claimed for the whole
  // window before KeyDown could see it.
  Action->setShortcutContext(Qt::WidgetShortcut);
  if (Run)
    connect(Action, &QAction::triggered, this, Run);
  // The other methods find actions by this name and use the result without a null test. Renaming
  // an action means changing the names in CreateToolBar, UpdateActions, KeyDown and FillPopupMenu
  // as well.
  FActions.insert(Action->objectName(), Action);
  return Action;
}

void TDesignerCommands::CreateToolBar()
{
  QToolBar* Bar = FForm->DesignerToolBar();
  Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Bar->setIconSize(QSize(16, 16));
  // A "-" becomes a separator; the other entries must be names registered by NewAction.
  // EventsAction is not in the bar and is reached through the popup menu or F12.
  const char* Order[] = {"RemoveInsertAction",  "-",
                         "LockSelectedAction",  "UnlockSelectedAction",
                         "-",                   "SendToBackAction",
                         "BringToFrontAction",  "SameSizeAction",
                         "SameHeightAction",    "SameWidthAction",
                         "AlignToGridAction",   "HorizontalCentersAction",
                         "BottomEdgesAction",   "TopEdgesAction",
                         "VerticalCentersAction", "AlignRightAction",
                         "AlignLeftAction",     "-",
                         "RemoveSelectedAction", "CopyToClipboardAction",
                         "PasteFromClipboardAction", "CutToClipboardAction",
                         "SelectAllAction",     "UndoAction",
                         "-",                   "TabIndexOrderAction"};
  for (const char* Name : Order) {
    if (qstrcmp(Name, "-") == 0)
      Bar->addSeparator();
    else
      Bar->addAction(FActions.value(QString::fromLatin1(Name)));
  }
  Bar->show();
}

void TDesignerCommands::UpdateActions()
{
  // The size of the selection decides most states. With two controls selected, aligning and sizing
  // are enabled, while bringing to front and sending to back are not, since those need exactly
  // one.
  const int Selected = FForm->Selection().Count();
  const auto Enable = [this](const char* Name, bool Value) {
    FActions.value(QString::fromLatin1(Name))->setEnabled(Value);
  };
  for (const char* Name : {"RemoveSelectedAction", "CopyToClipboardAction", "CutToClipboardAction",
                           "AlignToGridAction", "LockSelectedAction", "UnlockSelectedAction"})
    Enable(Name, Selected >= 1);
  for (const char* Name : {"AlignLeftAction", "AlignRightAction", "VerticalCentersAction", "TopEdgesAction",
                           "BottomEdgesAction", "HorizontalCentersAction", "SameWidthAction", "SameHeightAction",
                           "SameSizeAction"})
    Enable(Name, Selected > 1);
  Enable("BringToFrontAction", Selected == 1);
  Enable("SendToBackAction", Selected == 1);
  // An ID of 0 counts as nothing waiting to be inserted.
  Enable("RemoveInsertAction", FForm->ControlToInsert().ID != 0);
  Enable("UndoAction", FUndoList.CanUndo());
  // Only whether there is one: no list, no sort, at every refresh.
  bool TabIndexed = false;
  // The walk visits the whole view, but once one control has matched, the short circuit skips the
  // property lookup for the rest.
  FForm->View()->Controls.ForEachControl(
    [&TabIndexed](TControlBase* Control) { TabIndexed = TabIndexed || IsTabIndexed(Control); });
  Enable("TabIndexOrderAction", TabIndexed);
}

// The mouse may be anywhere on the screen, so the result can lie outside the panel and have
// negative coordinates. Callers compare it with LayoutRect.
QPoint TDesignerCommands::CursorInPanel() const { return FForm->DesignerPanel()->mapFromGlobal(QCursor::pos()); }

// ---- Keys ------------------------------------------------------------------------

void TDesignerCommands::KeyDown(QKeyEvent* Event)
{
  // Refreshed first because Run trusts the enabled states, which may date from before the last
  // change to the view.
  UpdateActions();
  const auto Run = [this](const char* Name) {
    QAction* Action = FActions.value(QString::fromLatin1(Name));
    if (Action->isEnabled())
      Action->trigger();
  };
  // Tested before the modifiers, so Delete removes the selection with or without Ctrl.
  if (Event->key() == Qt::Key_Delete) {
    Run("RemoveSelectedAction");
    return;
  }
  // Only the Ctrl bit is tested, so Ctrl+Shift+C copies just as Ctrl+C does.
  if (!(Event->modifiers() & Qt::ControlModifier))
    return;
  switch (Event->key()) {
  case Qt::Key_A: Run("SelectAllAction"); break;
  case Qt::Key_T: Run("TabIndexOrderAction"); break;
  // Cut, copy and paste whatever the state of their commands: a copy of
  // nothing empties the clipboard.
  case Qt::Key_X: Cut(); break;
  case Qt::Key_C: Copy(); break;
  case Qt::Key_V: Paste(); break;
  case Qt::Key_Z: Run("UndoAction"); break;
  default: break;
  }
}

void TDesignerCommands::KeyUp(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_F1)
    ShowHelp(CursorInPanel());
  else if (Event->key() == Qt::Key_F12)
    ShowEvents(CursorInPanel(), false);
}

// ---- Removal, clipboard, undo -----------------------------------------------------

void TDesignerCommands::Remove()
{
  // A copy of the selection, because the loop below takes the controls out of the selection one by
  // one.
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  if (Selected.isEmpty())
    return;
  TAppModule* App = FForm->AppModuleRef();
  TViewDocument* View = FForm->View();
  // The XML has to be taken while the controls still exist. The parent of the first selected
  // control is recorded as the place for the whole entry.
  FUndoList.AddHistory(TControlsClipboard::GetSelectionXML(Selected, App), Selected.constFirst()->Parent());
  TAppDesignerHost* Hub = FForm->Hub();
  for (auto It = Selected.crbegin(); It != Selected.crend(); ++It) {
    TControlBase* Control = *It;
    // Deselected before it is removed, so the selection does not keep a pointer to a control that
    // is gone.
    FForm->Selection().Remove(Control);
    // Goes through the control and what it contains: a removed container takes its children along,
    // and these may have open editors and cached code too.
    ForSelfAndInside(Control, [&](TControlBase* Each) {
      // Editors open for it close before it goes.
      if (Hub)
        emit Hub->ObjectRemoving(Each);
      App->RemoveControlCache(View->Name(), Each->Name());
    });
    // The widgets go before the control, because their painting reads it through a plain pointer.
    // RemoveControl comes last, since the steps above still need the control and its name.
    FForm->RemoveControlWidgets(Control);
    View->Controls.RemoveControl(Control);
  }
  App->RemoveViewCache(View->Name());
  if (Hub) {
    emit Hub->ViewControlsChanged(View);
    // Turns the inspector to the app, so that it does not go on showing a control that no longer
    // exists.
    Hub->InspectObject(App);
  }
  FForm->MarkModified(true);
  UpdateActions();
}

void TDesignerCommands::Copy()
{
  const QString Text = TControlsClipboard::GetSelectionXML(FForm->Selection().Controls(), FForm->AppModuleRef());
  auto* Data = new QMimeData;
  Data->setText(Text);
  // The same text goes out twice: as plain text for other programs, and in the format by which
  // Paste recognises this program's controls.
  Data->setData(OWN::OwnControlsMimeType, Text.toUtf8());
  // The clipboard takes ownership of Data, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(Data);
}

void TDesignerCommands::Cut()
{
  // Copy has to come first, since Remove empties the selection. With nothing selected the
  // clipboard is still replaced, and Remove then returns at once.
  Copy();
  Remove();
}

// There are three outcomes. False means the text was not accepted as controls, so the caller may
// use it otherwise. True with *Added false means it was accepted but failed, and the error has
// been shown. True with *Added true means there was no error, though the list of new controls may
// still be empty.
bool TDesignerCommands::AddControlsFromXML(const QString& Text, TContainerControl* Target, TPasteMode Mode,
                                           bool* Added)
{
  if (Added)
    *Added = false;
  TViewDocument* View = FForm->View();
  const TControlsClipboard::TPasteResult Result = TControlsClipboard::AddControlsFromXML(
      Text, View->Controls, Target, FForm->ControlNames(), View->IsFrame(), Mode);
  if (!Result.Accepted)
    return false;
  // Shown before the error test, so the messages appear even when the paste fails.
  for (const QString& Message : Result.Messages)
    FForm->Message(Message);
  if (!Result.Error.isEmpty()) {
    MessageDlg().ShowError(Result.Error);
    return true;
  }
  if (Added)
    *Added = true;
  // The loop variable hides the parameter Added. The widgets are made before the new controls are
  // selected below.
  for (TControlBase* Added : Result.Added)
    FForm->AddControlWidgets(Added);
  // When nothing was added, the selection and the modified mark stay as they were.
  if (!Result.Added.isEmpty()) {
    FForm->Selection().SetAll(Result.Added);
    if (TAppDesignerHost* Hub = FForm->Hub())
      emit Hub->ViewControlsChanged(View);
    FForm->MarkModified(true);
  }
  UpdateActions();
  return true;
}

void TDesignerCommands::Paste()
{
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  const bool Own = Data && Data->hasFormat(OWN::OwnControlsMimeType);
  // The program's own format wins over plain text, and a missing clipboard object reads as empty
  // text. After trimming, a clipboard of blanks alone ends the paste.
  const QString Text = (Own ? QString::fromUtf8(Data->data(OWN::OwnControlsMimeType)) : Data ? Data->text() : QString())
                         .trimmed();
  if (Text.isEmpty())
    return;
  TContainerControl* Target = nullptr;
  // The first selected control receives the paste if it is a container. Otherwise Target stays
  // null and no container is asked for.
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  if (!Selected.isEmpty())
    Target = dynamic_cast<TContainerControl*>(Selected.constFirst());
  // Also true when controls were recognised but could not be added, so after an error their XML
  // does not end up inside a new Html control.
  if (AddControlsFromXML(Text, Target, Own ? TPasteMode::OwnText : TPasteMode::Clipboard))
    return;
  // Any other text becomes an Html control showing it.
  FForm->Selection().Clear();
  auto Html = std::make_unique<THtmlControl>(FForm->LayoutRect());
  Html->SetName(FForm->ControlNames().GetNewHtmlName());
  Html->SetDisplayText(Html->Name());
  Html->Html = Text;
  // The plain pointer is taken now, because Html is empty after the move into PlaceNewControl.
  THtmlControl* Placed = Html.get();
  FForm->PlaceNewControl(std::move(Html));
  // Moves the placed control to 20, 20 and keeps its size. The widget takes over the new position
  // only with SyncControlWidget below.
  Placed->SetBounds(20, 20, Placed->Width(), Placed->Height());
  Placed->RenderHtml();
  FForm->SyncControlWidget(Placed);
  UpdateActions();
}

void TDesignerCommands::Undo()
{
  TControlsUndoList::TUndoItem Item;
  // GetUndo reads the entry without taking it off the list; RemoveUndo does that further down.
  if (!FUndoList.GetUndo(Item))
    return;
  // Back where they were removed from, under their own names.
  TContainerControl* Parent = TControlsUndoList::ParentOf(Item, FForm->View()->Controls);
  FForm->Selection().Clear();
  // The entry goes only once its controls are back: when they cannot come
  // back (the error says why) it stays, and the next Undo tries again.
  bool Restored = false;
  // The return value is not needed: Restored stays false both for text that was not accepted and
  // for a failed paste.
  AddControlsFromXML(Item.ItemData, Parent, TPasteMode::Undo, &Restored);
  if (!Restored) {
    UpdateActions();
    return;
  }
  // AddControlsFromXML marks the view only when it added controls; this marks it in either case.
  FForm->MarkModified(true);
  FUndoList.RemoveUndo();
  UpdateActions();
}

void TDesignerCommands::RemoveInsert()
{
  FForm->ControlToInsert().Clear();
  UpdateActions();
}

void TDesignerCommands::SelectAll()
{
  TControlSelection& Selection = FForm->Selection();
  auto* Container = dynamic_cast<TContainerControl*>(Selection.Single());
  // A single selected container with three children gives those three. An empty container, another
  // control or several controls give the top-level controls of the view, without what is nested in
  // them.
  if (Container && Container->ControlCount() > 0)
    Selection.SetAll(OWN::ChildrenOf(Container));
  else
    Selection.SetAll(FForm->View()->Controls.TopLevelControls());
  UpdateActions();
}

// ---- Alignment, size, order, lock ------------------------------------------------

void TDesignerCommands::SelectionChanged(const QList<TControlBase*>& Controls)
{
  // Controls need not be the selection itself: SetSelectionLocked also passes the controls inside
  // selected containers, so that each gets its notice.
  for (TControlBase* Control : Controls) {
    FForm->SyncControlWidget(Control);
    if (TAppDesignerHost* Hub = FForm->Hub())
      emit Hub->ObjectValuesChanged(Control);
  }
  // Once, after the loop, when the widgets have their new geometry.
  FForm->Resizer()->UpdateDecorations();
  FForm->MarkModified(true);
}

void TDesignerCommands::Align(TAlign How)
{
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  if (Selected.count() < 2)
    return;
  const TControlBase* First = Selected.constFirst();
  // The first control is in the loop too, but each formula gives it back its own position, so the
  // reference stays put. Positions count from the control's parent, so controls in different
  // containers get equal numbers, not equal places on the surface.
  for (TControlBase* Control : Selected) {
    int Left = Control->Left(), Top = Control->Top();
    switch (How) {
    case TAlign::Left: Left = First->Left(); break;
    // With the first control at 100 and 80 wide, a control 50 wide goes to 100 + 80 - 50 = 130,
    // and both end at 180.
    case TAlign::Right: Left = First->Left() + First->Width() - Control->Width(); break;
    // Sharing a vertical centre line means moving sideways: 100 + (80 - 50) / 2 = 115. For a
    // control 95 wide, -15 / 2 is cut to -7 and gives 93.
    case TAlign::VerticalCenters: Left = First->Left() + (First->Width() - Control->Width()) / 2; break;
    case TAlign::Top: Top = First->Top(); break;
    case TAlign::Bottom: Top = First->Top() + First->Height() - Control->Height(); break;
    case TAlign::HorizontalCenters: Top = First->Top() + (First->Height() - Control->Height()) / 2; break;
    }
    Control->SetBounds(Left, Top, Control->Width(), Control->Height());
  }
  SelectionChanged(Selected);
}

void TDesignerCommands::AlignToGrid()
{
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  if (Selected.isEmpty())
    return;
  const Shared::TGridConfig& Grid = FForm->Resizer()->Scheme().Grid;
  // Smaller configured sizes are raised to the minimum. Both values are divisors below, so they
  // must not be 0.
  const int Columns = qMax(TDesignerPainting::MinimumGridSize, Grid.ColumnSize);
  const int Rows = qMax(TDesignerPainting::MinimumGridSize, Grid.RowSize);
  // Rounds to the nearest grid line and keeps the size. With columns of 8, a Left of 11 goes to 8
  // and a Left of 13 goes to 16; the halfway value 12 goes up to 16.
  for (TControlBase* Control : Selected)
    Control->SetBounds(qRound(double(Control->Left()) / Columns) * Columns,
                       qRound(double(Control->Top()) / Rows) * Rows, Control->Width(), Control->Height());
  SelectionChanged(Selected);
}

void TDesignerCommands::MakeSameSize(TSameSize How)
{
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  if (Selected.count() < 2)
    return;
  const TControlBase* First = Selected.constFirst();
  // The dimension that was not asked for is kept. With a first control of 120 by 30, one of 80 by
  // 25 becomes 120 by 25 for Width, 80 by 30 for Height and 120 by 30 for Both.
  for (TControlBase* Control : Selected)
    Control->SetBounds(Control->Left(), Control->Top(), How == TSameSize::Height ? Control->Width() : First->Width(),
                       How == TSameSize::Width ? Control->Height() : First->Height());
  SelectionChanged(Selected);
}

void TDesignerCommands::BringToFront()
{
  TControlBase* Control = FForm->Selection().Single();
  if (!Control)
    return;
  // The order among the siblings is the z-order and the order the view
  // file stores them in.
  TContainerControl* Parent = Control->Parent();
  TViewControls& Holder = FForm->View()->Controls;
  // The control is taken out and added again at the end of its siblings, which is the front.
  // Parent was read beforehand, because extracting takes the control away from it.
  Holder.AddControl(Holder.ExtractControl(Control), Parent, -1);
  FForm->WidgetOf(Control)->raise();
  // The raised widget may now cover the selection tool, which must stay on top to receive the
  // mouse.
  FForm->Resizer()->raise();
  FForm->Selection().Set(Control);
  if (TAppDesignerHost* Hub = FForm->Hub())
    emit Hub->ViewControlsChanged(FForm->View());
  FForm->MarkModified(true);
}

void TDesignerCommands::SendToBack()
{
  TControlBase* Control = FForm->Selection().Single();
  if (!Control)
    return;
  TContainerControl* Parent = Control->Parent();
  TViewControls& Holder = FForm->View()->Controls;
  // Index 0 makes it the first of its siblings, which is the back. Lowering a widget cannot cover
  // the selection tool, so that need not be raised again.
  Holder.AddControl(Holder.ExtractControl(Control), Parent, 0);
  FForm->WidgetOf(Control)->lower();
  FForm->Selection().Set(Control);
  if (TAppDesignerHost* Hub = FForm->Hub())
    emit Hub->ViewControlsChanged(FForm->View());
  FForm->MarkModified(true);
}

void TDesignerCommands::SetSelectionLocked(bool Locked)
{
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  if (Selected.isEmpty())
    return;
  QList<TControlBase*> Changed;
  // Locking a container locks what is inside it as well, whether or not those controls are
  // selected.
  for (TControlBase* Control : Selected)
    ForSelfAndInside(Control, [&](TControlBase* Each) {
      // Plug-in controls take the value as text through their component's properties, so they are
      // tested before FindProperty.
      if (auto* Plugin = dynamic_cast<TPluginControl*>(Each))
        Plugin->SetCompPropValue(QStringLiteral("Locked"), Locked ? QStringLiteral("true") : QStringLiteral("false"));
      else if (Each->FindProperty(QStringLiteral("Locked")))
        Each->SetLocked(Locked);
      // Added even when the control has no Locked property, so it gets its notice all the same.
      Changed.append(Each);
    });
  SelectionChanged(Changed);
}

// ---- Tab order ----------------------------------------------------------------------

bool TDesignerCommands::IsTabIndexed(const TControlBase* Control)
{
  // Containers and plug-in controls stay out of the tab order, even if they have a TabIndex
  // property.
  return !dynamic_cast<const TContainerControl*>(Control) && !dynamic_cast<const TPluginControl*>(Control) &&
         Control->FindProperty(QStringLiteral("TabIndex"));
}

QList<TControlBase*> TDesignerCommands::TabIndexedControls() const
{
  QList<TControlBase*> Controls;
  FForm->View()->Controls.ForEachControl([&Controls](TControlBase* Control) {
    if (IsTabIndexed(Control))
      Controls.append(Control);
  });
  // Stable, so controls with equal numbers keep the view's order: A with 2, B with 0 and C with 0
  // come out as B, C, A.
  std::stable_sort(Controls.begin(), Controls.end(), [](const TControlBase* A, const TControlBase* B) {
    return A->GetPropValue(QStringLiteral("TabIndex")).toInt() < B->GetPropValue(QStringLiteral("TabIndex")).toInt();
  });
  return Controls;
}

void TDesignerCommands::TabIndexOrder()
{
  const QList<TControlBase*> Controls = TabIndexedControls();
  if (Controls.isEmpty())
    return;
  TTabIndexOrderForm Dialog(FForm);
  Dialog.SetControls(Controls);
  if (Dialog.exec() != QDialog::Accepted)
    return;
  const QStringList Names = Dialog.ControlNames();
  TAppModule* App = FForm->AppModuleRef();
  TViewDocument* View = FForm->View();
  for (int I = 0; I < Names.count(); ++I) {
    // The dialog returns names, not pointers, so each control is looked up again. A name that is
    // not found is skipped, and its number stays unused.
    TControlBase* Control = View->Controls.GetControlByName(Names[I]);
    if (!Control)
      continue;
    // The order starts at 1, so the third name gets 3. A reset gives 0 to the controls in the
    // list.
    Control->SetPropValue(QStringLiteral("TabIndex"), Dialog.ResetTabIndexOrder() ? 0 : I + 1);
    App->RemoveControlCache(View->Name(), Control->Name());
    if (TAppDesignerHost* Hub = FForm->Hub())
      emit Hub->ObjectValuesChanged(Control);
  }
  FForm->MarkModified(true);
}

// ---- Events, help, popup ---------------------------------------------------------

void TDesignerCommands::ShowEvents(const QPoint& Point, bool FromDoubleClick)
{
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  TAppDesignerHost* Hub = FForm->Hub();
  const QString NoEvents = Shared::Translate(QStringLiteral("This control do not have events."));
  // A selection comes before Point: where the mouse is matters only when nothing is selected.
  if (!Selected.isEmpty()) {
    // A double-click acts on one control only; the events command on the
    // first of several.
    if (FromDoubleClick && Selected.count() > 1)
      return;
    TControlBase* Control = Selected.constFirst();
    if (TControlsUtils::IsControlWithoutEvents(Control))
      FForm->Message(NoEvents);
    else if (Hub)
      Hub->ShowControlCode(Control);
    return;
  }
  // Outside the layout the app's events open. Inside it a frame only gets the message, while other
  // views open their own events.
  if (!FForm->LayoutRect().contains(Point)) {
    if (Hub)
      Hub->ShowControlCode(FForm->AppModuleRef());
  } else if (FForm->View()->IsFrame()) {
    FForm->Message(Shared::Translate(QStringLiteral("App frames do not have events.")));
  } else if (Hub) {
    Hub->ShowControlCode(FForm->View());
  }
}

void TDesignerCommands::ShowHelp(const QPoint& Point)
{
  const QList<TControlBase*> Selected = FForm->Selection().Controls();
  if (!Selected.isEmpty()) {
    // Without a help service the request ends here; the topics for the view further down are not a
    // fallback for a selected control.
    if (HelpService()) {
      try {
        ShowProgramHelpPage(THelpRouting::ControlHelp(Selected.constFirst(), QString()));
      } catch (const Shared::EVantaroError& Error) {
        MessageDlg().ShowError(Error.Message());
      }
    }
    return;
  }
  const TViewDocument* View = FForm->View();
  // Stays the topic for a plain view and for a point outside the layout, even when the view is a
  // dialog or a frame.
  QString Topic = QStringLiteral("app-view.html");
  if (FForm->LayoutRect().contains(Point) && View->IsDialog())
    Topic = QStringLiteral("app-dialog.html");
  else if (FForm->LayoutRect().contains(Point) && View->IsFrame())
    Topic = QStringLiteral("app-frame.html");
  ShowProgramHelpTopic(Topic);
}

void TDesignerCommands::FillPopupMenu(QMenu& Menu, const QPoint& Point)
{
  UpdateActions();
  Menu.clear();
  // The long properties of what is selected, or of the app outside the view.
  TControlBase* Single = FForm->Selection().Single();
  TDesignObject Object;
  QString Props;
  if (Single) {
    // Not every control has editable properties; without the interface Props stays empty. With
    // several controls selected neither branch applies, so the menu has no property items.
    if (auto* Editable = dynamic_cast<IEditableProps*>(Single)) {
      Props = Editable->GetEditableProps();
      Object = Single;
    }
  } else if (FForm->Selection().IsEmpty() && !FForm->LayoutRect().contains(Point)) {
    Props = FForm->AppModuleRef()->GetEditableProps();
    Object = FForm->AppModuleRef();
  }
  // The list is separated by commas. Empty parts are dropped and blanks trimmed, so "Html, Rows,"
  // gives two items and an empty list gives none, and then no separator either.
  const QStringList Names = Props.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString& Name : Names) {
    QAction* Item = Menu.addAction(TToolsImages::GlyphIcon(0xf362, Name), Name.trimmed());
    Item->setData(OWN::EditablePropsTag);
    const QString PropName = Name.trimmed();
    // Object and PropName are captured by value, because this method has returned by the time an
    // item is chosen.
    connect(Item, &QAction::triggered, this, [this, Object, PropName] {
      FForm->FFromPopupMenu = true;
      if (TAppDesignerHost* Hub = FForm->Hub())
        Hub->ShowControlProp(Object, PropName, TControlsUtils::GetEditorKindFromControlProp(PropName));
    });
  }
  if (!Names.isEmpty())
    Menu.addSeparator()->setData(OWN::EditablePropsTag);
  // These are the same actions the tool bar uses, so the states set by UpdateActions at the top
  // show in the menu too.
  Menu.addAction(FActions.value(QStringLiteral("EventsAction")));
  Menu.addSeparator();
  for (const char* Name : {"CopyToClipboardAction", "PasteFromClipboardAction", "CutToClipboardAction",
                           "SelectAllAction"})
    Menu.addAction(FActions.value(QString::fromLatin1(Name)));
  Menu.addSeparator();
  Menu.addAction(FActions.value(QStringLiteral("UndoAction")));
}

} // namespace Vantaro::Designtime
