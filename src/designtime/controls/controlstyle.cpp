#include "designtime/controls/controlstyle.h"

#include "shared/textformat.h"

#include <QHash>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QString TrimBlanks(const QString& Text)
{
  qsizetype Start = 0;
  qsizetype End = Text.size();
  while (Start < End && Text.at(Start).unicode() <= 0x20)
    ++Start;
  while (End > Start && Text.at(End - 1).unicode() <= 0x20)
    --End;
  return Text.mid(Start, End - Start);
}

// The position of the semicolon that ends the value starting at From: the
// first one outside quotes and parentheses. A value whose quotes or
// parentheses never close ends at its first semicolon instead, so that one
// malformed declaration cannot swallow the ones after it. -1 when the value
// has no terminating semicolon.
qsizetype FindValueEnd(const QString& Text, qsizetype From)
{
  QChar Quote;
  int Depth = 0;
  for (qsizetype I = From; I < Text.size(); ++I) {
    const QChar C = Text.at(I);
    if (!Quote.isNull()) {
      if (C == QLatin1Char('\\'))
        ++I; // an escaped character never closes the string
      else if (C == Quote)
        Quote = QChar();
      continue;
    }
    if (C == QLatin1Char('"') || C == QLatin1Char('\''))
      Quote = C;
    else if (C == QLatin1Char('('))
      ++Depth;
    else if (C == QLatin1Char(')') && Depth > 0)
      --Depth;
    else if (C == QLatin1Char(';') && Depth == 0)
      return I;
  }
  if (Quote.isNull() && Depth == 0)
    return -1;
  return Text.indexOf(QLatin1Char(';'), From);
}

struct TDeclaration
{
  QString Value;
  bool AtStart = false; // the declaration begins at the first character of the text
};

// Declarations by lower-case name; the first of each name is kept.
QHash<QString, TDeclaration> ParseDeclarations(const QString& Text)
{
  QHash<QString, TDeclaration> Result;
  qsizetype Pos = 0;
  while (Pos < Text.size()) {
    while (Pos < Text.size() && Text.at(Pos).unicode() <= 0x20)
      ++Pos;
    if (Pos >= Text.size())
      break;
    const qsizetype Colon = Text.indexOf(QLatin1Char(':'), Pos);
    if (Colon < 0)
      break;
    const qsizetype Semicolon = Text.indexOf(QLatin1Char(';'), Pos);
    if (Semicolon >= 0 && Semicolon < Colon) {
      Pos = Semicolon + 1; // a piece without a colon declares nothing
      continue;
    }
    const qsizetype End = FindValueEnd(Text, Colon + 1);
    if (End < 0)
      break;
    // The name runs up to the colon: a blank before the colon is part of the
    // name, so "opacity :" names no property.
    const QString Name = Text.mid(Pos, Colon - Pos).toLower();
    if (!Result.contains(Name))
      Result.insert(Name, TDeclaration{Text.mid(Colon + 1, End - Colon - 1), Pos == 0});
    Pos = End + 1;
  }
  return Result;
}

} // namespace OWN
} // namespace

const QList<TStylePropertyInfo>& TControlStyle::Properties()
{
  static const QList<TStylePropertyInfo> List = {
    {"Color", "color", TStylePropertyKind::Color, &TControlStyle::Color, nullptr},
    {"Opacity", "opacity", TStylePropertyKind::Text, &TControlStyle::Opacity, nullptr},
    {"Cursor", "cursor", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.Cursor; }},
    {"Font", "font", TStylePropertyKind::Text, &TControlStyle::Font, nullptr},
    {"FontFamily", "font-family", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.FontFamily; }},
    {"FontSize", "font-size", TStylePropertyKind::Text, &TControlStyle::FontSize, nullptr},
    {"FontStyle", "font-style", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.FontStyle; }},
    {"FontWeight", "font-weight", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.FontWeight; }},
    {"TextAlign", "text-align", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.TextAlign; }},
    {"BackgroundColor", "background-color", TStylePropertyKind::Color, &TControlStyle::BackgroundColor, nullptr},
    {"BackgroundClip", "background-clip", TStylePropertyKind::Text, &TControlStyle::BackgroundClip, nullptr},
    {"BackgroundSize", "background-size", TStylePropertyKind::Text, &TControlStyle::BackgroundSize, nullptr},
    {"BackgroundImage", "background-image", TStylePropertyKind::Text, &TControlStyle::BackgroundImage, nullptr},
    {"BackgroundRepeat", "background-repeat", TStylePropertyKind::Text, &TControlStyle::BackgroundRepeat, nullptr},
    {"BackgroundOrigin", "background-origin", TStylePropertyKind::Text, &TControlStyle::BackgroundOrigin, nullptr},
    {"BackgroundPosition", "background-position", TStylePropertyKind::Text, &TControlStyle::BackgroundPosition, nullptr},
    {"BackgroundAttachment", "background-attachment", TStylePropertyKind::Text, &TControlStyle::BackgroundAttachment, nullptr},
    {"Background", "background", TStylePropertyKind::Text, &TControlStyle::Background, nullptr},
    {"BorderBottom", "border-bottom", TStylePropertyKind::Text, &TControlStyle::BorderBottom, nullptr},
    {"BorderBottomColor", "border-bottom-color", TStylePropertyKind::Color, &TControlStyle::BorderBottomColor, nullptr},
    {"BorderBottomStyle", "border-bottom-style", TStylePropertyKind::Text, &TControlStyle::BorderBottomStyle, nullptr},
    {"BorderBottomWidth", "border-bottom-width", TStylePropertyKind::Text, &TControlStyle::BorderBottomWidth, nullptr},
    {"BorderBottomLeftRadius", "border-bottom-left-radius", TStylePropertyKind::Text, &TControlStyle::BorderBottomLeftRadius, nullptr},
    {"BorderColor", "border-color", TStylePropertyKind::Color, &TControlStyle::BorderColor, nullptr},
    {"BorderImage", "border-image", TStylePropertyKind::Text, &TControlStyle::BorderImage, nullptr},
    {"BorderImageOutset", "border-image-outset", TStylePropertyKind::Text, &TControlStyle::BorderImageOutset, nullptr},
    {"BorderImageRepeat", "border-image-repeat", TStylePropertyKind::Text, &TControlStyle::BorderImageRepeat, nullptr},
    {"BorderImageSlice", "border-image-slice", TStylePropertyKind::Text, &TControlStyle::BorderImageSlice, nullptr},
    {"BorderImageSource", "border-image-source", TStylePropertyKind::Text, &TControlStyle::BorderImageSource, nullptr},
    {"BorderImageWidth", "border-image-width", TStylePropertyKind::Text, &TControlStyle::BorderImageWidth, nullptr},
    {"BorderLeft", "border-left", TStylePropertyKind::Text, &TControlStyle::BorderLeft, nullptr},
    {"BorderLeftColor", "border-left-color", TStylePropertyKind::Color, &TControlStyle::BorderLeftColor, nullptr},
    {"BorderLeftStyle", "border-left-style", TStylePropertyKind::Text, &TControlStyle::BorderLeftStyle, nullptr},
    {"BorderLeftWidth", "border-left-width", TStylePropertyKind::Text, &TControlStyle::BorderLeftWidth, nullptr},
    {"BorderRadius", "border-radius", TStylePropertyKind::Text, &TControlStyle::BorderRadius, nullptr},
    {"BorderRight", "border-right", TStylePropertyKind::Text, &TControlStyle::BorderRight, nullptr},
    {"BorderRightColor", "border-right-color", TStylePropertyKind::Color, &TControlStyle::BorderRightColor, nullptr},
    {"BorderRightStyle", "border-right-style", TStylePropertyKind::Text, &TControlStyle::BorderRightStyle, nullptr},
    {"BorderRightWidth", "border-right-width", TStylePropertyKind::Text, &TControlStyle::BorderRightWidth, nullptr},
    {"BorderStyle", "border-style", TStylePropertyKind::Text, &TControlStyle::BorderStyle, nullptr},
    {"BorderTop", "border-top", TStylePropertyKind::Text, &TControlStyle::BorderTop, nullptr},
    {"BorderTopColor", "border-top-color", TStylePropertyKind::Color, &TControlStyle::BorderTopColor, nullptr},
    {"BorderTopLeftRadius", "border-top-left-radius", TStylePropertyKind::Text, &TControlStyle::BorderTopLeftRadius, nullptr},
    {"BorderTopRightRadius", "border-top-right-radius", TStylePropertyKind::Text, &TControlStyle::BorderTopRightRadius, nullptr},
    {"BorderTopStyle", "border-top-style", TStylePropertyKind::Text, &TControlStyle::BorderTopStyle, nullptr},
    {"BorderTopWidth", "border-top-width", TStylePropertyKind::Text, &TControlStyle::BorderTopWidth, nullptr},
    {"BorderWidth", "border-width", TStylePropertyKind::Text, &TControlStyle::BorderWidth, nullptr},
    {"Border", "border", TStylePropertyKind::Text, &TControlStyle::Border, nullptr},
    {"BoxDecorationBreak", "box-decoration-break", TStylePropertyKind::Text, &TControlStyle::BoxDecorationBreak, nullptr},
    {"BoxShadow", "box-shadow", TStylePropertyKind::Text, &TControlStyle::BoxShadow, nullptr},
    {"Overflow", "overflow", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.Overflow; }},
    {"OverflowX", "overflow-x", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.OverflowX; }},
    {"OverflowY", "overflow-y", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.OverflowY; }},
    {"Padding", "padding", TStylePropertyKind::Text, &TControlStyle::Padding, nullptr},
    {"PaddingTop", "padding-top", TStylePropertyKind::Text, &TControlStyle::PaddingTop, nullptr},
    {"PaddingRight", "padding-right", TStylePropertyKind::Text, &TControlStyle::PaddingRight, nullptr},
    {"PaddingBottom", "padding-bottom", TStylePropertyKind::Text, &TControlStyle::PaddingBottom, nullptr},
    {"PaddingLeft", "padding-left", TStylePropertyKind::Text, &TControlStyle::PaddingLeft, nullptr},
    {"Resize", "resize", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.Resize; }},
    {"ZIndex", "z-index", TStylePropertyKind::Text, &TControlStyle::ZIndex, nullptr},
    {"Margin", "margin", TStylePropertyKind::Text, &TControlStyle::Margin, nullptr},
    {"MarginBottom", "margin-bottom", TStylePropertyKind::Text, &TControlStyle::MarginBottom, nullptr},
    {"MarginLeft", "margin-left", TStylePropertyKind::Text, &TControlStyle::MarginLeft, nullptr},
    {"MarginRight", "margin-right", TStylePropertyKind::Text, &TControlStyle::MarginRight, nullptr},
    {"MarginTop", "margin-top", TStylePropertyKind::Text, &TControlStyle::MarginTop, nullptr},
    {"MaxHeight", "max-height", TStylePropertyKind::Text, &TControlStyle::MaxHeight, nullptr},
    {"MaxWidth", "max-width", TStylePropertyKind::Text, &TControlStyle::MaxWidth, nullptr},
    {"MinHeight", "min-height", TStylePropertyKind::Text, &TControlStyle::MinHeight, nullptr},
    {"MinWidth", "min-width", TStylePropertyKind::Text, &TControlStyle::MinWidth, nullptr},
    {"LineHeight", "line-height", TStylePropertyKind::Text, &TControlStyle::LineHeight, nullptr},
    {"ObjectFitStyle", "object-fit", TStylePropertyKind::ValueList, nullptr,
     [](TControlStyle& S) -> TStringsProperty& { return S.ObjectFitStyle; }},
    {"ObjectPosition", "object-position", TStylePropertyKind::Text, &TControlStyle::ObjectPosition, nullptr},
    {"Animation", "animation", TStylePropertyKind::Text, &TControlStyle::Animation, nullptr},
    {"AnimationDelay", "animation-delay", TStylePropertyKind::Text, &TControlStyle::AnimationDelay, nullptr},
    {"AnimationDirection", "animation-direction", TStylePropertyKind::Text, &TControlStyle::AnimationDirection, nullptr},
    {"AnimationDuration", "animation-duration", TStylePropertyKind::Text, &TControlStyle::AnimationDuration, nullptr},
    {"AnimationFillMode", "animation-fill-mode", TStylePropertyKind::Text, &TControlStyle::AnimationFillMode, nullptr},
    {"AnimationIterationCount", "animation-iteration-count", TStylePropertyKind::Text, &TControlStyle::AnimationIterationCount, nullptr},
    {"AnimationName", "animation-name", TStylePropertyKind::Text, &TControlStyle::AnimationName, nullptr},
    {"AnimationPlayState", "animation-play-state", TStylePropertyKind::Text, &TControlStyle::AnimationPlayState, nullptr},
    {"AnimationTimingFunction", "animation-timing-function", TStylePropertyKind::Text, &TControlStyle::AnimationTimingFunction, nullptr},
  };
  return List;
}

int TControlStyle::IndexOfProperty(const QString& Name)
{
  const QList<TStylePropertyInfo>& List = Properties();
  for (int I = 0; I < List.size(); ++I)
    if (Name.compare(QLatin1String(List[I].Name), Qt::CaseInsensitive) == 0)
      return I;
  return -1;
}

QString TControlStyle::PropertyValue(int Index) const
{
  const TStylePropertyInfo& Info = Properties().at(Index);
  if (Info.Kind == TStylePropertyKind::ValueList)
    return Info.List(const_cast<TControlStyle&>(*this)).Value();
  return this->*Info.Text;
}

void TControlStyle::SetPropertyValue(int Index, const QString& Value)
{
  const TStylePropertyInfo& Info = Properties().at(Index);
  if (Info.Kind == TStylePropertyKind::ValueList)
    Info.List(*this).SetValue(Value);
  else
    this->*Info.Text = Value;
}

TStringsProperty* TControlStyle::ValueList(int Index)
{
  const TStylePropertyInfo& Info = Properties().at(Index);
  return Info.Kind == TStylePropertyKind::ValueList ? &Info.List(*this) : nullptr;
}

QString TControlStyle::GetAsString() const
{
  QString Result;
  const QList<TStylePropertyInfo>& List = Properties();
  for (int I = 0; I < List.size(); ++I) {
    const QString Value = PropertyValue(I);
    if (!OWN::TrimBlanks(Value).isEmpty())
      Result += Shared::Format(QStringLiteral("%s: %s; "), {QString::fromLatin1(List[I].Declaration), Value});
  }
  return Result;
}

void TControlStyle::SetFromString(const QString& Value)
{
  const QHash<QString, OWN::TDeclaration> Declarations = OWN::ParseDeclarations(Value);
  if (Declarations.isEmpty())
    return;
  const QList<TStylePropertyInfo>& List = Properties();
  auto Find = [&](int Index, QString& Found) {
    const QString Name = QString::fromLatin1(List[Index].Declaration);
    const auto It = Declarations.constFind(Name);
    if (It == Declarations.constEnd())
      return false;
    // "color:" also ends background-color and the border colours; it is read
    // only at the very start of the text, where GetAsString writes it.
    if (Name == QLatin1String("color") && !It->AtStart)
      return false;
    Found = OWN::TrimBlanks(It->Value);
    return true;
  };

  QString Found;
  for (int I = 0; I < List.size(); ++I)
    if (List[I].Kind != TStylePropertyKind::ValueList && Find(I, Found))
      this->*List[I].Text = Found;

  // The value lists in the order of their change events.
  static const char* const ListOrder[] = {"Cursor",    "FontFamily", "FontStyle", "FontWeight", "TextAlign",
                                          "OverflowX", "OverflowY",  "Overflow",  "Resize",     "ObjectFitStyle"};
  for (const char* Name : ListOrder) {
    const int Index = IndexOfProperty(QString::fromLatin1(Name));
    if (Find(Index, Found))
      List[Index].List(*this).SetValue(Found);
  }
}

} // namespace Vantaro::Designtime
