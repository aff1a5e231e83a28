#pragma once

#include <QString>

namespace Vantaro::Shared {

// Minifies one generated script or style sheet in place with the minifier
// shipped in the program folder (TProgramPaths::GetAppMinimizerPath). Stateless.
class TCodeMinimizer
{
public:
  TCodeMinimizer() = delete;

  // Replaces the file at Path (a .css file is read as a style sheet, any
  // other as JavaScript; UTF-8 in and out) by its minified form. Returns the
  // empty text on success; otherwise the text to show the user: the
  // minifier's own output when it reports an error, or a message saying it
  // could not be started or ended abnormally. On failure the file is left as
  // it was.
  static QString MinimizeFile(const QString& Path);
};

} // namespace Vantaro::Shared
