// The app-level steps of TCompilerModule: the page head of index.html (the
// run-time script tag, the theme colour, the meta tags), the heads of the app
// style sheets, the app events, the app data members, the user functions and
// the app's own style sheet.

#include "shared/compilercache.h"
#include "shared/appmaker.h"
#include "shared/compilermodule.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/javascriptvalue.h"
#include "shared/outputdoor.h"
#include "shared/scriptcheck.h"
#include "shared/strutils.h"
#include "shared/textformat.h"
#include "shared/userfunctioncode.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>

namespace Vantaro::Shared {

namespace {
namespace OWN {


// The maker's contact data: defaults of the author members and the address
// in the generator tag and the style sheet banner.
const QLatin1String IndexHtmlFile("www/index.html");

// One app event: the element of App/Events holding its body, the placeholder
// of app.js the body replaces and, for the hardware buttons, the placeholder
// that takes the listener line and the line itself.
struct TAppEventDef
{
  const char* Element;
  const char* Placeholder;
  const char* AttachPlaceholder;
  const char* AttachLine;
  // The parameters of the template's method that runs the body, joined
  // with ",".
  const char* Params = "event";
};

// Rows in the order of the project's events; each body goes where its own
// placeholder stands in app.js, and another row's placeholder written inside
// a body stays there as written.
const TAppEventDef AppEvents[] = {
  {"JavascriptErrorEvent", "//__APP_JAVASCRIPT_ERROR_EVENT__", nullptr, nullptr},
  {"RenderErrorEvent", "//__APP_RENDER_ERROR_EVENT__", nullptr, nullptr, "error,instance,info"},
  {"MountedEvent", "//__APP_MOUNTED_EVENT__", nullptr, nullptr, ""},
  {"CreatedEvent", "//__APP_CREATED_EVENT__", nullptr, nullptr, ""},
  {"InstancedEvent", "//__APP_INSTANCED_EVENT__", nullptr, nullptr, "vueApp"},
  {"ViewChangeEvent", "//__APP_VIEW_CHANGE_EVENT__", nullptr, nullptr, "to,from"},
  {"DomReadyEvent", "//__APP_DOM_READY_EVENT__", nullptr, nullptr},
  {"DeviceReadyEvent", "//__APP_DEVICE_READY_EVENT__", nullptr, nullptr},
  {"BatteryStatusEvent", "//__APP_BATTERY_STATUS_EVENT__", nullptr, nullptr},
  {"BatteryLowEvent", "//__APP_BATTERY_LOW_EVENT__", nullptr, nullptr},
  {"BatteryCriticalEvent", "//__APP_BATTERY_CRITICAL_EVENT__", nullptr, nullptr},
  {"PauseEvent", "//__APP_PAUSE_EVENT__", nullptr, nullptr},
  {"ResumeEvent", "//__APP_RESUME_EVENT__", nullptr, nullptr},
  {"BackButtonEvent", "//__APP_BACK_BUTTON_EVENT__", "//__APP_BACK_BUTTON_EVENT_ATTACH__",
   "document.addEventListener('backbutton', self._appEventOnBackButton);"},
  {"VolumeUpButtonEvent", "//__APP_VOLUME_UP_BUTTON_EVENT__", "//__APP_VOLUME_UP_EVENT_ATTACH__",
   "document.addEventListener('volumeupbutton', self._appEventOnVolumeUpButton);"},
  {"VolumeDownButtonEvent", "//__APP_VOLUME_DOWN_BUTTON_EVENT__", "//__APP_VOLUME_DOWN_EVENT_ATTACH__",
   "document.addEventListener('volumedownbutton', self._appEventOnVolumeDownButton);"},
  {"ResizeEvent", "//__APP_RESIZE_EVENT__", nullptr, nullptr},
  {"MessageEvent", "//__APP_MESSAGE_EVENT__", nullptr, nullptr},
  {"ContextMenuEvent", "//__APP_CONTEXT_MENU_EVENT__", nullptr, nullptr},
  {"OnlineEvent", "//__APP_ONLINE_EVENT__", nullptr, nullptr},
  {"OfflineEvent", "//__APP_OFFLINE_EVENT__", nullptr, nullptr},
  {"ClickEvent", "//__APP_CLICK_EVENT__", nullptr, nullptr},
  {"DblClickEvent", "//__APP_DOUBLE_CLICK_EVENT__", nullptr, nullptr},
  {"OrientationChangeEvent", "//__APP_ORIENTATION_CHANGE_EVENT__", nullptr, nullptr},
  {"KeyUpEvent", "//__APP_KEY_UP_EVENT__", nullptr, nullptr},
  {"KeyDownEvent", "//__APP_KEY_DOWN_EVENT__", nullptr, nullptr},
  {"MouseUpEvent", "//__APP_MOUSE_UP_EVENT__", nullptr, nullptr},
  {"MouseDownEvent", "//__APP_MOUSE_DOWN_EVENT__", nullptr, nullptr},
  {"MouseMoveEvent", "//__APP_MOUSE_MOVE_EVENT__", nullptr, nullptr},
  {"SwipeRightEvent", "//__APP_SWIPE_RIGHT_EVENT__", nullptr, nullptr},
  {"SwipeLeftEvent", "//__APP_SWIPE_LEFT_EVENT__", nullptr, nullptr},
  {"SidebarItemClickEvent", "//__APP_SIDEBAR_ITEM_CLICK_EVENT__", nullptr, nullptr},
  {"SidebarHeaderClickEvent", "//__APP_SIDEBAR_HEADER_CLICK_EVENT__", nullptr, nullptr},
  {"ColorSchemeChangeEvent", "//__APP_COLOR_SCHEME_CHANGE_EVENT__", nullptr, nullptr},
};

// The members text is a sequence of lines, each preceded by one CR.
void AddLine(QString& Text, const QString& Line)
{
  Text += CR;
  Text += Line;
}

// buildNumber is written bare, as a number. A hand-edited project may hold
// an empty or non-numeric text there, which would leave "buildNumber: ," or
// an undefined name in the script; such a value counts as the default 0.
QString BuildNumberText(const QString& Value)
{
  bool Ok = false;
  const qlonglong Number = Value.toLongLong(&Ok, 10);
  return Ok ? QString::number(Number) : QStringLiteral("0");
}

} // namespace OWN
} // namespace

// ---- Page head and style sheet heads ----------------------------

void TCompilerModule::PrepareBuilderScript()
{
  // Both builds of the run-time come with every refresh of www/app; the one
  // this build does not link is deleted so it is not shipped.
  const QString ScriptsDir = FOutputDirPath + QLatin1String("www/app/scripts/");
  const QString Unused = FInDebugMode ? QStringLiteral("builder.min.js") : QStringLiteral("builder.debug.min.js");
  FDoor->RemoveFile(ScriptsDir + Unused);
  ReplaceInOutputFile(OWN::IndexHtmlFile, QStringLiteral("<!-- BUILDER_JS -->"),
                      FInDebugMode ? QStringLiteral("<script src=\"app/scripts/builder.debug.min.js\"></script>")
                                   : QStringLiteral("<script src=\"app/scripts/builder.min.js\"></script>"));
}

void TCompilerModule::PrepareThemeColor(pugi::xml_node App)
{
  DoStatus(Translate(QStringLiteral("Preparing app theme color")));
  // The colour lands in an attribute of the page: escaped, so a quote in a
  // hand-edited project cannot end the attribute.
  const QString ThemeColor = TCompilerXml::ReadText(App, "ThemeColor", QStringLiteral("light")).toLower();
  ReplaceInOutputFile(OWN::IndexHtmlFile, QStringLiteral("THEME_COLOR"), TCompilerText::EscapeHtml(ThemeColor));
}

void TCompilerModule::PrepareMetaTags(pugi::xml_node App)
{
  using X = TCompilerXml;
  DoStatus(Translate(QStringLiteral("Preparing app index.html HTML metatags")));
  // The user's texts go into attribute values: escaped, so a quote or an
  // angle bracket in a name or description cannot break the page head.
  const QString Name = TCompilerText::EscapeHtml(X::ReadText(App, "Name", QStringLiteral("New app")));
  const QString Description = TCompilerText::EscapeHtml(X::ReadText(App, "Description"));
  const QString AuthorUrl = TCompilerText::EscapeHtml(X::ReadText(App, "AuthorUrl", MakerWebAddress));
  const QString AuthorEmail = TCompilerText::EscapeHtml(X::ReadText(App, "AuthorEmail", MakerEmail));
  const QString AuthorName = TCompilerText::EscapeHtml(X::ReadText(App, "AuthorName", QStringLiteral("Vantaro")));

  QString Head = Format(QStringLiteral("<meta name=\"generator\" content=\"Quorvel Vantaro %s - %s\">"),
                        {QStringLiteral(VANTARO_VERSION), QString(MakerWebAddress)});

  const pugi::xml_node Metadata = X::SelectNode(App, "Metadata");
  if (!Metadata) {
    DoStatus(QStringLiteral("Invalid information for index.html metadata"));
    return;
  }
  if (X::ReadBoolean(Metadata, "Info", true)) {
    Head += CR + Format(QStringLiteral("   <meta name=\"description\" content=\"%s - %s\">"), {Name, Description});
    Head += CR + Format(QStringLiteral("   <meta name=\"author\" content=\"%s - %s - %s\">"),
                        {AuthorName, AuthorEmail, AuthorUrl});
  }
  // The custom lines are the user's own head markup, written as they are.
  const QString Custom = X::ReadCData(Metadata, "Custom");
  if (!Custom.isEmpty()) {
    for (const QString& Line : TCompilerText::SplitLines(Custom))
      Head += CR + QLatin1String("   ") + Line;
  }
  ReplaceInOutputFile(OWN::IndexHtmlFile, QStringLiteral("<!-- USER_METATAGS -->"), Head);
}

void TCompilerModule::PrepareAppStylesHeader(pugi::xml_node App)
{
  using X = TCompilerXml;
  // "/*!" opens a comment that minifiers keep.
  QString Banner;
  OWN::AddLine(Banner, QStringLiteral("/*!"));
  OWN::AddLine(Banner, QStringLiteral(" * This file is part of an app made with Quorvel Vantaro."));
  OWN::AddLine(Banner, Format(QStringLiteral(" * Licence information: %s"), {QString(MakerWebAddress)}));
  OWN::AddLine(Banner,
          Format(QStringLiteral(" * Copyright (c) %d Quorvel. All rights reserved."), {QDate::currentDate().year()}));
  OWN::AddLine(Banner, QLatin1String(" * ") + MakerWebAddress);
  Banner += CR;
  OWN::AddLine(Banner, QStringLiteral("*/"));
  Banner += CR;
  FAppFixedStyle += Banner;
  FAppScaledStyle += Banner;

  // The fixed layout pins the page, the view area and dialogs to the design
  // size; the scaled one pins only the page (positions are percentages of
  // it) and may cap the view area.
  FAppFixedStyle += Format(QStringLiteral("\rhtml, body, .app-view { width: %dpx; height: %dpx; }"),
                           {FAppWidth, FAppHeight});
  FAppScaledStyle += Format(QStringLiteral("\rhtml, body { width: %dpx; height: %dpx; }"), {FAppWidth, FAppHeight});
  const int MaxWidth = X::ReadInteger(App, "MaxWidth", -1);
  if (MaxWidth != -1)
    FAppScaledStyle += Format(QStringLiteral("\r.app-view {max-width: %dpx; }"), {MaxWidth});
  const int MaxHeight = X::ReadInteger(App, "MaxHeight", -1);
  if (MaxHeight != -1)
    FAppScaledStyle += Format(QStringLiteral("\r.app-view {max-height: %dpx; }"), {MaxHeight});
  FAppFixedStyle += Format(QStringLiteral("\r.app-dialog .modal-dialog { margin: auto; width: %dpx; height: %dpx; }"),
                           {FAppWidth, FAppHeight});
  FAppFixedStyle += Format(QStringLiteral("\r.app-dialog .modal-dialog .modal-content { width: %dpx; height: %dpx; }"),
                           {FAppWidth, FAppHeight});

  const QString NormalStyle = X::ReadText(App, "NormalStyle");
  if (!NormalStyle.isEmpty())
    FAppSharedStyle += Format(QStringLiteral("\rbody { %s }"), {NormalStyle});
  const QString HoverStyle = X::ReadText(App, "HoverStyle");
  if (!HoverStyle.isEmpty())
    FAppSharedStyle += Format(QStringLiteral("\rbody:hover { %s }"), {HoverStyle});
  const QString FocusStyle = X::ReadText(App, "FocusStyle");
  if (!FocusStyle.isEmpty())
    FAppSharedStyle += Format(QStringLiteral("\rbody:focus { %s }"), {FocusStyle});

  FAppFixedStyle += CR;
  FAppScaledStyle += CR;
  FAppSharedStyle += CR;
}

// ---- App style --------------------------------------------------------

void TCompilerModule::PrepareAppStyle(pugi::xml_node App)
{
  // Appended after the body rules, so the user's rules win in the cascade.
  const QString Style = TCompilerXml::ReadCData(App, "Style");
  if (!Style.isEmpty())
    FAppSharedStyle += CR + QLatin1String("/* App style */") + CR + Style;
}

// ---- App events -------------------------------------------------------

void TCompilerModule::PrepareAppEvents(pugi::xml_node App)
{
  // Without Events every placeholder stays: they are script comments, so the
  // app runs with empty event functions and no hardware-button listeners.
  const pugi::xml_node Events = TCompilerXml::SelectNode(App, "Events");
  if (!Events)
    return;

  // The line the template's methods start with before the body.
  const QString Prelude = QStringLiteral("let { self, view, views, frames, dialogs } = this._getEventScope();");
  for (const OWN::TAppEventDef& Event : OWN::AppEvents) {
    QString Body = TCompilerXml::ReadCData(Events, Event.Element);
    const QString Placeholder = QLatin1String(Event.Placeholder);
    // Not cached: checked at every compile, and left out when it does not
    // parse, so that the rest of app.js still runs.
    if (!TCompilerText::Trim(Body).isEmpty()) {
      const QStringList Params = QString::fromLatin1(Event.Params).split(QLatin1Char(','), Qt::SkipEmptyParts);
      const TScriptProblem Problem = CheckAppFunctionBody(Params, Prelude, Body);
      if (!Problem.IsEmpty()) {
        MarkFailed();
        DoError(Format(Translate(QStringLiteral("The app event \"%s\" does not parse, line %d: %s. The event is left "
                                                "out.")),
                       {QLatin1String(Event.Element), Problem.Line, Problem.Message}));
        Body.clear();
      }
    }

    // A debug build shows script errors in the console unless the user
    // handles them; the blank body the user wrote stays after the line.
    if (Placeholder == QLatin1String("//__APP_JAVASCRIPT_ERROR_EVENT__") && FInDebugMode &&
        TCompilerText::Trim(Body).isEmpty()) {
      Body = QStringLiteral("window.console.info(self.error.message, self.error.url, self.error.lineNumber);") + CR +
             Body;
    }
    FAppJavascript.Fill(Placeholder, Body);

    if (Event.AttachPlaceholder != nullptr) {
      // Any character, white space included, counts as a body worth a listener.
      const QString AttachLine = Body.isEmpty() ? QString() : QLatin1String(Event.AttachLine);
      FAppJavascript.Fill(QLatin1String(Event.AttachPlaceholder), AttachLine);
    }
  }
}

// ---- The app's own scripts, checked -------------------------------------

namespace {
namespace OWN {

// The cache file of the app's scripts that parsed: a name no unit's cache
// files can have (theirs begin with the unit's name, an identifier).
const QString ParsedScriptsName = QStringLiteral("@parsed.json");

// A piece of script as it was judged: its kind, and every text the check
// took. U+0001 parts them: XML refuses it in any text of the project.
QString ParsedKey(const char* Kind, const QStringList& Parts)
{
  return QLatin1String(Kind) + QChar(1) + Parts.join(QChar(1));
}

// The pieces that parsed at the last compile, read at the first check of a
// run as any cache file is read (never through a link, nor a file of two
// names): anything else there, or no list, only means a parse.
void LoadParsed(std::optional<QSet<QString>>& Parsed, TOutputDoor& Door, const QString& CacheDir)
{
  if (Parsed)
    return;
  Parsed.emplace();
  QString Text;
  if (!TCompilerCache::ReadCacheFile(Door, CacheDir + ParsedScriptsName, Text))
    return;
  const QJsonDocument Document = QJsonDocument::fromJson(Text.toUtf8());
  for (const QJsonValue& Value : Document.array())
    Parsed->insert(Value.toString());
}

// Parse's answer for the piece Key, unless it parsed at the last compile;
// the pieces that parse go into Now.
TScriptProblem Judged(const QString& Key, std::optional<QSet<QString>>& Before, QSet<QString>& Now,
                      TOutputDoor& Door, const QString& CacheDir, const std::function<TScriptProblem()>& Parse)
{
  LoadParsed(Before, Door, CacheDir);
  const TScriptProblem Problem = Before->contains(Key) ? TScriptProblem() : Parse();
  if (Problem.IsEmpty())
    Now.insert(Key);
  return Problem;
}

} // namespace OWN
} // namespace

TScriptProblem TCompilerModule::CheckAppFunctionBody(const QStringList& Params, const QString& Prelude,
                                                     const QString& Body)
{
  return OWN::Judged(OWN::ParsedKey("body", {Params.join(QLatin1Char(',')), Prelude, Body}), FParsedBefore, FParsedNow,
                *FDoor, FCacheDir, [&] { return TScriptCheck::FunctionBody(Params, Prelude, Body); });
}

TScriptProblem TCompilerModule::CheckAppMemberValue(const QString& Value)
{
  // The names it reads are judged at every compile: what the app's scripts
  // define is no part of the text.
  return TJavascriptValue::WrittenProblem(Value, ValueNames(), [this](const QString& Text) {
    return OWN::Judged(OWN::ParsedKey("expression", {Text}), FParsedBefore, FParsedNow, *FDoor, FCacheDir,
                       [&Text] { return TScriptCheck::Expression(Text); });
  });
}

void TCompilerModule::KeepParsedAppScripts()
{
  if (FParsedBefore && *FParsedBefore == FParsedNow)
    return;
  if (!FParsedBefore && FParsedNow.isEmpty())
    return;
  // JSON: the pieces' line breaks stay escaped, as the cache's own reading
  // and writing would make every break of the file CR LF.
  QStringList Keys(FParsedNow.begin(), FParsedNow.end());
  Keys.sort();
  const QByteArray Json = QJsonDocument(QJsonArray::fromStringList(Keys)).toJson(QJsonDocument::Compact);
  TCompilerCache::WriteCacheFile(*FDoor, FCacheDir + OWN::ParsedScriptsName, QString::fromUtf8(Json));
}

// ---- App data ---------------------------------------------------------

void TCompilerModule::PrepareAppData(pugi::xml_node App)
{
  using X = TCompilerXml;
  const QString Language = X::ReadText(App, "LanguageCode", QStringLiteral("en"));

  // Themes split at every comma, pieces neither trimmed nor dropped; an empty
  // list (one empty piece) names the default theme.
  QStringList QuotedThemes;
  for (const QString& Theme :
       TStrUtils::ExplodeStrings(QStringLiteral(","), X::ReadText(App, "Themes").toLower()))
    QuotedThemes.append(QLatin1Char('"') + Quoted(Theme) + QLatin1Char('"'));
  QString Themes = TStrUtils::ImplodeStrings(QStringLiteral(", "), QuotedThemes);
  if (Themes == QLatin1String("\"\""))
    Themes = QStringLiteral("\"default\"");

  QString Members;
  auto AddQuoted = [&Members](const char* Pattern, const QString& Value) {
    OWN::AddLine(Members, Format(QLatin1String(Pattern), {Quoted(Value)}));
  };
  AddQuoted("      id: \"%s\",", X::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro")));
  AddQuoted("      version: \"%s\",", X::ReadText(App, "Version", QStringLiteral("1.0.0")));
  AddQuoted("      name: \"%s\",", X::ReadText(App, "Name", QStringLiteral("New app")));
  AddQuoted("      shortName: \"%s\",", X::ReadText(App, "ShortName", QStringLiteral("NewApp")));
  AddQuoted("      description: \"%s\",",
            X::ReadText(App, "Description", QStringLiteral("Another Quorvel Vantaro app")));
  AddQuoted("      authorName: \"%s\",", X::ReadText(App, "AuthorName", QStringLiteral("Quorvel Vantaro")));
  AddQuoted("      authorEmail: \"%s\",", X::ReadText(App, "AuthorEmail", MakerEmail));
  AddQuoted("      authorUrl: \"%s\",", X::ReadText(App, "AuthorUrl", MakerWebAddress));
  AddQuoted("      language: \"%s\",", Language);
  AddQuoted("      languageName: \"%s\",", X::ReadText(App, "LanguageName", QStringLiteral("English")));
  AddQuoted("      textDirection: \"%s\",", X::ReadText(App, "TextDirection", QStringLiteral("ltr")));
  OWN::AddLine(Members, X::ReadBoolean(App, "Scale", true) ? QStringLiteral("      style: \"scaled\",")
                                                       : QStringLiteral("      style: \"fixed\","));
  OWN::AddLine(Members, Format(QStringLiteral("      buildNumber: %s,"),
                          {OWN::BuildNumberText(X::ReadText(App, "BuildNumber", QStringLiteral("0")))}));
  OWN::AddLine(Members, QStringLiteral("      lastSound: null,"));
  OWN::AddLine(Members, QStringLiteral("      activeDialog: null,"));
  AddQuoted("      defaultLanguage: \"%s\",", Language);
  AddQuoted("      theme: \"%s\",", X::ReadText(App, "Theme", QStringLiteral("default")).toLower());
  OWN::AddLine(Members, Format(QStringLiteral("      themes: [%s],"), {Themes}));

  // A missing Sidebar reads as a null node, so every value takes its default.
  const pugi::xml_node Sidebar = X::SelectNode(App, "Sidebar");
  const QString Items = X::ReadCData(Sidebar, "Items");
  OWN::AddLine(Members, QStringLiteral("      sidebar: {"));
  OWN::AddLine(Members, QStringLiteral("        item: {"));
  OWN::AddLine(Members, QStringLiteral("          index: -1,"));
  OWN::AddLine(Members, QStringLiteral("          subindex: -1"));
  OWN::AddLine(Members, QStringLiteral("        },"));
  AddQuoted("        header: \"%s\",", X::ReadText(Sidebar, "Header"));
  AddQuoted("        direction: \"%s\",", X::ReadText(Sidebar, "Direction", QStringLiteral("left")));
  AddQuoted("        headerKind: \"%s\",", X::ReadText(Sidebar, "Kind", QStringLiteral("none")));
  AddQuoted("        headerAlign: \"%s\",", X::ReadText(Sidebar, "Align", QStringLiteral("left")));
  AddQuoted("        imageUrl: \"%s\",", X::ReadText(Sidebar, "Image"));
  // The items are the sidebar editor's JSON array, written as it is; a value
  // of blanks only would leave "items: ," and is taken as no items, and one
  // that does not parse (edited by hand) is refused, as it would stop app.js.
  QString ItemsValue = TCompilerText::Trim(Items);
  if (!ItemsValue.isEmpty()) {
    const TScriptProblem Problem = CheckAppMemberValue(Items);
    if (!Problem.IsEmpty()) {
      MarkFailed();
      DoError(Format(Translate(QStringLiteral("The sidebar items are refused: their value %s. They are left out.")),
                     {TJavascriptValue::Reason(Problem)}));
      ItemsValue.clear();
    }
  }
  // Evaluated when the root's data is made: one that throws there costs the
  // items alone (Written), and the app starts without them.
  OWN::AddLine(Members, ItemsValue.isEmpty()
                          ? QStringLiteral("        items: [],")
                          : Format(QStringLiteral("        items: %s,"),
                                   {TJavascriptValue::Written(Items, Language, QStringLiteral("sidebar.items"))}));
  OWN::AddLine(Members, QStringLiteral("        itemClickHandler: this._appEventOnSidebarItemClick,"));
  OWN::AddLine(Members, QStringLiteral("        headerClickHandler: this._appEventOnSidebarHeaderClick"));
  OWN::AddLine(Members, QStringLiteral("      },"));

  FAppJavascript.Fill(QStringLiteral("//__APP_DATA__"), Members);
}

// ---- User functions ---------------------------------------------------

namespace {
namespace OWN {

// Why the function Function named Name cannot be written into app.js, or ""
// when it can; Arguments receives its parameter names in order.
QString FunctionProblem(const pugi::xml_node& Function, const QString& Name, QStringList& Arguments)
{
  const QString NameProblem = TCompilerNames::FunctionNameProblem(Name);
  if (!NameProblem.isEmpty())
    return Format(Translate(QStringLiteral("Invalid name \"%s\" of an app function: %s. The function is left out.")),
                  {Name, Translate(NameProblem)});
  for (const pugi::xml_node& Argument : TCompilerXml::SelectNodes(Function, "Arguments/Argument")) {
    const QString ArgumentName = TCompilerXml::ReadText(Argument, "Name");
    // An argument without a name is no parameter at all.
    if (ArgumentName.isEmpty())
      continue;
    const QString Reason = TCompilerNames::ArgumentNameProblem(ArgumentName, Arguments);
    if (!Reason.isEmpty())
      return Format(Translate(QStringLiteral("Invalid argument name \"%s\" of the app function \"%s\": %s. The "
                                             "function is left out.")),
                    {ArgumentName, Name, Translate(Reason)});
    Arguments.append(ArgumentName);
  }
  return QString();
}

} // namespace OWN
} // namespace

void TCompilerModule::PrepareUserFunctions()
{
  const std::vector<pugi::xml_node> Functions = TCompilerXml::SelectNodes(FXMLDoc, "//Vantaro/App/Functions/Function");
  DoStatus(QStringLiteral("Preparing app user functions"));

  QString Collected;
  // Name -> the method text of the first function of that name. A second
  // function of one name writes the same method twice when it is the same
  // function; with other code it would be lost behind the first (both are
  // read from one cache file) and is refused.
  QHash<QString, QString> Methods;
  int Position = 0;
  for (const pugi::xml_node& Function : Functions) {
    // A cancel leaves the placeholder in place; the pipeline stops after us.
    if (CheckCancelled())
      return;
    ++Position;
    const QString Name = TCompilerXml::ReadText(Function, "Name");
    if (Name.isEmpty()) {
      // A method needs a name: reported, so the run does not end in success
      // without it.
      MarkFailed();
      DoError(Format(Translate(QStringLiteral("The app function %d has no name. The function is left out.")),
                     {Position}));
      continue;
    }
    // The name becomes a method of the app object and the arguments its
    // parameters, written as they stand: one that is no identifier, or two
    // arguments of one name, would stop the whole app.js from parsing.
    QStringList Arguments;
    const QString Problem = OWN::FunctionProblem(Function, Name, Arguments);
    if (!Problem.isEmpty()) {
      MarkFailed();
      DoError(Problem);
      continue;
    }
    const QString Code = TCompilerXml::ReadCData(Function, "Code");
    QString Method;
    OWN::AddLine(Method, Format(QStringLiteral("    %s("), {Name}) + Arguments.join(QLatin1String(", ")) +
                      QLatin1String(") {"));
    Method += TUserFunctionCode::Prelude();
    OWN::AddLine(Method, Code);
    OWN::AddLine(Method, QStringLiteral("    },"));
    const auto Earlier = Methods.constFind(Name);
    if (Earlier != Methods.constEnd() && *Earlier != Method) {
      MarkFailed();
      DoError(Format(Translate(QStringLiteral("Duplicate app function name \"%s\": an earlier function of this name "
                                              "has other arguments or code. The function is left out.")),
                     {Name}));
      continue;
    }
    Methods.insert(Name, Method);
    DoStatusEx(Format(QStringLiteral("Preparing the \"%s\" app function"), {Name}));

    // A name too long for its cache file is refused as the functions panel
    // refuses it (the error ends the run).
    if (const QString TooLong = TCompilerNames::NameLengthMessage(TCompilerNames::TNameKind::Function, Name,
                                                                  FCacheNameMax);
        !TooLong.isEmpty()) {
      DoFatalError(TooLong);
      continue;
    }
    // A name that would leave the cache folder is refused (the error ends the
    // run) and the function is left out.
    const QString CachePath = GetCacheFilePath(Format(QStringLiteral("%s_function.js"), {Name}));
    if (CachePath.isEmpty())
      continue;
    // A cache file is the function as last generated: the environment
    // deletes it whenever the user changes the function, and one made of
    // another project file than this run read (an edit by hand, a pull, a
    // backup put back) is made again.
    if (QString Cached; TCompilerCache::ReadCacheFragment(*FDoor, CachePath, FProjectFileKey, Cached)) {
      Collected += Cached;
      continue;
    }

    // Checked when generated, so a cached function is one that parses: a
    // body that does not would stop the whole of app.js.
    const TScriptProblem CodeProblem = TUserFunctionCode::Problem(Arguments, Code);
    if (!CodeProblem.IsEmpty()) {
      MarkFailed();
      DoError(TUserFunctionCode::Message(Name, CodeProblem));
      continue;
    }
    Collected += Method;
    DoStatus(Format(QStringLiteral("Caching the \"%s\" app function."), {Name}));
    TCompilerCache::WriteCacheFile(*FDoor, CachePath, Method, FProjectFileKey);
  }

  FAppJavascript.Fill(QStringLiteral("//__APP_USER_FUNCTIONS__"), Collected);
}

} // namespace Vantaro::Shared
