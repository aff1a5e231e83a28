#include "designtime/shell/messagedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace Vantaro::Designtime {

using Shared::TMsgDlgBtn;
using Shared::TMsgDlgType;

namespace {

QMessageBox::Icon IconOf(TMsgDlgType DlgType)
{
  switch (DlgType) {
  case TMsgDlgType::Warning: return QMessageBox::Warning;
  case TMsgDlgType::Error: return QMessageBox::Critical;
  case TMsgDlgType::Information: return QMessageBox::Information;
  case TMsgDlgType::Confirmation: return QMessageBox::Question;
  case TMsgDlgType::Custom: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole RoleOf(TMsgDlgBtn Button)
{
  switch (Button) {
  case TMsgDlgBtn::Yes:
  case TMsgDlgBtn::YesToAll: return QMessageBox::YesRole;
  case TMsgDlgBtn::No:
  case TMsgDlgBtn::NoToAll: return QMessageBox::NoRole;
  case TMsgDlgBtn::OK: return QMessageBox::AcceptRole;
  case TMsgDlgBtn::Cancel:
  case TMsgDlgBtn::Close: return QMessageBox::RejectRole;
  case TMsgDlgBtn::Help: return QMessageBox::HelpRole;
  default: break;
  }
  return QMessageBox::ActionRole;
}

} // namespace

int TWidgetMessageDialog::DoShow(const QString& Caption, const QString& Text, TMsgDlgType DlgType,
                                 Shared::TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton)
{
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(Caption.isEmpty() ? QApplication::applicationDisplayName() : Caption);
  box.setText(Text);
  box.setIcon(IconOf(DlgType));
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QHash<QAbstractButton*, TMsgDlgBtn> buttons;
  QAbstractButton* escapeButton = nullptr;
  for (const TMsgDlgBtn button : ButtonsInOrder(Buttons)) {
    QPushButton* pushButton = box.addButton(ButtonCaption(button), RoleOf(button));
    buttons.insert(pushButton, button);
    if (button == DefaultButton)
      box.setDefaultButton(pushButton);
    // Escape answers the way out: Cancel first, else No, else the only button.
    if (button == TMsgDlgBtn::Cancel || (button == TMsgDlgBtn::No && !escapeButton))
      escapeButton = pushButton;
  }
  if (!escapeButton && buttons.size() == 1)
    escapeButton = buttons.constBegin().key();
  if (escapeButton)
    box.setEscapeButton(escapeButton);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked || !buttons.contains(clicked))
    return escapeButton ? ModalResultOf(buttons.value(escapeButton)) : Shared::ModalResult::Cancel;
  return ModalResultOf(buttons.value(clicked));
}

void TWidgetAppPrompts::ShowError(const QString& Text) { MessageDlg().ShowError(Text); }

void TWidgetAppPrompts::ShowWarning(const QString& Text) { MessageDlg().ShowWarning(Text); }

bool TWidgetAppPrompts::Confirm(const QString& Text, TMsgDlgBtn DefaultButton)
{
  return MessageDlg().Confirm(Text, DefaultButton);
}

void TWidgetAppPrompts::SetBusy(bool Busy)
{
  if (Busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}

Shared::IMessageDialog& MessageDlg()
{
  if (Shared::I18nModule)
    return Shared::I18nModule->MessageDlg();
  static TWidgetMessageDialog fallback;
  return fallback;
}

} // namespace Vantaro::Designtime
