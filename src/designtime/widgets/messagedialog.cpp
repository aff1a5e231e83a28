/*
 * Asks the user through modal Qt boxes: one shows a message and turns the button clicked into a
 * modal result, the other reads a line of text. Both open over the active window and hand the
 * keyboard back to it once they are gone. MessageDlg and InputDialog choose between the
 * translator's dialogs and local stand-by ones at each call, and the prompts of the app documents
 * go through MessageDlg.
 */
#include "designtime/widgets/messagedialog.h"

#include "designtime/widgets/helpservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QMessageBox::Icon IconOf(Shared::TMsgDlgType DlgType)
{
  switch (DlgType) {
  case Shared::TMsgDlgType::Warning: return QMessageBox::Warning;
  case Shared::TMsgDlgType::Error: return QMessageBox::Critical;
  case Shared::TMsgDlgType::Information: return QMessageBox::Information;
  case Shared::TMsgDlgType::Confirmation: return QMessageBox::Question;
  case Shared::TMsgDlgType::Custom: break;
  }
  // Reached by Custom, which shows the text without an icon.
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole RoleOf(Shared::TMsgDlgBtn Button)
{
  switch (Button) {
  case Shared::TMsgDlgBtn::Yes:
  case Shared::TMsgDlgBtn::YesToAll: return QMessageBox::YesRole;
  case Shared::TMsgDlgBtn::No:
  case Shared::TMsgDlgBtn::NoToAll: return QMessageBox::NoRole;
  case Shared::TMsgDlgBtn::OK: return QMessageBox::AcceptRole;
  case Shared::TMsgDlgBtn::Cancel:
  case Shared::TMsgDlgBtn::Close: return QMessageBox::RejectRole;
  case Shared::TMsgDlgBtn::Help: return QMessageBox::HelpRole;
  default: break;
  }
  // Buttons without a case of their own get a neutral role: it marks them neither as accepting nor
  // as rejecting.
  return QMessageBox::ActionRole;
}

// Gives the keyboard back to the window that was active before a box, once
// the box has gone: nothing else does when no window manager is there to,
// and the keys (Ctrl+S after a failed save) would reach nobody until the
// user clicks into the window again.
class TActiveWindowKeeper
{
public:
  // Must run before the box is shown, since the box becomes the active window itself.
  TActiveWindowKeeper() : FWindow(QApplication::activeWindow()) {}
  ~TActiveWindowKeeper()
  {
    // The window may have been closed or deleted while the box ran its event loop: the QPointer is
    // null then, and a hidden window is left alone.
    if (FWindow && FWindow->isVisible() && QApplication::activeWindow() != FWindow)
      FWindow->activateWindow();
  }
  TActiveWindowKeeper(const TActiveWindowKeeper&) = delete;
  TActiveWindowKeeper& operator=(const TActiveWindowKeeper&) = delete;

private:
  QPointer<QWidget> FWindow;
};

} // namespace OWN
} // namespace

int TWidgetMessageDialog::DoShow(const QString& Caption, const QString& Text, Shared::TMsgDlgType DlgType,
                                 Shared::TMsgDlgButtons Buttons, Shared::TMsgDlgBtn DefaultButton)
{
  // Declared before the box and so destroyed after it: the old window is activated only when the
  // box no longer exists.
  const OWN::TActiveWindowKeeper keeper;
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(Caption.isEmpty() ? QApplication::applicationDisplayName() : Caption);
  box.setText(Text);
  box.setIcon(OWN::IconOf(DlgType));
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // The box reports the button object that was clicked; this map leads back from it to the button
  // asked for.
  QHash<QAbstractButton*, Shared::TMsgDlgBtn> buttons;
  QAbstractButton* escapeButton = nullptr;
  for (const Shared::TMsgDlgBtn button : ButtonsInOrder(Buttons)) {
    QPushButton* pushButton = box.addButton(ButtonCaption(button), OWN::RoleOf(button));
    buttons.insert(pushButton, button);
    if (button == DefaultButton)
      box.setDefaultButton(pushButton);
    // Escape answers the way out: Cancel first, else No, else the only button.
    if (button == Shared::TMsgDlgBtn::Cancel || (button == Shared::TMsgDlgBtn::No && !escapeButton))
      escapeButton = pushButton;
  }
  // Yes, No and Cancel give Cancel in whatever order they come, Yes and No give No, and a lone OK
  // is answered by Escape as well.
  if (!escapeButton && buttons.size() == 1)
    escapeButton = buttons.constBegin().key();
  // Without this call QMessageBox picks an escape button by its own rules.
  if (escapeButton)
    box.setEscapeButton(escapeButton);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // A box that ended without a click counts as Escape: the result is that of the escape button, or
  // Cancel when there is none.
  if (!clicked || !buttons.contains(clicked))
    return escapeButton ? ModalResultOf(buttons.value(escapeButton)) : Shared::ModalResult::Cancel;
  return ModalResultOf(buttons.value(clicked));
}

// Value is both the text offered and the answer; it is written only after the box was accepted, so
// a cancelled box leaves the caller's text as it was.
bool TWidgetInputDialog::DoExecute(const QString& Caption, const QString& Prompt, QString& Value,
                                   const QStringList& Buttons, const QString& HelpTopic)
{
  const OWN::TActiveWindowKeeper keeper;
  QDialog box(QApplication::activeWindow());
  box.setObjectName(QStringLiteral("InputDialog"));
  box.setWindowTitle(Caption.isEmpty() ? QApplication::applicationDisplayName() : Caption);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* label = new QLabel(Prompt, &box);
  auto* edit = new QLineEdit(Value, &box);
  edit->setObjectName(QStringLiteral("InputEdit"));
  edit->setAccessibleName(Prompt);
  edit->setMinimumWidth(320);
  // The offered text is selected, so that typing replaces it at once.
  edit->selectAll();
  label->setBuddy(edit);
  auto* buttons = new QDialogButtonBox(&box);
  // Buttons holds the captions by position: accept, reject, help. value() gives an empty caption
  // for a missing entry, where an index would run past the end of a short list.
  buttons->addButton(Buttons.value(0), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Buttons.value(1), QDialogButtonBox::RejectRole);
  buttons->addButton(Buttons.value(2), QDialogButtonBox::HelpRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::helpRequested, &box, [HelpTopic] {
    ShowProgramHelpTopic(HelpTopic.isEmpty() ? QStringLiteral("index.html") : HelpTopic);
  });
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  if (box.exec() != QDialog::Accepted)
    return false;
  Value = edit->text();
  return true;
}

void TWidgetAppPrompts::ShowError(const QString& Text) { MessageDlg().ShowError(Text); }

void TWidgetAppPrompts::ShowWarning(const QString& Text) { MessageDlg().ShowWarning(Text); }

bool TWidgetAppPrompts::Confirm(const QString& Text, Shared::TMsgDlgBtn DefaultButton)
{
  return MessageDlg().Confirm(Text, DefaultButton);
}

// Qt keeps override cursors on a stack, so calls nest: two calls with true need two with false
// before the normal cursor is back. A false with an empty stack does nothing.
void TWidgetAppPrompts::SetBusy(bool Busy)
{
  if (Busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}

// The translator is looked up anew at each call, so one that is created later takes over from the
// fallback. The fallback is built at the first call that needs it and kept, which keeps the
// returned reference valid.
Shared::IMessageDialog& MessageDlg()
{
  if (Shared::I18nModule)
    return Shared::I18nModule->MessageDlg();
  static TWidgetMessageDialog fallback;
  return fallback;
}

Shared::IInputDialog& InputDialog()
{
  if (Shared::I18nModule)
    return Shared::I18nModule->InputDialog();
  static TWidgetInputDialog fallback;
  return fallback;
}

} // namespace Vantaro::Designtime
