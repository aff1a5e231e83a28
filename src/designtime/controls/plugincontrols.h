#pragma once

#include "designtime/controls/controlbase.h"
#include "designtime/controls/controlstyle.h"

#include <QList>
#include <QPair>
#include <pugixml.hpp>

namespace Vantaro::Shared {
class TAppPluginComponent;
class TAppPluginsModule;
} // namespace Vantaro::Shared

namespace Vantaro::Designtime {

// What the two plug-in control classes share: a control of a component that
// an installed plug-in offers. The component's definition (the plug-in
// catalogue, Shared::AppPluginsModule) decides its properties, events,
// translatable properties and the colours of its box; values and event code
// are texts kept by name. The property panel shows them in a key/value grid.
//
// A control whose component is not in the catalogue (its plug-in is not
// installed) keeps its whole element as it was read and writes it back with
// only its name, position, size, lock, classes and styles brought up to
// date: an app opened without one of its plug-ins loses nothing, and its
// views still save.
class TPluginControl : public TControlBase
{
public:
  ~TPluginControl() override;

  // The component ID; set at creation or by LoadFromXML.
  const QString& ID() const { return FID; }
  // The component of ID in the catalogue; null when none.
  Shared::TAppPluginComponent* Component() const;
  // The catalogue the controls look components up in (AppPluginsModule).
  static Shared::TAppPluginsModule* Catalogue();

  // ---- Values by name ----------------------------------------------------------
  // The stored value of Name; else the definition's DefaultValue of the
  // first property of that name; else (no such property, unknown component)
  // empty.
  QString GetCompPropValue(const QString& Name) const;
  // By Name, exactly: "Name" renames; "Top", "Left", "Width", "Height" take
  // Value as a decimal integer (not one: unchanged); "Locked" reads Value as
  // a Boolean ("True"/"False" in any case, or a number, non-zero true;
  // anything else false); "Classes" sets the classes (visual class only);
  // any other Name stores Value. The box is redrawn after.
  void SetCompPropValue(const QString& Name, const QString& Value);
  // Clears EventsNames and adds the component's event names in definition
  // order; nothing for an unknown component.
  void GetCompEventsNames(QStringList& EventsNames) const;
  QString GetCompEventCode(const QString& Name) const;
  void SetCompEventCode(const QString& Name, const QString& Value);
  // The stored property values and event code, in the order they were stored.
  const QList<QPair<QString, QString>>& StoredProperties() const { return FProperties; }
  const QList<QPair<QString, QString>>& StoredEvents() const { return FEvents; }

  // By-name access for the inspectors, search and undo: the fixed names
  // (Name, Top, Left, Width, Height, Locked, and Classes in the visual class)
  // and every other name as a component property.
  QVariant GetPropValue(const QString& Path) const override;
  bool SetPropValue(const QString& Path, const QVariant& Value) override;
  bool HasProp(const QString& Path) const override;

  // ---- Translations ----------------------------------------------------------
  // The insert names of the translatable properties, in definition order.
  void GetTranslatableProps(QStringList& Properties) const override;
  // The JavaScript source text of the property with that insert name, by
  // its kind; empty for an unknown component or insert name.
  QString GetTranslatablePropValue(const QString& PropInsertName) const override;

  // The grid rows: Name, Top, Left, Width, Height, Locked, (Classes), then
  // every property of the definition that is not runtime-only. Throws
  // Shared::ENotFoundError for an unknown component, before adding a row.
  void FillPropsInspectors(IPropsInspector& Inspector) override;

  // Appends the control's element to Parent. An unknown component whose
  // element was read writes that element back (see the class comment); one
  // that was never read throws Shared::ENotFoundError "We cannot locate the
  // plugin component by the provided ID".
  void SaveToXML(pugi::xml_node Parent) const override;
  void LoadFromXML(const pugi::xml_node& Node, bool WithName) override;

  // True when the control holds an element kept for an unknown component.
  bool HasKeptElement() const { return bool(FKept.first_child()); }

  // "We cannot locate the plugin component by the provided ID"
  static QString MissingComponentMessage();

protected:
  TPluginControl(const QRect& ViewRect, const QString& ID, qint32 Role, bool Visual);

  // Visual class only: classes and styles.
  virtual QString ClassesText() const { return QString(); }
  virtual void SetClassesText(const QString&) {}
  virtual void SaveStylesToXML(pugi::xml_node) const {}
  // The CSS texts of the normal, hover and focus styles (empty: none).
  virtual QStringList StyleTexts() const { return {QString(), QString(), QString()}; }
  virtual void LoadStylesFromXML(const pugi::xml_node&) {}

private:
  // The component's colours, bevel and icon on the box; throws for an
  // unknown component.
  void ApplyComponentLook(const Shared::TAppPluginComponent& Component);
  Shared::TAppPluginComponent* ComponentOrRaise() const;
  void WriteKeptElement(pugi::xml_node Parent) const;
  // The texts of the component-independent items as they would be written
  // (empty: not written), by element name in element order.
  QList<QPair<const char*, QString>> IndependentItems() const;

  QString FID;
  bool FVisual;
  QList<QPair<QString, QString>> FEvents;
  QList<QPair<QString, QString>> FProperties;
  pugi::xml_document FKept; // the element read for an unknown component
  QList<QPair<const char*, QString>> FKeptItems; // IndependentItems() right after that read
};

// A control of a visual plug-in component (role 20000).
class TPluginVisualControl : public TPluginControl
{
public:
  // With a non-empty ID the component is looked up and its look applied;
  // an unknown ID throws Shared::ENotFoundError "We cannot locate the plugin
  // component by the provided ID". An empty ID (a control about to be read
  // from an element) looks nothing up.
  explicit TPluginVisualControl(const QRect& ViewRect, const QString& ID = QString());

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString Classes() const { return FClasses; }
  void SetClasses(const QString& Value) { FClasses = Value; }
  TControlStyle& NormalStyle() { return FNormalStyle; }
  TControlStyle& HoverStyle() { return FHoverStyle; }
  TControlStyle& FocusStyle() { return FFocusStyle; }
  const TControlStyle& NormalStyle() const { return FNormalStyle; }
  const TControlStyle& HoverStyle() const { return FHoverStyle; }
  const TControlStyle& FocusStyle() const { return FFocusStyle; }

  // The container's style categories without LineHeight.
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  static const TStyleCategories& StyleCategories();

protected:
  QString ClassesText() const override { return FClasses; }
  void SetClassesText(const QString& Value) override { FClasses = Value; }
  void SaveStylesToXML(pugi::xml_node Element) const override;
  QStringList StyleTexts() const override;
  void LoadStylesFromXML(const pugi::xml_node& Element) override;

private:
  QString FClasses;
  TControlStyle FNormalStyle;
  TControlStyle FHoverStyle;
  TControlStyle FFocusStyle;
};

// A control of a non-visual plug-in component (role 20001): no classes and
// no styles.
class TPluginNonVisualControl : public TPluginControl
{
public:
  explicit TPluginNonVisualControl(const QRect& ViewRect, const QString& ID = QString());

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Nothing: a non-visual component has no style.
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
};

} // namespace Vantaro::Designtime
