#pragma once

#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The label (role 1010): a line of text with optional icons. Its box shows
// the text, aligned and coloured after the normal style.
//
// Own elements in the order written, each only when not empty: Text
// (CDATA), Input, LeftIcon, RightIcon, Title, then the eight events.
class TLabelControl : public TVisualControl
{
public:
  explicit TLabelControl(const QRect& ViewRect);
  ~TLabelControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Published, in this order; plain fields (setting one runs no code).
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  QString Text;
  // Free text handed to the generated label unchanged.
  QString Input;
  QString Title;
  QString LeftIcon;  // TIconProperty
  QString RightIcon; // TIconProperty

  // Caption := Text; alignment by the normal style's TextAlign ("center",
  // "right", anything else left); font colour the normal style's Color,
  // black when it is empty or unreadable. Also runs whenever the normal
  // style's TextAlign changes.
  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "text", "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

// The Html control (role 1003): raw HTML that the compiler places into the
// page as it stands. Its box does not preview the HTML: it shows the
// control's name over the role's icon inside a thin grey frame.
//
// Own elements in the order written: Html (CDATA), Title, then the eight
// events.
class THtmlControl : public TVisualControl
{
public:
  explicit THtmlControl(const QRect& ViewRect);
  ~THtmlControl() override;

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
  // Never validated: any text is kept and written back unchanged.
  QString Html; // THtmlProperty
  QString Title;

  // Caption := the control's name.
  void RenderHtml() override;
  // "Html": edited in the designer's code editor.
  QString GetEditableProps() const override { return QStringLiteral("Html"); }
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title" only: the HTML itself is not translated.
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

} // namespace Vantaro::Designtime
