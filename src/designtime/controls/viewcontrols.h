#pragma once

#include "designtime/controls/controlbase.h"
#include "designtime/project/objectlist.h"

#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class TAppModule;
class TContainerControl;
class TControlFactory;

// The controls of one view, frame or dialog: the owner of every control
// object of the view. Controls lying directly on the view are held here in
// child order (the z-order, bottom first); a container holds its own
// children, so removing a container frees the controls inside it.
class TViewControls
{
public:
  TViewControls();
  ~TViewControls();
  TViewControls(const TViewControls&) = delete;
  TViewControls& operator=(const TViewControls&) = delete;

  // The app that owns the view: its translation languages filter the
  // written language entries and its IncludedAppPlugins records the
  // plug-ins of saved plug-in controls. Null: every entry is written and no
  // plug-in is recorded.
  TAppModule* AppModuleRef = nullptr;
  // The layout rectangle given to the controls that LoadFromXML creates.
  QRect ViewRect;

  // ---- The tree --------------------------------------------------------------
  int Count() const { return FControls.Count(); }
  TControlBase* Controls(int Index) const { return FControls.Items(Index); }
  QList<TControlBase*> TopLevelControls() const;
  // Puts Control into Parent (null: onto the view) at Index (-1: on top)
  // and returns it. A non-visual control (TControlTypes::IsNonVisualControl
  // of its role) cannot go into a container: a container never writes it,
  // so it would be lost; that throws Shared::EArgumentError.
  TControlBase* AddControl(std::unique_ptr<TControlBase> Control, TContainerControl* Parent = nullptr,
                           int Index = -1);
  // Takes Control (at any depth) out of the tree without freeing it; null
  // when it is not in this tree.
  std::unique_ptr<TControlBase> ExtractControl(TControlBase* Control);
  // Frees Control and everything inside it; false when not in this tree.
  bool RemoveControl(TControlBase* Control);
  void Clear();

  // Every control, depth first in child order (a container before its
  // children).
  void ForEachControl(const std::function<void(TControlBase* Control)>& Visit) const;
  QList<TControlBase*> AllControls() const;
  // The control of exactly that name (case-sensitive), depth first; null
  // when absent.
  TControlBase* GetControlByName(const QString& Name) const;
  // The names of every control, depth first; with IncludeContainers false
  // the containers are descended into but not listed.
  QStringList ControlNames(bool IncludeContainers = true) const;

  // ---- The "Controls" element ------------------------------------------------
  // Replaces the controls by those of Controls (a "Controls" element; a
  // null node gives no controls), read through Factory (null: the default
  // factory). See TControlsXml::LoadControls for the rules.
  void LoadFromXML(const pugi::xml_node& Controls, const TControlFactory* Factory = nullptr);
  // Appends to Parent a "Controls" element (also when there is no control)
  // holding the element of every control on the view, and returns it. The
  // list is built completely before it is appended, so a control that
  // throws while writing leaves Parent as it was.
  pugi::xml_node SaveToXML(pugi::xml_node Parent) const;

private:
  TObjectList<TControlBase> FControls;
};

} // namespace Vantaro::Designtime
