#include "designtime/project/appprompts.h"

namespace Vantaro::Designtime {

Shared::IMessageDialog& TMessageDlgPrompts::Dialog()
{
  if (Shared::I18nModule)
    return Shared::I18nModule->MessageDlg();
  return FConsole;
}

void TMessageDlgPrompts::ShowError(const QString& Text)
{
  Dialog().ShowError(Text);
}

void TMessageDlgPrompts::ShowWarning(const QString& Text)
{
  Dialog().ShowWarning(Text);
}

bool TMessageDlgPrompts::Confirm(const QString& Text, Shared::TMsgDlgBtn DefaultButton)
{
  return Dialog().Confirm(Text, DefaultButton);
}

TMessageDlgPrompts& TMessageDlgPrompts::Default()
{
  static TMessageDlgPrompts Instance;
  return Instance;
}

} // namespace Vantaro::Designtime
