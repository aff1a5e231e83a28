#pragma once

#include "designtime/controls/controlnames.h"
#include "designtime/controls/controlselection.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;
class QToolBar;

namespace Vantaro::Designtime {

class TAppDesignerHost;
class TAppModule;
class TContainerControl;
class TControlBase;
class TDesignControlWidget;
class TDesignerCommands;
class TDesignResizer;
class TViewDocument;

// The pending insertion of a design surface: the role the next click on the
// surface inserts (0: none) and, for the plug-in roles, the component.
struct TControlToInsert
{
  qint32 ID = 0;
  QString CompID;
  void Clear()
  {
    ID = 0;
    CompID.clear();
  }
};

// The design surface of one view, frame or dialog: a tool bar of designer
// commands above a scroll box holding the design panel. The panel paints the
// design area and the view's rectangle with its grid; every control of the
// view is a child widget of the panel or of its container's widget, so the
// widget tree mirrors the view; the selection tool (TDesignResizer) lies on
// top and owns the mouse and the keyboard.
//
// The surface inserts the control chosen in the palette where the user
// clicks or drags, keeps the selection (state of the view, not of the
// widgets), shows the selected control or the view in the app's panels and
// keeps the app document, the view's modified state and the compile cache
// up to date after every change of its controls.
class TViewDesignerForm : public QWidget
{
  Q_OBJECT

public:
  // App owns View; Hub is the app's dock host (null outside one, as in a
  // test of the surface alone: then no panel is told anything).
  TViewDesignerForm(TAppModule* App, TViewDocument* View, TAppDesignerHost* Hub, QWidget* Parent = nullptr);
  ~TViewDesignerForm() override;

  TAppModule* AppModuleRef() const { return FApp; }
  TViewDocument* View() const { return FView; }
  QToolBar* DesignerToolBar() const { return FToolBar; }
  QScrollArea* DesignerScrollBox() const { return FScrollBox; }
  QWidget* DesignerPanel() const { return FPanel; }
  TDesignResizer* Resizer() const { return FResizer; }
  TControlToInsert& ControlToInsert() { return FControlToInsert; }
  TControlSelection& Selection() { return FSelection; }
  TControlNames& ControlNames() { return FControlNames; }

  // The view's rectangle on the panel (0, 0, FrameWidth x FrameHeight).
  QRect LayoutRect() const;

  // Exact name, depth first; null when no control has it.
  TControlBase* GetControlByName(const QString& Name) const;
  // Selects only that control and shows it in the property and style
  // panels; nothing for an unknown name.
  void SelectControl(const QString& Name);
  // "views.<name>", "frames.<name>" or "dialogs.<name>".
  QString GetViewCodeCompletionPrefix() const;

  // The view's modified state; true also marks the app (when it is not
  // yet) and drops the compile cache of every selected control and of
  // everything inside them.
  void MarkModified(bool Value);

  // The colours, grid and handles of the designer settings in use
  // (Designer, or DarkDesigner under the dark theme).
  void ApplyDesignerSettings();
  // The design panel and the surface take their accessible names from the
  // view's name as it is now: at creation and after every rename, so that
  // assistive technology never reads a name the view no longer has.
  void NameFromView();

  // ---- Widgets of the controls ----------------------------------------------
  TDesignControlWidget* WidgetOf(const TControlBase* Control) const;
  // Creates the widgets of Control, which is in the view's tree already,
  // and of everything inside it.
  void AddControlWidgets(TControlBase* Control);
  // Drops the widgets of Control and of everything inside it (before the
  // control is freed or moved elsewhere).
  void RemoveControlWidgets(TControlBase* Control);
  // Every widget again from the view's controls (after a reload).
  void RebuildControlWidgets();
  // The widget of Control takes its name and bounds again.
  void SyncControlWidget(TControlBase* Control);

  // The size a control gets when it is inserted with a click.
  static QSize GetDefaultControlSize(const TControlBase* Control, const TAppModule* App);

  // The app's dock host (null outside one).
  TAppDesignerHost* Hub() const { return FHub.data(); }
  TDesignerCommands* Commands() const { return FCommands; }

  // Places a control made for the view: the bounds of the last insertion
  // drag (or its default size at the drag's start), into the single
  // selected container when it may live there, selected; the tree and the
  // modified state follow.
  void PlaceNewControl(std::unique_ptr<TControlBase> Control);

  // A message to the user (the program's message box unless replaced).
  std::function<void(const QString& Text)> ShowMessage;
  void Message(const QString& Text);
  // The popup menu of the surface at a global position (the designer
  // commands add it).
  std::function<void(const QPoint& GlobalPos)> OnContextMenu;
  // A double-click on the surface at a point of the panel (the designer
  // commands add it).
  std::function<void(const QPoint& Point)> OnDblClick;

  // Set by the popup menu and the double-click, so the mouse events that
  // follow them do nothing more.
  bool FFromDoubleClick = false;
  bool FFromPopupMenu = false;

signals:
  // A control was inserted from the palette.
  void ControlInserted(TControlBase* Control);
  // The selection changed.
  void SelectionChanged();

private:
  void ResizerMouseDown(QMouseEvent* Event);
  void ResizerMouseMove(QMouseEvent* Event);
  void ResizerMouseUp(QMouseEvent* Event);
  void MoveOrResizeSelection(int& IncX, int& IncY);
  void BoundsChanged(const QList<TControlBase*>& Controls);
  // The point relative to the single selected container, when there is one.
  QPoint InsertionPoint(const QPoint& Point) const;
  TContainerControl* SingleSelectedContainer() const;
  void InsertPendingControl();
  void ShowSelectionInPanels(const QPoint& Point);
  void ViewLayoutChanged();

  TAppModule* FApp;
  TViewDocument* FView;
  QPointer<TAppDesignerHost> FHub;
  QToolBar* FToolBar = nullptr;
  QScrollArea* FScrollBox = nullptr;
  QWidget* FPanel = nullptr;
  TDesignResizer* FResizer = nullptr;
  TControlToInsert FControlToInsert;
  TControlSelection FSelection;
  TControlNames FControlNames;
  QHash<const TControlBase*, TDesignControlWidget*> FWidgets;
  QPoint FStart;
  QPoint FEnd;
  bool FInsertionDragged = false;
  TDesignerCommands* FCommands = nullptr;
};

} // namespace Vantaro::Designtime
