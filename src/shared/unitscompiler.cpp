// Routes, frames, views and dialogs: the unit steps, the view templates and
// the view-level styles.

#include "shared/unitscompiler.h"

#include "shared/compilercache.h"
#include "shared/compilermodule.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/controlscompiler.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/outputdoor.h"
#include "shared/parallelwork.h"
#include "shared/publishedpictures.h"
#include "shared/scriptcheck.h"
#include "shared/textformat.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <iterator>
#include <optional>

namespace Vantaro::Shared {

namespace {
namespace OWN {


const QLatin1String ViewsPlaceholder("//__APP_VIEWS__");
const QLatin1String DialogsPlaceholder("//__APP_DIALOGS__");
const QLatin1String FramesPlaceholder("//__APP_FRAMES__");

// The ten handler methods of every view and dialog, with their event elements.
struct TViewHandler
{
  const char* Head;
  const char* Element;
};
const TViewHandler ViewHandlers[] = {
  {"clickHandler", "ClickEvent"},           {"dblclickHandler", "DblClickEvent"},
  {"mouseupHandler", "MouseUpEvent"},       {"mousedownHandler", "MouseDownEvent"},
  {"mousemoveHandler", "MouseMoveEvent"},   {"mouseenterHandler", "MouseEnterEvent"},
  {"mouseleaveHandler", "MouseLeaveEvent"}, {"contextmenuHandler", "ContextMenuEvent"},
  {"swipeRightHandler", "SwipeRightEvent"}, {"swipeLeftHandler", "SwipeLeftEvent"},
};

// Unit texts read from the view's element: trimmed text, or event code as
// the CDATA section holds it.
QString ViewText(const pugi::xml_node& ViewNode, const char* Name, const QString& Default = QString())
{
  return TCompilerXml::ReadText(ViewNode, Name, Default);
}

QString ViewCode(const pugi::xml_node& ViewNode, const char* Name)
{
  return TCompilerXml::ReadCData(ViewNode, Name, QString());
}

// The code of the unit's event Element, unless it does not parse as the body
// of a function with Params after the compiler's lines Prelude: then "" and
// the problem, naming the unit, is added to Problems.
QString CheckedViewCode(const QString& UnitName, const pugi::xml_node& ViewNode, const char* Element,
                        const QStringList& Params, const QString& Prelude, QStringList& Problems,
                        TScriptCheck::TBodyPlace Place = TScriptCheck::TBodyPlace::Method)
{
  const QString Code = ViewCode(ViewNode, Element);
  if (TCompilerText::Trim(Code).isEmpty())
    return Code;
  const TScriptProblem Problem = TScriptCheck::FunctionBody(Params, Prelude, Code, Place);
  if (Problem.IsEmpty())
    return Code;
  Problems.append(Format(Translate(QStringLiteral("The \"%s\" event of \"%s\" does not parse, line %d: %s. The event "
                                                  "is left out.")),
                         {QString::fromLatin1(Element), UnitName, Problem.Line, Problem.Message}));
  return QString();
}

// A data member of a view or dialog holding one of its texts. The texts are
// quoted like every generated string, so a quote or a backslash in a class
// list cannot end the literal and stop the script.
QString DataMember(const char* Member, const QString& Value)
{
  return CR + QLatin1String("          ") + QLatin1String(Member) + QLatin1String(": \"") +
         TControlsCompiler::QuoteText(Value) + QLatin1String("\",");
}

// Why the unit Name (a Word: view, frame or dialog) cannot be compiled from
// its looked-at and parsed view file File; empty when it can.
QString ViewFileProblem(const QString& Name, const TViewFile& File, const QString& Word)
{
  if (!File.Exists)
    return Format(Translate(QStringLiteral("Missing view file of \"%s\": %s. The %s is left out.")),
                  {Name, File.Path, Word});
  if (!File.LoadError.isEmpty())
    return Format(Translate(QStringLiteral("Can't load the view file of \"%s\": %s. The %s is left out.")),
                  {Name, File.LoadError, Word});
  if (File.Nesting == TCompilerXml::TNesting::Containers)
    return Format(Translate(QStringLiteral("The controls of \"%s\" are nested too deeply: more than %d containers "
                                           "inside each other. The %s is left out.")),
                  {Name, TCompilerXml::MaxContainerNesting, Word});
  // Elements no view reads, nested past what any view holds: they are no
  // containers, and are not called so.
  if (File.Nesting == TCompilerXml::TNesting::Elements)
    return Format(Translate(QStringLiteral("The view file of \"%s\" nests its elements too deeply for a view: %s. "
                                           "The %s is left out.")),
                  {Name, File.Path, Word});
  if (!File.ViewNode)
    return Format(
      Translate(QStringLiteral("The view file of \"%s\" holds no \"View\" element: %s. The %s is left out.")),
      {Name, File.Path, Word});
  return QString();
}

} // namespace OWN
} // namespace

TUnitsCompiler::TUnitsCompiler(TCompilerModule& Module) : M(Module) {}

// ---- The units of the compile ---------------------------------------------------

const TUnitLists& TUnitsCompiler::Units()
{
  if (!M.FUnitLists) {
    M.FUnitLists = std::make_shared<TUnitLists>(CollectUnits());
    NamePictures(*M.FUnitLists);
  }
  return *M.FUnitLists;
}

void TUnitsCompiler::NamePictures(const TUnitLists& Lists)
{
  // A control's picture has a name of its own in www/app/images/: one that an
  // app image of another file or the app's icon has there would be
  // replaced by it.
  auto Pictures = std::make_shared<TPublishedPictures>(M.ImageNameTaken());
  Pictures->Load(*M.FDoor, M.FCacheDir);
  // In pipeline order: frames, views, dialogs, each unit's controls in
  // document order, as the unit steps publish them.
  QSet<QString> Seen;
  for (const std::vector<TUnit>* Kind : {&Lists.Frames, &Lists.Views, &Lists.Dialogs}) {
    for (const TUnit& Unit : *Kind) {
      for (const QString& Path : Unit.Refs.Pictures) {
        const QString Source = M.ResolveProjectPath(Path);
        if (Seen.contains(Source))
          continue;
        Seen.insert(Source);
        // A picture behind a link out of the project folder gets no name:
        // its controls name no published file.
        if (!M.ProjectPicture(Source).isEmpty())
          Pictures->Assign(Source);
      }
    }
  }
  // Kept before any unit names its pictures in a cache file.
  Pictures->Save(*M.FDoor, M.FCacheDir);
  M.FPictures = std::move(Pictures);
}

void TUnitsCompiler::ReportProblems(const QStringList& Problems)
{
  for (const QString& Msg : Problems) {
    M.MarkFailed();
    M.DoError(Msg);
  }
}

TUnitLists TUnitsCompiler::CollectUnits()
{
  TUnitLists Lists;
  // Names are claimed in list order, views first: a later unit of the same
  // name would declare its constant a second time.
  QSet<QString> Taken;
  // Dialog element -> the dialog that took it. Two dialogs of one element
  // (AskMe and askMe are both <ask-me>) would both render the one that the
  // component table finds first.
  QHash<QString, QString> TakenElements;
  // Route key -> the view that took it: the router finds a view's address
  // without regard to case, so of Order and order only the first is reached.
  QHash<QString, QString> TakenRoutes;
  struct TKindList
  {
    bool IsDialog;
    TCompilerNames::TNameKind NameKind;
    const char* Path;
    const char* Word;
    std::vector<TUnit>* Units;
    QStringList* Problems;
  };
  const TKindList Kinds[] = {
    {false, TCompilerNames::TNameKind::View, "//Vantaro/App/Views/View", "view", &Lists.Views, &Lists.ViewProblems},
    {false, TCompilerNames::TNameKind::Frame, "//Vantaro/App/Frames/Frame", "frame", &Lists.Frames, &Lists.FrameProblems},
    {true, TCompilerNames::TNameKind::Dialog, "//Vantaro/App/Dialogs/Dialog", "dialog", &Lists.Dialogs, &Lists.DialogProblems},
  };
  // The view files of the listed units are looked at first. Then, on all
  // threads, each is parsed, unless its unit's refs in the cache were
  // written after its last change: the unit's texts are then most likely
  // current too, and its file is parsed only if they turn out not to fit
  // (ViewNodeOf). A frame is always parsed: the views compiled now read it.
  QStringList Names;
  QSet<QString> FrameNames;
  std::vector<std::shared_ptr<TViewFile>> Files;
  for (const TKindList& Kind : Kinds)
    for (const pugi::xml_node& Element : TCompilerXml::SelectNodes(M.FXMLDoc, Kind.Path)) {
      const QString Name = TCompilerXml::ReadAttribute(Element, "Name", QStringLiteral("View"));
      if (!TCompilerNames::UnitNameProblem(Name).isEmpty())
        continue;
      if (Kind.Units == &Lists.Frames)
        FrameNames.insert(Name);
      if (!Names.contains(Name)) {
        Names.append(Name);
        Files.push_back(M.ViewFileEntry(Name));
      }
    }
  std::vector<std::optional<TUnitRefs>> Cached(Files.size());
  const QStringList Within = M.SourceFolders();
  TParallelWork::For(int(Files.size()), M.ThreadCount(), [&](int I) {
    TViewFile& File = *Files[size_t(I)];
    TUnitRefs Refs;
    if (File.Exists && !File.Parsed && !FrameNames.contains(Names.at(I)) &&
        ReadCachedRefs(Names.at(I), File.Key(), Refs))
      Cached[size_t(I)] = std::move(Refs);
    else
      TCompilerModule::ParseViewFile(File, Within);
  });
  QHash<QString, TUnitRefs> CachedRefs;
  for (size_t I = 0; I < Files.size(); ++I)
    if (Cached[I])
      CachedRefs.insert(Names.at(qsizetype(I)), *Cached[I]);

  for (const TKindList& Kind : Kinds) {
    const QString Word = Translate(QLatin1String(Kind.Word));

    for (const pugi::xml_node& Element : TCompilerXml::SelectNodes(M.FXMLDoc, Kind.Path)) {
      TUnit Unit;
      Unit.Name = TCompilerXml::ReadAttribute(Element, "Name", QStringLiteral("View"));
      const QString TagName = Kind.IsDialog ? DialogNameToTagName(Unit.Name) : QString();
      const QString Problem = TCompilerNames::NameProblem(Kind.NameKind, Unit.Name);
      if (!Problem.isEmpty()) {
        Kind.Problems->append(Format(Translate(QStringLiteral("Invalid name \"%s\": %s. The %s is left out.")),
                                     {Unit.Name, Translate(Problem), Word}));
        continue;
      }
      const qsizetype Excess = TCompilerNames::CacheNameExcess(Kind.NameKind, Unit.Name, M.FCacheNameMax);
      if (Excess > 0) {
        const qsizetype Bytes = Unit.Name.toUtf8().size();
        Kind.Problems->append(Format(Translate(QStringLiteral("The name \"%s\" is too long for its cache files: at "
                                                              "most %d bytes in UTF-8, and it has %d. The %s is left "
                                                              "out.")),
                                     {Unit.Name, Bytes - Excess, Bytes, Word}));
        continue;
      }
      if (Taken.contains(Unit.Name)) {
        Kind.Problems->append(
          Format(Translate(QStringLiteral(
                   "Duplicate name \"%s\": views, dialogs and frames need names of their own. The %s is left out.")),
                 {Unit.Name, Word}));
        continue;
      }
      if (Kind.IsDialog && TakenElements.contains(TagName)) {
        const QString Reason =
          Format(Translate(QStringLiteral("its element <%s> is already the element of the dialog \"%s\"")),
                 {TagName, TakenElements.value(TagName)});
        Kind.Problems->append(Format(Translate(QStringLiteral("Invalid name \"%s\": %s. The %s is left out.")),
                                     {Unit.Name, Reason, Word}));
        continue;
      }
      const QString RouteKey = Kind.Units == &Lists.Views ? TCompilerNames::ViewRouteKey(Unit.Name) : QString();
      if (!RouteKey.isEmpty() && TakenRoutes.contains(RouteKey)) {
        const QString Reason =
          Format(Translate(QStringLiteral("it differs from the view \"%s\" only in letter case, and the app's router "
                                          "finds both at one address")),
                 {TakenRoutes.value(RouteKey)});
        Kind.Problems->append(Format(Translate(QStringLiteral("Invalid name \"%s\": %s. The %s is left out.")),
                                     {Unit.Name, Reason, Word}));
        continue;
      }
      if (!RouteKey.isEmpty())
        TakenRoutes.insert(RouteKey, Unit.Name);
      Taken.insert(Unit.Name);
      if (Kind.IsDialog)
        TakenElements.insert(TagName, Unit.Name);

      const std::shared_ptr<TViewFile> File = M.ViewFileEntry(Unit.Name);
      if (const auto Found = CachedRefs.constFind(Unit.Name); Found != CachedRefs.cend()) {
        Unit.Refs = *Found;
        Unit.RefsFromCache = true;
      } else {
        TCompilerModule::ParseViewFile(*File, M.SourceFolders());
        const QString Problem = OWN::ViewFileProblem(Unit.Name, *File, Word);
        if (!Problem.isEmpty()) {
          Kind.Problems->append(Problem);
          continue;
        }
        Unit.Refs = TUnitRefs::Of(File->ViewNode);
      }
      Unit.File = File;
      Lists.UnitNames.insert(TCompilerNames::ElementIdKey(Unit.Name), TUnitName{Unit.Name, Kind.Word});
      Kind.Units->push_back(std::move(Unit));
    }
  }
  for (const TUnit& Frame : Lists.Frames)
    Lists.FrameViews.insert(Frame.Name, Frame.File->ViewNode);
  return Lists;
}

void TUnitsCompiler::InsertAtPlaceholder(const QString& Placeholder, TCachedFragment Text)
{
  FPendingInserts[Placeholder].append(std::move(Text));
}

void TUnitsCompiler::FlushPlaceholder(const QString& Placeholder, bool KeepPlaceholder)
{
  QList<TCachedFragment> Texts = FPendingInserts.take(Placeholder);
  if (KeepPlaceholder)
    Texts.append(TCachedFragment(Placeholder));
  // Copied once, into app.js as it is written; until then a text read from
  // the cache stays its bytes.
  M.FAppJavascript.FillFirst(Placeholder, std::move(Texts));
}

QString TUnitsCompiler::DialogNameToTagName(const QString& Name)
{
  QString Result = Name;
  for (qsizetype I = Result.size() - 1; I >= 1; --I) {
    if (Result.at(I).category() == QChar::Letter_Uppercase)
      Result.insert(I, QLatin1Char('-'));
  }
  for (QChar& C : Result) {
    if (C.unicode() >= u'A' && C.unicode() <= u'Z')
      C = QChar(C.unicode() + (u'a' - u'A'));
  }
  return Result;
}

// ---- Routes ---------------------------------------------------------------------------

void TUnitsCompiler::PrepareRoutes()
{
  if (M.CheckCancelled())
    return;
  M.DoStatus(Translate(QStringLiteral("Preparing the app views routes")));
  const TUnitLists& Lists = Units();
  ReportProblems(Lists.ViewProblems);

  QString Routes;
  QString Names;
  bool First = true;
  for (const TUnit& View : Lists.Views) {
    if (M.CheckCancelled())
      return;
    const QString& Name = View.Name;
    if (!Names.isEmpty())
      Names += QLatin1Char(',');
    Names += Name;
    // The router matches the path of the address as the browser keeps it,
    // percent-encoded: a view named ñame is found at /%C3%B1ame (a link, a
    // reload, Back), and through an alias of its name as written at /ñame
    // (app code pushing the name). An ASCII name reads the same either way.
    const QString Path = QString::fromLatin1(QUrl::toPercentEncoding(Name, QByteArrayLiteral("$")));
    if (First) {
      // The start view answers the root and every path without a route.
      Routes += Format(QStringLiteral("\r    { path: '/', redirect: '/%s' },"), {Path});
      Routes += Format(QStringLiteral("\r    { path: '/:pathMatch(.*)*', redirect: '/%s' }"), {Path});
      First = false;
    }
    const QString Alias = Path == Name ? QString() : Format(QStringLiteral(" alias: '/%s',"), {Name});
    Routes += Format(QStringLiteral(",\r    { path: '/%s',%s component: %s, name: '%s', %s, props(route) { app.query = "
                                    "$.isEmptyObject(route.query) ? false : route.query; } }"),
                     {Path, Alias, Name, Name, Name});
  }
  M.FAppJavascript.Fill(QStringLiteral("//__APP_ROUTES__"), Routes);
  M.FAppJavascript.Fill(QStringLiteral("//__APP_VIEWS_NAMES"), Names);
}

// ---- Frames ---------------------------------------------------------------------------

void TUnitsCompiler::PrepareFrames()
{
  M.DoStatus(QStringLiteral("Preparing the app frames"));
  const TUnitLists& Lists = Units();
  ReportProblems(Lists.FrameProblems);

  if (!CompileUnits(Lists.Frames, TUnitKind::Frame, Lists.FrameViews, OWN::FramesPlaceholder))
    return;
  QString Map;
  for (const TUnit& Frame : Lists.Frames) {
    if (!Map.isEmpty())
      Map += QLatin1Char(',');
    Map += Format(QStringLiteral("\"%s\": %s"), {Frame.Name, Frame.Name});
  }
  M.FAppJavascript.FillFirst(QStringLiteral("//__APP_FRAMES_NAMES"), Map);
}

bool TUnitsCompiler::CompileUnits(const std::vector<TUnit>& Units, TUnitKind Kind, const TFrameViews& Frames,
                                  const QString& Placeholder)
{
  std::vector<TUnitResult> Aside = CompileAside(Units, Kind, Frames);
  for (size_t I = 0; I < Units.size(); ++I) {
    if (M.CheckCancelled()) {
      FlushPlaceholder(Placeholder, true);
      return false;
    }
    if (Aside.empty()) {
      TUnitResult Result;
      CompileUnit(Units[I], Kind, Frames, Result);
      ApplyUnit(Result, Placeholder);
    } else {
      ApplyUnit(Aside[I], Placeholder);
    }
  }
  FlushPlaceholder(Placeholder, false);
  return true;
}

std::vector<TUnitResult> TUnitsCompiler::CompileAside(const std::vector<TUnit>& Units, TUnitKind Kind,
                                                      const TFrameViews& Frames)
{
  std::vector<TUnitResult> Results;
  const int Threads = M.ThreadCount();
  if (Threads <= 1 || Units.size() <= 1)
    return Results;
  Results.resize(Units.size());
  TParallelWork::For(int(Units.size()), Threads, [&](int I) {
    TUnitResult& Result = Results[size_t(I)];
    TCompilerModule::TRecording Recording(Result.Events);
    try {
      CompileUnit(Units[size_t(I)], Kind, Frames, Result);
    } catch (...) {
      Result.Failure = std::current_exception();
    }
  });
  return Results;
}

void TUnitsCompiler::CompileUnit(const TUnit& Unit, TUnitKind Kind, const TFrameViews& Frames, TUnitResult& Result)
{
  if (Kind == TUnitKind::Frame)
    CompileFrame(Unit, Frames, Result);
  else
    CompileView(Unit, Kind == TUnitKind::Dialog, Frames, Result);
}

void TUnitsCompiler::ApplyUnit(TUnitResult& Result, const QString& Placeholder)
{
  M.Deliver(Result.Events);
  if (Result.Failure)
    std::rethrow_exception(Result.Failure);
  InsertAtPlaceholder(Placeholder, Result.FromCache ? std::move(Result.CachedScript)
                                                   : TCachedFragment(std::move(Result.Script)));
  M.FAppFixedStyle += Result.Styles.Fixed;
  M.FAppScaledStyle += Result.Styles.Scaled;
}

void TUnitsCompiler::CompileFrame(const TUnit& Unit, const TFrameViews& Frames, TUnitResult& Result)
{
  const QString& Name = Unit.Name;
  if (UseUnitCache(Unit, true, Frames, Result))
    return;

  const pugi::xml_node ViewNode = ViewNodeOf(Unit, "frame");
  if (!ViewNode)
    return;
  // A frame has no rules of its own, only its controls'.
  M.DoStatus(Format(QStringLiteral("Preparing the app \"%s\" frame"), {Name}));
  QString& Script = Result.Script;
  GetFrameHeader(Name, Script);
  TControlsCompiler Controls(M, Frames, &Result.Styles);
  Controls.GetViewControlsScript(Script, ViewNode, Name, true, false, UnitKey(Unit));
  if (Script.endsWith(QLatin1Char(',')))
    Script.chop(1);
  Script += TCompilerXml::SelectNodes(ViewNode, "Controls/Control").empty() ? QStringLiteral("};")
                                                                            : QStringLiteral("\r};");
  if (!Controls.UnitHadProblems())
    WriteUnitCache(Unit, Result, true);
}

void TUnitsCompiler::GetFrameHeader(const QString& Name, QString& Script)
{
  M.DoStatus(Format(QStringLiteral("Preparing the \"%s\" frame header."), {Name}));
  Script = Format(QStringLiteral("\rconst %s = {"), {Name});
  Script += Format(QStringLiteral("\r        name: \"%s\","), {Name});
  Script += QStringLiteral("\r        event: null,");
}

// ---- Views and dialogs ----------------------------------------------------------------

void TUnitsCompiler::PrepareViews()
{
  M.DoStatus(Translate(QStringLiteral("Preparing the app views")));
  // Their problems were reported by the routes step.
  const TUnitLists& Lists = Units();
  CompileUnits(Lists.Views, TUnitKind::View, Lists.FrameViews, OWN::ViewsPlaceholder);
}

void TUnitsCompiler::PrepareDialogs()
{
  const TUnitLists& Lists = Units();
  ReportProblems(Lists.DialogProblems);
  PrepareDialogsContainers(Lists);
  M.DoStatus(Translate(QStringLiteral("Preparing the app views")));
  if (!CompileUnits(Lists.Dialogs, TUnitKind::Dialog, Lists.FrameViews, OWN::DialogsPlaceholder))
    return;
  // The last unit step: the view files are not needed any more.
  M.FUnitLists.reset();
  M.FViewFiles.clear();
}

void TUnitsCompiler::PrepareDialogsContainers(const TUnitLists& Lists)
{
  M.DoStatus(QStringLiteral("Preparing the app dialogs containers"));
  QString Names;
  QString Containers;
  for (const TUnit& Dialog : Lists.Dialogs) {
    const QString Tag = DialogNameToTagName(Dialog.Name);
    if (!Names.isEmpty())
      Names += QLatin1Char(',');
    Names += Dialog.Name;
    Containers += Format(QStringLiteral("\r   <%s ref=\"%s\"></%s>"), {Tag, Dialog.Name, Tag});
  }
  M.FAppJavascript.Fill(QStringLiteral("//__APP_DIALOGS_NAMES"), Names);
  M.ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("<!-- DIALOGS -->"), Containers);
}

void TUnitsCompiler::CompileView(const TUnit& Unit, bool IsDialog, const TFrameViews& Frames, TUnitResult& Result)
{
  const QString& Name = Unit.Name;
  if (UseUnitCache(Unit, false, Frames, Result))
    return;
  const pugi::xml_node ViewNode = ViewNodeOf(Unit, IsDialog ? "dialog" : "view");
  if (!ViewNode)
    return;

  M.DoStatus(Format(QStringLiteral("Preparing the \"%s\""), {Name}));
  GetViewStyle(Name, ViewNode, IsDialog, Result.Styles);
  QString Html;
  QString& Script = Result.Script;
  QStringList Problems;
  GetViewHeader(Name, ViewNode, Html, Script, IsDialog, Problems);
  TControlsCompiler Controls(M, Frames, &Result.Styles);
  Controls.GetViewControlsScript(Script, ViewNode, Name, false, IsDialog, UnitKey(Unit));
  if (Script.endsWith(QLatin1Char(',')))
    Script.chop(1);
  Controls.AppendViewControlTags(Html, ViewNode);

  Html += IsDialog ? QStringLiteral("</div></div></div></div>") : QStringLiteral("</div></transition>");
  Html = EscapeTemplate(Html);
  M.DoStatus(Format(QStringLiteral("Writing the \"%s\" HTML."), {Name}));
  Script += QStringLiteral("\r        };");
  Script += QStringLiteral("\r      },");
  Script += IsDialog ? DialogHooks(Name, ViewNode, Problems) : ViewHooks(Name, ViewNode, Problems);
  Script += HandlerMethods(Name, ViewNode, Problems);
  Script += QStringLiteral("\r    },");
  Script += QStringLiteral("\r      template: `") + Html + QLatin1Char('`');
  Script += QStringLiteral("\r  };");

  M.DoStatus(Format(QStringLiteral("Writing the \"%s\" Javascript."), {Name}));
  ReportProblems(Problems);
  // A unit with a control or an event left out is compiled again next time,
  // so that the problem is reported again rather than hidden behind the
  // cache.
  if (!Controls.UnitHadProblems() && Problems.isEmpty())
    WriteUnitCache(Unit, Result, false);
}

bool TUnitsCompiler::UseUnitCache(const TUnit& Unit, bool IsFrame, const TFrameViews& Frames, TUnitResult& Result)
{
  const QString ScriptPath = M.FCacheDir + TCompilerNames::UnitCacheFileName(Unit.Name, "view.js");
  const QString FixedPath = M.FCacheDir + TCompilerNames::UnitCacheFileName(Unit.Name, "fixed.css");
  const QString ScaledPath = M.FCacheDir + TCompilerNames::UnitCacheFileName(Unit.Name, "scaled.css");
  // Made of the view file as it is now, or made again: an edit by hand, a
  // pull, a backup put back with its old times must reach the app.
  const QByteArray Key = UnitKey(Unit);
  TControlsCompiler Controls(M, Frames);
  // Only a unit without problems was cached. One that has some now (a frame
  // or a plug-in component the app no longer has, whose names its text would
  // still use) is compiled again, which reports them.
  if (Key.isEmpty() || Controls.RefsHaveProblems(Unit.Refs))
    return false;
  TCachedFragment Script;
  QString Fixed;
  QString Scaled;
  if (!TCompilerCache::ReadFragment(*M.FDoor, ScriptPath, Key, Script) ||
      !TCompilerCache::ReadCacheFragment(*M.FDoor, FixedPath, Key, Fixed) ||
      !TCompilerCache::ReadCacheFragment(*M.FDoor, ScaledPath, Key, Scaled))
    return false;
  // Nor may it name a picture by a name the picture no longer has.
  if (!Controls.CachedPicturesFit(Unit.Refs, Script))
    return false;

  M.DoStatus(IsFrame ? Format(QStringLiteral("Skipping unmodified \"%s\" frame"), {Unit.Name})
                     : Format(QStringLiteral("Skipping unmodified \"%s\""), {Unit.Name}));
  Result.CachedScript = std::move(Script);
  Result.FromCache = true;
  Result.Styles.Fixed = std::move(Fixed);
  Result.Styles.Scaled = std::move(Scaled);
  // The output folder may be new (a fresh build from an old cache): the
  // pictures of the unit's controls go into it all the same.
  Controls.PublishUnitImages(Unit.Refs);
  // Texts whose refs are missing, of another key or unreadable (a cache an
  // earlier compiler wrote, a damaged file) get them again, so that the
  // next compile reads them instead of the view file.
  if (TUnitRefs Kept; !Unit.RefsFromCache && !ReadCachedRefs(Unit.Name, Unit.File->Key(), Kept))
    WriteUnitRefs(Unit);
  return true;
}

void TUnitsCompiler::WriteUnitCache(const TUnit& Unit, const TUnitResult& Result, bool IsFrame)
{
  const QString& Name = Unit.Name;
  // The key of the file as it was read for these texts: one that changed
  // while it was read gives none, and the texts are never taken.
  const QByteArray Key = UnitKey(Unit);
  const QString Prefix =
    IsFrame ? QStringLiteral("Caching the \"%s\" app frame ") : QStringLiteral("Caching the \"%s\" ");
  M.DoStatus(Format(Prefix + QLatin1String("Javascript."), {Name}));
  TCompilerCache::WriteCacheFile(*M.FDoor, M.FCacheDir + TCompilerNames::UnitCacheFileName(Name, "view.js"),
                                 Result.Script, Key);
  M.DoStatus(Format(Prefix + QLatin1String("fixed style."), {Name}));
  TCompilerCache::WriteCacheFile(*M.FDoor, M.FCacheDir + TCompilerNames::UnitCacheFileName(Name, "fixed.css"),
                                 Result.Styles.Fixed, Key);
  M.DoStatus(Format(Prefix + QLatin1String("scaled style."), {Name}));
  TCompilerCache::WriteCacheFile(*M.FDoor, M.FCacheDir + TCompilerNames::UnitCacheFileName(Name, "scaled.css"),
                                 Result.Styles.Scaled, Key);
  WriteUnitRefs(Unit);
}

QString TUnitsCompiler::RefsCachePath(const QString& Name) const
{
  return M.FCacheDir + TCompilerNames::UnitCacheFileName(Name, "refs.json");
}

void TUnitsCompiler::WriteUnitRefs(const TUnit& Unit)
{
  TCompilerCache::WriteCacheFile(*M.FDoor, RefsCachePath(Unit.Name), Unit.Refs.ToText(), Unit.File->Key());
}

bool TUnitsCompiler::ReadCachedRefs(const QString& Name, const QByteArray& Key, TUnitRefs& Refs) const
{
  // A file that holds anything else counts as absent: the view file is
  // parsed, and the refs written again.
  QString Text;
  return TCompilerCache::ReadCacheFragment(*M.FDoor, RefsCachePath(Name), Key, Text) && TUnitRefs::FromText(Text, Refs);
}

QByteArray TUnitsCompiler::UnitKey(const TUnit& Unit) const
{
  QByteArray Key = Unit.File->Key();
  if (Key.isEmpty())
    return QByteArray();
  Key += ' ' + QByteArray::number(M.FAppWidth) + 'x' + QByteArray::number(M.FAppHeight);
  // Only looked up: the files of every unit were entered by the first unit
  // step, and units are compiled on several threads at once.
  for (const QString& Frame : Unit.Refs.Frames) {
    const std::shared_ptr<TViewFile> File = M.FViewFiles.value(Frame);
    const QByteArray FrameKey = File ? File->Key() : QByteArrayLiteral("none");
    if (FrameKey.isEmpty())
      return QByteArray();
    Key += ' ' + Frame.toUtf8() + '=' + FrameKey;
  }
  return Key;
}

pugi::xml_node TUnitsCompiler::ViewNodeOf(const TUnit& Unit, const char* Word)
{
  TViewFile& File = *Unit.File;
  if (!File.Parsed) {
    TCompilerModule::ParseViewFile(File, M.SourceFolders());
    // Its refs stood for it so far. A file that does not read now was
    // changed after its texts were cached without getting a newer time, or
    // during the compile.
    const QString Problem = OWN::ViewFileProblem(Unit.Name, File, Translate(QLatin1String(Word)));
    if (!Problem.isEmpty()) {
      ReportProblems({Problem});
      return pugi::xml_node();
    }
  }
  return File.ViewNode;
}

// ---- View styles ----------------------------------------------------------------------

void TUnitsCompiler::GetViewStyle(const QString& Name, const pugi::xml_node& ViewNode, bool IsDialog,
                                  TUnitStyles& Styles)
{
  // The rules select the unit's element, whose id is the unit's name.
  const QString Id = TCompilerText::EscapeCssIdentifier(Name);
  const QString Middle = IsDialog ? QStringLiteral(".modal-content") : QString();
  QString Rules;
  const QString NormalStyle = OWN::ViewText(ViewNode, "NormalStyle");
  if (!NormalStyle.isEmpty())
    Rules += Format(QStringLiteral("\r#%s %s { %s }"), {Id, Middle, NormalStyle});
  const QString HoverStyle = OWN::ViewText(ViewNode, "HoverStyle");
  if (!HoverStyle.isEmpty())
    Rules += Format(QStringLiteral("\r#%s %s:hover { %s }"), {Id, Middle, HoverStyle});
  const QString FocusStyle = OWN::ViewText(ViewNode, "FocusStyle");
  if (!FocusStyle.isEmpty())
    Rules += Format(QStringLiteral("\r#%s %s:focus { %s }"), {Id, Middle, FocusStyle});
  Styles.Fixed = Rules;
  Styles.Scaled = Rules;
}

// ---- View templates -------------------------------------------------------------------

void TUnitsCompiler::GetViewHeader(const QString& Name, const pugi::xml_node& ViewNode, QString& Html, QString& Script,
                                   bool IsDialog, QStringList& Problems)
{
  M.DoStatus(Format(QStringLiteral("Preparing the \"%s\" header."), {Name}));
  if (IsDialog) {
    Html +=
      Format(QStringLiteral("<div id=\"%s\" class=\"app-dialog modal fade\" tabindex=\"-1\" role=\"dialog\">"), {Name});
    Html += QStringLiteral("<div v-bind:class=\"['modal-dialog', 'modal-dialog-scrollable', 'modal-dialog-centered', "
                           "'modal-' + size, 'modal-' + fullscreen]\" role=\"document\"><div class=\"modal-content\">"
                           "<div v-bind:class=\"[classes, 'modal-body']\">");
  } else {
    Html += QStringLiteral("<transition ");
    Html += QStringLiteral("v-bind:[app.viewTransitionName]=\"transitionName\" ");
    Html += QStringLiteral("v-bind:[app.viewTransitionMode]=\"transitionMode\" ");
    Html += QStringLiteral("v-bind:[app.viewInAnimation]=\"'animate__animated ' + 'animate__' + inAnimation\" ");
    Html += QStringLiteral("v-bind:[app.viewOutAnimation]=\"'animate__animated ' + 'animate__' +  outAnimation\">");
    Html += Format(QStringLiteral("<div id=\"%s\" v-bind:class=\"['app-view', classes]\">"), {Name});
    Html += QStringLiteral("<kov-sidebar v-bind=\"app.sidebar\"></kov-sidebar>");
  }

  Script = Format(QStringLiteral("\rconst %s = {"), {Name});
  Script += QStringLiteral("\r components: KovComponents,");
  Script += QStringLiteral("\r created() {");
  if (!IsDialog)
    Script += QStringLiteral("\r   this.$root.views[this.name] = this;");
  Script += CR + OWN::CheckedViewCode(Name, ViewNode, "CreatedEvent", {}, QString(), Problems);
  Script += QStringLiteral("\r },");
  Script += QStringLiteral("\r      data() {");
  Script += QStringLiteral("\r        return {");
  Script += Format(QStringLiteral("\r          name: \"%s\","), {Name});
  if (IsDialog) {
    Script += OWN::DataMember("size", OWN::ViewText(ViewNode, "DialogSize", QStringLiteral("xl")));
    Script += OWN::DataMember("fullscreen", OWN::ViewText(ViewNode, "DialogFullscreen"));
    Script += OWN::DataMember("classes", OWN::ViewText(ViewNode, "Classes"));
  } else {
    Script += OWN::DataMember("classes", OWN::ViewText(ViewNode, "Classes"));
    Script += OWN::DataMember("transitionName", OWN::ViewText(ViewNode, "TransitionName"));
    Script += OWN::DataMember("transitionMode", OWN::ViewText(ViewNode, "TransitionMode"));
    Script += OWN::DataMember("inAnimation", OWN::ViewText(ViewNode, "InAnimation"));
    Script += OWN::DataMember("outAnimation", OWN::ViewText(ViewNode, "OutAnimation"));
  }
  Script += QStringLiteral("\r          event: null,");
  Script += QStringLiteral("\r          app: this.$root,");
}

QString TUnitsCompiler::ViewHooks(const QString& Name, const pugi::xml_node& ViewNode, QStringList& Problems)
{
  const QString Scope = QStringLiteral("\r        let"
                                       "\r          view = this,"
                                       "\r          self = this,"
                                       "\r          views = app._getLoadedViews(),"
                                       "\r          frames = app._getLoadedFrames(),"
                                       "\r          dialogs = app._getLoadedDialogs();"
                                       "\r        view.event = null;");
  QString Text = QStringLiteral("\r      activated() {") + Scope;
  Text += QStringLiteral("\r          app._setViewEvents(this);");
  Text += CR + OWN::CheckedViewCode(Name, ViewNode, "ShowEvent", {}, Scope, Problems);
  Text += QStringLiteral("\r      },");
  Text += QStringLiteral("\r      deactivated() {") + Scope;
  Text += CR + OWN::CheckedViewCode(Name, ViewNode, "HideEvent", {}, Scope, Problems);
  Text += QStringLiteral("\r      },");
  Text += QStringLiteral("\r      methods: {");
  return Text;
}

QString TUnitsCompiler::DialogHooks(const QString& Name, const pugi::xml_node& ViewNode, QStringList& Problems)
{
  const QString Scope = QStringLiteral("\r          let"
                                       "\r            view = self,"
                                       "\r            views = app._getLoadedViews(),"
                                       "\r            frames = app._getLoadedFrames(),"
                                       "\r            dialogs = app._getLoadedDialogs();"
                                       "\r          view.event = null;");
  // The modal's events are taken on the dialog's own element, its
  // component's root: the element an id selector of the dialog's name
  // finds first may be another one of that id (the markup of an Html
  // control of a view, which comes before the dialogs in the page).
  QString Text = QStringLiteral("\r      mounted() {");
  Text += QStringLiteral("\r        let");
  Text += QStringLiteral("\r          self = this;");
  Text += QStringLiteral("\r        $(self.$el).on(\"show.bs.modal\", function () {");
  Text += Scope;
  Text += QStringLiteral("\r          app.activeDialog = self;");
  Text += QStringLiteral("\r          app._setViewEvents(self);");
  // The handlers of the modal's events are function expressions, not
  // methods: `super` has no place in them.
  Text += CR + OWN::CheckedViewCode(Name, ViewNode, "ShowEvent", {}, Scope, Problems, TScriptCheck::TBodyPlace::Function);
  Text += QStringLiteral("\r        });");
  Text += QStringLiteral("\r        $(self.$el).on(\"hide.bs.modal\", function () {");
  Text += QStringLiteral("\r          // Avoid accessibility warning");
  Text += QStringLiteral("\r          if (document.activeElement) {");
  Text += QStringLiteral("\r            document.activeElement.blur();");
  Text += QStringLiteral("\r          }");
  Text += QStringLiteral("\r        });");
  Text += QStringLiteral("\r        $(self.$el).on(\"hidden.bs.modal\", function () {");
  Text += Scope;
  Text += QStringLiteral("\r          app.activeDialog = app._getActiveDialog();");
  Text += CR + OWN::CheckedViewCode(Name, ViewNode, "HideEvent", {}, Scope, Problems, TScriptCheck::TBodyPlace::Function);
  Text += QStringLiteral("\r        });");
  Text += QStringLiteral("\r      },");
  Text += QStringLiteral("\r      methods: {");
  // One modal per dialog, opened and closed whole by the run-time: a
  // show() on an open dialog does nothing more (a modal made at every
  // show() put a second backdrop over the app, which stayed after the
  // close), and a request made while the dialog fades is applied after.
  Text += QStringLiteral("\r        show() {");
  Text += QStringLiteral("\r          KovApp.showDialog(this);");
  Text += QStringLiteral("\r        },");
  Text += QStringLiteral("\r        hide() {");
  Text += QStringLiteral("\r          KovApp.hideDialog(this);");
  Text += QStringLiteral("\r        },");
  return Text;
}

QString TUnitsCompiler::HandlerMethods(const QString& Name, const pugi::xml_node& ViewNode, QStringList& Problems)
{
  const QString Prelude = QStringLiteral("\r          let"
                                         "\r            view = this,"
                                         "\r            self = this,"
                                         "\r            views = app._getLoadedViews(),"
                                         "\r            frames = app._getLoadedFrames(),"
                                         "\r            dialogs = app._getLoadedDialogs();"
                                         "\r          view.event = event;");
  QString Text;
  const int Count = int(std::size(OWN::ViewHandlers));
  for (int I = 0; I < Count; ++I) {
    Text += Format(QStringLiteral("\r        %s(event) {"), {QString::fromLatin1(OWN::ViewHandlers[I].Head)});
    Text += Prelude;
    Text += CR + OWN::CheckedViewCode(Name, ViewNode, OWN::ViewHandlers[I].Element, {QStringLiteral("event")}, Prelude, Problems);
    Text += I + 1 < Count ? QStringLiteral("\r        },") : QStringLiteral("\r        }");
  }
  return Text;
}

QString TUnitsCompiler::EscapeTemplate(const QString& Html)
{
  // A backslash or "${" would be read as an escape or a substitution of the
  // template literal; "`" would end it.
  QString Result = Html;
  Result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  Result.replace(QLatin1String("${"), QLatin1String("$\\{"));
  Result.replace(QLatin1Char('`'), QLatin1String("&#96;"));
  return Result;
}

} // namespace Vantaro::Shared
