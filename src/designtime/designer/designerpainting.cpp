/*
 * Draws the parts of the design surface with QPainter: the dot or line grid, the selection handles
 * and a control's look from a TControlLook. The functions share no drawing state; the painter, the
 * rectangles and the colours come from the caller, and each one that paints puts the painter's
 * state back before it returns. HandleRects holds the handle geometry and PaintHandles draws what
 * it yields. PaintLook works from the outside in: face, picture, bevels, then the icon and the
 * caption in the room the bevels and the margin leave.
 */
#include "designtime/designer/designerpainting.h"

#include "designtime/controls/controllook.h"
#include "designtime/designer/toolsimages.h"
#include "shared/programconfig.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// clNone and clDefault stand for "no colour set": callers then skip the drawing or take a fallback
// colour.
bool IsColor(Shared::TColor Color) { return Color != Shared::clNone && Color != Shared::clDefault; }

QColor Qt(Shared::TColor Color) { return Shared::TGraphicUtils::ToQColor(Color); }

} // namespace OWN
} // namespace

// Returns a reference, not a copy: it points into ProgramConfig, or at a function static while
// there is no ProgramConfig. The theme is looked up at each call, so a reference kept across a
// theme change still names the old scheme.
const Shared::TDesignerConfig& TDesignerPainting::ActiveScheme()
{
  static const Shared::TDesignerConfig Light(false);
  static const Shared::TDesignerConfig Dark(true);
  if (!Shared::ProgramConfig)
    return Light;
  return Shared::ProgramConfig->GUI.DarkTheme ? Shared::ProgramConfig->DarkDesigner : Shared::ProgramConfig->Designer;
}

void TDesignerPainting::PaintGrid(QPainter& Painter, const QRect& View, const Shared::TGridConfig& Grid)
{
  if (!Grid.Visible || View.isEmpty())
    return;
  // The lower bound keeps a configured size of 0 from becoming a division by zero below and a loop
  // that never advances.
  const int Columns = qMax(MinimumGridSize, Grid.ColumnSize);
  const int Rows = qMax(MinimumGridSize, Grid.RowSize);
  Painter.save();
  Painter.setPen(OWN::Qt(Grid.Color));
  Painter.setClipRect(View, ::Qt::IntersectClip);
  // Only the part being repainted: a large view repaints a strip at a time.
  const QRect Area = Painter.clipBoundingRect().toAlignedRect().intersected(View);
  // Rounds down to a grid step counted from the view's corner, so strips painted separately line
  // up. With View.left() 10, Columns 8 and Area.left() 37 this gives 10 + 27 / 8 * 8 = 34; the
  // start may lie just outside Area, where the clip hides it.
  const int FirstX = View.left() + (Area.left() - View.left()) / Columns * Columns;
  const int FirstY = View.top() + (Area.top() - View.top()) / Rows * Rows;
  if (Grid.Style == 0) {
    for (int X = FirstX; X <= Area.right(); X += Columns)
      for (int Y = FirstY; Y <= Area.bottom(); Y += Rows)
        Painter.drawPoint(X, Y);
  } else {
    // Style 1 draws lines both ways, 2 only the horizontal ones, 3 only the vertical ones; other
    // nonzero values draw nothing.
    if (Grid.Style == 1 || Grid.Style == 3)
      for (int X = FirstX; X <= Area.right(); X += Columns)
        Painter.drawLine(X, Area.top(), X, Area.bottom());
    if (Grid.Style == 1 || Grid.Style == 2)
      for (int Y = FirstY; Y <= Area.bottom(); Y += Rows)
        Painter.drawLine(Area.left(), Y, Area.right(), Y);
  }
  Painter.restore();
}

// The order is clockwise from the top left corner, so index 2 is the top right and 4 the bottom
// right. Code that tells handles apart by index depends on it.
QList<QRect> TDesignerPainting::HandleRects(const QRect& Bounds, int Size)
{
  const int Half = Size / 2;
  // QRect::right() is the last pixel inside, hence the + 1: it makes an even-sized handle straddle
  // both edges equally. For left 100, width 80 and Size 6 the handles start at 97, 137 and 177,
  // three pixels outside and three inside at either end.
  const int Xs[] = {Bounds.left() - Half, Bounds.center().x() - Half + 1, Bounds.right() - Half + 1};
  const int Ys[] = {Bounds.top() - Half, Bounds.center().y() - Half + 1, Bounds.bottom() - Half + 1};
  const auto At = [&](int X, int Y) { return QRect(Xs[X], Ys[Y], Size, Size); };
  return {At(0, 0), At(1, 0), At(2, 0), At(2, 1), At(2, 2), At(1, 2), At(0, 2), At(0, 1)};
}

void TDesignerPainting::PaintHandles(QPainter& Painter, const QRect& Bounds, Shared::TColor Pen, Shared::TColor Brush, int Size)
{
  Painter.save();
  Painter.setPen(OWN::Qt(Pen));
  for (const QRect& Handle : HandleRects(Bounds, Size)) {
    // Gradient points are in painter coordinates, not relative to the shape, so every handle needs
    // its own gradient.
    QLinearGradient Shade(Handle.topLeft(), Handle.bottomRight());
    Shade.setColorAt(0, OWN::Qt(Brush).lighter(160));
    Shade.setColorAt(1, OWN::Qt(Brush));
    Painter.setBrush(Shade);
    // A one pixel outline reaches one pixel past the rectangle's width and height; the cut keeps
    // the handle within Size.
    Painter.drawRect(Handle.adjusted(0, 0, -1, -1));
  }
  Painter.restore();
}

void TDesignerPainting::PaintLook(QPainter& Painter, const QRect& Bounds, const TControlLook& Look)
{
  Painter.save();
  Painter.setClipRect(Bounds, ::Qt::IntersectClip);
  if (!Look.Transparent && OWN::IsColor(Look.FaceFromColor)) {
    QLinearGradient Face(Bounds.topLeft(), Look.FaceOrientation == TLookOrientation::Horizontal ? Bounds.topRight()
                                                                                                : Bounds.bottomLeft());
    Face.setColorAt(0, OWN::Qt(Look.FaceFromColor));
    // Without a second colour both ends are the same and the face is plain.
    Face.setColorAt(1, OWN::Qt(OWN::IsColor(Look.FaceToColor) ? Look.FaceToColor : Look.FaceFromColor));
    Painter.fillRect(Bounds, Face);
  }
  if (!Look.Picture.isNull())
    Painter.drawImage(Bounds, Look.Picture);

  QRect Inner = Bounds;
  for (const TControlBevel& Bevel : Look.Bevels) {
    // One turn draws one pixel ring and then shrinks Inner, so later bevels nest inside earlier
    // ones. The size test stops a wide bevel from turning a small control's rectangle inside out.
    for (int I = 0; I < Bevel.Width && Inner.width() > 1 && Inner.height() > 1; ++I) {
      if (OWN::IsColor(Bevel.HighlightColor)) {
        Painter.setPen(OWN::Qt(Bevel.HighlightColor));
        if (Bevel.Left)
          Painter.drawLine(Inner.topLeft(), Inner.bottomLeft());
        if (Bevel.Top)
          Painter.drawLine(Inner.topLeft(), Inner.topRight());
      }
      // Drawn after the highlight, so the shadow takes the corner pixels both share, top right and
      // bottom left.
      if (OWN::IsColor(Bevel.ShadowColor)) {
        Painter.setPen(OWN::Qt(Bevel.ShadowColor));
        if (Bevel.Right)
          Painter.drawLine(Inner.topRight(), Inner.bottomRight());
        if (Bevel.Bottom)
          Painter.drawLine(Inner.bottomLeft(), Inner.bottomRight());
      }
      // Only sides that are switched on move in, and they do so even when the colours are unset:
      // such a bevel still takes its room. Width 2 on all sides turns 100 x 30 into 96 x 26.
      Inner.adjust(Bevel.Left ? 1 : 0, Bevel.Top ? 1 : 0, Bevel.Right ? -1 : 0, Bevel.Bottom ? -1 : 0);
    }
  }

  QRect Content = Inner.adjusted(Look.Margin, Look.Margin, -Look.Margin, -Look.Margin);
  QFont Font = Painter.font();
  // Qt accepts only point sizes above zero.
  Font.setPointSize(qMax(1, Look.FontSize));
  Font.setBold(Look.FontBold);
  Painter.setFont(Font);
  const QFontMetrics Metrics(Font);
  const QIcon Icon = TToolsImages::Instance().Icon(Look.ImageIndex);

  int VerticalFlag = Look.CaptionLayout == TLookVertical::Top      ? ::Qt::AlignTop
                     : Look.CaptionLayout == TLookVertical::Center ? ::Qt::AlignVCenter
                                                                   : ::Qt::AlignBottom;
  const int HorizontalFlag = Look.CaptionAlignment == TLookHorizontal::Left     ? ::Qt::AlignLeft
                             : Look.CaptionAlignment == TLookHorizontal::Center ? ::Qt::AlignHCenter
                                                                                : ::Qt::AlignRight;
  if (!Icon.isNull()) {
    if (Look.GlyphCentered) {
      // A third of the shorter side, held between 16 and 32: 120 x 60 gives 20, 90 x 30 gives 16.
      const int Side = qBound(16, qMin(Content.width(), Content.height()) / 3, 32);
      const QRect Place(Content.center().x() - Side / 2, Content.center().y() - Side / 2, Side, Side);
      Icon.paint(&Painter, Place);
      // The caption goes under the picture.
      Content.setTop(Place.bottom() + Look.Spacing);
      VerticalFlag = ::Qt::AlignTop;
    } else {
      const int Side = 16;
      const int Top = VerticalFlag == ::Qt::AlignTop       ? Content.top()
                      : VerticalFlag == ::Qt::AlignVCenter ? Content.center().y() - Side / 2 + 1
                                                           : Content.bottom() - Side + 1;
      Icon.paint(&Painter, QRect(Content.left(), Top, Side, Side));
      Content.setLeft(Content.left() + Side + Look.Spacing);
    }
  }

  // The icon may have used up the room, leaving Content inverted; the caption is then left out.
  if (!Look.Caption.isEmpty() && Content.isValid()) {
    Painter.setPen(OWN::Qt(OWN::IsColor(Look.FontColor) ? Look.FontColor : Shared::clWindowText));
    // A vertical caption is laid out in the content turned a quarter to the
    // left: its lines run from the bottom edge up.
    QRect Area = Content;
    if (Look.CaptionOrientation == TLookOrientation::Vertical) {
      // After the turn x runs up the screen and y to the right, so width and height swap, and a
      // left-aligned caption starts at the bottom edge. The icon has to be painted before this.
      Painter.translate(Content.left(), Content.bottom() + 1);
      Painter.rotate(-90);
      Area = QRect(0, 0, Content.height(), Content.width());
    }
    QString Text = Look.Caption;
    int Flags = VerticalFlag | HorizontalFlag;
    if (Look.WordWrap) {
      Flags |= ::Qt::TextWordWrap;
      // The last line that fits ends in "..." when the rest does not.
      const QRect Needed = Metrics.boundingRect(Area, Flags, Text);
      if (Look.EndEllipsis && Needed.height() > Area.height()) {
        // A height of 40 with a line spacing of 15 gives 2 lines: the loop breaks off the first,
        // and the second takes the shortened rest. At least one line is kept, however low the
        // area.
        const int Lines = qMax(1, Area.height() / qMax(1, Metrics.lineSpacing()));
        QString Kept;
        QString Rest = Text;
        for (int Line = 0; Line < Lines - 1 && !Rest.isEmpty(); ++Line) {
          int Cut = Rest.size();
          // Steps back from space to space until the line fits, or by single characters when one
          // word is too wide. Cut stays at 1 or more, so each turn uses up some text.
          while (Cut > 1 && Metrics.horizontalAdvance(Rest.left(Cut)) > Area.width())
            Cut = Rest.lastIndexOf(QLatin1Char(' '), Cut - 1) > 0 ? Rest.lastIndexOf(QLatin1Char(' '), Cut - 1) : Cut - 1;
          Kept += Rest.left(Cut) + QLatin1Char('\n');
          Rest = Rest.mid(Cut).trimmed();
        }
        Text = Kept + Metrics.elidedText(Rest, ::Qt::ElideRight, Area.width());
        // The breaks are now in the text itself; wrapping again could add lines beyond those
        // counted.
        Flags &= ~::Qt::TextWordWrap;
      }
    } else if (Look.EndEllipsis) {
      Text = Metrics.elidedText(Text, ::Qt::ElideRight, Area.width());
    }
    Painter.drawText(Area, Flags, Text);
  }
  Painter.restore();
}

} // namespace Vantaro::Designtime
