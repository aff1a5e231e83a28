#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The slider's direction: "vertical", "horizontal"; value "horizontal".
class TRangeOrientProperty : public TStringsProperty
{
public:
  TRangeOrientProperty();
};

// The range (role 5007): the app's slider. Its box has a gradient face from
// white to the highlight colour, the role's icon, a one-pixel frame and
// the control's name, written along the slider's direction.
//
// Own elements in the order written, each only when it differs from its
// default: Orientation, Min, Max, Step, TabIndex, Value, Title, then the
// eleven events.
class TRangeInputControl : public TVisualControl
{
public:
  explicit TRangeInputControl(const QRect& ViewRect);
  ~TRangeInputControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnInput;
  QString EventOnChange;
  QString EventOnKeyUp;
  QString EventOnKeyDown;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  // No range is enforced: Value may lie outside Min and Max, Min may
  // exceed Max.
  double Min = 0;
  double Max = 100;
  double Step = 1;
  // Redraws the box when its value changes; any other word than
  // "vertical" draws horizontally.
  TStringsProperty& Orientation() { return FOrientation; }
  const TStringsProperty& Orientation() const { return FOrientation; }
  qint32 TabIndex = 0;
  // The slider's starting position; a different number is stored and the
  // box redrawn.
  double Value() const { return FValue; }
  void SetValue(double Value);
  QString Title;

  // The caption's direction and the gradient's by Orientation: "vertical"
  // writes the caption upwards over a face running from top to bottom, any
  // other word across over a face running from left to right. Sets no
  // caption text.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  double FValue = 50;
  TRangeOrientProperty FOrientation;
};

} // namespace Vantaro::Designtime
