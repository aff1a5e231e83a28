#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The nine single-line text inputs (roles 4001-4009: text, number,
// password, search, email, color, phone, date, time), one class whose role
// is given at construction and never changes. The roles differ in two
// points only: ReadOnly exists for every role but 4006 (color), and Min,
// Max and Step for 4002 (number) alone; a role that lacks them neither
// writes nor reads their elements.
//
// The box shows Value, or the name while Value is empty, aligned after the
// normal style's TextAlign.
//
// Own elements in the order written, each only when it differs from its
// default: ReadOnly, Size, TabIndex, Value, Min, Max, Step, PlaceHolder,
// Title, Pilled, then the seventeen events.
class TTextInputControl : public TVisualControl
{
public:
  TTextInputControl(const QRect& ViewRect, qint32 InputRole);
  ~TTextInputControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Published, in this order (events first).
  QString EventOnInput;
  QString EventOnChange;
  QString EventOnFocus;
  QString EventOnBlur;
  QString EventOnCopy;
  QString EventOnCut;
  QString EventOnPaste;
  QString EventOnKeyUp;
  QString EventOnKeyDown;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseDown;
  QString EventOnMouseMove;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  // Number inputs only; no range is enforced (Min may exceed Max).
  double Min = 0;
  double Max = 100;
  double Step = 1;
  bool Pilled = false;
  // Redraws the box when its value changes; a word outside the list is kept.
  TStringsProperty& Size() { return FSize; }
  const TStringsProperty& Size() const { return FSize; }
  qint32 TabIndex = 0;
  // Every role but 4006.
  bool ReadOnly = false;
  // A different text is stored and the box redrawn at once.
  QString Value() const { return FValue; }
  void SetValue(const QString& Value);
  QString PlaceHolder() const { return FPlaceHolder; }
  void SetPlaceHolder(const QString& Value);
  // Saved, read and translated, but not offered by the inspector.
  QString Title;

  // True for the roles that have ReadOnly / Min, Max and Step.
  bool HasReadOnly() const;
  bool HasRange() const;

  // Font size by Size, caption := Value (the name while it is empty),
  // alignment by the normal style's TextAlign. Also runs when Size or the
  // normal style's TextAlign changes.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title", "placeholder".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  QString FValue;
  QString FPlaceHolder;
  TBootstrapSizeProperty FSize;
};

// The multi-line text area (role 5004): the text input without Min, Max,
// Step and Pilled, always with ReadOnly, with a multi-line Value and the
// caption at the top left of its box.
//
// Own elements in the order written: ReadOnly, Size, TabIndex, Value,
// PlaceHolder, Title, then the text input's seventeen events.
class TTextareaInputControl : public TVisualControl
{
public:
  explicit TTextareaInputControl(const QRect& ViewRect);
  ~TTextareaInputControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnInput;
  QString EventOnChange;
  QString EventOnFocus;
  QString EventOnBlur;
  QString EventOnCopy;
  QString EventOnCut;
  QString EventOnPaste;
  QString EventOnKeyUp;
  QString EventOnKeyDown;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  TStringsProperty& Size() { return FSize; }
  const TStringsProperty& Size() const { return FSize; }
  qint32 TabIndex = 0;
  bool ReadOnly = false;
  // Lines separated by line breaks; written as plain text, so reading it
  // back drops blank lines at its start and end but keeps those between.
  QString Value() const { return FValue; }
  void SetValue(const QString& Value);
  QString PlaceHolder() const { return FPlaceHolder; }
  void SetPlaceHolder(const QString& Value);
  QString Title;

  // Font size by Size, caption := Value (the name while it is empty).
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title", "placeholder".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  QString FValue;
  QString FPlaceHolder;
  TBootstrapSizeProperty FSize;
};

} // namespace Vantaro::Designtime
