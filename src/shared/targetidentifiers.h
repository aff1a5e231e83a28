#pragma once

#include <QString>

namespace Vantaro::Shared {

// Which characters the target browser takes in identifiers, by its own
// Unicode (newer than the one of the compiler's script parser): tables
// written by tools/target-identifiers.mjs from the browser itself.
class TTargetIdentifiers
{
public:
  TTargetIdentifiers() = delete;

  // C may start an identifier.
  static bool IsStart(char32_t C);
  // C may stand in an identifier after its first character.
  static bool IsPart(char32_t C);
  // The browser the tables were read from ("Chromium <version>").
  static QString Source();
};

} // namespace Vantaro::Shared
