#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The progress bar (role 1004). Its box is filled with the colour of Kind
// and shows the control's name in the middle; Caption, the bar's own text
// in the app, has no look at design time.
//
// Own elements in the order written, each only when it differs from its
// default: Kind, Striped ("0"), Animated ("0"), Value, Title, Caption, then
// the eight mouse events.
class TProgressControl : public TVisualControl
{
public:
  explicit TProgressControl(const QRect& ViewRect);
  ~TProgressControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  bool Striped = true;
  bool Animated = true;
  // The progress shown; a different number is stored and the box redrawn.
  // No range is enforced.
  qint32 Value() const { return FValue; }
  void SetValue(qint32 Value);
  // The bar's text in the app (the designer sets it to the name of a new
  // control); not the box's caption.
  QString Caption;
  QString Title;
  // Repaints the box when its value changes.
  TStringsProperty& Kind() { return FKind; }
  const TStringsProperty& Kind() const { return FKind; }

  // Caption := the name; face and font colours by Kind.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "caption", "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  qint32 FValue = 50;
  TBootstrapKindProperty FKind;
};

} // namespace Vantaro::Designtime
