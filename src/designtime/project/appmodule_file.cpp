// The project file of an app: its writer (SaveToFile, GetXml) and its loader
// (LoadFromFile). The compiler reads the same elements by name below
// Vantaro/App, so every element keeps its name, nesting and encoding.

#include "designtime/project/appmodule.h"

#include "designtime/project/appprompts.h"
#include "designtime/project/saveplan.h"
#include "designtime/project/xmlio.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDate>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRegularExpression>
#include <cstring>
#include <vector>

namespace Vantaro::Designtime {

using Shared::Format;
using Shared::Translate;

namespace {

using X = TXmlIO;

const QString CRLF = QStringLiteral("\r\n");

// The writer order of App/Events.
const char* const EventsWriteOrder[] = {
  "DomReady",    "ContextMenu",     "BatteryStatus",     "BatteryLow",     "BatteryCritical",   "DeviceReady",
  "Pause",       "RenderError",     "JavascriptError",   "Resume",         "Resize",            "Message",
  "Online",      "Offline",         "BackButton",        "VolumeUpButton", "VolumeDownButton",  "OrientationChange",
  "KeyUp",       "KeyDown",         "Click",             "DblClick",       "MouseUp",           "MouseDown",
  "MouseMove",   "ViewChange",      "Instanced",         "Created",        "Mounted",           "SwipeRight",
  "SwipeLeft",   "SidebarItemClick", "SidebarHeaderClick", "ColorSchemeChange",
};

QByteArray EventElement(const char* Name)
{
  return QByteArray(Name) + "Event";
}

// The text of a string list: every item followed by CR LF.
QString ListText(const QStringList& List)
{
  QString Text;
  for (const QString& Item : List)
    Text += Item + CRLF;
  return Text;
}

// The items of a list text: one per line; a final line break ends the last
// item rather than starting an empty one.
QStringList ListFromText(const QString& Text)
{
  if (Text.isEmpty())
    return {};
  QStringList Items = Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (Items.last().isEmpty())
    Items.removeLast();
  return Items;
}

// The child elements Name of Parent, in document order.
std::vector<pugi::xml_node> Children(const pugi::xml_node& Parent, const char* Name)
{
  std::vector<pugi::xml_node> Result;
  for (pugi::xml_node Child = Parent.child(Name); Child; Child = Child.next_sibling(Name))
    Result.push_back(Child);
  return Result;
}

struct TViewKind
{
  const char* Group;   // "Views"
  const char* Element; // "View"
  const char* DefaultName; // "view%d"
  const char* Label;   // "Loading views..."
  bool IsFrame;
  bool IsDialog;
};

const TViewKind ViewKinds[] = {
  {"Views", "View", "view%d", "Loading views...", false, false},
  {"Dialogs", "Dialog", "dialog%d", "Loading dialogs...", false, true},
  {"Frames", "Frame", "frame%d", "Loading frames...", true, false},
};

// The word the compiler names a kind with.
QString KindWord(const TViewKind& Kind)
{
  return Kind.IsFrame ? QStringLiteral("frame") : Kind.IsDialog ? QStringLiteral("dialog") : QStringLiteral("view");
}

bool IsKind(const TViewDocument& View, const TViewKind& Kind)
{
  return View.IsFrame() == Kind.IsFrame && View.IsDialog() == Kind.IsDialog;
}

// The documents of that kind, in the order of the list: the order the
// project file lists them in.
QList<const TViewDocument*> DocumentsOfKind(const TObjectList<TViewDocument>& Views, const TViewKind& Kind)
{
  QList<const TViewDocument*> Documents;
  for (const auto& View : Views)
    if (IsKind(*View, Kind))
      Documents.append(View.get());
  return Documents;
}

QString ListedViewName(const pugi::xml_node& Element, const TViewKind& Kind, int Position)
{
  return X::ReadAttribute(Element, "Name", Format(QLatin1String(Kind.DefaultName), {Position}));
}

} // namespace

// ---- Writing ---------------------------------------------------------------------

void TAppModule::WriteApp(pugi::xml_node& App) const
{
  X::WriteText(App, "ID", ID);
  X::WriteText(App, "Name", FAppName);
  X::WriteText(App, "ShortName", ShortName);
  X::WriteText(App, "Version", Version);
  X::WriteTextIfNotEmpty(App, "Icon", Icon);
  X::WriteInteger(App, "Width", FWidth);
  X::WriteInteger(App, "Height", FHeight);
  X::WriteIntegerIfNot(App, "MaxWidth", MaxWidth, -1);
  X::WriteIntegerIfNot(App, "MaxHeight", MaxHeight, -1);
  X::WriteBooleanIfNot(App, "Scale", Scale, true);
  X::WriteTextIfNot(App, "Theme", Theme.Value(), QStringLiteral("Default"));
  X::WriteTextIfNot(App, "ThemeColor", ThemeColor.Value(), QStringLiteral("light"));
  X::WriteTextIfNotEmpty(App, "Themes", Themes);
  X::WriteText(App, "Description", Description);
  X::WriteText(App, "AuthorName", AuthorName);
  X::WriteText(App, "AuthorUrl", AuthorUrl);
  X::WriteText(App, "AuthorEmail", AuthorEmail);
  X::WriteTextIfNot(App, "LanguageCode", Language, QStringLiteral("en"));
  X::WriteTextIfNot(App, "LanguageName", LanguageName, QStringLiteral("English"));
  X::WriteTextIfNot(App, "TextDirection", TextDirection.Value(), QStringLiteral("ltr"));
  X::WriteDateTime(App, "Created", CreatedDate);
  X::WriteIntegerIfNot(App, "BuildNumber", BuildNumber, 0);
  X::WriteBooleanIfNot(App, "AutoBuildNumber", AutoincrementBuild, false);
  X::WriteTextIfNotEmpty(App, "BeforeBuild", BeforeBuildExec);
  X::WriteTextIfNotEmpty(App, "AfterBuild", AfterBuildExec);
  X::WriteCDataIfNotEmpty(App, "Style", Style);

  pugi::xml_node Sidebar = X::AddElement(App, "Sidebar");
  X::WriteTextIfNotEmpty(Sidebar, "Header", SidebarHeader);
  X::WriteTextIfNot(Sidebar, "Kind", SidebarHeaderKind.Value(), QStringLiteral("none"));
  X::WriteTextIfNot(Sidebar, "Align", SidebarHeaderAlign.Value(), QStringLiteral("left"));
  X::WriteTextIfNot(Sidebar, "Direction", SidebarDirection.Value(), QStringLiteral("left"));
  X::WriteTextIfNotEmpty(Sidebar, "Image", SidebarImageUrl);
  if (SidebarItems != QLatin1String("[]"))
    X::WriteCDataIfNotEmpty(Sidebar, "Items", SidebarItems);
  pugi::xml_node SidebarLanguagesElement = X::AddElement(Sidebar, "Languages");
  SidebarLanguages.SaveToXML(SidebarLanguagesElement);

  X::WriteTextIfNotEmpty(App, "NormalStyle", NormalStyle.GetAsString());
  X::WriteTextIfNotEmpty(App, "HoverStyle", HoverStyle.GetAsString());
  X::WriteTextIfNotEmpty(App, "FocusStyle", FocusStyle.GetAsString());

  pugi::xml_node Events = X::AddElement(App, "Events");
  for (const char* Name : EventsWriteOrder)
    for (const TEventInfo& Event : AppEvents())
      if (std::strcmp(Event.Name, Name) == 0) {
        X::WriteCDataIfNotEmpty(Events, EventElement(Name).constData(), this->*Event.Member);
        break;
      }

  pugi::xml_node TranslationsElement = X::AddElement(App, "Translations");
  Translations.SaveToXML(TranslationsElement);

  pugi::xml_node Metadata = X::AddElement(App, "Metadata");
  X::WriteBooleanIfNot(Metadata, "Info", IncludeAppInfoMetaTags, true);
  X::WriteCDataIfNotEmpty(Metadata, "Custom", Metatags);

  WebappOptions.SaveToXML(App);
  ProWebAppOptions.SaveToXML(App);
  WebExtOptions.SaveToXML(App);

  pugi::xml_node Functions = X::AddElement(App, "Functions");
  SaveFunctionsToXML(AppFunctions, Functions);
  pugi::xml_node Resources = X::AddElement(App, "Resources");
  SaveResourcesToXML(AppResources, Resources);

  CapacitorOptions.SaveToXML(App);
  CordovaOptions.SaveToXML(App);

  for (const TViewKind& Kind : ViewKinds) {
    pugi::xml_node Group = X::AddElement(App, Kind.Group);
    for (const TViewDocument* View : DocumentsOfKind(FViewsList, Kind)) {
      pugi::xml_node Element = X::AddElement(Group, Kind.Element);
      X::WriteAttribute(Element, "Name", View->Name());
    }
  }

  X::WriteCDataIfNotEmpty(App, "Plugins", ListText(IncludedAppPlugins));

  pugi::xml_node Files = X::AddElement(App, "Files");
  pugi::xml_node Styles = X::AddElement(Files, "Styles");
  for (const Shared::TAppStylesheetDefinition& Sheet : StyleFiles) {
    pugi::xml_node File = X::AddElement(Styles, "File");
    X::WriteAttribute(File, "Path", Sheet.Path);
    X::WriteAttribute(File, "Query", Sheet.Query);
  }
  pugi::xml_node Scripts = X::AddElement(Files, "Scripts");
  for (const Shared::TAppJavaScriptDefinition& Script : ScriptFiles) {
    pugi::xml_node File = X::AddElement(Scripts, "File");
    X::WriteAttribute(File, "Path", Script.Path);
    X::WriteAttribute(File, "Type", Script.TypeAttr);
    X::WriteAttribute(File, "Query", Script.Query);
  }
  const std::pair<const char*, const QStringList*> PathGroups[] = {
    {"Folders", &FoldersPaths}, {"Images", &ImagesFiles}, {"Others", &OthersFiles}};
  for (const auto& [GroupName, List] : PathGroups) {
    pugi::xml_node Group = X::AddElement(Files, GroupName);
    for (const QString& Path : *List) {
      pugi::xml_node File = X::AddElement(Group, "File");
      X::WriteAttribute(File, "Path", Path);
    }
  }

  pugi::xml_node Generator = X::AddElement(App, "Generator");
  X::WriteText(Generator, "Name", QLatin1String(AppMaker::Name));
  X::WriteText(Generator, "Version", QStringLiteral(VANTARO_VERSION));
  X::WriteText(Generator, "Website", QLatin1String(AppMaker::WebAddress));
  X::WriteText(Generator, "Orders", QLatin1String(AppMaker::StoreAddress));
  X::WriteText(Generator, "Email", QLatin1String(AppMaker::Email));
  X::WriteText(Generator, "Copyright",
               Format(QStringLiteral("Copyright (c) %d Quorvel. All rights reserved."), {QDate::currentDate().year()}));
}

QByteArray TAppModule::BuildXml(qint64* Dropped) const
{
  pugi::xml_document Doc;
  pugi::xml_node Root = X::NewDocument(Doc, "Vantaro");
  pugi::xml_node App = X::AddElement(Root, "App");
  WriteApp(App);
  FComments.Restore(Doc);
  return X::SaveToBytes(Doc, Dropped);
}

TSavePlan TAppModule::PlanSave(const QString& FilePath)
{
  TBusyGuard Busy(Prompts());
  if (OnBeforeSave)
    OnBeforeSave(this);
  // The project file lists every view: one whose file cannot be written
  // (no views folder yet, or a name that cannot name a file) would make a
  // project that does not open again, and clearing its modified flag would
  // hide the loss. Checked before anything is written.
  for (const auto& View : FViewsList) {
    if (!View->FilePath().isEmpty())
      continue;
    if (ProjectViewsDirPath().isEmpty())
      throw Shared::EFileError(
        Format(Translate(QStringLiteral("The app \"%s\" cannot be written to \"%s\": it has no project folder for its "
                                        "view files yet. Save it with Save or Save as first.")),
               {FAppName, FilePath}));
    throw Shared::EFileError(
      Format(Translate(QStringLiteral("\"%s\" is not a valid view name: it cannot name a view file.")), {View->Name()}));
  }
  // The view file of every changed document, and of every document whose
  // file is gone (deleted by another program): the project file lists
  // them all, and a listed view without its file stops the compiler.
  // Unchanged documents keep their files as they are, unless the project
  // file loses a name (a rename, a removal) that the file names as it is
  // on disk: another program may have made it name that document since
  // it was read, and left so, the project would no longer compile.
  bool NamesGone = false;
  for (const QString& Listed : std::as_const(FListedViewNames))
    NamesGone = NamesGone || !ViewExists(Listed);
  TSavePlan Plan(FilePath);
  for (const TViewKind& Kind : ViewKinds)
    for (const TViewDocument* View : DocumentsOfKind(FViewsList, Kind)) {
      const QFileInfo File(View->FilePath());
      const bool OnDisk = File.exists() || File.isSymLink();
      const QString Lost = NamesGone && OnDisk ? LostReference(View->FilePath()) : QString();
      if (!View->IsModified && OnDisk && Lost.isEmpty())
        continue;
      qint64 Dropped = 0;
      const QByteArray Bytes = View->SaveToBytes(&Dropped);
      const QString Why =
        Lost.isEmpty()
          ? QString()
          : Format(Translate(QStringLiteral("As it is there, the file names \"%s\", which the app no longer has: "
                                            "left so, the app would not compile, so if you answer No, nothing of "
                                            "the app is saved.")),
                   {Lost});
      Plan.Add(View->FilePath(), Bytes, Dropped, !FListedViewNames.contains(View->Name()) || !Lost.isEmpty(), Why);
    }
  qint64 Dropped = 0;
  const QByteArray Bytes = BuildXml(&Dropped);
  Plan.Add(FilePath, Bytes, Dropped);
  return Plan;
}

QString TAppModule::GetXml() const
{
  QByteArray Bytes = BuildXml();
  if (Bytes.startsWith("\xEF\xBB\xBF"))
    Bytes.remove(0, 3);
  return QString::fromUtf8(Bytes);
}

// ---- Reading ---------------------------------------------------------------------

void TAppModule::ReadApp(const pugi::xml_node& App, ILoadProgress* Progress, bool& Cancelled)
{
  Cancelled = false;
  ID = X::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro"));
  FAppName = X::ReadText(App, "Name", QStringLiteral("New app"));
  ShortName = X::ReadText(App, "ShortName", FAppName);
  Version = X::ReadText(App, "Version", QStringLiteral("1.0.0"));
  Icon = X::ReadText(App, "Icon");
  // No view exists yet: the size needs no designer to follow it.
  FWidth = X::ReadInteger(App, "Width", 320);
  FHeight = X::ReadInteger(App, "Height", 480);
  MaxWidth = X::ReadInteger(App, "MaxWidth", -1);
  MaxHeight = X::ReadInteger(App, "MaxHeight", -1);
  Scale = X::ReadBoolean(App, "Scale", true);
  Theme.SetValue(X::ReadText(App, "Theme", QStringLiteral("Default")));
  ThemeColor.SetValue(X::ReadText(App, "ThemeColor", QStringLiteral("light")));
  Themes = X::ReadText(App, "Themes");
  Description = X::ReadText(App, "Description", QStringLiteral("Another Quorvel Vantaro app"));
  AuthorName = X::ReadText(App, "AuthorName", QStringLiteral("Vantaro"));
  AuthorUrl = X::ReadText(App, "AuthorUrl", QLatin1String(AppMaker::WebAddress));
  AuthorEmail = X::ReadText(App, "AuthorEmail", QLatin1String(AppMaker::Email));
  Language = X::ReadText(App, "LanguageCode", QStringLiteral("en"));
  LanguageName = X::ReadText(App, "LanguageName", QStringLiteral("English"));
  TextDirection.SetValue(X::ReadText(App, "TextDirection", QStringLiteral("ltr")));
  CreatedDate = X::ReadDateTime(App, "Created", QDateTime::currentDateTime());
  BuildNumber = X::ReadInteger(App, "BuildNumber", 0);
  AutoincrementBuild = X::ReadBoolean(App, "AutoBuildNumber", false);
  BeforeBuildExec = X::ReadText(App, "BeforeBuild");
  AfterBuildExec = X::ReadText(App, "AfterBuild");
  Style = X::ReadCData(App, "Style");
  NormalStyle.SetFromString(X::ReadText(App, "NormalStyle"));
  HoverStyle.SetFromString(X::ReadText(App, "HoverStyle"));
  FocusStyle.SetFromString(X::ReadText(App, "FocusStyle"));
  if (OnCaptionsChange)
    OnCaptionsChange(this);

  // The translation languages first: the sidebar and resource languages
  // keep only the codes found among them.
  Translations.LoadFromXML(App.child("Translations"));

  const pugi::xml_node Sidebar = App.child("Sidebar");
  SidebarHeader = X::ReadText(Sidebar, "Header");
  SidebarHeaderKind.SetValue(X::ReadText(Sidebar, "Kind", QStringLiteral("none")));
  SidebarHeaderAlign.SetValue(X::ReadText(Sidebar, "Align", QStringLiteral("left")));
  SidebarDirection.SetValue(X::ReadText(Sidebar, "Direction", QStringLiteral("left")));
  SidebarImageUrl = X::ReadText(Sidebar, "Image");
  SidebarItems = X::ReadCData(Sidebar, "Items");
  SidebarLanguages.LoadFromXML(Sidebar.child("Languages"), Translations);

  const pugi::xml_node Metadata = App.child("Metadata");
  IncludeAppInfoMetaTags = X::ReadBoolean(Metadata, "Info", true);
  Metatags = X::ReadCData(Metadata, "Custom");

  IncludedAppPlugins = ListFromText(X::ReadCData(App, "Plugins"));

  CapacitorOptions.LoadFromXML(App);
  CordovaOptions.LoadFromXML(App);
  WebappOptions.LoadFromXML(App);
  ProWebAppOptions.LoadFromXML(App);
  WebExtOptions.LoadFromXML(App);

  if (Progress)
    Progress->SetCaption(Format(Translate(QStringLiteral("Open %s")), {FAppName}));

  const pugi::xml_node Events = App.child("Events");
  for (const TEventInfo& Event : AppEvents())
    this->*Event.Member = X::ReadCData(Events, EventElement(Event.Name).constData());

  const pugi::xml_node Files = App.child("Files");
  StyleFiles.clear();
  for (const pugi::xml_node& File : Children(Files.child("Styles"), "File")) {
    Shared::TAppStylesheetDefinition Sheet;
    Sheet.Path = X::ReadAttribute(File, "Path");
    Sheet.Query = X::ReadAttribute(File, "Query");
    if (!Sheet.Path.isEmpty())
      StyleFiles.append(Sheet);
  }
  ScriptFiles.clear();
  for (const pugi::xml_node& File : Children(Files.child("Scripts"), "File")) {
    Shared::TAppJavaScriptDefinition Script;
    Script.Path = X::ReadAttribute(File, "Path");
    Script.TypeAttr = X::ReadAttribute(File, "Type");
    Script.Query = X::ReadAttribute(File, "Query");
    if (!Script.Path.isEmpty())
      ScriptFiles.append(Script);
  }
  const std::pair<const char*, QStringList*> PathGroups[] = {
    {"Folders", &FoldersPaths}, {"Images", &ImagesFiles}, {"Others", &OthersFiles}};
  for (const auto& [GroupName, List] : PathGroups) {
    List->clear();
    for (const pugi::xml_node& File : Children(Files.child(GroupName), "File")) {
      const QString Path = X::ReadAttribute(File, "Path");
      if (!Path.isEmpty())
        List->append(Path);
    }
  }

  LoadFunctionsFromXML(AppFunctions, Children(App.child("Functions"), "Function"));
  LoadResourcesFromXML(AppResources, Children(App.child("Resources"), "Resource"), Translations);

  Cancelled = !LoadViews(App, Progress);
}

bool TAppModule::LoadViews(const pugi::xml_node& App, ILoadProgress* Progress)
{
  std::vector<pugi::xml_node> Lists[3];
  QStringList Listed; // every name the project file lists, of all kinds
  int Total = 0;
  for (int K = 0; K < 3; ++K) {
    Lists[K] = Children(App.child(ViewKinds[K].Group), ViewKinds[K].Element);
    Total += int(Lists[K].size());
    for (size_t I = 0; I < Lists[K].size(); ++I)
      Listed.append(ListedViewName(Lists[K][I], ViewKinds[K], int(I) + 1));
  }
  if (Progress && Total > 3) {
    Progress->SetMaximum(Total);
    Progress->ShowProgress();
  }

  for (int K = 0; K < 3; ++K) {
    const TViewKind& Kind = ViewKinds[K];
    const int Count = int(Lists[K].size());
    if (Progress)
      Progress->SetProgressLabel(Translate(QLatin1String(Kind.Label)));
    for (int I = 0; I < Count; ++I) {
      const int Position = I + 1;
      if (Progress) {
        Progress->StepIt();
        if (Kind.IsFrame)
          Progress->SetPositionLabel(Format(QStringLiteral("%d/%d"), {Position, Count}));
      }
      const QString Name = ListedViewName(Lists[K][size_t(I)], Kind, Position);
      if (Progress)
        Progress->SetPositionLabel(Format(QStringLiteral("%s - %d / %d"), {Name, Position, Count}));
      // Names are unique across all kinds: a second document of a name is
      // left out.
      if (ViewExists(Name))
        continue;
      if (Progress && Progress->Cancelled())
        return false;
      auto View = std::make_unique<TViewDocument>(Name, FWidth, FHeight, Kind.IsFrame, Kind.IsDialog);
      View->AppModuleRef = this;
      QByteArray ViewBytes;
      View->LoadFromXML(true, &ViewBytes);
      FStamps.Record(ProjectViewsDirPath() + Name + QLatin1String(".xml"), ViewBytes);
      FFileReferences.insert(ProjectViewsDirPath() + Name + QLatin1String(".xml"), TUnitReferences::Targets(*View));
      if (View->Name() != Name) {
        // The document takes the name its view file stores. Two documents
        // of one name would be saved into one file, the other one's file
        // left behind; a name the project lists for another view would push
        // that view out of the load. Either way the project is damaged.
        if (ViewExists(View->Name()) || Listed.contains(View->Name()))
          throw Shared::EXmlError(
            Format(Translate(QStringLiteral("The view file \"%s\" names its view \"%s\", a name the app project gives "
                                            "to another view.")),
                   {QString(ProjectViewsDirPath() + Name + QLatin1String(".xml")), View->Name()}));
        // Its file goes by the new name from the next save on: until then
        // the project file would list a name that has no file.
        View->IsModified = true;
      }
      TViewDocument* Added = FViewsList.Add(std::move(View));
      if (OnViewAdd)
        OnViewAdd(this, Added);
      if (Progress)
        Progress->ProcessMessages();
    }
  }
  if (Progress && Progress->Cancelled())
    return false;

  if (Progress)
    Progress->ProcessMessages();
  if (FViewsList.IsEmpty()) {
    CreateNewView(false, false);
  } else {
    FCurrentView = FViewsList.First();
    if (OnCurrentViewChange)
      OnCurrentViewChange(this, FCurrentView, false);
  }
  NotifyViewsListChange();
  return true;
}

bool TAppModule::LoadFromFile(const QString& FilePath, ILoadProgress* Progress)
{
  // Everything that can refuse the file is checked before the first folder
  // is created or the first member changes: a foreign or damaged file must
  // not turn into a project that a later save writes over.
  QByteArray Bytes;
  QString Reason;
  if (!Shared::TSysUtils::ReadRegularFile(FilePath, Shared::TSysUtils::MaxProjectFileSize, Bytes, Reason))
    throw Shared::EFileError(Format(Translate(QStringLiteral("The app project file \"%s\" cannot be read. %s")),
                                    {FilePath, Reason}));

  pugi::xml_document Doc;
  QString Error;
  if (!X::LoadFromBytes(Doc, Bytes, &Error))
    throw Shared::EXmlError(Format(
      Translate(QStringLiteral("The app project file \"%s\" is damaged and cannot be opened: %s")), {FilePath, Error}));
  const pugi::xml_node Root = Doc.document_element();
  if (std::strcmp(Root.name(), "Vantaro") != 0)
    throw Shared::EXmlError(
      Format(Translate(QStringLiteral("The file \"%s\" is not an app project: its root element is \"%s\", not \"Vantaro\".")),
             {FilePath, X::ToQString(Root.name())}));
  const pugi::xml_node App = Root.child("App");
  if (!App)
    throw Shared::EXmlError(
      Format(Translate(QStringLiteral("The file \"%s\" is not an app project: it has no \"App\" element.")), {FilePath}));
  // A name listed under two kinds has one view file: only one of them could
  // be opened, and the next save would write the project without the other.
  QHash<QString, const TViewKind*> KindOfName;
  for (const TViewKind& Kind : ViewKinds) {
    const std::vector<pugi::xml_node> Elements = Children(App.child(Kind.Group), Kind.Element);
    for (size_t I = 0; I < Elements.size(); ++I) {
      const QString Name = ListedViewName(Elements[I], Kind, int(I) + 1);
      if (!TViewDocument::IsValidFileName(Name))
        throw Shared::EXmlError(Format(
          Translate(QStringLiteral("The app project file \"%s\" lists the view name \"%s\", which cannot name a view file.")),
          {FilePath, Name}));
      const TViewKind* Earlier = KindOfName.value(Name, nullptr);
      if (Earlier && Earlier != &Kind)
        throw Shared::EXmlError(Format(
          Translate(QStringLiteral("The app project file \"%s\" lists \"%s\" both as a %s and as a %s: views, dialogs "
                                   "and frames need names of their own.")),
          {FilePath, Name, Translate(KindWord(*Earlier)), Translate(KindWord(Kind))}));
      KindOfName.insert(Name, &Kind);
    }
  }

  if (!ResolveAppLocation(FilePath))
    return false;

  try {
    bool Cancelled = false;
    ReadApp(App, Progress, Cancelled);
    if (Cancelled) {
      FFolder.Clear();
      FStamps.Clear();
      FFileReferences.clear();
      return false;
    }
  } catch (...) {
    FFolder.Clear();
    FStamps.Clear();
    FFileReferences.clear();
    throw;
  }
  FStamps.Record(this->FilePath(), Bytes);
  FComments.Collect(Doc);
  // As the documents are named: a view file that names its view anew
  // (a free name) leaves the file it came from, which the project file
  // listed, as it is.
  FListedViewNames.clear();
  for (const auto& View : FViewsList)
    FListedViewNames.insert(View->Name());
  return true;
}

} // namespace Vantaro::Designtime
