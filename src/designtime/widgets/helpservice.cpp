#include "designtime/widgets/helpservice.h"

#include "designtime/project/helprouting.h"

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

void ShowProgramHelpPage(const THelpPage& Page)
{
  if (RegisteredHelp && !Page.IsEmpty())
    RegisteredHelp->ShowHelpPage(Page);
}

} // namespace Vantaro::Designtime
