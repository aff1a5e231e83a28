#include "shared/programconfig.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <string>

#include "shared/i18nmodule.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

TProgramConfig* ProgramConfig = nullptr;

qint32 PreviewServerPort() { return ProgramConfig ? ProgramConfig->Debugger.ServerPort : DefaultServerPort; }

static_assert(sizeof(qint32) == sizeof(int), "settings integers are 32-bit");

// Descriptor tables: one row per setting, in file order.

std::vector<TConfigProperty> TGUIConfig::Properties()
{
  return {{"Language", &Language}, {"ShowHints", &ShowHints}, {"DarkTheme", &DarkTheme},
          {"HintsDuration", &HintsDuration}};
}

std::vector<TConfigProperty> TLayoutsConfig::Properties()
{
  return {{"DebugLayout", &DebugLayout}, {"CurrentLayout", &CurrentLayout}};
}

std::vector<TConfigProperty> TDebuggerBrowsersConfig::Properties() { return {{"BrowsersPaths", &BrowsersPaths}}; }

std::vector<TConfigProperty> TDebuggerConfig::Properties()
{
  return {{"Browsers", &Browsers}, {"ServerPort", &ServerPort}, {"ZoomFactor", &ZoomFactor},
          {"OpenDevToolsWhenRun", &OpenDevToolsWhenRun}};
}

std::vector<TConfigProperty> TBehaviourConfig::Properties()
{
  return {{"ExecCount", &ExecCount},
          {"ShowWelcomePage", &ShowWelcomePage},
          {"StartWithNewApp", &StartWithNewApp},
          {"DefaultAppWidth", &DefaultAppWidth},
          {"DefaultAppHeight", &DefaultAppHeight},
          {"StartWithLastApp", &StartWithLastApp},
          {"IconsCompressionLevel", &IconsCompressionLevel},
          {"SplashCompressionLevel", &SplashCompressionLevel},
          {"CheckForNewReleasesAtStart", &CheckForNewReleasesAtStart}};
}

std::vector<TConfigProperty> TBatFileConfig::Properties()
{
  return {{"FreshCompile", &FreshCompile}, {"IncludeDebug", &IncludeDebug}, {"IncludeMinimize", &IncludeMinimize},
          {"IncludePause", &IncludePause}};
}

std::vector<TConfigProperty> THandlingControl::Properties()
{
  return {{"PenColor", &PenColor}, {"BrushColor", &BrushColor}};
}

std::vector<TConfigProperty> TGridConfig::Properties()
{
  return {{"Color", &Color},           {"Style", &Style},     {"Visible", &Visible},
          {"SnapToGrid", &SnapToGrid}, {"RowSize", &RowSize}, {"ColumnSize", &ColumnSize}};
}

namespace {
namespace OWN {
// System colour indexes of the designer defaults.
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_HOTLIGHT = 26;
} // namespace OWN
} // namespace

TDesignerConfig::TDesignerConfig(bool Dark)
  : ViewColor(RgbColor(0xFF, 0xFF, 0xFF)), GuidesColor(SystemColor(OWN::COLOR_HIGHLIGHT)),
    DesignerColor(SystemColor(OWN::COLOR_BTNFACE))
{
  HandlingControl.PenColor = SystemColor(OWN::COLOR_HIGHLIGHT);
  HandlingControl.BrushColor = RgbColor(0xA6, 0xCA, 0xF0);
  HandlingControls.PenColor = SystemColor(OWN::COLOR_HOTLIGHT);
  HandlingControls.BrushColor = SystemColor(OWN::COLOR_HIGHLIGHT);
  Grid.Color = SystemColor(OWN::COLOR_3DLIGHT);
  if (Dark) {
    ViewColor = RgbColor(0x1C, 0x2A, 0x35);
    GuidesColor = RgbColor(0xFF, 0x00, 0x00);
    DesignerColor = RgbColor(0x36, 0x45, 0x4B);
    Grid.Color = RgbColor(0x49, 0x54, 0x5C);
  }
}

std::vector<TConfigProperty> TDesignerConfig::Properties()
{
  return {{"ViewColor", &ViewColor},
          {"GuidesColor", &GuidesColor},
          {"DesignerColor", &DesignerColor},
          {"HandlingControl", &HandlingControl},
          {"HandlingControls", &HandlingControls},
          {"Grid", &Grid}};
}

std::vector<TConfigProperty> THistoryConfig::Properties()
{
  return {{"Searchs", &Searchs},
          {"Replaces", &Replaces},
          {"MaxSearchs", &MaxSearchs},
          {"MaxReplaces", &MaxReplaces},
          {"SaveAppBackup", &SaveAppBackup}};
}

std::vector<TConfigProperty> TRecentFilesConfig::Properties()
{
  return {{"MaxRecentFiles", &MaxRecentFiles},
          {"RecentOpenedFiles", &RecentOpenedFiles},
          {"FavoriteOpenedFiles", &FavoriteOpenedFiles}};
}

std::vector<TConfigProperty> TKeyStoreToolConfig::Properties()
{
  return {{"KeytoolPath", &KeytoolPath},
          {"StoreFilePath", &StoreFilePath},
          {"KeyAlias", &KeyAlias},
          {"KeyPassword", &KeyPassword},
          {"ValidityYears", &ValidityYears},
          {"StorePassword", &StorePassword},
          {"CountryCode", &CountryCode},
          {"Organization", &Organization},
          {"CityOrLocality", &CityOrLocality},
          {"StateOrProvince", &StateOrProvince},
          {"FirstAndLastName", &FirstAndLastName},
          {"OrganizationalUnit", &OrganizationalUnit}};
}

std::vector<TConfigProperty> TJARSignerToolConfig::Properties()
{
  return {{"APKFilePath", &APKFilePath}, {"JARSignerPath", &JARSignerPath}};
}

std::vector<TConfigProperty> TZipAlignToolConfig::Properties()
{
  return {{"ZipAlignPath", &ZipAlignPath},
          {"InputAPKFilePath", &InputAPKFilePath},
          {"OutputAPKFilePath", &OutputAPKFilePath}};
}

std::vector<TConfigProperty> TMonacoEditorConfig::Properties() { return {{"Theme", &Theme}, {"Wordwrap", &Wordwrap}}; }

std::vector<TConfigProperty> TAIToolsConfig::Properties()
{
  return {{"TranslationsAITool", &TranslationsAITool},
          {"CodeGenerationAITool", &CodeGenerationAITool},
          {"ChatConversationAITool", &ChatConversationAITool}};
}

std::vector<TConfigProperty> TOllamaAIToolConfig::Properties()
{
  return {{"ApiUrl", &ApiUrl},
          {"TranslationsModel", &TranslationsModel},
          {"CodeGenerationModel", &CodeGenerationModel},
          {"ChatConversationModel", &ChatConversationModel}};
}

std::vector<TConfigProperty> TOpenAIToolConfig::Properties()
{
  return {{"ApiKey", &ApiKey},
          {"TranslationsModel", &TranslationsModel},
          {"CodeGenerationModel", &CodeGenerationModel},
          {"ChatConversationModel", &ChatConversationModel}};
}

std::vector<TConfigProperty> TFormPosition::Properties()
{
  return {{"Top", &Top}, {"Left", &Left}, {"Width", &Width}, {"Height", &Height}, {"State", &State}};
}

std::vector<TConfigProperty> TFormConfig::Properties() { return {{"Position", &Position}}; }

std::vector<TConfigProperty> TProgramConfig::Properties()
{
  return {{"GUI", &GUI},
          {"Layouts", &Layouts},
          {"Debugger", &Debugger},
          {"Behaviour", &Behaviour},
          {"BatFile", &BatFile},
          {"Designer", &Designer},
          {"DarkDesigner", &DarkDesigner},
          {"History", &History},
          {"RecentFiles", &RecentFiles},
          {"KeyStoreTool", &KeyStoreTool},
          {"JARSignerTool", &JARSignerTool},
          {"ZipAlignTool", &ZipAlignTool},
          {"MonacoEditor", &MonacoEditor},
          {"AITools", &AITools},
          {"OllamaAIToolConfig", &OllamaAIToolConfig},
          {"OpenAIToolConfig", &OpenAIToolConfig},
          {"MainForm", &MainForm},
          {"FrameViewForm", &FrameViewForm},
          {"IconPickerForm", &IconPickerForm},
          {"MediaSourcesForm", &MediaSourcesForm},
          {"NavbarItemsForm", &NavbarItemsForm},
          {"SidebarItemsForm", &SidebarItemsForm},
          {"KeyStoreToolForm", &KeyStoreToolForm},
          {"CarouselSourcesForm", &CarouselSourcesForm},
          {"DropdownItemsForm", &DropdownItemsForm},
          {"AppBatFileForm", &AppBatFileForm},
          {"NewVersionInfoForm", &NewVersionInfoForm},
          {"NewAppFunctionForm", &NewAppFunctionForm},
          {"NewAppResourceForm", &NewAppResourceForm},
          {"NewAppTranslationForm", &NewAppTranslationForm},
          {"FunctionArgumentsForm", &FunctionArgumentsForm},
          {"CodeMinimizerForm", &CodeMinimizerForm},
          {"StyleSheetPickerForm", &StyleSheetPickerForm},
          {"JavaScriptPickerForm", &JavaScriptPickerForm},
          {"TabIndexOrderForm", &TabIndexOrderForm},
          {"ArrayPropertyForm", &ArrayPropertyForm},
          {"StringPropertyForm", &StringPropertyForm}};
}

// The lists.

namespace {
namespace OWN {

// Removes every item equal to Value ignoring case; a list read from a
// hand-edited file may hold the same path twice.
void RemoveIgnoringCase(QStringList& List, const QString& Value)
{
  List.removeIf([&Value](const QString& Item) { return Item.compare(Value, Qt::CaseInsensitive) == 0; });
}

// A negative limit (only a hand-edited file has one) empties the list instead
// of running past its front.
void TrimTo(QStringList& List, qint32 Max)
{
  while (!List.isEmpty() && List.size() > Max)
    List.removeLast();
}

void DropMissingFiles(QStringList& List)
{
  for (qsizetype i = List.size() - 1; i >= 0; --i)
    if (!QFileInfo(List.at(i)).isFile())
      List.removeAt(i);
}

} // namespace OWN
} // namespace

void THistoryConfig::FixHistory()
{
  OWN::TrimTo(Searchs, MaxSearchs);
  OWN::TrimTo(Replaces, MaxReplaces);
}

void TRecentFilesConfig::AddToRecents(const QString& FilePath)
{
  OWN::RemoveIgnoringCase(RecentOpenedFiles, FilePath);
  RecentOpenedFiles.prepend(FilePath);
  FixRecentFiles();
}

void TRecentFilesConfig::AddToFavorites(const QString& FilePath)
{
  OWN::RemoveIgnoringCase(FavoriteOpenedFiles, FilePath);
  FavoriteOpenedFiles.prepend(FilePath);
  FixRecentFiles();
}

void TRecentFilesConfig::RemoveRecent(const QString& FilePath) { OWN::RemoveIgnoringCase(RecentOpenedFiles, FilePath); }

void TRecentFilesConfig::RemoveFavorite(const QString& FilePath) { OWN::RemoveIgnoringCase(FavoriteOpenedFiles, FilePath); }

void TRecentFilesConfig::Clear()
{
  RecentOpenedFiles.clear();
  FavoriteOpenedFiles.clear();
}

void TRecentFilesConfig::FixRecentFiles()
{
  OWN::DropMissingFiles(RecentOpenedFiles);
  OWN::TrimTo(RecentOpenedFiles, MaxRecentFiles);
  OWN::DropMissingFiles(FavoriteOpenedFiles);
  OWN::TrimTo(FavoriteOpenedFiles, MaxRecentFiles);
}

// General.xml: written and read by walking the descriptor tables.

namespace {
namespace OWN {

// A Count beyond this in a damaged or hostile file would allocate without
// bound; no real list comes near it.
constexpr qint64 MaxListItems = 100000;

std::string ToStd(const QString& Text) { return Text.toUtf8().toStdString(); }

QString Trimmed(const pugi::xml_node& Element) { return QString::fromUtf8(Element.text().get()).trimmed(); }

void WriteGroup(pugi::xml_node Parent, const char* Name, TConfigGroup& Group, bool Always);

struct TValueWriter
{
  mutable pugi::xml_node Parent; // a handle: appending changes the document, not the handle
  const char* Name;

  void operator()(QString* Value) const
  {
    if (!Value->isEmpty())
      Parent.append_child(Name).text().set(ToStd(*Value).c_str());
  }
  void operator()(bool* Value) const { Parent.append_child(Name).text().set(*Value ? "1" : "0"); }
  void operator()(qint32* Value) const
  {
    Parent.append_child(Name).text().set(QByteArray::number(*Value).constData());
  }
  void operator()(qint64* Value) const
  {
    if (*Value != 0)
      Parent.append_child(Name).text().set(QByteArray::number(*Value).constData());
  }
  // QByteArray::number is locale-free: "." whatever the user's locale.
  void operator()(double* Value) const
  {
    if (*Value != 0.0)
      Parent.append_child(Name).text().set(QByteArray::number(*Value, 'g', 15).constData());
  }
  void operator()(QStringList* Value) const
  {
    pugi::xml_node list = Parent.append_child(Name);
    list.append_attribute("Count").set_value(QByteArray::number(Value->size()).constData());
    for (qsizetype i = 0; i < Value->size(); ++i)
      if (!Value->at(i).isEmpty())
        list.append_child(("l" + std::to_string(i)).c_str()).text().set(ToStd(Value->at(i)).c_str());
  }
  void operator()(TConfigGroup* Value) const { WriteGroup(Parent, Name, *Value, false); }
};

// A group element is kept only when something was written into it.
void WriteGroup(pugi::xml_node Parent, const char* Name, TConfigGroup& Group, bool Always)
{
  pugi::xml_node element = Parent.append_child(Name);
  for (TConfigProperty& property : Group.Properties())
    std::visit(TValueWriter{element, property.Name}, property.Value);
  if (!Always && !element.first_child())
    Parent.remove_child(element);
}

void ReadGroup(const pugi::xml_node& Element, TConfigGroup& Group);

// An absent element or a value that does not convert leaves the current value.
struct TValueReader
{
  pugi::xml_node Element;

  void operator()(QString* Value) const { *Value = QString::fromUtf8(Element.text().get()); }
  void operator()(bool* Value) const
  {
    const QString text = Trimmed(Element);
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
      *Value = true;
    else if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
      *Value = false;
  }
  void operator()(qint32* Value) const
  {
    bool ok = false;
    const qint32 number = Trimmed(Element).toInt(&ok);
    if (ok)
      *Value = number;
  }
  void operator()(qint64* Value) const
  {
    bool ok = false;
    const qint64 number = Trimmed(Element).toLongLong(&ok);
    if (ok)
      *Value = number;
  }
  void operator()(double* Value) const
  {
    bool ok = false;
    const double number = Trimmed(Element).toDouble(&ok); // C locale, always
    if (ok && qIsFinite(number))
      *Value = number;
  }
  // Cleared, given Count empty items, then each item whose "l<index>" element
  // exists takes its text (the first such element when repeated).
  void operator()(QStringList* Value) const
  {
    Value->clear();
    const qint64 count = qBound<qint64>(0, Element.attribute("Count").as_llong(0), MaxListItems);
    Value->reserve(count);
    for (qint64 i = 0; i < count; ++i)
      Value->append(QString());
    std::vector<bool> taken(size_t(count), false);
    for (pugi::xml_node item = Element.first_child(); item; item = item.next_sibling()) {
      const char* name = item.name();
      if (item.type() != pugi::node_element || name[0] != 'l' || name[1] == '\0')
        continue;
      const QByteArray digits(name + 1);
      bool isNumber = false;
      const qint64 index = digits.toLongLong(&isNumber);
      if (!isNumber || index < 0 || index >= count || digits.startsWith('+') || digits.startsWith('-') ||
          taken[size_t(index)])
        continue;
      taken[size_t(index)] = true;
      (*Value)[index] = QString::fromUtf8(item.text().get());
    }
  }
  void operator()(TConfigGroup* Value) const { ReadGroup(Element, *Value); }
};

void ReadGroup(const pugi::xml_node& Element, TConfigGroup& Group)
{
  for (TConfigProperty& property : Group.Properties()) {
    const pugi::xml_node child = Element.child(property.Name);
    if (child)
      std::visit(TValueReader{child}, property.Value);
  }
}

struct TByteArrayWriter : pugi::xml_writer
{
  QByteArray Data;
  void write(const void* Bytes, size_t Size) override { Data.append(static_cast<const char*>(Bytes), qsizetype(Size)); }
};

// Beside the damaged file, under a name no earlier run used.
QString DamagedCopyPath(const QString& FilePath)
{
  const QString base =
    FilePath + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString candidate = base;
  for (int n = 2; QFileInfo::exists(candidate); ++n)
    candidate = base + QLatin1Char('-') + QString::number(n);
  return candidate;
}

} // namespace OWN
} // namespace

QByteArray TProgramConfig::ToXml()
{
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("utf-8");
  pugi::xml_node data = document.append_child("data");
  data.append_attribute("PropFormat").set_value("node");
  OWN::WriteGroup(data, "TProgramConfig", *this, true);
  OWN::TByteArrayWriter writer;
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return writer.Data;
}

bool TProgramConfig::FromXml(const QByteArray& Xml, QString* Error)
{
  pugi::xml_document document;
  // Whitespace-only values (a blank search text) must survive the round trip.
  const pugi::xml_parse_result result =
    document.load_buffer(Xml.constData(), size_t(Xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
  QString problem;
  if (!result)
    problem = Format(QStringLiteral("%s at offset %d"), {QString::fromUtf8(result.description()), qint64(result.offset)});
  else if (!document.child("data").child("TProgramConfig"))
    problem = QStringLiteral("no data/TProgramConfig element");
  if (!problem.isEmpty()) {
    if (Error)
      *Error = problem;
    return false;
  }
  OWN::ReadGroup(document.child("data").child("TProgramConfig"), *this);
  return true;
}

TProgramConfig::TProgramConfig(const QStringList& Arguments)
{
  if (Arguments.isEmpty() || Arguments.first() != QLatin1String("restart-config"))
    LoadConfig();
  History.FixHistory();
  RecentFiles.FixRecentFiles();
}

TProgramConfig::~TProgramConfig()
{
  if (ProgramConfig == this)
    ProgramConfig = nullptr;
}

// A file that cannot be read must not stop the program, and must not be lost
// either: the next save would overwrite it with the defaults, so it is moved
// aside first and the user is told where it went.
void TProgramConfig::LoadConfig()
{
  const QString path = TProgramPaths::GetProgramGeneralConfigFilePath();
  if (!QFileInfo::exists(path))
    return;
  QString problem;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    problem = file.errorString();
  else {
    const QByteArray data = file.readAll();
    file.close();
    if (FromXml(data, &problem))
      return;
  }
  const QString keptPath = OWN::DamagedCopyPath(path);
  const QString shownPath = QDir::toNativeSeparators(path);
  // The settings are loaded before the translator exists: the message keeps
  // its pattern and arguments and is translated when it is read.
  if (QFile::rename(path, keptPath) || QFile::copy(path, keptPath)) {
    const QString shownKeptPath = QDir::toNativeSeparators(keptPath);
    FLoadMessage = [=] {
      return Format(Translate(QStringLiteral("The settings file \"%s\" could not be read (%s). The program started "
                                             "with the default settings; the damaged file was kept as \"%s\".")),
                    {shownPath, problem, shownKeptPath});
    };
  } else {
    FLoadMessage = [=] {
      return Format(Translate(QStringLiteral("The settings file \"%s\" could not be read (%s). The program started "
                                             "with the default settings; the damaged file could not be kept aside and "
                                             "will be replaced when the settings are saved.")),
                    {shownPath, problem});
    };
  }
}

bool TProgramConfig::SaveConfig()
{
  FSaveMessage = nullptr;
  const QString path = TProgramPaths::GetProgramGeneralConfigFilePath();
  const QByteArray data = ToXml();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString reason = file.errorString();
    FSaveMessage = [=] {
      return Format(Translate(QStringLiteral("The settings could not be saved to \"%s\": %s")), {shownPath, reason});
    };
    file.cancelWriting();
    return false;
  }
  return true;
}

bool TProgramConfig::CountRunAndSave()
{
  if (!FRunCounted) {
    ++Behaviour.ExecCount;
    FRunCounted = true;
  }
  History.FixHistory();
  RecentFiles.FixRecentFiles();
  return SaveConfig();
}

// Browsers: the desktop entries of the system (XDG application folders, the
// user's first, so a user entry hides a system entry of the same id).

namespace {
namespace OWN {

// The string escapes of desktop entry values: \s \n \t \r \\.
QString UnescapeDesktopValue(const QString& Value)
{
  QString result;
  result.reserve(Value.size());
  for (qsizetype i = 0; i < Value.size(); ++i) {
    const QChar c = Value.at(i);
    if (c != QLatin1Char('\\') || i + 1 == Value.size()) {
      result += c;
      continue;
    }
    const QChar next = Value.at(++i);
    if (next == QLatin1Char('s'))
      result += QLatin1Char(' ');
    else if (next == QLatin1Char('n'))
      result += QLatin1Char('\n');
    else if (next == QLatin1Char('t'))
      result += QLatin1Char('\t');
    else if (next == QLatin1Char('r'))
      result += QLatin1Char('\r');
    else
      result += next;
  }
  return result;
}

// Splits an Exec value into its words: blanks separate, double quotes group,
// and inside quotes a backslash takes the next character literally.
QStringList ExecWords(const QString& Exec)
{
  QStringList words;
  QString word;
  bool inWord = false;
  bool quoted = false;
  for (qsizetype i = 0; i < Exec.size(); ++i) {
    const QChar c = Exec.at(i);
    if (quoted) {
      if (c == QLatin1Char('\\') && i + 1 < Exec.size())
        word += Exec.at(++i);
      else if (c == QLatin1Char('"'))
        quoted = false;
      else
        word += c;
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (inWord)
        words.append(word);
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == QLatin1Char('"'))
        quoted = true;
      else
        word += c;
    }
  }
  if (inWord)
    words.append(word);
  return words;
}

struct TDesktopEntry
{
  QString Type;
  QString Exec;
  QStringList Categories;
  bool Hidden = false;
};

TDesktopEntry ReadDesktopEntry(const QString& FilePath)
{
  TDesktopEntry entry;
  QFile file(FilePath);
  if (!file.open(QIODevice::ReadOnly))
    return entry;
  bool inMainGroup = false;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (const QByteArray& raw : lines) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1Char('['))) {
      inMainGroup = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!inMainGroup || equals < 0)
      continue;
    const QString key = line.left(equals).trimmed();
    const QString value = UnescapeDesktopValue(line.mid(equals + 1).trimmed());
    if (key == QLatin1String("Type"))
      entry.Type = value;
    else if (key == QLatin1String("Exec"))
      entry.Exec = value;
    else if (key == QLatin1String("Categories"))
      entry.Categories = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    else if (key == QLatin1String("Hidden"))
      entry.Hidden = value == QLatin1String("true");
  }
  return entry;
}

// The program an entry starts, as an existing file; empty when there is none.
// "env VAR=value program" starts program; a sandbox launcher (flatpak) is not
// the browser itself and cannot be given a page to open, so it is skipped.
QString BrowserProgram(const TDesktopEntry& Entry)
{
  QStringList words = ExecWords(Entry.Exec);
  if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
    words.removeFirst();
    while (!words.isEmpty() && words.first().contains(QLatin1Char('=')))
      words.removeFirst();
  }
  if (words.isEmpty())
    return QString();
  const QString program = words.first();
  if (QFileInfo(program).fileName() == QLatin1String("flatpak"))
    return QString();
  QString path;
  if (program.contains(QLatin1Char('/')))
    path = QDir::isAbsolutePath(program) ? program : QString();
  else
    path = QStandardPaths::findExecutable(program);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace OWN
} // namespace

bool TProgramConfig::SearchBrowsers()
{
  QStringList& paths = Debugger.Browsers.BrowsersPaths;
  bool added = false;
  QSet<QString> seenIds;
  for (const QString& root : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    const QDir rootDir(root);
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      files.append(it.next());
    files.sort();
    for (const QString& file : files) {
      // The desktop file id: its path below the root with '/' turned to '-'.
      const QString id = rootDir.relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-'));
      if (seenIds.contains(id))
        continue;
      seenIds.insert(id);
      const OWN::TDesktopEntry entry = OWN::ReadDesktopEntry(file);
      if (entry.Hidden || entry.Type != QLatin1String("Application") ||
          !entry.Categories.contains(QLatin1String("WebBrowser")))
        continue;
      const QString program = OWN::BrowserProgram(entry);
      if (program.isEmpty() || paths.contains(program, Qt::CaseInsensitive))
        continue;
      paths.append(program);
      added = true;
    }
  }
  return added;
}

} // namespace Vantaro::Shared
