#include "designtime/controls/plugincontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/apppluginsmodule.h"
#include "shared/controltypes.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"

#include <cstring>

namespace Vantaro::Designtime {

using Shared::TAppPluginComponent;
using Shared::TPluginCompProp;
using X = TXmlIO;

namespace {
namespace OWN {

int IndexOfKey(const QList<QPair<QString, QString>>& Pairs, const QString& Key)
{
  for (int I = 0; I < Pairs.size(); ++I)
    if (Pairs[I].first == Key)
      return I;
  return -1;
}

void StorePair(QList<QPair<QString, QString>>& Pairs, const QString& Key, const QString& Value)
{
  const int Index = IndexOfKey(Pairs, Key);
  if (Index >= 0)
    Pairs[Index].second = Value;
  else
    Pairs.append({Key, Value});
}

const TPluginCompProp* PropByInsertName(const TAppPluginComponent& Component, const QString& InsertName)
{
  for (const TPluginCompProp& Prop : Component.Properties)
    if (Prop.InsertName == InsertName)
      return &Prop;
  return nullptr;
}

// Delphi-style Boolean text: "true"/"false" in any case, or a number
// (non-zero true); anything else false.
bool TextToBoolean(const QString& Value)
{
  const QString Text = Value.trimmed();
  if (Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (Text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  bool Ok = false;
  const double Number = Text.toDouble(&Ok);
  return Ok && Number != 0;
}

const QStringList FixedNames = {QStringLiteral("Name"), QStringLiteral("Top"), QStringLiteral("Left"),
                                QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Locked")};

// The element names of the component-independent items, in element order.
const char* const IndependentNames[] = {"Name",    "Top",         "Left",       "Width",     "Height",
                                        "Locked",  "Classes",     "NormalStyle", "HoverStyle", "FocusStyle"};

// Sets the text of Element's child Item, creating it after the items that
// precede it (or after ID, or first) when absent; an empty Text removes it
// unless Always.
void UpdateItem(pugi::xml_node Element, const char* Item, const QString& Text, bool Always)
{
  pugi::xml_node Child = Element.child(Item);
  if (Text.isEmpty() && !Always) {
    if (Child)
      Element.remove_child(Child);
    return;
  }
  if (!Child) {
    pugi::xml_node After = Element.child("ID");
    for (const char* Earlier : IndependentNames) {
      if (std::strcmp(Earlier, Item) == 0)
        break;
      if (pugi::xml_node Found = Element.child(Earlier))
        After = Found;
    }
    Child = After ? Element.insert_child_after(pugi::node_element, After) : Element.prepend_child(pugi::node_element);
    Child.set_name(Item);
  }
  while (Child.first_child())
    Child.remove_child(Child.first_child());
  if (!Text.isEmpty())
    Child.append_child(pugi::node_pcdata).set_value(Text.toUtf8().constData());
}

} // namespace OWN
} // namespace

// ---- TPluginControl ---------------------------------------------------------------------

TPluginControl::TPluginControl(const QRect& ViewRect, const QString& ID, qint32 Role, bool Visual)
    : TControlBase(ViewRect), FID(ID), FVisual(Visual)
{
  SetRole(Role);
  SetLocked(false);
  TControlLook& Look = LookRef();
  Look.Caption.clear();
  Look.FontSize = 10;
  Look.Margin = 10;
  Look.Spacing = 10;
  Look.WordWrap = true;
  Look.Transparent = false;
  Look.GlyphCentered = true;
  Look.CaptionLayout = TLookVertical::Center;
  // The colours come from the component definition, not the window style;
  // until a component is known the box has none.
  Look.FontColor = Shared::clNone;
  Look.FaceFromColor = Shared::clNone;
  Look.FaceToColor = Shared::clNone;
  if (!FID.isEmpty())
    ApplyComponentLook(*ComponentOrRaise());
}

TPluginControl::~TPluginControl() = default;

QString TPluginControl::MissingComponentMessage()
{
  return Shared::Translate(QStringLiteral("We cannot locate the plugin component by the provided ID"));
}

Shared::TAppPluginsModule* TPluginControl::Catalogue()
{
  return Shared::AppPluginsModule;
}

TAppPluginComponent* TPluginControl::Component() const
{
  if (FID.isEmpty() || !Catalogue())
    return nullptr;
  return Catalogue()->GetPluginComponentByID(FID);
}

TAppPluginComponent* TPluginControl::ComponentOrRaise() const
{
  TAppPluginComponent* Found = Component();
  if (!Found)
    throw Shared::ENotFoundError(MissingComponentMessage());
  return Found;
}

void TPluginControl::ApplyComponentLook(const TAppPluginComponent& Component)
{
  TControlLook& Look = LookRef();
  Look.ImageIndex = Component.ImageIndex;
  Look.FaceToColor = Shared::TGraphicUtils::HtmlToColor(Component.DegradeToColor, Shared::clNone);
  Look.FaceFromColor = Shared::TGraphicUtils::HtmlToColor(Component.DegradeFromColor, Shared::clNone);
  Look.EndEllipsis = true;
  Look.CaptionAlignment = TLookHorizontal::Left;
  TControlBevel Bevel;
  Bevel.ShadowColor = Shared::TGraphicUtils::HtmlToColor(Component.BevelShadowColor, Shared::clNone);
  Bevel.HighlightColor = Shared::TGraphicUtils::HtmlToColor(Component.BevelHighlightColor, Shared::clNone);
  Look.Bevels = {Bevel};
  LookChanged();
}

// ---- Values by name ----------------------------------------------------------------------

QString TPluginControl::GetCompPropValue(const QString& Name) const
{
  const int Index = OWN::IndexOfKey(FProperties, Name);
  if (Index >= 0)
    return FProperties[Index].second;
  if (const TAppPluginComponent* Found = Component())
    return Found->GetPropDefaultValue(Name);
  return QString();
}

void TPluginControl::SetCompPropValue(const QString& Name, const QString& Value)
{
  bool Ok = false;
  if (Name == QLatin1String("Name")) {
    SetName(Value);
  } else if (Name == QLatin1String("Top") || Name == QLatin1String("Left") || Name == QLatin1String("Width") ||
             Name == QLatin1String("Height")) {
    const qint32 Number = Value.trimmed().toInt(&Ok, 10);
    if (Ok) {
      if (Name == QLatin1String("Top"))
        SetTop(Number);
      else if (Name == QLatin1String("Left"))
        SetLeft(Number);
      else if (Name == QLatin1String("Width"))
        SetWidth(Number);
      else
        SetHeight(Number);
    }
  } else if (Name == QLatin1String("Locked")) {
    SetLocked(OWN::TextToBoolean(Value));
  } else if (Name == QLatin1String("Classes") && FVisual) {
    SetClassesText(Value);
  } else {
    OWN::StorePair(FProperties, Name, Value);
  }
  LookChanged();
}

void TPluginControl::GetCompEventsNames(QStringList& EventsNames) const
{
  EventsNames.clear();
  if (const TAppPluginComponent* Found = Component())
    for (const Shared::TPluginCompEvent& Event : Found->Events)
      EventsNames.append(Event.Name);
}

QString TPluginControl::GetCompEventCode(const QString& Name) const
{
  const int Index = OWN::IndexOfKey(FEvents, Name);
  return Index >= 0 ? FEvents[Index].second : QString();
}

void TPluginControl::SetCompEventCode(const QString& Name, const QString& Value)
{
  OWN::StorePair(FEvents, Name, Value);
}

QVariant TPluginControl::GetPropValue(const QString& Path) const
{
  if (TControlBase::HasProp(Path))
    return TControlBase::GetPropValue(Path);
  if (Path == QLatin1String("Locked"))
    return Locked();
  if (Path == QLatin1String("Classes") && FVisual)
    return ClassesText();
  if (!HasProp(Path))
    return QVariant();
  return GetCompPropValue(Path);
}

bool TPluginControl::SetPropValue(const QString& Path, const QVariant& Value)
{
  if (Path.contains(QLatin1Char('.')))
    return TControlBase::SetPropValue(Path, Value);
  if (!Value.canConvert<QString>())
    return false;
  SetCompPropValue(Path, Value.toString());
  return true;
}

bool TPluginControl::HasProp(const QString& Path) const
{
  if (TControlBase::HasProp(Path) || OWN::FixedNames.contains(Path) || (FVisual && Path == QLatin1String("Classes")))
    return true;
  if (OWN::IndexOfKey(FProperties, Path) >= 0)
    return true;
  if (const TAppPluginComponent* Found = Component())
    for (const TPluginCompProp& Prop : Found->Properties)
      if (Prop.Name == Path)
        return true;
  return false;
}

// ---- Translations -------------------------------------------------------------------------

void TPluginControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties.clear();
  if (const TAppPluginComponent* Found = Component())
    for (const TPluginCompProp& Prop : Found->Properties)
      if (Prop.Translatable)
        Properties.append(Prop.InsertName);
}

QString TPluginControl::GetTranslatablePropValue(const QString& PropInsertName) const
{
  const TAppPluginComponent* Found = Component();
  if (!Found)
    return QString();
  const TPluginCompProp* Prop = OWN::PropByInsertName(*Found, PropInsertName);
  if (!Prop)
    return QString();
  const QString Name = Found->GetPropNameFromPropInsertName(PropInsertName);
  const int Index = OWN::IndexOfKey(FProperties, Name);
  const QString Value = Index >= 0 ? FProperties[Index].second : Prop->DefaultValue;
  // The kind is compared exactly here: "String" passes its value unchanged.
  const QString& Kind = Prop->AType;
  if (Kind == QLatin1String("boolean"))
    return Value.toLower();
  if (Kind == QLatin1String("list") || Kind == QLatin1String("string") || Kind == QLatin1String("icon"))
    return ControlParts::JavascriptString(Value);
  if (Kind == QLatin1String("array"))
    return ControlParts::JavascriptArray(Value);
  return Value;
}

// ---- Property grid -------------------------------------------------------------------------

void TPluginControl::FillPropsInspectors(IPropsInspector& Inspector)
{
  const TAppPluginComponent* Found = ComponentOrRaise();
  const auto Row = [](const QString& Key, const QString& Value) {
    TGridRow Result;
    Result.Key = Key;
    Result.Value = Value;
    return Result;
  };
  const QStringList Booleans = {QStringLiteral("true"), QStringLiteral("false")};
  Inspector.AddGridRow(Row(QStringLiteral("Name"), Name()));
  Inspector.AddGridRow(Row(QStringLiteral("Top"), X::FormatInteger(Top())));
  Inspector.AddGridRow(Row(QStringLiteral("Left"), X::FormatInteger(Left())));
  Inspector.AddGridRow(Row(QStringLiteral("Width"), X::FormatInteger(Width())));
  Inspector.AddGridRow(Row(QStringLiteral("Height"), X::FormatInteger(Height())));
  TGridRow LockedRow = Row(QStringLiteral("Locked"), Locked() ? QStringLiteral("True") : QStringLiteral("False"));
  LockedRow.ReadOnly = true;
  LockedRow.EditStyle = TGridEditStyle::PickList;
  LockedRow.PickList = Booleans;
  Inspector.AddGridRow(LockedRow);
  if (FVisual)
    Inspector.AddGridRow(Row(QStringLiteral("Classes"), ClassesText()));
  for (const TPluginCompProp& Prop : Found->Properties) {
    if (Prop.RuntimeOnly)
      continue;
    TGridRow PropRow = Row(Prop.Name, GetCompPropValue(Prop.Name));
    PropRow.Kind = Prop.AType.toLower();
    if (PropRow.Kind == QLatin1String("boolean")) {
      PropRow.EditStyle = TGridEditStyle::PickList;
      PropRow.PickList = Booleans;
      PropRow.ReadOnly = true;
    } else if (PropRow.Kind == QLatin1String("list")) {
      PropRow.EditStyle = TGridEditStyle::PickList;
      for (QString Line : Prop.ListValue.split(QLatin1Char('\n'))) {
        if (Line.endsWith(QLatin1Char('\r')))
          Line.chop(1);
        PropRow.PickList.append(Line);
      }
      PropRow.ReadOnly = true;
    } else if (PropRow.Kind == QLatin1String("icon") || PropRow.Kind == QLatin1String("array") ||
               PropRow.Kind == QLatin1String("json") || PropRow.Kind == QLatin1String("color")) {
      PropRow.EditStyle = TGridEditStyle::Ellipsis;
      PropRow.ReadOnly = true;
    }
    Inspector.AddGridRow(PropRow);
  }
}

// ---- Element ---------------------------------------------------------------------------------

QList<QPair<const char*, QString>> TPluginControl::IndependentItems() const
{
  const QStringList Styles = StyleTexts();
  return {
    {"Name", Name()},
    {"Top", X::FormatInteger(Top())},
    {"Left", X::FormatInteger(Left())},
    {"Width", X::FormatInteger(Width())},
    {"Height", X::FormatInteger(Height())},
    {"Locked", Locked() ? QStringLiteral("1") : QString()},
    {"Classes", FVisual ? ClassesText() : QString()},
    {"NormalStyle", Styles.value(0)},
    {"HoverStyle", Styles.value(1)},
    {"FocusStyle", Styles.value(2)},
  };
}

void TPluginControl::WriteKeptElement(pugi::xml_node Parent) const
{
  pugi::xml_node Element = Parent.append_copy(FKept.document_element());
  const QList<QPair<const char*, QString>> Current = IndependentItems();
  for (int I = 0; I < Current.size(); ++I) {
    if (I < FKeptItems.size() && Current[I].second == FKeptItems[I].second)
      continue; // unchanged since the read: the element keeps its own text
    const bool Always = I < 5; // name, position and size are always written
    OWN::UpdateItem(Element, Current[I].first, Current[I].second, Always);
  }
}

void TPluginControl::SaveToXML(pugi::xml_node Parent) const
{
  const TAppPluginComponent* Found = Component();
  if (!Found) {
    // A plug-in that is not installed: what was read goes back as it was.
    if (HasKeptElement()) {
      WriteKeptElement(Parent);
      return;
    }
    // Checked before anything is appended, so Parent never gets half an element.
    throw Shared::ENotFoundError(MissingComponentMessage());
  }
  pugi::xml_node Element = X::AddElement(Parent, "Control");
  X::WriteAttribute(Element, "Role", X::FormatInteger(Role()));
  X::WriteText(Element, "ID", FID);
  SaveNameAndBounds(Element);
  if (Locked())
    X::WriteBoolean(Element, "Locked", true);
  if (FVisual)
    X::WriteTextIfNotEmpty(Element, "Classes", ClassesText());
  SaveStylesToXML(Element);

  pugi::xml_node Properties = X::AddElement(Element, "Properties");
  for (const TPluginCompProp& Prop : Found->Properties)
    X::WriteCData(Properties, Prop.Name.toUtf8().constData(), GetCompPropValue(Prop.Name));

  // The definition's order, not the order of editing, so that an unchanged
  // control writes the same bytes at every save; events the definition does
  // not declare follow in the order they were stored.
  pugi::xml_node Events = X::AddElement(Element, "Events");
  const auto WriteEvent = [&Events](const QString& Name, const QString& Code) {
    if (!X::Trim(Code).isEmpty())
      X::WriteCData(Events, Name.toUtf8().constData(), Code);
  };
  QStringList Declared;
  for (const Shared::TPluginCompEvent& Event : Found->Events) {
    if (Declared.contains(Event.Name))
      continue; // a definition naming an event twice still gets one element
    Declared.append(Event.Name);
    WriteEvent(Event.Name, GetCompEventCode(Event.Name));
  }
  for (const auto& Event : FEvents)
    if (!Declared.contains(Event.first))
      WriteEvent(Event.first, Event.second);

  QStringList Keys;
  for (const TPluginCompProp& Prop : Found->Properties)
    Keys.append(Prop.InsertName);
  SaveLanguagesToXML(Element, Keys);
}

void TPluginControl::LoadFromXML(const pugi::xml_node& Node, bool WithName)
{
  if (WithName)
    LoadNameAndBounds(Node, 200, 200);
  FID = X::ReadText(Node, "ID");
  SetLocked(X::ReadControlBoolean(Node, "Locked", false));
  if (FVisual)
    SetClassesText(X::ReadText(Node, "Classes"));
  LoadStylesFromXML(Node);

  const TAppPluginComponent* Found = Component();
  if (!Found) {
    // Keep everything the component would have read, to write it back.
    FKept.reset();
    FKept.append_copy(Node);
    FKeptItems = IndependentItems();
    // A paste names the control itself before this read (its place is the
    // element's): the element's own name is what its kept text says, so a
    // new name is written back at the next save.
    if (!WithName)
      FKeptItems[0].second = X::ReadText(Node, "Name");
    return;
  }
  FKept.reset();
  FKeptItems.clear();
  ApplyComponentLook(*Found);

  if (const pugi::xml_node Properties = Node.child("Properties"))
    for (const TPluginCompProp& Prop : Found->Properties)
      OWN::StorePair(FProperties, Prop.Name,
                X::ReadCData(Properties, Prop.Name.toUtf8().constData(), Prop.DefaultValue));
  if (const pugi::xml_node Events = Node.child("Events"))
    for (const Shared::TPluginCompEvent& Event : Found->Events)
      OWN::StorePair(FEvents, Event.Name, X::ReadCData(Events, Event.Name.toUtf8().constData()));
  QStringList Keys;
  for (const TPluginCompProp& Prop : Found->Properties)
    Keys.append(Prop.InsertName);
  // The component's definition decides what is read back, texts as well
  // as properties and events.
  LoadLanguagesFromXML(Node, Keys, true, false);
}

// ---- TPluginVisualControl --------------------------------------------------------------------

TPluginVisualControl::TPluginVisualControl(const QRect& ViewRect, const QString& ID)
    : TPluginControl(ViewRect, ID, Shared::ControlRole::PluginVisual, true)
{
}

const TClassInfo& TPluginVisualControl::StaticClassInfo()
{
  using C = TPluginVisualControl;
  // Nothing of its own is published (the grid shows the values); the
  // styles are listed for the style inspectors' by-name access.
  static const TClassInfo Info("TPluginVisualControl", &TControlBase::StaticClassInfo(),
                               {
                                 Published::Style<C>("NormalStyle", &C::NormalStyle),
                                 Published::Style<C>("HoverStyle", &C::HoverStyle),
                                 Published::Style<C>("FocusStyle", &C::FocusStyle),
                               });
  return Info;
}

const TControlBase::TStyleCategories& TPluginVisualControl::StyleCategories()
{
  static const TStyleCategories Categories = [] {
    TStyleCategories Result = ContainerStyleCategories();
    for (auto& Category : Result)
      Category.second.removeAll(QStringLiteral("LineHeight"));
    return Result;
  }();
  return Categories;
}

void TPluginVisualControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  AddStyleCategories(Inspectors, StyleCategories(), FNormalStyle, FHoverStyle, FFocusStyle);
}

void TPluginVisualControl::SaveStylesToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "NormalStyle", FNormalStyle.GetAsString());
  X::WriteTextIfNotEmpty(Element, "HoverStyle", FHoverStyle.GetAsString());
  X::WriteTextIfNotEmpty(Element, "FocusStyle", FFocusStyle.GetAsString());
}

QStringList TPluginVisualControl::StyleTexts() const
{
  return {FNormalStyle.GetAsString(), FHoverStyle.GetAsString(), FFocusStyle.GetAsString()};
}

void TPluginVisualControl::LoadStylesFromXML(const pugi::xml_node& Element)
{
  FNormalStyle.SetFromString(X::ReadText(Element, "NormalStyle"));
  FHoverStyle.SetFromString(X::ReadText(Element, "HoverStyle"));
  FFocusStyle.SetFromString(X::ReadText(Element, "FocusStyle"));
}

// ---- TPluginNonVisualControl -----------------------------------------------------------------

TPluginNonVisualControl::TPluginNonVisualControl(const QRect& ViewRect, const QString& ID)
    : TPluginControl(ViewRect, ID, Shared::ControlRole::PluginNonVisual, false)
{
}

const TClassInfo& TPluginNonVisualControl::StaticClassInfo()
{
  static const TClassInfo Info("TPluginNonVisualControl", &TControlBase::StaticClassInfo(), {});
  return Info;
}

void TPluginNonVisualControl::FillStyleInspectors(IStyleInspectors&) {}

} // namespace Vantaro::Designtime
