#include "shared/sharedmodules.h"

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

namespace Vantaro::Shared {

TSharedModules::TSharedModules(const QStringList& Arguments, std::FILE* Messages) : FMessages(Messages)
{
  ProgramConfig = new TProgramConfig(Arguments);
  I18nModule = new TI18nModule();
  // Reported once the translator exists, in the interface language.
  Report(ProgramConfig->LoadMessage());
}

TSharedModules::~TSharedModules()
{
  if (ProgramConfig && !ProgramConfig->CountRunAndSave())
    Report(ProgramConfig->SaveMessage());
  delete I18nModule;
  I18nModule = nullptr;
  delete ProgramConfig;
  ProgramConfig = nullptr;
}

void TSharedModules::Report(const QString& Message)
{
  if (Message.isEmpty() || !FMessages)
    return;
  std::fputs(Message.toUtf8().constData(), FMessages);
  std::fputc('\n', FMessages);
  std::fflush(FMessages);
}

} // namespace Vantaro::Shared
