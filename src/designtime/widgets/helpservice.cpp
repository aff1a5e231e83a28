/*
 * Passes help requests from anywhere in the program on to the one registered help, and drops them
 * while none is registered.
 */
#include "designtime/widgets/helpservice.h"

#include "designtime/project/helprouting.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Not owned: nothing here deletes it, so whoever registers must withdraw before it is destroyed.
IHelpService* RegisteredHelp = nullptr;

} // namespace OWN
} // namespace

IHelpService* HelpService() { return OWN::RegisteredHelp; }

void SetHelpService(IHelpService* Service) { OWN::RegisteredHelp = Service; }

void WithdrawHelpService(const IHelpService* Service)
{
  if (OWN::RegisteredHelp == Service)
    OWN::RegisteredHelp = nullptr;
}

void ShowProgramHelpTopic(const QString& Topic, const QString& Anchor)
{
  if (OWN::RegisteredHelp)
    OWN::RegisteredHelp->ShowHelpTopic(Topic, Anchor);
}

void ShowProgramHelpPage(const THelpPage& Page)
{
  // An empty page is dropped here too.
  if (OWN::RegisteredHelp && !Page.IsEmpty())
    OWN::RegisteredHelp->ShowHelpPage(Page);
}

} // namespace Vantaro::Designtime
