// Every name an app panel takes compiles. In the main window, the dialogs of
// the functions, resources and languages panels ask the compiler's own rule
// of each name before they enable OK and say why in its words (reserved
// words and the method's own variables as arguments, a second argument of
// one name, whether added or renamed, names too long for their cache files, language codes the
// run-time's list of languages already has), and the files manager asks
// it before it lists a file, whatever tab is open (a script named like the
// app's own, an other file named like an app folder). What they took,
// saved with Ctrl+S, VantaroCLI compiles into scripts that parse.
#include "command/clitesting.h"
#include "designtime/panels/appfilespanel.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/applanguagespanel.h"
#include "designtime/panels/appresourcespanel.h"
#include "designtime/panels/filepickers.h"
#include "environment/apppanelstesting.h"
#include "environment/mainwindowtesting.h"
#include "designtime/panels/appoptionfields.h"
#include "designtime/panels/paneldialogs.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appresourcedefinition.h"
#include "designtime/project/designobject.h"
#include "support/generatorseeds.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include <array>
#include <unistd.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class PanelNamesTest : public TMainWindowTest
{
protected:
  // A copy of the bundled example, open in the main window.
  TAppModule* Open()
  {
    Project = CopyExample(QStringLiteral("Names"));
    Window->OpenAppOrFile(Project);
    TAppModule* app = AppsModule->CurrentApp();
    EXPECT_NE(app, nullptr);
    return app;
  }
  QString Folder() const { return QFileInfo(Project).absolutePath(); }
  TAppMainDockForm* Host() const { return AppsModule->DockFormOf(AppsModule->CurrentApp()); }

  // The longest file name the project's folder takes, in bytes.
  qsizetype NameMax() const { return qsizetype(::pathconf(QFile::encodeName(Folder()).constData(), _PC_NAME_MAX)); }

  // Clicks the tool bar button of Action in Panel, as a person does.
  static void ClickTool(QWidget* Panel, QAction* Action)
  {
    ASSERT_NE(Action, nullptr);
    for (QToolBar* bar : Panel->findChildren<QToolBar*>())
      if (QWidget* button = bar->widgetForAction(Action); button && button->isVisible()) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    FAIL() << "no tool button for " << Action->objectName().toStdString();
  }

  // Ctrl+S where the keys go, then VantaroCLI on the saved project: it
  // says "Success." and every script it wrote parses.
  void SaveAndCompile(TAppModule* App)
  {
    // The window the window manager gives the keys back to once the last
    // dialog closed.
    Window->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window.get(), Qt::Key_S,
                    Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([App] { return !App->IsModified(); })) << "Ctrl+S saved nothing";
    Run = RunCli({Project});
    ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
    EXPECT_TRUE(Run.Out.contains(QStringLiteral(":: Success."))) << Describe(Run).toStdString();
    EXPECT_EQ(ScriptsThatDoNotParse(Folder() + QStringLiteral("/compiled/")).toStdString(), "");
  }
  QByteArray Compiled(const char* Path) const
  {
    return ReadBytes(Folder() + QStringLiteral("/compiled/www/") + QLatin1String(Path));
  }

  // Types each of Names into Field and expects OK disabled and the message
  // under the fields: Message(name).
  static void ExpectRefused(QDialog* Dialog, const QString& Field, const QStringList& Names,
                            const std::function<QString(const QString&)>& Message)
  {
    for (const QString& name : Names) {
      SCOPED_TRACE(name.toStdString());
      TModalScript::Type(Dialog, Field, name);
      EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
      EXPECT_EQ(TModalScript::Problem(Dialog), Message(name));
      EXPECT_EQ(TModalScript::Described(Dialog, Field), Message(name)) << "not told to assistive technology";
    }
  }

  QString Project;
  TRun Run;
};

QString Invalid(const QString& Name, const char* Reason)
{
  return QStringLiteral("Invalid name \"%1\": %2.").arg(Name, QLatin1String(Reason));
}

QString TooLong(const QString& Name, qsizetype Limit)
{
  return QStringLiteral("The name \"%1\" is too long for its cache file: at most %2 bytes in UTF-8, and it has %3.")
    .arg(Name)
    .arg(Limit)
    .arg(Name.size());
}

TEST_F(PanelNamesTest, FunctionAndArgumentNamesTheCompilerRefusesKeepOKDisabledWithItsMessage)
{
  TAppModule* app = Open();
  ASSERT_NE(app, nullptr);
  ClickMenuItem("ShowAppFunctionsManagerAction");
  TAppFunctionsDockForm* panel = Host()->AppFunctionsDockForm();
  ASSERT_TRUE(WaitUntil([panel] { return panel->isVisible(); }));

  const qsizetype limit = NameMax() - 12;
  const QString fits = QStringLiteral("f") + QString(limit - 1, QLatin1Char('n'));
  TModalScript function({[&](QDialog* Dialog) {
    ExpectRefused(Dialog, QStringLiteral("Function name"),
                  {QString(250, QLatin1Char('f')), QString(300, QLatin1Char('f'))},
                  [&](const QString& Name) { return OWN::TooLong(Name, limit); });
    ExpectRefused(Dialog, QStringLiteral("Function name"), {QStringLiteral("constructor"), QStringLiteral("_getCurrentView")},
                  [](const QString& Name) { return OWN::Invalid(Name, "the app run-time already uses this name"); });
    // The dialog's own rule, stricter than the compiler's: ASCII letters.
    ExpectRefused(Dialog, QStringLiteral("Function name"), {QStringLiteral("\u00e9t\u00e9")},
                  [](const QString& Name) { return QStringLiteral("\"%1\" is not a valid identifier.").arg(Name); });
    // Empty: nothing to say.
    TModalScript::Type(Dialog, QStringLiteral("Function name"), QString());
    EXPECT_EQ(TModalScript::Problem(Dialog), QString());
    EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
    TModalScript::Type(Dialog, QStringLiteral("Function name"), fits);
    EXPECT_EQ(TModalScript::Problem(Dialog), QString());
    EXPECT_EQ(TModalScript::Described(Dialog, QStringLiteral("Function name")), QString()) << "a good name clears it";
    TModalScript::Click(Dialog, QStringLiteral("OK"));
  }});
  ClickTool(panel, panel->Action(QStringLiteral("NewFunctionAction")));
  ASSERT_TRUE(function.Done());
  ASSERT_EQ(panel->FunctionsListBox()->currentItem()->text(), fits);

  const auto argument = [](const QString& Name) {
    return [Name](QDialog* Dialog) {
      // Each name the method could not take; then Name.
      ExpectRefused(Dialog, QStringLiteral("Argument name"),
                    {QStringLiteral("class"), QStringLiteral("delete"), QStringLiteral("eval"), QStringLiteral("this"),
                     QStringLiteral("undefined"), QStringLiteral("arguments")},
                    [](const QString& Typed) { return OWN::Invalid(Typed, "it is a reserved word of JavaScript"); });
      ExpectRefused(Dialog, QStringLiteral("Argument name"), {QStringLiteral("view"), QStringLiteral("views")},
                    [](const QString& Typed) {
                      return OWN::Invalid(Typed, "the function's code already has a variable of this name");
                    });
      TModalScript::Type(Dialog, QStringLiteral("Argument description"), QStringLiteral("Some value"));
      TModalScript::Type(Dialog, QStringLiteral("Argument name"), Name);
      TModalScript::Click(Dialog, QStringLiteral("OK"));
    };
  };
  TModalScript first({argument(QStringLiteral("a"))});
  ClickTool(panel, panel->Action(QStringLiteral("NewArgumentAction")));
  ASSERT_TRUE(first.Done());
  // A second "a": refused by the dialog of the second argument.
  TModalScript second({[&](QDialog* Dialog) {
    TModalScript::Type(Dialog, QStringLiteral("Argument description"), QStringLiteral("Another value"));
    ExpectRefused(Dialog, QStringLiteral("Argument name"), {QStringLiteral("a")}, [](const QString& Typed) {
      return OWN::Invalid(Typed, "another argument of the function has this name");
    });
    argument(QStringLiteral("b"))(Dialog);
  }});
  ClickTool(panel, panel->Action(QStringLiteral("NewArgumentAction")));
  ASSERT_TRUE(second.Done());
  ASSERT_EQ(app->AppFunctions.Count(), 2);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();

  // Editing "b": the other argument's name is refused, saying why, and the
  // row's own name is not; the name given at last is the one kept.
  QTreeWidget* arguments = panel->ArgumentsListView();
  ASSERT_EQ(arguments->topLevelItemCount(), 2);
  QTreeWidgetItem* b = arguments->topLevelItem(1);
  QTest::mouseClick(arguments->viewport(), Qt::LeftButton, {}, arguments->visualItemRect(b).center());
  ASSERT_TRUE(b->isSelected());
  TModalScript edit({[](QDialog* Dialog) {
    ExpectRefused(Dialog, QStringLiteral("Argument name"), {QStringLiteral("a")}, [](const QString& Typed) {
      return OWN::Invalid(Typed, "another argument of the function has this name");
    });
    for (const QString& name : {QStringLiteral("b"), QStringLiteral("c")}) {
      TModalScript::Type(Dialog, QStringLiteral("Argument name"), name);
      EXPECT_TRUE(TModalScript::Enabled(Dialog, QStringLiteral("OK"))) << name.toStdString();
      EXPECT_EQ(TModalScript::Problem(Dialog), QString());
      EXPECT_EQ(TModalScript::Described(Dialog, QStringLiteral("Argument name")), QString());
    }
    TModalScript::Click(Dialog, QStringLiteral("OK"));
  }});
  ClickTool(panel, panel->Action(QStringLiteral("EditArgumentNameAction")));
  ASSERT_TRUE(edit.Done());
  EXPECT_EQ(arguments->topLevelItem(1)->text(0), QStringLiteral("c"));

  ASSERT_NO_FATAL_FAILURE(SaveAndCompile(app));
  EXPECT_TRUE(Compiled("app/scripts/app.js").contains(QByteArray("    " + fits.toUtf8() + "(a, c) {")));
}

TEST_F(PanelNamesTest, ResourceNamesAndLanguageCodesTheCompilerRefusesKeepOKDisabledWithItsMessage)
{
  TAppModule* app = Open();
  ASSERT_NE(app, nullptr);
  ClickMenuItem("AppResourcesDockViewAction");
  TAppResourcesDockForm* resources = Host()->AppResourcesDockForm();
  ASSERT_TRUE(WaitUntil([resources] { return resources->isVisible(); }));
  TModalScript resource({[](QDialog* Dialog) {
    ExpectRefused(Dialog, QStringLiteral("Resource name"), {QStringLiteral("__proto__")}, [](const QString& Name) {
      return OWN::Invalid(Name, "a resource name must be a JavaScript identifier");
    });
    // Reserved words are keys like any other.
    TModalScript::Type(Dialog, QStringLiteral("Resource name"), QStringLiteral("class"));
    TModalScript::Click(Dialog, QStringLiteral("OK"));
  }});
  ClickTool(resources, resources->NewResourceAction());
  ASSERT_TRUE(resource.Done());
  QTest::keyClicks(resources->ValueEditor(), QStringLiteral("\"First class\""));

  ClickMenuItem("AppLanguagesDockViewAction");
  TAppLanguagesDockForm* languages = Host()->AppLanguagesDockForm();
  ASSERT_TRUE(WaitUntil([languages] { return languages->isVisible(); }));
  const qsizetype limit = NameMax() - 12;
  TModalScript language({[&](QDialog* Dialog) {
    TModalScript::Type(Dialog, QStringLiteral("Language name"), QStringLiteral("Spanish"));
    // The names the run-time's list of languages has: "length" threw
    // "Invalid array length" in the browser, and that language and every
    // later one were missing.
    ExpectRefused(Dialog, QStringLiteral("Language code"),
                  {QStringLiteral("length"), QStringLiteral("push"), QStringLiteral("indexOf"),
                   QStringLiteral("constructor"), QStringLiteral("__proto__")},
                  [](const QString& Code) {
                    return OWN::Invalid(Code, "the app's list of languages already has a member of this name");
                  });
    ExpectRefused(Dialog, QStringLiteral("Language code"),
                  {QString(250, QLatin1Char('l')), QString(300, QLatin1Char('l'))},
                  [&](const QString& Code) { return OWN::TooLong(Code, limit); });
    ExpectRefused(Dialog, QStringLiteral("Language code"), {QStringLiteral("es-ES")},
                  [](const QString& Code) { return QStringLiteral("\"%1\" is not a valid identifier.").arg(Code); });
    TModalScript::Type(Dialog, QStringLiteral("Language code"), QStringLiteral("es"));
    TModalScript::Click(Dialog, QStringLiteral("OK"));
  }});
  ClickTool(languages, languages->Action(QStringLiteral("NewLanguageAction")));
  ASSERT_TRUE(language.Done());
  EXPECT_EQ(app->Translations.Codes(), QStringList{QStringLiteral("es")});
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();

  ASSERT_NO_FATAL_FAILURE(SaveAndCompile(app));
  const QByteArray langs = Compiled("app/scripts/applangs.js");
  EXPECT_TRUE(langs.contains("appLangs[\"es\"] = {")) << langs.toStdString();
  EXPECT_TRUE(langs.contains("class: \"First class\"")) << langs.toStdString();
}

TEST_F(PanelNamesTest, TheFilesManagerListsNoFileTheCompilerWouldLeaveOutWhateverTabIsOpen)
{
  TAppModule* app = Open();
  ASSERT_NE(app, nullptr);
  for (const char* file : {"lib/app.js", "lib/tools.js", "o/data", "f/data/inside.txt", "o2/notes",
                           "f2/notes/inside.txt", "art/icon.png", "art/photo.png"})
    WriteBytes(Folder() + QLatin1Char('/') + QLatin1String(file), QByteArray("/* ") + file + " */\n");
  ClickMenuItem("ShowAppFilesManagerAction");
  TAppFilesDockForm* panel = Host()->AppFilesDockForm();
  ASSERT_TRUE(WaitUntil([panel] { return panel->isVisible(); }));
  QAction* add = panel->Action(QStringLiteral("AddFileAction"));

  // Scripts: the picker's OK stays disabled for a script named like the
  // app's own app.js, and says why.
  QString refusedScript;
  bool refusedOk = true;
  QTimer picker;
  QObject::connect(&picker, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TFilePickerForm*>(QApplication::activeModalWidget());
    if (!form)
      return;
    if (refusedScript.isEmpty()) {
      form->FilePathEdit()->clear();
      QTest::keyClicks(form->FilePathEdit(), QStringLiteral("lib/app.js"));
      refusedOk = form->OkButton()->isEnabled();
      refusedScript = form->ProblemLabel()->isVisibleTo(form) ? form->ProblemLabel()->text() : QStringLiteral("-");
      form->FilePathEdit()->clear();
      QTest::keyClicks(form->FilePathEdit(), QStringLiteral("lib/tools.js"));
      QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    }
  });
  picker.start(20);
  ClickTool(panel, add);
  picker.stop();
  EXPECT_FALSE(refusedOk);
  EXPECT_EQ(refusedScript, QStringLiteral("The app file \"%1/lib/app.js\" would replace \"app/scripts/app.js\", which "
                                          "the compiler writes.")
                             .arg(Folder()));
  ASSERT_EQ(app->ScriptFiles.size(), 1);
  EXPECT_EQ(app->ScriptFiles.constFirst().Path, QStringLiteral("lib/tools.js"));

  // A folder, then an other file of its name: both land in app/files/.
  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::FoldersTab);
  {
    TFileDialogScript script({Folder() + QStringLiteral("/f/data")});
    ClickTool(panel, add);
  }
  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::OthersTab);
  {
    TFileDialogScript script({Folder() + QStringLiteral("/o/data"), Folder() + QStringLiteral("/o2/notes")});
    ClickTool(panel, add);
    ClickTool(panel, add);
  }
  // And the other way round: an other file, then a folder of its name.
  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::FoldersTab);
  {
    TFileDialogScript script({Folder() + QStringLiteral("/f2/notes")});
    ClickTool(panel, add);
  }
  // An image named like the app's icon.
  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::ImagesTab);
  {
    TFileDialogScript script({Folder() + QStringLiteral("/art/icon.png"), Folder() + QStringLiteral("/art/photo.png")});
    ClickTool(panel, add);
    ClickTool(panel, add);
  }
  const QString place = QStringLiteral("The app file \"%1/%2\" has the name of the app folder \"%1/%3\", which is "
                                       "copied to the same place.");
  EXPECT_EQ(Dialog->Texts,
            (QStringList{place.arg(Folder(), QStringLiteral("o/data"), QStringLiteral("f/data")),
                         place.arg(Folder(), QStringLiteral("o2/notes"), QStringLiteral("f2/notes")),
                         QStringLiteral("The app file \"%1/art/icon.png\" would replace \"app/images/icon.png\", which "
                                        "the compiler writes.")
                           .arg(Folder())}));
  EXPECT_EQ(app->FoldersPaths, QStringList{QStringLiteral("f/data")});
  EXPECT_EQ(app->OthersFiles, QStringList{QStringLiteral("o2/notes")});
  EXPECT_EQ(app->ImagesFiles, (QStringList{QStringLiteral("files/logo.png"), QStringLiteral("art/photo.png")}));

  ASSERT_NO_FATAL_FAILURE(SaveAndCompile(app));
  EXPECT_EQ(Compiled("app/scripts/tools.js"), QByteArray("/* lib/tools.js */\n"));
  EXPECT_EQ(Compiled("app/files/data/inside.txt"), QByteArray("/* f/data/inside.txt */\n"));
  EXPECT_EQ(Compiled("app/files/notes"), QByteArray("/* o2/notes */\n"));
  EXPECT_TRUE(Compiled("index.html").contains("<script src=\"app/scripts/tools.js\"></script>"));
}

// ---- Generated names --------------------------------------------------------------

// The kinds of names a panel takes, each with the tab of the files manager
// that lists it (-1: a dialog of its own).
enum class TKind { Function, Argument, Resource, Language, Script, Style, Image, Other, Folder };
constexpr std::array<TKind, 9> Kinds = {TKind::Function, TKind::Argument, TKind::Resource, TKind::Language, TKind::Script,
                                    TKind::Style,    TKind::Image,    TKind::Other,    TKind::Folder};
const char* KindName(TKind Kind)
{
  static const char* const Names[] = {"function", "argument", "resource", "language", "script",
                                      "style",    "image",    "other",    "folder"};
  return Names[int(Kind)];
}
int TabOf(TKind Kind)
{
  switch (Kind) {
  case TKind::Script: return TAppFilesDockForm::ScriptsTab;
  case TKind::Style: return TAppFilesDockForm::StylesTab;
  case TKind::Image: return TAppFilesDockForm::ImagesTab;
  case TKind::Other: return TAppFilesDockForm::OthersTab;
  case TKind::Folder: return TAppFilesDockForm::FoldersTab;
  default: return -1;
  }
}
bool IsFile(TKind Kind) { return TabOf(Kind) >= 0; }

// The categories of names drawn, a table: each makes a name for a kind.
struct TDraw
{
  TGeneratorRandom& Random;
  TKind Kind;
  qsizetype NameMax;
  QStringList Earlier; // names of this kind drawn before
};
QString Plain(TDraw& D)
{
  static const QString First = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");
  static const QString Rest = First + QStringLiteral("0123456789");
  QString Name(First.at(D.Random.Below(First.size())));
  for (int I = D.Random.Below(10); I > 0; --I)
    Name += Rest.at(D.Random.Below(Rest.size()));
  return Name;
}
const struct
{
  const char* Name;
  QString (*Make)(TDraw&);
} Categories[] = {
  {"plain", Plain},
  {"reserved",
   [](TDraw& D) -> QString {
     static const QStringList Words = {QStringLiteral("class"),     QStringLiteral("delete"), QStringLiteral("eval"),
                                       QStringLiteral("this"),      QStringLiteral("undefined"),
                                       QStringLiteral("arguments"), QStringLiteral("let"),    QStringLiteral("yield"),
                                       QStringLiteral("await"),     QStringLiteral("NaN"),    QStringLiteral("enum")};
     return D.Random.Pick(Words);
   }},
  {"run-time",
   [](TDraw& D) -> QString {
     // What the run-time already has where a name of the kind goes: the
     // method's locals for an argument, the app object's members for a
     // function, the language list's for a code, every object's for all.
     static const QStringList Shared = {QStringLiteral("constructor"), QStringLiteral("__proto__"),
                                        QStringLiteral("toString"), QStringLiteral("hasOwnProperty"),
                                        QStringLiteral("window"), QStringLiteral("Vue")};
     static const QStringList Arguments = {QStringLiteral("view"), QStringLiteral("views"), QStringLiteral("frames"),
                                           QStringLiteral("dialogs"), QStringLiteral("arguments"),
                                           QStringLiteral("eval")};
     static const QStringList Functions = {QStringLiteral("app"), QStringLiteral("resource"),
                                           QStringLiteral("_getCurrentView"), QStringLiteral("_appEventOnShow"),
                                           QStringLiteral("__v_skip")};
     static const QStringList Languages = {QStringLiteral("length"), QStringLiteral("push"),
                                           QStringLiteral("indexOf"), QStringLiteral("findLast"),
                                           QStringLiteral("with")};
     if (D.Random.Chance(25))
       return D.Random.Pick(Shared);
     switch (D.Kind) {
     case TKind::Argument: return D.Random.Pick(Arguments);
     case TKind::Function: return D.Random.Pick(Functions);
     case TKind::Language: return D.Random.Pick(Languages);
     default: return D.Random.Pick(Shared);
     }
   }},
  {"long",
   [](TDraw& D) -> QString {
     // About as long as its cache file allows: a few bytes under or over.
     return QStringLiteral("L") + QString(D.NameMax - 13 - 3 + D.Random.Below(7), QLatin1Char('o'));
   }},
  {"not ASCII",
   [](TDraw& D) -> QString {
     static const QStringList Words = {QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u540d\u524d"),
                                       QStringLiteral("caf\u00e9")};
     return D.Random.Pick(Words);
   }},
  {"malformed",
   [](TDraw& D) -> QString {
     static const QStringList Words = {QStringLiteral("1abc"), QStringLiteral("a-b"), QStringLiteral("a b"),
                                       QStringLiteral(" a"),   QStringLiteral("a.b"), QString(),
                                       QStringLiteral("a/b"),  QStringLiteral(".."),  QStringLiteral("$x")};
     return D.Random.Pick(Words);
   }},
  {"again",
   [](TDraw& D) -> QString {
     if (D.Earlier.isEmpty())
       return Plain(D);
     const QString Name = D.Random.Pick(D.Earlier);
     return D.Random.Chance(50) ? Name.toUpper() : Name;
   }},
};

// The landing names of files and folders: the compiler's own files, the
// theme's sheets, the icon, names an other file and a folder may share.
QString FileName(TDraw& D)
{
  static const QStringList Scripts = {QStringLiteral("app.js"), QStringLiteral("applangs.js"),
                                      QStringLiteral("builder.min.js"), QStringLiteral("APP.JS")};
  static const QStringList Styles = {QStringLiteral("fixed.css"), QStringLiteral("scaled.css"),
                                     QStringLiteral("shared.css"), QStringLiteral("default.css"),
                                     QStringLiteral("default.rtl.css")};
  static const QStringList Images = {QStringLiteral("icon.png"), QStringLiteral("Icon.PNG")};
  static const QStringList Shared = {QStringLiteral("data"), QStringLiteral("notes"), QStringLiteral("media")};
  const QString Own = Plain(D);
  switch (D.Kind) {
  case TKind::Script: return D.Random.Chance(40) ? D.Random.Pick(Scripts) : Own + QStringLiteral(".js");
  case TKind::Style: return D.Random.Chance(40) ? D.Random.Pick(Styles) : Own + QStringLiteral(".css");
  case TKind::Image: return D.Random.Chance(30) ? D.Random.Pick(Images) : Own + QStringLiteral(".png");
  default: return D.Random.Chance(50) ? D.Random.Pick(Shared) : Own;
  }
}

struct TCandidate
{
  TKind Kind;
  QString Name; // a name, or a file's landing name
  QString Path; // a file's or folder's path, absolute
  QString Category;
  bool Taken = false;
  QString Refusal; // the dialog's message ("" also for an empty name)

  QString Describe() const
  {
    return QStringLiteral("%1 %2 \"%3\" %4")
      .arg(QLatin1String(KindName(Kind)), Category, Name,
           Taken ? QStringLiteral("taken")
                 : Refusal.isEmpty() ? QStringLiteral("refused: empty or a name the panel has")
                                     : QStringLiteral("refused: ") + Refusal);
  }
};

// Whatever a panel's dialog takes, VantaroCLI takes. Names of every kind a
// panel names (functions, their arguments, resources, language codes,
// scripts, style sheets, images, other files and folders) are drawn from
// the categories above and held to the panels' own rule functions: what
// they take goes into the app as the panel stores it, a sample through the
// real dialogs of the main window (typed key by key, OK clicked; OK is
// enabled exactly when the rule takes the name, and the dialog shows the
// rule's message). The project, saved with Ctrl+S, must compile with exit 0
// into scripts that parse, with every name taken in its output.
TEST_F(PanelNamesTest, WhateverTheDialogsTakeVantaroCliCompilesGenerated)
{
  for (const quint32 seed : GeneratorSeeds(49005)) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VANTARO_GENERATOR_SEED=" + std::to_string(seed) +
                 " builds it again)");
    TAppModule* app = Open();
    ASSERT_NE(app, nullptr);
    const qsizetype nameMax = NameMax();
    TGeneratorRandom random(seed);
    TAppFilesDockForm* files = Host()->AppFilesDockForm();
    ClickMenuItem("ShowAppFilesManagerAction");
    TAppFunctionDefinition* holder = app->AppFunctions.Add();
    holder->Name = QStringLiteral("holder");
    holder->Code = QStringLiteral("return 1;");

    // The rules, asked as the panels ask them.
    const auto refusal = [&](const OWN::TCandidate& C) -> QString {
      switch (C.Kind) {
      case OWN::TKind::Function: return TPanelNames::FunctionRefusal(C.Name, nameMax);
      case OWN::TKind::Argument: {
        QStringList others;
        for (const auto& argument : holder->Arguments)
          others.append(argument->Name);
        return TPanelNames::ArgumentRefusal(C.Name, others);
      }
      case OWN::TKind::Resource: return TPanelNames::ResourceRefusal(C.Name);
      case OWN::TKind::Language: return TPanelNames::LanguageCodeRefusal(C.Name, nameMax);
      default: return files->EntryRefusal(OWN::TabOf(C.Kind), C.Path);
      }
    };
    // The panels' checks after OK: a name taken in any letter case (the
    // function and resource panels), the app's own language code and
    // another language's (the languages panel), a row of the same app path
    // (the files manager).
    const auto taken = [&](const OWN::TCandidate& C) {
      QStringList names;
      switch (C.Kind) {
      case OWN::TKind::Function:
        for (const auto& function : app->AppFunctions)
          names.append(function->Name);
        return TPanelUtils::NameTaken(names, C.Name);
      case OWN::TKind::Resource:
        for (const auto& resource : app->AppResources)
          names.append(resource->Name);
        return TPanelUtils::NameTaken(names, C.Name);
      case OWN::TKind::Language: return C.Name == app->Language || app->TranslationLanguageExists(C.Name);
      case OWN::TKind::Argument: return false;
      default: {
        QStringList stored;
        if (C.Kind == OWN::TKind::Script)
          for (const auto& script : app->ScriptFiles)
            stored.append(script.Path);
        if (C.Kind == OWN::TKind::Style)
          for (const auto& sheet : app->StyleFiles)
            stored.append(sheet.Path);
        stored += C.Kind == OWN::TKind::Image ? app->ImagesFiles
                                         : C.Kind == OWN::TKind::Other ? app->OthersFiles
                                         : C.Kind == OWN::TKind::Folder ? app->FoldersPaths
                                                                   : QStringList();
        for (const QString& path : stored)
          if (TAppFilesDockForm::AppPathOf(OWN::TabOf(C.Kind), path) == TAppFilesDockForm::AppPathOf(OWN::TabOf(C.Kind), C.Path))
            return true;
        return false;
      }
      }
    };
    // Stored as the panel stores what its dialog took.
    const auto store = [&](const OWN::TCandidate& C) {
      const QString relative = TProjectPaths::Relative(*app, C.Path);
      switch (C.Kind) {
      case OWN::TKind::Function: app->AppFunctions.Add()->Name = C.Name; break;
      case OWN::TKind::Argument: {
        TAppFunctionArgument* argument = holder->Arguments.Add();
        argument->Name = C.Name;
        argument->AType = QStringLiteral("string");
        argument->Description = QStringLiteral("drawn");
        break;
      }
      case OWN::TKind::Resource: {
        TAppResourceDefinition* resource = app->AppResources.Add();
        resource->Name = C.Name;
        resource->Value = QStringLiteral("\"drawn\"");
        break;
      }
      case OWN::TKind::Language: app->Translations.AddLanguage(C.Name, QStringLiteral("Drawn")); break;
      case OWN::TKind::Script: app->ScriptFiles.append({relative, QString(), QString()}); break;
      case OWN::TKind::Style: app->StyleFiles.append({relative, QString()}); break;
      case OWN::TKind::Image: app->ImagesFiles.append(relative); break;
      case OWN::TKind::Other: app->OthersFiles.append(relative); break;
      case OWN::TKind::Folder: app->FoldersPaths.append(relative); break;
      }
    };

    QList<OWN::TCandidate> taken_;
    QStringList cases;
    QHash<int, QStringList> earlier;
    // Every kind meets every category in turn, from a start of the seed.
    std::array<int, OWN::Kinds.size()> start{};
    for (int& first : start)
      first = random.Below(std::size(OWN::Categories));
    // Each kind meets each category Passes times.
    constexpr int Passes = 4;
    for (int i = 0; i < int(OWN::Kinds.size() * std::size(OWN::Categories)) * Passes; ++i) {
      OWN::TCandidate c;
      c.Kind = OWN::Kinds[size_t(i) % OWN::Kinds.size()];
      OWN::TDraw draw{random, c.Kind, nameMax, earlier.value(int(c.Kind))};
      if (OWN::IsFile(c.Kind)) {
        c.Category = QStringLiteral("file");
        c.Name = OWN::FileName(draw);
        c.Path = Folder() + QStringLiteral("/drawn/%1/").arg(i) + c.Name;
        if (c.Kind == OWN::TKind::Folder)
          WriteBytes(c.Path + QStringLiteral("/inside.txt"), "inside");
        else
          WriteBytes(c.Path, c.Name.toUtf8());
      } else {
        const auto& category =
          OWN::Categories[(size_t(start[size_t(i) % OWN::Kinds.size()]) + size_t(i) / OWN::Kinds.size()) % std::size(OWN::Categories)];
        c.Category = QLatin1String(category.Name);
        c.Name = category.Make(draw);
      }
      earlier[int(c.Kind)].append(c.Name);
      c.Refusal = refusal(c);
      c.Taken = !c.Name.isEmpty() && c.Refusal.isEmpty() && !taken(c);
      // A sample through the real dialogs: the first of each kind that has
      // one of its own (scripts: the picker).
      const bool first = earlier.value(int(c.Kind)).size() == 1;
      if (first && c.Kind == OWN::TKind::Script) {
        SCOPED_TRACE(c.Describe().toStdString());
        ClickMenuItem("ShowAppFilesManagerAction");
        ASSERT_TRUE(WaitUntil([files] { return files->isVisible(); }));
        QTabBar* tabs = files->FilesTabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TAppFilesDockForm::ScriptsTab).center());
        TModalScript script({[&](QDialog* Dialog) {
          TModalScript::Type(Dialog, QStringLiteral("Path or URL"), c.Path);
          EXPECT_EQ(TModalScript::Enabled(Dialog, QStringLiteral("OK")), c.Refusal.isEmpty());
          EXPECT_EQ(TModalScript::Problem(Dialog), c.Refusal);
          EXPECT_EQ(TModalScript::Described(Dialog, QStringLiteral("Path or URL")), c.Refusal);
          TModalScript::Click(Dialog, c.Taken ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        }});
        ClickTool(files, files->Action(QStringLiteral("AddFileAction")));
        ASSERT_TRUE(script.Done());
      } else if (first && !OWN::IsFile(c.Kind)) {
        SCOPED_TRACE(c.Describe().toStdString());
        QWidget* panel = nullptr;
        QAction* action = nullptr;
        QString field;
        switch (c.Kind) {
        case OWN::TKind::Function:
          ClickMenuItem("ShowAppFunctionsManagerAction");
          panel = Host()->AppFunctionsDockForm();
          action = Host()->AppFunctionsDockForm()->Action(QStringLiteral("NewFunctionAction"));
          field = QStringLiteral("Function name");
          break;
        case OWN::TKind::Argument: {
          ClickMenuItem("ShowAppFunctionsManagerAction");
          TAppFunctionsDockForm* functions = Host()->AppFunctionsDockForm();
          functions->RefreshFunctionsList(holder->Name);
          panel = functions;
          action = functions->Action(QStringLiteral("NewArgumentAction"));
          field = QStringLiteral("Argument name");
          break;
        }
        case OWN::TKind::Resource:
          ClickMenuItem("AppResourcesDockViewAction");
          panel = Host()->AppResourcesDockForm();
          action = Host()->AppResourcesDockForm()->NewResourceAction();
          field = QStringLiteral("Resource name");
          break;
        default:
          ClickMenuItem("AppLanguagesDockViewAction");
          panel = Host()->AppLanguagesDockForm();
          action = Host()->AppLanguagesDockForm()->Action(QStringLiteral("NewLanguageAction"));
          field = QStringLiteral("Language code");
          break;
        }
        ASSERT_TRUE(WaitUntil([panel] { return panel->isVisible(); }));
        TModalScript script({[&](QDialog* Dialog) {
          if (c.Kind == OWN::TKind::Argument)
            TModalScript::Type(Dialog, QStringLiteral("Argument description"), QStringLiteral("drawn"));
          if (c.Kind == OWN::TKind::Language)
            TModalScript::Type(Dialog, QStringLiteral("Language name"), QStringLiteral("Drawn"));
          TModalScript::Type(Dialog, field, c.Name);
          const bool enabled = TModalScript::Enabled(Dialog, QStringLiteral("OK"));
          EXPECT_EQ(enabled, !c.Name.isEmpty() && c.Refusal.isEmpty());
          EXPECT_EQ(TModalScript::Problem(Dialog), c.Refusal);
          EXPECT_EQ(TModalScript::Described(Dialog, field), c.Refusal);
          // A name taken elsewhere is the panel's to refuse after OK: it
          // stays out of the sample.
          TModalScript::Click(Dialog, c.Taken ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        }});
        ClickTool(panel, action);
        ASSERT_TRUE(script.Done());
      } else if (c.Taken) {
        store(c);
      }
      if (c.Taken) {
        taken_.append(c);
        // The functions the dialog made hold no code yet.
        for (const auto& function : app->AppFunctions)
          if (function->Code.isEmpty())
            function->Code = QStringLiteral("return 1;");
      }
      cases.append(c.Describe());
    }
    app->MarkEdited(TDesignObject(app));
    SCOPED_TRACE(cases.join(QLatin1Char('\n')).toStdString());

    ASSERT_NO_FATAL_FAILURE(SaveAndCompile(app));
    if (HasFailure())
      return;
    const QByteArray appJs = Compiled("app/scripts/app.js");
    const QByteArray langs = Compiled("app/scripts/applangs.js");
    ASSERT_FALSE(taken_.isEmpty()) << "no name of the round was taken";
    for (const OWN::TCandidate& c : taken_) {
      SCOPED_TRACE(c.Describe().toStdString());
      const QByteArray name = c.Name.toUtf8();
      switch (c.Kind) {
      case OWN::TKind::Function: EXPECT_TRUE(appJs.contains(QByteArray("    " + name + "("))); break;
      case OWN::TKind::Argument: break;
      case OWN::TKind::Resource: EXPECT_TRUE(langs.contains(QByteArray("\r\n    " + name + ": "))); break;
      case OWN::TKind::Language: EXPECT_TRUE(langs.contains(QByteArray("appLangs[\"" + name + "\"] = {"))); break;
      case OWN::TKind::Script: EXPECT_EQ(Compiled(QByteArray("app/scripts/" + name).constData()), name); break;
      case OWN::TKind::Style: EXPECT_EQ(Compiled(QByteArray("app/styles/" + name).constData()), name); break;
      case OWN::TKind::Image: EXPECT_EQ(Compiled(QByteArray("app/images/" + name).constData()), name); break;
      case OWN::TKind::Other: EXPECT_EQ(Compiled(QByteArray("app/files/" + name).constData()), name); break;
      case OWN::TKind::Folder:
        EXPECT_EQ(Compiled(QByteArray("app/files/" + name + "/inside.txt").constData()), QByteArray("inside"));
        break;
      }
    }
    // The arguments taken, in order, are the parameters of their function.
    QStringList parameters;
    for (const auto& argument : holder->Arguments)
      parameters.append(argument->Name);
    EXPECT_TRUE(appJs.contains(QByteArray("    holder(" + parameters.join(QStringLiteral(", ")).toUtf8() + ") {")))
      << parameters.join(QStringLiteral(", ")).toStdString();
    // The next seed starts from a fresh copy.
    app->SetIsModified(false);
    Trigger("CloseAllAction");
    QDir(Folder()).removeRecursively();
  }
}

} // namespace OWN
} // namespace
