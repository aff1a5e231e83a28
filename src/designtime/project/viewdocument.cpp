/*
 * Turns one view, frame or dialog into the bytes of its view file and back, and offers its values
 * to the inspectors. Loading goes from file to bytes to a checked XML tree and only then into the
 * members, so a file refused by those checks changes nothing. Saving builds a new tree from the
 * members and commits its bytes through a save transaction. One event table drives publishing,
 * writing and reading alike. The stored size goes into the file, the layout size is the surface's,
 * and the two may differ.
 */
#include "designtime/project/viewdocument.h"

#include "designtime/controls/controlbase.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/filesavetransaction.h"
#include "designtime/project/viewxml.h"
#include "designtime/project/xmlio.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QFile>
#include <cstring>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

using X = TXmlIO;

// Used in three places that must agree: a new document starts with it, saving leaves out a value
// equal to it, and loading puts it back when the element is absent. With another value here,
// dialogs saved without DialogSize would change size when read.
const QString DefaultDialogSize = QStringLiteral("xl");
const QString DefaultDialogFullscreen = QStringLiteral("none");

} // namespace OWN
} // namespace

// Stored and layout size start out equal, so setting the same width or height again raises no
// layout notice.
TViewDocument::TViewDocument(const QString& Name, int Width, int Height, bool IsFrame, bool IsDialog)
    : FName(Name), FIsFrame(IsFrame), FIsDialog(IsDialog), FFrameWidth(Width), FFrameHeight(Height),
      FLayoutWidth(Width), FLayoutHeight(Height)
{
  Size.SetValue(OWN::DefaultDialogSize);
  Fullscreen.SetValue(OWN::DefaultDialogFullscreen);
}

// The property table is built once, on the first call, and shared by all documents. Its entries
// therefore reach values through member pointers and the object passed in, never through one
// particular document.
const TClassInfo& TViewDocument::StaticClassInfo()
{
  using C = TViewDocument;
  const QString& Designtime = PropertyCategory::Designtime;
  static const TClassInfo Info("TViewDocument", nullptr, [&Designtime] {
    // Name is wired by hand because its setter has to go through SetPublishedName, which may hand
    // the rename to the app; a plain member entry would change FName alone.
    TPropertyInfo Name{QStringLiteral("Name"), QStringLiteral("TComponentName"), TPropertyKind::Text,
                       Designtime, {}, {}, {}, {}};
    Name.Get = [](const TPublishedObject& O) { return QVariant(Published::As<C>(O).Name()); };
    Name.Set = [](TPublishedObject& O, const QVariant& V) { Published::As<C>(O).SetPublishedName(V.toString()); };
    // FrameWidth and FrameHeight are published with their setters, so an edit in an inspector also
    // resizes the surface.
    QList<TPropertyInfo> Properties = {
      Name,
      Published::Text<C>("Classes", "TStringProperty", Designtime, &C::Classes),
      Published::Integer<C>("FrameWidth", Designtime, &C::FrameWidth, &C::SetFrameWidth),
      Published::Integer<C>("FrameHeight", Designtime, &C::FrameHeight, &C::SetFrameHeight),
      Published::List<C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", Designtime, &C::Size),
      Published::List<C, TDialogFullscreenProperty>("Fullscreen", "TDialogFullscreenProperty", Designtime,
                                                    &C::Fullscreen),
      Published::List<C, TInAnimationProperty>("InAnimation", "TInAnimationProperty", Designtime, &C::InAnimation),
      Published::List<C, TOutAnimationProperty>("OutAnimation", "TOutAnimationProperty", Designtime,
                                                &C::OutAnimation),
      Published::Text<C>("TransitionName", "TStringProperty", Designtime, &C::TransitionName),
      Published::List<C, TTransitionModeProperty>("TransitionMode", "TTransitionModeProperty", Designtime,
                                                  &C::TransitionMode),
    };
    // The events in their published order (the file has its own).
    for (const char* Event : {"EventOnShow", "EventOnHide", "EventOnCreated", "EventOnClick", "EventOnDblClick",
                              "EventOnSwipeRight", "EventOnSwipeLeft", "EventOnMouseUp", "EventOnMouseMove",
                              "EventOnMouseDown", "EventOnMouseEnter", "EventOnMouseLeave", "EventOnContextMenu"})
      for (const TEventInfo& Info : Events())
        if (std::strcmp(Info.Property, Event) == 0)
          Properties.append(Published::Event<C>(Info.Property, Info.Member));
    // An event named in the list above but absent from Events() is passed over without an error,
    // and one missing from the list is not published. A new event has to be entered in both.
    return Properties;
  }());
  return Info;
}

// AppModuleRef alone is not enough for an app rename: the document must also be found in
// ViewsList. Otherwise only the stored name changes and no file is touched.
void TViewDocument::SetPublishedName(const QString& Value)
{
  // A view of an app is renamed by its app: the file, the cache and the
  // notice go with the name.
  if (AppModuleRef && AppModuleRef->ViewsList().IndexOf(this) >= 0)
    AppModuleRef->RenameView(this, Value);
  else
    SetName(Value);
}

void TViewDocument::FillPropsInspectors(IPropsInspector& Inspector)
{
  // These are published names, so each must match an entry of StaticClassInfo letter for letter.
  QStringList Props;
  if (FIsFrame)
    Props = {QStringLiteral("Name"), QStringLiteral("FrameWidth"), QStringLiteral("FrameHeight")};
  else if (FIsDialog)
    Props = {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Fullscreen"), QStringLiteral("Classes")};
  else
    Props = {QStringLiteral("Name"),          QStringLiteral("Classes"),        QStringLiteral("InAnimation"),
             QStringLiteral("OutAnimation"),  QStringLiteral("TransitionName"), QStringLiteral("TransitionMode")};
  Inspector.AddInspectorProps(PropertyCategory::Designtime, *this, Props);
}

void TViewDocument::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  if (FIsFrame)
    return;
  // The container's categories with a text category of their own, without
  // the animations, the z-order and the line height.
  static const TControlBase::TStyleCategories Categories = [] {
    // Built on the first call and kept, so the container's categories are taken over as they stand
    // at that moment.
    TControlBase::TStyleCategories Result;
    for (const auto& Category : TControlBase::ContainerStyleCategories()) {
      if (Category.first == QLatin1String("Animation"))
        continue;
      QStringList Props = Category.second;
      Props.removeAll(QStringLiteral("ZIndex"));
      Props.removeAll(QStringLiteral("LineHeight"));
      Result.append({Category.first, Props});
      // Text comes directly after Font; its place hangs on the container list having a category of
      // that name.
      if (Category.first == QLatin1String("Font"))
        Result.append({QStringLiteral("Text"), {QStringLiteral("TextAlign")}});
    }
    return Result;
  }();
  TControlBase::AddStyleCategories(Inspectors, Categories, NormalStyle, HoverStyle, FocusStyle);
}

// The order here is the order of the event elements in the file, since saving walks this list.
// Element is part of the file format: after a change to it, handlers stored under the old element
// name are no longer found.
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
  // Stored before the comparison because the two widths can differ. A view laid out 1280 wide
  // whose file says 200 takes 1280 as its stored width here, yet the surface stays as it is and no
  // notice goes out.
  FFrameWidth = Value;
  if (FLayoutWidth == Value)
    return;
  FLayoutWidth = Value;
  if (OnLayoutChange)
    OnLayoutChange(this);
}

// Works as SetFrameWidth does, with a notice of its own: changing both sizes raises two, and the
// handler of the first sees the new width with the old height.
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

// The name is joined to the views folder as it stands, so "../home" would lead out of it. Both
// slashes are refused on every platform; dots inside a name are allowed, so "home.v2" gives
// "home.v2.xml".
bool TViewDocument::IsValidFileName(const QString& Name)
{
  return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) &&
         !Name.contains(QChar(0)) && Name != QLatin1String(".") && Name != QLatin1String("..");
}

// The folder path is expected to end with its separator, since the name is appended directly to
// it.
QString TViewDocument::FilePath() const
{
  if (!AppModuleRef || AppModuleRef->ProjectViewsDirPath().isEmpty() || !IsValidFileName(FName))
    return QString();
  return AppModuleRef->ProjectViewsDirPath() + FName + QLatin1String(".xml");
}

QByteArray TViewDocument::SaveToBytes(qint64* Dropped) const
{
  pugi::xml_document Doc;
  pugi::xml_node Root = OWN::X::NewDocument(Doc, "Vantaro");
  pugi::xml_node View = OWN::X::AddElement(Root, "View");

  // The stored size is written, not the layout size: a view shown at the app's size keeps the size
  // its file had.
  OWN::X::WriteText(View, "Name", FName);
  OWN::X::WriteInteger(View, "Width", FFrameWidth);
  OWN::X::WriteInteger(View, "Height", FFrameHeight);
  // Written only when true, as an absent element reads back as false.
  if (FIsFrame)
    OWN::X::WriteBoolean(View, "IsFrame", true);
  if (FIsDialog) {
    OWN::X::WriteBoolean(View, "IsDialog", true);
    OWN::X::WriteTextIfNot(View, "DialogSize", Size.Value(), OWN::DefaultDialogSize);
    OWN::X::WriteTextIfNot(View, "DialogFullscreen", Fullscreen.Value(), OWN::DefaultDialogFullscreen);
  }
  if (!FIsFrame) {
    OWN::X::WriteTextIfNotEmpty(View, "Classes", Classes);
    OWN::X::WriteTextIfNotEmpty(View, "NormalStyle", NormalStyle.GetAsString());
    OWN::X::WriteTextIfNotEmpty(View, "HoverStyle", HoverStyle.GetAsString());
    OWN::X::WriteTextIfNotEmpty(View, "FocusStyle", FocusStyle.GetAsString());
  }
  if (IsView()) {
    OWN::X::WriteTextIfNotEmpty(View, "InAnimation", InAnimation.Value());
    OWN::X::WriteTextIfNotEmpty(View, "OutAnimation", OutAnimation.Value());
    OWN::X::WriteTextIfNotEmpty(View, "TransitionName", TransitionName);
    OWN::X::WriteTextIfNotEmpty(View, "TransitionMode", TransitionMode.Value());
  }
  // Events are written for all three kinds, empty ones left out.
  for (const TEventInfo& Event : Events())
    OWN::X::WriteCDataIfNotEmpty(View, Event.Element, this->*Event.Member);
  Controls.SaveToXML(View);
  // Comments go back last, when the elements they stood among have been written to the tree.
  FComments.Restore(Doc);
  return TViewXml::SaveToBytes(Doc, Dropped);
}

// An empty path ends the call silently, and characters dropped from the text are not reported, as
// no counter is passed. IsModified is not cleared here; that is left to the caller.
void TViewDocument::SaveToXML() const
{
  const QString Path = FilePath();
  if (Path.isEmpty())
    return;
  TFileSaveTransaction Save;
  Save.Add(Path, SaveToBytes());
  Save.Commit();
}

void TViewDocument::LoadFromXML(bool WithName, QByteArray* ReadBytes)
{
  // FilePath() gives an empty string for both of these cases; they are tested separately here so
  // that each gets its own exception type and message.
  if (!AppModuleRef || AppModuleRef->ProjectViewsDirPath().isEmpty())
    throw Shared::EFileError(
      Shared::Format(Shared::Translate(QStringLiteral("The view \"%s\" has no view file: the app was never saved.")), {FName}));
  if (!IsValidFileName(FName))
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("\"%s\" is not a valid view name: it cannot name a view file.")), {FName}));
  const QString Path = AppModuleRef->ProjectViewsDirPath() + FName + QLatin1String(".xml");
  // Only a regular file of a sane size, as the compiler reads it: a link
  // to a device would be read without end, a named pipe would wait for ever.
  QByteArray Bytes;
  QString Reason;
  if (!Shared::TSysUtils::ReadRegularFile(Path, Shared::TSysUtils::MaxProjectFileSize, Bytes, Reason))
    throw Shared::EFileError(Shared::Format(Shared::Translate(QStringLiteral("The view file \"%s\" cannot be read. %s")),
                                    {Path, Reason}));
  LoadFromBytes(Bytes, Path, WithName);
  // Handed over only after the load succeeded, so a refused file leaves the caller's earlier bytes
  // in place.
  if (ReadBytes)
    *ReadBytes = Bytes;
}

void TViewDocument::LoadFromBytes(const QByteArray& Bytes, const QString& SourceName, bool WithName)
{
  pugi::xml_document Doc;
  QString Error;
  if (!OWN::X::LoadFromBytes(Doc, Bytes, &Error))
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("The view file \"%s\" is damaged: %s")), {SourceName, Error}));
  // Located as the compiler locates it; a second view or root would be lost
  // at the next save, so such a file is refused as damaged.
  QString Problem;
  const pugi::xml_node View = Shared::TCompilerXml::ViewElement(Doc, Problem);
  if (!Problem.isEmpty())
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("The view file \"%s\" is damaged: %s")), {SourceName, Problem}));
  // Well-formed XML with no problem reported can still hold no view element, which gets a message
  // of its own.
  if (!View)
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("The file \"%s\" is not a view file: it holds no view.")), {SourceName}));
  // Checked ahead of ReadView, which overwrites the members. Without WithName the stored name is
  // neither checked nor taken: home.xml holding the name "login" stays "home", while with WithName
  // it becomes "login" and saves to login.xml.
  if (WithName) {
    // The document writes its next file under this name: it must stay a
    // file of the views folder.
    const QString StoredName = OWN::X::ReadText(View, "Name", QStringLiteral("View"));
    if (!IsValidFileName(StoredName))
      throw Shared::EXmlError(
        Shared::Format(Shared::Translate(QStringLiteral("The view file \"%s\" names its view \"%s\", which cannot name a view file.")),
               {SourceName, StoredName}));
  }
  ReadView(View, WithName);
  // Control elements are marked out because the controls keep their own comments; collected here
  // as well, those would be written twice.
  FComments.Collect(Doc, [](const pugi::xml_node& Element) { return std::strcmp(Element.name(), "Control") == 0; });
}

// Overwrites the members one by one, an absent element giving its default, so reading again into a
// used document does not keep old values. The kind is not taken from the file.
void TViewDocument::ReadView(const pugi::xml_node& View, bool WithName)
{
  if (WithName)
    FName = OWN::X::ReadText(View, "Name", QStringLiteral("View"));
  if (FIsDialog) {
    Size.SetValue(OWN::X::ReadText(View, "DialogSize", OWN::DefaultDialogSize));
    Fullscreen.SetValue(OWN::X::ReadText(View, "DialogFullscreen", OWN::DefaultDialogFullscreen));
  }
  Classes = OWN::X::ReadText(View, "Classes");
  FFrameWidth = OWN::X::ReadInteger(View, "Width", 200);
  FFrameHeight = OWN::X::ReadInteger(View, "Height", 200);
  NormalStyle.SetFromString(OWN::X::ReadText(View, "NormalStyle"));
  HoverStyle.SetFromString(OWN::X::ReadText(View, "HoverStyle"));
  FocusStyle.SetFromString(OWN::X::ReadText(View, "FocusStyle"));
  // A frame shows the size stored in its file; a view or a dialog shows the
  // app's size and keeps the stored one only for the next save.
  if (OWN::X::ReadBoolean(View, "IsFrame", false)) {
    // Compared before the layout is overwritten. A frame laid out 300 x 200 whose file says 400 x
    // 200 raises one notice for both sizes; it goes out before the controls are read, so a handler
    // still finds the previous ones.
    const bool Changed = FLayoutWidth != FFrameWidth || FLayoutHeight != FFrameHeight;
    FLayoutWidth = FFrameWidth;
    FLayoutHeight = FFrameHeight;
    if (Changed && OnLayoutChange)
      OnLayoutChange(this);
  }
  InAnimation.SetValue(OWN::X::ReadText(View, "InAnimation"));
  OutAnimation.SetValue(OWN::X::ReadText(View, "OutAnimation"));
  TransitionName = OWN::X::ReadText(View, "TransitionName");
  TransitionMode.SetValue(OWN::X::ReadText(View, "TransitionMode"));
  for (const TEventInfo& Event : Events())
    this->*Event.Member = OWN::X::ReadCData(View, Event.Element);
  // App and rectangle must be set before the controls are read, and the rectangle after the layout
  // size is settled above. A view laid out 1280 x 800 with 200 x 200 in its file hands over 1280 x
  // 800.
  Controls.AppModuleRef = AppModuleRef;
  Controls.ViewRect = QRect(0, 0, FLayoutWidth, FLayoutHeight);
  Controls.LoadFromXML(View.child("Controls"));
}

} // namespace Vantaro::Designtime
