#pragma once

#include <QLineEdit>

class QAction;

namespace Vantaro::Designtime {

// The filter box above the app's lists: a search field with a clear button
// that shows only while the trimmed text is not empty; Escape released in
// it clears a text that is not blank.
class TFilterEdit : public QLineEdit
{
  Q_OBJECT

public:
  // Hint: the tip of the box ("Write here to filter the app views").
  TFilterEdit(const QString& Hint, QWidget* Parent = nullptr);
  // The same with an object name of its own (a panel with several boxes).
  TFilterEdit(const QString& Name, const QString& Hint, QWidget* Parent);

  // The trimmed, lower-cased text the lists match against.
  QString Filter() const { return text().trimmed().toLower(); }
  // True when Name, lower-cased, contains the filter (always for none).
  bool Matches(const QString& Name) const;
  QAction* ClearButton() const { return FClearButton; }
  bool ClearButtonVisible() const;

protected:
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  QAction* FClearButton;
};

} // namespace Vantaro::Designtime
