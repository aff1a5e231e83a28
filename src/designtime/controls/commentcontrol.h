#pragma once

#include "designtime/controls/nonvisualcontrol.h"
#include "designtime/controls/stringsproperty.h"

#include <QString>

namespace Vantaro::Designtime {

// The designer comment (role 7001): a note on the design surface, a
// coloured box showing a multi-line text. It is saved with the view but
// never reaches the generated app: no events, styles, translations or
// run-time properties.
//
// Its colours are kept twice: as the HTML texts Background and Foreground
// and on the box (face and font colour). Choosing a Kind sets both texts
// from the kind's colours; the texts can then be changed one by one.
//
// Own elements in the order written, each only when it differs from its
// default: Kind, BgColor (Background), FgColor (Foreground), Text (Comment,
// CDATA).
class TDesignerCommentControl : public TNonVisualControl
{
public:
  explicit TDesignerCommentControl(const QRect& ViewRect);
  ~TDesignerCommentControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // A change sets Background and Foreground (and the box) from the kind.
  TStringsProperty& Kind() { return FKind; }
  const TStringsProperty& Kind() const { return FKind; }
  // The note; a different text is stored and shown as the caption.
  QString Comment() const { return FComment; }
  void SetComment(const QString& Value);
  // "#rrggbb"; a different text is stored and painted at once. A text that
  // is no colour is kept and paints with no colour.
  QString Background() const { return FBackground; }
  void SetBackground(const QString& Value);
  QString Foreground() const { return FForeground; }
  void SetForeground(const QString& Value);

  // "Comment": also edited as a long text.
  QString GetEditableProps() const override { return QStringLiteral("Comment"); }
  // The base's group "Designtime", then a second "Designtime" group with
  // Name, Kind, Comment, Background, Foreground; no "Runtime" group.
  void FillPropsInspectors(IPropsInspector& Inspector) override;

protected:
  QStringList RuntimeInspectorProps() const override { return QStringList(); }
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  void KindChanged();
  void PaintColors();

  TBootstrapKindProperty FKind;
  QString FComment;
  QString FBackground = QStringLiteral("#e6e6e6");
  QString FForeground = QStringLiteral("#000000");
};

} // namespace Vantaro::Designtime
