#pragma once

#include "shared/graphicutils.h"

#include <QRect>

class QPainter;

namespace Vantaro::Shared {
class TDesignerConfig;
class TGridConfig;
} // namespace Vantaro::Shared

namespace Vantaro::Designtime {

struct TControlLook;

// What the design surface and the preview of the designer options paint the
// same way: the grid of a view, selection handles and a control's look.
class TDesignerPainting
{
public:
  TDesignerPainting() = delete;

  // Grid cells below this would paint the view solid.
  static constexpr int MinimumGridSize = 2;

  // The designer colour scheme in use: DarkDesigner under the dark
  // interface theme, Designer otherwise (defaults without settings).
  static const Shared::TDesignerConfig& ActiveScheme();

  // The grid inside View, in its style (dots, lines, horizontal or
  // vertical lines), when it is visible.
  static void PaintGrid(QPainter& Painter, const QRect& View, const Shared::TGridConfig& Grid);
  // The eight handles (corners and middles) of Bounds, squares of Size
  // pixels centred on its edges, shaded from Brush to a lighter tone.
  static void PaintHandles(QPainter& Painter, const QRect& Bounds, Shared::TColor Pen, Shared::TColor Brush,
                           int Size);
  // The handle rectangles of Bounds in the order top-left, top, top-right,
  // right, bottom-right, bottom, bottom-left, left.
  static QList<QRect> HandleRects(const QRect& Bounds, int Size);

  // A control's designer box: face, picture, bevels, icon and caption.
  static void PaintLook(QPainter& Painter, const QRect& Bounds, const TControlLook& Look);
};

} // namespace Vantaro::Designtime
