#pragma once

#include "designtime/controls/nonvisualcontrol.h"
#include "designtime/controls/stringsproperty.h"

#include <QString>

namespace Vantaro::Designtime {

// "GET", "POST", "HEAD", "PUT", "DELETE"; value "GET".
class THttpMethodProperty : public TStringsProperty
{
public:
  THttpMethodProperty();
};

// "multipart/form-data", "application/x-www-form-urlencoded",
// "application/json", "false"; value "application/x-www-form-urlencoded".
// "false" is a word like the others (the generated request sends none).
class THttpContentTypeProperty : public TStringsProperty
{
public:
  THttpContentTypeProperty();
};

// The empty text, "blob"; value empty.
class THttpResponseTypeProperty : public TStringsProperty
{
public:
  THttpResponseTypeProperty();
};

// The HTTP request component (role 6001). Its Url is translatable, so the
// app can call another address per language.
//
// Own elements in the order written, each only when it differs from its
// default: Url, UserName, Password (plain text, as entered), Cache,
// Timeout, Method, ContentType, ResponseType, FailEvent, DoneEvent.
class THttpClientControl : public TNonVisualControl
{
public:
  explicit THttpClientControl(const QRect& ViewRect);
  ~THttpClientControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString Url;
  QString UserName;
  // The author's own data for the generated request; stored as entered.
  QString Password;
  bool Cache = false;
  qint32 Timeout = 0;
  // Words outside the lists are kept and written back as read.
  TStringsProperty& Method() { return FMethod; }
  TStringsProperty& ContentType() { return FContentType; }
  TStringsProperty& ResponseType() { return FResponseType; }
  const TStringsProperty& Method() const { return FMethod; }
  const TStringsProperty& ContentType() const { return FContentType; }
  const TStringsProperty& ResponseType() const { return FResponseType; }
  QString EventOnDone;
  QString EventOnFail;

  // "url".
  void GetTranslatableProps(QStringList& Properties) const override;
  QString GetTranslatablePropValue(const QString& PropName) const override;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;

private:
  THttpMethodProperty FMethod;
  THttpContentTypeProperty FContentType;
  THttpResponseTypeProperty FResponseType;
};

// The timer (role 6002): a tick every Interval milliseconds.
//
// Own elements in the order written: Interval (unless 1000), TickEvent.
// Language entries in its element are ignored.
class TTimerControl : public TNonVisualControl
{
public:
  explicit TTimerControl(const QRect& ViewRect);
  ~TTimerControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  qint32 Interval = 1000;
  QString EventOnTick;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

// The WebSocket component (role 6003). Its Url is not translated.
//
// Own elements in the order written: Url, Protocols (CDATA, one
// sub-protocol per line, kept verbatim), OpenEvent, CloseEvent,
// ErrorEvent, MessageEvent. Language entries in its element are ignored.
class TWebsocketControl : public TNonVisualControl
{
public:
  explicit TWebsocketControl(const QRect& ViewRect);
  ~TWebsocketControl() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString Url;
  QString Protocols; // TArrayProperty
  QString EventOnOpen;
  QString EventOnMessage;
  QString EventOnClose;
  QString EventOnError;

protected:
  QStringList RuntimeInspectorProps() const override;
  void SaveOwnToXML(pugi::xml_node Element) const override;
  void LoadOwnFromXML(const pugi::xml_node& Element) override;
};

} // namespace Vantaro::Designtime
