// The image (role 1007) and the figure (role 1008), an image with a caption.
// A picture of the project is published into the app's images folder and
// named by its app-relative reference; a web address stays as it is.

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

enum class TPicture { Image, Figure };

QString PictureScript(const pugi::xml_node& Node, const QString& Name, const QString& Url, const QString& ViewName,
                      bool IsFrame, bool IsDialog, TPicture Kind)
{
  using C = TControlsCompiler;
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddQuoted("url", Url);
  Object.AddClasses(C::ReadText(Node, "Classes"));
  if (Kind == TPicture::Figure)
    Object.AddQuoted("caption", C::ReadText(Node, "Caption"));
  Object.AddQuoted("description", C::ReadText(Node, "Description"));
  Object.AddQuoted("title", C::ReadText(Node, "Title"));
  Object.AddQuoted("imageFit", C::ReadText(Node, "ImageFit", QStringLiteral("cover")));
  Object.AddBoolean("hidden", C::ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", C::ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  Object.AddHandler(Node, "LoadEvent", "load");
  Object.AddHandler(Node, "ErrorEvent", "error");
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace OWN
} // namespace

QString TControlsCompiler::GetImageControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                 bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  return OWN::PictureScript(Node, Name, PublishControlImage(ReadText(Node, "Url")), ViewName, IsFrame, IsDialog,
                       OWN::TPicture::Image);
}

QString TControlsCompiler::GetFigureControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                  bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  return OWN::PictureScript(Node, Name, PublishControlImage(ReadText(Node, "Url")), ViewName, IsFrame, IsDialog,
                       OWN::TPicture::Figure);
}

} // namespace Vantaro::Shared
