// Vantaro: the graphical environment.
//   Vantaro [project.kov | restart-config]
#include "designtime/shell/programentry.h"

int main(int argc, char** argv) { return Vantaro::Designtime::TProgramEntry::Run(argc, argv); }
