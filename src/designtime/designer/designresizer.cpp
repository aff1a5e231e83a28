/*
 * Turns mouse and key input into changes of the selection and of control bounds, and draws the
 * handles, guides and rubber band over the panel. A press fixes the job and the starting
 * rectangle; each drag step derives the wanted position from that start, snaps it and hands the
 * difference from the current bounds to MoveSelection or ResizeSelection. The arrow keys go
 * through the same two methods. A release ends the job and clears its temporary state. Decorations
 * are computed from the model, so bounds have to change before guides and repainting are updated.
 */
#include "designtime/designer/designresizer.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlselection.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/designer/designerpainting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Which edges a handle moves (indexes as in TDesignerPainting::HandleRects).
bool MovesLeft(int Handle) { return Handle == 0 || Handle == 6 || Handle == 7; }
// Corner handles answer true for two edges, middle handles for one: 4 moves right and bottom, 3
// only right. The value -1, no handle, moves none.
bool MovesRight(int Handle) { return Handle == 2 || Handle == 3 || Handle == 4; }
bool MovesTop(int Handle) { return Handle == 0 || Handle == 1 || Handle == 2; }
bool MovesBottom(int Handle) { return Handle == 4 || Handle == 5 || Handle == 6; }

// Opposite handles share a cursor. The default also covers -1, so the result of HandleAt can be
// passed in unchecked.
Qt::CursorShape HandleCursor(int Handle)
{
  switch (Handle) {
  case 0:
  case 4: return Qt::SizeFDiagCursor;
  case 2:
  case 6: return Qt::SizeBDiagCursor;
  case 1:
  case 5: return Qt::SizeVerCursor;
  case 3:
  case 7: return Qt::SizeHorCursor;
  default: return Qt::ArrowCursor;
  }
}

// Searches from the end of the list, so of overlapping siblings the later one wins, and prefers a
// hit among the children to the container itself. Children are tried only when Point lies inside
// the container, so a part of a child that sticks out is not hit. Origin is the container's corner
// in panel coordinates: a child at (5, 5) in a container at (10, 20) is tested at (15, 25).
TControlBase* HitIn(const QList<TControlBase*>& Controls, const QPoint& Point, const QPoint& Origin)
{
  for (qsizetype I = Controls.count() - 1; I >= 0; --I) {
    TControlBase* Control = Controls[I];
    const QRect Bounds(Origin.x() + Control->Left(), Origin.y() + Control->Top(), Control->Width(), Control->Height());
    if (!Bounds.contains(Point))
      continue;
    QList<TControlBase*> Children;
    for (int C = 0; C < Control->ControlCount(); ++C)
      Children.append(Control->Controls(C));
    if (TControlBase* Inner = HitIn(Children, Point, Bounds.topLeft()))
      return Inner;
    return Control;
  }
  return nullptr;
}

} // namespace OWN
} // namespace

TDesignResizer::TDesignResizer(TViewControls& Controls, TControlSelection& Selection, QWidget* DesignPanel)
    : QWidget(DesignPanel), FControls(Controls), FSelection(Selection)
{
  setObjectName(QStringLiteral("Resizer"));
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held, and the cursor could not change
  // over a handle.
  setMouseTracking(true);
  // Keeps Qt from filling the background, so the panel beneath stays visible.
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(DesignPanel->rect());
  // FScheme is a copy, so a later change of the active scheme arrives only through SetScheme.
  FScheme = TDesignerPainting::ActiveScheme();
}

void TDesignResizer::SetScheme(const Shared::TDesignerConfig& Scheme)
{
  FScheme = Scheme;
  UpdateDecorations();
}

QRect TDesignResizer::PanelRect(const TControlBase* Control)
{
  // Left and Top are relative to the parent, so every ancestor's offset is added: (5, 5) inside
  // (10, 20) gives (15, 25).
  QRect Bounds(Control->Left(), Control->Top(), Control->Width(), Control->Height());
  for (const TControlBase* Parent = Control->Parent(); Parent; Parent = Parent->Parent())
    Bounds.translate(Parent->Left(), Parent->Top());
  return Bounds;
}

TControlBase* TDesignResizer::ControlAt(const QPoint& Point) const
{
  return OWN::HitIn(FControls.TopLevelControls(), Point, QPoint());
}

void TDesignResizer::SetJob(TJob Job)
{
  FJob = Job;
  // Leaving the range job drops the band and repaints, which erases it from the surface.
  if (Job != TJob::RangeSelect && !FBand.isNull()) {
    FBand = QRect();
    UpdateDecorations();
  }
}

void TDesignResizer::SetViewHandles(const QRect& Rect)
{
  if (FViewHandles == Rect)
    return;
  FViewHandles = Rect;
  UpdateDecorations();
}

// Where handles overlap, the first selected control and then the lowest index win. Control may be
// null, and is left untouched when the result is -1.
int TDesignResizer::HandleAt(const QPoint& Point, TControlBase** Control) const
{
  for (TControlBase* Selected : FSelection.Controls()) {
    const QList<QRect> Handles = TDesignerPainting::HandleRects(PanelRect(Selected), HandleSize);
    for (int I = 0; I < Handles.count(); ++I)
      if (Handles[I].contains(Point)) {
        if (Control)
          *Control = Selected;
        return I;
      }
  }
  return -1;
}

int TDesignResizer::SnapX(int X) const
{
  // The minimum also keeps the division below from a zero step. With a step of 8, 13 snaps to 16
  // (1.625 rounds to 2) and 11 snaps to 8.
  const int Step = qMax(TDesignerPainting::MinimumGridSize, FScheme.Grid.ColumnSize);
  return FScheme.Grid.SnapToGrid ? int(qRound(double(X) / Step)) * Step : X;
}

int TDesignResizer::SnapY(int Y) const
{
  const int Step = qMax(TDesignerPainting::MinimumGridSize, FScheme.Grid.RowSize);
  return FScheme.Grid.SnapToGrid ? int(qRound(double(Y) / Step)) * Step : Y;
}

bool TDesignResizer::MoveSelection(int IncX, int IncY)
{
  const QList<TControlBase*> Selected = FSelection.Controls();
  if (Selected.isEmpty())
    return false;
  // The hook gets references and runs even for zero increments; what it leaves in them is applied,
  // and two zeros stop the move.
  if (OnMoveSelection)
    OnMoveSelection(IncX, IncY);
  if (IncX == 0 && IncY == 0)
    return false;
  for (TControlBase* Control : Selected)
    Control->SetBounds(Control->Left() + IncX, Control->Top() + IncY, Control->Width(), Control->Height());
  if (OnBoundsChanged)
    OnBoundsChanged(Selected);
  UpdateGuides();
  UpdateDecorations();
  return true;
}

bool TDesignResizer::ResizeSelection(int IncX, int IncY)
{
  const QList<TControlBase*> Selected = FSelection.Controls();
  if (Selected.isEmpty())
    return false;
  // Without a grabbed handle the bottom-right corner is meant, so positive increments enlarge the
  // controls.
  const int Handle = FHandle >= 0 ? FHandle : 4;
  // A middle handle moves along one axis only, so the other increment is dropped before the hook
  // sees it.
  if (!OWN::MovesLeft(Handle) && !OWN::MovesRight(Handle))
    IncX = 0;
  if (!OWN::MovesTop(Handle) && !OWN::MovesBottom(Handle))
    IncY = 0;
  if (OnResizeSelection)
    OnResizeSelection(IncX, IncY);
  if (IncX == 0 && IncY == 0)
    return false;
  bool Changed = false;
  for (TControlBase* Control : Selected) {
    int Left = Control->Left(), Top = Control->Top(), Width = Control->Width(), Height = Control->Height();
    // A control keeps at least one pixel each way: its edges never cross.
    if (OWN::MovesLeft(Handle)) {
      // The limit stops the left edge one pixel before the right one, which stays put. Left 20,
      // width 10 and IncX 15 give Inc 9, so left 29 and width 1.
      const int Inc = qMin(IncX, Width - 1);
      Left += Inc;
      Width -= Inc;
    } else if (OWN::MovesRight(Handle)) {
      Width = qMax(1, Width + IncX);
    }
    if (OWN::MovesTop(Handle)) {
      const int Inc = qMin(IncY, Height - 1);
      Top += Inc;
      Height -= Inc;
    } else if (OWN::MovesBottom(Handle)) {
      Height = qMax(1, Height + IncY);
    }
    // The one-pixel limit can swallow an increment, so the result comes from comparing bounds, not
    // from the increments.
    Changed = Changed || Left != Control->Left() || Top != Control->Top() || Width != Control->Width() ||
              Height != Control->Height();
    Control->SetBounds(Left, Top, Width, Height);
  }
  if (OnBoundsChanged)
    OnBoundsChanged(Selected);
  UpdateGuides();
  UpdateDecorations();
  return Changed;
}

void TDesignResizer::mousePressEvent(QMouseEvent* Event)
{
  setFocus(Qt::MouseFocusReason);
  const QPoint Point = Event->position().toPoint();
  // Each press starts from a clean state, so nothing of an earlier drag carries over.
  FPressPoint = FLastPoint = Point;
  FDragStarted = false;
  FHandle = -1;
  FJob = TJob::None;
  FGuides.clear();
  if (Event->button() == Qt::LeftButton) {
    TControlBase* Pressed = nullptr;
    // Handles are tried before controls because they reach beyond their control and can cover a
    // neighbour or empty space.
    const int Handle = HandleAt(Point, &Pressed);
    if (Handle >= 0) {
      FJob = TJob::Resize;
      FHandle = Handle;
      FPressRect = PanelRect(Pressed);
      FLeader = Pressed;
      FLeaderAlive = Pressed->AliveToken();
    } else if (TControlBase* Hit = ControlAt(Point)) {
      // A click with Shift or Ctrl only toggles the control; the job stays None, so no drag can
      // follow from it.
      if (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        if (FSelection.Contains(Hit))
          FSelection.Remove(Hit);
        else
          FSelection.Add(Hit);
      } else {
        // A control that is already selected leaves the selection alone, so a whole group can be
        // dragged by any of its members.
        if (!FSelection.Contains(Hit))
          FSelection.Set(Hit);
        FJob = TJob::Move;
        FPressRect = PanelRect(Hit);
        FLeader = Hit;
        FLeaderAlive = Hit->AliveToken();
      }
    } else {
      if (!(Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        FSelection.Clear();
      FJob = TJob::RangeSelect;
      // A rectangle of zero size is null to Qt, so no band is drawn until the drag really starts.
      FBand = QRect(Point, QSize(0, 0));
    }
    // Reset before OnMouseDown runs, so that the hook can set it for this press.
    FInsertionBand = false;
  } else if (Event->button() == Qt::RightButton) {
    // The popup menu acts on what was clicked.
    TControlBase* Hit = ControlAt(Point);
    if (Hit && !FSelection.Contains(Hit))
      FSelection.Set(Hit);
  }
  UpdateDecorations();
  if (OnMouseDown)
    OnMouseDown(Event);
}

TControlBase* TDesignResizer::DragLeader() const
{
  // The control the drag started on snaps; the others keep their distances.
  if (!FLeaderAlive.expired() && FSelection.Contains(FLeader))
    return FLeader;
  // Reached when the pressed control has died or left the selection. The token is tested first, so
  // a stale FLeader is never looked up.
  const QList<TControlBase*> Selected = FSelection.Controls();
  return Selected.isEmpty() ? nullptr : Selected.constFirst();
}

void TDesignResizer::DragTo(const QPoint& Point)
{
  const QPoint Moved = Point - FPressPoint;
  if (FJob == TJob::Move) {
    // The target is measured from the press, not from the last step, so rounding does not add up.
    // With a step of 8 and a left of 13, a drag of 6 wants 19, snaps to 16 and moves by 3; a drag
    // of 8 then wants 21, snaps to 24 and moves by 8.
    const QRect Wanted = FPressRect.translated(Moved);
    TControlBase* Leader = DragLeader();
    if (!Leader)
      return;
    const QRect Current = PanelRect(Leader);
    MoveSelection(SnapX(Wanted.left()) - Current.left(), SnapY(Wanted.top()) - Current.top());
  } else if (FJob == TJob::Resize) {
    TControlBase* Leader = DragLeader();
    if (!Leader)
      return;
    const QRect Current = PanelRect(Leader);
    // The far edges are taken as left plus width and top plus height, because QRect's right() and
    // bottom() lie one pixel short of them.
    int IncX = 0, IncY = 0;
    if (OWN::MovesLeft(FHandle))
      IncX = SnapX(FPressRect.left() + Moved.x()) - Current.left();
    else if (OWN::MovesRight(FHandle))
      IncX = SnapX(FPressRect.left() + FPressRect.width() + Moved.x()) - (Current.left() + Current.width());
    if (OWN::MovesTop(FHandle))
      IncY = SnapY(FPressRect.top() + Moved.y()) - Current.top();
    else if (OWN::MovesBottom(FHandle))
      IncY = SnapY(FPressRect.top() + FPressRect.height() + Moved.y()) - (Current.top() + Current.height());
    ResizeSelection(IncX, IncY);
  } else if (FJob == TJob::RangeSelect) {
    // Normalized, since the pointer may be above or to the left of the press point.
    FBand = QRect(FPressPoint, Point).normalized();
    UpdateDecorations();
  }
}

void TDesignResizer::mouseMoveEvent(QMouseEvent* Event)
{
  const QPoint Point = Event->position().toPoint();
  if (!(Event->buttons() & Qt::LeftButton)) {
    setCursor(OWN::HandleCursor(HandleAt(Point, nullptr)));
    if (OnMouseMove)
      OnMouseMove(Event);
    return;
  }
  // Small tremors during a click move nothing. Once set, the flag stays until the next press, so a
  // drag may return to its start.
  if (!FDragStarted && (Point - FPressPoint).manhattanLength() >= QApplication::startDragDistance())
    FDragStarted = true;
  if (FDragStarted && Point != FLastPoint) {
    FLastPoint = Point;
    DragTo(Point);
  }
  if (OnMouseMove)
    OnMouseMove(Event);
}

void TDesignResizer::SelectBand()
{
  if (FBand.width() < 1 && FBand.height() < 1)
    return;
  QList<TControlBase*> Met;
  // Only top-level controls are considered, and touching the band is enough. They join what is
  // already selected, which is empty unless Shift or Ctrl was held at the press.
  for (TControlBase* Control : FControls.TopLevelControls())
    if (PanelRect(Control).intersects(FBand))
      Met.append(Control);
  QList<TControlBase*> All = FSelection.Controls();
  for (TControlBase* Control : Met)
    if (!All.contains(Control))
      All.append(Control);
  FSelection.SetAll(All);
}

void TDesignResizer::mouseReleaseEvent(QMouseEvent* Event)
{
  // An insertion band or a mere click selects nothing. This must run before the lines below clear
  // the job and the band; by the time OnMouseUp runs, Band() is empty.
  if (FJob == TJob::RangeSelect && !FInsertionBand && FDragStarted)
    SelectBand();
  FJob = TJob::None;
  FInsertionBand = false;
  FHandle = -1;
  FBand = QRect();
  FGuides.clear();
  UpdateDecorations();
  if (OnMouseUp)
    OnMouseUp(Event);
}

void TDesignResizer::mouseDoubleClickEvent(QMouseEvent* Event)
{
  if (OnDblClick)
    OnDblClick(Event);
}

void TDesignResizer::keyPressEvent(QKeyEvent* Event)
{
  int IncX = 0, IncY = 0;
  switch (Event->key()) {
  case Qt::Key_Left: IncX = -1; break;
  case Qt::Key_Right: IncX = 1; break;
  case Qt::Key_Up: IncY = -1; break;
  case Qt::Key_Down: IncY = 1; break;
  case Qt::Key_Escape:
    // Escape is used up only when there is a selection to clear and no modifier is held; otherwise
    // it goes on to OnKeyDown.
    if (Event->modifiers() == Qt::NoModifier && !FSelection.IsEmpty()) {
      FSelection.Clear();
      UpdateDecorations();
      return;
    }
    [[fallthrough]];
  default:
    if (OnKeyDown)
      OnKeyDown(Event);
    return;
  }
  if (FSelection.IsEmpty()) {
    if (OnKeyDown)
      OnKeyDown(Event);
    return;
  }
  if (Event->modifiers() & Qt::ControlModifier) {
    // With Ctrl an arrow key steps by one grid cell: a column size of 8 turns -1 into -8. The
    // result is not snapped, so a control off the grid keeps its offset.
    IncX *= qMax(TDesignerPainting::MinimumGridSize, FScheme.Grid.ColumnSize);
    IncY *= qMax(TDesignerPainting::MinimumGridSize, FScheme.Grid.RowSize);
  }
  if (Event->modifiers() & Qt::ShiftModifier) {
    // Shift with an arrow key moves the bottom-right corner: Right widens the controls, Up makes
    // them lower.
    FHandle = 4;
    ResizeSelection(IncX, IncY);
    FHandle = -1;
  } else {
    MoveSelection(IncX, IncY);
  }
  FGuides.clear();
  UpdateDecorations();
}

bool TDesignResizer::event(QEvent* Event)
{
  if (Event->type() == QEvent::ShortcutOverride && OnShortcutOverride && OnShortcutOverride(Event))
    return true;
  return QWidget::event(Event);
}

void TDesignResizer::keyReleaseEvent(QKeyEvent* Event)
{
  if (OnKeyUp)
    OnKeyUp(Event);
}

void TDesignResizer::UpdateGuides()
{
  FGuides.clear();
  TControlBase* Moved = FSelection.Single();
  // Guides exist only while a single control is being dragged or resized with the mouse.
  if (!Moved || (FJob != TJob::Move && FJob != TJob::Resize))
    return;
  const QRect Own = PanelRect(Moved);
  QList<TControlBase*> Siblings;
  if (TContainerControl* Parent = Moved->Parent()) {
    for (int I = 0; I < Parent->ControlCount(); ++I)
      Siblings.append(Parent->Controls(I));
  } else {
    Siblings = FControls.TopLevelControls();
  }
  for (TControlBase* Other : Siblings) {
    if (Other == Moved)
      continue;
    const QRect Rect = PanelRect(Other);
    // The guide spans both controls, so it visibly links the two edges that line up.
    const int Top = qMin(Own.top(), Rect.top()), Bottom = qMax(Own.bottom(), Rect.bottom());
    const int Left = qMin(Own.left(), Rect.left()), Right = qMax(Own.right(), Rect.right());
    // The right edge is right() + 1, the first column past the control. With left 10 and width 20
    // that is 30, which matches a sibling starting at 30.
    for (const int X : {Own.left(), Own.right() + 1})
      if (X == Rect.left() || X == Rect.right() + 1)
        FGuides.append(QLine(X, Top, X, Bottom));
    for (const int Y : {Own.top(), Own.bottom() + 1})
      if (Y == Rect.top() || Y == Rect.bottom() + 1)
        FGuides.append(QLine(Left, Y, Right, Y));
  }
}

QRegion TDesignResizer::Decorations() const
{
  QRegion Region;
  // Handles are centred on the edges and reach about half their size outside, so a full handle
  // size covers them with room to spare.
  const int Margin = HandleSize;
  for (TControlBase* Control : FSelection.Controls())
    Region += PanelRect(Control).adjusted(-Margin, -Margin, Margin, Margin);
  if (!FViewHandles.isEmpty())
    Region += FViewHandles.adjusted(-Margin, -Margin, Margin, Margin);
  if (!FBand.isNull())
    Region += FBand.adjusted(-2, -2, 2, 2);
  for (const QLine& Guide : FGuides)
    Region += QRect(Guide.p1(), Guide.p2()).normalized().adjusted(-1, -1, 1, 1);
  return Region;
}

void TDesignResizer::UpdateDecorations()
{
  const QRegion Now = Decorations();
  // The old area is included so that handles, guides and bands which have moved or gone are
  // erased. FPainted must therefore be replaced only after this call.
  update(FPainted + Now);
  FPainted = Now;
}

void TDesignResizer::paintEvent(QPaintEvent*)
{
  QPainter Painter(this);
  const QList<TControlBase*> Selected = FSelection.Controls();
  if (!FGuides.isEmpty()) {
    QPen Guide(Shared::TGraphicUtils::ToQColor(FScheme.GuidesColor));
    Guide.setStyle(Qt::DashLine);
    Painter.setPen(Guide);
    for (const QLine& Line : FGuides)
      Painter.drawLine(Line);
  }
  // Several selected controls get handles in their own colours, to set them apart from a single
  // one.
  const Shared::THandlingControl& Handling = Selected.count() > 1 ? FScheme.HandlingControls : FScheme.HandlingControl;
  for (TControlBase* Control : Selected)
    TDesignerPainting::PaintHandles(Painter, PanelRect(Control), Handling.PenColor, Handling.BrushColor, HandleSize);
  // The view's handles give way as soon as any control is selected.
  if (Selected.isEmpty() && !FViewHandles.isEmpty())
    TDesignerPainting::PaintHandles(Painter, FViewHandles, FScheme.HandlingControl.PenColor,
                                    FScheme.HandlingControl.BrushColor, HandleSize);
  if (!FBand.isNull()) {
    QPen Band(palette().color(QPalette::Highlight));
    Band.setStyle(Qt::DotLine);
    Painter.setPen(Band);
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(FBand);
  }
}

} // namespace Vantaro::Designtime
