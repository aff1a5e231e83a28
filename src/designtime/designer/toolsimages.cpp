/*
 * Paints and keeps the icons the designer shows, in one list addressed by index. The first call of
 * Instance builds the singleton, whose constructor paints the built-in glyphs through GlyphIcon;
 * ComponentImageIndex later appends plug-in pictures behind them. FIcons and FNames grow together,
 * so one index serves both, and FComponentIndexes maps a component ID to its place. Entries are
 * not removed or reordered here, so an index once given stays valid. Painting needs the running
 * GUI application for its palette, fonts and pixmaps.
 */
#include "designtime/designer/toolsimages.h"

#include "shared/controltypes.h"
#include "shared/programpaths.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <array>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The glyph of each built-in picture, by image index (the role table's
// ImageIndex column): container, frame, push button, http client, the text
// inputs, file, lists, textarea, checkbox, switch, range, timer, html,
// progress, websocket, video, audio, iframe, table, dropdown, radio, image,
// figure, carousel, comment, label, navbar, image button, time input.
constexpr std::array<char16_t, Shared::TControlTypes::AppControlDefCount> Glyphs = {
  0xf1b6, 0xf6d2, 0xf402, 0xf3ef, 0xf435, 0xf67f, 0xf44f, 0xf52a, 0xf32f, 0xf4b1, 0xf5c1, 0xf1e4, 0xf358,
  0xf48b, 0xf473, 0xf5cb, 0xf26d, 0xf5d6, 0xf56b, 0xf597, 0xf2c6, 0xf41f, 0xf4f7, 0xf21f, 0xf49e, 0xf620,
  0xf5aa, 0xf22b, 0xf518, 0xf42a, 0xf226, 0xf42b, 0xf252, 0xf3da, 0xf52b, 0xf39b, 0xf293};

QString IconFontFamily()
{
  // Worked out on the first call and kept for the process, so the font is registered once. A
  // missing or unreadable font file gives an empty family, and that result is kept too; callers
  // take it as the sign to paint letters instead.
  static const QString Family = [] {
    const QString Path = Shared::TProgramPaths::GetDefaultAppTemplateDirPath() +
                         QStringLiteral("www/app/vendor/bootstrap-icons/fonts/bootstrap-icons.woff2");
    const int Id = QFile::exists(Path) ? QFontDatabase::addApplicationFont(Path) : -1;
    const QStringList Families = Id >= 0 ? QFontDatabase::applicationFontFamilies(Id) : QStringList();
    return Families.isEmpty() ? QString() : Families.constFirst();
  }();
  return Family;
}

QPixmap GlyphPixmap(const QString& Family, const QString& Text, int Size, const QColor& Color)
{
  QPixmap Pixmap(Size, Size);
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  Painter.setRenderHint(QPainter::TextAntialiasing);
  QFont Font = Family.isEmpty() ? QApplication::font() : QFont(Family);
  // Letters are set smaller than glyphs so that two of them fit: at Size 16 a glyph gets 14 pixels
  // and the bold letters 10, at 32 it is 28 and 20.
  Font.setPixelSize(Family.isEmpty() ? Size * 5 / 8 : Size * 7 / 8);
  Font.setBold(Family.isEmpty());
  Painter.setFont(Font);
  Painter.setPen(Color);
  Painter.drawText(Pixmap.rect(), Qt::AlignCenter, Text);
  return Pixmap;
}

} // namespace OWN
} // namespace

TToolsImages& TToolsImages::Instance()
{
  static TToolsImages Images;
  return Images;
}

TToolsImages::TToolsImages() { AddBuiltInIcons(); }

void TToolsImages::AddBuiltInIcons()
{
  // Captions are placed by image index, not by the order of the definitions. A definition whose
  // index falls outside the glyph table is skipped, and a glyph without a definition keeps an
  // empty caption.
  QStringList Captions(OWN::Glyphs.size());
  for (const Shared::TAppControlDef& Def : Shared::TControlTypes::AppControlDefs())
    if (Def.ImageIndex >= 0 && Def.ImageIndex < Captions.count())
      Captions[Def.ImageIndex] = Def.Name.left(2);
  for (std::size_t I = 0; I < OWN::Glyphs.size(); ++I) {
    FIcons.append(GlyphIcon(OWN::Glyphs[I], Captions[qsizetype(I)]));
    FNames.append(QStringLiteral("ToolsImg%1").arg(I));
  }
}

QIcon TToolsImages::GlyphIcon(char16_t Glyph, const QString& Fallback)
{
  const QString Family = OWN::IconFontFamily();
  const QColor Color = QApplication::palette().color(QPalette::WindowText);
  const QString Text = Family.isEmpty() ? Fallback.left(2) : QString(QChar(Glyph));
  // Painted once per picture and colour, then shared: every design surface
  // makes its commands anew, and pictures painted anew each time would each
  // fill the pixmap cache with scaled copies of their own.
  static QHash<QString, QIcon> Painted;
  // The colour is part of the key, so a call after a palette change paints a new icon instead of
  // returning one in the old text colour.
  const QString Key = Text + QLatin1Char('\n') + Color.name(QColor::HexArgb);
  if (const auto Known = Painted.constFind(Key); Known != Painted.constEnd())
    return *Known;
  QIcon Icon;
  for (const int Size : {16, 24, 32})
    Icon.addPixmap(OWN::GlyphPixmap(Family, Text, Size, Color));
  Painted.insert(Key, Icon);
  return Icon;
}

QIcon TToolsImages::Icon(int Index) const
{
  return Index >= 0 && Index < FIcons.count() ? FIcons[Index] : QIcon();
}

QString TToolsImages::ImageName(int Index) const
{
  return Index >= 0 && Index < FNames.count() ? FNames[Index] : QString();
}

int TToolsImages::ComponentImageIndex(const QString& CompID, const QString& Path16, const QString& Path32,
                                      QString* Error)
{
  // A known component returns before any file is touched, so Error stays as the caller passed it.
  if (const auto Known = FComponentIndexes.constFind(CompID); Known != FComponentIndexes.constEnd())
    return *Known;
  QIcon Icon;
  for (const QString& Path : {Path16, Path32}) {
    QImageReader Reader(Path);
    const QImage Image = Reader.read();
    if (Image.isNull()) {
      // The first reason wins: when both files fail, Error tells about Path16. A string that is
      // not empty on entry is left alone.
      if (Error && Error->isEmpty())
        *Error = Reader.errorString();
      continue;
    }
    Icon.addPixmap(QPixmap::fromImage(Image));
  }
  if (Icon.isNull()) {
    for (const QString& Path : {Shared::TProgramPaths::GetDefaultAppPluginCompIconPng16ImgPath(),
                                Shared::TProgramPaths::GetDefaultAppPluginCompIconPng32ImgPath()}) {
      const QImage Image(Path);
      if (!Image.isNull())
        Icon.addPixmap(QPixmap::fromImage(Image));
    }
  }
  // Taken before the append, so it is the new entry's own position: after 37 built-in icons the
  // first component gets 37 and the name "PluginImgName37". The index is stored even if no picture
  // could be loaded, so a failed read is not tried again.
  const int Index = int(FIcons.count());
  FIcons.append(Icon);
  FNames.append(QStringLiteral("PluginImgName%1").arg(Index));
  FComponentIndexes.insert(CompID, Index);
  return Index;
}

} // namespace Vantaro::Designtime
