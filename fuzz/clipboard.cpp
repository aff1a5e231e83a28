// The controls clipboard text ("<QuorvelVantaroControls>" and the "Control"
// elements of the controls copied): a paste adds its controls to a view as
// the designer's Paste does, onto the view and into a container, in a view
// and in a frame, and the view writes them back.
#include "harness.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlnames.h"
#include "designtime/controls/controlsclipboard.h"
#include "designtime/controls/viewcontrols.h"
#include "shared/exceptions.h"

#include <QRect>
#include <pugixml.hpp>

using namespace Vantaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
  if (!Designtime::TControlsClipboard::IsControlsText(Text))
    return 0;
  for (const bool IsFrame : {false, true}) {
    Designtime::TViewControls Holder;
    Holder.ViewRect = QRect(0, 0, 320, 480);
    Designtime::TControlNames Names([&Holder] { return Holder.ControlNames(true); });
    const auto First = Designtime::TControlsClipboard::AddControlsFromXML(Text, Holder, nullptr, Names, IsFrame);
    // The same text once more, into the first container pasted (the names
    // are taken now) and keeping the names where free (an undo).
    Designtime::TContainerControl* Target = nullptr;
    for (Designtime::TControlBase* Added : First.Added)
      if ((Target = dynamic_cast<Designtime::TContainerControl*>(Added)))
        break;
    Designtime::TControlsClipboard::AddControlsFromXML(Text, Holder, Target, Names, IsFrame,
                                                       Designtime::TPasteMode::Undo);
    try {
      pugi::xml_document Out;
      Holder.SaveToXML(Out.append_child("View"));
    } catch (const Shared::EVantaroError&) {
    }
  }
  return 0;
}
