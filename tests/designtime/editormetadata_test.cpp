// The code-editor metadata of an app: the JavaScript declarations and
// completion items built from the installed templates, the app's resources,
// functions, included and platform plug-ins, its view documents and their
// controls; the CSS selectors of its views, dialogs, frames and controls.
#include "designtime/controls/controlbase.h"
#include "designtime/project/appeditormetadata.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/apppluginsmodule.h"
#include "support/temphome.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Hands the literal's characters on unchanged up to the terminating zero, with no re-encoding.
// Callers create no parent folders for the paths they pass and rely on WriteBytes for that.
void WriteText(const QString& Path, const char* Text)
{
  WriteBytes(Path, QByteArray(Text));
}

// The editor an app hands its metadata to.
class TRecordingEditor : public IEditorMetadataTarget
{
public:
  // Each call is appended and nothing here clears the lists, so their sizes count the hand-overs
  // since the editor was made. Tests use that to see that a failed build adds no entry.
  void SetJSExtraLibs(const QString& Content) override { ExtraLibs.append(Content); }
  void RegisterCompletions(const QString& Language, const QString& CompletionsJSON) override
  {
    // The JSON is kept as the text received; tests parse it before comparing, so its spacing and
    // key order do not matter.
    Registered.append({Language, CompletionsJSON});
  }
  QStringList ExtraLibs;
  QList<QPair<QString, QString>> Registered;
};

// A program folder holding the editor templates (and the Capacitor
// template every app document reads when it is created); the model reads
// it while the object lives.
class TEditorProgramFolder
{
public:
  // Fills the folder first and redirects the program paths to it last, so nothing reads a
  // half-written folder. The Capacitor configuration is copied whatever WithTemplates says,
  // because creating an app document needs it even when no editor template is wanted.
  explicit TEditorProgramFolder(bool WithTemplates)
  {
    const QString Root = Dir.path() + QLatin1Char('/');
    QDir().mkpath(Root + QStringLiteral("Capacitor"));
    QFile::copy(StagedProgramDir() + QStringLiteral("Capacitor/capacitor.config.json"),
                Root + QStringLiteral("Capacitor/capacitor.config.json"));
    if (WithTemplates) {
      const QString Editor = Root + QStringLiteral("Editor/en-US/");
      // One placeholder in lower case (they match in any case) and the views
      // placeholder twice (only the first is replaced).
      WriteText(Editor + QStringLiteral("app/declarations.d.ts"),
                "app{//__USER_FUNCTIONS_DECLARATIONS__}{//__app_plugins_components_declarations__}"
                "{//__APP_PLUGINS_DECLARATIONS__}{//__CORDOVA_PLUGINS_DECLARATIONS__}"
                "{//__CAPACITOR_PLUGINS_DECLARATIONS__}\n"
                "views{//__APP_VIEWS_DECLARATIONS__}frames{//__APP_FRAMES_DECLARATIONS__}"
                "dialogs{//__APP_DIALOGS_DECLARATIONS__}{//__APP_VIEWS_DECLARATIONS__}\n");
      WriteText(Editor + QStringLiteral("app/completions.json"), R"J([{"label": "app.alert", "kind": "Method"}])J");
      // Both spellings of the name placeholder must be filled in, unlike the views placeholder
      // above: for view1 this gives "view view1 { view1". The brace stays open on purpose, since
      // the build adds the closing one after the document's controls.
      WriteText(Editor + QStringLiteral("views/declarations.d.ts"), "view //__APP_VIEW_NAME__ { //__App_View_Name__");
      // In completions the control placeholder stands for the full path, so this label becomes
      // "views.view1.show()". In a control's declarations the same placeholder gives the bare
      // name, as in "button b1".
      WriteText(Editor + QStringLiteral("views/completions.json"), R"J([{"label": "__CONTROL_NAME__.show()"}])J");
      WriteText(Editor + QStringLiteral("frames/declarations.d.ts"), "frame //__APP_FRAME_NAME__");
      WriteText(Editor + QStringLiteral("frames/completions.json"), R"J([{"label": "__control_name__.refresh()"}])J");
      // No dialogs completions: a missing completions file adds nothing.
      WriteText(Editor + QStringLiteral("dialogs/declarations.d.ts"), "dialog //__APP_DIALOG_NAME__");
      // Role 3001 is the only one given files here, so controls of other roles in the tests have
      // no templates to contribute.
      WriteText(Editor + QStringLiteral("controls/3001/declarations.d.ts"), "button __control_name__");
      WriteText(Editor + QStringLiteral("controls/3001/completions.json"),
                R"J([{"label": "__CONTROL_NAME__.click()", "insertText": "__Control_Name__.click();"}])J");
      // The platform files carry plain marker words instead of real declarations, so a test can
      // read their order straight from the built text. There is no Cordova/device folder, which
      // the missing-template test depends on.
      WriteText(Root + QStringLiteral("Cordova/file/en-US/declarations.d.ts"), "cordova-file");
      WriteText(Root + QStringLiteral("Cordova/file/en-US/completions.json"), R"J([{"label": "file"}])J");
      WriteText(Root + QStringLiteral("Cordova/camera/en-US/declarations.d.ts"), "cordova-camera");
      WriteText(Root + QStringLiteral("Cordova/camera/en-US/completions.json"), R"J([{"label": "camera"}])J");
      WriteText(Root + QStringLiteral("Capacitor/device/en-US/declarations.d.ts"), "capacitor-device");
      WriteText(Root + QStringLiteral("Capacitor/device/en-US/completions.json"), R"J([{"label": "device"}])J");
    }
    Shared::TProgramPaths::SetProgramFolderOverride(Root);
  }
  // Clears the override rather than restoring an earlier one. When a second object is created
  // while a first still lives, the first one's folder is no longer in effect once the second is
  // gone. The body runs before Dir is destroyed, so the override never points at a deleted folder.
  ~TEditorProgramFolder() { Shared::TProgramPaths::SetProgramFolderOverride(QString()); }

  // Public so that a test can delete single files from it and see how the build takes their
  // absence.
  QTemporaryDir Dir;
};

// Keeps the order and the length of the array: an item without a label gives an empty string
// instead of being dropped, so a malformed item shows up in a list comparison.
QStringList Labels(const QJsonArray& Items)
{
  QStringList Result;
  for (const QJsonValue& Item : Items)
    Result.append(Item.toObject().value(QStringLiteral("label")).toString());
  return Result;
}

// Returns the first item with exactly this label, or an empty object if there is none. The
// comparisons that follow then fail on empty values, with no separate check for a missing item.
QJsonObject ItemLabelled(const QJsonArray& Items, const QString& Label)
{
  for (const QJsonValue& Item : Items)
    if (Item.toObject().value(QStringLiteral("label")).toString() == Label)
      return Item.toObject();
  return {};
}

// Replaces no document, only loads the given "Controls" element into an existing one. The
// assertion leaves just this helper when the XML is malformed; the calling test goes on with the
// controls not loaded. The parsed document lives only for the length of the call.
void LoadControls(TViewDocument* View, const char* Xml)
{
  pugi::xml_document Doc;
  ASSERT_TRUE(Doc.load_string(Xml));
  View->Controls.LoadFromXML(Doc.child("Controls"));
}

// Member order matters: the program folder must be in place before the app is constructed, because
// a new app document reads the Capacitor template from it. Destruction runs in reverse, so the app
// goes before its folder does.
class EditorMetadataTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    App.SetWidth(360);
    App.SetHeight(640);
    // The three calls give one view, one frame and one dialog, which the tests look up under the
    // default names view1, frame1 and dialog1.
    App.CreateNewView(false, false);
    App.CreateNewView(true, false);
    App.CreateNewView(false, true);
  }

  TTempHome Home;
  TEditorProgramFolder Program{true};
  TAppModule App;
  TRecordingEditor Editor;
};

TEST_F(EditorMetadataTest, AnAppWithNothingOfItsOwnGivesTheTemplatesAndOneBlockPerDocument)
{
  App.ResetEditorJavaScriptMetadata(&Editor);
  // The five empty groups are, in order, user functions, plug-in components, plug-in vendors,
  // Cordova and Capacitor. A loaded file starts with a line feed and each of its lines ends in CR
  // LF, even where the template had a bare LF. Each document block gets "}\n" appended, and the
  // second views placeholder stays as it was because only the first is replaced.
  const QString Expected = QStringLiteral("\napp{}{}{}{}{}\r\n"
                                          "views{\n\nview view1 { view1\r\n}\n}"
                                          "frames{\n\nframe frame1\r\n}\n}"
                                          "dialogs{\n\ndialog dialog1\r\n}\n}"
                                          "{//__APP_VIEWS_DECLARATIONS__}\r\n");
  EXPECT_EQ(App.JSEditorDeclarations, Expected);
  // Three items for four kinds of source: the app, view and frame templates each give one, and
  // dialog1 gives none because its completions file does not exist.
  EXPECT_EQ(Labels(App.JSEditorCompletions),
            QStringList({QStringLiteral("app.alert"), QStringLiteral("views.view1.show()"),
                         QStringLiteral("frames.frame1.refresh()")}));
  EXPECT_TRUE(App.JSEditorReuseMetadata);
  EXPECT_EQ(Editor.ExtraLibs, QStringList{Expected});
  ASSERT_EQ(Editor.Registered.size(), 1);
  EXPECT_EQ(Editor.Registered[0].first, QStringLiteral("javascript"));
  // Compared as parsed JSON, so the test does not depend on how the array is formatted.
  EXPECT_EQ(QJsonDocument::fromJson(Editor.Registered[0].second.toUtf8()).array(), App.JSEditorCompletions);

  // Every build starts afresh: a second one gives the same, not twice as much.
  App.ResetEditorJavaScriptMetadata(&Editor);
  EXPECT_EQ(App.JSEditorDeclarations, Expected);
  EXPECT_EQ(App.JSEditorCompletions.size(), 3);
}

TEST_F(EditorMetadataTest, ResourcesAndUserFunctionsBecomeItemsAndDeclarations)
{
  App.AppResources.Add()->Name = QStringLiteral("greeting");
  TAppFunctionDefinition* F = App.AppFunctions.Add();
  F->Name = QStringLiteral("f");
  F->Description = QStringLiteral("Adds");
  const std::pair<const char*, const char*> Arguments[] = {{"a", "string"}, {"b", "number"}};
  for (const auto& [Name, Type] : Arguments) {
    TAppFunctionArgument* Argument = F->Arguments.Add();
    Argument->Name = QLatin1String(Name);
    Argument->AType = QLatin1String(Type);
    Argument->Description = QStringLiteral("the ") + QLatin1String(Name);
  }
  // A function with neither description nor arguments, to exercise the fallback wording and the
  // empty argument list next to the full case of f.
  App.AppFunctions.Add()->Name = QStringLiteral("g");

  App.ResetEditorJavaScriptMetadata(&Editor);
  // Only the first four labels are taken, since the items of the view and the frame follow them.
  // Resources come before functions, and functions keep the order in which they were added.
  EXPECT_EQ(Labels(App.JSEditorCompletions).mid(0, 4),
            QStringList({QStringLiteral("app.alert"), QStringLiteral("app.resource.greeting"), QStringLiteral("app.f"),
                         QStringLiteral("app.g")}));

  const QJsonObject Resource = ItemLabelled(App.JSEditorCompletions, QStringLiteral("app.resource.greeting"));
  EXPECT_EQ(Resource, TAppEditorMetadata::CompletionItem(
                        QStringLiteral("app.resource.greeting"), QStringLiteral("function app.resource (name: string) : any"),
                        QStringLiteral("Retrieve the \"greeting\" app resource. [Show this app resource]"
                                       "(https://vt-help/app-resource/greeting) | [More information]"
                                       "(https://vt-help/app-resources.html)"),
                        QStringLiteral("app.resource(\"greeting\");"), QStringLiteral("Method")));

  const QString FDoc = QStringLiteral("Adds - This is a user app function. [Show this user app function]"
                                      "(https://vt-help/user-function/f) | [More information]"
                                      "(https://vt-help/app-user-functions.html)");
  // The declared types appear in the detail only. The inserted text puts every argument in quotes,
  // the number b included, and numbers the editor's snippet stops from 1: "${1:a}" and then
  // "${2:b}".
  EXPECT_EQ(ItemLabelled(App.JSEditorCompletions, QStringLiteral("app.f")),
            TAppEditorMetadata::CompletionItem(QStringLiteral("app.f"),
                                               QStringLiteral("function app.f (a: string, b: number) : any"), FDoc,
                                               QStringLiteral("app.f(\"${1:a}\", \"${2:b}\");"), QStringLiteral("Method")));
  const QJsonObject G = ItemLabelled(App.JSEditorCompletions, QStringLiteral("app.g"));
  EXPECT_EQ(G.value(QStringLiteral("detail")).toString(), QStringLiteral("function app.g () : any"));
  EXPECT_EQ(G.value(QStringLiteral("insertText")).toString(), QStringLiteral("app.g();"));
  const QString GDoc = QStringLiteral("This is a user app function without description. [Show this user app function]"
                                      "(https://vt-help/user-function/g) | [More information]"
                                      "(https://vt-help/app-user-functions.html)");
  EXPECT_EQ(G.value(QStringLiteral("documentation")).toString(), GDoc);

  // The parameter lines sit between two line feeds. For f they hold the two @param lines; for g
  // they are empty, so the two line feeds meet and leave a blank line after the documentation.
  const QString Block = QStringLiteral("\n\n  /**\n   * ") + FDoc +
                        QStringLiteral("\n   * @param a the a\n   * @param b the b\n   *\n   */\n f (a: string, b: number) : any;") +
                        QStringLiteral("\n\n  /**\n   * ") + GDoc + QStringLiteral("\n\n   *\n   */\n g () : any;");
  EXPECT_TRUE(App.JSEditorDeclarations.startsWith(QStringLiteral("\napp{") + Block + QStringLiteral("}{}")))
    << App.JSEditorDeclarations.toStdString();
}

// Builds a small plug-in catalogue on disk and includes different selections from it. Vendor
// declarations lie beside the plug-in folders, while component declarations and completions lie
// inside them.
TEST_F(EditorMetadataTest, IncludedPluginsAddTheirVendorOncePerRunAndEveryComponent)
{
  // Catalogue order: a1 (Acme: p1, p2), b2 (Zeta: p3), c3 (Acme: p4).
  QTemporaryDir Plugins;
  const QString Root = Plugins.path() + QLatin1Char('/');
  const struct
  {
    const char* Folder;
    const char* Vendor;
    const char* Name;
  } Definitions[] = {{"a1/p1", "Acme", "P1"}, {"a1/p2", "Acme", "P2"}, {"b2/p3", "Zeta", "P3"}, {"c3/p4", "Acme", "P4"}};
  for (const auto& Definition : Definitions) {
    // The insert name also names the component's declaration file and is its whole content: P1
    // gives "p1k", stored in p1k.declaration.d.ts, so the built text shows which components were
    // taken.
    const QString Insert = QString::fromLatin1(Definition.Name).toLower() + QStringLiteral("k");
    WriteBytes(Root + QLatin1String(Definition.Folder) + QStringLiteral("/plugin.xml"),
               QStringLiteral("<AppPlugin><Name>%1</Name><Vendor>%2</Vendor><Components><Component>"
                              "<Name>%1K</Name><InsertName>%3</InsertName><IsVisual>true</IsVisual>"
                              "<Events><Event><Name>OnClick</Name></Event></Events></Component></Components></AppPlugin>")
                 .arg(QLatin1String(Definition.Name), QLatin1String(Definition.Vendor), Insert)
                 .toUtf8());
    WriteBytes(Root + QLatin1String(Definition.Folder) + QStringLiteral("/editor/en-US/") + Insert +
                 QStringLiteral(".declaration.d.ts"),
               Insert.toUtf8());
  }
  WriteText(Root + QStringLiteral("a1/editor/en-US/declarations.d.ts"), "acme-a1");
  WriteText(Root + QStringLiteral("b2/editor/en-US/declarations.d.ts"), "zeta-b2");
  WriteText(Root + QStringLiteral("c3/editor/en-US/declarations.d.ts"), "acme-c3");
  WriteText(Root + QStringLiteral("a1/p1/editor/en-US/completions.json"), R"J([{"label": "p1.item"}])J");
  Shared::TAppPluginsModule Catalogue(Root);
  // This fatal check has to come before the global pointer is set; a return from here must not
  // leave it pointing at the local catalogue.
  ASSERT_EQ(Catalogue.Plugins().size(), size_t(4)) << Catalogue.LoadMessages().join(QLatin1Char('\n')).toStdString();
  // The global points at a local object until it is reset at the end of the test. Use only
  // non-fatal checks in between, because an early return would skip the reset and leave the
  // pointer dangling.
  Shared::AppPluginsModule = &Catalogue;
  QStringList Ids;
  for (const auto& Plugin : Catalogue.Plugins())
    Ids.append(Plugin->ID);

  // P1 and P2 are neighbours of one vendor, so the Acme text appears once, from a1. In the second
  // selection P3 of Zeta stands between P1 and P4, so Acme starts a new run and its text is added
  // again, this time from c3.
  const struct
  {
    QStringList Included;
    const char* Components;
    const char* Vendors;
  } Cases[] = {
    // Included identifiers match in any letter case.
    {{Ids[0].toUpper(), Ids[1]}, "{\np1k\r\n\np2k\r\n}", "{\nacme-a1\r\n}"},
    {{Ids[0], Ids[2], Ids[3]}, "{\np1k\r\n\np3k\r\n\np4k\r\n}", "{\nacme-a1\r\n\nzeta-b2\r\n\nacme-c3\r\n}"},
  };
  for (const auto& Case : Cases) {
    App.IncludedAppPlugins = Case.Included;
    App.ResetEditorJavaScriptMetadata(&Editor);
    EXPECT_TRUE(App.JSEditorDeclarations.startsWith(QStringLiteral("\napp{}") + QLatin1String(Case.Components) +
                                                    QLatin1String(Case.Vendors) + QStringLiteral("{}{}\r\n")))
      << App.JSEditorDeclarations.toStdString();
    // P1 is in both selections and is the only plug-in with a completions file; the others lack
    // one and add no item.
    EXPECT_EQ(Labels(App.JSEditorCompletions).mid(0, 2),
              QStringList({QStringLiteral("app.alert"), QStringLiteral("p1.item")}));
  }
  // Must happen before the catalogue goes out of scope, so that later tests do not read a
  // destroyed object.
  Shared::AppPluginsModule = nullptr;
}

TEST_F(EditorMetadataTest, PlatformPluginsAddTheirFilesInTheFixedOrder)
{
  App.CordovaOptions.Plugins.Camera = true;
  App.CordovaOptions.Plugins.Files = true;
  App.CapacitorOptions.Plugins.Device = true;
  EXPECT_TRUE(App.ResetEditorJavaScriptMetadata(&Editor));
  // "file" comes before "camera", which is neither their alphabetical order nor the order of the
  // assignments above. Cordova fills the fourth group and Capacitor the fifth.
  EXPECT_TRUE(App.JSEditorDeclarations.startsWith(
    QStringLiteral("\napp{}{}{}{\ncordova-file\r\n\ncordova-camera\r\n}{\ncapacitor-device\r\n}\r\n")))
    << App.JSEditorDeclarations.toStdString();
  EXPECT_EQ(Labels(App.JSEditorCompletions).mid(0, 4),
            QStringList({QStringLiteral("app.alert"), QStringLiteral("file"), QStringLiteral("camera"),
                         QStringLiteral("device")}));
}

TEST_F(EditorMetadataTest, ControlsAddTheirRoleFilesUnderTheirViewAndCommentsAddNothing)
{
  // The hook is static and shared by all controls, so it is put back after the build. A failed
  // assertion in LoadControls returns only from that helper, and the restore below still runs.
  const auto Saved = TControlBase::EditorMetadataSource;
  TControlBase::EditorMetadataSource = &TAppEditorMetadata::GetControlEditorJavaScriptMetadata;
  LoadControls(App.GetViewByName(QStringLiteral("dialog1")),
               R"(<Controls>
                    <Control Role="1001"><Name>c1</Name>
                      <Controls><Control Role="3001"><Name>b1</Name></Control></Controls>
                    </Control>
                    <Control Role="7001"><Name>comment1</Name></Control>
                  </Controls>)");
  App.ResetEditorJavaScriptMetadata(&Editor);
  TControlBase::EditorMetadataSource = Saved;

  // The button's text stands inside the dialog's block, ahead of the appended closing brace.
  // Nothing stands between the button and that brace, so the comment control leaves not even a
  // blank line.
  EXPECT_TRUE(App.JSEditorDeclarations.contains(QStringLiteral("dialogs{\n\ndialog dialog1\r\n\n\nbutton b1\r\n}\n}")))
    << App.JSEditorDeclarations.toStdString();
  // The path goes from the dialog straight to the control: b1 lies within c1, yet c1 is not part
  // of the name.
  const QJsonObject Click = ItemLabelled(App.JSEditorCompletions, QStringLiteral("dialogs.dialog1.b1.click()"));
  EXPECT_EQ(Click.value(QStringLiteral("insertText")).toString(), QStringLiteral("dialogs.dialog1.b1.click();"));
  // The app, view and frame items plus the button's one; c1 and comment1 add none.
  EXPECT_EQ(App.JSEditorCompletions.size(), 4);
}

TEST_F(EditorMetadataTest, AMissingTemplateFailsTheBuildAndHandsNothingOver)
{
  QStringList Failures;
  App.OnEditorMetadataFail = [&Failures](TAppModule*, const QString& Message) { Failures.append(Message); };
  // Files that are no templates are skipped when missing: the files of an
  // included plug-in the catalogue lacks, the dialogs' completions, the
  // completions of a platform plug-in switched on.
  App.IncludedAppPlugins = {QStringLiteral("absent")};
  App.CordovaOptions.Plugins.Camera = true;
  QFile::remove(Program.Dir.path() + QStringLiteral("/Cordova/camera/en-US/completions.json"));
  EXPECT_TRUE(App.ResetEditorJavaScriptMetadata(&Editor));
  EXPECT_TRUE(Failures.isEmpty());
  // The baseline for the loop below: one hand-over from the build that succeeded.
  ASSERT_EQ(Editor.Registered.size(), 1);

  // A template that is not installed: the file-open error names it, and the
  // editor is given nothing.
  struct TCase
  {
    const char* Missing;
    bool CordovaDevice;
  };
  // The last row names a file the program folder never contains, so removing it does nothing.
  // Switching the Cordova device plug-in on is what makes the build need it. A platform plug-in's
  // declarations are therefore required, while its completions, as shown above, are optional.
  const TCase Cases[] = {
    {"Editor/en-US/app/declarations.d.ts", false},
    {"Editor/en-US/app/completions.json", false},
    {"Editor/en-US/frames/declarations.d.ts", false},
    {"Cordova/device/en-US/declarations.d.ts", true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Missing);
    // A fresh, complete folder for each row, so that exactly one needed file is missing at a time.
    // Its constructor takes the program paths over from the fixture's folder.
    TEditorProgramFolder Folder(true);
    QFile::remove(Folder.Dir.path() + QLatin1Char('/') + QLatin1String(Case.Missing));
    App.CordovaOptions.Plugins.Device = Case.CordovaDevice;
    // Lowered first, so that the last check of the loop shows that a failed build does not raise
    // the flag.
    App.JSEditorReuseMetadata = false;
    Failures.clear();
    EXPECT_FALSE(App.ResetEditorJavaScriptMetadata(&Editor));
    ASSERT_EQ(Failures.size(), 1);
    EXPECT_TRUE(Failures[0].contains(QLatin1String(Case.Missing))) << Failures[0].toStdString();
    // Both counts still stand at the one from the successful build, so a failure part of the way
    // through has handed over neither declarations nor completions.
    EXPECT_EQ(Editor.Registered.size(), 1);
    EXPECT_EQ(Editor.ExtraLibs.size(), 1);
    EXPECT_FALSE(App.JSEditorReuseMetadata);
  }
}

TEST_F(EditorMetadataTest, CssItemsNameEveryViewDialogAndControlAndFrameControlsByClass)
{
  // The new names must be set before the controls are loaded, since the lookups below use them.
  App.GetViewByName(QStringLiteral("dialog1"))->SetName(QStringLiteral("d1"));
  App.GetViewByName(QStringLiteral("frame1"))->SetName(QStringLiteral("f1"));
  LoadControls(App.GetViewByName(QStringLiteral("d1")),
               R"(<Controls><Control Role="1001"><Name>c1</Name>
                    <Controls><Control Role="3001"><Name>b1</Name></Control></Controls>
                  </Control></Controls>)");
  LoadControls(App.GetViewByName(QStringLiteral("f1")), R"(<Controls><Control Role="1010"><Name>l1</Name></Control></Controls>)");

  App.ResetEditorCSSMetadata(&Editor);
  const QJsonArray& Items = App.CSSEditorCompletions;
  // The three general classes come first, then the documents in turn. The frame f1 has no item of
  // its own, only one for its control. A control nested in another is named by document and
  // control alone: "d1 b1", without c1.
  EXPECT_EQ(Labels(Items), QStringList({QStringLiteral(".app-view"), QStringLiteral(".app-dialog"),
                                        QStringLiteral(".app-frame"), QStringLiteral("view1"), QStringLiteral("f1-l1"),
                                        QStringLiteral("d1"), QStringLiteral("d1 c1"), QStringLiteral("d1 b1")}));
  QStringList Details;
  for (const QJsonValue& Item : Items) {
    Details.append(Item.toObject().value(QStringLiteral("detail")).toString());
    EXPECT_EQ(Item.toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("Reference"));
  }
  // The labels of named items leave out the selector signs that the details carry: "d1 b1" stands
  // for "#d1 #b1", two ids, and "f1-l1" for ".f1-l1", a single class.
  EXPECT_EQ(Details, QStringList({QStringLiteral(".app-view"), QStringLiteral(".app-dialog"),
                                  QStringLiteral(".app-frame"), QStringLiteral("#view1"), QStringLiteral(".f1-l1"),
                                  QStringLiteral("#d1"), QStringLiteral("#d1 #c1"), QStringLiteral("#d1 #b1")}));

  const QString More = QStringLiteral(" [More information](https://vt-help/runtime-selectors.html)");
  // One row for each form of text: a general class, a whole document, a control within a dialog
  // and a control within a frame. The inserted rule ends in an empty snippet stop where the cursor
  // is to land.
  const struct
  {
    const char* Label;
    QString Documentation;
    const char* InsertText;
  } Cases[] = {
    {".app-view", QStringLiteral("Set a customized style for all the app views.") + More,
     ".app-view {\n  /* All app views style*/\n  ${1:}\n}"},
    {"d1", QStringLiteral("Set a customized style for the d1 app dialog.") + More, "#d1 {\n  /* d1 app dialog style*/\n  ${1:}\n}"},
    {"d1 b1", QStringLiteral("Set a customized style for the b1 control of the d1 app dialog.") + More,
     "#d1 #b1 {\n  /* b1 inside d1 app dialog style*/\n  ${1:}\n}"},
    {"f1-l1", QStringLiteral("Set a customized style for the l1 control of the f1 app frame.") + More,
     ".f1-l1 {\n  /* l1 inside f1 app frame style*/\n  ${1:}\n}"},
  };
  for (const auto& Case : Cases) {
    const QJsonObject Item = ItemLabelled(Items, QLatin1String(Case.Label));
    EXPECT_EQ(Item.value(QStringLiteral("documentation")).toString(), Case.Documentation) << Case.Label;
    EXPECT_EQ(Item.value(QStringLiteral("insertText")).toString(), QLatin1String(Case.InsertText)) << Case.Label;
  }
  ASSERT_EQ(Editor.Registered.size(), 1);
  EXPECT_EQ(Editor.Registered[0].first, QStringLiteral("css"));
  EXPECT_EQ(QJsonDocument::fromJson(Editor.Registered[0].second.toUtf8()).array(), Items);
}

TEST(EditorMetadataText, PlaceholdersMatchInAnyCaseAndAValueIsNeverReplacedAgain)
{
  // The second placeholder differs only in case and would match as well, so its survival shows
  // that the replacement stops after one.
  EXPECT_EQ(TAppEditorMetadata::ReplaceFirst(QStringLiteral("a //__X__ b //__x__"), QStringLiteral("//__X__"),
                                             QStringLiteral("1")),
            QStringLiteral("a 1 b //__x__"));
  // The value contains the placeholder itself. The search has to go on behind the inserted text;
  // looking at it again would find "__N__" anew each time and never finish.
  EXPECT_EQ(TAppEditorMetadata::ReplaceAll(QStringLiteral("__N__.__n__"), QStringLiteral("__N__"), QStringLiteral("__N__x")),
            QStringLiteral("__N__x.__N__x"));
  // Without a match the text comes back unchanged.
  EXPECT_EQ(TAppEditorMetadata::ReplaceFirst(QStringLiteral("none"), QStringLiteral("//__X__"), QStringLiteral("1")),
            QStringLiteral("none"));
}

} // namespace OWN
} // namespace
