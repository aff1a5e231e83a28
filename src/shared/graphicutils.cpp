#include "shared/graphicutils.h"

#include <array>

#include "shared/sysutils.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

constexpr TColor RgbOf(unsigned Red, unsigned Green, unsigned Blue) { return TColor(Red | (Green << 8) | (Blue << 16)); }

// The light desktop palette that designs made on other machines were made
// against; indexes are those of the system colour constants. It serves where
// there is no palette (the command-line program) and for the elements that a
// palette has no colour for.
constexpr std::array<TColor, 31> SystemColors = {
    RgbOf(0xC8, 0xC8, 0xC8), // 0 scroll bar
    RgbOf(0x00, 0x00, 0x00), // 1 desktop background
    RgbOf(0x99, 0xB4, 0xD1), // 2 active caption
    RgbOf(0xBF, 0xCD, 0xDB), // 3 inactive caption
    RgbOf(0xF0, 0xF0, 0xF0), // 4 menu
    RgbOf(0xFF, 0xFF, 0xFF), // 5 window
    RgbOf(0x64, 0x64, 0x64), // 6 window frame
    RgbOf(0x00, 0x00, 0x00), // 7 menu text
    RgbOf(0x00, 0x00, 0x00), // 8 window text
    RgbOf(0x00, 0x00, 0x00), // 9 caption text
    RgbOf(0xB4, 0xB4, 0xB4), // 10 active border
    RgbOf(0xF4, 0xF7, 0xFC), // 11 inactive border
    RgbOf(0xAB, 0xAB, 0xAB), // 12 application work space
    RgbOf(0x00, 0x78, 0xD7), // 13 highlight
    RgbOf(0xFF, 0xFF, 0xFF), // 14 highlight text
    RgbOf(0xF0, 0xF0, 0xF0), // 15 button face
    RgbOf(0xA0, 0xA0, 0xA0), // 16 button shadow
    RgbOf(0x6D, 0x6D, 0x6D), // 17 grey text
    RgbOf(0x00, 0x00, 0x00), // 18 button text
    RgbOf(0x00, 0x00, 0x00), // 19 inactive caption text
    RgbOf(0xFF, 0xFF, 0xFF), // 20 button highlight
    RgbOf(0x69, 0x69, 0x69), // 21 3D dark shadow
    RgbOf(0xE3, 0xE3, 0xE3), // 22 3D light
    RgbOf(0x00, 0x00, 0x00), // 23 tooltip text
    RgbOf(0xFF, 0xFF, 0xE1), // 24 tooltip background
    RgbOf(0x00, 0x00, 0x00), // 25 (no element)
    RgbOf(0x00, 0x66, 0xCC), // 26 hot-tracked item
    RgbOf(0xB9, 0xD1, 0xEA), // 27 gradient of the active caption
    RgbOf(0xD7, 0xE4, 0xF2), // 28 gradient of the inactive caption
    RgbOf(0x33, 0x99, 0xFF), // 29 menu highlight
    RgbOf(0xF0, 0xF0, 0xF0), // 30 menu bar
};

bool IsHexCharacter(QChar Ch)
{
  const char16_t c = Ch.unicode();
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace OWN
} // namespace

TColor TGraphicUtils::HtmlToColor(const QString& Value, TColor Default)
{
  if (Value.trimmed().isEmpty())
    return Default;
  // The first character of the untrimmed text decides: " #ff0000" is no colour.
  if (Value.at(0) != QLatin1Char('#'))
    return Default;
  // Blue, green, red: the pieces read as one hexadecimal number give the
  // colour's byte order directly. mid() yields shorter or empty pieces for a
  // short text; they are converted as they come.
  const QString digits = Value.mid(5, 2) + Value.mid(3, 2) + Value.mid(1, 2);
  if (digits.isEmpty())
    return Default;
  for (const QChar ch : digits)
    if (!OWN::IsHexCharacter(ch))
      return Default;
  return TColor(digits.toUInt(nullptr, 16));
}

QString TGraphicUtils::ColorToHtml(TColor Color)
{
  const auto rgb = quint32(ColorToRGB(Color));
  return Format(QStringLiteral("#%.2x%.2x%.2x"), {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF}).toLower();
}

TColor TGraphicUtils::ColorToRGB(TColor Color)
{
  const auto value = quint32(Color);
  if ((value & 0xFF000000u) == quint32(clSystemColor)) {
    const quint32 index = value & 0xFFu;
    // The current palette, as the user's desktop (or the program's theme)
    // sets it; the command-line program has none and uses the fixed table.
    TColor Current = clBlack;
    if (PaletteColorOf && TSysUtils::HasGuiApplication() && PaletteColorOf(index, Current))
      return Current;
    return index < OWN::SystemColors.size() ? OWN::SystemColors[index] : clBlack;
  }
  return TColor(value & 0xFFFFFFu);
}

TGraphicUtils::TPaletteColorOf TGraphicUtils::PaletteColorOf = nullptr;

} // namespace Vantaro::Shared
