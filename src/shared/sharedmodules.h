#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

namespace Vantaro::Shared {

// The start-up and finish of the modules every program shares. Each program's
// main creates one, right after its Qt application object and before anything
// reads a setting or translates a text:
//  - start: ProgramConfig is created from the command-line arguments (it
//    loads General.xml unless the first argument is "restart-config"), then
//    I18nModule, which reads the interface language from it;
//  - finish (destructor): the run is counted and General.xml saved, then
//    I18nModule is freed, then ProgramConfig.
// The finish runs on every ordinary way out of main (a failed requisite or an
// escaped exception included), so each run is counted once.
//
// A damaged settings file, or a failure to save it, is reported once as one
// line on Messages (standard error by default), in the interface language:
// both reports are made while I18nModule exists.
class TSharedModules
{
public:
  // Arguments: the command-line arguments after the program name.
  explicit TSharedModules(const QStringList& Arguments, std::FILE* Messages = stderr);
  ~TSharedModules();
  TSharedModules(const TSharedModules&) = delete;
  TSharedModules& operator=(const TSharedModules&) = delete;

private:
  void Report(const QString& Message);

  std::FILE* FMessages;
};

} // namespace Vantaro::Shared
