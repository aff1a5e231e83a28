// The script parser of the compiler: the JavaScript engine of a browser
// (JavaScriptCore), used through its C interface to parse without running.

#include "shared/scriptcheck.h"
#include "shared/textformat.h"

#include <JavaScriptCore/JavaScript.h>

#include <QLibrary>
#include <QRegularExpression>
#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Vantaro::Shared {

namespace {

// The engine's C interface, from its library loaded at the first check and
// kept to the end of the program. A compile whose scripts all come from its
// cache checks none, and the library with the ones it needs took a sixth of
// such a compile when the program loaded it at its start.
struct TEngineApi
{
  decltype(&JSContextGroupCreate) ContextGroupCreate = nullptr;
  decltype(&JSContextGroupRelease) ContextGroupRelease = nullptr;
  decltype(&JSGlobalContextCreateInGroup) GlobalContextCreateInGroup = nullptr;
  decltype(&JSGlobalContextRelease) GlobalContextRelease = nullptr;
  decltype(&JSStringCreateWithCharacters) StringCreateWithCharacters = nullptr;
  decltype(&JSStringRelease) StringRelease = nullptr;
  decltype(&JSStringGetCharactersPtr) StringGetCharactersPtr = nullptr;
  decltype(&JSStringGetLength) StringGetLength = nullptr;
  decltype(&JSValueToStringCopy) ValueToStringCopy = nullptr;
  decltype(&JSValueToObject) ValueToObject = nullptr;
  decltype(&JSValueToNumber) ValueToNumber = nullptr;
  decltype(&JSObjectGetProperty) ObjectGetProperty = nullptr;
  decltype(&JSObjectMakeFunction) ObjectMakeFunction = nullptr;
  decltype(&JSCheckScriptSyntax) CheckScriptSyntax = nullptr;
  // Why the engine cannot be used; empty when every function was found.
  QString Error;
};

const TEngineApi& Api()
{
  static const TEngineApi Api = [] {
    TEngineApi Found;
    static QLibrary Library(QStringLiteral("javascriptcoregtk-4.1"), 0);
    if (!Library.load()) {
      Found.Error = Library.errorString();
      return Found;
    }
    auto Take = [&Found](auto& Function, const char* Name) {
      Function = reinterpret_cast<std::remove_reference_t<decltype(Function)>>(Library.resolve(Name));
      if (!Function && Found.Error.isEmpty())
        Found.Error = Library.errorString();
    };
    Take(Found.ContextGroupCreate, "JSContextGroupCreate");
    Take(Found.ContextGroupRelease, "JSContextGroupRelease");
    Take(Found.GlobalContextCreateInGroup, "JSGlobalContextCreateInGroup");
    Take(Found.GlobalContextRelease, "JSGlobalContextRelease");
    Take(Found.StringCreateWithCharacters, "JSStringCreateWithCharacters");
    Take(Found.StringRelease, "JSStringRelease");
    Take(Found.StringGetCharactersPtr, "JSStringGetCharactersPtr");
    Take(Found.StringGetLength, "JSStringGetLength");
    Take(Found.ValueToStringCopy, "JSValueToStringCopy");
    Take(Found.ValueToObject, "JSValueToObject");
    Take(Found.ValueToNumber, "JSValueToNumber");
    Take(Found.ObjectGetProperty, "JSObjectGetProperty");
    Take(Found.ObjectMakeFunction, "JSObjectMakeFunction");
    Take(Found.CheckScriptSyntax, "JSCheckScriptSyntax");
    return Found;
  }();
  return Api;
}

// A piece the parser could not judge is refused, never passed: the reason
// names the missing engine.
TScriptProblem EngineMissing()
{
  return {1, Format(QStringLiteral("the JavaScript parser could not be loaded (%s)"), {Api().Error})};
}

// An engine: a context in a group of its own, that is a machine of its own
// with its own lock, so that checks on several threads run at once.
struct TEngine
{
  JSContextGroupRef Group = nullptr;
  JSGlobalContextRef Context = nullptr;
};

// The engines no check is using. A check takes one (or makes one when none
// is idle and fewer than MaxEngines are made) and gives it back;
// ReleaseEngines frees the idle ones. Kept for the whole program and never
// destroyed: a check on a thread that outlives the end of main would give
// its engine back into a destroyed list.
std::mutex PoolLock;
std::condition_variable EngineBack;
int MadeEngines = 0;
std::vector<TEngine>& IdleEngines()
{
  static auto* Idle = new std::vector<TEngine>();
  return *Idle;
}

// The engines at most at once. Each beyond the first holds more than a
// megabyte to the end of the run (one per thread of eight made a cold
// compile's peak 5 MB larger), while a check is about a seventh of the work
// of a compile's thread: two engines take the checks of eight threads with
// little waiting, and one lock for all had made the checks the slowest part
// of a cold compile.
constexpr int MaxEngines = 2;

// One engine for the life of the object, used by this thread alone.
class TEngineLease
{
public:
  TEngineLease()
  {
    {
      std::unique_lock<std::mutex> Guard(PoolLock);
      std::vector<TEngine>& Idle = IdleEngines();
      EngineBack.wait(Guard, [&Idle] { return !Idle.empty() || MadeEngines < MaxEngines; });
      if (!Idle.empty()) {
        FEngine = Idle.back();
        Idle.pop_back();
        return;
      }
      ++MadeEngines;
    }
    FEngine.Group = Api().ContextGroupCreate();
    FEngine.Context = Api().GlobalContextCreateInGroup(FEngine.Group, nullptr);
  }
  ~TEngineLease()
  {
    {
      const std::lock_guard<std::mutex> Guard(PoolLock);
      IdleEngines().push_back(FEngine);
    }
    EngineBack.notify_one();
  }
  TEngineLease(const TEngineLease&) = delete;
  TEngineLease& operator=(const TEngineLease&) = delete;
  JSGlobalContextRef Context() const { return FEngine.Context; }

private:
  TEngine FEngine;
};

struct TJsString
{
  explicit TJsString(const QString& Text)
      : Ref(Api().StringCreateWithCharacters(reinterpret_cast<const JSChar*>(Text.utf16()), size_t(Text.size())))
  {
  }
  ~TJsString() { Api().StringRelease(Ref); }
  TJsString(const TJsString&) = delete;
  TJsString& operator=(const TJsString&) = delete;
  JSStringRef Ref;
};

QString ToQString(JSStringRef Text)
{
  return QString(reinterpret_cast<const QChar*>(Api().StringGetCharactersPtr(Text)),
                 qsizetype(Api().StringGetLength(Text)));
}

// The message and line of the syntax error Exception.
TScriptProblem Describe(JSContextRef Context, JSValueRef Exception)
{
  TScriptProblem Problem;
  if (JSStringRef Text = Api().ValueToStringCopy(Context, Exception, nullptr)) {
    Problem.Message = ToQString(Text);
    Api().StringRelease(Text);
  }
  // Said after a colon in a sentence of its own.
  Problem.Message.remove(QRegularExpression(QStringLiteral("^SyntaxError: |\\.$")));
  if (Problem.Message.isEmpty())
    Problem.Message = QStringLiteral("Syntax error");
  if (JSObjectRef Object = Api().ValueToObject(Context, Exception, nullptr)) {
    const TJsString Name(QStringLiteral("line"));
    const JSValueRef Line = Api().ObjectGetProperty(Context, Object, Name.Ref, nullptr);
    Problem.Line = int(Api().ValueToNumber(Context, Line, nullptr));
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
  if (!Api().Error.isEmpty())
    return EngineMissing();
  const TEngineLease Engine;
  const JSGlobalContextRef Context = Engine.Context();
  const TJsString Source(Text);
  JSValueRef Exception = nullptr;
  if (Api().CheckScriptSyntax(Context, Source.Ref, nullptr, 1, &Exception))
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
  if (!Api().Error.isEmpty())
    return EngineMissing();
  const TEngineLease Engine;
  const JSGlobalContextRef Context = Engine.Context();
  std::vector<JSStringRef> Names;
  for (const QString& Param : Params)
    Names.push_back(
      Api().StringCreateWithCharacters(reinterpret_cast<const JSChar*>(Param.utf16()), size_t(Param.size())));
  const TJsString Text(Source);
  JSValueRef Exception = nullptr;
  const JSObjectRef Function =
    Api().ObjectMakeFunction(Context, nullptr, unsigned(Names.size()), Names.data(), Text.Ref, nullptr, 1, &Exception);
  for (JSStringRef Name : Names)
    Api().StringRelease(Name);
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

void TScriptCheck::ReleaseEngines()
{
  std::vector<TEngine> Idle;
  {
    const std::lock_guard<std::mutex> Guard(PoolLock);
    Idle.swap(IdleEngines());
    MadeEngines -= int(Idle.size());
  }
  for (const TEngine& Engine : Idle) {
    Api().GlobalContextRelease(Engine.Context);
    Api().ContextGroupRelease(Engine.Group);
  }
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
