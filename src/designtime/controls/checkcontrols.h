#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// What the checkbox (5005), the switch (5006) and the radio button (5008)
// share: a text shown as the box's caption, a tab index, a title, a kind
// and eleven events. The three classes differ only in their Value (and the
// radio button's Group); this part is not a control type of its own.
//
// Own elements in the order written: Text (always, also when empty),
// TabIndex, the class's value elements, Title, Kind, then the events.
class TCheckInputControl : public TVisualControl
{
public:
  ~TCheckInputControl() override;

  QString EventOnChange;
  QString EventOnFocus;
  QString EventOnBlur;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  // The text next to the box in the app; the designer box's caption.
  QString Text;
  qint32 TabIndex = 0;
  QString Title;
  // No look of its own: changing it does not redraw.
  TStringsProperty& Kind() { return FKind; }
  const TStringsProperty& Kind() const { return FKind; }

  // Caption := Text.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "text", "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  TCheckInputControl(const QRect& ViewRect, qint32 ControlRole);

  // The class's own value elements, between TabIndex and Title.
  virtual void SaveValueToXML(pugi::xml_node Element) const = 0;
  virtual void LoadValueFromXML(const pugi::xml_node& Element) = 0;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

  TBootstrapKindProperty FKind;
};

// What the checkbox and the switch share: Value is whether the control
// starts checked; "Value" is written only when true.
class TCheckedInputControl : public TCheckInputControl
{
public:
  bool Value = false;

protected:
  TCheckedInputControl(const QRect& ViewRect, qint32 ControlRole);
  QStringList RuntimeInspectorProps() const override;
  void SaveValueToXML(pugi::xml_node Element) const override;
  void LoadValueFromXML(const pugi::xml_node& Element) override;
};

// The checkbox (role 5005).
class TCheckboxInputControl : public TCheckedInputControl
{
public:
  explicit TCheckboxInputControl(const QRect& ViewRect);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// The switch (role 5006): the checkbox in every point but its role.
class TSwitchInputControl : public TCheckedInputControl
{
public:
  explicit TSwitchInputControl(const QRect& ViewRect);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// The radio button (role 5008): Value is the text it stands for, Group the
// name of the group whose buttons exclude each other ("radioGroup"; an
// emptied group is not written and reads back as "radioGroup").
//
// Own elements in the order written: Text, TabIndex, Value, Group, Title,
// Kind, then the events.
class TRadioInputControl : public TCheckInputControl
{
public:
  explicit TRadioInputControl(const QRect& ViewRect);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString Value;
  QString Group = QStringLiteral("radioGroup");

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveValueToXML(pugi::xml_node Element) const override;
  void LoadValueFromXML(const pugi::xml_node& Element) override;
};

} // namespace Vantaro::Designtime
