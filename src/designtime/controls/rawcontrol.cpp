#include "designtime/controls/rawcontrol.h"

#include "designtime/project/xmlio.h"

#include <cstring>

namespace Vantaro::Designtime {

using X = TXmlIO;

namespace {
namespace OWN {

const char* const BoundsItems[] = {"Name", "Top", "Left", "Width", "Height"};

// Replaces the text of Element's child Item (creating the child after the
// items that precede it, or first, when absent).
void SetItemText(pugi::xml_node Element, const char* Item, const QString& Value)
{
  pugi::xml_node Child = Element.child(Item);
  if (!Child) {
    pugi::xml_node After;
    for (const char* Earlier : BoundsItems) {
      if (std::strcmp(Earlier, Item) == 0)
        break;
      if (pugi::xml_node Found = Element.child(Earlier))
        After = Found;
    }
    Child = After ? Element.insert_child_after("", After) : Element.prepend_child("");
    Child.set_name(Item);
  }
  while (Child.first_child())
    Child.remove_child(Child.first_child());
  Child.append_child(pugi::node_pcdata).set_value(Value.toUtf8().constData());
}

} // namespace OWN
} // namespace

TRawControl::TRawControl(const QRect& ViewRect, qint32 Role, const pugi::xml_node& Element) : TControlBase(ViewRect)
{
  SetRole(Role);
  FElement.append_copy(Element);
}

const TClassInfo& TRawControl::StaticClassInfo()
{
  static const TClassInfo Info("TRawControl", &TControlBase::StaticClassInfo(), {});
  return Info;
}

void TRawControl::LoadFromXML(const pugi::xml_node& Node, bool WithName)
{
  if (Node != FElement.document_element()) {
    FElement.reset();
    FElement.append_copy(Node);
  }
  FReadName = X::ReadText(Node, "Name");
  FReadTop = X::ReadInteger(Node, "Top", 10);
  FReadLeft = X::ReadInteger(Node, "Left", 10);
  FReadWidth = X::ReadInteger(Node, "Width", 200);
  FReadHeight = X::ReadInteger(Node, "Height", 50);
  if (WithName) {
    SetName(FReadName);
    SetBounds(FReadLeft, FReadTop, FReadWidth, FReadHeight);
  }
  SetDisplayText(Name());
}

void TRawControl::SaveToXML(pugi::xml_node Parent) const
{
  pugi::xml_node Copy = Parent.append_copy(Element());
  if (Name() != FReadName)
    OWN::SetItemText(Copy, "Name", Name());
  if (Top() != FReadTop)
    OWN::SetItemText(Copy, "Top", X::FormatInteger(Top()));
  if (Left() != FReadLeft)
    OWN::SetItemText(Copy, "Left", X::FormatInteger(Left()));
  if (Width() != FReadWidth)
    OWN::SetItemText(Copy, "Width", X::FormatInteger(Width()));
  if (Height() != FReadHeight)
    OWN::SetItemText(Copy, "Height", X::FormatInteger(Height()));
}

} // namespace Vantaro::Designtime
