#include "designtime/controls/controlsxml.h"
#include "designtime/controls/controlcreation.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/controls/visualcontrol.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/xmlio.h"
#include "shared/appplugins.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"
#include "shared/controltypes.h"

#include <exception>

namespace Vantaro::Designtime {

using X = TXmlIO;
namespace Role = Shared::ControlRole;

// ---- Factory ----------------------------------------------------------------------

TControlFactory& TControlFactory::Default()
{
  static TControlFactory* Factory = [] {
    auto* Result = new TControlFactory;
    TControlCreation::RegisterControlClasses(*Result);
    return Result;
  }();
  return *Factory;
}

void TControlFactory::Register(qint32 Role, TCreator Creator)
{
  FCreators.insert(Role, std::move(Creator));
}

void TControlFactory::Unregister(qint32 Role)
{
  FCreators.remove(Role);
}

std::unique_ptr<TControlBase> TControlFactory::Create(qint32 Role, const QRect& ViewRect) const
{
  const auto It = FCreators.constFind(Role);
  if (It == FCreators.constEnd())
    return nullptr;
  return It.value()(Role, ViewRect);
}

// ---- Reading -------------------------------------------------------------------------

bool TControlsXml::ReadRole(const pugi::xml_node& Element, qint32& Role)
{
  const pugi::xml_attribute Attribute = Element.attribute("Role");
  if (!Attribute)
    return false;
  bool Ok = false;
  Role = X::Trim(QString::fromUtf8(Attribute.value())).toInt(&Ok, 10);
  return Ok;
}

bool TControlsXml::AcceptedInContainer(qint32 ControlRole)
{
  if (ControlRole == Role::Container || ControlRole == Role::PluginVisual)
    return true;
  if (ControlRole == Role::PluginNonVisual || Shared::TControlTypes::IsNonVisualControl(ControlRole))
    return false;
  return !Shared::TControlTypes::RoleToControlName(ControlRole).isEmpty();
}

std::unique_ptr<TControlBase> TControlsXml::CreateFromXML(const pugi::xml_node& Element, const QRect& ViewRect,
                                                          bool WithName, bool InsideContainer,
                                                          const TControlFactory& Factory)
{
  qint32 ControlRole = 0;
  if (!ReadRole(Element, ControlRole))
    return nullptr;
  const auto KeepRaw = [&] {
    auto Raw = std::make_unique<TRawControl>(ViewRect, ControlRole, Element);
    Raw->LoadFromXML(Element, WithName);
    return Raw;
  };
  if (InsideContainer && !AcceptedInContainer(ControlRole))
    return KeepRaw();
  try {
    std::unique_ptr<TControlBase> Control = Factory.Create(ControlRole, ViewRect);
    if (!Control)
      return KeepRaw();
    Control->LoadFromXML(Element, WithName);
    return Control;
  } catch (const std::exception&) {
    // A class that cannot read its element keeps it unread rather than
    // stopping the view from opening.
    return KeepRaw();
  }
}

void TControlsXml::LoadControls(const pugi::xml_node& Controls, TViewControls& Holder, TContainerControl* Parent,
                                const TControlFactory& Factory)
{
  // Each container is read one level deeper, and so is every later walk
  // over the controls: a view nesting them past the sane depth is refused
  // whole, naming the view, before anything is read.
  if (!Parent && Shared::TCompilerXml::NestsTooDeeply(Controls)) {
    const pugi::xml_node NameElement = Controls.parent().child("Name");
    const QString ViewName = NameElement ? QString::fromUtf8(NameElement.child_value()).trimmed() : QStringLiteral("View");
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("The controls of \"%s\" are nested too deeply: more than %d "
                                                      "containers inside each other.")),
                     {ViewName, Shared::TCompilerXml::MaxContainerNesting}));
  }
  for (pugi::xml_node Element = Controls.child("Control"); Element; Element = Element.next_sibling("Control")) {
    // An element without a usable role is skipped alone; the controls
    // after it are still read.
    std::unique_ptr<TControlBase> Control =
      CreateFromXML(Element, Holder.ViewRect, true, Parent != nullptr, Factory);
    if (!Control)
      continue;
    TControlBase* Placed = Holder.AddControl(std::move(Control), Parent);
    if (auto* Container = dynamic_cast<TContainerControl*>(Placed))
      LoadControls(Element.child("Controls"), Holder, Container, Factory);
    else if (auto* Visual = dynamic_cast<TVisualControl*>(Placed))
      Visual->RenderHtml();
  }
}

// ---- Writing -------------------------------------------------------------------------

namespace {

void RecordPlugin(const TPluginControl& Control, TAppModule* App)
{
  if (!App)
    return;
  const Shared::TAppPluginComponent* Component = Control.Component();
  if (!Component || !Component->PluginRef)
    return;
  const QString& PluginID = Component->PluginRef->ID;
  if (!App->IncludedAppPlugins.contains(PluginID))
    App->IncludedAppPlugins.append(PluginID);
}

} // namespace

void TControlsXml::SaveControls(const QList<TControlBase*>& Controls, pugi::xml_node Parent, TAppModule* App)
{
  for (TControlBase* Control : Controls) {
    if (const auto* Plugin = dynamic_cast<const TPluginControl*>(Control))
      RecordPlugin(*Plugin, App);
    Control->SaveToXML(Parent);
  }
}

} // namespace Vantaro::Designtime
