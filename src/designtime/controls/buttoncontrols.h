#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// How a dropdown closes: "true", "inside", "outside", "false"; value "true".
class TDropdownAutoCloseProperty : public TStringsProperty
{
public:
  TDropdownAutoCloseProperty();
};

// What the push button and the dropdown share: a caption with optional
// icons and badges, a Bootstrap kind and size, a tab index, a title and ten
// events. Not a control type of its own.
class TCaptionButtonControl : public TVisualControl
{
public:
  ~TCaptionButtonControl() override;

  // Published events (JavaScript handler bodies; plain fields).
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnFocus;
  QString EventOnBlur;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;

  // The caption; a different text is stored and redrawn at once.
  QString Text() const { return FText; }
  void SetText(const QString& Value);
  // Value lists: Kind and Size redraw the box when their value changes.
  TStringsProperty& Kind() { return FKind; }
  TStringsProperty& Size() { return FSize; }
  TStringsProperty& LeftBadgeKind() { return FLeftBadgeKind; }
  TStringsProperty& RightBadgeKind() { return FRightBadgeKind; }
  const TStringsProperty& Kind() const { return FKind; }
  const TStringsProperty& Size() const { return FSize; }
  const TStringsProperty& LeftBadgeKind() const { return FLeftBadgeKind; }
  const TStringsProperty& RightBadgeKind() const { return FRightBadgeKind; }
  // Plain fields: setting one changes nothing on the box.
  bool Pilled = false;
  QString LeftIcon;  // TIconProperty
  QString RightIcon; // TIconProperty
  QString LeftBadge;
  bool LeftBadgePilled = false;
  QString RightBadge;
  bool RightBadgePilled = false;
  qint32 TabIndex = 0;
  QString Title;

  // Caption := Text; font size by Size; face and font colours by Kind.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "text", "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  // Kind "primary", size "sm", both badge kinds "light".
  TCaptionButtonControl(const QRect& ViewRect, qint32 ControlRole);

  QString FText;
  TBootstrapKindProperty FKind;
  TBootstrapSizeProperty FSize;
  TBootstrapKindProperty FLeftBadgeKind;
  TBootstrapKindProperty FRightBadgeKind;
};

// The push button (role 3001).
//
// Own elements in the order written, each only when it differs from its
// default: Text (CDATA), Kind, Pilled, Outline, Active, Size, LeftBadge,
// LeftBadgeKind, LeftBadgePilled, RightBadge, RightBadgeKind,
// RightBadgePilled, TabIndex, LeftIcon, RightIcon, Title, then the events.
class TPushButtonControl : public TCaptionButtonControl
{
public:
  explicit TPushButtonControl(const QRect& ViewRect);
  ~TPushButtonControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  bool Outline = false;
  bool Active = false;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

// The dropdown button (role 3002): the push button without Outline and
// Active, with a JSON list of items, a direction and closing behaviour, and
// an item-click event.
//
// Own elements in the order written: Text (CDATA), Items (CDATA, the new
// control's "[]" included), Pilled, RightAligned, Kind, Size, TabIndex,
// LeftIcon, RightIcon, Title, Direction, the badge elements, AutoClose,
// Splitted, then the events (ItemClickEvent first).
class TDropdownControl : public TCaptionButtonControl
{
public:
  explicit TDropdownControl(const QRect& ViewRect);
  ~TDropdownControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnItemClick;

  // Direction redraws the box when its value changes.
  TStringsProperty& Direction() { return FDirection; }
  TStringsProperty& AutoClose() { return FAutoClose; }
  const TStringsProperty& Direction() const { return FDirection; }
  const TStringsProperty& AutoClose() const { return FAutoClose; }
  // The JSON array the items editor writes; kept, written and read
  // verbatim, never parsed.
  QString Items = QStringLiteral("[]");
  bool RightAligned = false;
  bool Splitted = false;

  // "items", "text", "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  // "items" gives the Items text itself: it already is an array literal.
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TStringsProperty FDirection;
  TDropdownAutoCloseProperty FAutoClose;
};

// The image button (role 3003): a button drawn as a picture.
//
// Own elements in the order written: Kind, Image, TabIndex, Title, then the
// push button's ten events.
class TImagePushControl : public TVisualControl
{
public:
  explicit TImagePushControl(const QRect& ViewRect);
  ~TImagePushControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnFocus;
  QString EventOnBlur;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;

  // The picture: a path relative to the project folder, an absolute path,
  // or "app/images/<file name>" of one of the app's image files. A
  // different value is stored and the picture redrawn at once.
  QString Image() const { return FImage; }
  void SetImage(const QString& Value);
  // Redraws the face and font colours when its value changes.
  TStringsProperty& Kind() { return FKind; }
  const TStringsProperty& Kind() const { return FKind; }
  qint32 TabIndex = 0;
  QString Title;

  // The picture file Image names (AppPicturePath).
  QString PicturePath() const;
  // Loads the picture when its file exists and its extension is one of the
  // picture types, else the default picture; a picture that cannot be
  // decoded shows the default one, so a view always opens. Face and font
  // colours follow Kind.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title", "image".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  QString FImage; // TImageProperty
  TBootstrapKindProperty FKind;
};

} // namespace Vantaro::Designtime
