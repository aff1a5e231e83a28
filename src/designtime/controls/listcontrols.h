#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The select (role 5002): a list of items, one per line of Items, from which
// the app's user picks one. Its box shows the role's icon in a one-pixel
// frame and the control's name.
//
// Own elements in the order written: Size, Pilled, TabIndex, Index (the
// item index, written unless it is -1, which an absent element reads as),
// Title, Items (CDATA), then the eleven events.
class TSelectInputControl : public TVisualControl
{
public:
  explicit TSelectInputControl(const QRect& ViewRect);
  ~TSelectInputControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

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
  bool Pilled = false;
  // Redraws the box when its value changes.
  TStringsProperty& Size() { return FSize; }
  const TStringsProperty& Size() const { return FSize; }
  // A line list, kept verbatim (TArrayProperty).
  QString Items;
  qint32 TabIndex = 0;
  // The zero-based item chosen at start; -1 for none. Not checked against
  // the items.
  qint32 ItemIndex = 0;
  // Saved, read and translated, but not offered by the inspector.
  QString Title;

  // Font size by Size; caption := the name.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "items" (an array literal of the lines), "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TBootstrapSizeProperty FSize;
};

// The multi-select (role 5003): the select without Pilled, whose chosen
// items are a second line list, Value.
//
// Own elements in the order written: Size, TabIndex, Value (CDATA), Title,
// Items (CDATA), then the select's eleven events.
class TMultiSelectInputControl : public TVisualControl
{
public:
  explicit TMultiSelectInputControl(const QRect& ViewRect);
  ~TMultiSelectInputControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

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
  TStringsProperty& Size() { return FSize; }
  const TStringsProperty& Size() const { return FSize; }
  QString Items;
  qint32 TabIndex = 0;
  // The items chosen at start, one per line (TArrayProperty).
  QString Value;
  QString Title;

  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "items", "value" (array literals), "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TBootstrapSizeProperty FSize;
};

} // namespace Vantaro::Designtime
