#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// The accepted file types, in the form of the HTML accept attribute:
// "image/*", "audio/*", "video/*", "image/*,video/*",
// "image/*,video/*,audio/*", ".jpg", ".jpg,.png"; empty (no restriction) at
// first. Any other text is kept as typed.
class TFileAcceptProperty : public TStringsProperty
{
public:
  TFileAcceptProperty();
};

// The capture source of the media capture attribute: "user",
// "environment"; empty (no capture) at first.
class TFileCaptureProperty : public TStringsProperty
{
public:
  TFileCaptureProperty();
};

// The file input (role 5001): the app's file chooser. Its box shows the
// role's icon in a one-pixel frame and the control's name.
//
// Own elements in the order written, each only when it differs from its
// default: Capture, Pilled, Multiple, Accept, TabIndex, Title, Value, Size,
// then the eleven events. The language entries carry "title" (the one
// translatable key) and also "browse" and "placeholder", which are read,
// kept and written back with them.
class TFileInputControl : public TVisualControl
{
public:
  explicit TFileInputControl(const QRect& ViewRect);
  ~TFileInputControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnChange;
  QString EventOnFocus;
  QString EventOnBlur;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;
  // Redraws the box when its value changes.
  TStringsProperty& Size() { return FSize; }
  const TStringsProperty& Size() const { return FSize; }
  TStringsProperty& Capture() { return FCapture; }
  const TStringsProperty& Capture() const { return FCapture; }
  bool Pilled = false;
  // The app's user may pick several files.
  bool Multiple = false;
  TStringsProperty& Accept() { return FAccept; }
  const TStringsProperty& Accept() const { return FAccept; }
  qint32 TabIndex = 0;
  // Saved and read but not offered by the inspector.
  QString Title;
  QString Value;

  // Font size by Size; caption := the name.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;
  // The base's reading, then the keys "browse" and "placeholder" of each
  // language entry.
  void LoadFromXML(const pugi::xml_node& Node, bool WithName) override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TBootstrapSizeProperty FSize;
  TFileAcceptProperty FAccept;
  TFileCaptureProperty FCapture;
};

} // namespace Vantaro::Designtime
