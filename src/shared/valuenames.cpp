#include "shared/valuenames.h"

#include "shared/apppluginsmodule.h"
#include "shared/inputdoor.h"
#include "shared/pagenames.h"
#include "shared/scripttokens.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/targetidentifiers.h"

#include <QFileInfo>

#include <cerrno>

namespace Vantaro::Shared {

namespace {
namespace OWN {

using TToken = TScriptTokens::TToken;

// Every word of Text that could be a name (its escapes aside): a script's
// names, and more.
void AddWords(const QString& Text, QSet<QString>& Names)
{
  qsizetype Start = -1;
  for (qsizetype I = 0; I <= Text.size();) {
    char32_t C = 0;
    qsizetype Units = 1;
    if (I < Text.size()) {
      C = Text.at(I).unicode();
      if (Text.at(I).isHighSurrogate() && I + 1 < Text.size() && Text.at(I + 1).isLowSurrogate()) {
        C = QChar::surrogateToUcs4(Text.at(I), Text.at(I + 1));
        Units = 2;
      }
    }
    const bool First = C == U'$' || C == U'_' || TTargetIdentifiers::IsStart(C);
    if (Start < 0 ? First : (First || TTargetIdentifiers::IsPart(C))) {
      if (Start < 0)
        Start = I;
    } else if (Start >= 0) {
      Names.insert(Text.mid(Start, I - Start));
      Start = -1;
    }
    I += Units;
  }
}

// The words of the file at Path into Names; false when its text can't be
// known (it may define any name). A file that is missing, or that a link
// out of Within leads to, is no script of the page.
bool AddFileWords(const QString& Path, const QStringList& Within, QSet<QString>& Names)
{
  QByteArray Bytes;
  TInputDoor::TLink Link;
  const int Error = TInputDoor::ReadFile(Path, Within, Bytes, Link);
  if (Error == ENOENT || Error == TInputDoor::Refused)
    return true;
  if (Error != 0)
    return false;
  AddWords(QString::fromUtf8(Bytes), Names);
  return true;
}

// Reads the names a value reads at load, and those it assigns.
class TReader
{
public:
  explicit TReader(const QString& Value) : S(Value)
  {
    Code = TScriptTokens::Read(Value);
    Match.assign(Code.size(), Code.size());
    std::vector<size_t> Open;
    for (size_t I = 0; I < Code.size(); ++I) {
      if (Closes(I) && !Open.empty()) {
        Match[Open.back()] = I;
        Open.pop_back();
      }
      if (Opens(I))
        Open.push_back(I);
    }
    Scan(0, Code.size(), false);
  }

  std::vector<TValueNames::TRead> Reads;
  QStringList Assigned;

private:
  QString Word(size_t I) const { return I < Code.size() ? TScriptTokens::TextOf(S, Code[I]).toString() : QString(); }
  bool Is(size_t I, const char16_t* Text) const
  {
    return I < Code.size() && Code[I].Kind == TToken::Punct && TScriptTokens::TextOf(S, Code[I]) == QStringView(Text);
  }
  bool Opens(size_t I) const
  {
    return Is(I, u"(") || Is(I, u"[") || Is(I, u"{") || TScriptTokens::OpensSubstitution(S, Code[I]);
  }
  bool Closes(size_t I) const
  {
    return Is(I, u")") || Is(I, u"]") || Is(I, u"}") || TScriptTokens::ClosesSubstitution(S, Code[I]);
  }
  // The token after the one at I and whatever it opens.
  size_t Next(size_t I) const
  {
    while (I < Code.size() && Opens(I) && Match[I] > I)
      I = Match[I];
    return I + 1;
  }
  // The comma that ends the expression at I among those of [I, To), or To.
  size_t EndOfItem(size_t I, size_t To) const
  {
    while (I < To && !Is(I, u","))
      I = Next(I);
    return qMin(I, To);
  }
  // A plain assignment follows (not ==, =>, +=).
  bool Assigns(size_t I) const { return Is(I, u"="); }
  bool IsName(size_t I) const { return I < Code.size() && Code[I].Kind == TToken::Name; }

  void Read(size_t I, bool Conditional)
  {
    if (!Conditional)
      Reads.push_back({TScriptTokens::NameOf(S, Code[I]), Code[I].Start});
  }

  // The tokens [From, To), one level of brackets, evaluated unless
  // Conditional; a comma starts an expression evaluated as the level is.
  void Scan(size_t From, size_t To, bool Conditional)
  {
    bool Maybe = Conditional;
    size_t I = From;
    while (I < To) {
      const TToken& Token = Code[I];
      const QString Text = Word(I);
      if (Token.Kind == TToken::Punct) {
        if (Text == u",") {
          Maybe = Conditional;
        } else if (Text == u"&&" || Text == u"||" || Text == u"??" || Text == u"?" || Text == u"?." ||
                   Text == u"&&=" || Text == u"||=" || Text == u"?\?=") {
          Maybe = true;
        } else if (Text == u"(" && Is(Match[I] + 1, u"=>")) {
          // An arrow function: parameters and body run when it is called.
          I = EndOfItem(Match[I] + 1, To);
          continue;
        } else if ((Text == u"[" || Text == u"{") && Assigns(Match[I] + 1)) {
          // A pattern assigned to.
          I = Match[I] + 1;
          continue;
        } else if (Text == u"{") {
          ScanObject(I + 1, qMin(Match[I], To), Maybe);
          I = Match[I] + 1;
          continue;
        } else if (Text == u"(" || Text == u"[") {
          Scan(I + 1, qMin(Match[I], To), Maybe);
          I = Match[I] + 1;
          continue;
        }
        ++I;
        continue;
      }
      if (Token.Kind == TToken::Literal) {
        if (TScriptTokens::OpensSubstitution(S, Token)) {
          Scan(I + 1, qMin(Match[I], To), Maybe);
          // The piece that closes it may open the next.
          I = qMax(Match[I], I + 1);
          continue;
        }
        ++I;
        continue;
      }
      const QString Name = TScriptTokens::NameOf(S, Token);
      const bool Member = I > 0 && (Is(I - 1, u".") || Is(I - 1, u"?."));
      if (Member || Name.startsWith(u'#')) {
        ++I;
        continue;
      }
      // Functions and classes: their bodies run later, if ever (a class's
      // heritage and computed keys are left aside with them).
      const bool Arrow = Is(I + 1, u"=>") ||
                         (Name == u"async" && !Code[qMin(I + 1, Code.size() - 1)].LineBefore &&
                          (Word(I + 1) == u"function" || (IsName(I + 1) && Is(I + 2, u"=>")) ||
                           (Is(I + 1, u"(") && Is(Match[I + 1] + 1, u"=>"))));
      if (Arrow || Name == u"function" || Name == u"class") {
        I = EndOfItem(I, To);
        continue;
      }
      // Read without failing for a name nothing defines.
      if (Name == u"typeof" || Name == u"delete") {
        I = Is(I + 1, u"(") ? Match[I + 1] + 1 : I + 2;
        continue;
      }
      if (TScriptTokens::IsReservedName(Name)) {
        ++I;
        continue;
      }
      if (Assigns(I + 1))
        Assigned.append(Name);
      else
        Read(I, Maybe);
      ++I;
    }
  }

  // The members of an object literal in [From, To).
  void ScanObject(size_t From, size_t To, bool Conditional)
  {
    size_t I = From;
    while (I < To) {
      const size_t End = EndOfItem(I, To);
      if (Is(I, u"...")) {
        Scan(I + 1, End, Conditional);
      } else if (Is(I, u"[")) {
        // A computed key, then its value (a method's body runs later).
        Scan(I + 1, qMin(Match[I], End), Conditional);
        if (Is(Match[I] + 1, u":"))
          Scan(Match[I] + 2, End, Conditional);
      } else if (Is(I + 1, u":")) {
        Scan(I + 2, End, Conditional);
      } else if (IsName(I) && I + 1 == End && !TScriptTokens::IsReservedName(Word(I))) {
        // A shorthand member reads its name.
        Read(I, Conditional);
      }
      I = End + 1;
    }
  }

  const QString& S;
  std::vector<TToken> Code;
  // The token that closes each opening one (Code.size() for none).
  std::vector<size_t> Match;
};

} // namespace OWN
} // namespace

TValueNames::TValueNames() = default;

TValueNames::TValueNames(std::function<TApp()> Read) : FRead(std::move(Read)) {}

bool TValueNames::Defines(const QString& Name) const
{
  if (TPageNames::Defines(Name))
    return true;
  if (!FRead)
    return false;
  if (!FApp)
    ReadApp();
  return FApp->Any || FApp->Names.contains(Name);
}

void TValueNames::ReadApp() const
{
  auto App = std::make_shared<TAppNames>();
  const TApp Source = FRead();
  for (const QString& Name : Source.FunctionNames)
    App->Names.insert(Name);
  for (const QString& Value : Source.Values)
    for (const QString& Name : Assigned(Value))
      App->Names.insert(Name);
  const QString ProjectFolder = QFileInfo(Source.ProjectFilePath).absolutePath();
  for (const QString& Path : Source.ScriptPaths) {
    if (Path.isEmpty())
      continue;
    if (TStrUtils::FilePathIsHttpUrl(Path) || TStrUtils::FilePathIsAppRelative(Path) ||
        !OWN::AddFileWords(TSysUtils::ExpandFileNameRelBaseDir(Path, ProjectFolder), {ProjectFolder}, App->Names))
      App->Any = true;
  }
  // The plug-ins' scripts, their objects (in app.js, after the table) and
  // their components' scripts, as the compile takes them.
  if (AppPluginsModule)
    for (const std::unique_ptr<TAppPlugin>& Plugin : AppPluginsModule->Plugins()) {
      if (!Source.PluginIds.contains(Plugin->ID, Qt::CaseInsensitive))
        continue;
      const QStringList Within{ProjectFolder, Plugin->DirPath};
      QStringList Files{Plugin->DirPath + QLatin1String("scripts/object.js")};
      for (const std::unique_ptr<TAppPluginComponent>& Component : Plugin->Components)
        Files.append(Plugin->DirPath + QLatin1String("scripts/") + Component->InsertName + QLatin1String(".control.js"));
      for (const TAppJavaScriptDefinition& Script : Plugin->ScriptFiles) {
        if (TStrUtils::FilePathIsHttpUrl(Script.Path) || TStrUtils::FilePathIsPluginRelative(Script.Path))
          App->Any = true;
        else
          Files.append(Plugin->DirPath + Script.Path);
      }
      for (const QString& File : Files)
        if (!OWN::AddFileWords(File, Within, App->Names))
          App->Any = true;
    }
  FApp = App;
}

std::vector<TValueNames::TRead> TValueNames::ReadsAtLoad(const QString& Value)
{
  return OWN::TReader(Value).Reads;
}

QStringList TValueNames::Assigned(const QString& Value)
{
  return OWN::TReader(Value).Assigned;
}

} // namespace Vantaro::Shared
