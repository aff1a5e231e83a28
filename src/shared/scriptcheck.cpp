// The script parser of the compiler: the JavaScript engine of a browser
// (JavaScriptCore), used through its C interface to parse without running.

#include "shared/scriptcheck.h"
#include "shared/i18nmodule.h"
#include "shared/newersyntax.h"
#include "shared/scripttokens.h"
#include "shared/textformat.h"

#include <JavaScriptCore/JavaScript.h>

#include <QHash>
#include <QLibrary>
#include <QRegularExpression>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Vantaro::Shared {

namespace {
namespace OWN {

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
  TScriptProblem Problem;
  Problem.Line = 1;
  Problem.Message = Format(QStringLiteral("the JavaScript parser could not be loaded (%s)"), {Api().Error});
  return Problem;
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

// Whether the engine reads the code point C in a name (at its start when
// Start). Asked of the engine once per character and kept: a piece with an
// unknown character asks about it and about the stand-ins tried for it.
bool EngineKnowsIdentifierCharacter(char32_t C, bool Start)
{
  static std::mutex Lock;
  static QHash<quint64, bool> Known;
  const quint64 Key = (quint64(C) << 1) | (Start ? 1 : 0);
  {
    const std::lock_guard<std::mutex> Guard(Lock);
    if (const auto Found = Known.constFind(Key); Found != Known.constEnd())
      return *Found;
  }
  const char32_t One[] = {C};
  const QString Name = Start ? QString::fromUcs4(One, 1) : QLatin1Char('a') + QString::fromUcs4(One, 1);
  const bool Takes = CheckScript(QStringLiteral("var ") + Name + QLatin1Char(';')).IsEmpty();
  const std::lock_guard<std::mutex> Guard(Lock);
  Known.insert(Key, Takes);
  return Takes;
}

// Check's judgement of Piece; when it refuses, the judgement of the piece
// with the forms the target browser reads and this engine cannot
// (TNewerSyntax) rewritten to ones it reads, which then stands: the piece
// is refused only for what is wrong with it in the browser too, on the
// line the browser finds it, said in the piece's own characters.
TScriptProblem JudgedAsTheTargetReads(const QString& Piece, const std::function<TScriptProblem(const QString&)>& Check)
{
  const TScriptProblem First = Check(Piece);
  if (First.IsEmpty())
    return First;
  const TNewerSyntax::TRewritten Rewritten = TNewerSyntax::Rewrite(Piece, EngineKnowsIdentifierCharacter);
  if (Rewritten.Text == Piece)
    return First;
  TScriptProblem Second = Check(Rewritten.Text);
  for (const auto& [StandIn, Original] : Rewritten.StandIns)
    Second.Message.replace(StandIn, Original);
  return Second;
}

// The body a method has in the parse that judges whether a body is one by
// itself: `super`, valid in a method and in no plain function, read as
// `this`, which stands wherever `super` may (and where it may not, the
// judgement in the body's place has refused it).
QString SuperAsThis(const QString& Body)
{
  // Not within a longer name (a letter, digit, $, _, an escape or anything
  // beyond ASCII next to it).
  static const QRegularExpression Super(
    QStringLiteral("(?<![\\w$\\\\\\x{80}-\\x{10FFFF}])super(?![\\w$\\\\\\x{80}-\\x{10FFFF}])"));
  QString Text = Body;
  return Text.replace(Super, QStringLiteral("this"));
}

// Body parsed by itself as the body of a plain function with Params after
// Prelude, by the engine's Function constructor, which refuses a body that
// closes its function early and opens another ("}, x() {"): one that would
// parse in its place in an object, and change the object.
TScriptProblem CheckAlone(const QStringList& Params, const QString& Prelude, const QString& Body)
{
  const QString Source = Prelude.isEmpty() ? Body : Prelude + QLatin1Char('\n') + Body;
  const int BodyShift = Prelude.isEmpty() ? 0 : LineBreaks(Prelude + QLatin1Char('\n'));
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

// ---- One expression ------------------------------------------------------------

// Piece as exactly one expression followed by After and what the compiler
// writes after a value on its line: inside a computed key's brackets, which
// hold one assignment expression and nothing more (a comma, a spread, a
// shorthand member are refused there), and inside parentheses. A piece
// that closed the brackets to go on outside them would meet a closing
// bracket of another kind in the other: it parses in both only when it
// closes nothing it did not open.
TScriptProblem ExpressionVerdict(const QString& Piece, const QString& After)
{
  TScriptProblem Problem = CheckScript(QStringLiteral("({[") + Piece + After + QStringLiteral("]: 0});"));
  if (Problem.IsEmpty())
    Problem = CheckScript(QLatin1Char('(') + Piece + After + QStringLiteral(");"));
  return Problem;
}

// Why Text, which ExpressionVerdict refuses, is no one expression, said of
// Text: the first of its tokens after which no expression can go on (found
// by parsing its beginnings, which the parser takes as long as they could
// still become one, saying so by the end of the script they reach), a
// bracket that closes nothing it opened, or its end where it is not done.
TScriptProblem LocatedExpressionProblem(const QString& Text)
{
  using TToken = TScriptTokens::TToken;
  const auto At = [&Text](qsizetype Offset, const QString& Message) {
    TScriptProblem Problem;
    Problem.Message = Message;
    TScriptTokens::PlaceOf(Text, Offset, Problem.Line, Problem.Column);
    return Problem;
  };
  const auto Word = [&Text](const TToken& Token) { return TScriptTokens::TextOf(Text, Token).toString(); };
  const std::vector<TToken> All = TScriptTokens::Read(Text, true);
  std::vector<TToken> Code;
  for (const TToken& Token : All)
    if (Token.Kind != TToken::Comment)
      Code.push_back(Token);

  // Each token's depth in the value's own brackets (a template's
  // substitutions among them), and the first closing one with nothing open.
  std::vector<int> Depth(Code.size(), 0);
  std::vector<size_t> Open;
  size_t Limit = Code.size();
  for (size_t I = 0; I < Code.size(); ++I) {
    const TToken& Token = Code[I];
    const QString Piece = Word(Token);
    const bool Punct = Token.Kind == TToken::Punct;
    if ((Punct && (Piece == u")" || Piece == u"]" || Piece == u"}")) || TScriptTokens::ClosesSubstitution(Text, Token)) {
      if (Open.empty()) {
        Limit = I;
        break;
      }
      Open.pop_back();
    }
    Depth[I] = int(Open.size());
    if ((Punct && (Piece == u"(" || Piece == u"[" || Piece == u"{")) || TScriptTokens::OpensSubstitution(Text, Token))
      Open.push_back(I);
  }

  // The beginnings of Text that end after its first Count tokens, from the
  // first that no expression goes on from.
  const auto Beginning = [&](size_t Count) {
    return CheckScript(QStringLiteral("({[") + Text.left(Code[Count - 1].End));
  };
  const auto GoesOn = [](const TScriptProblem& Problem) {
    return Problem.Message == QLatin1String("Unexpected end of script");
  };
  if (Limit > 0) {
    TScriptProblem Last = Beginning(Limit);
    if (!GoesOn(Last)) {
      size_t Low = 1;
      size_t High = Limit;
      while (Low < High) {
        const size_t Middle = (Low + High) / 2;
        TScriptProblem Found = Beginning(Middle);
        if (GoesOn(Found)) {
          Low = Middle + 1;
        } else {
          High = Middle;
          Last = Found;
        }
      }
      const size_t Index = High - 1;
      const TToken& Token = Code[Index];
      const QString Piece = Word(Token);
      if (Token.Kind == TToken::Punct && Piece == u"," && Depth[Index] == 0)
        return At(Token.Start, Translate(QStringLiteral("the value goes on after a comma: it must be one expression (a "
                                                        "list stands between [ and ])")));
      if (TScriptTokens::IsUnclosedLiteral(Text, Token))
        return At(Token.Start, Piece.startsWith(u'`') || Piece.startsWith(u'}')
                                 ? Translate(QStringLiteral("a template ends without its closing backquote"))
                                 : Translate(QStringLiteral("a string ends without its closing quote")));
      // What the parser expected at the value's own level is what the
      // check's brackets around it expect.
      QString Message = Last.Message;
      if (Depth[Index] == 0)
        Message = Message.section(QStringLiteral(". Expected "), 0, 0);
      return At(Token.Start, Message);
    }
  }
  if (Limit < Code.size())
    return At(Code[Limit].Start,
              Format(Translate(QStringLiteral("the \"%s\" closes nothing the value opened")), {Word(Code[Limit])}));
  for (const TToken& Token : All)
    if (Token.Kind == TToken::Comment && Word(Token).startsWith(QLatin1String("/*")) &&
        (Token.End - Token.Start < 4 || !Word(Token).endsWith(QLatin1String("*/"))))
      return At(Token.Start, Translate(QStringLiteral("a comment is not closed")));
  if (Code.empty())
    return At(0, Translate(QStringLiteral("it holds no expression, only comments")));
  if (Open.empty())
    return At(Text.size(), Translate(QStringLiteral("the value ends early")));
  int Line = 0;
  int Column = 0;
  TScriptTokens::PlaceOf(Text, Code[Open.back()].Start, Line, Column);
  const QString Opener = Word(Code[Open.back()]).right(1) == u"{" && !Word(Code[Open.back()]).startsWith(u'{')
                           ? QStringLiteral("${")
                           : Word(Code[Open.back()]);
  return At(Text.size(), Format(Translate(QStringLiteral("the value ends early: the \"%s\" of line %d, column %d is not "
                                                         "closed")),
                                {Opener, Line, Column}));
}

} // namespace OWN
} // namespace

TScriptProblem TScriptCheck::FunctionBody(const QStringList& Params, const QString& Prelude, const QString& Body,
                                          TBodyPlace Place)
{
  if (!OWN::Api().Error.isEmpty())
    return OWN::EngineMissing();
  return OWN::JudgedAsTheTargetReads(Body, [&Params, &Prelude, Place](const QString& Piece) {
    // The Function constructor makes a function expression of a script:
    // the body's place itself. A method's body differs from a function's
    // only by `super` (valid in a method alone) and by its parameters,
    // which must differ from each other (the compiler's are unique names):
    // without the word, the one parse judges it as its place would.
    if (Place == TBodyPlace::Function || !Piece.contains(QLatin1String("super")))
      return OWN::CheckAlone(Params, Prelude, Piece);
    // In its place: the body of a method of an object literal in a classic
    // script, after the compiler's lines.
    const QString Head = QStringLiteral("({ m(") + Params.join(QLatin1String(", ")) + QStringLiteral(") {\n") +
                         (Prelude.isEmpty() ? QString() : Prelude + QLatin1Char('\n'));
    const TScriptProblem InPlace = OWN::CheckScript(Head + Piece + QStringLiteral("\n} });"));
    if (!InPlace.IsEmpty())
      return OWN::InPiece(InPlace, OWN::LineBreaks(Head), Piece);
    return OWN::CheckAlone(Params, Prelude, OWN::SuperAsThis(Piece));
  });
}

TScriptProblem TScriptCheck::Expression(const QString& Value)
{
  if (!OWN::Api().Error.isEmpty())
    return OWN::EngineMissing();
  // The compiler ends the value's line when it ends with a line comment
  // (TJavascriptValue::Written): judged so.
  const QString LineEnd = QStringLiteral("\n");
  if (OWN::ExpressionVerdict(Value, LineEnd).IsEmpty())
    return {};
  // Judged again with the forms the browser reads and the engine cannot
  // rewritten, and located in that text: lines stay where they are.
  const TNewerSyntax::TRewritten Rewritten = TNewerSyntax::Rewrite(Value, OWN::EngineKnowsIdentifierCharacter);
  if (Rewritten.Text != Value && OWN::ExpressionVerdict(Rewritten.Text, LineEnd).IsEmpty())
    return {};
  TScriptProblem Problem = OWN::LocatedExpressionProblem(Rewritten.Text);
  for (const auto& [StandIn, Original] : Rewritten.StandIns)
    Problem.Message.replace(StandIn, Original);
  return Problem;
}

TScriptProblem TScriptCheck::Script(const QString& Text)
{
  const TScriptProblem Problem = OWN::CheckScript(Text);
  return Problem.IsEmpty() ? Problem : OWN::InPiece(Problem, 0, Text);
}

void TScriptCheck::ReleaseEngines()
{
  std::vector<OWN::TEngine> Idle;
  {
    const std::lock_guard<std::mutex> Guard(OWN::PoolLock);
    Idle.swap(OWN::IdleEngines());
    OWN::MadeEngines -= int(Idle.size());
  }
  for (const OWN::TEngine& Engine : Idle) {
    OWN::Api().GlobalContextRelease(Engine.Context);
    OWN::Api().ContextGroupRelease(Engine.Group);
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
