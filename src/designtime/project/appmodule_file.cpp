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

namespace {
namespace OWN {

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
  return X::ReadAttribute(Element, "Name", Shared::Format(QLatin1String(Kind.DefaultName), {Position}));
}

} // namespace OWN
} // namespace

// ---- Writing ---------------------------------------------------------------------

void TAppModule::WriteApp(pugi::xml_node& App) const
{
  OWN::X::WriteText(App, "ID", ID);
  OWN::X::WriteText(App, "Name", FAppName);
  OWN::X::WriteText(App, "ShortName", ShortName);
  OWN::X::WriteText(App, "Version", Version);
  OWN::X::WriteTextIfNotEmpty(App, "Icon", Icon);
  OWN::X::WriteInteger(App, "Width", FWidth);
  OWN::X::WriteInteger(App, "Height", FHeight);
  OWN::X::WriteIntegerIfNot(App, "MaxWidth", MaxWidth, -1);
  OWN::X::WriteIntegerIfNot(App, "MaxHeight", MaxHeight, -1);
  OWN::X::WriteBooleanIfNot(App, "Scale", Scale, true);
  OWN::X::WriteTextIfNot(App, "Theme", Theme.Value(), QStringLiteral("Default"));
  OWN::X::WriteTextIfNot(App, "ThemeColor", ThemeColor.Value(), QStringLiteral("light"));
  OWN::X::WriteTextIfNotEmpty(App, "Themes", Themes);
  OWN::X::WriteText(App, "Description", Description);
  OWN::X::WriteText(App, "AuthorName", AuthorName);
  OWN::X::WriteText(App, "AuthorUrl", AuthorUrl);
  OWN::X::WriteText(App, "AuthorEmail", AuthorEmail);
  OWN::X::WriteTextIfNot(App, "LanguageCode", Language, QStringLiteral("en"));
  OWN::X::WriteTextIfNot(App, "LanguageName", LanguageName, QStringLiteral("English"));
  OWN::X::WriteTextIfNot(App, "TextDirection", TextDirection.Value(), QStringLiteral("ltr"));
  OWN::X::WriteDateTime(App, "Created", CreatedDate);
  OWN::X::WriteIntegerIfNot(App, "BuildNumber", BuildNumber, 0);
  OWN::X::WriteBooleanIfNot(App, "AutoBuildNumber", AutoincrementBuild, false);
  OWN::X::WriteTextIfNotEmpty(App, "BeforeBuild", BeforeBuildExec);
  OWN::X::WriteTextIfNotEmpty(App, "AfterBuild", AfterBuildExec);
  OWN::X::WriteCDataIfNotEmpty(App, "Style", Style);

  pugi::xml_node Sidebar = OWN::X::AddElement(App, "Sidebar");
  OWN::X::WriteTextIfNotEmpty(Sidebar, "Header", SidebarHeader);
  OWN::X::WriteTextIfNot(Sidebar, "Kind", SidebarHeaderKind.Value(), QStringLiteral("none"));
  OWN::X::WriteTextIfNot(Sidebar, "Align", SidebarHeaderAlign.Value(), QStringLiteral("left"));
  OWN::X::WriteTextIfNot(Sidebar, "Direction", SidebarDirection.Value(), QStringLiteral("left"));
  OWN::X::WriteTextIfNotEmpty(Sidebar, "Image", SidebarImageUrl);
  if (SidebarItems != QLatin1String("[]"))
    OWN::X::WriteCDataIfNotEmpty(Sidebar, "Items", SidebarItems);
  pugi::xml_node SidebarLanguagesElement = OWN::X::AddElement(Sidebar, "Languages");
  SidebarLanguages.SaveToXML(SidebarLanguagesElement);

  OWN::X::WriteTextIfNotEmpty(App, "NormalStyle", NormalStyle.GetAsString());
  OWN::X::WriteTextIfNotEmpty(App, "HoverStyle", HoverStyle.GetAsString());
  OWN::X::WriteTextIfNotEmpty(App, "FocusStyle", FocusStyle.GetAsString());

  pugi::xml_node Events = OWN::X::AddElement(App, "Events");
  for (const char* Name : OWN::EventsWriteOrder)
    for (const TEventInfo& Event : AppEvents())
      if (std::strcmp(Event.Name, Name) == 0) {
        OWN::X::WriteCDataIfNotEmpty(Events, OWN::EventElement(Name).constData(), this->*Event.Member);
        break;
      }

  pugi::xml_node TranslationsElement = OWN::X::AddElement(App, "Translations");
  Translations.SaveToXML(TranslationsElement);

  pugi::xml_node Metadata = OWN::X::AddElement(App, "Metadata");
  OWN::X::WriteBooleanIfNot(Metadata, "Info", IncludeAppInfoMetaTags, true);
  OWN::X::WriteCDataIfNotEmpty(Metadata, "Custom", Metatags);

  WebappOptions.SaveToXML(App);
  ProWebAppOptions.SaveToXML(App);
  WebExtOptions.SaveToXML(App);

  pugi::xml_node Functions = OWN::X::AddElement(App, "Functions");
  SaveFunctionsToXML(AppFunctions, Functions);
  pugi::xml_node Resources = OWN::X::AddElement(App, "Resources");
  SaveResourcesToXML(AppResources, Resources);

  CapacitorOptions.SaveToXML(App);
  CordovaOptions.SaveToXML(App);

  for (const OWN::TViewKind& Kind : OWN::ViewKinds) {
    pugi::xml_node Group = OWN::X::AddElement(App, Kind.Group);
    for (const TViewDocument* View : OWN::DocumentsOfKind(FViewsList, Kind)) {
      pugi::xml_node Element = OWN::X::AddElement(Group, Kind.Element);
      OWN::X::WriteAttribute(Element, "Name", View->Name());
    }
  }

  OWN::X::WriteCDataIfNotEmpty(App, "Plugins", OWN::ListText(IncludedAppPlugins));

  pugi::xml_node Files = OWN::X::AddElement(App, "Files");
  pugi::xml_node Styles = OWN::X::AddElement(Files, "Styles");
  for (const Shared::TAppStylesheetDefinition& Sheet : StyleFiles) {
    pugi::xml_node File = OWN::X::AddElement(Styles, "File");
    OWN::X::WriteAttribute(File, "Path", Sheet.Path);
    OWN::X::WriteAttribute(File, "Query", Sheet.Query);
  }
  pugi::xml_node Scripts = OWN::X::AddElement(Files, "Scripts");
  for (const Shared::TAppJavaScriptDefinition& Script : ScriptFiles) {
    pugi::xml_node File = OWN::X::AddElement(Scripts, "File");
    OWN::X::WriteAttribute(File, "Path", Script.Path);
    OWN::X::WriteAttribute(File, "Type", Script.TypeAttr);
    OWN::X::WriteAttribute(File, "Query", Script.Query);
  }
  const std::pair<const char*, const QStringList*> PathGroups[] = {
    {"Folders", &FoldersPaths}, {"Images", &ImagesFiles}, {"Others", &OthersFiles}};
  for (const auto& [GroupName, List] : PathGroups) {
    pugi::xml_node Group = OWN::X::AddElement(Files, GroupName);
    for (const QString& Path : *List) {
      pugi::xml_node File = OWN::X::AddElement(Group, "File");
      OWN::X::WriteAttribute(File, "Path", Path);
    }
  }

  pugi::xml_node Generator = OWN::X::AddElement(App, "Generator");
  OWN::X::WriteText(Generator, "Name", QLatin1String(AppMaker::Name));
  OWN::X::WriteText(Generator, "Version", QStringLiteral(VANTARO_VERSION));
  OWN::X::WriteText(Generator, "Website", QLatin1String(AppMaker::WebAddress));
  OWN::X::WriteText(Generator, "Orders", QLatin1String(AppMaker::StoreAddress));
  OWN::X::WriteText(Generator, "Email", QLatin1String(AppMaker::Email));
  OWN::X::WriteText(Generator, "Copyright",
               Shared::Format(QStringLiteral("Copyright (c) %d Quorvel. All rights reserved."), {QDate::currentDate().year()}));
}

QByteArray TAppModule::BuildXml(qint64* Dropped) const
{
  pugi::xml_document Doc;
  pugi::xml_node Root = OWN::X::NewDocument(Doc, "Vantaro");
  pugi::xml_node App = OWN::X::AddElement(Root, "App");
  WriteApp(App);
  FComments.Restore(Doc);
  return OWN::X::SaveToBytes(Doc, Dropped);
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
        Shared::Format(Shared::Translate(QStringLiteral("The app \"%s\" cannot be written to \"%s\": it has no project folder for its "
                                        "view files yet. Save it with Save or Save as first.")),
               {FAppName, FilePath}));
    throw Shared::EFileError(
      Shared::Format(Shared::Translate(QStringLiteral("\"%s\" is not a valid view name: it cannot name a view file.")), {View->Name()}));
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
  for (const OWN::TViewKind& Kind : OWN::ViewKinds)
    for (const TViewDocument* View : OWN::DocumentsOfKind(FViewsList, Kind)) {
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
          : Shared::Format(Shared::Translate(QStringLiteral("As it is there, the file names \"%s\", which the app no longer has: "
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
  ID = OWN::X::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro"));
  FAppName = OWN::X::ReadText(App, "Name", QStringLiteral("New app"));
  ShortName = OWN::X::ReadText(App, "ShortName", FAppName);
  Version = OWN::X::ReadText(App, "Version", QStringLiteral("1.0.0"));
  Icon = OWN::X::ReadText(App, "Icon");
  // No view exists yet: the size needs no designer to follow it.
  FWidth = OWN::X::ReadInteger(App, "Width", 320);
  FHeight = OWN::X::ReadInteger(App, "Height", 480);
  MaxWidth = OWN::X::ReadInteger(App, "MaxWidth", -1);
  MaxHeight = OWN::X::ReadInteger(App, "MaxHeight", -1);
  Scale = OWN::X::ReadBoolean(App, "Scale", true);
  Theme.SetValue(OWN::X::ReadText(App, "Theme", QStringLiteral("Default")));
  ThemeColor.SetValue(OWN::X::ReadText(App, "ThemeColor", QStringLiteral("light")));
  Themes = OWN::X::ReadText(App, "Themes");
  Description = OWN::X::ReadText(App, "Description", QStringLiteral("Another Quorvel Vantaro app"));
  AuthorName = OWN::X::ReadText(App, "AuthorName", QStringLiteral("Vantaro"));
  AuthorUrl = OWN::X::ReadText(App, "AuthorUrl", QLatin1String(AppMaker::WebAddress));
  AuthorEmail = OWN::X::ReadText(App, "AuthorEmail", QLatin1String(AppMaker::Email));
  Language = OWN::X::ReadText(App, "LanguageCode", QStringLiteral("en"));
  LanguageName = OWN::X::ReadText(App, "LanguageName", QStringLiteral("English"));
  TextDirection.SetValue(OWN::X::ReadText(App, "TextDirection", QStringLiteral("ltr")));
  CreatedDate = OWN::X::ReadDateTime(App, "Created", QDateTime::currentDateTime());
  BuildNumber = OWN::X::ReadInteger(App, "BuildNumber", 0);
  AutoincrementBuild = OWN::X::ReadBoolean(App, "AutoBuildNumber", false);
  BeforeBuildExec = OWN::X::ReadText(App, "BeforeBuild");
  AfterBuildExec = OWN::X::ReadText(App, "AfterBuild");
  Style = OWN::X::ReadCData(App, "Style");
  NormalStyle.SetFromString(OWN::X::ReadText(App, "NormalStyle"));
  HoverStyle.SetFromString(OWN::X::ReadText(App, "HoverStyle"));
  FocusStyle.SetFromString(OWN::X::ReadText(App, "FocusStyle"));
  if (OnCaptionsChange)
    OnCaptionsChange(this);

  // The translation languages first: the sidebar and resource languages
  // keep only the codes found among them.
  Translations.LoadFromXML(App.child("Translations"));

  const pugi::xml_node Sidebar = App.child("Sidebar");
  SidebarHeader = OWN::X::ReadText(Sidebar, "Header");
  SidebarHeaderKind.SetValue(OWN::X::ReadText(Sidebar, "Kind", QStringLiteral("none")));
  SidebarHeaderAlign.SetValue(OWN::X::ReadText(Sidebar, "Align", QStringLiteral("left")));
  SidebarDirection.SetValue(OWN::X::ReadText(Sidebar, "Direction", QStringLiteral("left")));
  SidebarImageUrl = OWN::X::ReadText(Sidebar, "Image");
  SidebarItems = OWN::X::ReadCData(Sidebar, "Items");
  SidebarLanguages.LoadFromXML(Sidebar.child("Languages"), Translations);

  const pugi::xml_node Metadata = App.child("Metadata");
  IncludeAppInfoMetaTags = OWN::X::ReadBoolean(Metadata, "Info", true);
  Metatags = OWN::X::ReadCData(Metadata, "Custom");

  IncludedAppPlugins = OWN::ListFromText(OWN::X::ReadCData(App, "Plugins"));

  CapacitorOptions.LoadFromXML(App);
  CordovaOptions.LoadFromXML(App);
  WebappOptions.LoadFromXML(App);
  ProWebAppOptions.LoadFromXML(App);
  WebExtOptions.LoadFromXML(App);

  if (Progress)
    Progress->SetCaption(Shared::Format(Shared::Translate(QStringLiteral("Open %s")), {FAppName}));

  const pugi::xml_node Events = App.child("Events");
  for (const TEventInfo& Event : AppEvents())
    this->*Event.Member = OWN::X::ReadCData(Events, OWN::EventElement(Event.Name).constData());

  const pugi::xml_node Files = App.child("Files");
  StyleFiles.clear();
  for (const pugi::xml_node& File : OWN::Children(Files.child("Styles"), "File")) {
    Shared::TAppStylesheetDefinition Sheet;
    Sheet.Path = OWN::X::ReadAttribute(File, "Path");
    Sheet.Query = OWN::X::ReadAttribute(File, "Query");
    if (!Sheet.Path.isEmpty())
      StyleFiles.append(Sheet);
  }
  ScriptFiles.clear();
  for (const pugi::xml_node& File : OWN::Children(Files.child("Scripts"), "File")) {
    Shared::TAppJavaScriptDefinition Script;
    Script.Path = OWN::X::ReadAttribute(File, "Path");
    Script.TypeAttr = OWN::X::ReadAttribute(File, "Type");
    Script.Query = OWN::X::ReadAttribute(File, "Query");
    if (!Script.Path.isEmpty())
      ScriptFiles.append(Script);
  }
  const std::pair<const char*, QStringList*> PathGroups[] = {
    {"Folders", &FoldersPaths}, {"Images", &ImagesFiles}, {"Others", &OthersFiles}};
  for (const auto& [GroupName, List] : PathGroups) {
    List->clear();
    for (const pugi::xml_node& File : OWN::Children(Files.child(GroupName), "File")) {
      const QString Path = OWN::X::ReadAttribute(File, "Path");
      if (!Path.isEmpty())
        List->append(Path);
    }
  }

  LoadFunctionsFromXML(AppFunctions, OWN::Children(App.child("Functions"), "Function"));
  LoadResourcesFromXML(AppResources, OWN::Children(App.child("Resources"), "Resource"), Translations);

  Cancelled = !LoadViews(App, Progress);
}

bool TAppModule::LoadViews(const pugi::xml_node& App, ILoadProgress* Progress)
{
  std::vector<pugi::xml_node> Lists[3];
  QStringList Listed; // every name the project file lists, of all kinds
  int Total = 0;
  for (int K = 0; K < 3; ++K) {
    Lists[K] = OWN::Children(App.child(OWN::ViewKinds[K].Group), OWN::ViewKinds[K].Element);
    Total += int(Lists[K].size());
    for (size_t I = 0; I < Lists[K].size(); ++I)
      Listed.append(OWN::ListedViewName(Lists[K][I], OWN::ViewKinds[K], int(I) + 1));
  }
  if (Progress && Total > 3) {
    Progress->SetMaximum(Total);
    Progress->ShowProgress();
  }

  for (int K = 0; K < 3; ++K) {
    const OWN::TViewKind& Kind = OWN::ViewKinds[K];
    const int Count = int(Lists[K].size());
    if (Progress)
      Progress->SetProgressLabel(Shared::Translate(QLatin1String(Kind.Label)));
    for (int I = 0; I < Count; ++I) {
      const int Position = I + 1;
      if (Progress) {
        Progress->StepIt();
        if (Kind.IsFrame)
          Progress->SetPositionLabel(Shared::Format(QStringLiteral("%d/%d"), {Position, Count}));
      }
      const QString Name = OWN::ListedViewName(Lists[K][size_t(I)], Kind, Position);
      if (Progress)
        Progress->SetPositionLabel(Shared::Format(QStringLiteral("%s - %d / %d"), {Name, Position, Count}));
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
            Shared::Format(Shared::Translate(QStringLiteral("The view file \"%s\" names its view \"%s\", a name the app project gives "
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
    throw Shared::EFileError(Shared::Format(Shared::Translate(QStringLiteral("The app project file \"%s\" cannot be read. %s")),
                                    {FilePath, Reason}));

  pugi::xml_document Doc;
  QString Error;
  if (!OWN::X::LoadFromBytes(Doc, Bytes, &Error))
    throw Shared::EXmlError(Shared::Format(
      Shared::Translate(QStringLiteral("The app project file \"%s\" is damaged and cannot be opened: %s")), {FilePath, Error}));
  const pugi::xml_node Root = Doc.document_element();
  if (std::strcmp(Root.name(), "Vantaro") != 0)
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("The file \"%s\" is not an app project: its root element is \"%s\", not \"Vantaro\".")),
             {FilePath, OWN::X::ToQString(Root.name())}));
  const pugi::xml_node App = Root.child("App");
  if (!App)
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("The file \"%s\" is not an app project: it has no \"App\" element.")), {FilePath}));
  // A name listed under two kinds has one view file: only one of them could
  // be opened, and the next save would write the project without the other.
  QHash<QString, const OWN::TViewKind*> KindOfName;
  for (const OWN::TViewKind& Kind : OWN::ViewKinds) {
    const std::vector<pugi::xml_node> Elements = OWN::Children(App.child(Kind.Group), Kind.Element);
    for (size_t I = 0; I < Elements.size(); ++I) {
      const QString Name = OWN::ListedViewName(Elements[I], Kind, int(I) + 1);
      if (!TViewDocument::IsValidFileName(Name))
        throw Shared::EXmlError(Shared::Format(
          Shared::Translate(QStringLiteral("The app project file \"%s\" lists the view name \"%s\", which cannot name a view file.")),
          {FilePath, Name}));
      const OWN::TViewKind* Earlier = KindOfName.value(Name, nullptr);
      if (Earlier && Earlier != &Kind)
        throw Shared::EXmlError(Shared::Format(
          Shared::Translate(QStringLiteral("The app project file \"%s\" lists \"%s\" both as a %s and as a %s: views, dialogs "
                                   "and frames need names of their own.")),
          {FilePath, Name, Shared::Translate(OWN::KindWord(*Earlier)), Shared::Translate(OWN::KindWord(Kind))}));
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
  // Said before any edit: the views were read through a link no compile
  // reads through, and no save writes through it.
  if (const QString Problem = ViewsFolderProblem(); !Problem.isEmpty())
    Prompts().ShowWarning(Problem);
  return true;
}

} // namespace Vantaro::Designtime
