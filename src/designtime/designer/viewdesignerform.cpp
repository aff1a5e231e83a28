/*
 * Runs the editing surface of one view: it mirrors the view's control tree in widgets and turns
 * mouse input into selection, insertion and changes of bounds. TDesignResizer receives the mouse
 * and calls back into the form, which updates the widgets, marks the document modified and tells
 * the hub when there is one. For an insertion, the press stores the start, moves extend it, and
 * the release creates the control and hands it to PlaceNewControl. FWidgets links each mirrored
 * control to its widget and must change in step with the tree. FSelection decides the target
 * container, the panels' content and which cache entries MarkModified drops.
 */
#include "designtime/designer/viewdesignerform.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/framecontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/designer/designcontrolwidget.h"
#include "designtime/designer/designercommands.h"
#include "designtime/designer/designerpainting.h"
#include "designtime/designer/designresizer.h"
#include "designtime/designer/appdesignerhost.h"
#include "designtime/designer/frameviewform.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/compilecache.h"
#include "designtime/project/designobject.h"
#include "designtime/project/viewdocument.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/apppluginsmodule.h"
#include "shared/controltypes.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The design panel: the design area around the view in DesignerColor, the
// view's rectangle in ViewColor with the grid. The controls' widgets and the
// selection tool are its children.
class TDesignPanel : public QWidget
{
public:
  TDesignPanel(TViewDesignerForm* Form, QWidget* Parent) : QWidget(Parent), FForm(Form)
  {
    setObjectName(QStringLiteral("DesignerPanel"));
    // A fixed drawing area, as large as any app a user designs.
    setFixedSize(3000, 3000);
  }

protected:
  // Resizer() is still null while the form's constructor is building the panel, hence the fallback
  // to the active scheme. The view is painted after the design area because it lies over it.
  void paintEvent(QPaintEvent* Event) override
  {
    QPainter Painter(this);
    Painter.setClipRegion(Event->region());
    const Shared::TDesignerConfig& Scheme = FForm->Resizer() ? FForm->Resizer()->Scheme()
                                                             : TDesignerPainting::ActiveScheme();
    Painter.fillRect(Event->rect(), Shared::TGraphicUtils::ToQColor(Scheme.DesignerColor));
    const QRect View = FForm->LayoutRect();
    // The view colour is read at every paint: the options may change it.
    Painter.fillRect(View.intersected(Event->rect()),
                     Shared::TGraphicUtils::ToQColor(TDesignerPainting::ActiveScheme().ViewColor));
    TDesignerPainting::PaintGrid(Painter, View, Scheme.Grid);
  }

private:
  TViewDesignerForm* FForm;
};

} // namespace OWN
} // namespace

TViewDesignerForm::TViewDesignerForm(TAppModule* App, TViewDocument* View, TAppDesignerHost* Hub, QWidget* Parent)
    : QWidget(Parent), FApp(App), FView(View), FHub(Hub)
{
  setObjectName(QStringLiteral("ViewDesignerForm"));
  // The names are gathered from the view whenever the source is called, so no separate list has to
  // follow insertions, deletions and renames.
  FControlNames.SetNamesSource(
      [this] { return TControlCreation::NamesInUse(FView->Controls, FView->Name()); });

  FToolBar = new QToolBar(this);

  TVclUtils::NameExtensionButton(FToolBar);
  FToolBar->setObjectName(QStringLiteral("DesignerToolBar"));
  FToolBar->setAccessibleName(Shared::Translate(QStringLiteral("Designer")));
  // Shown once the designer commands fill it.
  FToolBar->hide();

  FScrollBox = new QScrollArea(this);
  FScrollBox->setObjectName(QStringLiteral("DesignerScrollBox"));
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setWidgetResizable(false);
  FPanel = new OWN::TDesignPanel(this, FScrollBox);
  FScrollBox->setWidget(FPanel);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(FToolBar);
  Layout->addWidget(FScrollBox, 1);

  FResizer = new TDesignResizer(FView->Controls, FSelection, FPanel);
  NameFromView();
  FResizer->OnMoveSelection = [this](int& IncX, int& IncY) { MoveOrResizeSelection(IncX, IncY); };
  FResizer->OnResizeSelection = [this](int& IncX, int& IncY) { MoveOrResizeSelection(IncX, IncY); };
  FResizer->OnBoundsChanged = [this](const QList<TControlBase*>& Controls) { BoundsChanged(Controls); };
  FResizer->OnMouseDown = [this](QMouseEvent* Event) { ResizerMouseDown(Event); };
  FResizer->OnMouseMove = [this](QMouseEvent* Event) { ResizerMouseMove(Event); };
  FResizer->OnMouseUp = [this](QMouseEvent* Event) { ResizerMouseUp(Event); };
  // Qt sends another release after a double-click; the flag makes ResizerMouseUp swallow it. It is
  // set before the handler runs, so it already holds if the handler opens a dialog.
  FResizer->OnDblClick = [this](QMouseEvent* Event) {
    FFromDoubleClick = true;
    if (OnDblClick)
      OnDblClick(Event->position().toPoint());
  };
  FSelection.OnChange = [this] {
    FResizer->UpdateDecorations();
    emit SelectionChanged();
  };
  FView->OnLayoutChange = [this](TViewDocument*) { ViewLayoutChanged(); };

  // These steps need FResizer: the settings go to it, and adding widgets raises it. The final
  // raise keeps it above the control widgets, where it can receive the mouse.
  ApplyDesignerSettings();
  RebuildControlWidgets();
  FCommands = new TDesignerCommands(this);
  FResizer->show();
  FResizer->raise();
  setFocusProxy(FResizer);
}

TViewDesignerForm::~TViewDesignerForm()
{
  // The app owns the view, which can outlive this form, and its callback captures this. The
  // selection's callback uses FResizer and emits a signal, so it is cut off as well before the
  // members are destroyed.
  FView->OnLayoutChange = nullptr;
  FSelection.OnChange = nullptr;
}

QRect TViewDesignerForm::LayoutRect() const { return QRect(0, 0, FView->LayoutWidth(), FView->LayoutHeight()); }

void TViewDesignerForm::ViewLayoutChanged() { FPanel->update(); }

void TViewDesignerForm::ApplyDesignerSettings()
{
  FResizer->SetScheme(TDesignerPainting::ActiveScheme());
  FPanel->update();
}

// ---- Widgets ----------------------------------------------------------------

TDesignControlWidget* TViewDesignerForm::WidgetOf(const TControlBase* Control) const
{
  return FWidgets.value(Control, nullptr);
}

void TViewDesignerForm::AddControlWidgets(TControlBase* Control)
{
  // A nested control needs its container's widget first. If the container has none, nothing is
  // created for this control or for what is inside it.
  QWidget* Parent = Control->Parent() ? static_cast<QWidget*>(WidgetOf(Control->Parent())) : FPanel;
  if (!Parent)
    return;
  auto* Widget = new TDesignControlWidget(Control, Parent);
  FWidgets.insert(Control, Widget);
  // The widget order follows the z-order: a container's children above it,
  // later siblings above earlier ones.
  const QList<TControlBase*> Siblings =
      Control->Parent() ? [&] {
        QList<TControlBase*> List;
        for (int I = 0; I < Control->Parent()->ControlCount(); ++I)
          List.append(Control->Parent()->Controls(I));
        return List;
      }()
                        : FView->Controls.TopLevelControls();
  const qsizetype Index = Siblings.indexOf(Control);
  // Qt puts a new child widget on top, so it only has to go below the nearest later sibling that
  // has a widget. With siblings A, B, C and widgets for A and C, adding B stacks it under C.
  // During a full rebuild the later siblings have no widgets yet, and creation order alone gives
  // the right stacking.
  for (qsizetype I = Index + 1; I < Siblings.count(); ++I)
    if (TDesignControlWidget* Above = WidgetOf(Siblings[I])) {
      Widget->stackUnder(Above);
      break;
    }
  Widget->show();
  for (int I = 0; I < Control->ControlCount(); ++I)
    AddControlWidgets(Control->Controls(I));
  // A new top-level widget would otherwise cover the resizer and take its mouse events.
  FResizer->raise();
}

void TViewDesignerForm::RemoveControlWidgets(TControlBase* Control)
{
  // Control must still be alive with its children attached, because both walks go through its
  // tree. It leaves the selection first, and the look-up entries go before the widgets are
  // deleted, so WidgetOf cannot return a freed widget.
  ForSelfAndInside(Control, [this](TControlBase* Each) { FSelection.Remove(Each); });
  TDesignControlWidget* Widget = FWidgets.take(Control);
  ForSelfAndInside(Control, [this](TControlBase* Each) { FWidgets.remove(Each); });
  delete Widget; // its children's widgets with it
  FResizer->UpdateDecorations();
}

void TViewDesignerForm::RebuildControlWidgets()
{
  // Deleting a widget deletes its nested widgets too. A recursive search would list those as well
  // and the loop would delete them a second time.
  for (TDesignControlWidget* Widget : FPanel->findChildren<TDesignControlWidget*>(QString(), Qt::FindDirectChildrenOnly))
    delete Widget;
  FWidgets.clear();
  for (TControlBase* Control : FView->Controls.TopLevelControls())
    AddControlWidgets(Control);
  FResizer->raise();
}

void TViewDesignerForm::SyncControlWidget(TControlBase* Control)
{
  if (TDesignControlWidget* Widget = WidgetOf(Control))
    Widget->SyncFromControl();
}

// ---- Look-ups -----------------------------------------------------------------

TControlBase* TViewDesignerForm::GetControlByName(const QString& Name) const
{
  return FView->Controls.GetControlByName(Name);
}

void TViewDesignerForm::SelectControl(const QString& Name)
{
  TControlBase* Control = GetControlByName(Name);
  if (!Control)
    return;
  // The view's own handles belong to the state with no control selected, so an empty rectangle
  // takes them away here.
  FSelection.Set(Control);
  FResizer->SetViewHandles(QRect());
  if (FHub)
    FHub->InspectObject(Control);
}

void TViewDesignerForm::NameFromView()
{
  FPanel->setAccessibleName(Shared::Format(Shared::Translate(QStringLiteral("%s design panel")), {FView->Name()}));
  FResizer->setAccessibleName(Shared::Format(Shared::Translate(QStringLiteral("%s design surface")), {FView->Name()}));
}

QString TViewDesignerForm::GetViewCodeCompletionPrefix() const
{
  const QString Kind = FView->IsFrame() ? QStringLiteral("frames") : FView->IsDialog() ? QStringLiteral("dialogs")
                                                                                        : QStringLiteral("views");
  return Kind + QLatin1Char('.') + FView->Name();
}

// ---- Modified state -----------------------------------------------------------

void TViewDesignerForm::MarkModified(bool Value)
{
  // Clearing the state stops after this flag; the app's own modified state is not cleared with it.
  FView->IsModified = Value;
  if (!Value)
    return;
  if (!FApp->IsModified())
    FApp->SetIsModified(true);
  if (!TCompileCache::Exists(FApp->CacheDirPath()))
    return;
  // The cache entries follow the selection at this moment, not a control passed in. A caller that
  // changes a control must have it selected before the call, or its entry stays.
  for (TControlBase* Selected : FSelection.Controls())
    ForSelfAndInside(Selected, [this](TControlBase* Each) { FApp->RemoveControlCache(FView->Name(), Each->Name()); });
  // A frame's controls are part of every view's and dialog's script.
  if (FView->IsFrame())
    FApp->RemoveAllViewsJsCache();
}

// ---- Move and resize ----------------------------------------------------------

void TViewDesignerForm::MoveOrResizeSelection(int& IncX, int& IncY)
{
  // A locked control does not move or size on its own; it still moves
  // with a multiple selection.
  if (TControlBase* Single = FSelection.Single(); Single && Single->Locked()) {
    // The increments are passed by reference, so zeroing them hands the refusal back to the
    // resizer. It also skips MarkModified below, so dragging a locked control leaves the view
    // unmodified.
    IncX = 0;
    IncY = 0;
  }
  if (IncX != 0 || IncY != 0)
    MarkModified(true);
}

void TViewDesignerForm::BoundsChanged(const QList<TControlBase*>& Controls)
{
  for (TControlBase* Control : Controls) {
    SyncControlWidget(Control);
    if (FHub)
      emit FHub->ObjectValuesChanged(Control);
  }
}

// ---- Insertion ----------------------------------------------------------------

TContainerControl* TViewDesignerForm::SingleSelectedContainer() const
{
  // Null when there is no single selected control and also when that control is not a container,
  // so callers need one test for both.
  return dynamic_cast<TContainerControl*>(FSelection.Single());
}

QPoint TViewDesignerForm::InsertionPoint(const QPoint& Point) const
{
  // Control bounds are relative to their container. With the container's panel rectangle starting
  // at (100, 50), a click at (130, 90) becomes (30, 40).
  if (TContainerControl* Container = SingleSelectedContainer())
    return Point - TDesignResizer::PanelRect(Container).topLeft();
  return Point;
}

void TViewDesignerForm::ResizerMouseDown(QMouseEvent* Event)
{
  if (FFromPopupMenu) {
    FFromPopupMenu = false;
    return;
  }
  // With no pending insertion the press is left to the resizer's normal selecting and moving.
  if (Event->button() != Qt::LeftButton || FControlToInsert.ID == 0)
    return;
  // Both ends start at the same point, so a release without a move gives an empty rectangle, which
  // PlaceNewControl takes as a click.
  FStart = FEnd = InsertionPoint(Event->position().toPoint());
  FInsertionDragged = false;
  // The range selection job draws the band, so the user sees the rectangle while the form itself
  // records its corners.
  FResizer->SetJob(TDesignResizer::TJob::RangeSelect);
  FResizer->SetInsertionBand(true);
}

void TViewDesignerForm::ResizerMouseMove(QMouseEvent* Event)
{
  if (FControlToInsert.ID == 0 || !(Event->buttons() & Qt::LeftButton))
    return;
  FEnd = InsertionPoint(Event->position().toPoint());
  // Once set, the flag stays set until the next insertion press, even if the resizer's job changes
  // before the release.
  FInsertionDragged = FInsertionDragged || FResizer->Job() == TDesignResizer::TJob::RangeSelect;
}

void TViewDesignerForm::ResizerMouseUp(QMouseEvent* Event)
{
  // One release uses up both flags, so the next click works normally again.
  if (FFromDoubleClick || FFromPopupMenu) {
    FFromDoubleClick = false;
    FFromPopupMenu = false;
    return;
  }
  const QPoint Point = Event->position().toPoint();
  if (Event->button() == Qt::RightButton) {
    if (OnContextMenu)
      OnContextMenu(Event->globalPosition().toPoint());
    return;
  }
  if (Event->button() == Qt::LeftButton && FControlToInsert.ID != 0) {
    FEnd = InsertionPoint(Point);
    InsertPendingControl();
    // Cleared also when the insertion was refused or gave no control, so a palette choice serves
    // one click. The actions are updated afterwards and see that nothing is pending.
    FControlToInsert.Clear();
    FCommands->UpdateActions();
    FResizer->UpdateDecorations();
  }
  // Reached by plain clicks as well as insertions; after an insertion the selection already holds
  // the new control.
  ShowSelectionInPanels(Point);
}

void TViewDesignerForm::ShowSelectionInPanels(const QPoint& Point)
{
  const QList<TControlBase*> Selected = FSelection.Controls();
  if (Selected.count() == 1) {
    FResizer->SetViewHandles(QRect());
    if (FHub) {
      FHub->SelectControlsTreeNode(Selected.constFirst()->Name());
      FHub->InspectObject(Selected.constFirst());
    }
    return;
  }
  // Several selected controls only take the view's handles away; no panel is told about them here.
  if (Selected.count() > 1) {
    FResizer->SetViewHandles(QRect());
    return;
  }
  const QRect View = LayoutRect();
  if (View.contains(Point)) {
    // The left and top edges move in by 5 and the right and bottom edges stay in place: a view of
    // 800 x 600 gives a rectangle at (5, 5) of 795 x 595.
    FResizer->SetViewHandles(QRect(View.left() + 5, View.top() + 5, View.width() - 5, View.height() - 5));
    FApp->SetCurrentView(FView->Name(), true);
  } else {
    // A click on the empty design area beyond the view shows the app itself in the inspector.
    FResizer->SetViewHandles(QRect());
    if (FHub) {
      emit FHub->ViewControlsChanged(FView);
      FHub->InspectObject(FApp);
    }
  }
}

void TViewDesignerForm::Message(const QString& Text)
{
  if (ShowMessage)
    ShowMessage(Text);
  else
    MessageDlg().ShowInformation(Text);
}

void TViewDesignerForm::InsertPendingControl()
{
  const qint32 ID = FControlToInsert.ID;
  if (FView->IsFrame()) {
    // The role is tested before anything is created, so a refusal leaves the view and its modified
    // state untouched. The plug-in test below needs the plug-ins module and is skipped without it.
    if (Shared::TControlTypes::IsNonInsideFrameControl(ID)) {
      Message(Shared::Translate(QStringLiteral("Frames and non visuals controls cannot be inserted inside app frames views.")));
      return;
    }
    if (!FControlToInsert.CompID.isEmpty() && Shared::AppPluginsModule &&
        !Shared::AppPluginsModule->PluginComponentIsVisual(FControlToInsert.CompID)) {
      Message(Shared::Translate(QStringLiteral("Non visuals plugin controls cannot be inserted inside app frames views.")));
      return;
    }
  }
  TInsertContext Context;
  Context.App = FApp;
  Context.CompID = FControlToInsert.CompID;
  Context.PickFrame = [this](const QStringList& Names, QString& Name) {
    return TFrameViewForm::Pick(this, Names, Name);
  };
  Context.ShowMessage = [this](const QString& Text) { Message(Text); };
  std::unique_ptr<TControlBase> Control =
      TControlCreation::NewControl(ID, LayoutRect(), FControlNames, Context);
  // NewControl may return null; then the view, the selection and the modified state stay as they
  // were.
  if (Control)
    PlaceNewControl(std::move(Control));
}

QSize TViewDesignerForm::GetDefaultControlSize(const TControlBase* Control, const TAppModule* App)
{
  const qint32 ControlRole = Control->Role();
  if (ControlRole == Shared::ControlRole::PluginVisual || ControlRole == Shared::ControlRole::PluginNonVisual) {
    // The size starts at 200 x 200, which stands when the control is not a TPluginControl or there
    // is no plug-ins module.
    int Width = 200, Height = 200;
    const auto* Plugin = dynamic_cast<const TPluginControl*>(Control);
    if (Plugin && Shared::AppPluginsModule)
      Shared::AppPluginsModule->GetPluginComponentDimensions(Plugin->ID(), Width, Height);
    return QSize(Width, Height);
  }
  if (Shared::TControlTypes::IsTextInputControl(ControlRole))
    return QSize(200, 32);
  switch (ControlRole) {
  case Shared::ControlRole::Checkbox:
  case Shared::ControlRole::Switch:
  case Shared::ControlRole::Radio:
  case Shared::ControlRole::Label: return QSize(200, 20);
  case Shared::ControlRole::Navbar: return QSize(320, 60);
  case Shared::ControlRole::AudioPlayer: return QSize(250, 40);
  case Shared::ControlRole::VideoPlayer:
  case Shared::ControlRole::Carousel:
  case Shared::ControlRole::IFrame:
  case Shared::ControlRole::Table: return QSize(250, 250);
  case Shared::ControlRole::MultiSelect: return QSize(200, 250);
  case Shared::ControlRole::Progress: return QSize(250, 20);
  case Shared::ControlRole::Range: return QSize(200, 20);
  case Shared::ControlRole::File:
  case Shared::ControlRole::Select: return QSize(200, 32);
  case Shared::ControlRole::Frame: {
    // A frame control takes the size of the frame view it shows; without an app to ask, it stays
    // at 200 x 200.
    qint32 Width = 200, Height = 200;
    if (const auto* Frame = dynamic_cast<const TFrameControl*>(Control); Frame && App)
      App->GetFrameSize(Frame->FrameView, Width, Height);
    return QSize(Width, Height);
  }
  case Shared::ControlRole::Dropdown:
  case Shared::ControlRole::Push: return QSize(140, 32);
  case Shared::ControlRole::ImagePush: return QSize(80, 75);
  case Shared::ControlRole::Comment: return QSize(500, 225);
  case Shared::ControlRole::Http:
  case Shared::ControlRole::Timer:
  case Shared::ControlRole::Websocket: return QSize(200, 40);
  default: return QSize(200, 200);
  }
}

void TViewDesignerForm::PlaceNewControl(std::unique_ptr<TControlBase> Control)
{
  // A drag gives the dragged rectangle, whichever way it went; a click the
  // default size at the click point.
  QRect Bounds;
  // A drag along a single axis has no area and counts as a click. A drag from (120, 80) back to
  // (40, 140) gives the corner (40, 80) and the size 80 x 60. The points went through
  // InsertionPoint, so they are already relative to a selected container.
  if (!FInsertionDragged || FEnd.x() == FStart.x() || FEnd.y() == FStart.y())
    Bounds = QRect(FStart, GetDefaultControlSize(Control.get(), FApp));
  else
    Bounds = QRect(QPoint(qMin(FStart.x(), FEnd.x()), qMin(FStart.y(), FEnd.y())),
                   QSize(qAbs(FEnd.x() - FStart.x()), qAbs(FEnd.y() - FStart.y())));
  Control->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());

  // Read before the new control joins the selection, which would change the answer. A non-visual
  // control is added with no parent even while a container is selected.
  TContainerControl* Parent = SingleSelectedContainer();
  if (Parent && Shared::TControlTypes::IsNonVisualControl(Control->Role()))
    Parent = nullptr;
  // Ownership moves to the view's controls here; from now on only Placed may be used.
  // AddControlWidgets has to follow, since it reads the control's parent and siblings from the
  // tree.
  TControlBase* Placed = FView->Controls.AddControl(std::move(Control), Parent);
  AddControlWidgets(Placed);
  // Selected before MarkModified, so that the new control's name is among those dropped from the
  // compile cache.
  FSelection.Add(Placed);
  if (FHub)
    emit FHub->ViewControlsChanged(FView);
  MarkModified(true);
  // Sent last, so receivers find the control in the tree, with its widget, selected and the view
  // marked modified.
  emit ControlInserted(Placed);
}

} // namespace Vantaro::Designtime
