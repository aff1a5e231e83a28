#include "shared/graphicutils.h"

#include <array>

#include "shared/textformat.h"

#include <QBuffer>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace Vantaro::Shared {

namespace {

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

// The palette colour that stands for a system colour where the window
// system's palette has one (index as in SystemColors); the caption, border,
// scroll bar and desktop colours have none and keep the fixed value.
struct TPaletteColor
{
  int Index;
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};
constexpr TPaletteColor PaletteColors[] = {
    {4, QPalette::Active, QPalette::Window},            // menu
    {5, QPalette::Active, QPalette::Base},              // window (the background of text fields and lists)
    {7, QPalette::Active, QPalette::WindowText},        // menu text
    {8, QPalette::Active, QPalette::Text},              // window text
    {13, QPalette::Active, QPalette::Highlight},        // highlight
    {14, QPalette::Active, QPalette::HighlightedText},  // highlight text
    {15, QPalette::Active, QPalette::Button},           // button face
    {16, QPalette::Active, QPalette::Dark},             // button shadow
    {17, QPalette::Disabled, QPalette::Text},           // grey text
    {18, QPalette::Active, QPalette::ButtonText},       // button text
    {20, QPalette::Active, QPalette::Light},            // button highlight
    {21, QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},         // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},      // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},      // tooltip background
    {26, QPalette::Active, QPalette::Link},             // hot-tracked item
    {29, QPalette::Active, QPalette::Highlight},        // menu highlight
    {30, QPalette::Active, QPalette::Window},           // menu bar
};

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

bool IsHexCharacter(QChar Ch)
{
  const char16_t c = Ch.unicode();
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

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
    if (!IsHexCharacter(ch))
      return Default;
  return TColor(digits.toUInt(nullptr, 16));
}

QString TGraphicUtils::ColorToHtml(TColor Color)
{
  const auto rgb = quint32(ColorToRGB(Color));
  return Format(QStringLiteral("#%.2x%.2x%.2x"), {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF}).toLower();
}

QColor TGraphicUtils::ToQColor(TColor Color)
{
  const auto rgb = quint32(ColorToRGB(Color));
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor TGraphicUtils::ColorToRGB(TColor Color)
{
  const auto value = quint32(Color);
  if ((value & 0xFF000000u) == quint32(clSystemColor)) {
    const quint32 index = value & 0xFFu;
    // The current palette, as the user's desktop (or the program's theme)
    // sets it; the command-line program has none and uses the fixed table.
    if (HasGuiApplication()) {
      const QPalette Palette = QGuiApplication::palette();
      for (const TPaletteColor& Entry : PaletteColors)
        if (quint32(Entry.Index) == index) {
          const QColor Current = Palette.color(Entry.Group, Entry.Role);
          return RgbOf(unsigned(Current.red()), unsigned(Current.green()), unsigned(Current.blue()));
        }
    }
    return index < SystemColors.size() ? SystemColors[index] : clBlack;
  }
  return TColor(value & 0xFFFFFFu);
}

void TGraphicUtils::Icon2Bitmap(const QIcon& Icon, QImage& Bitmap)
{
  // Pictures of an icon exist only with a GUI application; without one the
  // icon's information cannot be read, which leaves Bitmap as it was.
  if (!HasGuiApplication() || Icon.isNull())
    return;
  QSize Largest;
  for (const QSize& Size : Icon.availableSizes())
    if (Size.width() * Size.height() > Largest.width() * Largest.height())
      Largest = Size;
  if (Largest.isEmpty())
    Largest = QSize(StandardIconSize, StandardIconSize);
  const QImage Picture = Icon.pixmap(Largest).toImage();
  if (!Picture.isNull())
    Bitmap = Picture;
}

QImage TGraphicUtils::IconPicture(const QImage* Bitmap)
{
  QImage Picture(StandardIconSize, StandardIconSize, QImage::Format_RGB888);
  Picture.fill(ToQColor(clBtnFace));
  if (Bitmap && !Bitmap->isNull() && Bitmap->width() > 0) {
    // Drawn over the face colour: a picture with transparent parts still
    // gives a fully opaque icon, as the all-opaque mask demands.
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(QRect(0, 0, StandardIconSize, StandardIconSize), *Bitmap);
  }
  return Picture;
}

bool TGraphicUtils::BitmapToIcon(const QImage* Bitmap, QIcon* Icon)
{
  if (!Icon)
    return false;
  if (!HasGuiApplication())
    return false;
  *Icon = QIcon(QPixmap::fromImage(IconPicture(Bitmap)));
  return !Icon->isNull();
}

void TGraphicUtils::GetGrayscaleOf(QImage& SourceBitmap, QImage& GrayScaledBitmap)
{
  SourceBitmap = SourceBitmap.convertToFormat(QImage::Format_RGB888);
  GrayScaledBitmap = QImage(SourceBitmap.size(), QImage::Format_RGB888);
  for (int Y = 0; Y < SourceBitmap.height(); ++Y) {
    const uchar* From = SourceBitmap.constScanLine(Y);
    uchar* To = GrayScaledBitmap.scanLine(Y);
    for (int X = 0; X < SourceBitmap.width(); ++X) {
      // The weights add up to 1, so white stays 255.
      const double Level = 0.3 * From[3 * X] + 0.59 * From[3 * X + 1] + 0.11 * From[3 * X + 2];
      const auto Grey = uchar(qMin(255L, std::lround(Level)));
      To[3 * X] = To[3 * X + 1] = To[3 * X + 2] = Grey;
    }
  }
}

namespace {

QString Base64Of(const QImage& Picture, const char* Format)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!Picture.save(&Buffer, Format))
    return QString();
  return QString::fromLatin1(Bytes.toBase64());
}

} // namespace

QString TGraphicUtils::Base64FromBitmap(const QImage& Bitmap) { return Base64Of(Bitmap, "BMP"); }

QString TGraphicUtils::Base64FromJpeg(const QImage& Jpeg) { return Base64Of(Jpeg, "JPEG"); }

void TGraphicUtils::PaintControl(const TPrintControl& PrintControl, const QPoint& Position, QPainter& Canvas,
                                 int OffsetX, int OffsetY)
{
  if (!PrintControl)
    return;
  // Whatever the control does to the canvas (pen, clip, transformation) ends
  // with it: the caller's state is restored, as it was before the call.
  Canvas.save();
  Canvas.translate(Position.x() + OffsetX, Position.y() + OffsetY);
  PrintControl(Canvas);
  Canvas.restore();
}

TColor TGraphicUtils::ColorUnderCursor()
{
  if (!HasGuiApplication())
    return clBlack;
  const QPoint Position = QCursor::pos();
  QScreen* Screen = QGuiApplication::screenAt(Position);
  if (!Screen)
    return clBlack;
  const QPoint Local = Position - Screen->geometry().topLeft();
  const QImage Pixel = Screen->grabWindow(0, Local.x(), Local.y(), 1, 1).toImage();
  if (Pixel.isNull() || Pixel.width() < 1 || Pixel.height() < 1)
    return clBlack;
  const QRgb Value = Pixel.pixel(0, 0);
  return RgbOf(unsigned(qRed(Value)), unsigned(qGreen(Value)), unsigned(qBlue(Value)));
}

} // namespace Vantaro::Shared
