#include "designtime/project/viewdocument.h"

#include "designtime/project/appmodule.h"
#include "designtime/project/filesavetransaction.h"
#include "designtime/project/viewxml.h"
#include "designtime/project/xmlio.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QFile>
#include <cstring>

namespace Vantaro::Designtime {

using Shared::Format;
using Shared::Translate;

namespace {

using X = TXmlIO;

const QString DefaultDialogSize = QStringLiteral("xl");
const QString DefaultDialogFullscreen = QStringLiteral("none");

} // namespace

TViewDocument::TViewDocument(const QString& Name, int Width, int Height, bool IsFrame, bool IsDialog)
    : FName(Name), FIsFrame(IsFrame), FIsDialog(IsDialog), FFrameWidth(Width), FFrameHeight(Height),
      FLayoutWidth(Width), FLayoutHeight(Height)
{
  Size.SetValue(DefaultDialogSize);
  Fullscreen.SetValue(DefaultDialogFullscreen);
}

const QList<TViewDocument::TEventInfo>& TViewDocument::Events()
{
  static const QList<TEventInfo> List = {
    {"ShowEvent", "EventOnShow", &TViewDocument::EventOnShow},
    {"CreatedEvent", "EventOnCreated", &TViewDocument::EventOnCreated},
    {"HideEvent", "EventOnHide", &TViewDocument::EventOnHide},
    {"ClickEvent", "EventOnClick", &TViewDocument::EventOnClick},
    {"DblClickEvent", "EventOnDblClick", &TViewDocument::EventOnDblClick},
    {"MouseUpEvent", "EventOnMouseUp", &TViewDocument::EventOnMouseUp},
    {"MouseDownEvent", "EventOnMouseDown", &TViewDocument::EventOnMouseDown},
    {"MouseEnterEvent", "EventOnMouseEnter", &TViewDocument::EventOnMouseEnter},
    {"MouseLeaveEvent", "EventOnMouseLeave", &TViewDocument::EventOnMouseLeave},
    {"MouseMoveEvent", "EventOnMouseMove", &TViewDocument::EventOnMouseMove},
    {"ContextMenuEvent", "EventOnContextMenu", &TViewDocument::EventOnContextMenu},
    {"SwipeRightEvent", "EventOnSwipeRight", &TViewDocument::EventOnSwipeRight},
    {"SwipeLeftEvent", "EventOnSwipeLeft", &TViewDocument::EventOnSwipeLeft},
  };
  return List;
}

void TViewDocument::SetFrameWidth(int Value)
{
  FFrameWidth = Value;
  if (FLayoutWidth == Value)
    return;
  FLayoutWidth = Value;
  if (OnLayoutChange)
    OnLayoutChange(this);
}

void TViewDocument::SetFrameHeight(int Value)
{
  FFrameHeight = Value;
  if (FLayoutHeight == Value)
    return;
  FLayoutHeight = Value;
  if (OnLayoutChange)
    OnLayoutChange(this);
}

QStringList TViewDocument::ControlNames() const
{
  return Controls.ControlNames(false);
}

bool TViewDocument::IsValidFileName(const QString& Name)
{
  return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) &&
         !Name.contains(QChar(0)) && Name != QLatin1String(".") && Name != QLatin1String("..");
}

QString TViewDocument::FilePath() const
{
  if (!AppModuleRef || AppModuleRef->ProjectViewsDirPath().isEmpty() || !IsValidFileName(FName))
    return QString();
  return AppModuleRef->ProjectViewsDirPath() + FName + QLatin1String(".xml");
}

QByteArray TViewDocument::SaveToBytes() const
{
  pugi::xml_document Doc;
  pugi::xml_node Root = X::NewDocument(Doc, "Vantaro");
  pugi::xml_node View = X::AddElement(Root, "View");

  X::WriteText(View, "Name", FName);
  X::WriteInteger(View, "Width", FFrameWidth);
  X::WriteInteger(View, "Height", FFrameHeight);
  if (FIsFrame)
    X::WriteBoolean(View, "IsFrame", true);
  if (FIsDialog) {
    X::WriteBoolean(View, "IsDialog", true);
    X::WriteTextIfNot(View, "DialogSize", Size.Value(), DefaultDialogSize);
    X::WriteTextIfNot(View, "DialogFullscreen", Fullscreen.Value(), DefaultDialogFullscreen);
  }
  if (!FIsFrame) {
    X::WriteTextIfNotEmpty(View, "Classes", Classes);
    X::WriteTextIfNotEmpty(View, "NormalStyle", NormalStyle.GetAsString());
    X::WriteTextIfNotEmpty(View, "HoverStyle", HoverStyle.GetAsString());
    X::WriteTextIfNotEmpty(View, "FocusStyle", FocusStyle.GetAsString());
  }
  if (IsView()) {
    X::WriteTextIfNotEmpty(View, "InAnimation", InAnimation.Value());
    X::WriteTextIfNotEmpty(View, "OutAnimation", OutAnimation.Value());
    X::WriteTextIfNotEmpty(View, "TransitionName", TransitionName);
    X::WriteTextIfNotEmpty(View, "TransitionMode", TransitionMode.Value());
  }
  for (const TEventInfo& Event : Events())
    X::WriteCDataIfNotEmpty(View, Event.Element, this->*Event.Member);
  Controls.SaveToXML(View);
  return TViewXml::SaveToBytes(Doc);
}

void TViewDocument::SaveToXML() const
{
  const QString Path = FilePath();
  if (Path.isEmpty())
    return;
  TFileSaveTransaction Save;
  Save.Add(Path, SaveToBytes());
  Save.Commit();
}

void TViewDocument::LoadFromXML(bool WithName)
{
  if (!AppModuleRef || AppModuleRef->ProjectViewsDirPath().isEmpty())
    throw Shared::EFileError(
      Format(Translate(QStringLiteral("The view \"%s\" has no view file: the app was never saved.")), {FName}));
  if (!IsValidFileName(FName))
    throw Shared::EXmlError(
      Format(Translate(QStringLiteral("\"%s\" is not a valid view name: it cannot name a view file.")), {FName}));
  const QString Path = AppModuleRef->ProjectViewsDirPath() + FName + QLatin1String(".xml");
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly))
    throw Shared::EFileError(Format(Translate(QStringLiteral("The view file \"%s\" cannot be read. %s")),
                                    {Path, File.errorString()}));
  LoadFromBytes(File.readAll(), Path, WithName);
}

void TViewDocument::LoadFromBytes(const QByteArray& Bytes, const QString& SourceName, bool WithName)
{
  pugi::xml_document Doc;
  QString Error;
  if (!X::LoadFromBytes(Doc, Bytes, &Error))
    throw Shared::EXmlError(
      Format(Translate(QStringLiteral("The view file \"%s\" is damaged: %s")), {SourceName, Error}));
  const pugi::xml_node Root = Doc.document_element();
  const pugi::xml_node View =
    std::strcmp(Root.name(), "View") == 0 ? Root : Root.child("View");
  if (!View)
    throw Shared::EXmlError(
      Format(Translate(QStringLiteral("The file \"%s\" is not a view file: it holds no view.")), {SourceName}));
  if (WithName) {
    // The document writes its next file under this name: it must stay a
    // file of the views folder.
    const QString StoredName = X::ReadText(View, "Name", QStringLiteral("View"));
    if (!IsValidFileName(StoredName))
      throw Shared::EXmlError(
        Format(Translate(QStringLiteral("The view file \"%s\" names its view \"%s\", which cannot name a view file.")),
               {SourceName, StoredName}));
  }
  ReadView(View, WithName);
}

void TViewDocument::ReadView(const pugi::xml_node& View, bool WithName)
{
  if (WithName)
    FName = X::ReadText(View, "Name", QStringLiteral("View"));
  if (FIsDialog) {
    Size.SetValue(X::ReadText(View, "DialogSize", DefaultDialogSize));
    Fullscreen.SetValue(X::ReadText(View, "DialogFullscreen", DefaultDialogFullscreen));
  }
  Classes = X::ReadText(View, "Classes");
  FFrameWidth = X::ReadInteger(View, "Width", 200);
  FFrameHeight = X::ReadInteger(View, "Height", 200);
  NormalStyle.SetFromString(X::ReadText(View, "NormalStyle"));
  HoverStyle.SetFromString(X::ReadText(View, "HoverStyle"));
  FocusStyle.SetFromString(X::ReadText(View, "FocusStyle"));
  // A frame shows the size stored in its file; a view or a dialog shows the
  // app's size and keeps the stored one only for the next save.
  if (X::ReadBoolean(View, "IsFrame", false)) {
    const bool Changed = FLayoutWidth != FFrameWidth || FLayoutHeight != FFrameHeight;
    FLayoutWidth = FFrameWidth;
    FLayoutHeight = FFrameHeight;
    if (Changed && OnLayoutChange)
      OnLayoutChange(this);
  }
  InAnimation.SetValue(X::ReadText(View, "InAnimation"));
  OutAnimation.SetValue(X::ReadText(View, "OutAnimation"));
  TransitionName = X::ReadText(View, "TransitionName");
  TransitionMode.SetValue(X::ReadText(View, "TransitionMode"));
  for (const TEventInfo& Event : Events())
    this->*Event.Member = X::ReadCData(View, Event.Element);
  Controls.AppModuleRef = AppModuleRef;
  Controls.ViewRect = QRect(0, 0, FLayoutWidth, FLayoutHeight);
  Controls.LoadFromXML(View.child("Controls"));
}

} // namespace Vantaro::Designtime
