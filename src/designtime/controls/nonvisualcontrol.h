#pragma once

#include "designtime/controls/controlbase.h"

namespace Vantaro::Designtime {

// The base of the components without a visual form (HTTP client, timer,
// websocket, designer comment). Its box shows the role's icon and its
// caption only: there is no RenderHtml. A control type derives from it as
// from TVisualControl (SetRole, then SetRoleIcon(); own elements in
// SaveOwnToXML / LoadOwnFromXML; keys in GetTranslatableProps).
//
// Element order: Role, Name, Top, Left, Width, Height, Locked, Languages,
// then the control type's own elements.
class TNonVisualControl : public TControlBase, public IEditableProps
{
public:
  explicit TNonVisualControl(const QRect& ViewRect);
  ~TNonVisualControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString GetEditableProps() const override { return QString(); }

  // Nothing in the base.
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;

  void SaveToXML(pugi::xml_node Parent) const override;
  void LoadFromXML(const pugi::xml_node& Node, bool WithName) override;

protected:
  // The box's icon: the role's picture in the tools image list.
  void SetRoleIcon();
  virtual void SaveOwnToXML(pugi::xml_node Element) const;
  virtual void LoadOwnFromXML(const pugi::xml_node& Element);
};

} // namespace Vantaro::Designtime
