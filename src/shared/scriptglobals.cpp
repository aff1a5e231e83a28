#include "shared/scriptglobals.h"

#include "shared/compilertext.h"
#include "shared/scripttokens.h"

#include <memory>
#include <vector>

namespace Vantaro::Shared {

namespace {
namespace OWN {

using TToken = TScriptTokens::TToken;

// Where a range of tokens stands.
struct TScope
{
  // Inside a function, a method, a class body or an arrow's body: what it
  // declares is its own.
  bool InFunction = false;
  // The range holds statements (a script, a block, a body), not an
  // expression.
  bool Statements = true;
  // The script's own level, no block around: let, const and class declare
  // the page's names there.
  bool TopLevel = true;
  // Strict code makes no name by assigning to it.
  bool Strict = false;
  // `this` may be the global object: at the script's own level, in a
  // sloppy function (called without a receiver, as it may be), in an arrow
  // within those; not in a method, a class or strict code.
  bool ThisIsGlobal = true;
  // The names the functions around declare (a name assigned there is theirs).
  QSet<QString> Locals;
  // The names that hold the global object, in the function the range is of
  // (shared by its blocks, a var being the function's).
  std::shared_ptr<QSet<QString>> Aliases;
};

class TGlobalsReader
{
public:
  TGlobalsReader(const QString& Script, bool Module) : S(Script)
  {
    Code = TScriptTokens::Read(Script);
    Match = TScriptTokens::Closers(Script, Code);
    TScope Top;
    Top.Strict = Module || UseStrict(0);
    Top.ThisIsGlobal = !Module;
    Top.Aliases = std::make_shared<QSet<QString>>();
    Scan(0, Code.size(), Top);
    if (FDeep)
      Found.Whole = false;
    if (Module)
      Found.Declared.clear();
  }

  TScriptGlobals Found;

private:
  QString Word(size_t I) const { return I < Code.size() ? TScriptTokens::TextOf(S, Code[I]).toString() : QString(); }
  bool Is(size_t I, const char16_t* Text) const
  {
    return I < Code.size() && Code[I].Kind == TToken::Punct && TScriptTokens::TextOf(S, Code[I]) == QStringView(Text);
  }
  bool IsName(size_t I) const { return I < Code.size() && Code[I].Kind == TToken::Name; }
  bool IsWord(size_t I, const char16_t* Text) const { return IsName(I) && TScriptTokens::TextOf(S, Code[I]) == QStringView(Text); }
  QString NameAt(size_t I) const { return TScriptTokens::NameOf(S, Code[I]); }
  bool Opens(size_t I) const
  {
    return Is(I, u"(") || Is(I, u"[") || Is(I, u"{") || TScriptTokens::OpensSubstitution(S, Code[I]);
  }
  // The token that closes the one at I, or Code.size().
  size_t Close(size_t I) const { return I < Code.size() ? Match[I] : Code.size(); }
  // The token after the one at I and whatever it opens.
  size_t Next(size_t I) const
  {
    while (I < Code.size() && Opens(I) && Match[I] > I && Match[I] < Code.size())
      I = Match[I];
    return I + 1;
  }
  // A member follows that is given a value: `.x =` (not ==, =>), or one
  // given when it has none (`||=`, `??=`).
  bool Gives(size_t I) const { return Is(I, u"=") || Is(I, u"||=") || Is(I, u"?\?="); }
  bool MemberAssigned(size_t I) const { return Is(I, u".") && IsName(I + 1) && Gives(I + 2); }
  bool IsMember(size_t I) const { return I > 0 && (Is(I - 1, u".") || Is(I - 1, u"?.")); }
  // A string literal's text, when it holds no escape.
  QString PlainString(size_t I) const
  {
    if (I >= Code.size() || Code[I].Kind != TToken::Literal)
      return QString();
    const QString Text = Word(I);
    if (Text.size() < 2 || !(Text.startsWith(u'"') || Text.startsWith(u'\'')) || Text.back() != Text.front() ||
        Text.contains(u'\\'))
      return QString();
    return Text.mid(1, Text.size() - 2);
  }
  bool UseStrict(size_t I) const
  {
    const QString Text = Word(I);
    return I < Code.size() && Code[I].Kind == TToken::Literal &&
           (Text == QLatin1String("\"use strict\"") || Text == QLatin1String("'use strict'"));
  }

  // The token at I holds the global object.
  bool IsGlobal(size_t I, const TScope& Scope) const
  {
    if (!IsName(I) || IsMember(I))
      return false;
    const QString Name = NameAt(I);
    if (Name == u"window" || Name == u"globalThis" || Name == u"self")
      return !Scope.Locals.contains(Name) || Scope.Aliases->contains(Name);
    if (Name == u"this")
      return Scope.ThisIsGlobal;
    return Scope.Aliases->contains(Name);
  }
  bool MentionsGlobal(size_t From, size_t To, const TScope& Scope) const
  {
    for (size_t I = From; I < To && I < Code.size(); ++I)
      if (IsGlobal(I, Scope))
        return true;
    return false;
  }

  // Where a statement may start: at the start of a range of statements,
  // after the end of another, or on a line of its own after a whole
  // expression.
  bool StartsStatement(size_t I, size_t From, const TScope& Scope) const
  {
    if (!Scope.Statements)
      return false;
    if (I == From)
      return true;
    const size_t Before = I - 1;
    const QString Text = Word(Before);
    if (Code[Before].Kind == TToken::Punct)
      return Text == u";" || Text == u"{" || Text == u"}" || Text == u")" || Text == u":";
    if (Code[Before].Kind == TToken::Name && (Text == u"else" || Text == u"do" || Text == u"try" || Text == u"finally"))
      return true;
    static const QSet<QString> Operand = {QStringLiteral("typeof"), QStringLiteral("void"), QStringLiteral("delete"),
                                          QStringLiteral("new"),    QStringLiteral("await"), QStringLiteral("yield"),
                                          QStringLiteral("in"),     QStringLiteral("of"),   QStringLiteral("instanceof"),
                                          QStringLiteral("case"),   QStringLiteral("extends")};
    return Code[I].LineBefore && !Operand.contains(Text);
  }

  // The end of the expression that starts at I, among [I, To): a comma or
  // a semicolon of its level, or a line that starts a statement of its own.
  size_t EndOfExpression(size_t I, size_t To) const
  {
    size_t K = I;
    while (K < To) {
      if (Is(K, u",") || Is(K, u";"))
        break;
      if (K > I && Code[K].LineBefore && IsName(K) && !IsWord(K, u"in") && !IsWord(K, u"of") &&
          !IsWord(K, u"instanceof")) {
        const TToken& Before = Code[K - 1];
        const QString Text = Word(K - 1);
        if (Before.Kind == TToken::Literal || (Before.Kind == TToken::Name && !TScriptTokens::IsReservedName(Text)) ||
            Text == u")" || Text == u"]" || Text == u"}")
          break;
      }
      K = Next(K);
    }
    return qMin(K, To);
  }
  // The comma that ends the item at I among [I, To), or To.
  size_t EndOfItem(size_t I, size_t To) const
  {
    while (I < To && !Is(I, u","))
      I = Next(I);
    return qMin(I, To);
  }

  // The names a binding pattern or a parameter list in [From, To) binds.
  void BindingNames(size_t From, size_t To, QSet<QString>& Names, int Depth = 0) const
  {
    if (Depth >= TScriptGlobals::MaxDepth) {
      FDeep = true;
      return;
    }
    size_t K = From;
    while (K < To) {
      if (Is(K, u"=")) {
        K = EndOfItem(K + 1, To);
        continue;
      }
      if ((Is(K, u"[") || Is(K, u"{")) && Close(K) < To) {
        BindingNames(K + 1, Close(K), Names, Depth + 1);
        K = Close(K) + 1;
        continue;
      }
      if (IsName(K) && Is(K + 1, u":")) {
        K += 2;
        continue;
      }
      if (IsName(K) && !TScriptTokens::IsReservedName(Word(K)))
        Names.insert(NameAt(K));
      ++K;
    }
  }

  // The names a body in [From, To) declares, its nested functions' among
  // them (a name they declare is then taken for the body's too: it is
  // not read as made by assigning to it).
  QSet<QString> Declarations(size_t From, size_t To) const
  {
    QSet<QString> Names;
    for (size_t K = From; K < To; ++K) {
      if (IsMember(K))
        continue;
      if (IsWord(K, u"var") || IsWord(K, u"let") || IsWord(K, u"const")) {
        size_t J = K + 1;
        while (J < To) {
          if (IsName(J)) {
            Names.insert(NameAt(J));
            ++J;
          } else if ((Is(J, u"[") || Is(J, u"{")) && Close(J) < To) {
            BindingNames(J + 1, Close(J), Names);
            J = Close(J) + 1;
          } else {
            break;
          }
          if (Is(J, u"="))
            J = EndOfExpression(J + 1, To);
          if (!Is(J, u","))
            break;
          ++J;
        }
      } else if ((IsWord(K, u"function") || IsWord(K, u"class")) && IsName(K + 1)) {
        Names.insert(NameAt(K + 1));
      } else if (IsWord(K, u"catch") && Is(K + 1, u"(") && Close(K + 1) < To) {
        BindingNames(K + 2, Close(K + 1), Names);
      }
    }
    return Names;
  }

  static TScope Expression(const TScope& Scope)
  {
    TScope Inner = Scope;
    Inner.Statements = false;
    Inner.TopLevel = false;
    return Inner;
  }

  // The scope of a function's parameters [ParamsFrom, ParamsTo) and body
  // [BodyFrom, BodyTo) (an arrow's expression body is its body too).
  TScope FunctionScope(const TScope& Around, size_t ParamsFrom, size_t ParamsTo, size_t BodyFrom, size_t BodyTo,
                       bool Arrow) const
  {
    TScope Inner;
    Inner.InFunction = true;
    Inner.Statements = true;
    Inner.TopLevel = false;
    Inner.Strict = Around.Strict || (BodyFrom < BodyTo && UseStrict(BodyFrom));
    // An arrow's `this` is the one around it.
    Inner.ThisIsGlobal = Arrow && Around.ThisIsGlobal;
    Inner.Locals = Around.Locals;
    QSet<QString> Own;
    BindingNames(ParamsFrom, ParamsTo, Own);
    Own.unite(Declarations(BodyFrom, BodyTo));
    Inner.Locals.unite(Own);
    // The names that hold the global object around it do inside, unless the
    // function binds them again.
    Inner.Aliases = std::make_shared<QSet<QString>>(*Around.Aliases);
    for (const QString& Name : Own)
      Inner.Aliases->remove(Name);
    return Inner;
  }

  // A function whose body closes at BodyClose, called at once: `(...)` or
  // `).call(...)` after it. Its parameters that receive the global object
  // hold it inside; its `this` is the receiver given to call or apply.
  void CalledAtOnce(size_t BodyClose, size_t ParamsFrom, size_t ParamsTo, const TScope& Around, TScope& Inner,
                    bool Arrow) const
  {
    size_t K = BodyClose + 1;
    if (Is(K, u")"))
      ++K;
    bool WithReceiver = false;
    if (Is(K, u".") && (IsWord(K + 1, u"call") || IsWord(K + 1, u"apply")) && Is(K + 2, u"(")) {
      WithReceiver = true;
      K += 2;
    }
    if (!Is(K, u"(") || Close(K) >= Code.size())
      return;
    // The arguments, each up to its comma.
    std::vector<std::pair<size_t, size_t>> Arguments;
    for (size_t A = K + 1; A < Close(K);) {
      const size_t End = EndOfItem(A, Close(K));
      Arguments.push_back({A, End});
      A = End + 1;
    }
    if (WithReceiver) {
      if (!Arrow)
        Inner.ThisIsGlobal = !Arguments.empty() && MentionsGlobal(Arguments[0].first, Arguments[0].second, Around);
      if (!Arguments.empty())
        Arguments.erase(Arguments.begin());
      // apply's second argument is a list: its items are not told apart.
      if (IsWord(K - 1, u"apply"))
        return;
    }
    // The parameters in order, each a name or a pattern.
    size_t Index = 0;
    for (size_t P = ParamsFrom; P < ParamsTo && Index < Arguments.size(); ++Index) {
      const size_t End = EndOfItem(P, ParamsTo);
      if (IsName(P) && (P + 1 == End || Is(P + 1, u"=")) &&
          MentionsGlobal(Arguments[Index].first, Arguments[Index].second, Around))
        Inner.Aliases->insert(NameAt(P));
      P = End + 1;
    }
  }

  // A function at I (`function` or `async function`): its name declared
  // where it is a statement of the script's level or of a block there, its
  // body read as its own. The index after it.
  size_t Function(size_t I, size_t From, const TScope& Scope)
  {
    const bool Statement = StartsStatement(I, From, Scope);
    size_t J = IsWord(I, u"async") ? I + 2 : I + 1;
    if (Is(J, u"*"))
      ++J;
    QString Name;
    if (IsName(J)) {
      Name = NameAt(J);
      ++J;
    }
    if (!Is(J, u"(") || !Is(Close(J) + 1, u"{") || Close(Close(J) + 1) >= Code.size())
      return J;
    const size_t Body = Close(J) + 1;
    if (Statement && !Name.isEmpty() && !Scope.InFunction)
      Found.Declared.insert(Name);
    TScope Inner = FunctionScope(Scope, J + 1, Close(J), Body + 1, Close(Body), false);
    Inner.ThisIsGlobal = !Inner.Strict;
    if (!Statement && !Name.isEmpty())
      Inner.Locals.insert(Name);
    if (!Statement)
      CalledAtOnce(Close(Body), J + 1, Close(J), Scope, Inner, false);
    Scan(J + 1, Close(J), Expression(Inner));
    Scan(Body + 1, Close(Body), Inner);
    return Close(Body) + 1;
  }

  // An arrow function whose parameters start at I (a name or a list): the
  // index after its body.
  size_t Arrow(size_t I, size_t To, const TScope& Scope)
  {
    const bool List = Is(I, u"(");
    const size_t ParamsFrom = List ? I + 1 : I;
    const size_t ParamsTo = List ? Close(I) : I + 1;
    const size_t Body = ParamsTo + (List ? 2 : 1);
    if (Is(Body, u"{") && Close(Body) < Code.size()) {
      TScope Inner = FunctionScope(Scope, ParamsFrom, ParamsTo, Body + 1, Close(Body), true);
      CalledAtOnce(Close(Body), ParamsFrom, ParamsTo, Scope, Inner, true);
      Scan(ParamsFrom, ParamsTo, Expression(Inner));
      Scan(Body + 1, Close(Body), Inner);
      return Close(Body) + 1;
    }
    const size_t End = EndOfExpression(Body, To);
    TScope Inner = FunctionScope(Scope, ParamsFrom, ParamsTo, Body, Body, true);
    Scan(ParamsFrom, ParamsTo, Expression(Inner));
    Scan(Body, End, Expression(Inner));
    return End;
  }

  // A class at I: its name declared where it is a statement of the
  // script's own level; its members' code read as a function's (a class
  // body is strict).
  size_t Class(size_t I, size_t From, size_t To, const TScope& Scope)
  {
    const bool Statement = StartsStatement(I, From, Scope);
    size_t J = I + 1;
    QString Name;
    if (IsName(J) && !IsWord(J, u"extends")) {
      Name = NameAt(J);
      ++J;
    }
    if (IsWord(J, u"extends")) {
      size_t K = J + 1;
      while (K < To && !Is(K, u"{"))
        K = Next(K);
      Scan(J + 1, K, Expression(Scope));
      J = K;
    }
    if (!Is(J, u"{") || Close(J) >= Code.size())
      return J;
    if (Statement && !Name.isEmpty() && !Scope.InFunction && Scope.TopLevel)
      Found.Declared.insert(Name);
    TScope Member = FunctionScope(Scope, 0, 0, J + 1, J + 1, false);
    Member.Strict = true;
    for (size_t K = J + 1; K < Close(J);) {
      if (Is(K, u"(") && Is(Close(K) + 1, u"{")) {
        const size_t Body = Close(K) + 1;
        const TScope Method = FunctionScope(Member, K + 1, Close(K), Body + 1, Close(Body), false);
        Scan(Body + 1, Close(Body), Method);
        K = Close(Body) + 1;
      } else if (Is(K, u"{")) {
        // A static block.
        Scan(K + 1, Close(K), FunctionScope(Member, 0, 0, K + 1, Close(K), false));
        K = Close(K) + 1;
      } else if (Opens(K)) {
        Scan(K + 1, Close(K), Expression(Member));
        K = Close(K) + 1;
      } else {
        if (IsName(K))
          GivenMember(K, Member);
        ++K;
      }
    }
    return Close(J) + 1;
  }

  // var, let or const at I: the index after its declarations.
  size_t Declaration(size_t I, size_t To, const TScope& Scope)
  {
    const bool Var = IsWord(I, u"var");
    const bool Global = !Scope.InFunction && (Var || (Scope.TopLevel && Scope.Statements));
    size_t J = I + 1;
    while (J < To) {
      QSet<QString> Names;
      QString Single;
      if (IsName(J)) {
        Single = NameAt(J);
        Names.insert(Single);
        ++J;
      } else if ((Is(J, u"[") || Is(J, u"{")) && Close(J) < To) {
        BindingNames(J + 1, Close(J), Names);
        Scan(J + 1, Close(J), Expression(Scope));
        J = Close(J) + 1;
      } else {
        break;
      }
      if (Global)
        Found.Declared.unite(Names);
      if (Is(J, u"=")) {
        const size_t End = EndOfExpression(J + 1, To);
        if (!Single.isEmpty() && MentionsGlobal(J + 1, End, Scope))
          Scope.Aliases->insert(Single);
        Scan(J + 1, End, Expression(Scope));
        J = End;
      }
      if (!Is(J, u","))
        break;
      ++J;
    }
    return J;
  }

  // A name at I that is the object of a member given a value: the global
  // object's, or `app`'s.
  void GivenMember(size_t I, const TScope& Scope)
  {
    QSet<QString>* Into = nullptr;
    if (IsGlobal(I, Scope))
      Into = &Found.GlobalMembers;
    else if (IsWord(I, u"app") && !IsMember(I) && !Scope.Locals.contains(QStringLiteral("app")))
      Into = &Found.AppMembers;
    if (Into) {
      if (MemberAssigned(I + 1))
        Into->insert(NameAt(I + 2));
      else if (Is(I + 1, u"[") && !PlainString(I + 2).isEmpty() && Is(I + 3, u"]") && Gives(I + 4))
        Into->insert(PlainString(I + 2));
      return;
    }
    // Object.defineProperty(window, "x", ...)
    if (IsWord(I, u"Object") && !IsMember(I) && Is(I + 1, u".") && IsWord(I + 2, u"defineProperty") &&
        Is(I + 3, u"(") && Is(I + 5, u",") && !PlainString(I + 6).isEmpty()) {
      if (IsGlobal(I + 4, Scope))
        Found.GlobalMembers.insert(PlainString(I + 6));
      else if (IsWord(I + 4, u"app"))
        Found.AppMembers.insert(PlainString(I + 6));
    }
  }

  // The members of an object literal in [From, To).
  void ScanObject(size_t From, size_t To, const TScope& Scope)
  {
    const TScope Value = Expression(Scope);
    for (size_t I = From; I < To;) {
      const size_t End = EndOfItem(I, To);
      if (Is(I, u"...")) {
        Scan(I + 1, End, Value);
      } else {
        size_t Key = I;
        while (Key + 1 < End && (IsWord(Key, u"get") || IsWord(Key, u"set") || IsWord(Key, u"async") || Is(Key, u"*")) &&
               !Is(Key + 1, u"(") && !Is(Key + 1, u":"))
          ++Key;
        size_t After = Key + 1;
        if (Is(Key, u"[") && Close(Key) < End) {
          Scan(Key + 1, Close(Key), Value);
          After = Close(Key) + 1;
        }
        if (Is(After, u":")) {
          Scan(After + 1, End, Value);
        } else if (Is(After, u"(") && Is(Close(After) + 1, u"{") && Close(Close(After) + 1) < Code.size()) {
          const size_t Body = Close(After) + 1;
          Scan(Body + 1, Close(Body), FunctionScope(Scope, After + 1, Close(After), Body + 1, Close(Body), false));
        }
      }
      I = End + 1;
    }
  }

  // The tokens [From, To) in Scope.
  void Scan(size_t From, size_t To, const TScope& Scope)
  {
    // A hostile script's nesting never takes the stack: what lies deeper is
    // not read.
    if (FDepth >= TScriptGlobals::MaxDepth) {
      Found.Whole = false;
      return;
    }
    ++FDepth;
    ScanLevel(From, To, Scope);
    --FDepth;
  }

  void ScanLevel(size_t From, size_t To, const TScope& Scope)
  {
    size_t I = From;
    while (I < To) {
      const TToken& Token = Code[I];
      if (Token.Kind == TToken::Punct) {
        if (Is(I, u"(") && Close(I) < Code.size()) {
          if (Is(Close(I) + 1, u"=>")) {
            I = Arrow(I, To, Scope);
            continue;
          }
          // (g = typeof globalThis < "u" ? globalThis : g || self).x = ...
          if (MemberAssigned(Close(I) + 1) && MentionsGlobal(I + 1, Close(I), Scope))
            Found.GlobalMembers.insert(NameAt(Close(I) + 2));
          Scan(I + 1, qMin(Close(I), To), Expression(Scope));
          I = Close(I) + 1;
          continue;
        }
        if (Is(I, u"[") && Close(I) < Code.size()) {
          Scan(I + 1, qMin(Close(I), To), Expression(Scope));
          I = Close(I) + 1;
          continue;
        }
        if (Is(I, u"{") && Close(I) < Code.size()) {
          if (StartsStatement(I, From, Scope)) {
            TScope Block = Scope;
            Block.TopLevel = false;
            Scan(I + 1, qMin(Close(I), To), Block);
          } else {
            ScanObject(I + 1, qMin(Close(I), To), Scope);
          }
          I = Close(I) + 1;
          continue;
        }
        ++I;
        continue;
      }
      if (Token.Kind == TToken::Literal) {
        if (TScriptTokens::OpensSubstitution(S, Token) && Close(I) < Code.size()) {
          Scan(I + 1, qMin(Close(I), To), Expression(Scope));
          // The piece that closes it may open the next.
          I = qMax(Close(I), I + 1);
          continue;
        }
        ++I;
        continue;
      }
      if (Token.Kind != TToken::Name || IsMember(I)) {
        ++I;
        continue;
      }
      const QString Name = NameAt(I);
      if (Name == u"function" || (Name == u"async" && IsWord(I + 1, u"function") && !Code[I + 1].LineBefore)) {
        I = Function(I, From, Scope);
        continue;
      }
      if (Name == u"class") {
        I = Class(I, From, To, Scope);
        continue;
      }
      if (Name == u"var" || ((Name == u"let" || Name == u"const") &&
                             (IsName(I + 1) || Is(I + 1, u"[") || Is(I + 1, u"{")))) {
        I = Declaration(I, To, Scope);
        continue;
      }
      if (Is(I + 1, u"=>")) {
        I = Arrow(I, To, Scope);
        continue;
      }
      GivenMember(I, Scope);
      // A name assigned without a declaration: the global object's in
      // sloppy code.
      if (Is(I + 1, u"=") && !Scope.Strict && !Scope.Locals.contains(Name) && !TScriptTokens::IsReservedName(Name))
        Found.GlobalMembers.insert(Name);
      ++I;
    }
  }

  const QString& S;
  std::vector<TToken> Code;
  // The token that closes each opening one (Code.size() for none).
  std::vector<size_t> Match;
  int FDepth = 0;
  // A pattern nested deeper than it is read.
  mutable bool FDeep = false;
};

} // namespace OWN
} // namespace

TScriptGlobals TScriptGlobals::Read(const QString& Script, bool Module)
{
  return OWN::TGlobalsReader(Script, Module).Found;
}

TScriptGlobals::TKind TScriptGlobals::KindOfType(const QString& Type)
{
  // A type of blanks is written as none (TCompilerText::Trim); the page
  // takes any other without the ASCII blanks around it, its letters
  // compared without case.
  if (TCompilerText::Trim(Type).isEmpty())
    return TKind::Classic;
  QString Text = Type;
  const auto Blank = [](QChar C) { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\f'; };
  while (!Text.isEmpty() && Blank(Text.front()))
    Text.remove(0, 1);
  while (!Text.isEmpty() && Blank(Text.back()))
    Text.chop(1);
  QString Lower;
  for (const QChar C : Text)
    Lower.append(C >= u'A' && C <= u'Z' ? QChar(C.unicode() + 32) : C);
  static const QSet<QString> JavaScript = {
    QStringLiteral("application/ecmascript"), QStringLiteral("application/javascript"),
    QStringLiteral("application/x-ecmascript"), QStringLiteral("application/x-javascript"),
    QStringLiteral("text/ecmascript"), QStringLiteral("text/javascript"), QStringLiteral("text/javascript1.0"),
    QStringLiteral("text/javascript1.1"), QStringLiteral("text/javascript1.2"), QStringLiteral("text/javascript1.3"),
    QStringLiteral("text/javascript1.4"), QStringLiteral("text/javascript1.5"), QStringLiteral("text/jscript"),
    QStringLiteral("text/livescript"), QStringLiteral("text/x-ecmascript"), QStringLiteral("text/x-javascript")};
  if (JavaScript.contains(Lower))
    return TKind::Classic;
  if (Lower == u"module")
    return TKind::Module;
  return TKind::None;
}

} // namespace Vantaro::Shared
