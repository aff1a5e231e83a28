// Vantaro: the graphical environment.
//   Vantaro [project.kov | restart-config]
#include "designtime/widgets/pagehost.h"
#include "designtime/shell/programentry.h"

int main(int argc, char** argv)
{
  // The browser engine takes its URL schemes only before the application
  // object exists.
  Vantaro::Designtime::PrepareBeforeApplication();
  return Vantaro::Designtime::TProgramEntry::Run(argc, argv);
}
