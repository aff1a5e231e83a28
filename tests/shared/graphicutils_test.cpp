#include <gtest/gtest.h>

#include "shared/graphicutils.h"

using namespace Vantaro::Shared;

namespace {
constexpr TColor Marker = 0x123456;
} // namespace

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
      {" #ff0000", Marker},    // but not one before the '#'
      {"#zzzzzz", Marker},
      {"red", Marker},
      {"", Marker},
      {"   ", Marker},
      {"#", Marker},
      {"#123", 0x000312}, // pieces "3" and "12": the short form is not expanded
      {"#12 456", Marker},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TGraphicUtils::HtmlToColor(QString::fromUtf8(c.value), Marker), c.expected) << c.value;
  EXPECT_EQ(TGraphicUtils::HtmlToColor(QString(), clNone), clNone);
}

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
