#include "designtime/controls/viewcontrols.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlsxml.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/project/xmlio.h"
#include "shared/controltypes.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"

namespace Vantaro::Designtime {

using X = TXmlIO;

TViewControls::TViewControls() = default;

TViewControls::~TViewControls() = default;

QList<TControlBase*> TViewControls::TopLevelControls() const
{
  QList<TControlBase*> List;
  for (const auto& Control : FControls)
    List.append(Control.get());
  return List;
}

TControlBase* TViewControls::AddControl(std::unique_ptr<TControlBase> Control, TContainerControl* Parent, int Index)
{
  if (!Control)
    throw Shared::EArgumentError(QStringLiteral("No control to add."));
  if (Parent) {
    // A container writes only the controls of the page, so a component
    // put into one would vanish at the next save. Raw elements kept from a
    // file go back where they were read.
    if (Shared::TControlTypes::IsNonVisualControl(Control->Role()) && !dynamic_cast<TRawControl*>(Control.get()))
      throw Shared::EArgumentError(
        Shared::Translate(QStringLiteral("A non-visual component cannot be placed inside a container.")));
    return Parent->InsertControl(std::move(Control), Index);
  }
  Control->FParent = nullptr;
  Control->FOwner = this;
  if (Index < 0 || Index > FControls.Count())
    return FControls.Add(std::move(Control));
  return FControls.Insert(Index, std::move(Control));
}

std::unique_ptr<TControlBase> TViewControls::ExtractControl(TControlBase* Control)
{
  if (!Control || Control->Owner() != this)
    return nullptr;
  if (TContainerControl* Parent = Control->Parent())
    return Parent->ExtractControl(Control);
  const int Index = FControls.IndexOf(Control);
  if (Index < 0)
    return nullptr;
  std::unique_ptr<TControlBase> Result = FControls.Extract(Index);
  Result->FOwner = nullptr;
  return Result;
}

bool TViewControls::RemoveControl(TControlBase* Control)
{
  return ExtractControl(Control) != nullptr;
}

void TViewControls::Clear()
{
  FControls.Clear();
}

namespace {
namespace OWN {

void Visit(TControlBase* Control, const std::function<void(TControlBase*)>& Visitor)
{
  Visitor(Control);
  for (int I = 0; I < Control->ControlCount(); ++I)
    Visit(Control->Controls(I), Visitor);
}

} // namespace OWN
} // namespace

void TViewControls::ForEachControl(const std::function<void(TControlBase* Control)>& Visitor) const
{
  for (const auto& Control : FControls)
    OWN::Visit(Control.get(), Visitor);
}

QList<TControlBase*> TViewControls::AllControls() const
{
  QList<TControlBase*> List;
  ForEachControl([&List](TControlBase* Control) { List.append(Control); });
  return List;
}

TControlBase* TViewControls::GetControlByName(const QString& Name) const
{
  TControlBase* Found = nullptr;
  ForEachControl([&](TControlBase* Control) {
    if (!Found && Control->Name() == Name)
      Found = Control;
  });
  return Found;
}

QStringList TViewControls::ControlNames(bool IncludeContainers) const
{
  QStringList Names;
  ForEachControl([&](TControlBase* Control) {
    if (IncludeContainers || !dynamic_cast<TContainerControl*>(Control))
      Names.append(Control->Name());
  });
  return Names;
}

void TViewControls::LoadFromXML(const pugi::xml_node& Controls, const TControlFactory* Factory)
{
  Clear();
  TControlsXml::LoadControls(Controls, *this, nullptr, Factory ? *Factory : TControlFactory::Default());
}

pugi::xml_node TViewControls::SaveToXML(pugi::xml_node Parent) const
{
  // Built aside and appended whole: a control that throws leaves Parent
  // without half a list.
  pugi::xml_document Scratch;
  pugi::xml_node List = Scratch.append_child("Controls");
  TControlsXml::SaveControls(TopLevelControls(), List, AppModuleRef);
  return Parent.append_copy(List);
}

} // namespace Vantaro::Designtime
