#pragma once

#include "designtime/controls/controlbase.h"
#include "designtime/controls/controlstyle.h"

namespace Vantaro::Designtime {

// The base of every control type that appears on the app's page (buttons,
// labels, inputs, ...). A control type derives from it and:
//  - calls SetRole and sets its own defaults and look in its constructor;
//  - overrides RenderHtml to recompute the designer look (LookRef(), then
//    LookChanged());
//  - publishes its properties in a static TClassInfo whose parent is
//    TVisualControl::StaticClassInfo(), own event properties first;
//  - writes and reads its own elements and events in SaveOwnToXML and
//    LoadOwnFromXML; the base writes and reads the common part (role, name,
//    position and size, the flags, classes, styles, languages) around them;
//  - names its translatable keys in GetTranslatableProps (the base reads
//    the language entries with these keys after LoadOwnFromXML).
//
// Element order: Role, Name, Top, Left, Width, Height, Hidden, Locked,
// Disabled, Classes, NormalStyle, HoverStyle, FocusStyle, Languages, then
// the control type's own elements.
class TVisualControl : public TControlBase, public IEditableProps
{
public:
  explicit TVisualControl(const QRect& ViewRect);
  ~TVisualControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Published: Locked, Hidden, Disabled, Classes, NormalStyle, HoverStyle,
  // FocusStyle, Languages (plain fields: setting one runs no code).
  bool Hidden() const { return FHidden; }
  void SetHidden(bool Value) { FHidden = Value; }
  bool Disabled() const { return FDisabled; }
  void SetDisabled(bool Value) { FDisabled = Value; }
  QString Classes() const { return FClasses; }
  void SetClasses(const QString& Value) { FClasses = Value; }
  TControlStyle& NormalStyle() { return FNormalStyle; }
  TControlStyle& HoverStyle() { return FHoverStyle; }
  TControlStyle& FocusStyle() { return FFocusStyle; }
  const TControlStyle& NormalStyle() const { return FNormalStyle; }
  const TControlStyle& HoverStyle() const { return FHoverStyle; }
  const TControlStyle& FocusStyle() const { return FFocusStyle; }

  // Recomputes the designer look from the control's properties (caption,
  // face and font colours, font size, icon, preview picture) and raises
  // OnLookChange. Writes no HTML.
  virtual void RenderHtml() = 0;
  // After an edit through the inspector or an undo command: RenderHtml.
  void PropChanged(const QString& Path) override;

  // IEditableProps: empty unless the control type has long-text properties.
  QString GetEditableProps() const override { return QString(); }

  // Nothing in the base; control types add their style categories
  // (AddStyleCategories with their own set).
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;

  // IXMLControl (see the element order above).
  void SaveToXML(pugi::xml_node Parent) const override;
  void LoadFromXML(const pugi::xml_node& Node, bool WithName) override;

protected:
  // The control type's own elements and events, after the common part.
  virtual void SaveOwnToXML(pugi::xml_node Element) const;
  // Reads them back (before the language entries are read).
  virtual void LoadOwnFromXML(const pugi::xml_node& Element);

private:
  bool FHidden = false;
  bool FDisabled = false;
  QString FClasses; // TStringProperty
  TControlStyle FNormalStyle;
  TControlStyle FHoverStyle;
  TControlStyle FFocusStyle;
};

} // namespace Vantaro::Designtime
