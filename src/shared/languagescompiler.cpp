// Resources and languages: applangs.js, entry by entry.

#include "shared/languagescompiler.h"

#include "shared/compilercache.h"
#include "shared/compilermodule.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/controlscompiler.h"
#include "shared/controltypes.h"
#include "shared/i18nmodule.h"
#include "shared/javascriptvalue.h"
#include "shared/outputdoor.h"
#include "shared/scriptcheck.h"
#include "shared/textformat.h"
#include "shared/unitscompiler.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>

namespace Vantaro::Shared {

namespace {
namespace OWN {


void ChopComma(QString& Text)
{
  if (Text.endsWith(QLatin1Char(',')))
    Text.chop(1);
}

// "appLangs[\"<code>\"] = {" and its closing comment name the entry by its
// code; the code stands between quotes there.
QString EntryHead(const QString& Code)
{
  return Format(QStringLiteral("\r\rappLangs[\"%s\"] = {"), {Quoted(Code)});
}

QString EntryEnd(const QString& Code)
{
  return Format(QStringLiteral("\r};\r// End of appLangs[\"%s\"] = {"), {Quoted(Code)});
}

// The key of a cached entry: the sources it is made of (none when Sources
// is empty), the versions of the scripts whose names its values may read
// (none when one can't be named), and the rule its values were written
// and judged by, so that an entry an earlier rule wrote (a value written
// bare, which took the file down when it threw; more than one expression;
// a name taken from a comment of a script, or from app.js, which runs
// after the table) is built again.
QByteArray EntryKey(const QByteArray& Sources, const QByteArray& Scripts)
{
  if (Sources.isEmpty() || Scripts.isEmpty())
    return QByteArray();
  return QByteArrayLiteral("guarded-values names-before-the-table ") + Scripts + ' ' + Sources;
}

QString LanguageMember(const QString& Name)
{
  return Format(QStringLiteral("\r\r  language: {\r    name: \"%s\"\r  },"), {Quoted(Name)});
}

} // namespace OWN
} // namespace

TLanguagesCompiler::TLanguagesCompiler(TCompilerModule& Module) : M(Module) {}

void TLanguagesCompiler::ReportLeftOut(const QString& Msg)
{
  FIncomplete = true;
  M.MarkFailed();
  M.DoError(Msg);
}

QString TLanguagesCompiler::SidebarLines(const QString& Header, const QString& Image, const QString& Items,
                                         bool ItemsAlways)
{
  QString Text;
  if (!Header.isEmpty())
    Text += Format(QStringLiteral("\r    header: \"%s\","), {Header});
  if (!Image.isEmpty())
    Text += Format(QStringLiteral("\r    imageUrl: \"%s\","), {Image});
  // Blank items would leave nothing after the colon.
  const QString TrimmedItems = TCompilerText::Trim(Items);
  const bool NoItems = TrimmedItems.isEmpty() || TrimmedItems == QLatin1String("[]");
  if (!NoItems)
    Text += Format(QStringLiteral("\r    items: %s"), {Items});
  else if (ItemsAlways)
    Text += QStringLiteral("\r    items: []");
  return Text;
}

QString TLanguagesCompiler::CheckedSidebarItems(const QString& Items, const QString& LanguageName, const QString& Code)
{
  if (TCompilerText::Trim(Items).isEmpty())
    return Items;
  const TScriptProblem Problem = TJavascriptValue::WrittenProblem(Items, M.ValueNames());
  if (Problem.IsEmpty())
    return TJavascriptValue::Written(Items, Code, QStringLiteral("sidebar.items"));
  ReportLeftOut(Format(Translate(QStringLiteral("The \"%s\" sidebar items are refused: their value %s. They are left "
                                                "out.")),
                       {LanguageName, TJavascriptValue::Reason(Problem)}));
  return QString();
}

bool TLanguagesCompiler::CheckCodeLength(const QString& Code)
{
  // Refused as the languages panel refuses it (the error ends the run).
  const QString TooLong =
    TCompilerNames::NameLengthMessage(TCompilerNames::TNameKind::Language, Code, M.FCacheNameMax);
  if (!TooLong.isEmpty())
    M.DoFatalError(TooLong);
  return TooLong.isEmpty();
}

// ---- The app's own language ---------------------------------------------------------

QString TLanguagesCompiler::OwnCodeProblem(const QString& Code, qsizetype NameMax)
{
  if (const QString Problem = TCompilerNames::LanguageCodeProblem(Code); !Problem.isEmpty())
    return Format(Translate(QStringLiteral("Invalid name \"%s\" of the app's language: %s.")),
                  {Code, Translate(Problem)});
  return TCompilerNames::NameLengthMessage(TCompilerNames::TNameKind::Language, Code, NameMax);
}

QString TLanguagesCompiler::SharedCodeProblem(const QString& Code, const QString& Name, const QString& OwnCode)
{
  // Its cache file would be the own language's, which holds the whole
  // text: read as this entry, it would declare appLangs a second time and
  // stop the file.
  if (Code.isEmpty() || Name.isEmpty() || Code != OwnCode)
    return QString();
  return Format(Translate(QStringLiteral("The translation language \"%s\" has the code \"%s\" of the app's own "
                                         "language. The translation is left out.")),
                {Name, Code});
}

void TLanguagesCompiler::PrepareResources(const pugi::xml_node& App)
{
  const QString Code = TCompilerXml::ReadText(App, "LanguageCode", QStringLiteral("en"));
  // The entry declares the list every translation is added to: without it
  // no language of the app would load.
  if (const QString Problem = OwnCodeProblem(Code, M.FCacheNameMax); !Problem.isEmpty()) {
    M.DoFatalError(Problem);
    return;
  }
  const QString CachePath = M.GetCacheFilePath(Format(QStringLiteral("%s_language.js"), {Code}));
  if (CachePath.isEmpty())
    return;
  // The cached entry is made of the project file (and judged by the
  // app's scripts); the text before it is the output's applangs.js as this run read it (the template's, or
  // what the before-build command made of it).
  const QByteArray Key = OWN::EntryKey(M.FProjectFileKey, M.ValueNames().ScriptsKey());
  if (QString Cached; TCompilerCache::ReadCacheFragment(*M.FDoor, CachePath, Key, Cached)) {
    M.FAppLangsJavascript += Cached;
    return;
  }

  M.DoStatus(QStringLiteral("Preparing app resources"));
  FIncomplete = false;
  const QString Name = TCompilerXml::ReadText(App, "LanguageName", QStringLiteral("English"));
  QString Text = QStringLiteral("\rconst appLangs = [];");
  Text += OWN::EntryHead(Code);
  Text += OWN::LanguageMember(Name);
  Text += QStringLiteral("\r\r  resources: {");
  for (const pugi::xml_node& Resource : TCompilerXml::SelectNodes(M.FXMLDoc, "//Vantaro/App/Resources/Resource")) {
    // A cancel leaves applangs.js as the template has it.
    if (M.CheckCancelled())
      return;
    const QString ResourceName = TCompilerXml::ReadText(Resource, "Name");
    if (ResourceName.isEmpty())
      continue;
    if (!TCompilerNames::IsKeyName(ResourceName)) {
      ReportLeftOut(Format(
        Translate(QStringLiteral("Invalid resource name \"%s\": a resource name must be a JavaScript identifier. The "
                                 "resource is left out.")),
        {ResourceName}));
      continue;
    }
    const QString Value = TJavascriptValue::OwnValue(TCompilerXml::ReadCData(Resource, "Value"));
    M.DoStatusEx(Format(QStringLiteral("Preparing the \"%s\" app resource"), {ResourceName}));
    // A value is a JavaScript expression: one that does not parse would stop
    // applangs.js, and every language of the app with it.
    if (const TScriptProblem Problem = TJavascriptValue::WrittenProblem(Value, M.ValueNames()); !Problem.IsEmpty()) {
      ReportLeftOut(Format(Translate(QStringLiteral("The value of the resource \"%s\" %s. The resource is left out.")),
                           {ResourceName, TJavascriptValue::Reason(Problem)}));
      continue;
    }
    Text += Format(QStringLiteral("\r    %s: %s,"),
                   {ResourceName, TJavascriptValue::Written(Value, Code, QStringLiteral("resources.") + ResourceName)});
  }
  OWN::ChopComma(Text);
  Text += QStringLiteral("\r  },");

  M.DoStatus(QStringLiteral("Preparing app sidebar resources"));
  const pugi::xml_node Sidebar = TCompilerXml::SelectNode(App, "Sidebar");
  Text += QStringLiteral("\r  sidebar: {");
  Text += SidebarLines(Quoted(TCompilerXml::ReadText(Sidebar, "Header")),
                       Quoted(TCompilerXml::ReadText(Sidebar, "Image")),
                       CheckedSidebarItems(TCompilerXml::ReadCData(Sidebar, "Items"), Name, Code), true);
  Text += QStringLiteral("\r  }");
  Text += OWN::EntryEnd(Code);

  M.FAppLangsJavascript += Text;
  if (!FIncomplete)
    TCompilerCache::WriteCacheFile(*M.FDoor, CachePath, Text, Key);
}

// ---- Translation languages ----------------------------------------------------------

void TLanguagesCompiler::PrepareLanguages(const pugi::xml_node& App)
{
  const std::vector<pugi::xml_node> Languages = TCompilerXml::SelectNodes(App, "Translations/Language");
  const QString OwnCode = TCompilerXml::ReadText(App, "LanguageCode", QStringLiteral("en"));
  M.DoStatus(QStringLiteral("Preparing app languages"));
  // Code -> the name of the translation language that has it: one cache
  // file and one entry of appLangs per code, so a second language of a code
  // would be read back as a copy of the first.
  QHash<QString, QString> Taken;
  for (const pugi::xml_node& Language : Languages) {
    if (M.CheckCancelled())
      return;
    const QString Code = TCompilerXml::ReadText(Language, "Code");
    const QString Name = TCompilerXml::ReadText(Language, "Name");
    if (Code.isEmpty() || Name.isEmpty())
      continue;
    if (const QString Problem = SharedCodeProblem(Code, Name, OwnCode); !Problem.isEmpty()) {
      M.MarkFailed();
      M.DoError(Problem);
      continue;
    }
    if (Taken.contains(Code)) {
      M.MarkFailed();
      M.DoError(Format(Translate(QStringLiteral("The translation language \"%s\" has the code \"%s\" of the "
                                                "translation language \"%s\". The translation is left out.")),
                       {Name, Code, Taken.value(Code)}));
      continue;
    }
    if (const QString Problem = TCompilerNames::LanguageCodeProblem(Code); !Problem.isEmpty()) {
      M.MarkFailed();
      M.DoError(Format(Translate(QStringLiteral("Invalid name \"%s\" of the translation language \"%s\": %s. "
                                                "The translation is left out.")),
                       {Code, Name, Translate(Problem)}));
      continue;
    }
    if (!CheckCodeLength(Code))
      return;
    Taken.insert(Code, Name);
    M.FAppLangsJavascript += GetLanguageObject(Code, Name);
  }
}

QString TLanguagesCompiler::GetLanguageObject(const QString& Code, const QString& Name)
{
  const QString CachePath = M.GetCacheFilePath(Format(QStringLiteral("%s_language.js"), {Code}));
  if (CachePath.isEmpty())
    return QString();
  // Made of the project file and of every view file.
  if (QString Cached; TCompilerCache::ReadCacheFragment(*M.FDoor, CachePath, TranslationsKey(), Cached))
    return Cached;

  M.DoStatus(Format(QStringLiteral("Preparing \"%s\" app language"), {Name}));
  FIncomplete = false;
  QString Text = OWN::EntryHead(Code);
  Text += OWN::LanguageMember(Name);

  // Resources: the first translation of each into this language, when not blank.
  Text += QStringLiteral("\r\r  resources: {\r");
  for (const pugi::xml_node& Resource : TCompilerXml::SelectNodes(M.FXMLDoc, "//Vantaro/App/Resources/Resource")) {
    if (M.CheckCancelled())
      return Text;
    const QString ResourceName = TCompilerXml::ReadText(Resource, "Name");
    // A name the own language's entry refused (and reported) has no place here.
    if (ResourceName.isEmpty() || !TCompilerNames::IsKeyName(ResourceName))
      continue;
    for (const pugi::xml_node& Translation : TCompilerXml::SelectNodes(Resource, "Languages/Language")) {
      if (TCompilerXml::ReadAttribute(Translation, "Code") != Code)
        continue;
      const QString Value = TCompilerXml::ReadCData(Translation, "Value");
      // A blank value would leave nothing after the colon.
      if (TCompilerText::Trim(Value).isEmpty())
        break;
      if (const TScriptProblem Problem = TJavascriptValue::WrittenProblem(Value, M.ValueNames()); !Problem.IsEmpty())
        ReportLeftOut(Format(Translate(QStringLiteral("The \"%s\" translation of the resource \"%s\" %s. The "
                                                      "translation is left out.")),
                             {Name, ResourceName, TJavascriptValue::Reason(Problem)}));
      else
        Text += Format(QStringLiteral("\r    %s: %s,"),
                       {ResourceName, TJavascriptValue::Written(Value, Code, QStringLiteral("resources.") + ResourceName)});
      break;
    }
  }
  OWN::ChopComma(Text);
  Text += QStringLiteral("\r  },");

  // Sidebar: the first translation of this code. The header and the image
  // stand between quotes, so they are escaped like the own language's; a
  // second element of the same code would write a second items line without
  // a comma before it.
  Text += QStringLiteral("\r\r  sidebar: {\r");
  for (const pugi::xml_node& Sidebar : TCompilerXml::SelectNodes(M.FXMLDoc, "//Vantaro/App/Sidebar/Languages/Language")) {
    if (M.CheckCancelled())
      return Text;
    const QString SidebarCode = TCompilerXml::ReadAttribute(Sidebar, "Code");
    if (SidebarCode.isEmpty() || SidebarCode != Code)
      continue;
    Text += SidebarLines(Quoted(TCompilerXml::ReadText(Sidebar, "Header")),
                         Quoted(TCompilerXml::ReadText(Sidebar, "Image")),
                         CheckedSidebarItems(TCompilerXml::ReadCData(Sidebar, "Items"), Name, Code), false);
    break;
  }
  Text += QStringLiteral("\r  },");

  bool Cancelled = false;
  Text += QStringLiteral("\r\r  views: {");
  Text += GetUnitsTranslations("//Vantaro/App/Views/View", Code, Cancelled);
  if (!Cancelled)
    Text += GetUnitsTranslations("//Vantaro/App/Dialogs/Dialog", Code, Cancelled);
  if (Cancelled)
    return Text;
  OWN::ChopComma(Text);
  Text += QStringLiteral("\r  },");

  Text += QStringLiteral("\r\r  frames: {");
  Text += GetUnitsTranslations("//Vantaro/App/Frames/Frame", Code, Cancelled);
  if (Cancelled)
    return Text;
  OWN::ChopComma(Text);
  Text += QStringLiteral("\r  }");
  Text += OWN::EntryEnd(Code);

  // Keyed by the view files as they were read for it.
  if (!FIncomplete)
    TCompilerCache::WriteCacheFile(*M.FDoor, CachePath, Text, TranslationsKey());
  return Text;
}

QByteArray TLanguagesCompiler::TranslationsKey()
{
  // Their identities only: a current entry reads no view file.
  QByteArray Key = M.FProjectFileKey;
  for (const char* ListPath : {"//Vantaro/App/Views/View", "//Vantaro/App/Dialogs/Dialog", "//Vantaro/App/Frames/Frame"})
    for (const QString& UnitName : ReadableUnitNames(ListPath)) {
      const QByteArray FileKey = M.ViewFileEntry(UnitName)->Key();
      if (FileKey.isEmpty())
        return QByteArray();
      Key += ' ' + UnitName.toUtf8() + '=' + FileKey;
    }
  return Key.startsWith(' ') ? QByteArray() : OWN::EntryKey(Key, M.ValueNames().ScriptsKey());
}

QStringList TLanguagesCompiler::ReadableUnitNames(const char* ListPath) const
{
  QStringList Names;
  for (const pugi::xml_node& Unit : TCompilerXml::SelectNodes(M.FXMLDoc, ListPath)) {
    const QString UnitName = TCompilerXml::ReadAttribute(Unit, "Name");
    if (!UnitName.isEmpty() && TCompilerNames::UnitNameProblem(UnitName).isEmpty())
      Names.append(UnitName);
  }
  return Names;
}

QString TLanguagesCompiler::GetUnitsTranslations(const char* ListPath, const QString& Code, bool& Cancelled)
{
  QString Text;
  // Parsed on all threads first, once for every language and for the unit
  // steps.
  M.ParseViewFiles(ReadableUnitNames(ListPath));
  for (const pugi::xml_node& Unit : TCompilerXml::SelectNodes(M.FXMLDoc, ListPath)) {
    if (M.CheckCancelled()) {
      Cancelled = true;
      return Text;
    }
    const QString UnitName = TCompilerXml::ReadAttribute(Unit, "Name");
    if (UnitName.isEmpty())
      continue;
    // The unit steps report a unit whose name or view file is unusable and
    // leave it out of the app; its translations then have nothing to reach.
    // Not cached without it, so that the entry is whole once the unit is.
    if (!TCompilerNames::UnitNameProblem(UnitName).isEmpty()) {
      FIncomplete = true;
      continue;
    }
    // The file as the unit steps read it: parsed once for every language
    // and for the unit steps.
    const pugi::xml_node View = M.ViewFile(UnitName).ViewNode;
    if (!View) {
      FIncomplete = true;
      continue;
    }
    Text += GetViewTranslations(View, Code, std::strcmp(ListPath, "//Vantaro/App/Frames/Frame") == 0
                                              ? QStringLiteral("frames")
                                              : QStringLiteral("views"));
  }
  return Text;
}

QString TLanguagesCompiler::GetViewTranslations(const pugi::xml_node& View, const QString& Code, const QString& Kind)
{
  QString Text = CR;
  const QString ViewName = TCompilerXml::ReadText(View, "Name");
  if (ViewName.isEmpty())
    return Text;
  // The view's key; its unit step reports a name that cannot stand in app.js.
  if (!TCompilerNames::UnitNameProblem(ViewName).isEmpty()) {
    FIncomplete = true;
    return Text;
  }
  Text += Format(QStringLiteral("\r    %s: {"), {ViewName});
  FUnitPath = Kind + QLatin1Char('.') + ViewName;
  for (const pugi::xml_node& Control : TCompilerXml::SelectNodes(View, "Controls/Control")) {
    const QString Name = TCompilerXml::ReadText(Control, "Name");
    // A control without a name has no member (and neither have the children
    // of such a container): nothing to translate, and the view object stays
    // balanced.
    if (Name.isEmpty())
      continue;
    AddControlTranslations(Control, Name, Code, ViewName, Text);
  }
  OWN::ChopComma(Text);
  Text += QStringLiteral("\r    },");
  return Text;
}

void TLanguagesCompiler::AddNestedControlTranslations(const std::vector<pugi::xml_node>& Controls, const QString& Code,
                                                      const QString& ViewName, QString& Text)
{
  for (const pugi::xml_node& Control : Controls) {
    const QString Name = TCompilerXml::ReadText(Control, "Name");
    // As the designer reads a container's list: it ends at a control without
    // a role or a name.
    if (TControlsCompiler::ReadRole(Control) == -1 || Name.isEmpty())
      return;
    AddControlTranslations(Control, Name, Code, ViewName, Text);
  }
}

void TLanguagesCompiler::AddControlTranslations(const pugi::xml_node& Control, const QString& Name,
                                                const QString& Code, const QString& ViewName, QString& Text)
{
  // A control name that cannot be a member is reported by the control walk,
  // which leaves the control (and a container's children) out of the app.
  if (!TCompilerNames::ControlNameProblem(Name).isEmpty()) {
    FIncomplete = true;
    return;
  }
  Text += Format(QStringLiteral("\r      %s: {"), {Name});
  for (const pugi::xml_node& Language : TCompilerXml::SelectNodes(Control, "Languages/Language")) {
    if (TCompilerXml::ReadAttribute(Language, "Code") != Code)
      continue;
    for (pugi::xml_node Property = Language.first_child(); Property; Property = Property.next_sibling()) {
      if (Property.type() != pugi::node_element)
        continue;
      const char* PropertyName = Property.name();
      // The first element of that name holds the value, as the designer reads it.
      const QString Value = TCompilerXml::ReadCData(Language, PropertyName);
      if (Value.isEmpty())
        continue;
      const QString Key = QString::fromUtf8(PropertyName);
      if (!TCompilerNames::IsKeyName(Key)) {
        ReportLeftOut(Format(Translate(QStringLiteral("Invalid translated property \"%s\" of the control \"%s\" in "
                                                      "\"%s\": a property name must be a JavaScript identifier. The "
                                                      "translation is left out.")),
                             {Key, Name, ViewName}));
        continue;
      }
      // A blank value would leave nothing after the colon.
      if (TCompilerText::Trim(Value).isEmpty())
        continue;
      if (const TScriptProblem Problem = TJavascriptValue::WrittenProblem(Value, M.ValueNames()); !Problem.IsEmpty()) {
        ReportLeftOut(Format(Translate(QStringLiteral("The \"%s\" translation of the property \"%s\" of the control "
                                                      "\"%s\" in \"%s\" %s. The translation is left out.")),
                             {Code, Key, Name, ViewName, TJavascriptValue::Reason(Problem)}));
        continue;
      }
      const QString Path = FUnitPath + QLatin1Char('.') + Name + QLatin1Char('.') + Key;
      Text += Format(QStringLiteral("\r        %s: %s,"), {Key, TJavascriptValue::Written(Value, Code, Path)});
    }
  }
  OWN::ChopComma(Text);
  Text += QStringLiteral("\r      },");
  const int Role = TControlsCompiler::ReadRole(Control);
  if (Role == ControlRole::Container || Role == ControlRole::Frame)
    AddNestedControlTranslations(TCompilerXml::SelectNodes(Control, "Controls/Control"), Code, ViewName, Text);
}

} // namespace Vantaro::Shared
