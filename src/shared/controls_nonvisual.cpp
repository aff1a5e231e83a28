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

} // namespace

QString TControlsCompiler::GetHttpControlScript(const pugi::xml_node& Node, const QString& ViewName, bool /*IsFrame*/,
                                                bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, false, IsDialog);
  Object.AddText(Member("data: {},") + Member("headers: {},"));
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
  Object.AddText(Member("response: null,") + Member("statusCode: null,") + Member("textStatus: null,") +
                 Member("request: null,") + Member("errorThrown: null,"));

  Object.AddText(
    HandlerHead("execute()") + Body("$.ajax({") + Nested("url: this.url,") + Nested("processData: false,") +
    Nested("cache: this.cache,") + Nested("method: this.method,") + Nested("headers: this.headers,") +
    Nested("timeout: this.timeout,") + Nested("username: this.userName,") + Nested("password: this.password,") +
    Nested("contentType: this.contentType,") + Nested("xhrFields: {") + Nested("  responseType: this.responseType") +
    Nested("},") + Nested("data: app._transformHttpRequest(this)") + Body("})") + Body(".fail(this.fail_handler)") +
    Body(".done(this.done_handler);") + Member("},"));
  Object.AddText(HandlerHead("setHeader(name, value)") + Body("this.headers[name] = value;") + Member("},"));

  Object.AddInlineHandler(HandlerHead("done_handler(response, textStatus, request)"),
                          HandlerLines({"self.response = response;", "self.textStatus = textStatus;",
                                        "self.statusCode = request.status;", "self.request = request;"}),
                          Node, "DoneEvent");
  Object.AddInlineHandler(HandlerHead("fail_handler(request, textStatus, errorThrown)"),
                          HandlerLines({"self.request = request;", "self.textStatus = textStatus;",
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
  Object.AddText(Member("timer: null,"));
  Object.AddEventMember();
  Object.AddText(HandlerHead("start()") + Body("clearInterval(this.timer);") +
                 Body("this.timer = setInterval(this.interval_handler, this.interval);") + Member("},"));
  Object.AddText(HandlerHead("stop()") + Body("clearInterval(this.timer);") + Body("this.timer = null;") +
                 Member("},"));
  Object.AddText(HandlerHead("setInterval(interval)") + Body("this.interval = interval;") +
                 Body("if (this.timer !== null) {") + Nested("clearInterval(this.timer);") +
                 Nested("this.timer = setInterval(this.interval_handler, this.interval);") + Body("}") + Member("},"));
  Object.AddInlineHandler(HandlerHead("interval_handler(event)"), HandlerLines({"self.event = event;"}), Node,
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
  Object.AddText(Member("code: 0,") + Member("status: 0,") + Member("reason: \"\",") + Member("socket: null,") +
                 Member("message: null,"));
  Object.AddQuoted("url", ReadText(Node, "Url"));
  Object.AddExpression("protocols", QLatin1Char('[') + ProtocolList(ReadCode(Node, "Protocols")) + QLatin1Char(']'));
  Object.AddEventMember();

  Object.AddText(HandlerHead("open()") + SocketResetLines() +
                 Body("this.socket = new WebSocket(this.url, this.protocols);") +
                 Body("this.socket.onopen = this.open_handler;") + Body("this.socket.onclose = this.close_handler;") +
                 Body("this.socket.onerror = this.error_handler;") +
                 Body("this.socket.onmessage = this.message_handler;") + Member("},"));
  Object.AddText(HandlerHead("close()") + SocketResetLines() + Body("if (this.socket !== null) {") +
                 Nested("return this.socket.close();") + Body("}") + Member("},"));
  Object.AddText(HandlerHead("send(message)") + SocketResetLines() + Body("if (this.socket !== null) {") +
                 Nested("return this.socket.send(message);") + Body("}") + Member("},"));

  Object.AddInlineHandler(HandlerHead("open_handler(event)"),
                          HandlerLines({"self.event = event;", "self.status = self.socket.readyState;"}), Node,
                          "OpenEvent");
  Object.AddInlineHandler(HandlerHead("close_handler(event)"),
                          HandlerLines({"self.event = event;", "self.code = event.code;", "self.reason = event.reason;",
                                        "self.status = self.socket.readyState;"}),
                          Node, "CloseEvent");
  Object.AddInlineHandler(
    HandlerHead("message_handler(event)"),
    HandlerLines({"self.event = event;", "self.message = event.data;", "self.status = self.socket.readyState;"}), Node,
    "MessageEvent");
  Object.AddInlineHandler(HandlerHead("error_handler(event)"),
                          HandlerLines({"self.event = event;", "self.status = self.socket.readyState;"}), Node,
                          "ErrorEvent");
  return Object.Finish();
}

} // namespace Vantaro::Shared
