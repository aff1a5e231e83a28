// The controls clipboard text ("<QuorvelVantaroControls>" and the "Control"
// elements of the controls copied): a paste adds its controls to a view
// through the XML factory of a paste, containers with their children at any
// depth, and the view writes them back.
#include "harness.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/controlnames.h"
#include "designtime/controls/viewcontrols.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"

#include <cstring>

using namespace Vantaro;

namespace {

void AddControls(const pugi::xml_node& List, Designtime::TViewControls& Holder, Designtime::TContainerControl* Parent,
                 Designtime::TControlNames& Names)
{
  for (pugi::xml_node Element = List.child("Control"); Element; Element = Element.next_sibling("Control")) {
    Designtime::TControlBase* Added = Designtime::TControlCreation::AddControlFromXML(Element, Holder, Parent, Names);
    if (auto* Container = dynamic_cast<Designtime::TContainerControl*>(Added))
      AddControls(Element.child("Controls"), Holder, Container, Names);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static const char Root[] = "<QuorvelVantaroControls>";
  if (Size < sizeof Root - 1 || ::strncasecmp(reinterpret_cast<const char*>(Data), Root, sizeof Root - 1) != 0)
    return 0;
  pugi::xml_document Document;
  if (!Document.load_buffer(Data, Size))
    return 0;
  const pugi::xml_node Controls = Document.child("QuorvelVantaroControls");
  // A paste goes as deep as the text: one nesting past the views' limit is
  // refused whole, as a view file would be.
  if (!Controls || Shared::TCompilerXml::NestsTooDeeply(Controls))
    return 0;
  Designtime::TViewControls Holder;
  Holder.ViewRect = QRect(0, 0, 320, 480);
  Designtime::TControlNames Names([&Holder] { return Holder.ControlNames(true); });
  try {
    AddControls(Controls, Holder, nullptr, Names);
  } catch (const Shared::EVantaroError&) {
  }
  try {
    pugi::xml_document Out;
    Holder.SaveToXML(Out.append_child("View"));
  } catch (const Shared::EVantaroError&) {
  }
  return 0;
}
