// Vantaro: the graphical environment.
//   Vantaro [project.kov | restart-config]
#include "designtime/shell/previewserver.h"
#include "designtime/shell/programentry.h"
#include "designtime/widgets/pagehost.h"
#include "shared/sysutils.h"

int main(int argc, char** argv)
{
  // The preview server answers every device on the network, and each of its
  // connections may hold a socket and a file: raised once, before any thread
  // runs, so that they fit beside what the environment needs. The programs
  // the environment starts get the limit it was started with.
  Vantaro::Shared::TSysUtils::RaiseOpenFilesLimit(Vantaro::Designtime::TPreviewServer::OpenFilesWanted);
  // The browser engine takes its URL schemes only before the application
  // object exists.
  Vantaro::Designtime::PrepareBeforeApplication();
  return Vantaro::Designtime::TProgramEntry::Run(argc, argv);
}
