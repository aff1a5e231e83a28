#pragma once

#include "designtime/controls/controlbase.h"

#include <QHash>
#include <QRect>
#include <functional>
#include <memory>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class TContainerControl;
class TViewControls;

// The factory by role: which class a "Control" element of a given role
// becomes. The default factory is filled from one explicit list,
// TControlCreation::RegisterControlClasses, so adding a class never edits the
// reader. (Self-registering objects in a static library are dropped by the
// linker wherever nothing else references their file.)
// A role nobody registered is read as a TRawControl, which keeps its element.
class TControlFactory
{
public:
  // Creates a new control of Role (the text inputs take their role from
  // it) with default values; never null.
  using TCreator = std::function<std::unique_ptr<TControlBase>(qint32 Role, const QRect& ViewRect)>;

  TControlFactory() = default;
  TControlFactory(const TControlFactory&) = delete;
  TControlFactory& operator=(const TControlFactory&) = delete;

  // The factory the view documents use, holding every class of the list.
  static TControlFactory& Default();

  // Registers (or replaces) the class of Role.
  void Register(qint32 Role, TCreator Creator);
  void Unregister(qint32 Role);
  bool IsRegistered(qint32 Role) const { return FCreators.contains(Role); }
  // A new control of Role; null when Role is not registered.
  std::unique_ptr<TControlBase> Create(qint32 Role, const QRect& ViewRect) const;

private:
  QHash<qint32, TCreator> FCreators;
};

// Reading and writing "Controls" lists: the controls lying on a view (or in
// a container) as "Control" elements, in child order.
class TControlsXml
{
public:
  TControlsXml() = delete;

  // Reads the "Control" children of Controls, in document order, into
  // Parent (a container) or, when Parent is null, onto Holder's view.
  //  - An element without a Role attribute, or one that is not a whole
  //    number, a role the factory does not know, one that the list does not
  //    accept (non-visual roles inside a container), and an element its
  //    role's class does not read whole (see ReadsWholeElement) are kept as
  //    a TRawControl that writes its element back unchanged: a save never
  //    drops what a view file holds.
  //  - A control whose reading throws is kept raw too: one bad element
  //    never stops a view from opening.
  // Containers read their own lists recursively. Visual controls are
  // redrawn (RenderHtml) after reading.
  static void LoadControls(const pugi::xml_node& Controls, TViewControls& Holder, TContainerControl* Parent,
                           const TControlFactory& Factory);
  // One control from its element, outside any holder; a TRawControl for
  // the elements LoadControls keeps raw; never null.
  static std::unique_ptr<TControlBase> CreateFromXML(const pugi::xml_node& Element, const QRect& ViewRect,
                                                     bool WithName, bool InsideContainer,
                                                     const TControlFactory& Factory);

  // Appends the element of each control of Controls to Parent, in order,
  // recording the plug-in of every plug-in control (at any depth) in
  // IncludedAppPlugins of App (when App is not null) first.
  static void SaveControls(const QList<TControlBase*>& Controls, pugi::xml_node Parent, TAppModule* App);

  // False when Element holds a value that Control (just read from it) would
  // not write back: a child element of a name that occurs twice, or one
  // that its class never reads (a button's Text under a frame's role).
  // Values a class reads and leaves out at their default count as read.
  static bool ReadsWholeElement(const TControlBase& Control, const pugi::xml_node& Element,
                                const TControlFactory& Factory);

  // True for the roles a container's list accepts: the visual roles, 1001
  // and 20000.
  static bool AcceptedInContainer(qint32 Role);
  // The Role attribute of Element; false when absent or not a whole number.
  static bool ReadRole(const pugi::xml_node& Element, qint32& Role);
};

} // namespace Vantaro::Designtime
