#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The navigation bar (role 1011): a brand text or image and a JSON list of
// menu items, on a background of a Bootstrap kind. Its box is filled with
// the Background colour and shows the brand text (the name while that is
// empty).
//
// Own elements in the order written, each only when it differs from its
// default: Title, Color, Items (CDATA; a new bar's "[]" is written, an
// absent element reads as empty), Position, Size, Style (NavbarStyle),
// Background, BrandText (an emptied text is written as an empty element),
// BrandImageUrl, then the eleven events.
class TNavbarControl : public TVisualControl
{
public:
  explicit TNavbarControl(const QRect& ViewRect);
  ~TNavbarControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnItemClick;
  QString EventOnBrandClick;
  QString EventOnToggleClick;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  // Not translated.
  QString Title;
  QString Color; // TColorProperty
  TStringsProperty& Size() { return FSize; }
  const TStringsProperty& Size() const { return FSize; }
  // The items dialog's JSON array; kept, written and translated verbatim,
  // never parsed.
  QString Items = QStringLiteral("[]"); // TNavbarItemsProperty
  // "fixed-top", "fixed-bottom", "sticky-top"; empty: no position.
  TStringsProperty& Position() { return FPosition; }
  const TStringsProperty& Position() const { return FPosition; }
  // "dark", "light"; written under the element name "Style".
  TStringsProperty& NavbarStyle() { return FNavbarStyle; }
  const TStringsProperty& NavbarStyle() const { return FNavbarStyle; }
  // Repaints the box when its value changes.
  TStringsProperty& Background() { return FBackground; }
  const TStringsProperty& Background() const { return FBackground; }
  QString BrandText = QStringLiteral("Navbar");
  QString BrandImageUrl;

  // Caption := BrandText (the name while it is empty); face and font
  // colours by Background.
  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "items" (the JSON text itself), "brandText", "brandImageUrl".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TBootstrapSizeProperty FSize;
  TStringsProperty FPosition;
  TStringsProperty FNavbarStyle;
  TBootstrapKindProperty FBackground;
};

// The inline frame (role 1005): shows the page at Source inside the app.
// Its box is grey-framed with the role's icon and the control's name; the
// page is not loaded at design time.
//
// Own elements in the order written: Title, Source, LoadEvent.
class TIFrameControl : public TVisualControl
{
public:
  explicit TIFrameControl(const QRect& ViewRect);
  ~TIFrameControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnLoad;
  QString Title;
  // The address of the page shown.
  QString Source;

  // Caption := the name.
  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  // Border, Box and Layout only.
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title", "source".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

} // namespace Vantaro::Designtime
