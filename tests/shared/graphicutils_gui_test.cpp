// The colour conversions under a GUI application: system colours follow the
// application's current palette, and the elements a palette has no colour
// for keep the fixed table's.
#include <gtest/gtest.h>

#include "shared/graphicutils.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
namespace OWN {

using namespace Vantaro::Shared;

// Sets a palette for the test's life and puts the old one back after.
class TPaletteScope
{
public:
  explicit TPaletteScope(const QPalette& Palette) : FOld(QGuiApplication::palette())
  {
    QGuiApplication::setPalette(Palette);
  }
  ~TPaletteScope() { QGuiApplication::setPalette(FOld); }

private:
  QPalette FOld;
};

TEST(GraphicUtilsGui, SystemColoursFollowTheCurrentPalette)
{
  ASSERT_NE(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
  QPalette Dark;
  Dark.setColor(QPalette::Active, QPalette::Button, QColor(0x20, 0x21, 0x22));
  Dark.setColor(QPalette::Active, QPalette::ButtonText, QColor(0xe0, 0xe1, 0xe2));
  Dark.setColor(QPalette::Active, QPalette::Base, QColor(0x10, 0x11, 0x12));
  Dark.setColor(QPalette::Active, QPalette::Text, QColor(0xf0, 0xf1, 0xf2));
  Dark.setColor(QPalette::Active, QPalette::Highlight, QColor(0xaa, 0x33, 0x00));
  Dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x77, 0x78, 0x79));
  Dark.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(0x30, 0x30, 0x00));
  const OWN::TPaletteScope Scope(Dark);

  const struct
  {
    TColor Color;
    const char* Html;
  } Cases[] = {
      {clBtnFace, "#202122"},
      {clBtnText, "#e0e1e2"},
      {clWindow, "#101112"},
      {clWindowText, "#f0f1f2"},
      {clHighlight, "#aa3300"},
      {clMenuHighlight, "#aa3300"},
      {clGrayText, "#777879"},
      {clInfoBk, "#303000"},
      // No palette colour for captions: the fixed table's.
      {clActiveCaption, "#99b4d1"},
      // Plain colours are untouched by any palette.
      {0x0A0B0C, "#0c0b0a"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TGraphicUtils::ColorToHtml(Case.Color), QString::fromLatin1(Case.Html)) << Case.Html;
  // The icon face is the palette's button colour too.
  EXPECT_EQ(TGraphicUtils::IconPicture(nullptr).pixel(3, 3), qRgb(0x20, 0x21, 0x22));
}

} // namespace OWN
} // namespace
