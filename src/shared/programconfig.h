#pragma once

#include <QString>

namespace Vantaro::Shared {

// Settings group GUI (interface language and look).
class TGUIConfig
{
public:
  QString Language = QStringLiteral("en-US");
  bool ShowHints = true;
  bool DarkTheme = false;
  int HintsDuration = 30;
};

// The settings tree of one run. (Skeleton: the full tree, General.xml and the
// run counting come with the settings work.)
class TProgramConfig
{
public:
  TGUIConfig GUI;
};

// The one settings object of the run; null while none exists.
extern TProgramConfig* ProgramConfig;

} // namespace Vantaro::Shared
