// The script parser of the compiler: the JavaScript engine of a browser
// (JavaScriptCore), used through its C interface to parse without running.

#include "shared/scriptcheck.h"

#include <JavaScriptCore/JavaScript.h>

#include <QRegularExpression>
#include <mutex>
#include <vector>

namespace Vantaro::Shared {

namespace {

// One engine for the whole program, made at the first check and never freed:
// checks run on the compile's threads, which come and go, and an engine
// freed while a program ends would race with them.
std::mutex EngineLock;
JSGlobalContextRef Engine()
{
  static JSGlobalContextRef Context = JSGlobalContextCreate(nullptr);
  return Context;
}

struct TJsString
{
  explicit TJsString(const QString& Text)
      : Ref(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(Text.utf16()), size_t(Text.size())))
  {
  }
  ~TJsString() { JSStringRelease(Ref); }
  TJsString(const TJsString&) = delete;
  TJsString& operator=(const TJsString&) = delete;
  JSStringRef Ref;
};

QString ToQString(JSStringRef Text)
{
  return QString(reinterpret_cast<const QChar*>(JSStringGetCharactersPtr(Text)), qsizetype(JSStringGetLength(Text)));
}

// The message and line of the syntax error Exception.
TScriptProblem Describe(JSContextRef Context, JSValueRef Exception)
{
  TScriptProblem Problem;
  if (JSStringRef Text = JSValueToStringCopy(Context, Exception, nullptr)) {
    Problem.Message = ToQString(Text);
    JSStringRelease(Text);
  }
  // Said after a colon in a sentence of its own.
  Problem.Message.remove(QRegularExpression(QStringLiteral("^SyntaxError: |\\.$")));
  if (Problem.Message.isEmpty())
    Problem.Message = QStringLiteral("Syntax error");
  if (JSObjectRef Object = JSValueToObject(Context, Exception, nullptr)) {
    const TJsString Name(QStringLiteral("line"));
    Problem.Line = int(JSValueToNumber(Context, JSObjectGetProperty(Context, Object, Name.Ref, nullptr), nullptr));
  }
  return Problem;
}

// Line terminators of JavaScript in Text (CR LF counts once).
int LineBreaks(const QString& Text)
{
  int Count = 0;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text.at(I);
    if (C == QLatin1Char('\r')) {
      ++Count;
      if (I + 1 < Text.size() && Text.at(I + 1) == QLatin1Char('\n'))
        ++I;
    } else if (C == QLatin1Char('\n') || C == QChar(0x2028) || C == QChar(0x2029)) {
      ++Count;
    }
  }
  return Count;
}

// Line Shift lines before the piece's first line, kept within the piece.
TScriptProblem InPiece(TScriptProblem Problem, int Shift, const QString& Piece)
{
  Problem.Line = qBound(1, Problem.Line - Shift, LineBreaks(Piece) + 1);
  return Problem;
}

TScriptProblem CheckScript(const QString& Text)
{
  const std::lock_guard<std::mutex> Guard(EngineLock);
  const JSGlobalContextRef Context = Engine();
  const TJsString Source(Text);
  JSValueRef Exception = nullptr;
  if (JSCheckScriptSyntax(Context, Source.Ref, nullptr, 1, &Exception))
    return {};
  return Describe(Context, Exception);
}

} // namespace

TScriptProblem TScriptCheck::FunctionBody(const QStringList& Params, const QString& Prelude, const QString& Body)
{
  // The engine's own Function constructor: the body is parsed as a function
  // body by itself, with the parameters as given, and made into a function
  // that is never called.
  const QString Source = Prelude.isEmpty() ? Body : Prelude + QLatin1Char('\n') + Body;
  const int BodyShift = Prelude.isEmpty() ? 0 : LineBreaks(Prelude + QLatin1Char('\n'));
  const std::lock_guard<std::mutex> Guard(EngineLock);
  const JSGlobalContextRef Context = Engine();
  std::vector<JSStringRef> Names;
  for (const QString& Param : Params)
    Names.push_back(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(Param.utf16()), size_t(Param.size())));
  const TJsString Text(Source);
  JSValueRef Exception = nullptr;
  const JSObjectRef Function =
    JSObjectMakeFunction(Context, nullptr, unsigned(Names.size()), Names.data(), Text.Ref, nullptr, 1, &Exception);
  for (JSStringRef Name : Names)
    JSStringRelease(Name);
  if (Function && !Exception)
    return {};
  // The engine counts the lines of its own wrapper: "(function anonymous(" with
  // the parameters, then ") {", then the body.
  return InPiece(Describe(Context, Exception), 2 + BodyShift, Body);
}

TScriptProblem TScriptCheck::MemberValue(const QString& Value)
{
  // In its place first, with a comma and a further member after it, as a
  // value stands among others. A value that closes the object itself
  // ("1}); x({y: 2") would also parse there: within brackets as well it
  // cannot, so it is refused too.
  TScriptProblem Problem = CheckScript(QStringLiteral("({x: ") + Value + QStringLiteral(",\ny: 0});"));
  if (Problem.IsEmpty())
    Problem = CheckScript(QLatin1Char('[') + Value + QStringLiteral("\n];"));
  if (Problem.IsEmpty())
    return {};
  return InPiece(Problem, 0, Value);
}

TScriptProblem TScriptCheck::Script(const QString& Text)
{
  const TScriptProblem Problem = CheckScript(Text);
  return Problem.IsEmpty() ? Problem : InPiece(Problem, 0, Text);
}

QStringList TScriptCheck::HeadParams(const QString& Head)
{
  const qsizetype Open = Head.indexOf(QLatin1Char('('));
  const qsizetype Close = Head.indexOf(QLatin1Char(')'), Open + 1);
  if (Open < 0 || Close < 0)
    return {};
  QStringList Params;
  for (const QString& Param : Head.mid(Open + 1, Close - Open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString Name = Param.trimmed();
    if (!Name.isEmpty())
      Params.append(Name);
  }
  return Params;
}

} // namespace Vantaro::Shared
