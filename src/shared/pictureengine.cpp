#include "shared/pictureengine.h"

#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QFileInfo>
#include <QLibrary>

// Defined by the picture functions (shared/pictures/): in the programs that
// hold them, the reference is theirs; in the others it stays null.
extern "C" {
extern const Vantaro::Shared::TPictureFunctions VantaroPictureFunctions __attribute__((weak));
}

namespace Vantaro::Shared {

namespace {
namespace OWN {

struct TLoaded
{
  const TPictureFunctions* Functions = nullptr;
  QString Problem;
};

const TLoaded& Loaded()
{
  static const TLoaded Found = [] {
    TLoaded Loaded;
    if (&VantaroPictureFunctions) {
      Loaded.Functions = &VantaroPictureFunctions;
      return Loaded;
    }
    const QString File = TProgramPaths::GetPictureLibraryFile();
    // Its references to the program resolve at once: a library that does
    // not fit the program is refused here, not at a call.
    static QLibrary Library(File);
    Library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    QString Reason;
    if (!QFileInfo(File).isFile()) {
      Reason = QStringLiteral("the file is missing");
    } else if (!Library.load()) {
      Reason = Library.errorString();
    } else {
      Loaded.Functions = static_cast<const TPictureFunctions*>(
          reinterpret_cast<const void*>(Library.resolve("VantaroPictureFunctions")));
      if (!Loaded.Functions)
        Reason = QStringLiteral("it holds no VantaroPictureFunctions");
    }
    if (!Loaded.Functions)
      Loaded.Problem = Format(QStringLiteral("The picture library \"%s\" could not be loaded: %s."), {File, Reason});
    return Loaded;
  }();
  return Found;
}

} // namespace OWN
} // namespace

const TPictureFunctions* TPictureEngine::Functions()
{
  return OWN::Loaded().Functions;
}

QString TPictureEngine::Problem()
{
  return OWN::Loaded().Problem;
}

} // namespace Vantaro::Shared
