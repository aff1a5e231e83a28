// The desktop side of the graphic and system helpers: icons, pictures of
// the screen, fonts, keys and the desktop's services. Held by the
// environment and the tests; the command-line compiler, which runs without
// a GUI application, does without them (and without the toolkit's GUI
// library at its start).
#include "shared/graphicutils.h"
#include "shared/sysutils.h"

#include <QBuffer>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <cmath>

namespace Vantaro::Shared {

namespace {
namespace OWN {

constexpr TColor RgbOf(unsigned Red, unsigned Green, unsigned Blue) { return TColor(Red | (Green << 8) | (Blue << 16)); }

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

bool PaletteColor(quint32 Index, TColor& Color)
{
  const QPalette Palette = QGuiApplication::palette();
  for (const TPaletteColor& Entry : PaletteColors)
    if (quint32(Entry.Index) == Index) {
      const QColor Current = Palette.color(Entry.Group, Entry.Role);
      Color = RgbOf(unsigned(Current.red()), unsigned(Current.green()), unsigned(Current.blue()));
      return true;
    }
  return false;
}

// Windows virtual-key codes (the values callers pass) to Qt keys.
Qt::Key KeyOfVirtualKey(quint32 VirtualKey)
{
  if (VirtualKey >= 0x30 && VirtualKey <= 0x39)
    return Qt::Key(Qt::Key_0 + int(VirtualKey - 0x30));
  if (VirtualKey >= 0x41 && VirtualKey <= 0x5A)
    return Qt::Key(Qt::Key_A + int(VirtualKey - 0x41));
  if (VirtualKey >= 0x60 && VirtualKey <= 0x69)
    return Qt::Key(Qt::Key_0 + int(VirtualKey - 0x60));
  if (VirtualKey >= 0x70 && VirtualKey <= 0x87)
    return Qt::Key(Qt::Key_F1 + int(VirtualKey - 0x70));
  switch (VirtualKey) {
  case 0x08: return Qt::Key_Backspace;
  case 0x09: return Qt::Key_Tab;
  case 0x0C: return Qt::Key_Clear;
  case 0x0D: return Qt::Key_Return;
  case 0x10: return Qt::Key_Shift;
  case 0x11: return Qt::Key_Control;
  case 0x12: return Qt::Key_Alt;
  case 0x13: return Qt::Key_Pause;
  case 0x14: return Qt::Key_CapsLock;
  case 0x1B: return Qt::Key_Escape;
  case 0x20: return Qt::Key_Space;
  case 0x21: return Qt::Key_PageUp;
  case 0x22: return Qt::Key_PageDown;
  case 0x23: return Qt::Key_End;
  case 0x24: return Qt::Key_Home;
  case 0x25: return Qt::Key_Left;
  case 0x26: return Qt::Key_Up;
  case 0x27: return Qt::Key_Right;
  case 0x28: return Qt::Key_Down;
  case 0x2C: return Qt::Key_Print;
  case 0x2D: return Qt::Key_Insert;
  case 0x2E: return Qt::Key_Delete;
  case 0x2F: return Qt::Key_Help;
  case 0x5B:
  case 0x5C: return Qt::Key_Meta;
  case 0x5D: return Qt::Key_Menu;
  case 0x6A: return Qt::Key_Asterisk;
  case 0x6B: return Qt::Key_Plus;
  case 0x6D: return Qt::Key_Minus;
  case 0x6E: return Qt::Key_Period;
  case 0x6F: return Qt::Key_Slash;
  case 0x90: return Qt::Key_NumLock;
  case 0x91: return Qt::Key_ScrollLock;
  default: return Qt::Key_unknown;
  }
}

// The helpers above take the palette and the desktop's services from here.
[[maybe_unused]] const bool Installed = [] {
  TGraphicUtils::PaletteColorOf = &PaletteColor;
  TSysUtils::DesktopOpener = [](const QUrl& Url) { return QDesktopServices::openUrl(Url); };
  return true;
}();

} // namespace OWN
} // namespace

QColor TGraphicUtils::ToQColor(TColor Color)
{
  const auto rgb = quint32(ColorToRGB(Color));
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void TGraphicUtils::Icon2Bitmap(const QIcon& Icon, QImage& Bitmap)
{
  // Pictures of an icon exist only with a GUI application; without one the
  // icon's information cannot be read, which leaves Bitmap as it was.
  if (!TSysUtils::HasGuiApplication() || Icon.isNull())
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
  if (!TSysUtils::HasGuiApplication())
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
namespace OWN {

QString Base64Of(const QImage& Picture, const char* Format)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!Picture.save(&Buffer, Format))
    return QString();
  return QString::fromLatin1(Bytes.toBase64());
}

} // namespace OWN
} // namespace

QString TGraphicUtils::Base64FromBitmap(const QImage& Bitmap) { return OWN::Base64Of(Bitmap, "BMP"); }

QString TGraphicUtils::Base64FromJpeg(const QImage& Jpeg) { return OWN::Base64Of(Jpeg, "JPEG"); }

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
  if (!TSysUtils::HasGuiApplication())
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
  return OWN::RgbOf(unsigned(qRed(Value)), unsigned(qGreen(Value)), unsigned(qBlue(Value)));
}

void TSysUtils::PressKey(quint32 VirtualKey)
{
  if (!HasGuiApplication())
    return;
  QObject* target = QGuiApplication::focusObject();
  if (!target)
    target = QGuiApplication::focusWindow();
  if (!target)
    return;
  const Qt::Key key = OWN::KeyOfVirtualKey(VirtualKey);
  const Qt::KeyboardModifiers modifiers =
      VirtualKey >= 0x60 && VirtualKey <= 0x6F ? Qt::KeypadModifier : Qt::NoModifier;
  QString text;
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
    text = QChar(char16_t(key));
  else if (key >= Qt::Key_A && key <= Qt::Key_Z)
    text = QChar(char16_t(key - Qt::Key_A + 'a'));
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(target, &release);
}

bool TSysUtils::ExtractExeIcon(const QString& FilePath, QImage& Bitmap)
{
  const QFileInfo info(FilePath);
  if (!info.isFile())
    return false;
  if (!IsProgramFile(FilePath)) {
    QImageReader reader(FilePath);
    QImage image;
    if (reader.canRead() && reader.read(&image) && !image.isNull()) {
      Bitmap = image;
      return true;
    }
  }
  // Programs carry no pictures here; the desktop theme names icons after them.
  if (!HasGuiApplication())
    return false;
  const QIcon icon = QIcon::fromTheme(info.completeBaseName());
  if (icon.isNull())
    return false;
  const QList<QSize> sizes = icon.availableSizes();
  const QSize size = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
  const QImage image = icon.pixmap(size).toImage();
  if (image.isNull())
    return false;
  Bitmap = image;
  return true;
}

int TSysUtils::TrueFontWidth(const QFont& AFont, const QString& Str)
{
  if (!HasGuiApplication())
    return 0;
  return QFontMetrics(AFont).horizontalAdvance(Str);
}

} // namespace Vantaro::Shared
