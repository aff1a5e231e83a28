#pragma once

#include "designtime/controls/controlbase.h"

#include <pugixml.hpp>

namespace Vantaro::Designtime {

// A control whose role has no class (yet), or that its list does not accept:
// it keeps its element exactly as read and writes it back unchanged, so a
// view never loses a control it cannot show. Name, position and size are
// read from the element for look-ups and the designer; when they are
// changed, only those items of the element are rewritten.
class TRawControl : public TControlBase
{
public:
  // A copy of Element (a "Control" element) with role Role.
  TRawControl(const QRect& ViewRect, qint32 Role, const pugi::xml_node& Element);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // The element as it was read.
  pugi::xml_node Element() const { return FElement.document_element(); }

  // Nothing to show.
  void FillPropsInspectors(IPropsInspector&) override {}
  void FillStyleInspectors(IStyleInspectors&) override {}
  // The kept element; its Name, Top, Left, Width and Height texts replaced
  // by the current values when these changed since the element was read.
  void SaveToXML(pugi::xml_node Parent) const override;
  // Keeps a copy of Node; with WithName also takes its name and bounds.
  void LoadFromXML(const pugi::xml_node& Node, bool WithName) override;

private:
  pugi::xml_document FElement;
  QString FReadName;
  qint32 FReadTop = 0;
  qint32 FReadLeft = 0;
  qint32 FReadWidth = 0;
  qint32 FReadHeight = 0;
};

} // namespace Vantaro::Designtime
