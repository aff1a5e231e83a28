/*
 * Replaces the application's tool tips with one shared window. An event filter on the application
 * object catches each tool-tip event, looks up the text under the mouse and passes it to ShowHint,
 * which measures the text, places the window and starts the hide timer. Painting reuses the text
 * and wrap flags ShowHint stored, so the drawn lines break where the measured ones did. Leaving a
 * widget, a mouse press, a key or the wheel hides the window early.
 */
#include "designtime/widgets/programhint.h"

#include "shared/programconfig.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTabBar>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QPointer<TProgramHint> Installed;

bool HintsShown() { return !Shared::ProgramConfig || Shared::ProgramConfig->GUI.ShowHints; }

int HintsDurationMs()
{
  const int Seconds = Shared::ProgramConfig ? Shared::ProgramConfig->GUI.HintsDuration : 30;
  // A setting of 0 or below still gives one second: 0 becomes 1000 ms, 30 becomes 30000 ms.
  return qMax(1, Seconds) * 1000;
}

} // namespace OWN
} // namespace

TProgramHint::TProgramHint() : QWidget(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
  setObjectName(QStringLiteral("ProgramHint"));
  setFont(QFont(QStringLiteral("Tahoma"), 9));
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  FHideTimer.setSingleShot(true);
  connect(&FHideTimer, &QTimer::timeout, this, &TProgramHint::HideHint);
}

TProgramHint* TProgramHint::Install()
{
  if (!OWN::Installed) {
    // The window has no parent, so the connection to aboutToQuit is what frees it; the QPointer
    // then turns null by itself.
    OWN::Installed = new TProgramHint();
    qApp->installEventFilter(OWN::Installed);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, OWN::Installed, &QObject::deleteLater);
  }
  return OWN::Installed;
}

TProgramHint* TProgramHint::Instance() { return OWN::Installed; }

QString TProgramHint::HintAt(QWidget* Widget, const QPoint& Pos)
{
  // An item view gets its tool-tip events through its viewport, so the view is the parent here and
  // Pos is already in the coordinates indexAt expects. An item without a tip yields empty text,
  // not the view's own tip.
  if (auto* View = qobject_cast<QAbstractItemView*>(Widget->parentWidget());
      View && View->viewport() == Widget) {
    const QModelIndex Index = View->indexAt(Pos);
    return Index.isValid() ? Index.data(Qt::ToolTipRole).toString() : View->toolTip();
  }
  if (auto* Tabs = qobject_cast<QTabBar*>(Widget)) {
    const int Tab = Tabs->tabAt(Pos);
    if (Tab >= 0 && !Tabs->tabToolTip(Tab).isEmpty())
      return Tabs->tabToolTip(Tab);
  }
  return Widget->toolTip();
}

bool TProgramHint::eventFilter(QObject* Watched, QEvent* Event)
{
  switch (Event->type()) {
  case QEvent::ToolTip: {
    auto* Widget = qobject_cast<QWidget*>(Watched);
    if (!Widget)
      break;
    auto* Help = static_cast<QHelpEvent*>(Event);
    const QString Text = HintAt(Widget, Help->pos());
    // Taken here either way: no platform tool tip shows beside this one.
    if (OWN::HintsShown() && !Text.isEmpty())
      ShowHint(Text, Help->globalPos());
    else
      HideHint();
    return true;
  }
  case QEvent::Leave:
  case QEvent::MouseButtonPress:
  case QEvent::KeyPress:
  case QEvent::Wheel:
    if (isVisible() && Watched != this)
      HideHint();
    break;
  default: break;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TProgramHint::ShowHint(const QString& Text, const QPoint& GlobalPos)
{
  FText = Text;
  // The text's own rectangle, wrapped between words at the maximum width
  // (a word longer than that line breaks where it must), and the margin
  // around it.
  const QFontMetrics Metrics(font());
  const QRect Bounds(0, 0, MaxWidth, 100000);
  FTextFlags = Qt::TextWordWrap;
  QRect TextRect = Metrics.boundingRect(Bounds, FTextFlags, Text);
  if (TextRect.width() > MaxWidth) {
    FTextFlags |= Qt::TextWrapAnywhere;
    TextRect = Metrics.boundingRect(Bounds, FTextFlags, Text);
  }
  // The extra 2 pixels leave room for the one-pixel frame: a 200 x 16 text gives a 222 x 38
  // window.
  resize(TextRect.width() + 2 * Margin + 2, TextRect.height() + 2 * Margin + 2);
  setAccessibleName(Text);
  update();
  QPoint Place = GlobalPos + QPoint(2, 16);
  if (const QScreen* Screen = QGuiApplication::screenAt(GlobalPos)) {
    const QRect Area = Screen->availableGeometry();
    // The inner qMax keeps the upper bound from falling below the left edge when the hint is wider
    // than the screen.
    Place.setX(qBound(Area.left(), Place.x(), qMax(Area.left(), Area.right() - width())));
    // With the area's bottom at 1079, the mouse at y 1050 and a height of 38, 1066 + 38 passes the
    // edge, so the hint moves above the mouse, to 1008.
    if (Place.y() + height() > Area.bottom())
      Place.setY(GlobalPos.y() - height() - 4);
  }
  move(Place);
  show();
  raise();
  // Starting a running timer restarts it, so a hint that replaces another gets its full time.
  FHideTimer.start(OWN::HintsDurationMs());
}

void TProgramHint::paintEvent(QPaintEvent*)
{
  QPainter Painter(this);
  Painter.setPen(palette().color(QPalette::ToolTipText));
  Painter.drawRect(rect().adjusted(0, 0, -1, -1));
  Painter.drawText(rect().adjusted(Margin, Margin, -1, -1), FTextFlags, FText);
}

void TProgramHint::HideHint()
{
  FHideTimer.stop();
  hide();
}

} // namespace Vantaro::Designtime
