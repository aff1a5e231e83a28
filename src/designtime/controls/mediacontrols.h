#pragma once

#include "designtime/controls/imagecontrols.h"
#include "designtime/controls/visualcontrol.h"

#include <QString>

namespace Vantaro::Designtime {

// What the video and the audio player share: the JSON list of Sources,
// volume, mute, loop, controls, autoplay, a title and nineteen events. The
// box shows the control's name over the role's icon in a grey frame; the
// media are not loaded at design time. Not a control type of its own.
class TMediaPlayerControl : public TVisualControl
{
public:
  ~TMediaPlayerControl() override;

  // The media sources dialog's JSON array ("url", "type"); kept verbatim,
  // never parsed. A new player's is "[]"; an absent element reads as empty.
  QString Sources = QStringLiteral("[]"); // TMediaSourcesProperty
  // Written in the file's number form; no range is enforced.
  double Volume = 1.0;
  bool Muted = false;
  bool Loop = false;
  // Published as "Controls": the player's own buttons.
  bool ShowControls = true;
  bool Autoplay = false;
  QString Title;
  QString EventOnCanPlay;
  QString EventOnCanPlayThrough;
  QString EventOnPlay;
  QString EventOnPause;
  QString EventOnDurationChange;
  QString EventOnTimeUpdate;
  QString EventOnEnded;
  QString EventOnSeeking;
  QString EventOnSeeked;
  QString EventOnVolumeChange;
  QString EventOnError;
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
  // Animation, Interface, Border and Layout.
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;
  // "title" quoted, "poster" (video) quoted, "sources" the JSON text itself.
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  TMediaPlayerControl(const QRect& ViewRect, qint32 ControlRole);
  // The nineteen events, in element order.
  void SaveMediaEvents(pugi::xml_node Element) const;
  // Every element both players read, the events included.
  void LoadMediaElements(const pugi::xml_node& Element);
  // The video's poster text; empty for the audio player.
  virtual QString PosterText() const { return QString(); }
};

// The video player (role 2005).
//
// Own elements in the order written, each only when it differs from its
// default: Volume, Sources (CDATA), Muted, Loop, Controls, ImageFit,
// Autoplay, Inline (PlaysInline), Title, Poster, then the nineteen events.
class TVideoPlayerControl : public TMediaPlayerControl
{
public:
  explicit TVideoPlayerControl(const QRect& ViewRect);
  ~TVideoPlayerControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString Poster; // TImageProperty
  // Written under the element name "Inline".
  bool PlaysInline = false;
  TStringsProperty& ImageFit() { return FImageFit; }
  const TStringsProperty& ImageFit() const { return FImageFit; }

  // "title", "poster", "sources".
  void GetTranslatableProps(QStringList& Properties) const override;

protected:
  QString PosterText() const override { return Poster; }
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  TImageFitProperty FImageFit;
};

// The audio player (role 2006): the video player without Poster,
// PlaysInline and ImageFit.
//
// Own elements in the order written: Volume, Sources (CDATA), Muted, Loop,
// Controls, Autoplay, Title, then the nineteen events.
class TAudioPlayerControl : public TMediaPlayerControl
{
public:
  explicit TAudioPlayerControl(const QRect& ViewRect);
  ~TAudioPlayerControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // "title", "sources".
  void GetTranslatableProps(QStringList& Properties) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

} // namespace Vantaro::Designtime
