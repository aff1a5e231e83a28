/*
 * Asks whether to replace one occurrence and reports the answer as the dialog's result code. The
 * constructor builds the widgets once; PrepareShow then sets the text and the place for each
 * occurrence and has to run before the dialog is shown. Each button carries its result in a
 * "ModalResult" property, which Button uses to find it again.
 */
#include "designtime/panels/confirmreplaceform.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TConfirmReplaceForm* ConfirmReplaceForm = nullptr;

TConfirmReplaceForm::TConfirmReplaceForm(QWidget* Parent) : QDialog(Parent)
{
  setObjectName(QStringLiteral("ConfirmReplaceForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("Confirm replace")));
  setAccessibleName(windowTitle());
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  FMessageLabel = new QLabel(this);
  FMessageLabel->setObjectName(QStringLiteral("ConfirmLabel"));
  FMessageLabel->setWordWrap(true);
  // Ampersands of the text show as they are.
  FMessageLabel->setTextFormat(Qt::PlainText);

  auto* buttons = new QHBoxLayout();
  const auto add = [this, buttons](const QString& Caption, int Result, const char* Name) {
    auto* button = new QPushButton(Caption, this);
    button->setObjectName(QLatin1String(Name));
    button->setProperty("ModalResult", Result);
    // Push buttons in a QDialog are auto-default, and the focused one would take the default role.
    // Switching that off leaves the role with Cancel while the focus sits on Yes.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, Result] { done(Result); });
    buttons->addWidget(button);
    return button;
  };
  QPushButton* yes = add(Shared::Translate(QStringLiteral("Yes")), Shared::ModalResult::Yes, "YesButton");
  add(Shared::Translate(QStringLiteral("&No")), Shared::ModalResult::No, "NoButton");
  QPushButton* cancel = add(Shared::Translate(QStringLiteral("Cancel")), Shared::ModalResult::Cancel, "CancelButton");
  add(Shared::Translate(QStringLiteral("Yes to &all")), Shared::ModalResult::YesToAll, "YesToAllButton");
  cancel->setDefault(true);
  yes->setFocus();
  setFocusProxy(yes);

  auto* top = new QHBoxLayout();
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(FMessageLabel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  resize(380, 120);
}

// Searches the child buttons by the property set in the constructor; null when none carries the
// value, which callers must check.
QPushButton* TConfirmReplaceForm::Button(int ModalResult) const
{
  for (QPushButton* button : findChildren<QPushButton*>())
    if (button->property("ModalResult").toInt() == ModalResult)
      return button;
  return nullptr;
}

void TConfirmReplaceForm::PrepareShow(const QRect& AEditorRect, int X, int Y1, int Y2, const QString& AReplaceText)
{
  FMessageLabel->setText(Shared::Format(Shared::Translate(QStringLiteral("Replace this occurrence of \"%s\"?")), {AReplaceText}));
  FMessageLabel->setToolTip(FMessageLabel->text());
  const int width = this->width();
  const int height = this->height();
  int left;
  // A dialog 380 wide over a rectangle at 100 with width 300 gets left = 100 - 80 / 2 = 60,
  // sticking out 40 on both sides. In a rectangle 800 wide with X = 700, 700 + 380 passes the
  // right edge 900, so left becomes 520.
  if (width >= AEditorRect.width())
    left = AEditorRect.left() - (width - AEditorRect.width()) / 2;
  else
    left = X + width > AEditorRect.left() + AEditorRect.width() ? AEditorRect.left() + AEditorRect.width() - width : X;
  // Below the first two thirds the dialog goes above the occurrence.
  const int limit = AEditorRect.top() + qRound(AEditorRect.height() * 2 / 3.0);
  // For a rectangle at 0 with height 600 the limit is 400. A line from 400 to 420 puts a dialog
  // 120 high at 276, ending 4 above the line; a line ending at 100 puts it at 104.
  const int top = Y2 > limit ? Y1 - height - 4 : Y2 + 4;
  FPosition = QPoint(left, top);
  move(FPosition);
}

// The dialog is shown again and again, and the focus may still be on the button used last, so it
// returns to Yes at each showing.
void TConfirmReplaceForm::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  if (QPushButton* yes = Button(Shared::ModalResult::Yes))
    yes->setFocus();
}

} // namespace Vantaro::Designtime
