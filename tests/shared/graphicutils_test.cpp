#include <gtest/gtest.h>

#include "shared/graphicutils.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <iterator>

namespace {
namespace OWN {

using namespace Vantaro::Shared;

constexpr TColor Marker = 0x123456;

TEST(GraphicUtils, HtmlToColor)
{
  const struct
  {
    const char* value;
    TColor expected;
  } cases[] = {
      {"#ff0000", 0x0000FF},
      {"#FF0000", 0x0000FF},
      {"#ff000080", 0x0000FF}, // digits after the sixth are ignored
      {"#102030", 0x302010},   // red in the lowest byte
      {"#ff0000 ", 0x0000FF},  // a blank after the digits is ignored
      {" #ff0000", OWN::Marker},    // but not one before the '#'
      {"#zzzzzz", OWN::Marker},
      {"red", OWN::Marker},
      {"", OWN::Marker},
      {"   ", OWN::Marker},
      {"#", OWN::Marker},
      {"#123", 0x000312}, // pieces "3" and "12": the short form is not expanded
      {"#12 456", OWN::Marker},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TGraphicUtils::HtmlToColor(QString::fromUtf8(c.value), OWN::Marker), c.expected) << c.value;
  EXPECT_EQ(TGraphicUtils::HtmlToColor(QString(), clNone), clNone);
}

// Without a GUI application (the command-line program) system colours come
// from the fixed table; graphicutils_gui_test.cpp covers the palette.
TEST(GraphicUtils, ColorToHtml)
{
  EXPECT_EQ(TGraphicUtils::ColorToHtml(0x0000FF), QStringLiteral("#ff0000"));
  EXPECT_EQ(TGraphicUtils::ColorToHtml(0x0A0B0C), QStringLiteral("#0c0b0a"));
  // A system colour comes out as its colour, never as its code.
  EXPECT_EQ(TGraphicUtils::ColorToHtml(clBtnFace), QStringLiteral("#f0f0f0"));
  EXPECT_EQ(TGraphicUtils::ColorToHtml(clWindowText), QStringLiteral("#000000"));
  EXPECT_EQ(TGraphicUtils::ColorToHtml(clHighlight), QStringLiteral("#0078d7"));

  for (const char* text : {"#000000", "#ffffff", "#1a2b3c", "#e6e6e6"})
    EXPECT_EQ(TGraphicUtils::ColorToHtml(TGraphicUtils::HtmlToColor(QString::fromUtf8(text), clNone)),
              QString::fromUtf8(text));
}

TEST(GraphicUtils, GrayscaleWeighsRedGreenAndBlue)
{
  const struct
  {
    QRgb colour;
    int level;
  } cases[] = {
      {qRgb(255, 255, 255), 255}, // the weights add up to one: white stays white
      {qRgb(0, 0, 0), 0},
      {qRgb(255, 0, 0), 77}, // 76.5 rounded
      {qRgb(0, 255, 0), 150},
      {qRgb(0, 0, 255), 28},
      {qRgb(10, 20, 30), 18},
  };
  QImage source(int(std::size(cases)), 2, QImage::Format_ARGB32);
  for (int x = 0; x < source.width(); ++x) {
    source.setPixel(x, 0, cases[x].colour);
    source.setPixel(x, 1, cases[x].colour);
  }
  QImage gray(1, 1, QImage::Format_Mono);
  TGraphicUtils::GetGrayscaleOf(source, gray);
  EXPECT_EQ(source.format(), QImage::Format_RGB888);
  EXPECT_EQ(gray.format(), QImage::Format_RGB888);
  ASSERT_EQ(gray.size(), source.size());
  for (int x = 0; x < gray.width(); ++x)
    EXPECT_EQ(gray.pixel(x, 1), qRgb(cases[x].level, cases[x].level, cases[x].level)) << x;
}

TEST(GraphicUtils, IconPictureIsOpaqueAtTheStandardSize)
{
  const QRgb face = qRgb(0xF0, 0xF0, 0xF0);
  const QImage empty;
  for (const QImage* missing : {static_cast<const QImage*>(nullptr), &empty}) {
    const QImage picture = TGraphicUtils::IconPicture(missing);
    EXPECT_EQ(picture.size(), QSize(TGraphicUtils::StandardIconSize, TGraphicUtils::StandardIconSize));
    EXPECT_EQ(picture.pixel(5, 5), face);
  }
  // Left half red, right half transparent: stretched, and the transparent
  // part shows the button face instead of staying see-through.
  QImage bitmap(64, 16, QImage::Format_ARGB32);
  bitmap.fill(Qt::transparent);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      bitmap.setPixel(x, y, qRgb(255, 0, 0));
  const QImage picture = TGraphicUtils::IconPicture(&bitmap);
  EXPECT_FALSE(picture.hasAlphaChannel());
  EXPECT_EQ(picture.pixel(4, 28), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(28, 4), face);

  // No icon to fill, or no GUI application to make one: nothing done.
  EXPECT_FALSE(TGraphicUtils::BitmapToIcon(&bitmap, nullptr));
  QImage unchanged(3, 3, QImage::Format_RGB32);
  TGraphicUtils::Icon2Bitmap(QIcon(), unchanged);
  EXPECT_EQ(unchanged.size(), QSize(3, 3));
}

TEST(GraphicUtils, Base64OfPicturesInTheirFileFormats)
{
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(qRgb(1, 2, 3));
  const QByteArray bmp = QByteArray::fromBase64(TGraphicUtils::Base64FromBitmap(picture).toLatin1());
  EXPECT_TRUE(bmp.startsWith("BM"));
  const QImage back = QImage::fromData(bmp, "BMP");
  EXPECT_EQ(back.size(), QSize(7, 5));
  EXPECT_EQ(back.pixel(6, 4), qRgb(1, 2, 3));
  const QByteArray jpeg = QByteArray::fromBase64(TGraphicUtils::Base64FromJpeg(picture).toLatin1());
  EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
  EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(7, 5));
  EXPECT_TRUE(TGraphicUtils::Base64FromBitmap(QImage()).isEmpty());
}

TEST(GraphicUtils, PaintControlDrawsAtTheControlsPlaceAndKeepsTheCanvasState)
{
  QImage canvas(40, 30, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.translate(1, 2);
  painter.setPen(Qt::blue);
  // A control 4 by 3 pixels that also changes the canvas it is given.
  const TGraphicUtils::TPrintControl control = [](QPainter& p) {
    p.fillRect(0, 0, 4, 3, Qt::red);
    p.setPen(Qt::green);
    p.translate(100, 100);
  };
  TGraphicUtils::PaintControl(control, QPoint(10, 5), painter, 3, -1);
  EXPECT_EQ(painter.transform(), QTransform::fromTranslate(1, 2));
  EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
  TGraphicUtils::PaintControl({}, QPoint(0, 0), painter, 0, 0);
  painter.end();

  // Origin 1,2 + position 10,5 + offset 3,-1: the control covers x 14-17, y 6-8.
  EXPECT_EQ(canvas.pixel(14, 6), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(17, 8), qRgb(255, 0, 0));
  for (const QPoint outside : {QPoint(13, 6), QPoint(18, 8), QPoint(14, 5), QPoint(17, 9)})
    EXPECT_EQ(canvas.pixel(outside), qRgb(255, 255, 255)) << outside.x() << "," << outside.y();
}

TEST(GraphicUtils, ColorUnderCursorIsBlackWithoutAScreen)
{
  EXPECT_EQ(TGraphicUtils::ColorUnderCursor(), clBlack);
}

} // namespace OWN
} // namespace
