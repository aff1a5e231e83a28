#include "designtime/controls/controlcreation.h"

#include "designtime/controls/buttoncontrols.h"
#include "designtime/controls/checkcontrols.h"
#include "designtime/controls/commentcontrol.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/fileinputcontrol.h"
#include "designtime/controls/framecontrol.h"
#include "designtime/controls/imagecontrols.h"
#include "designtime/controls/labelcontrols.h"
#include "designtime/controls/listcontrols.h"
#include "designtime/controls/mediacontrols.h"
#include "designtime/controls/navbarcontrols.h"
#include "designtime/controls/nonvisualcomponents.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/progresscontrol.h"
#include "designtime/controls/rangecontrol.h"
#include "designtime/controls/tablecontrol.h"
#include "designtime/controls/textinputcontrols.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/controls/visualcontrol.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/xmlio.h"
#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/compilernames.h"
#include "shared/controltypes.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
namespace Role = Shared::ControlRole;
namespace IV = InsertValue;

bool TControlRoleDef::IsPlugin() const
{
  return Role == Role::PluginVisual || Role == Role::PluginNonVisual;
}

namespace {
namespace OWN {

using TGenerator = QString (TControlNames::*)();

TControlRoleDef Row(qint32 ControlRole, const char* Control, const char* ClassName, const char* NameBase,
                    TGenerator Generator, const char* DefaultName, qint32 Width, qint32 Height, bool Render,
                    unsigned InsertValues)
{
  TControlRoleDef Def;
  Def.Role = ControlRole;
  Def.Control = QLatin1String(Control);
  Def.ClassName = QLatin1String(ClassName);
  Def.NameBase = QLatin1String(NameBase);
  Def.NameGenerator = Generator;
  Def.DefaultName = QLatin1String(DefaultName);
  Def.DefaultWidth = Width;
  Def.DefaultHeight = Height;
  Def.RenderAfterXml = Render;
  Def.InsertValues = InsertValues;
  return Def;
}

QList<TControlRoleDef> BuildRoleTable()
{
  using N = TControlNames;
  QList<TControlRoleDef> T;
  // Role, control, class, name word, generator, name when "Name" is absent,
  // size when absent, look refreshed after a paste, values of an insertion.
  T << Row(Role::Container, "Container", "TContainerControl", "container", &N::GetNewContainerName, "", 200, 200,
           false, IV::DisplayName);
  T << Row(Role::Frame, "Frame", "TFrameControl", "frame", &N::GetNewFrameName, "frame1", 200, 50, true,
           IV::FrameView | IV::Render);
  // "html1", like the other words' first names, for a pasted Html control
  // that has no name.
  T << Row(Role::Html, "Html", "THtmlControl", "html", &N::GetNewHtmlName, "html1", 200, 200, true,
           IV::DisplayName);
  T << Row(Role::Progress, "Progress", "TProgressControl", "progress", &N::GetNewProgressName, "progress1", 200, 20,
           true, IV::CaptionName | IV::DisplayName);
  T << Row(Role::IFrame, "IFrame", "TIFrameControl", "iframe", &N::GetNewIFrameName, "iframe1", 250, 250, false,
           IV::DisplayName);
  T << Row(Role::Table, "Table", "TTableControl", "table", &N::GetNewTableName, "table1", 250, 250, false,
           IV::DisplayName);
  T << Row(Role::Image, "Image", "TImageControl", "image", &N::GetNewImageName, "image1", 200, 200, true,
           IV::DisplayBlank);
  T << Row(Role::Figure, "Figure", "TFigureControl", "figure", &N::GetNewFigureName, "figure1", 200, 200, true,
           IV::CaptionName | IV::DisplayBlank);
  T << Row(Role::Carousel, "Carousel", "TCarouselControl", "carousel", &N::GetNewCarouselName, "carousel1", 250, 250,
           true, IV::DisplayName);
  T << Row(Role::Label, "Label", "TLabelControl", "label", &N::GetNewLabelName, "label1", 200, 20, true,
           IV::TextName);
  T << Row(Role::Navbar, "Navbar", "TNavbarControl", "navbar", &N::GetNewNavbarName, "navbar1", 200, 200, true,
           IV::DisplayName);
  T << Row(Role::VideoPlayer, "VideoPlayer", "TVideoPlayerControl", "video", &N::GetNewVideoPlayerName, "player1",
           250, 250, true, IV::DisplayName);
  T << Row(Role::AudioPlayer, "AudioPlayer", "TAudioPlayerControl", "audio", &N::GetNewAudioPlayerName, "player1",
           250, 50, true, IV::DisplayName);
  T << Row(Role::Push, "Push", "TPushButtonControl", "button", &N::GetNewPushButtonName, "button1", 100, 40, true,
           IV::DisplayName | IV::TextName);
  T << Row(Role::Dropdown, "Dropdown", "TDropdownControl", "dropdown", &N::GetNewDropdownName, "dropdown1", 200, 40,
           true, IV::DisplayName | IV::TextName);
  T << Row(Role::ImagePush, "ImagePush", "TImagePushControl", "imgpush", &N::GetNewImagePushName, "imagePush1", 80,
           75, true, IV::DisplayBlank | IV::Render);
  const char* const TextInputs[] = {"Text", "Number", "Password", "Search", "Email",
                                    "Color", "Phone", "Date", "Time"};
  for (qint32 Index = 0; Index < 9; ++Index)
    T << Row(Role::Text + Index, TextInputs[Index], "TTextInputControl", "input", &N::GetNewTextInputName, "input1",
             200, 40, true, IV::ValueByInputRole);
  T << Row(Role::File, "File", "TFileInputControl", "file", &N::GetNewFileInputName, "file1", 200, 40, true,
           IV::DisplayName);
  T << Row(Role::Select, "Select", "TSelectInputControl", "select", &N::GetNewSelectInputName, "select1", 200, 40,
           true, IV::DisplayName);
  T << Row(Role::MultiSelect, "MultiSelect", "TMultiSelectInputControl", "select", &N::GetNewSelectInputName,
           "select1", 200, 40, true, IV::DisplayName);
  T << Row(Role::Textarea, "Textarea", "TTextareaInputControl", "textarea", &N::GetNewTextareaInputName, "textarea",
           200, 200, true, IV::ValueName);
  T << Row(Role::Checkbox, "Checkbox", "TCheckboxInputControl", "checkbox", &N::GetNewCheckboxInputName, "checkbox1",
           200, 20, true, IV::TextName);
  T << Row(Role::Switch, "Switch", "TSwitchInputControl", "switch", &N::GetNewSwitchInputName, "switch1", 200, 20,
           true, IV::TextName);
  T << Row(Role::Range, "Range", "TRangeInputControl", "range", &N::GetNewRangeInputName, "range1", 200, 20, true,
           IV::DisplayName);
  // A new radio button stands for a value of its own, its name: two
  // buttons of a group that both stood for the empty text were one choice.
  T << Row(Role::Radio, "Radio", "TRadioInputControl", "radio", &N::GetNewRadioInputName, "radio1", 200, 20, true,
           IV::DisplayName | IV::TextName | IV::ValueName);
  T << Row(Role::Http, "Http", "THttpClientControl", "http", &N::GetNewHttpClientName, "http1", 200, 50, false,
           IV::DisplayName);
  T << Row(Role::Timer, "Timer", "TTimerControl", "timer", &N::GetNewTimerName, "timer1", 200, 50, false,
           IV::DisplayName);
  T << Row(Role::Websocket, "Websocket", "TWebsocketControl", "websocket", &N::GetNewWebsocketName, "websocket1",
           200, 50, false, IV::DisplayName);
  T << Row(Role::Comment, "Comment", "TDesignerCommentControl", "comment", &N::GetNewDesignerCommentName, "comment1",
           500, 225, false, IV::DisplayName);
  T << Row(Role::PluginVisual, "PluginVisual", "TPluginVisualControl", "", nullptr, "", 200, 20, false,
           IV::DisplayName);
  T << Row(Role::PluginNonVisual, "PluginNonVisual", "TPluginNonVisualControl", "", nullptr, "", 200, 20, false,
           IV::DisplayName);
  return T;
}

// A plug-in control of component CompID; throws Shared::ENotFoundError
// for a component the catalogue does not know.
std::unique_ptr<TPluginControl> NewPluginControl(qint32 ControlRole, const QRect& ViewRect, const QString& CompID)
{
  if (ControlRole == Role::PluginVisual)
    return std::make_unique<TPluginVisualControl>(ViewRect, CompID);
  return std::make_unique<TPluginNonVisualControl>(ViewRect, CompID);
}

// The control of a role without a class of its own yet: its element is kept
// raw, so it is written back as it came.
std::unique_ptr<TControlBase> NewRawControl(qint32 ControlRole, const QRect& ViewRect,
                                            const pugi::xml_node& Element)
{
  if (Element)
    return std::make_unique<TRawControl>(ViewRect, ControlRole, Element);
  pugi::xml_document Document;
  pugi::xml_node Bare = Document.append_child("Control");
  X::WriteAttribute(Bare, "Role", X::FormatInteger(ControlRole));
  return std::make_unique<TRawControl>(ViewRect, ControlRole, Bare);
}

QString GenerateName(const TControlRoleDef& Def, TControlNames& Names, const QString& InsertName)
{
  if (Def.NameGenerator)
    return (Names.*Def.NameGenerator)();
  return Names.GetNewPluginControlName(InsertName);
}

} // namespace OWN
} // namespace

const QList<TControlRoleDef>& TControlCreation::RoleTable()
{
  static const QList<TControlRoleDef> Table = OWN::BuildRoleTable();
  return Table;
}

const TControlRoleDef* TControlCreation::FindRole(qint32 ControlRole)
{
  for (const TControlRoleDef& Def : RoleTable())
    if (Def.Role == ControlRole)
      return &Def;
  return nullptr;
}

bool TControlCreation::HasClass(qint32 ControlRole, const TControlFactory& Factory)
{
  return Factory.IsRegistered(ControlRole);
}

void TControlCreation::RegisterControlClasses(TControlFactory& Factory)
{
  const auto Add = [&Factory](qint32 ControlRole, auto Make) {
    Factory.Register(ControlRole, [Make](qint32, const QRect& ViewRect) -> std::unique_ptr<TControlBase> {
      return Make(ViewRect);
    });
  };
  Add(Role::Container, [](const QRect& R) { return std::make_unique<TContainerControl>(R); });
  Add(Role::PluginVisual, [](const QRect& R) { return std::make_unique<TPluginVisualControl>(R); });
  Add(Role::PluginNonVisual, [](const QRect& R) { return std::make_unique<TPluginNonVisualControl>(R); });
  Add(Role::Frame, [](const QRect& R) { return std::make_unique<TFrameControl>(R); });
  Add(Role::Html, [](const QRect& R) { return std::make_unique<THtmlControl>(R); });
  Add(Role::Label, [](const QRect& R) { return std::make_unique<TLabelControl>(R); });
  Add(Role::Push, [](const QRect& R) { return std::make_unique<TPushButtonControl>(R); });
  Add(Role::Dropdown, [](const QRect& R) { return std::make_unique<TDropdownControl>(R); });
  Add(Role::ImagePush, [](const QRect& R) { return std::make_unique<TImagePushControl>(R); });
  Add(Role::Progress, [](const QRect& R) { return std::make_unique<TProgressControl>(R); });
  Add(Role::IFrame, [](const QRect& R) { return std::make_unique<TIFrameControl>(R); });
  Add(Role::Table, [](const QRect& R) { return std::make_unique<TTableControl>(R); });
  Add(Role::Image, [](const QRect& R) { return std::make_unique<TImageControl>(R); });
  Add(Role::Figure, [](const QRect& R) { return std::make_unique<TFigureControl>(R); });
  Add(Role::Carousel, [](const QRect& R) { return std::make_unique<TCarouselControl>(R); });
  Add(Role::Navbar, [](const QRect& R) { return std::make_unique<TNavbarControl>(R); });
  Add(Role::VideoPlayer, [](const QRect& R) { return std::make_unique<TVideoPlayerControl>(R); });
  Add(Role::AudioPlayer, [](const QRect& R) { return std::make_unique<TAudioPlayerControl>(R); });
  // One class for the nine text inputs, made with the role it is asked for.
  for (qint32 InputRole = Role::Text; InputRole <= Role::Time; ++InputRole)
    Factory.Register(InputRole, [](qint32 ControlRole, const QRect& ViewRect) -> std::unique_ptr<TControlBase> {
      return std::make_unique<TTextInputControl>(ViewRect, ControlRole);
    });
  Add(Role::File, [](const QRect& R) { return std::make_unique<TFileInputControl>(R); });
  Add(Role::Select, [](const QRect& R) { return std::make_unique<TSelectInputControl>(R); });
  Add(Role::MultiSelect, [](const QRect& R) { return std::make_unique<TMultiSelectInputControl>(R); });
  Add(Role::Textarea, [](const QRect& R) { return std::make_unique<TTextareaInputControl>(R); });
  Add(Role::Checkbox, [](const QRect& R) { return std::make_unique<TCheckboxInputControl>(R); });
  Add(Role::Switch, [](const QRect& R) { return std::make_unique<TSwitchInputControl>(R); });
  Add(Role::Range, [](const QRect& R) { return std::make_unique<TRangeInputControl>(R); });
  Add(Role::Radio, [](const QRect& R) { return std::make_unique<TRadioInputControl>(R); });
  Add(Role::Http, [](const QRect& R) { return std::make_unique<THttpClientControl>(R); });
  Add(Role::Timer, [](const QRect& R) { return std::make_unique<TTimerControl>(R); });
  Add(Role::Websocket, [](const QRect& R) { return std::make_unique<TWebsocketControl>(R); });
  Add(Role::Comment, [](const QRect& R) { return std::make_unique<TDesignerCommentControl>(R); });
}

QStringList TControlCreation::NamesInUse(const TViewControls& Holder, const QString& ViewName)
{
  QStringList Names{ViewName};
  Names += Holder.ControlNames(true);
  // No control may bear the name of a view, frame or dialog of its app.
  if (const TAppModule* App = Holder.AppModuleRef)
    for (const auto& View : App->ViewsList())
      Names.append(View->Name());
  return Names;
}

namespace {
namespace OWN {

// A pasted control keeps the name its text gives it unless that name is
// taken where it lands: by a control of the view, or by a view, frame or
// dialog of the app (whose element the page would find by the same id).
bool PastedNameIsTaken(const TViewControls& Holder, const QString& Name)
{
  return Name.isEmpty() || Holder.GetControlByName(Name) ||
         (Holder.AppModuleRef && Holder.AppModuleRef->UnitNamedLike(Name));
}

} // namespace OWN
} // namespace

// ---- Reading a view file -------------------------------------------------------------

void TControlCreation::LoadViewControls(const pugi::xml_node& View, TViewControls& Holder,
                                        const TControlFactory& Factory)
{
  Holder.LoadFromXML(View.child("Controls"), &Factory);
}

// ---- The XML factory of a paste ---------------------------------------------------------

TControlBase* TControlCreation::AddControlFromXML(const pugi::xml_node& Element, TViewControls& Holder,
                                                  TContainerControl* Parent, TControlNames& Names,
                                                  const TControlFactory& Factory, TPasteMode Mode)
{
  // Text from outside never brings in what the program cannot read: it
  // would be saved into the view as it came, and a control the generated
  // app cannot have makes the compiler refuse the project.
  const bool KeepUnread = Mode != TPasteMode::Clipboard;
  qint32 ControlRole = 0;
  const TControlRoleDef* Def = TControlsXml::ReadRole(Element, ControlRole) ? FindRole(ControlRole) : nullptr;
  if (!Def)
    return KeepUnread ? AddRawControlFromXML(Element, Holder, Parent, Names) : nullptr;

  std::unique_ptr<TControlBase> Control;
  QString InsertName;
  QString DefaultName = Def->DefaultName;
  if (Def->IsPlugin()) {
    const QString ID = X::ReadText(Element, "ID");
    const Shared::TAppPluginComponent* Component =
      ID.isEmpty() || !TPluginControl::Catalogue() ? nullptr : TPluginControl::Catalogue()->GetPluginComponentByID(ID);
    if (Component) {
      Control = OWN::NewPluginControl(ControlRole, Holder.ViewRect, ID);
      InsertName = Component->InsertName;
    } else if (!KeepUnread) {
      if (ID.isEmpty())
        return nullptr;
      // Throws: the component is not installed.
      Control = OWN::NewPluginControl(ControlRole, Holder.ViewRect, ID);
    } else {
      // A plug-in that is not installed: the control keeps its element as
      // read (LoadFromXML below), as a view file's control of it does.
      Control = OWN::NewPluginControl(ControlRole, Holder.ViewRect, QString());
      InsertName = UnknownComponentNameBase();
    }
    DefaultName = InsertName;
  } else {
    Control = Factory.Create(ControlRole, Holder.ViewRect);
    if (!Control)
      Control = OWN::NewRawControl(ControlRole, Holder.ViewRect, Element);
  }

  // The name: the element's, unless that exact name is taken on the view.
  // An empty name could not name the control in the generated app, so an
  // empty "Name" counts as absent.
  QString ControlName;
  if (ControlRole != Role::Container || Mode == TPasteMode::Undo) {
    ControlName = X::ReadText(Element, "Name");
    if (ControlName.isEmpty())
      ControlName = DefaultName;
  }
  if (OWN::PastedNameIsTaken(Holder, ControlName))
    ControlName = OWN::GenerateName(*Def, Names, InsertName);
  // A name must be an identifier, by the rule the compiler reads names with;
  // generated names keep it unless a plug-in's insert name breaks it.
  if (!KeepUnread && !Shared::TCompilerNames::IsIdentifier(ControlName))
    throw Shared::EArgumentError(TControlNames::InvalidNameMessage(ControlName));
  Control->SetName(ControlName);
  Control->SetBounds(X::ReadInteger(Element, "Left", 10), X::ReadInteger(Element, "Top", 10),
                     X::ReadInteger(Element, "Width", Def->DefaultWidth),
                     X::ReadInteger(Element, "Height", Def->DefaultHeight));
  Control->SetDisplayText(X::ReadCData(Element, "Text", ControlName));
  Control->LoadFromXML(Element, false);

  // Components never live inside a container: a container does not write them.
  if (Shared::TControlTypes::IsNonVisualControl(ControlRole))
    Parent = nullptr;
  // An element its class would not write back whole (another class's values
  // under this role, a value given twice) comes back as it was, as the view
  // loader keeps it.
  if (!TControlsXml::ReadsWholeElement(*Control, Element, Factory))
    return AddRawControlFromXML(Element, Holder, Parent, Names);
  TControlBase* Added = Holder.AddControl(std::move(Control), Parent);
  if (Def->RenderAfterXml)
    if (auto* Visual = dynamic_cast<TVisualControl*>(Added))
      Visual->RenderHtml();
  return Added;
}

TControlBase* TControlCreation::AddRawControlFromXML(const pugi::xml_node& Element, TViewControls& Holder,
                                                     TContainerControl* Parent, TControlNames& Names)
{
  qint32 ControlRole = 0;
  if (!TControlsXml::ReadRole(Element, ControlRole))
    ControlRole = 0;
  auto Raw = std::make_unique<TRawControl>(Holder.ViewRect, ControlRole, Element);
  // Read as the element is (its own name and bounds), then named and placed
  // by the paste's rules; the element is written back with what changed.
  Raw->LoadFromXML(Element, true);
  QString ControlName = Raw->Name();
  if (OWN::PastedNameIsTaken(Holder, ControlName))
    ControlName = Names.GetNewPluginControlName(UnknownComponentNameBase());
  Raw->SetName(ControlName);
  Raw->SetDisplayText(ControlName);
  return Holder.AddControl(std::move(Raw), Parent);
}

QString TControlCreation::UnknownComponentNameBase()
{
  return QStringLiteral("control");
}

// ---- The insert factory ----------------------------------------------------------------

QString TControlCreation::InitialTextInputValue(qint32 InputRole, const QString& Name, const QDateTime& Now)
{
  switch (InputRole) {
  case Role::Number: return QStringLiteral("0");
  case Role::Color: return QStringLiteral("#ffffff");
  case Role::Phone: return QString();
  case Role::Date: return Now.date().toString(QStringLiteral("yyyy-MM-dd"));
  case Role::Time: return Now.time().toString(QStringLiteral("HH:mm"));
  default: return Name;
  }
}

std::unique_ptr<TControlBase> TControlCreation::NewControl(qint32 ControlRole, const QRect& ViewRect,
                                                           TControlNames& Names, const TInsertContext& Context,
                                                           const TControlFactory& Factory)
{
  const TControlRoleDef* Def = FindRole(ControlRole);
  if (!Def)
    return nullptr;

  // The frame control asks first which frame it shows.
  QString PickedFrame;
  if (Def->InsertValues & IV::FrameView) {
    QStringList FrameNames;
    if (Context.App)
      Context.App->GetFramesNames(FrameNames);
    if (FrameNames.isEmpty()) {
      if (Context.ShowMessage)
        Context.ShowMessage(Shared::Translate(
          QStringLiteral("There is no frames in this app. You can create one from the Menu -> App -> New frame")));
      return nullptr;
    }
    PickedFrame = FrameNames.first();
    if (Context.PickFrame && !Context.PickFrame(FrameNames, PickedFrame))
      return nullptr;
  }

  std::unique_ptr<TControlBase> Control;
  QString InsertName;
  if (Def->IsPlugin()) {
    if (Context.CompID.isEmpty())
      return nullptr;
    auto Plugin = OWN::NewPluginControl(ControlRole, ViewRect, Context.CompID);
    InsertName = Plugin->Component()->InsertName;
    Control = std::move(Plugin);
  } else {
    Control = Factory.Create(ControlRole, ViewRect);
    if (!Control)
      Control = OWN::NewRawControl(ControlRole, ViewRect, pugi::xml_node());
  }

  const QString ControlName = OWN::GenerateName(*Def, Names, InsertName);
  Control->SetName(ControlName);
  // Until something else is set, a box shows its control's name.
  Control->SetDisplayText(ControlName);

  const unsigned Values = Def->InsertValues;
  if (Values & IV::DisplayBlank)
    Control->SetDisplayText(QStringLiteral(" "));
  // The first values go through the published properties, so a class that
  // lacks one (a role still kept raw) simply does not take it.
  if (Values & IV::TextName)
    Control->SetPropValue(QStringLiteral("Text"), ControlName);
  if (Values & IV::CaptionName)
    Control->SetPropValue(QStringLiteral("Caption"), ControlName);
  if (Values & IV::ValueName)
    Control->SetPropValue(QStringLiteral("Value"), ControlName);
  if (Values & IV::ValueByInputRole) {
    const QDateTime Now = Context.Now.isValid() ? Context.Now : QDateTime::currentDateTime();
    Control->SetPropValue(QStringLiteral("Value"), InitialTextInputValue(ControlRole, ControlName, Now));
  }
  if (Values & IV::FrameView)
    Control->SetPropValue(QStringLiteral("FrameView"), PickedFrame);
  if (Values & IV::Render)
    if (auto* Visual = dynamic_cast<TVisualControl*>(Control.get()))
      Visual->RenderHtml();
  return Control;
}

} // namespace Vantaro::Designtime
