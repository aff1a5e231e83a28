#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

namespace Vantaro::Designtime {

// The tools picture list the palette, the controls tree, the design surface
// and the tab order dialog share: the pictures of the 37 built-in control
// roles at the image indexes of the role table, then the pictures of the
// plug-in components in the order the palette first asked for them.
//
// The built-in pictures are glyphs of the icon font the app template ships
// (bootstrap-icons), painted in the interface's text colour; without that
// font each shows the first letters of its control's name. A plug-in
// component's picture is read once per component ID and kept, so rebuilding
// the palette never grows the list.
class TToolsImages
{
public:
  // The one list of the environment (needs a GUI application).
  static TToolsImages& Instance();

  // A picture of the icon font by its code point (the designer commands'
  // pictures), in the interface's text colour; Fallback's first letters
  // without the font.
  static QIcon GlyphIcon(char16_t Glyph, const QString& Fallback);

  int Count() const { return FIcons.count(); }
  // A null icon for an index outside the list (-1 among them).
  QIcon Icon(int Index) const;
  // "ToolsImg<index>" for the built-in pictures, "PluginImgName<index>" for
  // the plug-in ones; empty outside the list.
  QString ImageName(int Index) const;

  // The picture of a plug-in component: Path16 and Path32 are its 16- and
  // 32-pixel files. The first call for CompID reads them and appends the
  // picture; later calls give the same index without reading anything.
  // A file that cannot be read leaves that resolution out and sets Error to
  // the reason (the picture's index is still given); the default plug-in
  // picture stands in when neither file could be read.
  int ComponentImageIndex(const QString& CompID, const QString& Path16, const QString& Path32, QString* Error = nullptr);

private:
  TToolsImages();
  void AddBuiltInIcons();

  QList<QIcon> FIcons;
  QStringList FNames;
  QHash<QString, int> FComponentIndexes;
};

} // namespace Vantaro::Designtime
