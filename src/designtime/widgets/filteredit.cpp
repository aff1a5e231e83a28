/*
 * Runs a filter box whose text is its only state: the clear button's visibility and the matching
 * are both worked out from it. Lists ask Matches about each name. The button and Escape both empty
 * the text through clear(), and the resulting textChanged hides the button again.
 */
#include "designtime/widgets/filteredit.h"

#include "shared/i18nmodule.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

namespace Vantaro::Designtime {

TFilterEdit::TFilterEdit(const QString& Hint, QWidget* Parent) : QLineEdit(Parent)
{
  setObjectName(QStringLiteral("FilterEdit"));
  setPlaceholderText(Shared::Translate(QStringLiteral("Search")));
  setToolTip(Hint);
  // Every list has its box: the hint tells them apart by ear.
  setAccessibleName(Hint);
  // Qt's built-in button would also appear for a text of blanks, so it stays off and an action
  // that follows the trimmed text replaces it.
  setClearButtonEnabled(false);
  FClearButton = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
  FClearButton->setObjectName(QStringLiteral("FilterClearButton"));
  FClearButton->setToolTip(Shared::Translate(QStringLiteral("Click here or press Escape to clear the current filter")));
  FClearButton->setText(Shared::Translate(QStringLiteral("Clear filter")));
  FClearButton->setVisible(false);
  connect(FClearButton, &QAction::triggered, this, [this] { clear(); });
  connect(this, &QLineEdit::textChanged, this,
          [this] { FClearButton->setVisible(!text().trimmed().isEmpty()); });
}

TFilterEdit::TFilterEdit(const QString& Name, const QString& Hint, QWidget* Parent) : TFilterEdit(Hint, Parent)
{
  // The delegated constructor has already set the shared names, so both are replaced here: "Apps"
  // names the action "AppsClearAction".
  setObjectName(Name);
  FClearButton->setObjectName(Name + QStringLiteral("ClearAction"));
}

bool TFilterEdit::Matches(const QString& Name) const
{
  const QString filter = Filter();
  return filter.isEmpty() || Name.toLower().contains(filter);
}

bool TFilterEdit::ClearButtonVisible() const { return FClearButton->isVisible(); }

void TFilterEdit::keyReleaseEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Escape && !text().trimmed().isEmpty()) {
    clear();
    return;
  }
  QLineEdit::keyReleaseEvent(Event);
}

} // namespace Vantaro::Designtime
