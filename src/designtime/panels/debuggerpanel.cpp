#include "designtime/panels/debuggerpanel.h"

#include "designtime/widgets/formutils.h"
#include "designtime/widgets/pagehost.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

constexpr int EdgeRight = 1;
constexpr int EdgeBottom = 2;

// The device's border around the page: half of the frame's extra size on
// each side.
constexpr int BezelSide = TAppDebuggerDockForm::FrameExtraWidth / 2;
constexpr int BezelEnd = TAppDebuggerDockForm::FrameExtraHeight / 2;

} // namespace OWN
} // namespace

// --- TResizablePanel ------------------------------------------------------------

TResizablePanel::TResizablePanel(QWidget* Parent)
  : QFrame(Parent)
{
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setMouseTracking(true);
  setMinimumSize(MinimumSide, MinimumSide);
  auto* layout = new QVBoxLayout(this);
  // The frame's own edge counts into the bezel, so the page gets exactly
  // the frame's size minus the extra size.
  const int edge = frameWidth();
  layout->setContentsMargins(OWN::BezelSide - edge, OWN::BezelEnd - edge, OWN::BezelSide - edge, OWN::BezelEnd - edge);
  layout->setSpacing(0);
}

void TResizablePanel::paintEvent(QPaintEvent* Event)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(rect()).adjusted(3, 3, -3, -3);
  painter.setPen(QPen(QColor(0x55, 0x5b, 0x62), 2));
  painter.setBrush(QColor(0x26, 0x2a, 0x2f));
  painter.drawRoundedRect(body, 28, 28);
  // Speaker slot above the screen and the button below it.
  const qreal centerX = body.center().x();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x44, 0x4a, 0x51));
  painter.drawRoundedRect(QRectF(centerX - 30, body.top() + OWN::BezelEnd / 2.0 - 4, 60, 8), 4, 4);
  painter.setPen(QPen(QColor(0x44, 0x4a, 0x51), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(centerX, body.bottom() - OWN::BezelEnd / 2.0), 16, 16);
  painter.end();
  QFrame::paintEvent(Event);
}

void TResizablePanel::resizeEvent(QResizeEvent* Event)
{
  QFrame::resizeEvent(Event);
  if (OnResized)
    OnResized(this);
}

int TResizablePanel::EdgesAt(const QPoint& Position) const
{
  int edges = 0;
  if (Position.x() >= width() - GripWidth)
    edges |= OWN::EdgeRight;
  if (Position.y() >= height() - GripWidth)
    edges |= OWN::EdgeBottom;
  return edges;
}

void TResizablePanel::mousePressEvent(QMouseEvent* Event)
{
  FDragEdges = Event->button() == Qt::LeftButton ? EdgesAt(Event->position().toPoint()) : 0;
  if (FDragEdges == 0) {
    QFrame::mousePressEvent(Event);
    return;
  }
  FDragStart = Event->globalPosition().toPoint();
  FSizeAtDragStart = size();
  Event->accept();
}

void TResizablePanel::mouseMoveEvent(QMouseEvent* Event)
{
  if (FDragEdges == 0) {
    switch (EdgesAt(Event->position().toPoint())) {
    case OWN::EdgeRight:
      setCursor(Qt::SizeHorCursor);
      break;
    case OWN::EdgeBottom:
      setCursor(Qt::SizeVerCursor);
      break;
    case OWN::EdgeRight | OWN::EdgeBottom:
      setCursor(Qt::SizeFDiagCursor);
      break;
    default:
      unsetCursor();
    }
    QFrame::mouseMoveEvent(Event);
    return;
  }
  const QPoint delta = Event->globalPosition().toPoint() - FDragStart;
  QSize target = FSizeAtDragStart;
  if (FDragEdges & OWN::EdgeRight)
    target.setWidth(std::max(MinimumSide, FSizeAtDragStart.width() + delta.x()));
  if (FDragEdges & OWN::EdgeBottom)
    target.setHeight(std::max(MinimumSide, FSizeAtDragStart.height() + delta.y()));
  resize(target);
  Event->accept();
}

void TResizablePanel::mouseReleaseEvent(QMouseEvent* Event)
{
  if (FDragEdges != 0 && Event->button() == Qt::LeftButton) {
    FDragEdges = 0;
    Event->accept();
    return;
  }
  QFrame::mouseReleaseEvent(Event);
}

// --- TAppDebuggerDockForm ------------------------------------------------------

TAppDebuggerDockForm::TAppDebuggerDockForm(QWidget* Parent)
  : QWidget(Parent)
{
  setObjectName(QStringLiteral("AppDebuggerDockForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FToolBar = new QToolBar(this);

  TVclUtils::NameExtensionButton(FToolBar);
  FToolBar->setObjectName(QStringLiteral("ToolBar"));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(FToolBar);

  FScrollBox = new QScrollArea(this);
  FScrollBox->setObjectName(QStringLiteral("PanelBrowserScrollBox"));
  FScrollBox->setWidgetResizable(false);
  FScrollBox->setFocusPolicy(Qt::StrongFocus);
  FScrollContent = new QWidget();
  FScrollBox->setWidget(FScrollContent);
  layout->addWidget(FScrollBox, 1);

  FBrowserPanel = new TResizablePanel(FScrollContent);
  FBrowserPanel->setObjectName(QStringLiteral("BrowserPanel"));
  FBrowserPanel->move(FrameLeft, FrameTop);
  FBrowserPanel->OnResized = [this](TResizablePanel*) { FitScrollContent(); };

  // The preview needs no page messages; what it may show is the preview and
  // the web inside its frames.
  FBrowserForm = new TBrowserForm(FBrowserPanel);
  FBrowserForm->setObjectName(QStringLiteral("BrowserForm"));
  FBrowserForm->SetAllowDebug(true);
  FBrowserForm->SetPageMessages(false);
  FBrowserPanel->layout()->addWidget(FBrowserForm);
  FBrowserForm->OnNavigationCompleted = [this](TBrowserForm*, bool Ok) { BrowserNavigationCompleted(Ok); };

  CreateActions();
  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  FPopupMenu->addAction(FGoBackAction);
  FPopupMenu->addAction(FGoForwardAction);
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(FGoHomeAction);
  FScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FScrollBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& Position) { FPopupMenu->popup(FScrollBox->mapToGlobal(Position)); });

  // Until Run gives the app's size, the frame has that of a new app.
  UpdateBrowserSize(Shared::ProgramConfig ? Shared::ProgramConfig->Behaviour.DefaultAppWidth : 320,
                    Shared::ProgramConfig ? Shared::ProgramConfig->Behaviour.DefaultAppHeight : 480);
  UpdateActions();
}

TAppDebuggerDockForm::~TAppDebuggerDockForm() { FAppModuleRef = nullptr; }

QAction* TAppDebuggerDockForm::NewAction(const QString& Name, const QString& Caption, const QString& Hint)
{
  auto* action = new QAction(Shared::Translate(Caption), this);
  action->setObjectName(Name);
  action->setToolTip(Shared::Translate(Hint));
  action->setStatusTip(Shared::Translate(Hint));
  addAction(action);
  return action;
}

void TAppDebuggerDockForm::CreateActions()
{
  FGoBackAction = NewAction(QStringLiteral("GoBackAction"), QStringLiteral("Go back"), QStringLiteral("Go back"));
  FGoBackAction->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  connect(FGoBackAction, &QAction::triggered, this, [this] {
    if (FBrowserForm->Browser())
      FBrowserForm->Browser()->back();
  });

  FGoForwardAction =
      NewAction(QStringLiteral("GoForwardAction"), QStringLiteral("Go forward"), QStringLiteral("Go forward"));
  FGoForwardAction->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  connect(FGoForwardAction, &QAction::triggered, this, [this] {
    if (FBrowserForm->Browser())
      FBrowserForm->Browser()->forward();
  });

  FGoHomeAction =
      NewAction(QStringLiteral("GoHomeAction"), QStringLiteral("Index"), QStringLiteral("Go to the app main view"));
  FGoHomeAction->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
  connect(FGoHomeAction, &QAction::triggered, this, [this] { LoadAppIndex(); });

  FZoomInAction = NewAction(QStringLiteral("ZoomInAction"), QStringLiteral("Zoom in"),
                            QStringLiteral("Press here to zoom in the debugger browser"));
  FZoomInAction->setIcon(QIcon::fromTheme(QStringLiteral("zoom-in")));
  connect(FZoomInAction, &QAction::triggered, this, [this] { ApplyZoom(ZoomFactor() + ZoomStep); });

  FZoomOutAction = NewAction(QStringLiteral("ZoomOutAction"), QStringLiteral("Zoom out"),
                             QStringLiteral("Press here to zoom out the debugger browser"));
  FZoomOutAction->setIcon(QIcon::fromTheme(QStringLiteral("zoom-out")));
  connect(FZoomOutAction, &QAction::triggered, this, [this] { ApplyZoom(ZoomFactor() - ZoomStep); });

  FZoomResetAction = NewAction(QStringLiteral("ZoomResetAction"), QStringLiteral("Zoom reset"),
                               QStringLiteral("Press here to reset the zoom in the debugger browser"));
  FZoomResetAction->setIcon(QIcon::fromTheme(QStringLiteral("zoom-original")));
  connect(FZoomResetAction, &QAction::triggered, this, [this] { ApplyZoom(1.0); });

  FDevConsoleAction = NewAction(QStringLiteral("DevConsoleAction"), QStringLiteral("Console"),
                                QStringLiteral("Press here to open the Developer Console window"));
  FDevConsoleAction->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
  connect(FDevConsoleAction, &QAction::triggered, this, [this] { FBrowserForm->OpenDevTools(); });

  FToolBar->addAction(FGoBackAction);
  FToolBar->addAction(FGoHomeAction);
  FToolBar->addAction(FGoForwardAction);
  FToolBar->addSeparator();
  FToolBar->addAction(FZoomInAction);
  FToolBar->addAction(FZoomOutAction);
  FToolBar->addAction(FZoomResetAction);
  FToolBar->addSeparator();
  FToolBar->addAction(FDevConsoleAction);
  FToolBar->addSeparator();
}

QString TAppDebuggerDockForm::AppIndexUrl()
{
  return Shared::Format(QStringLiteral("http://127.0.0.1:%d"), {Shared::PreviewServerPort()});
}

void TAppDebuggerDockForm::NavigateToAppIndex() { LoadAppIndex(); }

void TAppDebuggerDockForm::LoadAppIndex()
{
  FBrowserForm->OpenPage(AppIndexUrl());
  HookBrowser();
}

void TAppDebuggerDockForm::NavigateToBlank()
{
  // Without a browser there is no preview to blank; one made only for an
  // empty page would cost an engine start for nothing.
  if (FBrowserForm->BrowserCreated())
    FBrowserForm->Navigate(QStringLiteral("about:blank"));
  else
    FBrowserForm->SetStartPageURL(QStringLiteral("about:blank"));
}

void TAppDebuggerDockForm::UpdateBrowserSize(int AWidth, int AHeight)
{
  FBrowserPanel->move(FrameLeft, FrameTop);
  FBrowserPanel->resize(AWidth + FrameExtraWidth, AHeight + FrameExtraHeight);
  FitScrollContent();
}

void TAppDebuggerDockForm::FitScrollContent()
{
  // The scroll box scrolls over the frame plus the same margin on the far
  // sides as on the near ones.
  FScrollContent->resize(FBrowserPanel->geometry().right() + 1 + FrameLeft,
                         FBrowserPanel->geometry().bottom() + 1 + FrameTop);
}

double TAppDebuggerDockForm::BoundedZoomFactor(double Factor)
{
  if (!std::isfinite(Factor))
    return 1.0;
  const double rounded = std::round(Factor * 100.0) / 100.0;
  return std::clamp(rounded, MinZoomFactor, MaxZoomFactor);
}

double TAppDebuggerDockForm::ZoomFactor() const
{
  // The engine keeps a zoom level, not the factor: what it gives back is off
  // by a rounding error, which would otherwise add up step by step.
  if (QWebEngineView* browser = FBrowserForm->Browser())
    return BoundedZoomFactor(browser->zoomFactor());
  return BoundedZoomFactor(Shared::ProgramConfig ? Shared::ProgramConfig->Debugger.ZoomFactor : 1.0);
}

void TAppDebuggerDockForm::ApplyZoom(double Factor)
{
  const double bounded = BoundedZoomFactor(Factor);
  QWebEngineView* browser = FBrowserForm->Browser();
  if (browser)
    browser->setZoomFactor(bounded);
  // The next preview starts at the factor the user ended with: the one the
  // browser took, or before any preview the new one.
  if (Shared::ProgramConfig)
    Shared::ProgramConfig->Debugger.ZoomFactor = browser ? ZoomFactor() : bounded;
}

void TAppDebuggerDockForm::HookBrowser()
{
  QWebEngineView* browser = FBrowserForm->Browser();
  if (FBrowserHooked || !browser)
    return;
  FBrowserHooked = true;
  connect(browser, &QWebEngineView::urlChanged, this, [this] { UpdateActions(); });
  // Right-clicking the preview offers the panel's own menu.
  browser->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(browser, &QWidget::customContextMenuRequested, this, [this, browser](const QPoint& Position) {
    FPopupMenu->popup(browser->mapToGlobal(Position));
  });
}

void TAppDebuggerDockForm::BrowserNavigationCompleted(bool Ok)
{
  Q_UNUSED(Ok);
  QWebEngineView* browser = FBrowserForm->Browser();
  if (!browser)
    return;
  browser->setZoomFactor(BoundedZoomFactor(Shared::ProgramConfig ? Shared::ProgramConfig->Debugger.ZoomFactor : 1.0));
  // Blanking the preview when it stops is no reason to bring the tools up.
  const bool blank = browser->url().scheme() == QLatin1String("about");
  if (!blank && Shared::ProgramConfig && Shared::ProgramConfig->Debugger.OpenDevToolsWhenRun)
    FBrowserForm->OpenDevTools();
  UpdateActions();
}

void TAppDebuggerDockForm::UpdateActions()
{
  QWebEngineView* browser = FBrowserForm->Browser();
  FGoBackAction->setEnabled(browser && browser->history()->canGoBack());
  FGoForwardAction->setEnabled(browser && browser->history()->canGoForward());
}

} // namespace Vantaro::Designtime
