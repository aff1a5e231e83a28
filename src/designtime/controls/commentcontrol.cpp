#include "designtime/controls/commentcontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString DefaultBackground = QStringLiteral("#e6e6e6");
const QString DefaultForeground = QStringLiteral("#000000");

} // namespace OWN
} // namespace

TDesignerCommentControl::TDesignerCommentControl(const QRect& ViewRect) : TNonVisualControl(ViewRect)
{
  // A note shows its name until it has a text.
  SetCaptionFollowsName();
  SetRole(Role::Comment);
  FKind.OnSelectedChange = [this](TStringsProperty*) { KindChanged(); };
  // The list starts at "primary": the kind handler runs once here.
  FKind.SetValue(QStringLiteral("light"));
  TControlLook& Look = LookRef();
  Look.CaptionLayout = TLookVertical::Top;
  Look.CaptionAlignment = TLookHorizontal::Left;
  Look.GlyphCentered = false;
  PaintColors();
  SetRoleIcon();
}

TDesignerCommentControl::~TDesignerCommentControl() = default;

const TClassInfo& TDesignerCommentControl::StaticClassInfo()
{
  using C = TDesignerCommentControl;
  const QString Designtime = PropertyCategory::Designtime;
  static const TClassInfo Info(
    "TDesignerCommentControl", &TNonVisualControl::StaticClassInfo(),
    {
      Published::List<C, TBootstrapKindProperty>("Kind", "TBootstrapKindProperty", Designtime, &C::FKind),
      Published::Text<C>("Comment", "TMultilineTextProperty", Designtime, &C::Comment, &C::SetComment),
      Published::Text<C>("Background", "TColorProperty", Designtime, &C::Background, &C::SetBackground),
      Published::Text<C>("Foreground", "TColorProperty", Designtime, &C::Foreground, &C::SetForeground),
    });
  return Info;
}

void TDesignerCommentControl::KindChanged()
{
  TControlLook& Look = LookRef();
  ControlParts::PaintKindFace(Look, FKind.Value());
  FBackground = Shared::TGraphicUtils::ColorToHtml(Look.FaceFromColor);
  FForeground = Shared::TGraphicUtils::ColorToHtml(Look.FontColor);
  LookChanged();
}

void TDesignerCommentControl::PaintColors()
{
  TControlLook& Look = LookRef();
  Look.FontColor = Shared::TGraphicUtils::HtmlToColor(FForeground, Shared::clNone);
  Look.FaceFromColor = Shared::TGraphicUtils::HtmlToColor(FBackground, Shared::clNone);
  Look.FaceToColor = Look.FaceFromColor;
  LookChanged();
}

void TDesignerCommentControl::SetComment(const QString& Value)
{
  if (FComment == Value)
    return;
  FComment = Value;
  SetDisplayText(Value);
}

void TDesignerCommentControl::SetBackground(const QString& Value)
{
  if (FBackground == Value)
    return;
  FBackground = Value;
  TControlLook& Look = LookRef();
  Look.FaceFromColor = Shared::TGraphicUtils::HtmlToColor(Value, Shared::clNone);
  Look.FaceToColor = Look.FaceFromColor;
  LookChanged();
}

void TDesignerCommentControl::SetForeground(const QString& Value)
{
  if (FForeground == Value)
    return;
  FForeground = Value;
  LookRef().FontColor = Shared::TGraphicUtils::HtmlToColor(Value, Shared::clNone);
  LookChanged();
}

void TDesignerCommentControl::FillPropsInspectors(IPropsInspector& Inspector)
{
  TNonVisualControl::FillPropsInspectors(Inspector);
  Inspector.AddInspectorProps(PropertyCategory::Designtime, *this,
                              {QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Comment"),
                               QStringLiteral("Background"), QStringLiteral("Foreground")});
}

void TDesignerCommentControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("light"));
  X::WriteTextIfNot(Element, "BgColor", FBackground, OWN::DefaultBackground);
  X::WriteTextIfNot(Element, "FgColor", FForeground, OWN::DefaultForeground);
  X::WriteCDataIfNotEmpty(Element, "Text", FComment);
}

void TDesignerCommentControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  FComment = X::ReadCData(Element, "Text");
  FKind.SetValue(X::ReadText(Element, "Kind", QStringLiteral("light")));
  // The stored texts win over what a change of kind just set.
  FBackground = X::ReadText(Element, "BgColor", OWN::DefaultBackground);
  FForeground = X::ReadText(Element, "FgColor", OWN::DefaultForeground);
  // An empty note keeps the caption it was given (its name).
  if (!FComment.isEmpty())
    SetDisplayText(FComment);
  PaintColors();
}

} // namespace Vantaro::Designtime
