#pragma once

#include "shared/programconfig.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>

namespace Vantaro::Designtime {

class TControlBase;
class TControlSelection;
class TViewControls;

// The selection tool of a design surface: a transparent widget lying on top
// of the design panel that owns the mouse and the keyboard. It selects
// controls with a click (Shift or Ctrl adds or takes away one), with a
// rubber band from empty space, moves the selection by dragging or with the
// arrow keys, resizes it by its 10-pixel handles or with Shift and the
// arrow keys, snaps to the grid and shows guide lines where the moved
// control lines up with a sibling. Selected controls always share one
// parent (see TControlSelection).
//
// It changes the controls' bounds in the model and reports every step; the
// designer around it (TViewDesignerForm) hooks in where it must: it can
// veto a move or resize, it sees every mouse and key event after the tool
// has handled a press and before it handles a release, and it takes over
// the rubber band while a palette insertion is pending.
class TDesignResizer : public QWidget
{
  Q_OBJECT

public:
  enum class TJob { None, Move, Resize, RangeSelect };
  static constexpr int HandleSize = 10;

  TDesignResizer(TViewControls& Controls, TControlSelection& Selection, QWidget* DesignPanel);

  void SetScheme(const Shared::TDesignerConfig& Scheme);
  const Shared::TDesignerConfig& Scheme() const { return FScheme; }

  // The control drawn at Point (panel coordinates), the innermost one
  // inside containers; null for empty space.
  TControlBase* ControlAt(const QPoint& Point) const;
  // The bounds of Control in panel coordinates.
  static QRect PanelRect(const TControlBase* Control);

  TJob Job() const { return FJob; }
  // The designer turns a press into a range job while it inserts: the band
  // is then drawn but selects nothing.
  void SetInsertionBand(bool Value) { FInsertionBand = Value; }
  void SetJob(TJob Job);
  // The rubber band in panel coordinates (empty when none).
  QRect Band() const { return FBand; }
  // The view's own handles, drawn around Rect while nothing is selected;
  // an empty rectangle hides them.
  void SetViewHandles(const QRect& Rect);

  // Moves or resizes the selection by these increments as a drag or a key
  // would (the hooks run first); returns false when nothing moved.
  bool MoveSelection(int IncX, int IncY);
  bool ResizeSelection(int IncX, int IncY);

  // Repaints the decorations (handles, band, guides) after a change of
  // the selection or of selected controls.
  void UpdateDecorations();

  // ---- Hooks of the designer ------------------------------------------------
  // Before a move or a resize is applied: may set both increments to 0.
  std::function<void(int& IncX, int& IncY)> OnMoveSelection;
  std::function<void(int& IncX, int& IncY)> OnResizeSelection;
  // After bounds changed in the model: the controls whose widgets must follow.
  std::function<void(const QList<TControlBase*>& Controls)> OnBoundsChanged;
  std::function<void(QMouseEvent* Event)> OnMouseDown;
  std::function<void(QMouseEvent* Event)> OnMouseMove;
  std::function<void(QMouseEvent* Event)> OnMouseUp;
  std::function<void(QMouseEvent* Event)> OnDblClick;
  // Keys the tool does not use itself (its own are the arrows and Escape).
  std::function<void(QKeyEvent* Event)> OnKeyDown;
  std::function<void(QKeyEvent* Event)> OnKeyUp;
  // The shortcut check of a key pressed on the tool: true takes the key
  // from the window's shortcuts, so it reaches OnKeyDown and OnKeyUp.
  std::function<bool(QEvent* Event)> OnShortcutOverride;

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  // The handle under Point of the selected controls: its index (see
  // TDesignerPainting::HandleRects) and the control; -1 for none.
  int HandleAt(const QPoint& Point, TControlBase** Control) const;
  int SnapX(int X) const;
  int SnapY(int Y) const;
  TControlBase* DragLeader() const;
  void DragTo(const QPoint& Point);
  void SelectBand();
  QRegion Decorations() const;
  void UpdateGuides();

  TViewControls& FControls;
  TControlSelection& FSelection;
  Shared::TDesignerConfig FScheme;
  TJob FJob = TJob::None;
  bool FInsertionBand = false;
  bool FDragStarted = false;
  int FHandle = -1;
  QPoint FPressPoint;
  QPoint FLastPoint;
  QRect FPressRect;     // the pressed control's bounds at the press
  TControlBase* FLeader = nullptr; // the control the drag started on
  std::weak_ptr<void> FLeaderAlive;
  QRect FBand;
  QRect FViewHandles;
  QList<QLine> FGuides;
  QRegion FPainted;     // what the last paint of decorations covered
};

} // namespace Vantaro::Designtime
