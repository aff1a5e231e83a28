#pragma once

#include "designtime/controls/controlbase.h"
#include "designtime/controls/controlstyle.h"
#include "designtime/project/objectlist.h"

namespace Vantaro::Designtime {

// The container (role 1001): a bordered, captionless box that holds visual
// controls, plug-in visual controls and further containers, and writes their
// elements into its own, so a view file is a tree of control elements. It
// owns its children: they go with it.
//
// Element order: Role, Name, Top, Left, Width, Height, Hidden, Classes,
// Title, NormalStyle, HoverStyle, FocusStyle, the eight events, Languages,
// Controls (only with children). There is no Locked element: the lock
// lasts while the object lives, and a container read back starts unlocked.
class TContainerControl : public TControlBase
{
public:
  explicit TContainerControl(const QRect& ViewRect);
  ~TContainerControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Published, in this order (plain fields: setting one runs no code):
  // EventOnClick ... EventOnContextMenu, Hidden, Locked, Title, Classes.
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseDown;
  QString EventOnMouseMove;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  bool Hidden() const { return FHidden; }
  void SetHidden(bool Value) { FHidden = Value; }
  QString Title() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }
  QString Classes() const { return FClasses; }
  void SetClasses(const QString& Value) { FClasses = Value; }
  TControlStyle& NormalStyle() { return FNormalStyle; }
  TControlStyle& HoverStyle() { return FHoverStyle; }
  TControlStyle& FocusStyle() { return FFocusStyle; }
  const TControlStyle& NormalStyle() const { return FNormalStyle; }
  const TControlStyle& HoverStyle() const { return FHoverStyle; }
  const TControlStyle& FocusStyle() const { return FFocusStyle; }

  // The events in element order: element name ("ClickEvent") and member.
  struct TEventInfo
  {
    const char* Element;
    QString TContainerControl::*Member;
  };
  static const QList<TEventInfo>& Events();

  // ---- Children --------------------------------------------------------------
  int ControlCount() const override { return FControls.Count(); }
  TControlBase* Controls(int Index) const override { return FControls.Items(Index); }
  QList<TControlBase*> ChildControls() const;
  // Puts Control at Index (-1: on top) and returns it. Use
  // TViewControls::AddControl, which also refuses what a container may not
  // hold.
  TControlBase* InsertControl(std::unique_ptr<TControlBase> Control, int Index = -1);
  // Takes a direct child out without freeing it; null when it is none.
  std::unique_ptr<TControlBase> ExtractControl(TControlBase* Control);

  // ---- Operations ------------------------------------------------------------
  // "Runtime" (Title, Classes, Hidden, Name), then "Designtime" (Top,
  // Left, Width, Height, Locked).
  void FillPropsInspectors(IPropsInspector& Inspector) override;
  // ContainerStyleCategories() for the normal, hover and focus styles.
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

  // Appends the container's element, with its children, to Parent. The
  // plug-in of every plug-in visual child is recorded in the owning app's
  // IncludedAppPlugins (once) before the child writes itself.
  void SaveToXML(pugi::xml_node Parent) const override;
  // Reads the container's own element; not its "Controls" (the reader of
  // the list does that, TControlsXml::LoadControls).
  void LoadFromXML(const pugi::xml_node& Node, bool WithName) override;

private:
  bool FHidden = false;
  QString FClasses; // TStringProperty
  QString FTitle;   // TTranslatableProperty
  TControlStyle FNormalStyle;
  TControlStyle FHoverStyle;
  TControlStyle FFocusStyle;
  TObjectList<TControlBase> FControls;
};

} // namespace Vantaro::Designtime
