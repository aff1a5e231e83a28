#pragma once

#include <QString>

namespace Vantaro::Shared {

class TOutputDoor;

// Minifies one generated script or style sheet of a compile's output with
// the minifier shipped in the program folder (TProgramPaths::GetAppMinimizerPath).
// Stateless.
class TCodeMinimizer
{
public:
  TCodeMinimizer() = delete;

  // Replaces the output file at Path (a .css file is read as a style sheet,
  // any other as JavaScript; UTF-8 in and out) by its minified form. The
  // file is read and written through Door, as every output file of a
  // compile: the minifier only filters the bytes, so a link put at the file
  // or on its way is refused naming it, and the file is replaced, never
  // written in place (another name of it keeps its bytes). Returns the
  // empty text on success; otherwise the text to show the user: the door's
  // refusal, the minifier's own output when it reports an error, or a
  // message saying it could not be started, ended abnormally, or the file
  // could not be read or written. On failure the file is left as it was.
  static QString MinimizeFile(TOutputDoor& Door, const QString& Path);
};

} // namespace Vantaro::Shared
