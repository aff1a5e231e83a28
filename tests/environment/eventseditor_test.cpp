// The events editor and the long-property editor with the real editor page:
// typing writes into the object the editor was opened for, the view file
// keeps the code, the compiled app runs it in Chromium; one editor per
// object (and property), captions that follow the names, editors that go
// with their object; completions from the app; the main window's keys.
#include "designtime/controls/controlbase.h"
#include "designtime/designer/appcodeeditors.h"
#include "designtime/designer/controleventsmodule.h"
#include "designtime/designer/controlpropsmodule.h"
#include "designtime/designer/designobjectcode.h"
#include "designtime/designer/iconpickerform.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/appsearchpanel.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appeditormetadata.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/fileeditordocuments.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/helppanel.h"
#include "editor/monacobrowserform.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "designtime/controltesting.h"
#include "designtime/controls/plugincontrols.h"
#include "environment/inspectortesting.h"
#include "environment/mainwindowtesting.h"
#include "environment/pagetesting.h"
#include "shared/compilernames.h"
#include "support/hangguard.h"
#include "support/testfiles.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolBar>
#include <QTest>
#include <QWebEngineView>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class TEventsEditorTest : public TMainWindowTest
{
protected:
  void SetUp() override
  {
    // As the program does at its start: controls contribute their editor files.
    TControlBase::EditorMetadataSource = &TAppEditorMetadata::GetControlEditorJavaScriptMetadata;
    TMainWindowTest::SetUp();
  }

  // The example app, opened as the user opens it, with its dock host.
  TAppModule* OpenExample()
  {
    Window->OpenAppOrFile(CopyExample());
    EXPECT_EQ(AppsModule->AppsList().size(), 1);
    App = AppsModule->AppsList().value(0);
    Host = App ? AppsModule->DockFormOf(App) : nullptr;
    return App;
  }

  TControlBase* Control(const char* View, const char* Name) const
  {
    TViewDocument* view = App->GetViewByName(QLatin1String(View));
    return view ? view->Controls.GetControlByName(QLatin1String(Name)) : nullptr;
  }

  static bool WaitCreated(TCodeDocumentModule* Module)
  {
    return WaitUntil([Module] { return Module->EditorIsCreated(); });
  }

  static TBrowserForm& Page(TCodeDocumentModule* Module) { return *Module->Editor()->Browser(); }

  // The events editor of Object opened and its page ready; null otherwise.
  TControlEventsModule* OpenedEditor(const TDesignObject& Object) const
  {
    TControlEventsModule* module = Object.IsNull() ? nullptr : Host->CodeEditors()->ShowControlCode(Object);
    return module && WaitCreated(module) ? module : nullptr;
  }

  // The editor's text as the page has it.
  static QString PageText(TCodeDocumentModule* Module)
  {
    const auto value = RunScript(Page(Module), QStringLiteral("monaco.editor.getModels()[0].getValue()"));
    return value ? value->toString() : QStringLiteral("<none>");
  }

  // Types into the editor page as the user does: focus, caret at the end,
  // the keys.
  static void Type(TCodeDocumentModule* Module, const QString& Text, bool ReplaceAll = false)
  {
    Module->Editor()->SetFocus();
    RunScript(Page(Module), QStringLiteral("var e = monaco.editor.getEditors()[0]; e.focus(); "
                                           "e.setPosition(e.getModel().getFullModelRange().getEndPosition()); true"));
    QWidget* target = Keys(Module);
    if (ReplaceAll)
      QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, Text);
  }

  static QWidget* Keys(TCodeDocumentModule* Module)
  {
    QWebEngineView* view = Page(Module).Browser();
    return view->focusProxy() ? view->focusProxy() : view;
  }

  TAppModule* App = nullptr;
  TAppMainDockForm* Host = nullptr;
};

TEST_F(TEventsEditorTest, TypedCodeGoesIntoItsObjectTheViewFileAndTheCompiledApp)
{
  ASSERT_TRUE(OpenExample());
  TControlBase* button = Control("Main", "greetButton");
  ASSERT_TRUE(button);
  // The user has gone on to another view before typing: the code still
  // belongs to the button and its view.
  App->SetCurrentView(QStringLiteral("About"), true);
  ASSERT_FALSE(App->GetViewByName(QStringLiteral("Main"))->IsModified);
  ASSERT_FALSE(App->IsModified());
  // A fragment a compile wrote of the button, which the edit makes stale.
  const QString cached = App->CacheDirPath() +
                         Vantaro::Shared::TCompilerNames::ControlCacheFileName(QStringLiteral("Main"),
                                                                               QStringLiteral("greetButton"), "control.js");
  WriteCacheFragment(cached);

  Host->ShowControlCode(button);
  TControlEventsModule* events = Host->CodeEditors()->EventsModuleOf(button);
  ASSERT_TRUE(events);
  EXPECT_EQ(events->DockPanel()->windowTitle(), App->AppName() + QStringLiteral(" greetButton Events"));
  EXPECT_TRUE(events->DockPanel()->PanelVisible());
  const QStringList tabs = events->ControlEventsForm()->EventNames();
  EXPECT_EQ(tabs.value(0), QStringLiteral("Click"));
  EXPECT_TRUE(tabs.contains(QStringLiteral("Blur")) && tabs.contains(QStringLiteral("ContextMenu")));
  EXPECT_EQ(events->ControlEventsForm()->EventsTabs()->tabText(0), QStringLiteral("Click"));
  ASSERT_TRUE(WaitCreated(events));
  // The Click tab shows the button's code, and its picture says it has code.
  EXPECT_TRUE(WaitUntil([&] { return PageText(events) == button->GetPropValue(QStringLiteral("EventOnClick")).toString(); }));
  EXPECT_EQ(events->ControlEventsForm()->EventImageIndex(QStringLiteral("Click")), 1);
  EXPECT_EQ(events->ControlEventsForm()->EventImageIndex(QStringLiteral("Blur")), 0);

  // An arrow key changes nothing.
  Type(events, QString());
  QTest::keyClick(Keys(events), Qt::Key_Left);
  WaitUntil([] { return false; }, 300);
  EXPECT_FALSE(App->IsModified());

  // Code with "]]>" typed over the old one.
  QStringList stored;
  events->OnTextStored = [&](TCodeDocumentModule*, const QString& Key) { stored.append(Key); };
  const QString code = QStringLiteral("console.log('clicked ]]> ok');");
  Type(events, code, true);
  ASSERT_TRUE(WaitUntil([&] { return button->GetPropValue(QStringLiteral("EventOnClick")).toString() == code; }))
    << button->GetPropValue(QStringLiteral("EventOnClick")).toString().toStdString();
  EXPECT_TRUE(stored.contains(QStringLiteral("Click")));
  EXPECT_TRUE(App->IsModified());
  EXPECT_TRUE(App->GetViewByName(QStringLiteral("Main"))->IsModified);
  EXPECT_FALSE(App->GetViewByName(QStringLiteral("About"))->IsModified);
  EXPECT_FALSE(QFile::exists(cached));

  // Ctrl+S in the editor saves the app through the main window.
  QTest::keyClick(Keys(events), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([&] { return !App->IsModified(); }));
  QFile viewFile(App->ProjectViewsDirPath() + QStringLiteral("Main.xml"));
  ASSERT_TRUE(viewFile.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(viewFile.readAll());
  EXPECT_TRUE(xml.contains(QStringLiteral("<![CDATA[console.log('clicked ]]]]><![CDATA[> ok');]]>")))
    << xml.toStdString();
  TAppModule reloaded;
  ASSERT_TRUE(reloaded.LoadFromFile(App->FilePath()));
  EXPECT_EQ(reloaded.GetViewByName(QStringLiteral("Main"))
              ->Controls.GetControlByName(QStringLiteral("greetButton"))
              ->GetPropValue(QStringLiteral("EventOnClick"))
              .toString(),
            code);

  // Ctrl+S pressed right after the last letter, before the text went back
  // into the button, saves that letter too: the main window's shortcut
  // does not take the key from the editor.
  QAction* save = VtIdeMainForm->Action(QStringLiteral("SaveAction"));
  ASSERT_TRUE(save);
  int shortcutRuns = 0;
  const QMetaObject::Connection counted =
    QObject::connect(save, &QAction::triggered, [&shortcutRuns] { ++shortcutRuns; });
  for (const QKeyCombination key : {Qt::ControlModifier | Qt::Key_S, QKeyCombination(Qt::Key_F9),
                                   Qt::ControlModifier | Qt::Key_F9, QKeyCombination(Qt::Key_F8)}) {
    QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
    override.ignore();
    QApplication::sendEvent(Keys(events), &override);
    EXPECT_TRUE(override.isAccepted()) << key.toCombined();
  }
  Type(events, QStringLiteral(" // saved"));
  QTest::keyClick(Keys(events), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(shortcutRuns, 0) << "the key went to the main window's shortcut, not to the editor";
  const QByteArray savedCode = "<![CDATA[console.log('clicked ]]]]><![CDATA[> ok'); // saved]]>";
  EXPECT_TRUE(WaitUntil([&] {
    QFile saved(App->ProjectViewsDirPath() + QStringLiteral("Main.xml"));
    return saved.open(QIODevice::ReadOnly) && saved.readAll().contains(savedCode) && !App->IsModified();
  }));
  EXPECT_EQ(shortcutRuns, 1);
  QObject::disconnect(counted);

  // The compiled app runs it in Chromium.
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  ASSERT_FALSE(node.isEmpty());
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VANTARO_PROGRAM_DIR"), QStringLiteral(VANTARO_PROGRAM_DIR));
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(node, {QStringLiteral(VANTARO_SOURCE_DIR "/tests/browser/support/clickandlog.mjs"), App->FilePath(),
                   QStringLiteral("#greetButton"), QStringLiteral("clicked ]]> ok")});
  ASSERT_TRUE(run.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}

TEST_F(TEventsEditorTest, OneEditorPerObjectCaptionsFollowNamesAndEditorsGoWithTheirObjects)
{
  ASSERT_TRUE(OpenExample());
  TAppCodeEditors* editors = Host->CodeEditors();
  TControlBase* greet = Control("Main", "greetButton");
  TControlBase* count = Control("Main", "countButton");
  TControlBase* card = Control("Main", "card");
  TControlBase* about = Control("About", "aboutTitle");
  TViewDocument* main = App->GetViewByName(QStringLiteral("Main"));
  ASSERT_TRUE(greet && count && card && about && main);

  // Nothing for nothing; one editor per object, one per object and
  // property name.
  Host->ShowControlCode(nullptr);
  Host->ShowControlProp(nullptr, QStringLiteral("Html"), TEditorKind::ekHtml);
  EXPECT_TRUE(editors->ControlEventsModules().isEmpty());
  for (int i = 0; i < 2; ++i) {
    Host->ShowControlCode(greet);
    Host->ShowControlCode(count);
    Host->ShowControlCode(main);
    Host->ShowControlCode(App);
    Host->ShowControlProp(about, QStringLiteral("Text"), TEditorKind::ekTxt);
    Host->ShowControlProp(about, QStringLiteral("Classes"), TEditorKind::ekTxt);
    Host->ShowControlProp(App, QStringLiteral("Metatags"), TEditorKind::ekHtml);
  }
  EXPECT_EQ(editors->ControlEventsModules().size(), 4);
  EXPECT_EQ(editors->ControlPropsModules().size(), 3);
  ASSERT_TRUE(App->CurrentView());
  EXPECT_EQ(editors->EventsModuleOf(App)->AppViewRef(), App->CurrentView());
  for (TCodeDocumentModule* module : editors->ControlEventsModules())
    EXPECT_TRUE(Host->IsControlEventsPanel(module->DockPanel()));
  for (TCodeDocumentModule* module : editors->ControlPropsModules())
    EXPECT_TRUE(Host->IsControlPropsPanel(module->DockPanel()));

  const auto caption = [](TCodeDocumentModule* Module) { return Module ? Module->DockPanel()->windowTitle() : QString(); };
  const auto captions = [&] {
    return QStringList{caption(editors->EventsModuleOf(greet)), caption(editors->EventsModuleOf(main)),
                       caption(editors->EventsModuleOf(App)),
                       caption(editors->PropsModuleOf(about, QStringLiteral("Text"))),
                       caption(editors->PropsModuleOf(App, QStringLiteral("Metatags")))};
  };
  const QString name = App->AppName();
  EXPECT_EQ(captions(), (QStringList{name + QStringLiteral(" greetButton Events"), name + QStringLiteral(" Main Events"),
                                     name + QStringLiteral(" Events"), QStringLiteral("aboutTitle Text Property"),
                                     name + QStringLiteral(" Metatags Property")}));
  // The app renamed, a control renamed (announced as its view's change).
  App->SetAppName(QStringLiteral("Shop"));
  greet->SetName(QStringLiteral("buyButton"));
  emit Host->ViewControlsChanged(main);
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("Shop buyButton Events"), QStringLiteral("Shop Main Events"),
                                     QStringLiteral("Shop Events"), QStringLiteral("aboutTitle Text Property"),
                                     QStringLiteral("Shop Metatags Property")}));

  // Closing a panel frees its editor; asking again opens one, shown.
  ASSERT_TRUE(editors->EventsModuleOf(greet)->DockPanel()->Close());
  EXPECT_TRUE(WaitUntil([&] { return !editors->EventsModuleOf(greet); }));
  Host->ShowControlCode(greet);
  ASSERT_TRUE(editors->EventsModuleOf(greet));
  EXPECT_TRUE(editors->EventsModuleOf(greet)->DockPanel()->PanelVisible());

  // A container going takes the editors of what lies inside it.
  emit Host->ObjectRemoving(card);
  EXPECT_FALSE(editors->EventsModuleOf(count));
  EXPECT_TRUE(editors->EventsModuleOf(greet));
  // A view going (the model's removal) takes its editors and those of its
  // controls, long-property editors included.
  App->RemoveViewByName(QStringLiteral("About"));
  EXPECT_FALSE(editors->PropsModuleOf(about, QStringLiteral("Text")));
  EXPECT_FALSE(editors->PropsModuleOf(about, QStringLiteral("Classes")));
  EXPECT_TRUE(editors->EventsModuleOf(App));
  App->RemoveViewByName(QStringLiteral("Main"));
  EXPECT_EQ(editors->ControlEventsModules(), QList<TControlEventsModule*>{editors->EventsModuleOf(App)});
  EXPECT_EQ(editors->ControlPropsModules().size(), 1);
  // The app's editor stays; the view it was opened from is gone with them.
  EXPECT_EQ(editors->EventsModuleOf(App)->AppViewRef(), nullptr);
}

// Every editor holds a browser page: one kept for each object whose code was
// ever looked at made the program grow for as long as it ran. Opened and
// closed again and again, the editors cost what one costs, and what was
// typed just before a close is in the object.
TEST_F(TEventsEditorTest, ClosedEditorsGiveBackTheirPagesAndKeepWhatWasTyped)
{
  ASSERT_TRUE(OpenExample());
  TAppCodeEditors* editors = Host->CodeEditors();
  TControlBase* greet = Control("Main", "greetButton");
  ASSERT_TRUE(greet);
  const QList<TDesignObject> objects = {greet, App->GetViewByName(QStringLiteral("Main")), App};
  const auto pages = [] {
    qsizetype count = 0;
    for (QWidget* widget : QApplication::allWidgets())
      count += qobject_cast<QWebEngineView*>(widget) ? 1 : 0;
    return count;
  };
  qsizetype afterFirst = -1;
  const QString code = QStringLiteral("app.closedWith = 1;");
  for (int round = 0; round < 2; ++round) {
    for (const TDesignObject& object : objects) {
      SCOPED_TRACE(round);
      TCodeDocumentModule* module = object.IsNull() ? nullptr : editors->ShowControlCode(object);
      if (!module) {
        ADD_FAILURE() << "no editor";
        continue;
      }
      ASSERT_TRUE(WaitCreated(module));
      if (round == 0 && object == TDesignObject(greet)) {
        Type(module, code, true);
        ASSERT_TRUE(WaitUntil([&] { return PageText(module) == code; }));
      }
      ASSERT_TRUE(module->DockPanel()->Close());
      ASSERT_TRUE(WaitUntil([&] { return !editors->EventsModuleOf(object); }));
      // Pages freed are deleted from the event loop.
      WaitUntil([] { return false; }, 50);
      if (afterFirst < 0)
        afterFirst = pages();
      EXPECT_LE(pages(), afterFirst);
    }
  }
  EXPECT_TRUE(editors->ControlEventsModules().isEmpty());
  EXPECT_EQ(greet->GetPropValue(QStringLiteral("EventOnClick")).toString(), code);
  EXPECT_TRUE(App->IsModified());
  // Opened again, the editor shows the stored text.
  TControlEventsModule* again = editors->ShowControlCode(greet);
  ASSERT_TRUE(again && WaitCreated(again));
  EXPECT_TRUE(WaitUntil([&] { return PageText(again) == code; })) << PageText(again).toStdString();
}

TEST_F(TEventsEditorTest, TabsLoadTheirEventsAndPicturesFollowTheCode)
{
  ASSERT_TRUE(OpenExample());
  TViewDocument* main = App->GetViewByName(QStringLiteral("Main"));
  Host->ShowControlCode(main);
  TControlEventsModule* events = Host->CodeEditors()->EventsModuleOf(main);
  ASSERT_TRUE(events && WaitCreated(events));
  TControlEventsForm* form = events->ControlEventsForm();
  QStringList expected;
  for (const TViewDocument::TEventInfo& event : TViewDocument::Events())
    expected.append(QLatin1String(event.Property).mid(7));
  EXPECT_EQ(form->EventNames(), expected);
  EXPECT_EQ(form->EventsTabs()->count(), 13);
  EXPECT_TRUE(WaitUntil([&] { return PageText(events) == main->EventOnShow; }));

  // A text whose line breaks the editor unifies is still the same text: an
  // arrow key marks nothing modified.
  main->EventOnMouseUp = QStringLiteral("a();\r\nb();\nc();");
  ASSERT_TRUE(form->SelectEvent(QStringLiteral("MouseUp")));
  ASSERT_TRUE(WaitUntil([&] { return PageText(events).startsWith(QStringLiteral("a();")); }));
  QTest::keyClick(Keys(events), Qt::Key_Down);
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(main->EventOnMouseUp, QStringLiteral("a();\r\nb();\nc();"));
  EXPECT_FALSE(App->IsModified());

  // Another tab: its code, and typing there writes that event only.
  ASSERT_TRUE(form->SelectEvent(QStringLiteral("DblClick")));
  EXPECT_TRUE(WaitUntil([&] { return PageText(events) == main->EventOnDblClick; }));
  EXPECT_EQ(form->EventImageIndex(QStringLiteral("DblClick")), 0);
  const QString show = main->EventOnShow;
  Type(events, QStringLiteral("x"));
  ASSERT_TRUE(WaitUntil([&] { return main->EventOnDblClick == QStringLiteral("x"); }));
  EXPECT_EQ(main->EventOnShow, show);
  EXPECT_TRUE(form->EventsTabs()->tabIcon(form->EventNames().indexOf(QStringLiteral("DblClick"))).cacheKey() ==
              TControlEventsForm::EventPicture(1).cacheKey());
  // The tabs' menu lists every event with the same picture.
  form->PopupMenu()->popup(QPoint(0, 0));
  ASSERT_EQ(form->PopupMenu()->actions().size(), 13);
  EXPECT_EQ(form->PopupMenu()->actions().at(4)->text(), QStringLiteral("DblClick"));
  EXPECT_EQ(form->PopupMenu()->actions().at(4)->icon().cacheKey(), TControlEventsForm::EventPicture(1).cacheKey());
  form->PopupMenu()->actions().at(0)->trigger();
  form->PopupMenu()->hide();
  EXPECT_EQ(form->CurrentEvent(), QStringLiteral("Show"));
  EXPECT_TRUE(WaitUntil([&] { return PageText(events) == show; }));

  // Changed elsewhere (search and replace): the editor shows it.
  main->EventOnShow = QStringLiteral("replaced();");
  emit Host->ObjectValuesChanged(main);
  EXPECT_TRUE(WaitUntil([&] { return PageText(events) == QStringLiteral("replaced();"); }));

  // F1 on the tabs, and the editor's help button: the help panel at the
  // selected event's entry.
  ASSERT_TRUE(form->SelectEvent(QStringLiteral("SwipeLeft")));
  form->EventsTabs()->setFocus();
  QTest::keyClick(form->EventsTabs(), Qt::Key_F1);
  ASSERT_TRUE(ProgramHelpDockForm);
  TBrowserForm& help = *ProgramHelpDockForm->BrowserForm();
  ASSERT_TRUE(WaitUntil([&] {
    return help.Browser() && help.Browser()->url().toString().endsWith(QStringLiteral("/app-view.html#swipeleft-event"));
  })) << (help.Browser() ? help.Browser()->url().toString().toStdString() : std::string());
  EXPECT_TRUE(WaitForScript(help, QStringLiteral("!!document.getElementById('swipeleft-event')")));
  TControlBase* button = Control("Main", "greetButton");
  Host->ShowControlCode(button);
  Host->CodeEditors()->EventsModuleOf(button)->CodeEditorForm()->HelpAction()->trigger();
  EXPECT_TRUE(WaitUntil([&] {
    return help.Browser()->url().toString().endsWith(QStringLiteral("/control-push-button.html#click-event"));
  }));

  // The app's 34 events, captioned with the app alone.
  Host->ShowControlCode(App);
  TControlEventsModule* appEvents = Host->CodeEditors()->EventsModuleOf(App);
  ASSERT_TRUE(appEvents);
  EXPECT_EQ(appEvents->ControlEventsForm()->EventNames().size(), 34);
  EXPECT_EQ(appEvents->ControlEventsForm()->EventNames().first(), QStringLiteral("Mounted"));
  EXPECT_EQ(appEvents->ControlEventsForm()->EventNames().last(), QStringLiteral("ContextMenu"));
}

TEST_F(TEventsEditorTest, PluginControlsKeepTheirComponentsEventsAndProperties)
{
  TTestCatalogue catalogue;
  ASSERT_TRUE(OpenExample());
  TViewDocument* main = App->GetViewByName(QStringLiteral("Main"));
  auto* chart = static_cast<TPluginVisualControl*>(main->Controls.AddControl(
    std::make_unique<TPluginVisualControl>(QRect(0, 0, 360, 640), catalogue.ID(QStringLiteral("Chart")))));
  chart->SetName(QStringLiteral("chart1"));

  // The component's events, blank names left out; typing and then clearing
  // the code stores the code and then the empty code.
  Host->ShowControlCode(chart);
  TControlEventsModule* events = Host->CodeEditors()->EventsModuleOf(chart);
  ASSERT_TRUE(events && WaitCreated(events));
  EXPECT_EQ(events->ControlEventsForm()->EventNames(),
            (QStringList{QStringLiteral("OnClick"), QStringLiteral("OnPointHover")}));
  Type(events, QStringLiteral("draw();"));
  ASSERT_TRUE(WaitUntil([&] { return chart->GetCompEventCode(QStringLiteral("OnClick")) == QStringLiteral("draw();"); }));
  Type(events, QString(), true);
  QTest::keyClick(Keys(events), Qt::Key_Delete);
  EXPECT_TRUE(WaitUntil([&] { return chart->GetCompEventCode(QStringLiteral("OnClick")).isEmpty(); }));
  EXPECT_TRUE(main->IsModified);

  // A property never set shows its declared default; typing stores it.
  Host->ShowControlProp(chart, QStringLiteral("Options"), TEditorKind::ekJson);
  TControlPropsModule* options = Host->CodeEditors()->PropsModuleOf(chart, QStringLiteral("Options"));
  ASSERT_TRUE(options && WaitCreated(options));
  EXPECT_TRUE(WaitUntil([&] { return PageText(options) == QStringLiteral("{\"legend\": true}"); }));
  Type(options, QStringLiteral("{}"), true);
  EXPECT_TRUE(WaitUntil([&] { return chart->GetCompPropValue(QStringLiteral("Options")).startsWith(QStringLiteral("{}")); }))
    << chart->GetCompPropValue(QStringLiteral("Options")).toStdString();
}

TEST_F(TEventsEditorTest, CompletionsKnowTheAppAndFollowItsFunctions)
{
  ASSERT_TRUE(OpenExample());
  TControlBase* button = Control("Main", "greetButton");
  Host->ShowControlCode(button);
  TControlEventsModule* events = Host->CodeEditors()->EventsModuleOf(button);
  ASSERT_TRUE(events && WaitCreated(events));
  // The completions follow the text.
  EXPECT_TRUE(WaitUntil([&] { return App->JSEditorReuseMetadata; }));

  // What the page's language service offers after "app.".
  const auto offered = [&](const QString& Code) {
    RunScript(Page(events), QStringLiteral("monaco.editor.getModels()[0].setValue(") +
                              QString::fromUtf8(QJsonDocument(QJsonArray{Code}).toJson(QJsonDocument::Compact)).mid(1).chopped(1) +
                              QStringLiteral("); window.__names = undefined; "
                                             "(monaco.typescript || monaco.languages.typescript).getJavaScriptWorker()"
                                             ".then(get => get(monaco.editor.getModels()[0].uri))"
                                             ".then(w => w.getCompletionsAtPosition(monaco.editor.getModels()[0].uri.toString(), ") +
                              QString::number(Code.size()) +
                              QStringLiteral(")).then(info => { window.__names = info ? info.entries.map(e => e.name) : []; }); true"));
    QStringList names;
    if (!WaitForScript(Page(events), QStringLiteral("window.__names !== undefined")))
      return names;
    const auto offeredNames = RunScript(Page(events), QStringLiteral("window.__names"));
    if (!offeredNames)
      return names;
    for (const QVariant& name : offeredNames->toList())
      names.append(name.toString());
    return names;
  };
  const QStringList appMembers = offered(QStringLiteral("app."));
  EXPECT_TRUE(appMembers.contains(QStringLiteral("resource")));
  EXPECT_FALSE(appMembers.contains(QStringLiteral("shippingCost")));
  EXPECT_TRUE(offered(QStringLiteral("views.Main.")).contains(QStringLiteral("greetButton")));

  // A user function added (the functions panel clears the flag); entering
  // the editor rebuilds the metadata.
  App->AppFunctions.Add()->Name = QStringLiteral("shippingCost");
  App->JSEditorReuseMetadata = false;
  events->DockPanel()->OnEnter(events->DockPanel());
  EXPECT_TRUE(App->JSEditorReuseMetadata);
  EXPECT_EQ(AppsModule->CurrentApp(), App);
  EXPECT_FALSE(App->InDesignView);
  EXPECT_TRUE(WaitUntil([&] { return offered(QStringLiteral("app.")).contains(QStringLiteral("shippingCost")); }));
}

// A closed editor whose page gives no text back (a script that failed, a
// page gone) still gives its page back: the module does not wait forever.
TEST_F(TEventsEditorTest, AClosedEditorWhosePageAnswersNoTextIsFreedAllTheSame)
{
  ASSERT_TRUE(OpenExample());
  TControlBase* button = Control("Main", "greetButton");
  TControlEventsModule* module = OpenedEditor(button);
  ASSERT_TRUE(module);
  ASSERT_TRUE(RunScript(Page(module), QStringLiteral("window.editor.getValue = function () { throw new Error('gone'); }; true")));
  const QVariant before = button->GetPropValue(QStringLiteral("EventOnClick"));
  ASSERT_TRUE(module->DockPanel()->Close());
  EXPECT_TRUE(WaitUntil([&] { return !Host->CodeEditors()->EventsModuleOf(button); }));
  EXPECT_EQ(button->GetPropValue(QStringLiteral("EventOnClick")), before);
}

// An app's declarations and completions reach each page once, and again
// only when they changed: entering editors and opening others sends the
// page nothing it has, which would otherwise keep growing the browser
// engine's memory by a copy of the app's metadata each time.
TEST_F(TEventsEditorTest, EachPageGetsTheAppsMetadataOnlyWhenItChanged)
{
  ASSERT_TRUE(OpenExample());
  TControlEventsModule* first = OpenedEditor(Control("Main", "greetButton"));
  ASSERT_TRUE(first);
  ASSERT_TRUE(WaitUntil([&] { return App->JSEditorReuseMetadata; }));
  WaitUntil([] { return false; }, 300);
  // The page counts what reaches it from now on.
  const QString count = QStringLiteral(
    "window.__sent = {libs: 0, completions: 0};"
    "(function (api) { var libs = api.setJSExtraLibs, items = api.registerCompletions;"
    " api.setJSExtraLibs = function (a) { window.__sent.libs++; return libs(a); };"
    " api.registerCompletions = function (l, i) { window.__sent.completions++; return items(l, i); }; })"
    "(window.editor); true");
  ASSERT_TRUE(RunScript(Page(first), count));
  const auto sent = [](TCodeDocumentModule* Module) {
    const auto value = RunScript(Page(Module), QStringLiteral("window.__sent.libs + ',' + window.__sent.completions"));
    return value ? value->toString() : QStringLiteral("<none>");
  };

  TControlEventsModule* second = OpenedEditor(App->GetViewByName(QStringLiteral("Main")));
  ASSERT_TRUE(second);
  for (int entered = 0; entered < 5; ++entered) {
    first->DockPanel()->OnEnter(first->DockPanel());
    second->DockPanel()->OnEnter(second->DockPanel());
  }
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(sent(first).toStdString(), "0,0");

  // A user function added: the next entry sends the new metadata once.
  App->AppFunctions.Add()->Name = QStringLiteral("shippingCost");
  App->JSEditorReuseMetadata = false;
  for (int entered = 0; entered < 3; ++entered)
    first->DockPanel()->OnEnter(first->DockPanel());
  EXPECT_TRUE(WaitUntil([&] { return sent(first) == QStringLiteral("1,1"); })) << sent(first).toStdString();
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(sent(first).toStdString(), "1,1");
}

// The editor templates are installed per interface language, without
// falling back to another: for a language without them the rebuild fails,
// and the messages panel names the file the editor could not have.
TEST_F(TEventsEditorTest, AMissingEditorTemplateIsToldInTheMessages)
{
  ASSERT_TRUE(OpenExample());
  Vantaro::Shared::ProgramConfig->GUI.Language = QStringLiteral("pt-PT");
  TControlBase* button = Control("Main", "greetButton");
  Host->ShowControlCode(button);
  TControlEventsModule* events = Host->CodeEditors()->EventsModuleOf(button);
  ASSERT_TRUE(events && WaitCreated(events));
  const QString missing = QStringLiteral("Editor/pt-PT/app/declarations.d.ts\"");
  EXPECT_TRUE(WaitUntil([&] { return MessageLines(QStringLiteral("Compilation")).join(QLatin1Char('\n')).contains(missing); }))
      << MessageLines(QStringLiteral("Compilation")).join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(App->JSEditorReuseMetadata);
}

TEST_F(TEventsEditorTest, LongPropertyEditorsTakeTheirLanguageAndWriteBack)
{
  ASSERT_TRUE(OpenExample());
  struct TCase
  {
    TDesignObject Object;
    QString Property;
    TEditorKind Kind;
    QString Language;
  };
  TControlBase* title = Control("Main", "title");
  const TCase cases[] = {
    {App, QStringLiteral("Style"), TEditorKind::ekCss, QStringLiteral("css")},
    {App, QStringLiteral("Metatags"), TEditorKind::ekHtml, QStringLiteral("html")},
    {title, QStringLiteral("Text"), TEditorKind::ekTxt, QStringLiteral("plaintext")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Property.toStdString());
    Host->ShowControlProp(c.Object, c.Property, c.Kind);
    TControlPropsModule* module = Host->CodeEditors()->PropsModuleOf(c.Object, c.Property);
    ASSERT_TRUE(module && WaitCreated(module));
    EXPECT_TRUE(WaitForScript(Page(module), QStringLiteral("monaco.editor.getModels()[0].getLanguageId() === '") +
                                              c.Language + QLatin1Char('\'')));
    EXPECT_TRUE(WaitUntil([&] { return PageText(module) == TDesignObjectCode::PropText(c.Object, c.Property).value_or(QStringLiteral("-")); }));
  }

  // The app's style: typed CSS reaches the app, and the app's selectors
  // are offered.
  TControlPropsModule* style = Host->CodeEditors()->PropsModuleOf(App, QStringLiteral("Style"));
  Type(style, QStringLiteral("#Main { color: red; }"), true);
  ASSERT_TRUE(WaitUntil([&] { return App->Style == QStringLiteral("#Main { color: red; }"); })) << App->Style.toStdString();
  EXPECT_TRUE(App->IsModified());
  bool mainSelector = false;
  for (const QJsonValue& item : App->CSSEditorCompletions)
    mainSelector = mainSelector || item.toObject().value(QStringLiteral("label")).toString() == QStringLiteral("Main");
  EXPECT_TRUE(mainSelector);

  // A control's text: the control and its view are edited, and the view's
  // panels hear of it.
  TControlPropsModule* text = Host->CodeEditors()->PropsModuleOf(title, QStringLiteral("Text"));
  QList<TDesignObject> changed;
  QObject::connect(Host, &TAppMainDockForm::ObjectValuesChanged, Host,
                   [&](const TDesignObject& Object) { changed.append(Object); });
  Type(text, QStringLiteral("Hi"), true);
  ASSERT_TRUE(WaitUntil([&] { return title->GetPropValue(QStringLiteral("Text")).toString() == QStringLiteral("Hi"); }));
  EXPECT_TRUE(changed.contains(TDesignObject(title)));
  EXPECT_TRUE(App->GetViewByName(QStringLiteral("Main"))->IsModified);
}

// The Icon picker of every code editor shows the icons dialog; the icon
// picked goes in at the caret, as an icon element in an HTML editor and as
// its class text elsewhere. The close box inserts nothing.
TEST_F(TEventsEditorTest, EveryCodeEditorPicksIconsAndHtmlEditorsTakeTheElement)
{
  ASSERT_TRUE(OpenExample());
  TControlBase* button = Control("Main", "greetButton");
  Host->ShowControlCode(button);
  TControlEventsModule* events = Host->CodeEditors()->EventsModuleOf(button);
  Host->ShowControlProp(App, QStringLiteral("Metatags"), TEditorKind::ekHtml);
  TControlPropsModule* metatags = Host->CodeEditors()->PropsModuleOf(App, QStringLiteral("Metatags"));
  ASSERT_TRUE(events && metatags);
  TFileEditorDocument* document = Window->FileDocuments()->NewDocument(TFileEditorDocument::TFileKind::Html);
  const QList<TMonacoEditorForm*> hosts = {events->CodeEditorForm(), metatags->CodeEditorForm(),
                                           Host->AppFunctionsDockForm()->CodeEditorForm(),
                                           Host->AppSearchDockForm()->CodeEditorForm(), document->CodeEditorForm()};
  for (TMonacoEditorForm* form : hosts) {
    SCOPED_TRACE(form->parentWidget() ? form->parentWidget()->objectName().toStdString() : std::string());
    EXPECT_TRUE(form->IconPickerAction()->isEnabled());
  }

  // A click on the button of an editor, the dialog answered as a person does.
  const auto pick = [](TCodeDocumentModule* Module, const TModalAnswers::TAnswer& Answer) {
    TModalAnswers answers({Answer});
    QToolBar* bar = Module->CodeEditorForm()->ActionToolBar();
    QWidget* picker = bar->widgetForAction(Module->CodeEditorForm()->IconPickerAction());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name), QStringLiteral("Icon picker"));
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(answers.Seen, QStringList{QStringLiteral("IconPickerForm")});
  };
  const auto picked = [](QWidget* Dialog) { static_cast<TIconPickerForm*>(Dialog)->IconPicked(QStringLiteral("bi bi-alarm")); };
  ASSERT_TRUE(WaitCreated(metatags) && WaitCreated(events));
  const QString before = PageText(metatags);
  pick(metatags, [](QWidget* Dialog) { Dialog->close(); });
  pick(metatags, picked);
  EXPECT_TRUE(WaitUntil([&] { return PageText(metatags).contains(QStringLiteral("<i class=\"bi bi-alarm\"></i>")); }))
      << PageText(metatags).toStdString();
  EXPECT_EQ(PageText(metatags).size(), before.size() + QStringLiteral("<i class=\"bi bi-alarm\"></i>").size())
      << "the closed dialog inserted nothing";
  pick(events, picked);
  EXPECT_TRUE(WaitUntil([&] { return PageText(events).contains(QStringLiteral("bi bi-alarm")); }));
  EXPECT_FALSE(PageText(events).contains(QStringLiteral("<i ")));
}

} // namespace OWN
} // namespace
