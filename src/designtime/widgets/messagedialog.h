#pragma once

#include "designtime/project/appprompts.h"
#include "shared/i18nmodule.h"

namespace Vantaro::Designtime {

// The environment's message box: a modal QMessageBox over the active window,
// kept above every other window of the program while it shows, with the
// translated captions the translator hands over. Installed into the
// translator at start-up (I18nModule->SetMessageDlg), so every
// MessageDlg() of the program, the model's prompts included, asks the user.
class TWidgetMessageDialog : public Shared::IMessageDialog
{
protected:
  int DoShow(const QString& Caption, const QString& Text, Shared::TMsgDlgType DlgType,
             Shared::TMsgDlgButtons Buttons, Shared::TMsgDlgBtn DefaultButton) override;
};

// The environment's input box: a modal dialog over the active window with
// the prompt as the label of its edit line and OK, Cancel and Help, kept
// above every other window of the program while it shows. Installed into the
// translator at start-up (I18nModule->SetInputDialog). Help opens the help
// page given (the help index without one) and leaves the box open.
class TWidgetInputDialog : public Shared::IInputDialog
{
protected:
  bool DoExecute(const QString& Caption, const QString& Prompt, QString& Value, const QStringList& Buttons,
                 const QString& HelpTopic) override;
};

// What the app documents ask of the user in the environment: the program's
// message box, and the hourglass cursor while they work with files.
class TWidgetAppPrompts : public IAppPrompts
{
public:
  void ShowError(const QString& Text) override;
  void ShowWarning(const QString& Text) override;
  bool Confirm(const QString& Text, Shared::TMsgDlgBtn DefaultButton) override;
  void SetBusy(bool Busy) override;
};

// The program-wide message box: the translator's when a translator exists,
// else a widget box of its own (a panel used outside the program, as in a
// test, still asks instead of failing on a null translator).
Shared::IMessageDialog& MessageDlg();
// The program-wide input box, found the same way.
Shared::IInputDialog& InputDialog();

} // namespace Vantaro::Designtime
