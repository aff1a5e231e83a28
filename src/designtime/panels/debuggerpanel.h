#pragma once

#include <QFrame>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QScrollArea;
class QToolBar;

namespace Vantaro::Designtime {

class TAppModule;
class TBrowserForm;

// The frame of the preview: a panel the user resizes with the mouse by its
// right edge, its bottom edge or the corner between them, drawn like a
// device around the page it holds. The page keeps ContentMargins() from the
// panel's edges, so growing the frame grows the page.
class TResizablePanel : public QFrame
{
  Q_OBJECT

public:
  explicit TResizablePanel(QWidget* Parent = nullptr);

  // Width of the band along the right and bottom edges that resizes.
  static constexpr int GripWidth = 8;
  static constexpr int MinimumSide = 60;

  // The frame was resized (by the user or by code).
  std::function<void(TResizablePanel* Sender)> OnResized;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  // Which edges the point grabs: bit 1 right, bit 2 bottom.
  int EdgesAt(const QPoint& Position) const;

  int FDragEdges = 0;
  QPoint FDragStart;
  QSize FSizeAtDragStart;
};

// The debugger panel of one app: the running app from the preview server in
// a page host, framed like a device at the app's size inside a scroll box,
// with back, forward, index, zoom and the developer console.
//
// The page host has no page bridge (the preview answers no page messages)
// and may show the preview address in its main frame; any other address the
// app links to opens in the system browser (TBrowserForm).
class TAppDebuggerDockForm : public QWidget
{
  Q_OBJECT

public:
  // The engine's zoom range; the zoom actions stay inside it.
  static constexpr double MinZoomFactor = 0.25;
  static constexpr double MaxZoomFactor = 5.0;
  static constexpr double ZoomStep = 0.1;
  // Where the frame sits in the scroll box, and how much larger than the
  // app it is (the device's border around the page).
  static constexpr int FrameLeft = 4;
  static constexpr int FrameTop = 4;
  static constexpr int FrameExtraWidth = 120;
  static constexpr int FrameExtraHeight = 180;

  explicit TAppDebuggerDockForm(QWidget* Parent = nullptr);
  ~TAppDebuggerDockForm() override;

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App) { FAppModuleRef = App; }

  // Opens the preview (the Index action); called by Run.
  void NavigateToAppIndex();
  // Places the frame at (4, 4) sized AWidth + 120 by AHeight + 180.
  void UpdateBrowserSize(int AWidth, int AHeight);
  // Opens "http://127.0.0.1:<Debugger.ServerPort>", creating the browser
  // on first use.
  void LoadAppIndex();
  // Sends an existing browser to about:blank (the preview ended).
  void NavigateToBlank();

  // The preview address of the settings.
  static QString AppIndexUrl();
  // Factor kept inside [MinZoomFactor, MaxZoomFactor], rounded to 1/100.
  static double BoundedZoomFactor(double Factor);
  // The zoom factor of the browser, or the stored one before it exists.
  double ZoomFactor() const;

  QToolBar* ToolBar() const { return FToolBar; }
  QScrollArea* PanelBrowserScrollBox() const { return FScrollBox; }
  TResizablePanel* BrowserPanel() const { return FBrowserPanel; }
  TBrowserForm* BrowserForm() const { return FBrowserForm; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  QAction* GoBackAction() const { return FGoBackAction; }
  QAction* GoForwardAction() const { return FGoForwardAction; }
  QAction* GoHomeAction() const { return FGoHomeAction; }
  QAction* ZoomInAction() const { return FZoomInAction; }
  QAction* ZoomOutAction() const { return FZoomOutAction; }
  QAction* ZoomResetAction() const { return FZoomResetAction; }
  QAction* DevConsoleAction() const { return FDevConsoleAction; }

private:
  QAction* NewAction(const QString& Name, const QString& Caption, const QString& Hint);
  void CreateActions();
  void HookBrowser();
  void BrowserNavigationCompleted(bool Ok);
  void UpdateActions();
  // Sets the factor (bounded) on the browser and stores it in the settings.
  void ApplyZoom(double Factor);
  void FitScrollContent();

  TAppModule* FAppModuleRef = nullptr;
  QToolBar* FToolBar;
  QScrollArea* FScrollBox;
  QWidget* FScrollContent;
  TResizablePanel* FBrowserPanel;
  TBrowserForm* FBrowserForm;
  QMenu* FPopupMenu;
  bool FBrowserHooked = false;

  QAction* FGoBackAction = nullptr;
  QAction* FGoForwardAction = nullptr;
  QAction* FGoHomeAction = nullptr;
  QAction* FZoomInAction = nullptr;
  QAction* FZoomOutAction = nullptr;
  QAction* FZoomResetAction = nullptr;
  QAction* FDevConsoleAction = nullptr;
};

} // namespace Vantaro::Designtime
