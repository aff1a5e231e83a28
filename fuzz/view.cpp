// A view file (__project/views/<Name>.xml): the environment's view document
// reads it and writes it back, and the compiler compiles it as a view of a
// project.
#include "harness.h"

#include "designtime/project/viewdocument.h"
#include "shared/exceptions.h"

#include <QDir>

using namespace Vantaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static const QString Dir = []() -> QString {
    const QString Path = Fuzz::Sandbox() + QStringLiteral("view/");
    Fuzz::WriteFile(Path + QStringLiteral("App.kov"),
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vantaro><App><Name>Fuzz</Name>"
                    "<Views><View Name=\"Main\"/></Views><Frames><Frame Name=\"Bar\"/></Frames></App></Vantaro>\r\n");
    Fuzz::WriteFile(Path + QStringLiteral("__project/views/Bar.xml"),
                    "<Vantaro><View><Name>Bar</Name><IsFrame>1</IsFrame><Controls/></View></Vantaro>");
    return Path;
  }();
  const QByteArray Bytes = Fuzz::Bytes(Data, Size);
  try {
    Designtime::TViewDocument View(QStringLiteral("Main"), 320, 480, false, false);
    View.LoadFromBytes(Bytes, QStringLiteral("Main.xml"), true);
    View.SaveToBytes();
  } catch (const Shared::EVantaroError&) {
  }
  pugi::xml_document Document;
  if (Document.load_buffer(Data, Size) && Fuzz::NamesNoOutsideFile(Document)) {
    Fuzz::WriteFile(Dir + QStringLiteral("__project/views/Main.xml"), Bytes);
    // Compiled, not taken from the cache of the input before.
    QDir(Dir + QStringLiteral("__cache")).removeRecursively();
    Fuzz::CompilePreview(Dir + QStringLiteral("App.kov"));
  }
  return 0;
}
