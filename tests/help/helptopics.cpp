/*
 * Works out which help pages and anchors the program can ask for, and what each control offers in
 * its property, event and style panels. Controls are created through the factory and made to fill
 * recording inspectors, so their tables come from the code that fills the real panels, while
 * several other tables are written out by hand. Requests sends these tables through THelpRouting
 * and then adds the links and topic names found in the source tree. Nothing is cached: each call
 * builds its lists anew, and Requests creates the controls a second time.
 */
#include "help/helptopics.h"

#include "designtime/controls/controlcreation.h"
#include "designtime/controls/controlinterfaces.h"
#include "designtime/controls/controlstyle.h"
#include "designtime/controls/stringsproperty.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/designer/designobjectcode.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "designtime/project/viewdocument.h"
#include "designtime/shell/optionspanel.h"
#include "shared/controltypes.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace Vantaro::Tests {

using namespace Designtime;

namespace {
namespace OWN {

// There is no default case, so a compiler can warn when a new kind is missing here. The empty
// string after the switch is reached only by a value without a case.
QString KindName(TPropertyKind Kind)
{
  switch (Kind) {
  case TPropertyKind::Text: return QStringLiteral("text");
  case TPropertyKind::Boolean: return QStringLiteral("boolean");
  case TPropertyKind::Integer: return QStringLiteral("integer");
  case TPropertyKind::ValueList: return QStringLiteral("list");
  case TPropertyKind::Event: return QStringLiteral("event");
  case TPropertyKind::Style: return QStringLiteral("style");
  case TPropertyKind::Object: return QStringLiteral("object");
  }
  return QString();
}

// Records what a control puts into the property panel: the rows of each
// category, matched as the panel matches them (letter case ignored,
// alphabetical order).
class TRecordingInspector : public IPropsInspector
{
public:
  // Grows with every call and is never cleared, so each control needs a recorder of its own.
  QList<THelpProperty> Rows;

  // Walks the published properties rather than Props. A name the object does not publish therefore
  // drops out silently, and the row takes the published spelling: Props of "text" and "missing" on
  // an object publishing "Text" gives one row, "Text".
  void AddInspectorProps(const QString& Category, TPublishedObject& Object, const QStringList& Props) override
  {
    QList<const TPropertyInfo*> matched;
    for (const TPropertyInfo* info : Object.PublishedProperties())
      if (Props.contains(info->Name, Qt::CaseInsensitive))
        matched.append(info);
    // Sorts within this call only, so the categories stay in the order in which the control adds
    // them.
    std::sort(matched.begin(), matched.end(),
              [](const TPropertyInfo* A, const TPropertyInfo* B) { return A->Name.compare(B->Name, Qt::CaseInsensitive) < 0; });
    for (const TPropertyInfo* info : matched) {
      THelpProperty row;
      row.Name = info->Name;
      row.TypeName = info->TypeName;
      row.Kind = KindName(info->Kind);
      row.InspectorCategory = Category;
      // The list is asked of the object itself, so it can differ between controls. A property
      // without a value list keeps Values empty.
      if (info->ValueList)
        row.Values = *info->ValueList(Object);
      Rows.append(row);
    }
  }
  // Grid rows are left out of the tables; the override only satisfies the interface.
  void AddGridRow(const TGridRow&) override {}
};

// Records the normal-state style categories.
class TRecordingStyleInspectors : public IStyleInspectors
{
public:
  QList<THelpStyleCategory> Categories;

  // Other states are dropped, so a category that a control adds once for each state is recorded
  // once. The lists of properties and declarations stay parallel: entries at the same index
  // describe the same style property.
  void AddStyleCategory(TStyleState State, const QString& Category, TControlStyle&, const QStringList& Props) override
  {
    if (State != TStyleState::Normal)
      return;
    THelpStyleCategory category;
    category.Name = Category;
    for (const QString& name : Props) {
      // A negative index means an unknown name. It is skipped, because at() must not be given an
      // index out of range. A category whose names are all unknown is still recorded, with empty
      // lists.
      const int index = TControlStyle::IndexOfProperty(name);
      if (index < 0)
        continue;
      category.Properties.append(QLatin1String(TControlStyle::Properties().at(index).Name));
      category.Declarations.append(QLatin1String(TControlStyle::Properties().at(index).Declaration));
    }
    Categories.append(category);
  }
};

// Cuts the first seven characters without comparing them, so "EventOnClick" gives "Click". The
// property name must therefore start with "EventOn"; any other name would lose its first letters.
QString EventName(const char* Property) { return QLatin1String(Property).mid(int(qstrlen("EventOn"))); }

// A routed page without a topic stands for the start page, so the request is recorded as
// index.html. The anchor is passed on unchanged.
void Add(QList<THelpRequest>& Requests, const THelpPage& Page, const QString& Asker)
{
  Requests.append({Page.Topic.isEmpty() ? QStringLiteral("index.html") : Page.Topic, Page.Anchor, Asker});
}

// For callers that already know the topic; unlike the overload above, it does not replace an empty
// one.
void Add(QList<THelpRequest>& Requests, const QString& Topic, const QString& Anchor, const QString& Asker)
{
  Requests.append({Topic, Anchor, Asker});
}

// The help links ("https://vt-help/<page>[#anchor]") and the help topics
// named in the files below Folder whose names match Filters.
void ScanFolder(QList<THelpRequest>& Requests, const QString& Folder, const QStringList& Filters)
{
  // The first capture is the page and the second the anchor with its "#", or an empty string when
  // the link has none. Only lower-case names match.
  static const QRegularExpression link(QStringLiteral("https://vt-help/([a-z0-9-]+\\.html)(#[a-z0-9-]+)?"));
  // The opening quote must stand directly before the prefix, so a page inside a full link is not
  // counted again here. Names with other prefixes, index.html among them, are not found by this
  // pattern.
  static const QRegularExpression topic(
    QStringLiteral("\"((?:app|control|dialog|ide|cli|runtime)-[a-z0-9-]+\\.html)\""));
  QDirIterator files(Folder, Filters, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    // A file that cannot be opened is passed over silently, so its requests are simply absent from
    // the result.
    if (!file.open(QIODevice::ReadOnly))
      continue;
    const QString text = QString::fromUtf8(file.readAll());
    // Makes the path relative to the source folder; the 1 drops the slash after it, leaving
    // something like "src/name.cpp". The cut goes by length alone, so Folder has to lie below
    // VANTARO_SOURCE_DIR.
    const QString asker = path.mid(QStringLiteral(VANTARO_SOURCE_DIR).size() + 1);
    // Each occurrence adds a request, so a link used twice in one file is recorded twice.
    for (auto match = link.globalMatch(text); match.hasNext();) {
      const QRegularExpressionMatch found = match.next();
      Add(Requests, found.captured(1), found.captured(2), asker);
    }
    for (auto match = topic.globalMatch(text); match.hasNext();)
      Add(Requests, match.next().captured(1), QString(), asker);
  }
}

} // namespace OWN
} // namespace

// Gives one entry for each control definition, in the order of AppControlDefs. The control object
// lives only for one pass of the loop, just long enough to be asked about its panels.
QList<THelpControl> THelpTopics::Controls()
{
  QList<THelpControl> controls;
  for (const Shared::TAppControlDef& def : Shared::TControlTypes::AppControlDefs()) {
    THelpControl control;
    control.Role = def.Role;
    control.Name = def.Name;
    control.Category = def.Category;
    control.Topic = TControlsUtils::HelpTopicByControlRole(def.Role);
    std::unique_ptr<TControlBase> object = TControlFactory::Default().Create(def.Role, QRect(0, 0, 360, 640));
    // A role the factory cannot create keeps its entry with role, name, category and topic, so the
    // control does not vanish from the help tables.
    if (!object) {
      controls.append(control);
      continue;
    }
    control.ClassName = object->ClassInfo().ClassName();
    // Not every control has to implement IEditableProps; without it EditableProps keeps its
    // default.
    if (const auto* editable = dynamic_cast<const IEditableProps*>(object.get()))
      control.EditableProps = editable->GetEditableProps();
    OWN::TRecordingInspector inspector;
    object->FillPropsInspectors(inspector);
    control.Properties = inspector.Rows;
    OWN::TRecordingStyleInspectors style;
    object->FillStyleInspectors(style);
    control.Style = style.Categories;
    // Controls without events keep an empty list, so Requests asks for no event anchors on their
    // behalf.
    if (!TControlsUtils::IsControlWithoutEvents(object.get()))
      control.Events = TDesignObjectCode::EventNames(object.get());
    controls.append(control);
  }
  return controls;
}

QStringList THelpTopics::AppEvents()
{
  QStringList events;
  for (const TAppModule::TEventInfo& event : TAppModule::AppEvents())
    events.append(OWN::EventName(event.Property));
  return events;
}

QStringList THelpTopics::ViewEvents()
{
  QStringList events;
  for (const TViewDocument::TEventInfo& event : TViewDocument::Events())
    events.append(OWN::EventName(event.Property));
  return events;
}

// Written by hand and returned in this order, without the sorting and the check against published
// properties that control rows go through. Each name added here also becomes one more app request
// in Requests.
QList<QPair<QString, QStringList>> THelpTopics::AppInspector()
{
  // The app document's categories (until it fills the inspector itself).
  return {{QStringLiteral("General"),
           {QStringLiteral("ID"), QStringLiteral("AppName"), QStringLiteral("ShortName"), QStringLiteral("Description"),
            QStringLiteral("Scale"), QStringLiteral("Theme"), QStringLiteral("ThemeColor"), QStringLiteral("Width"),
            QStringLiteral("Height"), QStringLiteral("MaxWidth"), QStringLiteral("MaxHeight"), QStringLiteral("Style"),
            QStringLiteral("Metatags"), QStringLiteral("TextDirection"), QStringLiteral("Language"),
            QStringLiteral("LanguageName")}},
          {QStringLiteral("Sidebar"),
           {QStringLiteral("SidebarDirection"), QStringLiteral("SidebarImageUrl"), QStringLiteral("SidebarHeader"),
            QStringLiteral("SidebarHeaderKind"), QStringLiteral("SidebarHeaderAlign"), QStringLiteral("SidebarItems")}}};
}

// The frame flag is tested first and wins if both are set. With neither flag the result is the
// list for a plain view.
QStringList THelpTopics::ViewInspector(bool IsFrame, bool IsDialog)
{
  if (IsFrame)
    return {QStringLiteral("Name"), QStringLiteral("FrameWidth"), QStringLiteral("FrameHeight")};
  if (IsDialog)
    return {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Fullscreen"), QStringLiteral("Classes")};
  return {QStringLiteral("Name"),           QStringLiteral("Classes"),       QStringLiteral("InAnimation"),
          QStringLiteral("OutAnimation"),   QStringLiteral("TransitionName"), QStringLiteral("TransitionMode")};
}

QList<QPair<QString, QString>> THelpTopics::IdeOptionsPages()
{
  const QStringList nodes = {QStringLiteral("Interface"), QStringLiteral("Behaviour"), QStringLiteral("Designer"),
                             QStringLiteral("Debugger"),  QStringLiteral("AI tools"),  QStringLiteral("Ollama AI"),
                             QStringLiteral("Open AI")};
  QList<QPair<QString, QString>> pages;
  // The position in the list is the page number handed to the options panel, so "Designer" at
  // index 2 gets the anchor of page 2. A caption inserted in the middle shifts all later ones, so
  // the order must follow the panel's pages.
  for (int page = 0; page < nodes.size(); ++page)
    pages.append({TProgramOptionsDockForm::PageHelpAnchor(page), nodes.at(page)});
  return pages;
}

// Each pair holds the anchor, with its "#", and then the caption. Nested pages carry their parent
// in the caption, as in "Capacitor / Android".
QList<QPair<QString, QString>> THelpTopics::AppOptionsPages()
{
  // The app options panel's page tree (until the panel exists to say it).
  return {{QStringLiteral("#interface-options"), QStringLiteral("Interface")},
          {QStringLiteral("#information-options"), QStringLiteral("Information")},
          {QStringLiteral("#appplugins-options"), QStringLiteral("App plugins")},
          {QStringLiteral("#sidebar-options"), QStringLiteral("Sidebar")},
          {QStringLiteral("#metatags-options"), QStringLiteral("Metatags")},
          {QStringLiteral("#style-options"), QStringLiteral("Custom Style")},
          {QStringLiteral("#buildprograms-options"), QStringLiteral("Build programs")},
          {QStringLiteral("#webapp-options"), QStringLiteral("WebApp")},
          {QStringLiteral("#webextension-options"), QStringLiteral("Web Extension")},
          {QStringLiteral("#cordovageneral-options"), QStringLiteral("Apache Cordova / General")},
          {QStringLiteral("#cordovaconfiguration-options"), QStringLiteral("Apache Cordova / Configuration")},
          {QStringLiteral("#cordovatoolspaths-options"), QStringLiteral("Apache Cordova / Tools paths")},
          {QStringLiteral("#cordovasplashscreens-options"), QStringLiteral("Apache Cordova / Splash screen")},
          {QStringLiteral("#cordovaandroid-options"), QStringLiteral("Apache Cordova / Android")},
          {QStringLiteral("#cordovaios-options"), QStringLiteral("Apache Cordova / Apple iOS")},
          {QStringLiteral("#cordovaelectron-options"), QStringLiteral("Apache Cordova / Electron")},
          {QStringLiteral("#capacitorgeneral-options"), QStringLiteral("Capacitor / General")},
          {QStringLiteral("#capacitorconfiguration-options"), QStringLiteral("Capacitor / Configuration")},
          {QStringLiteral("#capacitorsplashscreens-options"), QStringLiteral("Capacitor / Splash screen")},
          {QStringLiteral("#capacitorandroid-options"), QStringLiteral("Capacitor / Android")},
          {QStringLiteral("#capacitorios-options"), QStringLiteral("Capacitor / Apple iOS")}};
}

// Here the first part is a whole page, not an anchor. Requests uses the second part as the asker.
QList<QPair<QString, QString>> THelpTopics::PanelAndDialogTopics()
{
  return {{QStringLiteral("app-views.html"), QStringLiteral("Views, frames and dialogs")},
          {QStringLiteral("app-options.html"), QStringLiteral("App options")},
          {QStringLiteral("app-files-manager.html"), QStringLiteral("Files manager")},
          {QStringLiteral("app-user-functions.html"), QStringLiteral("User functions")},
          {QStringLiteral("app-resources.html"), QStringLiteral("App resources")},
          {QStringLiteral("app-languages.html"), QStringLiteral("App languages")},
          {QStringLiteral("app-search.html"), QStringLiteral("App search")},
          {QStringLiteral("dialog-tabindex-order.html"), QStringLiteral("Tab order")},
          {QStringLiteral("dialog-sidebar-items.html"), QStringLiteral("Sidebar items")},
          {QStringLiteral("dialog-navbar-items.html"), QStringLiteral("Navbar items")},
          {QStringLiteral("dialog-dropdown-items.html"), QStringLiteral("Dropdown items")},
          {QStringLiteral("dialog-media-sources.html"), QStringLiteral("Media sources")},
          {QStringLiteral("dialog-carousel-sources.html"), QStringLiteral("Carousel sources")},
          {QStringLiteral("dialog-array-editor.html"), QStringLiteral("Array editor")},
          {QStringLiteral("dialog-stylesheet-picker.html"), QStringLiteral("Stylesheet picker")},
          {QStringLiteral("dialog-javascript-picker.html"), QStringLiteral("JavaScript picker")},
          {QStringLiteral("dialog-code-minimizer.html"), QStringLiteral("Code minimizer")},
          {QStringLiteral("dialog-keystore-file.html"), QStringLiteral("Key store file")},
          {QStringLiteral("ide-code-editor.html"), QStringLiteral("Code editor")},
          {QStringLiteral("ide-options.html"), QStringLiteral("Program options")},
          {QStringLiteral("ide-new-releases.html"), QStringLiteral("New releases")},
          {QStringLiteral("cli-compiler.html"), QStringLiteral("Command-line compiler")}};
}

// Lists every place that asks for help together with what it asks for. Duplicates are kept,
// because the asker tells which place needs the page when several lead to the same one.
QList<THelpRequest> THelpTopics::Requests()
{
  QList<THelpRequest> requests;
  // Asks with both arguments empty, the general help request that belongs to no particular place
  // in the program.
  OWN::Add(requests, THelpRouting::ProgramHelpPage(QString(), QString()), QStringLiteral("Product help"));

  // Controls: the palette and the designer (no anchor), each inspector row,
  // each event tab, the style panel.
  for (const THelpControl& control : Controls()) {
    // Controls returns descriptions only, while the routing works on an object, so the control is
    // created again. The unique_ptr stays the owner and must outlive the help object made from its
    // raw pointer.
    std::unique_ptr<TControlBase> object = TControlFactory::Default().Create(control.Role, QRect(0, 0, 360, 640));
    const THelpObject help(object.get());
    const QString asker = QStringLiteral("control ") + control.Name;
    OWN::Add(requests, THelpRouting::ControlHelp(help, QString()), asker);
    // The anchor comes from the property name alone, so a property shown in two categories yields
    // the same request twice.
    for (const THelpProperty& property : control.Properties)
      OWN::Add(requests, THelpRouting::ControlHelp(help, TControlsUtils::GetControlHelpVariableAnchor(property.Name)), asker);
    // Events go through the code editor's routing rather than the designer's, as they are asked
    // for from the event tabs.
    for (const QString& event : control.Events)
      OWN::Add(requests, THelpRouting::CodeEditorControlHelp(help, TControlsUtils::GetControlHelpEventAnchor(event)), asker);
    OWN::Add(requests, THelpRouting::ControlHelpFromStyleInspector(help), asker);
  }

  // The app: its property rows, its events, its style and options pages.
  TAppModule app;
  // Only the property names lead to requests; the category captions are not used.
  for (const auto& category : AppInspector())
    for (const QString& property : category.second)
      OWN::Add(requests, THelpRouting::ControlHelp(&app, TControlsUtils::GetControlHelpVariableAnchor(property)),
          QStringLiteral("app properties"));
  for (const QString& event : AppEvents())
    OWN::Add(requests, THelpRouting::CodeEditorControlHelp(&app, TControlsUtils::GetControlHelpEventAnchor(event)),
        QStringLiteral("app events"));
  OWN::Add(requests, THelpRouting::ControlHelpFromStyleInspector(&app), QStringLiteral("app style"));
  // The first part of the pair is the anchor; the caption plays no part in the request.
  for (const auto& page : AppOptionsPages())
    OWN::Add(requests, QStringLiteral("app-options.html"), page.first, QStringLiteral("app options"));

  // Views, frames and dialogs: the designer's F1, property rows, event
  // tabs (frames have no events), style.
  for (const auto& [frame, dialog] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
    TViewDocument view(QStringLiteral("view1"), 360, 640, frame, dialog);
    const QString asker = frame ? QStringLiteral("frame") : dialog ? QStringLiteral("dialog") : QStringLiteral("view");
    OWN::Add(requests, THelpRouting::ControlHelp(&view, QString()), asker);
    // Called with the same flags as the document above, so a view asks for six properties, a frame
    // for three and a dialog for four.
    for (const QString& property : ViewInspector(frame, dialog))
      OWN::Add(requests, THelpRouting::ControlHelp(&view, TControlsUtils::GetControlHelpVariableAnchor(property)), asker);
    if (!frame)
      for (const QString& event : ViewEvents())
        OWN::Add(requests, THelpRouting::CodeEditorControlHelp(&view, TControlsUtils::GetControlHelpEventAnchor(event)),
            asker);
    OWN::Add(requests, THelpRouting::ControlHelpFromStyleInspector(&view), asker);
  }

  for (const auto& page : IdeOptionsPages())
    OWN::Add(requests, QStringLiteral("ide-options.html"), page.first, QStringLiteral("program options"));
  for (const auto& topic : PanelAndDialogTopics())
    OWN::Add(requests, topic.first, QString(), topic.second);

  // The links of the code editor's completions and declarations, and every
  // topic the sources name.
  OWN::ScanFolder(requests, QStringLiteral(VANTARO_SOURCE_DIR "/program/Editor"), {QStringLiteral("*.json"), QStringLiteral("*.ts")});
  OWN::ScanFolder(requests, QStringLiteral(VANTARO_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
  return requests;
}

} // namespace Vantaro::Tests
