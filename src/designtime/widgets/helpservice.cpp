#include "designtime/widgets/helpservice.h"

namespace Vantaro::Designtime {

namespace {

IHelpService* RegisteredHelp = nullptr;

} // namespace

IHelpService* HelpService() { return RegisteredHelp; }

void SetHelpService(IHelpService* Service) { RegisteredHelp = Service; }

void WithdrawHelpService(const IHelpService* Service)
{
  if (RegisteredHelp == Service)
    RegisteredHelp = nullptr;
}

void ShowProgramHelpTopic(const QString& Topic, const QString& Anchor)
{
  if (RegisteredHelp)
    RegisteredHelp->ShowHelpTopic(Topic, Anchor);
}

} // namespace Vantaro::Designtime
