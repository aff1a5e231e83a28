#include "designtime/controls/nonvisualcomponents.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

} // namespace OWN
} // namespace

// ---- Value lists --------------------------------------------------------------------------------

THttpMethodProperty::THttpMethodProperty()
  : TStringsProperty({QStringLiteral("GET"), QStringLiteral("POST"), QStringLiteral("HEAD"), QStringLiteral("PUT"),
                      QStringLiteral("DELETE")},
                     QStringLiteral("GET"))
{
}

THttpContentTypeProperty::THttpContentTypeProperty()
  : TStringsProperty({QStringLiteral("multipart/form-data"), QStringLiteral("application/x-www-form-urlencoded"),
                      QStringLiteral("application/json"), QStringLiteral("false")},
                     QStringLiteral("application/x-www-form-urlencoded"))
{
}

THttpResponseTypeProperty::THttpResponseTypeProperty()
  : TStringsProperty({QString(), QStringLiteral("blob")}, QString())
{
}

// ---- THttpClientControl -------------------------------------------------------------------------

namespace {
namespace OWN {

using H = THttpClientControl;

const QList<TEventElement<H>>& HttpEvents()
{
  static const QList<TEventElement<H>> Events = {{"FailEvent", &H::EventOnFail}, {"DoneEvent", &H::EventOnDone}};
  return Events;
}

} // namespace OWN
} // namespace

THttpClientControl::THttpClientControl(const QRect& ViewRect) : TNonVisualControl(ViewRect)
{
  SetCaptionFollowsName();
  SetRole(Role::Http);
  SetRoleIcon();
}

THttpClientControl::~THttpClientControl() = default;

const TClassInfo& THttpClientControl::StaticClassInfo()
{
  static const TClassInfo Info(
    "THttpClientControl", &TNonVisualControl::StaticClassInfo(),
    {
      Published::Text<OWN::H>("Url", "TStringProperty", OWN::Runtime, &OWN::H::Url),
      Published::Text<OWN::H>("UserName", "TStringProperty", OWN::Runtime, &OWN::H::UserName),
      Published::Text<OWN::H>("Password", "TStringProperty", OWN::Runtime, &OWN::H::Password),
      Published::Boolean<OWN::H>("Cache", OWN::Runtime, &OWN::H::Cache),
      Published::Integer<OWN::H>("Timeout", OWN::Runtime, &OWN::H::Timeout),
      Published::List<OWN::H, THttpMethodProperty>("Method", "THttpMethodProperty", OWN::Runtime, &OWN::H::FMethod),
      Published::List<OWN::H, THttpContentTypeProperty>("ContentType", "THttpContentTypeProperty", OWN::Runtime,
                                                   &OWN::H::FContentType),
      Published::List<OWN::H, THttpResponseTypeProperty>("ResponseType", "THttpResponseTypeProperty", OWN::Runtime,
                                                    &OWN::H::FResponseType),
      Published::Event<OWN::H>("EventOnDone", &OWN::H::EventOnDone),
      Published::Event<OWN::H>("EventOnFail", &OWN::H::EventOnFail),
    });
  return Info;
}

void THttpClientControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("url")};
}

QString THttpClientControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("url"))
    return JavascriptString(Url);
  return QString();
}

QStringList THttpClientControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"),        QStringLiteral("Url"),     QStringLiteral("Cache"),
          QStringLiteral("Method"),      QStringLiteral("ContentType"), QStringLiteral("ResponseType"),
          QStringLiteral("Timeout"),     QStringLiteral("UserName"), QStringLiteral("Password")};
}

void THttpClientControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "Url", Url);
  X::WriteTextIfNotEmpty(Element, "UserName", UserName);
  X::WriteTextIfNotEmpty(Element, "Password", Password);
  X::WriteBooleanIfNot(Element, "Cache", Cache, false);
  X::WriteIntegerIfNot(Element, "Timeout", Timeout, 0);
  X::WriteTextIfNot(Element, "Method", FMethod.Value(), QStringLiteral("GET"));
  X::WriteTextIfNot(Element, "ContentType", FContentType.Value(), QStringLiteral("application/x-www-form-urlencoded"));
  X::WriteTextIfNotEmpty(Element, "ResponseType", FResponseType.Value());
  SaveEvents(Element, *this, OWN::HttpEvents());
}

void THttpClientControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Url = X::ReadText(Element, "Url");
  UserName = X::ReadText(Element, "UserName");
  Password = X::ReadText(Element, "Password");
  Timeout = X::ReadInteger(Element, "Timeout", 0);
  Cache = X::ReadControlBoolean(Element, "Cache", false);
  FContentType.SetValue(X::ReadText(Element, "ContentType", QStringLiteral("application/x-www-form-urlencoded")));
  FResponseType.SetValue(X::ReadText(Element, "ResponseType"));
  FMethod.SetValue(X::ReadText(Element, "Method", QStringLiteral("GET")));
  LoadEvents(Element, *this, OWN::HttpEvents());
}

// ---- TTimerControl ------------------------------------------------------------------------------

TTimerControl::TTimerControl(const QRect& ViewRect) : TNonVisualControl(ViewRect)
{
  SetCaptionFollowsName();
  SetRole(Role::Timer);
  SetRoleIcon();
}

TTimerControl::~TTimerControl() = default;

const TClassInfo& TTimerControl::StaticClassInfo()
{
  using C = TTimerControl;
  static const TClassInfo Info("TTimerControl", &TNonVisualControl::StaticClassInfo(),
                               {
                                 Published::Integer<C>("Interval", OWN::Runtime, &C::Interval),
                                 Published::Event<C>("EventOnTick", &C::EventOnTick),
                               });
  return Info;
}

QStringList TTimerControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"), QStringLiteral("Interval")};
}

void TTimerControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteIntegerIfNot(Element, "Interval", Interval, 1000);
  X::WriteCDataIfNotEmpty(Element, "TickEvent", EventOnTick);
}

void TTimerControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Interval = X::ReadInteger(Element, "Interval", 1000);
  EventOnTick = X::ReadCData(Element, "TickEvent");
}

// ---- TWebsocketControl --------------------------------------------------------------------------

namespace {
namespace OWN {

using W = TWebsocketControl;

const QList<TEventElement<W>>& WebsocketEvents()
{
  static const QList<TEventElement<W>> Events = {{"OpenEvent", &W::EventOnOpen},
                                                 {"CloseEvent", &W::EventOnClose},
                                                 {"ErrorEvent", &W::EventOnError},
                                                 {"MessageEvent", &W::EventOnMessage}};
  return Events;
}

} // namespace OWN
} // namespace

TWebsocketControl::TWebsocketControl(const QRect& ViewRect) : TNonVisualControl(ViewRect)
{
  SetCaptionFollowsName();
  SetRole(Role::Websocket);
  SetRoleIcon();
}

TWebsocketControl::~TWebsocketControl() = default;

const TClassInfo& TWebsocketControl::StaticClassInfo()
{
  static const TClassInfo Info("TWebsocketControl", &TNonVisualControl::StaticClassInfo(),
                               {
                                 Published::Text<OWN::W>("Url", "TStringProperty", OWN::Runtime, &OWN::W::Url),
                                 Published::Text<OWN::W>("Protocols", "TArrayProperty", OWN::Runtime, &OWN::W::Protocols),
                                 Published::Event<OWN::W>("EventOnOpen", &OWN::W::EventOnOpen),
                                 Published::Event<OWN::W>("EventOnMessage", &OWN::W::EventOnMessage),
                                 Published::Event<OWN::W>("EventOnClose", &OWN::W::EventOnClose),
                                 Published::Event<OWN::W>("EventOnError", &OWN::W::EventOnError),
                               });
  return Info;
}

QStringList TWebsocketControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"), QStringLiteral("Url"), QStringLiteral("Protocols")};
}

void TWebsocketControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "Url", Url);
  X::WriteCDataIfNotEmpty(Element, "Protocols", Protocols);
  SaveEvents(Element, *this, OWN::WebsocketEvents());
}

void TWebsocketControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Url = X::ReadText(Element, "Url");
  Protocols = X::ReadCData(Element, "Protocols");
  LoadEvents(Element, *this, OWN::WebsocketEvents());
}

} // namespace Vantaro::Designtime
