// The non-visual controls: the HTTP request (role 6001), the timer (role
// 6002) and the WebSocket client (role 6003). Their script objects carry the
// working methods the user's code calls (execute, start, open, send ...) and
// handlers that the browser or jQuery calls back; those handlers find their
// object through `self`, since the callback's own `this` is the browser's
// choice. Never on a frame: their name member is always the plain name.

#include "shared/controlscompiler.h"

#include "shared/compilertext.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {


// A generated line at the indentation of a member (12 blanks), of a method's
// body (14) or of a nested block (16).
QString Member(const char* Text)
{
  return CR + QLatin1String("            ") + QLatin1String(Text);
}

QString Body(const char* Text)
{
  return CR + QLatin1String("              ") + QLatin1String(Text);
}

QString Nested(const char* Text)
{
  return CR + QLatin1String("                ") + QLatin1String(Text);
}

// The statements of an inline handler: the role's own lines, then the extra
// carriage return that leaves an empty line before the user's code.
QString HandlerLines(std::initializer_list<const char*> Statements)
{
  QString Lines;
  for (const char* Statement : Statements)
    Lines += Body(Statement);
  return Lines + CR;
}

QString HandlerHead(const char* Signature)
{
  return Member(Signature) + QLatin1String(" {");
}

// The first lines of every WebSocket working method: the state of the last
// call is cleared.
QString SocketResetLines()
{
  return Body("this.code = 0;") + Body("this.status = 0;") + Body("this.reason = \"\";") + Body("this.message = null;");
}

// Sub-protocol names, one a line: each trimmed and quoted. Lines that are
// empty or blank are left out: the browser refuses an empty name and open()
// would throw without ever reaching the error handler.
QString ProtocolList(const QString& Protocols)
{
  QStringList Items;
  for (const QString& Piece : Protocols.split(QLatin1Char('\n'))) {
    const QString Protocol = TCompilerText::Trim(Piece);
    if (!Protocol.isEmpty())
      Items.append(QLatin1Char('"') + TControlsCompiler::QuoteText(Protocol) + QLatin1Char('"'));
  }
  return Items.join(QLatin1String(", "));
}

} // namespace OWN
} // namespace

QString TControlsCompiler::GetHttpControlScript(const pugi::xml_node& Node, const QString& ViewName, bool /*IsFrame*/,
                                                bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, false, IsDialog);
  Object.AddText(OWN::Member("data: {},") + OWN::Member("headers: {},"));
  Object.AddQuoted("method", ReadText(Node, "Method", QStringLiteral("GET")));
  // Milliseconds, written as a bare number: only a number may stand there.
  Object.AddExpression("timeout", ReadNumber(Node, "Timeout", QStringLiteral("0")));
  Object.AddQuoted("userName", ReadText(Node, "UserName"));
  Object.AddQuoted("password", ReadText(Node, "Password"));
  Object.AddBoolean("cache", ReadBoolean(Node, "Cache", false));
  // "false" is an item of the designer's list: no Content-Type header of our
  // own, so that the browser writes the multipart boundary itself.
  const QString ContentType = ReadText(Node, "ContentType", QStringLiteral("application/x-www-form-urlencoded"));
  if (ContentType == QLatin1String("false"))
    Object.AddExpression("contentType", QStringLiteral("false"));
  else
    Object.AddQuoted("contentType", ContentType);
  const QString ResponseType = ReadText(Node, "ResponseType");
  Object.AddQuoted("responseType", ResponseType == QLatin1String("false") ? QString() : ResponseType);
  Object.AddQuoted("url", ReadText(Node, "Url"));
  Object.AddEventMember();
  Object.AddText(OWN::Member("response: null,") + OWN::Member("statusCode: null,") + OWN::Member("textStatus: null,") +
                 OWN::Member("request: null,") + OWN::Member("errorThrown: null,"));

  Object.AddText(
    OWN::HandlerHead("execute()") + OWN::Body("$.ajax({") + OWN::Nested("url: this.url,") + OWN::Nested("processData: false,") +
    OWN::Nested("cache: this.cache,") + OWN::Nested("method: this.method,") + OWN::Nested("headers: this.headers,") +
    OWN::Nested("timeout: this.timeout,") + OWN::Nested("username: this.userName,") + OWN::Nested("password: this.password,") +
    OWN::Nested("contentType: this.contentType,") + OWN::Nested("xhrFields: {") + OWN::Nested("  responseType: this.responseType") +
    OWN::Nested("},") + OWN::Nested("data: app._transformHttpRequest(this)") + OWN::Body("})") + OWN::Body(".fail(this.fail_handler)") +
    OWN::Body(".done(this.done_handler);") + OWN::Member("},"));
  Object.AddText(OWN::HandlerHead("setHeader(name, value)") + OWN::Body("this.headers[name] = value;") + OWN::Member("},"));

  Object.AddInlineHandler(OWN::HandlerHead("done_handler(response, textStatus, request)"),
                          OWN::HandlerLines({"self.response = response;", "self.textStatus = textStatus;",
                                        "self.statusCode = request.status;", "self.request = request;"}),
                          Node, "DoneEvent");
  Object.AddInlineHandler(OWN::HandlerHead("fail_handler(request, textStatus, errorThrown)"),
                          OWN::HandlerLines({"self.request = request;", "self.textStatus = textStatus;",
                                        "self.errorThrown = errorThrown;", "self.statusCode = request.status;"}),
                          Node, "FailEvent");
  return Object.Finish();
}

QString TControlsCompiler::GetTimerControlScript(const pugi::xml_node& Node, const QString& ViewName, bool /*IsFrame*/,
                                                 bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, false, IsDialog);
  Object.AddInteger("interval", ReadInteger(Node, "Interval", 1000));
  Object.AddText(OWN::Member("timer: null,"));
  Object.AddEventMember();
  Object.AddText(OWN::HandlerHead("start()") + OWN::Body("clearInterval(this.timer);") +
                 OWN::Body("this.timer = setInterval(this.interval_handler, this.interval);") + OWN::Member("},"));
  Object.AddText(OWN::HandlerHead("stop()") + OWN::Body("clearInterval(this.timer);") + OWN::Body("this.timer = null;") +
                 OWN::Member("},"));
  Object.AddText(OWN::HandlerHead("setInterval(interval)") + OWN::Body("this.interval = interval;") +
                 OWN::Body("if (this.timer !== null) {") + OWN::Nested("clearInterval(this.timer);") +
                 OWN::Nested("this.timer = setInterval(this.interval_handler, this.interval);") + OWN::Body("}") + OWN::Member("},"));
  Object.AddInlineHandler(OWN::HandlerHead("interval_handler(event)"), OWN::HandlerLines({"self.event = event;"}), Node,
                          "TickEvent");
  return Object.Finish();
}

QString TControlsCompiler::GetWebsocketControlScript(const pugi::xml_node& Node, const QString& ViewName,
                                                     bool /*IsFrame*/, bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, false, IsDialog);
  Object.AddText(OWN::Member("code: 0,") + OWN::Member("status: 0,") + OWN::Member("reason: \"\",") + OWN::Member("socket: null,") +
                 OWN::Member("message: null,"));
  Object.AddQuoted("url", ReadText(Node, "Url"));
  Object.AddExpression("protocols", QLatin1Char('[') + OWN::ProtocolList(ReadCode(Node, "Protocols")) + QLatin1Char(']'));
  Object.AddEventMember();

  Object.AddText(OWN::HandlerHead("open()") + OWN::SocketResetLines() +
                 OWN::Body("this.socket = new WebSocket(this.url, this.protocols);") +
                 OWN::Body("this.socket.onopen = this.open_handler;") + OWN::Body("this.socket.onclose = this.close_handler;") +
                 OWN::Body("this.socket.onerror = this.error_handler;") +
                 OWN::Body("this.socket.onmessage = this.message_handler;") + OWN::Member("},"));
  Object.AddText(OWN::HandlerHead("close()") + OWN::SocketResetLines() + OWN::Body("if (this.socket !== null) {") +
                 OWN::Nested("return this.socket.close();") + OWN::Body("}") + OWN::Member("},"));
  Object.AddText(OWN::HandlerHead("send(message)") + OWN::SocketResetLines() + OWN::Body("if (this.socket !== null) {") +
                 OWN::Nested("return this.socket.send(message);") + OWN::Body("}") + OWN::Member("},"));

  Object.AddInlineHandler(OWN::HandlerHead("open_handler(event)"),
                          OWN::HandlerLines({"self.event = event;", "self.status = self.socket.readyState;"}), Node,
                          "OpenEvent");
  Object.AddInlineHandler(OWN::HandlerHead("close_handler(event)"),
                          OWN::HandlerLines({"self.event = event;", "self.code = event.code;", "self.reason = event.reason;",
                                        "self.status = self.socket.readyState;"}),
                          Node, "CloseEvent");
  Object.AddInlineHandler(
    OWN::HandlerHead("message_handler(event)"),
    OWN::HandlerLines({"self.event = event;", "self.message = event.data;", "self.status = self.socket.readyState;"}), Node,
    "MessageEvent");
  Object.AddInlineHandler(OWN::HandlerHead("error_handler(event)"),
                          OWN::HandlerLines({"self.event = event;", "self.status = self.socket.readyState;"}), Node,
                          "ErrorEvent");
  return Object.Finish();
}

} // namespace Vantaro::Shared
