#pragma once

// Pieces that the control-type units (buttons, labels, inputs, lists,
// range, checks, progress, table, navbar, iframe, images, media players,
// components, comment) share: their event tables, the JavaScript literals of
// their translatable values, real-number properties, style category sets and
// the one-pixel frame of their boxes. Header-only; nothing here holds state.

#include "designtime/controls/controlbase.h"
#include "designtime/controls/controllook.h"
#include "designtime/controls/propertyinfo.h"
#include "designtime/project/xmlio.h"
#include "shared/controltypes.h"
#include "shared/graphicutils.h"
#include "shared/strutils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>
#include <pugixml.hpp>

namespace Vantaro::Designtime::ControlParts {

// ---- Events ------------------------------------------------------------------------
// One event of a control type: its element ("ClickEvent") and the member
// holding its code. A class lists its events in the order it writes them,
// which is not always the order it publishes them.
template <class C>
struct TEventElement
{
  const char* Element;
  QString C::*Member;
};

// Each event's code, when not empty, as CDATA in its element.
template <class C>
void SaveEvents(pugi::xml_node Element, const C& Control, const QList<TEventElement<C>>& Events)
{
  for (const auto& Event : Events)
    TXmlIO::WriteCDataIfNotEmpty(Element, Event.Element, Control.*(Event.Member));
}

// Each event's code from the CDATA of its element; empty when absent.
template <class C>
void LoadEvents(const pugi::xml_node& Element, C& Control, const QList<TEventElement<C>>& Events)
{
  for (const auto& Event : Events)
    Control.*(Event.Member) = TXmlIO::ReadCData(Element, Event.Element);
}

// The eight mouse events most control types end their lists with, in the
// order they publish and write them.
template <class C>
const QList<TEventElement<C>>& MouseEvents()
{
  static const QList<TEventElement<C>> Events = {
    {"ClickEvent", &C::EventOnClick},           {"DblClickEvent", &C::EventOnDblClick},
    {"MouseUpEvent", &C::EventOnMouseUp},       {"MouseMoveEvent", &C::EventOnMouseMove},
    {"MouseDownEvent", &C::EventOnMouseDown},   {"MouseEnterEvent", &C::EventOnMouseEnter},
    {"MouseLeaveEvent", &C::EventOnMouseLeave}, {"ContextMenuEvent", &C::EventOnContextMenu}};
  return Events;
}

template <class C>
QList<TPropertyInfo> PublishedMouseEvents()
{
  return {Published::Event<C>("EventOnClick", &C::EventOnClick),
          Published::Event<C>("EventOnDblClick", &C::EventOnDblClick),
          Published::Event<C>("EventOnMouseUp", &C::EventOnMouseUp),
          Published::Event<C>("EventOnMouseMove", &C::EventOnMouseMove),
          Published::Event<C>("EventOnMouseDown", &C::EventOnMouseDown),
          Published::Event<C>("EventOnMouseEnter", &C::EventOnMouseEnter),
          Published::Event<C>("EventOnMouseLeave", &C::EventOnMouseLeave),
          Published::Event<C>("EventOnContextMenu", &C::EventOnContextMenu)};
}

// ---- Translatable values -------------------------------------------------------------
// A JavaScript string literal of Value: double quotes around the text with
// its quotes escaped.
inline QString JavascriptString(const QString& Value)
{
  return QLatin1Char('"') + Shared::TStrUtils::QuoteJavascript(Value) + QLatin1Char('"');
}

// A JavaScript array literal of a line list: one quoted item per line,
// trimmed; pieces that are empty as split at the line feeds give no item,
// so the piece after a final line break adds nothing, while a line of
// blanks gives an empty string. "[]" for an empty list.
inline QString JavascriptArray(const QString& Lines)
{
  return QLatin1Char('[') + Shared::TStrUtils::GetJavascriptArrayFromMultilineString(Lines) + QLatin1Char(']');
}

// ---- Real-number properties -------------------------------------------------------------
// The published entry of a real number (type name "Double"). The inspector
// edits it as text: a number, or a text that reads as one with "." as the
// decimal separator whatever the user's locale; any other text leaves the
// value unchanged, so an unreadable entry never turns into 0.
inline bool RealFromVariant(const QVariant& Value, double& Number)
{
  bool Ok = false;
  if (Value.typeId() == QMetaType::QString)
    Number = TXmlIO::Trim(Value.toString()).toDouble(&Ok);
  else
    Number = Value.toDouble(&Ok);
  return Ok && std::isfinite(Number);
}

template <class C>
TPropertyInfo Real(const char* Name, const QString& Category, double C::*Member)
{
  TPropertyInfo Info{QLatin1String(Name), QStringLiteral("Double"), TPropertyKind::Text, Category, {}, {}, {}, {}};
  Info.Get = [Member](const TPublishedObject& O) { return QVariant(Published::As<C>(O).*Member); };
  Info.Set = [Member](TPublishedObject& O, const QVariant& V) {
    double Number = 0;
    if (RealFromVariant(V, Number))
      Published::As<C>(O).*Member = Number;
  };
  return Info;
}

template <class C>
TPropertyInfo Real(const char* Name, const QString& Category, double (C::*Getter)() const, void (C::*Setter)(double))
{
  TPropertyInfo Info{QLatin1String(Name), QStringLiteral("Double"), TPropertyKind::Text, Category, {}, {}, {}, {}};
  Info.Get = [Getter](const TPublishedObject& O) { return QVariant((Published::As<C>(O).*Getter)()); };
  Info.Set = [Setter](TPublishedObject& O, const QVariant& V) {
    double Number = 0;
    if (RealFromVariant(V, Number))
      (Published::As<C>(O).*Setter)(Number);
  };
  return Info;
}

// Written only when it differs from Skip, in the file's number form.
inline void WriteRealIfNot(pugi::xml_node Parent, const char* Name, double Value, double Skip)
{
  if (Value != Skip)
    TXmlIO::WriteReal(Parent, Name, Value);
}

// ---- Style inspector categories ------------------------------------------------------------
namespace StyleSet {
inline constexpr unsigned BorderFirst = 0x01;    // "Border" heads the Border category
inline constexpr unsigned BoxOverflow = 0x02;    // Box starts with Overflow, OverflowX, OverflowY
inline constexpr unsigned ObjectPosition = 0x04; // Layout ends with ObjectPosition
} // namespace StyleSet

// The named categories of the container's set, in the order of Names, with
// Layout always without LineHeight and the StyleSet variations.
inline TControlBase::TStyleCategories StyleCategories(const QStringList& Names, unsigned Options)
{
  TControlBase::TStyleCategories Categories;
  for (const QString& Name : Names)
    for (auto Category : TControlBase::ContainerStyleCategories()) {
      if (Category.first != Name)
        continue;
      QStringList& Props = Category.second;
      if (Name == QLatin1String("Border") && (Options & StyleSet::BorderFirst)) {
        Props.removeAll(QStringLiteral("Border"));
        Props.prepend(QStringLiteral("Border"));
      } else if (Name == QLatin1String("Box") && !(Options & StyleSet::BoxOverflow)) {
        Props.removeIf([](const QString& Prop) { return Prop.startsWith(QLatin1String("Overflow")); });
      } else if (Name == QLatin1String("Layout")) {
        Props.removeAll(QStringLiteral("LineHeight"));
        if (Options & StyleSet::ObjectPosition)
          Props.append(QStringLiteral("ObjectPosition"));
      }
      Categories.append(Category);
    }
  return Categories;
}

// The seven categories of the input controls (text inputs, file input,
// lists, range, checks, progress): no Background, Box without overflow.
inline const TControlBase::TStyleCategories& InputStyleCategories()
{
  static const TControlBase::TStyleCategories Categories =
    StyleCategories({QStringLiteral("Animation"), QStringLiteral("Color"), QStringLiteral("Interface"),
                     QStringLiteral("Font"), QStringLiteral("Border"), QStringLiteral("Box"),
                     QStringLiteral("Layout")},
                    StyleSet::BorderFirst);
  return Categories;
}

// ---- The box ---------------------------------------------------------------------------------
// A one-pixel frame on all four sides in Color.
inline TControlBevel FrameBevel(Shared::TColor Color)
{
  TControlBevel Bevel;
  Bevel.Width = 1;
  Bevel.ShadowColor = Color;
  Bevel.HighlightColor = Color;
  return Bevel;
}

// The grey frame of the boxes that show a name or an icon rather than a
// face of their own: frames, containers, HTML blocks, the components and the
// media and carousel controls.
inline TControlBevel GreyFrameBevel() { return FrameBevel(0x999999); }

// A flat face in the colours of a Bootstrap kind, with its font colour.
inline void PaintKindFace(TControlLook& Look, const QString& Kind)
{
  Look.FaceFromColor = Shared::TControlTypes::KindToBgColor(Kind);
  Look.FaceToColor = Look.FaceFromColor;
  Look.FontColor = Shared::TControlTypes::KindToFgColor(Kind);
}

// The font size of a Bootstrap size on the input boxes ("sm" 8, "md" 10,
// "lg" 12); 0 for any other word, which keeps the current size.
inline int InputFontSize(const QString& Size)
{
  if (Size == QLatin1String("sm"))
    return 8;
  if (Size == QLatin1String("md"))
    return 10;
  if (Size == QLatin1String("lg"))
    return 12;
  return 0;
}

// The box of the components and of the media and carousel controls: icon
// and caption in the middle, a grey one-pixel frame.
inline void SetComponentBox(TControlLook& Look, int ImageIndex, bool WithFrame)
{
  Look.Margin = 10;
  Look.Spacing = 10;
  Look.GlyphCentered = true;
  Look.CaptionLayout = TLookVertical::Center;
  Look.EndEllipsis = true;
  Look.CaptionAlignment = TLookHorizontal::Left;
  Look.ImageIndex = ImageIndex;
  if (WithFrame)
    Look.Bevels = {GreyFrameBevel()};
}

} // namespace Vantaro::Designtime::ControlParts
