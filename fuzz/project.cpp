// The project file (*.kov): the environment's app document reads it, and the
// compiler compiles it as the preview does.
#include "harness.h"

#include "designtime/project/appmodule.h"
#include "shared/exceptions.h"
#include "shared/sysutils.h"

#include <QDir>

using namespace Vantaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  // The bundled example's views beside it, so that a project listing them
  // reads them as well.
  static const QString Dir = []() -> QString {
    const QString Path = Fuzz::Sandbox() + QStringLiteral("project/");
    Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello/__project"), Path);
    QDir().mkpath(Path + QStringLiteral("__project/views"));
    return Path;
  }();
  const QString AppFile = Dir + QStringLiteral("App.kov");
  Fuzz::WriteFile(AppFile, Fuzz::Bytes(Data, Size));
  try {
    Designtime::TAppModule App;
    App.LoadFromFile(AppFile);
  } catch (const Shared::EVantaroError&) {
  }
  pugi::xml_document Document;
  if (Document.load_buffer(Data, Size) && Fuzz::NamesNoOutsideFile(Document))
    Fuzz::CompilePreview(AppFile);
  return 0;
}
