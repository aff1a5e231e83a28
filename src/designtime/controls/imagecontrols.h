#pragma once

#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// How a picture fills its box: "cover", "contain", "fill", "none",
// "scale"; value "cover". A word read from a file is kept as it stands.
class TImageFitProperty : public TStringsProperty
{
public:
  TImageFitProperty();
};

// What the image and the figure share: the picture at Url previewed over
// the box, a title, a description, the fit of the picture and ten events.
// Not a control type of its own.
class TPictureControl : public TVisualControl
{
public:
  ~TPictureControl() override;

  // The picture: a path relative to the project folder, an absolute path,
  // or "app/images/<file name>" of one of the app's image files. A
  // different value is stored and the box redrawn at once.
  QString Url() const { return FUrl; }
  void SetUrl(const QString& Value);
  QString Title;
  QString Description;
  TStringsProperty& ImageFit() { return FImageFit; }
  const TStringsProperty& ImageFit() const { return FImageFit; }
  QString EventOnLoad;
  QString EventOnError;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;

  // The picture file Url names (AppPicturePath).
  QString PicturePath() const;

protected:
  TPictureControl(const QRect& ViewRect, qint32 ControlRole);
  // The preview: the picture file when it exists and has a picture
  // extension, else the default picture. A file that cannot be decoded
  // shows the default picture too, so a view always opens.
  void PaintPreview();

  QString FUrl; // TImageProperty
  TImageFitProperty FImageFit;
};

// The image (role 1007). Its box shows the preview with a blank caption.
//
// Own elements in the order written, each only when it differs from its
// default: Description, Url, Title, ImageFit, then the ten events.
class TImageControl : public TPictureControl
{
public:
  explicit TImageControl(const QRect& ViewRect);
  ~TImageControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // The preview only: the caption stays one blank.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "url", "title", "description".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

// The figure (role 1008): an image with a caption, shown centred at the
// bottom of its box over the preview.
//
// Own elements in the order written: Caption, Description, Url, Title,
// ImageFit, then the image's ten events.
class TFigureControl : public TPictureControl
{
public:
  explicit TFigureControl(const QRect& ViewRect);
  ~TFigureControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Reaches the box at the next RenderHtml.
  QString Caption;

  // Caption, then the preview.
  void RenderHtml() override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "url", "title", "caption", "description".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

// The carousel (role 1009): a slide show over the JSON list of Sources. Its
// box shows the control's name over the role's icon in a grey frame; the
// slides are not loaded at design time.
//
// Own elements in the order written, each only when it differs from its
// default: Sources (CDATA), ImageFit, Fade, Autoplay, Interval, Controls,
// Captions, Indicators, Title, then the eleven events.
class TCarouselControl : public TVisualControl
{
public:
  explicit TCarouselControl(const QRect& ViewRect);
  ~TCarouselControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // The sources dialog's JSON array ("url", "caption"); kept verbatim,
  // never parsed. A new carousel's is empty, not "[]".
  QString Sources; // TCarouselSourcesProperty
  TStringsProperty& ImageFit() { return FImageFit; }
  const TStringsProperty& ImageFit() const { return FImageFit; }
  bool Fade = false;
  bool Autoplay = true;
  // Milliseconds between slides.
  qint32 Interval = 5000;
  // Published as "Controls": the previous and next buttons.
  bool ShowControls = true;
  bool Captions = true;
  bool Indicators = true;
  QString Title;
  QString EventOnSlid;
  QString EventOnSlide;
  QString EventOnSlideClick;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseMove;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnContextMenu;

  // Caption := the name.
  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title", "sources" (the JSON text itself).
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TImageFitProperty FImageFit;
};

} // namespace Vantaro::Designtime
