#pragma once

#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The frame control (role 1002): places one frame of the app on a view or
// dialog. It names the frame in FrameView and does not preview it: its box
// is a grey-framed box with the role's icon and the control's name. The
// control keeps its own size; the frame's size only gives the size of a new
// control inserted by a plain click (the designer's business).
//
// Own elements in the order written, each only when not empty: FrameView,
// Title, then the eight events (click, double click, mouse up, mouse down,
// mouse move, mouse enter, mouse leave, context menu).
class TFrameControl : public TVisualControl
{
public:
  explicit TFrameControl(const QRect& ViewRect);
  ~TFrameControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Published, in this order; plain fields (setting one runs no code).
  // The name of a frame of the app; nothing checks that it exists or
  // follows a renamed or deleted frame.
  QString FrameView; // TFrameViewProperty
  QString Title;     // TTranslatableProperty
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseDown;
  QString EventOnMouseMove;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;

  // Does nothing: the box is fixed at construction.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

} // namespace Vantaro::Designtime
