#pragma once

#include <QWidget>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace Vantaro::Designtime {

// The program's hint window: every tool tip of every window shows through
// it, in a fixed font (Tahoma, 9 points) with a 10-pixel margin, at most
// 600 pixels wide (the text wraps between words) and for as long as the
// settings say (GUI.HintsDuration seconds); with GUI.ShowHints off no hint
// shows at all. Both settings are read at each hint, so the options panel's
// changes hold from the next hint on.
//
// Installed once for the application (Install); it takes the tool-tip
// events before the widgets see them.
class TProgramHint : public QWidget
{
  Q_OBJECT

public:
  static constexpr int MaxWidth = 600;
  static constexpr int Margin = 10;

  // The application's hint window; created at the first call.
  static TProgramHint* Install();
  // The installed one; null before Install.
  static TProgramHint* Instance();

  // Shows Text at GlobalPos (the mouse position) for the set duration.
  void ShowHint(const QString& Text, const QPoint& GlobalPos);
  void HideHint();
  // The display time of the last hint shown, in milliseconds.
  int HideTimeout() const { return FHideTimer.interval(); }
  const QString& Text() const { return FText; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  TProgramHint();
  // The hint text of Widget at Pos (its own, or its item's or tab's).
  static QString HintAt(QWidget* Widget, const QPoint& Pos);

  QTimer FHideTimer;
  QString FText;
  int FTextFlags = 0;
};

} // namespace Vantaro::Designtime
