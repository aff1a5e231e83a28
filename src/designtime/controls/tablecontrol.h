#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The table (role 1006): a header row and a row template that the app
// repeats once per record of its data, styled by Boolean options and kind
// words. Its box is a grey-framed box with the role's icon and the
// control's name; no grid is drawn.
//
// Own elements in the order written, each only when it differs from its
// default: Rows (CDATA), Hover, Small, Striped, Responsive,
// ResponsiveBreak, TableStyle, HeaderStyle, HeaderSticked, Bordered,
// Borderless, Header (CDATA), Title, then the ten events.
class TTableControl : public TVisualControl
{
public:
  explicit TTableControl(const QRect& ViewRect);
  ~TTableControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnRowClick;
  QString EventOnRowDblClick;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  // HTML inside the repeated row (may refer to "record" and "index"); kept
  // verbatim, never parsed, not translated.
  QString Rows; // THtmlProperty
  bool Small = false;
  bool Hover = true;
  bool Responsive = true;
  bool Striped = true;
  QString Title;
  // HTML inside the header row; kept verbatim.
  QString Header; // THtmlProperty
  // Independent of each other: both may be true.
  bool Bordered = true;
  bool Borderless = false;
  // The three lists start empty (no such option) and offer an empty entry
  // before their usual ones; "none" is an ordinary word of the kind lists.
  TStringsProperty& TableStyle() { return FTableStyle; }
  TStringsProperty& HeaderStyle() { return FHeaderStyle; }
  TStringsProperty& ResponsiveBreak() { return FResponsiveBreak; }
  const TStringsProperty& TableStyle() const { return FTableStyle; }
  const TStringsProperty& HeaderStyle() const { return FHeaderStyle; }
  const TStringsProperty& ResponsiveBreak() const { return FResponsiveBreak; }
  bool HeaderSticked = false;

  // Caption := the name.
  void RenderHtml() override;
  // "Rows,Header", both edited as HTML.
  QString GetEditableProps() const override { return QStringLiteral("Rows,Header"); }
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TBootstrapSizeProperty FResponsiveBreak;
  TBootstrapKindProperty FTableStyle;
  TBootstrapKindProperty FHeaderStyle;
};

} // namespace Vantaro::Designtime
