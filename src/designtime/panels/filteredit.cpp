/*
 * Implements a search box that tells whether a name passes the text typed. The trailing button and
 * the Escape key both empty it through clear(), whose textChanged signal hides the button again.
 */
#include "designtime/panels/filteredit.h"

#include "shared/i18nmodule.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

namespace Vantaro::Designtime {

using Shared::Translate;

TFilterEdit::TFilterEdit(const QString& Hint, QWidget* Parent) : QLineEdit(Parent)
{
  setObjectName(QStringLiteral("FilterEdit"));
  setPlaceholderText(Translate(QStringLiteral("Search")));
  setToolTip(Hint);
  setAccessibleName(Translate(QStringLiteral("Search")));
  setAccessibleDescription(Hint);
  setClearButtonEnabled(false);
  FClearButton = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
  FClearButton->setObjectName(QStringLiteral("FilterClearButton"));
  FClearButton->setToolTip(Translate(QStringLiteral("Click here or press Escape to clear the current filter")));
  FClearButton->setText(Translate(QStringLiteral("Clear filter")));
  // The box starts empty; afterwards textChanged decides, and text of blanks alone counts as no
  // filter.
  FClearButton->setVisible(false);
  connect(FClearButton, &QAction::triggered, this, [this] { clear(); });
  connect(this, &QLineEdit::textChanged, this,
          [this] { FClearButton->setVisible(!text().trimmed().isEmpty()); });
}

bool TFilterEdit::Matches(const QString& Name) const
{
  // Name is lowered here but the filter is not, so Filter() has to return lower case for a match.
  const QString Wanted = Filter();
  return Wanted.isEmpty() || Name.toLower().contains(Wanted);
}

void TFilterEdit::keyReleaseEvent(QKeyEvent* Event)
{
  // With no filter in place Escape goes on to QLineEdit.
  if (Event->key() == Qt::Key_Escape && !text().trimmed().isEmpty()) {
    clear();
    return;
  }
  QLineEdit::keyReleaseEvent(Event);
}

} // namespace Vantaro::Designtime
