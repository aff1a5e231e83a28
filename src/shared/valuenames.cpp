#include "shared/valuenames.h"

#include "shared/apppluginsmodule.h"
#include "shared/fileidentity.h"
#include "shared/inputdoor.h"
#include "shared/pagenames.h"
#include "shared/scriptglobals.h"
#include "shared/scripttokens.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

using TToken = TScriptTokens::TToken;

// What the script at Path leaves to the page, by the way it runs (Kind):
// into Before what exists once it has run, into After what it gives later
// (all of it when Late: the script runs after the table). False when its
// text can't be known (it may define any name). A file that is missing, or
// that a link out of Within leads to, is no script of the page.
bool AddScript(const QString& Path, const QStringList& Within, TScriptGlobals::TKind Kind, bool Late,
               QSet<QString>& Before, QSet<QString>& After, QSet<QString>& AppBefore, QSet<QString>& AppAfter)
{
  if (Kind == TScriptGlobals::TKind::None)
    return true;
  QByteArray Bytes;
  TInputDoor::TLink Link;
  const int Error = TInputDoor::ReadFile(Path, Within, Bytes, Link);
  if (Error == ENOENT || Error == TInputDoor::Refused)
    return true;
  if (Error != 0)
    return Kind != TScriptGlobals::TKind::Classic || Late;
  const bool Module = Kind == TScriptGlobals::TKind::Module;
  const TScriptGlobals Globals = TScriptGlobals::Read(QString::fromUtf8(Bytes), Module);
  if (!Globals.Whole && !Late && !Module)
    return false;
  // A module runs once the page is read: after the table, as app.js.
  QSet<QString>& Names = Late || Module ? After : Before;
  Names.unite(Globals.Declared).unite(Globals.GlobalMembers);
  (Late || Module ? AppAfter : AppBefore).unite(Globals.AppMembers);
  return true;
}

// Reads the names a value reads at load, and those it assigns.
class TReader
{
public:
  explicit TReader(const QString& Value) : S(Value)
  {
    Code = TScriptTokens::Read(Value);
    Match = TScriptTokens::Closers(Value, Code);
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
    // A hostile value's nesting never takes the stack: what lies deeper is
    // not read (the parser refuses such a value before it is written).
    if (FDepth >= TScriptGlobals::MaxDepth)
      return;
    ++FDepth;
    ScanLevel(From, To, Conditional);
    --FDepth;
  }

  void ScanLevel(size_t From, size_t To, bool Conditional)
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
      // A member of the run-time's app called or used as an object: one it
      // lacks fails there.
      if (Name == u"app" && Is(I + 1, u".") && IsName(I + 2) && !Maybe &&
          (Is(I + 3, u"(") || Is(I + 3, u".") || Is(I + 3, u"[") ||
           (I + 3 < Code.size() && Code[I + 3].Kind == TToken::Literal && Word(I + 3).startsWith(u'`'))))
        Reads.push_back({TScriptTokens::NameOf(S, Code[I + 2]), Code[I].Start, true});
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
  int FDepth = 0;
};

} // namespace OWN
} // namespace

TValueNames::TValueNames() = default;

TValueNames::TValueNames(std::function<TApp()> Read) : FRead(std::move(Read)) {}

const TValueNames::TAppNames& TValueNames::App() const
{
  if (!FApp)
    ReadApp();
  return *FApp;
}

TValueNames::TWhen TValueNames::When(const QString& Name) const
{
  if (TPageNames::Defines(Name))
    return TWhen::Before;
  if (!FRead)
    return TWhen::Never;
  const TAppNames& Names = App();
  if (Names.Any || Names.Before.contains(Name))
    return TWhen::Before;
  if (Names.After.contains(Name))
    return TWhen::After;
  return Names.AppAfter.contains(Name) ? TWhen::AfterAsAppMember : TWhen::Never;
}

TValueNames::TWhen TValueNames::AppMemberWhen(const QString& Name) const
{
  if (!FRead)
    return TWhen::Never;
  const TAppNames& Names = App();
  if (Names.Any || Names.AppBefore.contains(Name))
    return TWhen::Before;
  return Names.AppAfter.contains(Name) ? TWhen::After : TWhen::Never;
}

const TValueNames::TApp& TValueNames::Source() const
{
  if (!FSource)
    FSource = std::make_shared<TApp>(FRead());
  return *FSource;
}

void TValueNames::EachScript(const std::function<void(const TScriptRead&)>& Take) const
{
  const TApp& App = Source();
  const QString ProjectFolder = QFileInfo(App.ProjectFilePath).absolutePath();
  for (const TAppJavaScriptDefinition& Script : App.Scripts) {
    if (Script.Path.isEmpty())
      continue;
    if (TStrUtils::FilePathIsHttpUrl(Script.Path) || TStrUtils::FilePathIsAppRelative(Script.Path))
      Take({QString(), {}, Script.TypeAttr, false});
    else
      Take({TSysUtils::ExpandFileNameRelBaseDir(Script.Path, ProjectFolder), {ProjectFolder}, Script.TypeAttr, false});
  }
  // The plug-ins' scripts and their components' scripts (pluginscomps.js)
  // run before the table, as the compile takes them; their objects stand
  // in app.js, after it.
  if (!AppPluginsModule)
    return;
  for (const std::unique_ptr<TAppPlugin>& Plugin : AppPluginsModule->Plugins()) {
    if (!App.PluginIds.contains(Plugin->ID, Qt::CaseInsensitive))
      continue;
    const QStringList Within{ProjectFolder, Plugin->DirPath};
    Take({Plugin->DirPath + QLatin1String("scripts/object.js"), Within, QString(), true});
    for (const std::unique_ptr<TAppPluginComponent>& Component : Plugin->Components)
      Take({Plugin->DirPath + QLatin1String("scripts/") + Component->InsertName + QLatin1String(".control.js"), Within,
            QString(), false});
    for (const TAppJavaScriptDefinition& Script : Plugin->ScriptFiles) {
      if (TStrUtils::FilePathIsHttpUrl(Script.Path) || TStrUtils::FilePathIsPluginRelative(Script.Path))
        Take({QString(), {}, Script.TypeAttr, false});
      else
        Take({Plugin->DirPath + Script.Path, Within, Script.TypeAttr, false});
    }
  }
}

void TValueNames::ReadApp() const
{
  // The versions of the scripts are taken before their names are read: a
  // script saved between the two then has a key its names were not read
  // from, and the next compile reads it again.
  ScriptsKey();
  auto App = std::make_shared<TAppNames>();
  // The app's functions are methods of its root, made in app.js: no
  // global at all.
  for (const QString& Name : Source().FunctionNames)
    App->AppAfter.insert(Name);
  for (const QString& Value : Source().Values)
    for (const QString& Name : Assigned(Value))
      App->Before.insert(Name);
  EachScript([&App](const TScriptRead& Script) {
    const TScriptGlobals::TKind Kind = TScriptGlobals::KindOfType(Script.Type);
    if (Script.Path.isEmpty()) {
      // A classic script of unknown text may define any name.
      if (Kind == TScriptGlobals::TKind::Classic && !Script.Late)
        App->Any = true;
      return;
    }
    if (!OWN::AddScript(Script.Path, Script.Within, Kind, Script.Late, App->Before, App->After, App->AppBefore,
                        App->AppAfter))
      App->Any = true;
  });
  FApp = App;
}

QByteArray TValueNames::ScriptsKey() const
{
  if (!FRead)
    return QByteArrayLiteral("none");
  if (FScriptsKey)
    return *FScriptsKey;
  QByteArray Key = "scripts;";
  bool Known = true;
  EachScript([&Key, &Known](const TScriptRead& Script) {
    if (Script.Path.isEmpty()) {
      Key += "web;";
      return;
    }
    TInputDoor::TSource Opened;
    TInputDoor::TLink Link;
    const struct timespec Began = TFileIdentity::Clock();
    const int Error = TInputDoor::Open(Script.Path, Script.Within, Opened, Link);
    if (Error == 0) {
      // A script changed in the step of its clock the look began in (a
      // whole second on some disks) may change again unseen: no key.
      struct stat Status;
      Known = Known && Opened.Identity().Known && ::fstat(Opened.Handle(), &Status) == 0 &&
              TFileIdentity::Settled(Status, Began);
      Key += Opened.Identity().Key() + ';';
    } else {
      Key += QByteArray::number(Error) + ';';
    }
  });
  FScriptsKey = std::make_shared<QByteArray>(Known ? Key : QByteArray());
  return *FScriptsKey;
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
