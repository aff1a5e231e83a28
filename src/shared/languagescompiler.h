#pragma once

#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Shared {

class TCompilerModule;

// The two language steps of the compiler: applangs.js, which declares
// `appLangs` and fills one entry per language code. The entry of the app's
// own language (PrepareResources) holds its name, the resources and the
// sidebar texts; each translation language (PrepareLanguages) adds the
// translated resources and sidebar and the translated member values of the
// controls of every view, dialog and frame. Each entry is kept in the cache
// file "<code>_language.js"; the own language's file holds the whole text up
// to its entry, template included.
//
// Resource values and translated values are JavaScript expressions written
// by the environment's editors: each must be one expression that reads no
// name nothing defines, and goes in so that it costs itself alone when it
// fails in the page (TJavascriptValue); names and the texts that stand
// between quotes are checked or escaped, so that no project value can break
// the file that every view reads. A name that cannot stand as a
// key is reported (resources, translated properties) or left to the step
// that reports it (units and controls), and an entry built while something
// was left out is not cached, so the next compile reports it again.
class TLanguagesCompiler
{
public:
  explicit TLanguagesCompiler(TCompilerModule& Module);

  // Step 5.10: the declaration and the app's own language entry.
  void PrepareResources(const pugi::xml_node& App);
  // Step 5.11: one entry per translation language ("Translations/Language").
  void PrepareLanguages(const pugi::xml_node& App);

  // The rules of a language code, which the options page asks where the
  // code is typed. The compiler's message for the app's own language code
  // Code (read trimmed) when it refuses it and ends the run: a name the list
  // of languages holds already, or one too long for its cache file under
  // NameMax; "" when it takes it.
  static QString OwnCodeProblem(const QString& Code, qsizetype NameMax);
  // The compiler's message for the translation language Name of the code
  // Code when the app's own language has that code (the translation is left
  // out and the compile fails); "" when it is taken. A translation without a
  // code or a name is skipped, and so takes none.
  static QString SharedCodeProblem(const QString& Code, const QString& Name, const QString& OwnCode);

private:
  // One translation entry, from the cache or built (and cached when whole).
  // Empty when the code cannot stand in a cache file name (reported).
  QString GetLanguageObject(const QString& Code, const QString& Name);
  // One view object ("\r" alone when the view has no usable name), a member
  // of the entry's Kind ("views" or "frames").
  QString GetViewTranslations(const pugi::xml_node& View, const QString& Code, const QString& Kind);
  // The controls of a container or frame control, flat at the view's level.
  void AddNestedControlTranslations(const std::vector<pugi::xml_node>& Controls, const QString& Code,
                                    const QString& ViewName, QString& Text);
  // One control's object, then its children for containers and frame controls.
  void AddControlTranslations(const pugi::xml_node& Control, const QString& Name, const QString& Code,
                              const QString& ViewName, QString& Text);
  // The view objects of the units of one list ("//Vantaro/App/Views/View", ...).
  QString GetUnitsTranslations(const char* ListPath, const QString& Code, bool& Cancelled);
  // The source key of a translation entry: the project file and the view
  // files of every unit (TViewFile::Key: looked at once for this step and
  // the unit steps, and as read once parsed); empty when one of them
  // changed while it was read.
  QByteArray TranslationsKey();
  // The names of the units listed at ListPath whose view files may be read:
  // a name the unit steps refuse (and report) names no file.
  QStringList ReadableUnitNames(const char* ListPath) const;

  // "\r    header: ..." and the rest of a sidebar object's member lines.
  static QString SidebarLines(const QString& Header, const QString& Image, const QString& Items, bool ItemsAlways);
  // Items as the entry of the language Code writes them, unless the value
  // is refused: then reported (naming the language LanguageName) and "".
  QString CheckedSidebarItems(const QString& Items, const QString& LanguageName, const QString& Code);
  // False, with the error that ends the run, for a code too long for its
  // cache file.
  bool CheckCodeLength(const QString& Code);
  // Reports a name left out of an entry; the entry is then not cached.
  void ReportLeftOut(const QString& Msg);

  TCompilerModule& M;
  // Something was left out of the entry being built.
  bool FIncomplete = false;
  // Where the translations of the unit being written stand in its entry
  // ("views.Main", "frames.Bar"): a value that fails in the page is
  // reported, and left out, by it.
  QString FUnitPath;
};

} // namespace Vantaro::Shared
