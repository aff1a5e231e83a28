#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>
#include <functional>

class QIcon;
class QImage;
class QPainter;
class QPoint;

namespace Vantaro::Shared {

// A colour value: red in the lowest byte, green in the next, blue in the
// third. A top byte of FF marks a system colour whose low byte is the index of
// a user-interface colour (resolved through ColorToRGB), so system colours are
// negative; clNone and clDefault are special values that callers pass as
// defaults. The same alias as the settings' colours (programconfig.h).
using TColor = qint32;

inline constexpr TColor clSystemColor = TColor(0xFF000000u);
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// System colours: clSystemColor + the index of the user-interface element.
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

// Colour conversions between HTML colour texts ("#rrggbb") and TColor, and
// the few picture operations of the environment's windows. The operations on
// icons and the screen need a GUI application object; without one they do
// nothing (Icon2Bitmap), report failure (BitmapToIcon) or give black
// (ColorUnderCursor).
class TGraphicUtils
{
public:
  TGraphicUtils() = delete;

  // Default when Value is blank, does not start with '#' (a leading blank
  // counts), or its digits do not convert. Characters 2-3, 4-5 and 6-7 are
  // red, green and blue; anything after the seventh is ignored, and a shorter
  // text is converted from the pieces it has ("#123" gives 0x000312).
  static TColor HtmlToColor(const QString& Value, TColor Default);
  // "#rrggbb" in lower case; system colours are resolved first.
  static QString ColorToHtml(TColor Color);
  // The red, green and blue value of Color. A system colour is the current
  // palette's colour for that element when a GUI application exists and
  // its palette has one; otherwise (the command-line program, or the caption
  // and border colours) a fixed table of user-interface colours gives it,
  // and an unknown index gives black. Any other value keeps its low three
  // bytes.
  static TColor ColorToRGB(TColor Color);
  // The current palette's colour for the system colour of index Index:
  // false when the palette has none. Set by the programs that hold the
  // desktop picture functions; null in the command-line program.
  using TPaletteColorOf = bool (*)(quint32 Index, TColor& Color);
  static TPaletteColorOf PaletteColorOf;
  // The functions below are the desktop picture functions', in the programs
  // that hold them (not the command line).
  // The colour as Qt paints it (system colours resolved as ColorToRGB does).
  static QColor ToQColor(TColor Color);

  // Bitmap becomes the colour picture of Icon at its largest size; nothing
  // happens when the icon is null or has no picture to give.
  static void Icon2Bitmap(const QIcon& Icon, QImage& Bitmap);
  // Icon becomes an icon of the standard icon size (StandardIconSize): Bitmap
  // stretched to it, or a plain button-face area when Bitmap is missing or
  // empty; fully opaque. False, and nothing done, when Icon is missing; also
  // false when no icon could be made (no GUI application).
  static bool BitmapToIcon(const QImage* Bitmap, QIcon* Icon);
  // The picture BitmapToIcon puts into the icon (24-bit colour, no alpha).
  static QImage IconPicture(const QImage* Bitmap);
  // Side in pixels of the window system's standard (large) icons.
  static constexpr int StandardIconSize = 32;
  // Both pictures become 24 bits per pixel; GrayScaledBitmap gets the size
  // of SourceBitmap and, for every pixel, one grey level in all three
  // channels: round(0.3 red + 0.59 green + 0.11 blue), never above 255.
  static void GetGrayscaleOf(QImage& SourceBitmap, QImage& GrayScaledBitmap);
  // The Base64 text of the picture saved as a BMP file.
  static QString Base64FromBitmap(const QImage& Bitmap);
  // The Base64 text of the picture saved as a JPEG file.
  static QString Base64FromJpeg(const QImage& Jpeg);
  // A control printing itself onto a canvas in its own coordinates (its
  // top-left corner at 0, 0), children included; for a widget, its render().
  using TPrintControl = std::function<void(QPainter& Canvas)>;
  // Paints a control onto Canvas at its own position in its parent
  // (Position) shifted by OffsetX and OffsetY: the canvas state is saved, its
  // origin moved there, the control asked to print itself, and the state
  // restored. Nothing happens without PrintControl.
  static void PaintControl(const TPrintControl& PrintControl, const QPoint& Position, QPainter& Canvas, int OffsetX,
                           int OffsetY);
  // The colour of the screen pixel under the mouse pointer; black when the
  // screen cannot be read.
  static TColor ColorUnderCursor();
};

} // namespace Vantaro::Shared
