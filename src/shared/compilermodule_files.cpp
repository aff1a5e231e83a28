// Themes, app files and folders: the files an app uses besides its generated
// code, copied into the output only when changed, and the style sheets and
// scripts linked from index.html.
#include "shared/compilermodule.h"

#include "shared/appfilenames.h"
#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/iconresizermodule.h"
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace Vantaro::Shared {

namespace {
namespace OWN {

const QString IndexHtml = QStringLiteral("www/index.html");

// The reference put into a tag: the path, with "?" and the query when set.
// The user's text goes into an attribute of index.html, hence escaped there.
QString Reference(const QString& Path, const QString& Query)
{
  return Query.isEmpty() ? Path : Path + QLatin1Char('?') + Query;
}

QString StyleTag(const QString& Reference)
{
  return Format(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\">\r"),
                {TCompilerText::EscapeHtml(Reference)});
}

QString ScriptTag(const QString& Reference, const QString& Type)
{
  if (TCompilerText::Trim(Type).isEmpty())
    return Format(QStringLiteral("<script src=\"%s\"></script>\r"), {TCompilerText::EscapeHtml(Reference)});
  return Format(QStringLiteral("<script type=\"%s\" src=\"%s\"></script>\r"),
                {TCompilerText::EscapeHtml(Type), TCompilerText::EscapeHtml(Reference)});
}

} // namespace OWN
} // namespace

// ---- Shared helpers --------------------------------------------------------

bool TCompilerModule::FileIsUnchanged(const QString& SourcePath, const QString& TargetPath)
{
  // Only looked at: the copy that may follow opens the source itself, and
  // reports a link that leads out.
  TInputDoor::TSource Source;
  TInputDoor::TLink Link;
  return TInputDoor::Open(SourcePath, {ProjectFolder()}, Source, Link) == 0 &&
         IsCurrentCopy(Source.Identity(), TargetPath);
}

QString TCompilerModule::WithoutTrailingSlash(QString Path)
{
  while (Path.size() > 1 && (Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\'))))
    Path.chop(1);
  return Path;
}

QString TCompilerModule::WithTrailingSlash(const QString& Path)
{
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

QString TCompilerModule::ResolveProjectPath(const QString& Path) const
{
  return TSysUtils::ExpandFileNameRelBaseDir(Path, QFileInfo(FAppFilePath).absolutePath());
}

QString TCompilerModule::AppFolderSource(const pugi::xml_node& Node) const
{
  const QString Path = TCompilerXml::ReadAttribute(Node, "Path");
  // An empty path would name the project folder itself.
  return Path.isEmpty() ? QString() : WithoutTrailingSlash(ResolveProjectPath(Path));
}

void TCompilerModule::ReportMissingAppFile(const QString& Text, const QString& Source)
{
  // The page would load without the file and the compile say "Success.": a
  // file the user listed and no longer has is an error of the run, named by
  // its full path so that it can be found.
  MarkFailed();
  DoError(Format(Translate(Text), {Source}));
}

bool TCompilerModule::CopyAppFile(const TInputDoor::TSource& Opened, const QString& Source, const QString& Target)
{
  TFileFailure Failure;
  // A copy made into a folder of the target's name would land inside it
  // (an earlier compile's copy of a folder that is a file now).
  bool Copied = false;
  if (FDoor->Look(Target).Kind == TOutputDoor::TKind::Folder)
    Failure = {Target, qt_error_string(EISDIR)};
  else
    Copied = CopySource(Opened, Target, &Failure);
  if (!Copied)
    ReportCopyFailure(Source, Failure);
  return Copied;
}

int TCompilerModule::OpenAppFile(const QString& Source, TInputDoor::TSource& Opened, const TAppPlugin* Plugin)
{
  const int Error = OpenSource(Source, Opened, Plugin ? QStringList{Plugin->DirPath} : QStringList());
  // A link left out is reported by its own message; a missing file by the
  // caller's. Anything else that keeps the file from being read (no
  // permission, a folder or a pipe in its place) names the file.
  if (Error != 0 && Error != TInputDoor::Refused && Error != ENOENT)
    ReportCopyFailure(Source, {Source, TOutputDoor::ErrorText(Error)}, Plugin);
  return Error;
}

void TCompilerModule::ReportCopyFailure(const QString& Source, const TFileFailure& Failure, const TAppPlugin* Plugin)
{
  // An app without a file it or its plug-in needs is no success.
  MarkFailed();
  if (Plugin)
    DoError(Format(Translate(QStringLiteral("Error: can't copy \"%s\" of the plug-in \"%s\": %s: %s")),
                   {Source, Plugin->Name, Failure.Path, Failure.Reason}));
  else
    DoError(Format(Translate(QStringLiteral("Error: can't copy the app's \"%s\": %s: %s")),
                   {Source, Failure.Path, Failure.Reason}));
}

bool TCompilerModule::CopyPluginFile(const TAppPlugin& Plugin, const TInputDoor::TSource& Opened,
                                     const QString& Source, const QString& Target)
{
  TFileFailure Failure;
  const bool Copied = CopySource(Opened, Target, &Failure);
  if (!Copied)
    ReportCopyFailure(Source, Failure, &Plugin);
  return Copied;
}

QStringList TCompilerModule::AppThemes() const
{
  const pugi::xml_node App = FXMLDoc.child("Vantaro").child("App");
  return TAppFileNames::AppThemes(TCompilerXml::ReadText(App, "Theme", QStringLiteral("default")),
                                  TCompilerXml::ReadText(App, "Themes"));
}

std::vector<TCompilerModule::TAppFileCopy> TCompilerModule::PlanAppFiles(const char* ListPath,
                                                                        const QString& OutputFolder)
{
  // The app's folders land in files/ too, under their last component, and
  // before the files: a file of a folder's name would be copied into it.
  QStringList Folders;
  if (OutputFolder == TAppFileNames::FilesFolder)
    for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(FXMLDoc, "//Vantaro/App/Files/Folders/File"))
      if (const QString Source = AppFolderSource(Node);
          !Source.isEmpty() && TInputDoor::Look(Source, {ProjectFolder()}) == TInputDoor::TKind::Folder)
        Folders.append(Source);
  const QStringList Themes = AppThemes();

  std::vector<TAppFileCopy> Files;
  QHash<QString, qsizetype> Last; // target name -> index of the file that lands there last
  QHash<QString, int> Count;
  const auto Refuse = [this](TAppFileCopy& File, const QString& Msg) {
    MarkFailed();
    DoError(Msg);
    File.Node = pugi::xml_node();
  };
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(FXMLDoc, ListPath)) {
    TAppFileCopy File;
    File.Node = Node;
    const QString Path = TCompilerXml::ReadAttribute(Node, "Path");
    if (!Path.isEmpty() && !TStrUtils::FilePathIsHttpUrl(Path) && !TStrUtils::FilePathIsAppRelative(Path)) {
      File.Source = ResolveProjectPath(Path);
      File.Name = QFileInfo(File.Source).fileName();
      // Decided here, before any copy: a link out of the project folder is
      // left out, and the file of that name before it wins. The copy judges
      // the file again on the handle it reads.
      TInputDoor::TLink Link;
      const TInputDoor::TKind Kind = TInputDoor::Look(File.Source, {ProjectFolder()}, &Link);
      if (Kind == TInputDoor::TKind::Folder) {
        Refuse(File, Format(Translate(QStringLiteral("The app file \"%s\" is a folder: a folder is copied from the "
                                                     "app's folders. The file is left out.")),
                            {WithoutTrailingSlash(File.Source)}));
      } else if (!Link.IsEmpty()) {
        ReportLeftOutLink(Link);
        File.Node = pugi::xml_node();
      } else if (Kind == TInputDoor::TKind::File) {
        Last.insert(File.Name, qsizetype(Files.size()));
        ++Count[File.Name];
      }
    }
    Files.push_back(File);
  }
  for (qsizetype I = 0; I < qsizetype(Files.size()); ++I) {
    TAppFileCopy& File = Files[size_t(I)];
    if (!File.Node || !Last.contains(File.Name))
      continue;
    // The files manager asks the same question before it lists a file.
    const QString Problem = TAppFileNames::FileProblem(OutputFolder, File.Source, Themes, Folders);
    if (!Problem.isEmpty()) {
      Refuse(File, Problem + QLatin1Char(' ') + Translate(QStringLiteral("The file is left out.")));
      continue;
    }
    const TAppFileCopy& Winner = Files[size_t(Last.value(File.Name))];
    if (I != Last.value(File.Name)) {
      if (Winner.Source != File.Source)
        DoStatus(Format(Translate(QStringLiteral("The app file \"%s\" is not copied: the later app file \"%s\" "
                                                 "has the same name and replaces it.")),
                        {File.Source, Winner.Source}));
      File.Node = pugi::xml_node();
      continue;
    }
    File.Shared = Count.value(File.Name) > 1;
  }
  std::erase_if(Files, [](const TAppFileCopy& File) { return !File.Node; });
  return Files;
}

std::vector<TAppPlugin*> TCompilerModule::GetIncludedPlugins() const
{
  std::vector<TAppPlugin*> Result;
  if (!AppPluginsModule)
    return Result;
  for (const std::unique_ptr<TAppPlugin>& Plugin : AppPluginsModule->Plugins())
    if (FIncludedAppPlugins.contains(Plugin->ID, Qt::CaseInsensitive))
      Result.push_back(Plugin.get());
  return Result;
}

QString TCompilerModule::GetPluginOutputDir(const TAppPlugin& Plugin, const QString& SubDir)
{
  const QString Dir = FOutputDirPath + QLatin1String("www/app/plugins/") + Plugin.Vendor + QLatin1Char('/') +
                      Plugin.Name + QLatin1Char('/') + SubDir + QLatin1Char('/');
  FDoor->MakeFolder(Dir);
  return Dir;
}

std::function<bool(const QString& Name, const QString& Source)> TCompilerModule::ImageNameTaken() const
{
  // Looked at once for all the pictures: the compiler's own names in the
  // folder, and under each name the app image copied there (the later one
  // of a name; the same file shown by a control is the same picture). Names
  // compare without case, folded.
  QSet<QString> Owned;
  for (const QString& Name : TAppFileNames::CompilerOwnedNames(TAppFileNames::ImagesFolder, AppThemes()))
    Owned.insert(Name.toCaseFolded());
  QHash<QString, QString> Copied;
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(FXMLDoc, "//Vantaro/App/Files/Images/File")) {
    const QString Path = TCompilerXml::ReadAttribute(Node, "Path");
    const QString File = Path.isEmpty() ? QString() : ResolveProjectPath(Path);
    if (!File.isEmpty() && TInputDoor::Look(File, {ProjectFolder()}) == TInputDoor::TKind::File)
      Copied.insert(QFileInfo(File).fileName().toCaseFolded(), File);
  }
  return [Owned, Copied](const QString& Name, const QString& Source) {
    const QString Key = Name.toCaseFolded();
    if (Owned.contains(Key))
      return true;
    const QString File = Copied.value(Key);
    return !File.isEmpty() && File != Source;
  };
}

// ---- Themes ----------------------------------------------------------------

void TCompilerModule::PrepareThemes(pugi::xml_node App)
{
  DoStatus(Translate(QStringLiteral("Preparing the default and included app themes")));
  const QString Theme = TCompilerXml::ReadText(App, "Theme", QStringLiteral("default")).toLower();
  const QString Themes = TCompilerXml::ReadText(App, "Themes").toLower();
  // Only an explicit right-to-left direction selects the .rtl sheet; "ltr"
  // written out (or any other text) keeps the normal one.
  const bool RightToLeft = TCompilerXml::ReadText(App, "TextDirection").toLower() == QLatin1String("rtl");

  // Theme names become file names in the user's themes folder and in the
  // output's styles folder.
  if (!CheckFileNamePart(Theme))
    return;
  ReplaceInOutputFile(OWN::IndexHtml, QStringLiteral("APP_THEME"),
                      TCompilerText::EscapeHtml(RightToLeft ? Theme + QLatin1String(".rtl") : Theme));
  ReplaceInOutputFile(OWN::IndexHtml, QStringLiteral("APP_STYLE"),
                      FScale ? QStringLiteral("scaled") : QStringLiteral("fixed"));

  CopyTheme(Theme, false);
  if (CheckCancelled())
    return;

  for (const QString& Piece : TStrUtils::ExplodeStrings(QStringLiteral(","), Themes)) {
    if (CheckCancelled())
      return;
    if (Piece.isEmpty() || Piece == Theme)
      continue;
    if (!CheckFileNamePart(Piece))
      return;
    CopyTheme(Piece, true);
  }
}

void TCompilerModule::CopyTheme(const QString& Theme, bool Detail)
{
  const QString Source = TProgramPaths::GetAppInputThemeFilePath(Theme);
  const QString Target = TProgramPaths::GetAppOutputThemeFilePath(Theme, FOutputDirPath);
  const auto Copying = [&](const QString& Msg) { Detail ? DoStatusEx(Msg) : DoStatus(Msg); };

  TInputDoor::TSource Sheet;
  if (OpenSource(Source, Sheet) != 0) {
    // A theme the user's themes folder no longer holds: the app keeps an
    // earlier copy if it has one; the compile goes on.
    DoStatus(Format(Translate(QStringLiteral("Missing the \"%s\" theme CSS file.")), {Theme}));
    return;
  }
  if (IsCurrentCopy(Sheet.Identity(), Target)) {
    DoStatus(Format(QStringLiteral("Skipping the unmodified \"%s\" theme CSS file."), {Theme}));
    return;
  }
  Copying(Format(QStringLiteral("Copying the \"%s\" theme CSS file."), {Theme}));
  CopySource(Sheet, Target);

  // The right-to-left variant is looked at only when the main sheet changed.
  const QString RtlSource = TAppFileNames::RightToLeftSheet(Source);
  const QString RtlTarget = TAppFileNames::RightToLeftSheet(Target);
  TInputDoor::TSource RtlSheet;
  if (OpenSource(RtlSource, RtlSheet) != 0 || IsCurrentCopy(RtlSheet.Identity(), RtlTarget)) {
    DoStatus(Format(QStringLiteral("Skipping the unmodified \"%s\" theme RTL CSS file."), {Theme}));
    return;
  }
  Copying(Format(QStringLiteral("Copying the \"%s\" theme RTL CSS file."), {Theme}));
  CopySource(RtlSheet, RtlTarget);
}

// ---- App files and folders ---------------------------------------------------

void TCompilerModule::PrepareAppFilesAndFolders()
{
  DoStatus(QStringLiteral("Preparing the app files and folders"));
  if (!CheckCancelled())
    PrepareFolders();
  if (!CheckCancelled())
    PrepareStyleFiles();
  if (!CheckCancelled())
    PrepareScriptFiles();
  if (!CheckCancelled())
    PrepareImageFiles();
  if (!CheckCancelled())
    PrepareOtherFiles();
}

void TCompilerModule::PrepareFolders()
{
  const QString FilesDir = FOutputDirPath + QLatin1String("www/app/files/");
  DoStatus(QStringLiteral("Preparing the app included folders"));
  // Every file of every folder is decided before the first is copied: a
  // link in one that leads out is left out, never copied and then refused.
  struct TFolderCopy
  {
    QString Name;
    TInputDoor::TPlan Plan;
  };
  std::vector<TFolderCopy> Copies;
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(FXMLDoc, "//Vantaro/App/Files/Folders/File")) {
    if (CheckCancelled())
      return;
    const QString Source = AppFolderSource(Node);
    if (Source.isEmpty())
      continue;
    const QString Name = TAppFileNames::LandingName(Source);
    TInputDoor::TLink Link;
    if (TInputDoor::Look(Source, {ProjectFolder()}, &Link) != TInputDoor::TKind::Folder) {
      if (Link.IsEmpty())
        ReportMissingAppFile(QStringLiteral("Error copying \"%s\" folder"), Source);
      else
        ReportLeftOutLink(Link);
      continue;
    }
    // The project folder, its parent or the output itself: a copy of the
    // output into itself, which copies nothing.
    const QString Canonical = WithTrailingSlash(TInputDoor::Canonical(Source));
    const QString Output = WithTrailingSlash(TInputDoor::Canonical(FOutputDirPath));
    if (Output.startsWith(Canonical) || Canonical.startsWith(Output)) {
      MarkFailed();
      DoError(Format(Translate(QStringLiteral("The app folder \"%s\" and the output folder \"%s\" lie one in the "
                                              "other: the folder would be copied into itself. It is left out.")),
                     {Source, QDir::cleanPath(FOutputDirPath)}));
      continue;
    }
    TInputDoor::TPlan Plan = TInputDoor::PlanTree(Source, {ProjectFolder()});
    ReportLeftOutLinks(Plan.LeftOut);
    if (!Plan.Root.isEmpty())
      Copies.push_back({Name, std::move(Plan)});
  }
  for (const TFolderCopy& Copy : Copies) {
    if (CheckCancelled())
      return;
    // Into files/ under its own name, merging with an earlier copy. A file
    // of that name there is an earlier compile's copy of an app file: the
    // folder takes its place.
    CopyPlannedFolder(Copy.Plan, FilesDir + Copy.Name, Copy.Name, nullptr);
  }

  DoStatus(QStringLiteral("Preparing the app plugins included folders"));
  for (TAppPlugin* Plugin : GetIncludedPlugins()) {
    if (CheckCancelled())
      return;
    for (const QString& Entry : Plugin->FoldersPaths) {
      if (CheckCancelled())
        return;
      const QString Source = WithoutTrailingSlash(Plugin->DirPath + Entry);
      const QString Name = TAppFileNames::LandingName(Source);
      if (Name.isEmpty() || LookAtSource(Source, {ProjectFolder(), Plugin->DirPath}) != TInputDoor::TKind::Folder)
        continue;
      const QString PluginFilesDir = GetPluginOutputDir(*Plugin, QStringLiteral("files"));
      // The copy lands under the entry's last component, so that is where
      // the unchanged test looks (an entry of several components would
      // otherwise be copied at every compile).
      const TInputDoor::TPlan Plan = TInputDoor::PlanTree(Source, {ProjectFolder(), Plugin->DirPath});
      ReportLeftOutLinks(Plan.LeftOut);
      if (!Plan.Root.isEmpty())
        CopyPlannedFolder(Plan, PluginFilesDir + Name, Name, Plugin);
    }
  }
}

void TCompilerModule::CopyPlannedFolder(const TInputDoor::TPlan& Plan, const QString& Target, const QString& Name,
                                        const TAppPlugin* Plugin)
{
  // Each file looked at once: the stale ones found here are the ones
  // copied. A folder that could not be read whole is never current.
  const bool There = FDoor->Look(Target).Kind == TOutputDoor::TKind::Folder;
  std::vector<const TInputDoor::TPlan::TFile*> Stale;
  if (There)
    Stale = StaleFiles(Plan, Target);
  if (There && Stale.empty() && Plan.Unreadable.empty()) {
    DoStatus(Format(Translate(QStringLiteral("Skipping unmodified \"%s\" folder")), {Name}));
    return;
  }
  DoStatus(Format(Translate(QStringLiteral("Copying \"%s\" folder")), {Name}));
  TFileFailure Failure;
  if (!CopyPlanned(Plan, Target, true, &Failure, There ? &Stale : nullptr))
    ReportCopyFailure(Plan.Root, Failure, Plugin);
}

void TCompilerModule::PrepareStyleFiles()
{
  PrepareLinkedFiles(false);
}

void TCompilerModule::PrepareScriptFiles()
{
  PrepareLinkedFiles(true);
}

void TCompilerModule::PrepareLinkedFiles(bool Scripts)
{
  const QString TargetDir =
      FOutputDirPath + (Scripts ? QLatin1String("www/app/scripts/") : QLatin1String("www/app/styles/"));
  const QString MissingText = Scripts ? QStringLiteral("Error copying and linking \"%s\" JS file")
                                      : QStringLiteral("Error copying and linking \"%s\" CSS file");
  const QString SkippingText = Scripts ? QStringLiteral("Skipping the unmodified \"%s\" JS file")
                                       : QStringLiteral("Skipping the unmodified \"%s\" CSS file");
  const QString LinkingText =
      Scripts ? QStringLiteral("Linking the \"%s\" script") : QStringLiteral("Linking the \"%s\" style");
  const auto Tag = [Scripts](const QString& Ref, const QString& Type) {
    return Scripts ? OWN::ScriptTag(Ref, Type) : OWN::StyleTag(Ref);
  };

  QString Tags;
  DoStatus(Scripts ? QStringLiteral("Preparing the app scripts files")
                   : QStringLiteral("Preparing the app styles files"));
  const char* ListPath = Scripts ? "//Vantaro/App/Files/Scripts/File" : "//Vantaro/App/Files/Styles/File";
  const QString Folder = Scripts ? TAppFileNames::ScriptsFolder : TAppFileNames::StylesFolder;
  for (const TAppFileCopy& File : PlanAppFiles(ListPath, Folder)) {
    if (CheckCancelled())
      return;
    const pugi::xml_node& Node = File.Node;
    const QString Path = TCompilerXml::ReadAttribute(Node, "Path");
    const QString Query = TCompilerXml::ReadAttribute(Node, "Query");
    const QString Type = Scripts ? TCompilerXml::ReadAttribute(Node, "Type") : QString();
    if (Path.isEmpty())
      continue;
    if (TStrUtils::FilePathIsHttpUrl(Path) || TStrUtils::FilePathIsAppRelative(Path)) {
      DoStatus(Format(LinkingText, {Path}));
      Tags += Tag(OWN::Reference(Path, Query), Type);
      continue;
    }
    const QString Source = ResolveProjectPath(Path);
    const QString Name = QFileInfo(Source).fileName();
    // Judged, compared and copied on one handle: what is copied is the file
    // the test looked at.
    TInputDoor::TSource Opened;
    if (const int Error = OpenAppFile(Source, Opened)) {
      if (Error == ENOENT)
        ReportMissingAppFile(MissingText, Source);
      continue;
    }
    if (!File.Shared && IsCurrentCopy(Opened.Identity(), TargetDir + Name)) {
      DoStatus(Format(Translate(SkippingText), {Name}));
    } else {
      DoStatus(Format(Translate(Scripts ? QStringLiteral("Copying \"%s\" JS file")
                                        : QStringLiteral("Copying and linking \"%s\" CSS file")),
                      {Name}));
      if (!CopyAppFile(Opened, Source, TargetDir + Name))
        continue;
    }
    if (Scripts)
      DoStatus(Format(LinkingText, {Name}));
    Tags +=
        Tag(OWN::Reference((Scripts ? QLatin1String("app/scripts/") : QLatin1String("app/styles/")) + Name, Query), Type);
  }

  DoStatus(Scripts ? QStringLiteral("Preparing the app plugins scripts files")
                   : QStringLiteral("Preparing the app plugins styles files"));
  for (TAppPlugin* Plugin : GetIncludedPlugins()) {
    if (CheckCancelled())
      return;
    // Both lists carry Path and Query; scripts add the type attribute.
    QList<TAppJavaScriptDefinition> Definitions;
    if (Scripts) {
      Definitions = Plugin->ScriptFiles;
    } else {
      for (const TAppStylesheetDefinition& Style : Plugin->StyleFiles)
        Definitions.append({Style.Path, Style.Query, QString()});
    }
    for (const TAppJavaScriptDefinition& Definition : Definitions) {
      if (TStrUtils::FilePathIsHttpUrl(Definition.Path) || TStrUtils::FilePathIsPluginRelative(Definition.Path)) {
        DoStatus(Format(Scripts ? QStringLiteral("Linking the \"%s\" script of \"%s\" app plugin")
                                : QStringLiteral("Linking the \"%s\" style of \"%s\" app plugin"),
                        {Definition.Path, Plugin->Name}));
        Tags += Tag(OWN::Reference(Definition.Path, Definition.Query), Definition.TypeAttr);
        continue;
      }
      const QString Source = Plugin->DirPath + Definition.Path;
      const QString Name = QFileInfo(Source).fileName();
      TInputDoor::TSource Opened;
      if (const int Error = OpenAppFile(Source, Opened, Plugin)) {
        if (Error == ENOENT)
          DoStatus(Format(Translate(MissingText), {Name}));
        continue;
      }
      const QString SubDir = Scripts ? QStringLiteral("scripts") : QStringLiteral("styles");
      const QString PluginDir = GetPluginOutputDir(*Plugin, SubDir);
      if (IsCurrentCopy(Opened.Identity(), PluginDir + Name)) {
        DoStatus(Format(Translate(SkippingText), {Name}));
      } else {
        DoStatus(Format(Translate(Scripts ? QStringLiteral("Copying and linking \"%s\" JS file")
                                          : QStringLiteral("Copying and linking \"%s\" CSS file")),
                        {Name}));
        CopyPluginFile(*Plugin, Opened, Source, PluginDir + Name);
      }
      const QString Ref =
          Format(QStringLiteral("app/plugins/%s/%s/%s/%s"), {Plugin->Vendor, Plugin->Name, SubDir, Name});
      Tags += Tag(OWN::Reference(Ref, Definition.Query), Definition.TypeAttr);
    }
  }

  ReplaceInOutputFile(OWN::IndexHtml,
                      Scripts ? QStringLiteral("<!-- USER_SCRIPTS -->") : QStringLiteral("<!-- USER_STYLES -->"), Tags);
}

void TCompilerModule::PrepareImageFiles()
{
  PrepareCopiedFiles(true);
}

void TCompilerModule::PrepareOtherFiles()
{
  PrepareCopiedFiles(false);
}

void TCompilerModule::PrepareCopiedFiles(bool Images)
{
  const QString TargetDir =
      FOutputDirPath + (Images ? QLatin1String("www/app/images/") : QLatin1String("www/app/files/"));
  const QString MissingText =
      Images ? QStringLiteral("Error copying \"%s\" image file") : QStringLiteral("Error copying \"%s\" file");
  const QString SkippingText = Images ? QStringLiteral("Skipping the unmodified \"%s\" image file")
                                      : QStringLiteral("Skipping the unmodified \"%s\" file");
  const QString CopyingText =
      Images ? QStringLiteral("Copying \"%s\" image file") : QStringLiteral("Copying \"%s\" file");
  // Plugin: one of that plug-in's files; else one of the app's own. Judged,
  // compared and copied on the handle Opened.
  const auto CopyWhenChanged = [&](const TInputDoor::TSource& Opened, const QString& Source, const QString& Target,
                                   const QString& Name, const TAppPlugin* Plugin = nullptr, bool Shared = false) {
    if (!Shared && IsCurrentCopy(Opened.Identity(), Target)) {
      DoStatus(Format(Translate(SkippingText), {Name}));
    } else {
      DoStatus(Format(Translate(CopyingText), {Name}));
      if (Plugin)
        CopyPluginFile(*Plugin, Opened, Source, Target);
      else
        CopyAppFile(Opened, Source, Target);
    }
  };

  DoStatus(Images ? QStringLiteral("Preparing the app images files")
                  : QStringLiteral("Preparing the app others files"));
  const char* ListPath = Images ? "//Vantaro/App/Files/Images/File" : "//Vantaro/App/Files/Others/File";
  const QString Folder = Images ? TAppFileNames::ImagesFolder : TAppFileNames::FilesFolder;
  for (const TAppFileCopy& File : PlanAppFiles(ListPath, Folder)) {
    if (CheckCancelled())
      return;
    const QString Path = TCompilerXml::ReadAttribute(File.Node, "Path");
    if (Path.isEmpty())
      continue;
    const QString Source = ResolveProjectPath(Path);
    const QString Name = QFileInfo(Source).fileName();
    TInputDoor::TSource Opened;
    if (const int Error = OpenAppFile(Source, Opened)) {
      if (Error == ENOENT)
        ReportMissingAppFile(MissingText, Source);
      continue;
    }
    // Copies flatten: a source in a subfolder lands under its file name.
    CopyWhenChanged(Opened, Source, TargetDir + Name, Name, nullptr, File.Shared);
  }

  DoStatus(Images ? QStringLiteral("Preparing the app plugins images files")
                  : QStringLiteral("Preparing the app plugins other files"));
  for (TAppPlugin* Plugin : GetIncludedPlugins()) {
    if (CheckCancelled())
      return;
    for (const QString& Entry : Images ? Plugin->ImagesFiles : Plugin->OthersFiles) {
      if (CheckCancelled())
        return;
      const QString Source = Plugin->DirPath + Entry;
      const QString Name = QFileInfo(Source).fileName();
      const QString PluginDir =
          GetPluginOutputDir(*Plugin, Images ? QStringLiteral("images") : QStringLiteral("files"));
      TInputDoor::TSource Opened;
      if (OpenAppFile(Source, Opened, Plugin) != 0)
        continue;
      CopyWhenChanged(Opened, Source, PluginDir + Name, Name, Plugin);
    }
  }
}

} // namespace Vantaro::Shared
