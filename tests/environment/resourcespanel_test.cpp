// The resources panel as a person uses it: names typed into its dialog
// (identifiers only, never twice whatever the letter case or the filter),
// values typed into its editor (stored trimmed), renaming and removing with
// the question first; every change drops the compiled texts of the app's
// language.
#include "command/clitesting.h"
#include "designtime/panels/appresourcespanel.h"
#include "designtime/panels/panelutils.h"
#include "environment/apppanelstesting.h"

#include <QRegularExpression>

#include <QLabel>
#include <QListWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace ModalResult = Vantaro::Shared::ModalResult;

class ResourcesPanelTest : public TAppPanelsTest
{
protected:
  void SetUp() override
  {
    TAppPanelsTest::SetUp();
    App = OpenCopy(QStringLiteral("app"), QStringLiteral("Panels.kov"));
    ASSERT_NE(App, nullptr);
    Panel = Host(App)->AppResourcesDockForm();
    ShowPanel(Host(App), Host(App)->AppResourcesDockPanel());
    LanguageCache = App->CacheDirPath() + QStringLiteral("en_language.js");
  }

  QStringList Listed() const
  {
    QStringList names;
    for (int i = 0; i < Panel->ResourcesListBox()->count(); ++i)
      names.append(Panel->ResourcesListBox()->item(i)->text());
    return names;
  }
  QStringList Names() const
  {
    QStringList names;
    for (const auto& resource : App->AppResources)
      names.append(resource->Name);
    return names;
  }
  QString ValueOf(const QString& Name) const
  {
    for (const auto& resource : App->AppResources)
      if (resource->Name == Name)
        return resource->Value;
    return QStringLiteral("<none>");
  }
  static TModalScript::TStep Name(const QString& Text)
  {
    return [Text](QDialog* Dialog) {
      TModalScript::Type(Dialog, QStringLiteral("Resource name"), Text);
      TModalScript::Click(Dialog, QStringLiteral("OK"));
    };
  }

  TAppModule* App = nullptr;
  TAppResourcesDockForm* Panel = nullptr;
  QString LanguageCache;
};

TEST_F(ResourcesPanelTest, NamesAreIdentifiersAndNeverRepeatWhateverTheCaseOrTheFilter)
{
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("farewell")});
  // The filter hides the existing resource; its name is taken all the same.
  QTest::keyClicks(Panel->FilterEdit(), QStringLiteral("zz"));
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(Panel->FilterEdit()->ClearButtonVisible());

  bool okStates[6] = {};
  TModalScript script({[&](QDialog* Dialog) {
                         const QString typed[] = {QStringLiteral(" title"), QStringLiteral("1title"),
                                                  QStringLiteral("a.b"), QStringLiteral("a-b"), QString(),
                                                  QStringLiteral("_title2")};
                         for (int i = 0; i < 6; ++i) {
                           TModalScript::Type(Dialog, QStringLiteral("Resource name"), typed[i]);
                           okStates[i] = TModalScript::Enabled(Dialog, QStringLiteral("OK"));
                         }
                         EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("New app resource"));
                         TModalScript::Type(Dialog, QStringLiteral("Resource name"), QStringLiteral("Farewell"));
                         TModalScript::Click(Dialog, QStringLiteral("OK"));
                       },
                       [](QDialog* Dialog) {
                         // A key that would set the entry's prototype: OK
                         // stays disabled, and the dialog says why.
                         TModalScript::Type(Dialog, QStringLiteral("Resource name"), QStringLiteral("__proto__"));
                         EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
                         EXPECT_EQ(TModalScript::Problem(Dialog),
                                   QStringLiteral("Invalid name \"__proto__\": a resource name must be a JavaScript "
                                                  "identifier."));
                         TModalScript::Type(Dialog, QStringLiteral("Resource name"), QStringLiteral("title"));
                         EXPECT_EQ(TModalScript::Problem(Dialog), QString());
                         TModalScript::Click(Dialog, QStringLiteral("OK"));
                       }});
  Panel->NewResourceAction()->trigger();
  ASSERT_TRUE(script.Done());
  EXPECT_EQ(std::vector<bool>(okStates, okStates + 6), (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("The resource \"Farewell\" already exists!")});
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("farewell"), QStringLiteral("title")}));
  // The filter gave way, so the new resource shows, selected, with no value.
  EXPECT_TRUE(Panel->FilterEdit()->text().isEmpty());
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("farewell"), QStringLiteral("title")}));
  EXPECT_EQ(Panel->ResourcesListBox()->currentItem()->text(), QStringLiteral("title"));
  EXPECT_TRUE(Panel->ValueEditor()->toPlainText().isEmpty());
  EXPECT_TRUE(App->IsModified());

  // Renaming to another resource's name in another case is refused; to its
  // own name in another case it is not.
  Dialog->Texts.clear();
  TModalScript rename({Name(QStringLiteral("FAREWELL")), Name(QStringLiteral("Title"))});
  Panel->EditResourceNameAction()->trigger();
  ASSERT_TRUE(rename.Done());
  EXPECT_EQ(rename.Titles.value(0), QStringLiteral("Rename \"title\" resource"));
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("The app \"FAREWELL\" resource already exists.")});
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("farewell"), QStringLiteral("Title")}));
  EXPECT_EQ(Panel->ResourcesListBox()->currentItem()->text(), QStringLiteral("Title"));
}

TEST_F(ResourcesPanelTest, ValuesAreStoredTrimmedAndEveryChangeDropsTheLanguageCache)
{
  WriteFile(LanguageCache);
  App->SetIsModified(false);
  App->JSEditorReuseMetadata = true;
  Panel->ValueEditor()->selectAll();
  QTest::keyClicks(Panel->ValueEditor(), QStringLiteral("  \"See you\"  "));
  QTest::keyClick(Panel->ValueEditor(), Qt::Key_Return);
  EXPECT_EQ(ValueOf(QStringLiteral("farewell")), QStringLiteral("\"See you\""));
  EXPECT_EQ(Panel->ValueEditor()->toPlainText(), QStringLiteral("  \"See you\"  \n")) << "the editor keeps what was typed";
  EXPECT_FALSE(QFile::exists(LanguageCache));
  EXPECT_TRUE(App->IsModified());
  EXPECT_FALSE(App->JSEditorReuseMetadata);

  // A filter that lists nothing leaves the editor as it was, and typing
  // stores nothing.
  QTest::keyClicks(Panel->FilterEdit(), QStringLiteral("zz"));
  QTest::keyClicks(Panel->ValueEditor(), QStringLiteral("x"));
  EXPECT_EQ(ValueOf(QStringLiteral("farewell")), QStringLiteral("\"See you\""));
  // Escape released in the filter clears it.
  QTest::keyClick(Panel->FilterEdit(), Qt::Key_Escape);
  EXPECT_TRUE(Panel->FilterEdit()->text().isEmpty());
  EXPECT_EQ(Panel->ValueEditor()->toPlainText(), QStringLiteral("\"See you\""));
}

// What the panel says under a typed value is what the compile then does:
// an expression that parses in its place (a text joined over two lines,
// undefined, NaN, Infinity, a call, an array with a hole, a pattern, an
// object made) and reads only names the page defines is written into
// applangs.js as typed and the compile succeeds; one that is no one
// expression, or reads a name nothing defines or that comes only after the
// languages (the app's function), is said with its line and column, in the
// words of the value itself, and the compile fails naming it, with the app
// written without it. The value is judged as it is kept: without the blanks
// around it (a line comment after the value, ended by Enter or not, is
// taken as the browser takes it). The compile is the judge: the project is
// saved and compiled by VantaroCLI after each value.
TEST_F(ResourcesPanelTest, WhatThePanelSaysOfAValueIsWhatTheCompileDoes)
{
  auto* label = Panel->findChild<QLabel*>(QStringLiteral("ValueProblemLabel"));
  ASSERT_NE(label, nullptr);
  // Whether the browser takes each in its place (Chromium says so in
  // CodeVerdicts' and CompiledValues' generators, whose values these are).
  const struct
  {
    QString Value;
    bool Taken;
  } typed[] = {
    {QStringLiteral("\"a\" + \"b\""), true},
    {QStringLiteral("\"a\" +\n  \"b\""), true},
    {QStringLiteral("undefined"), true},
    {QStringLiteral("NaN"), true},
    {QStringLiteral("Infinity"), true},
    {QStringLiteral("(() => 1)()"), true},
    {QStringLiteral("[1, , 2]"), true},
    {QStringLiteral("/ab+c/i"), true},
    {QStringLiteral("new Date(0)"), true},
    {QStringLiteral("\"it's \\\"q\\\" </script>\""), true},
    {QStringLiteral("navigator.language + app.greet"), true},
    {QStringLiteral("\"a\" // b"), true},
    {QStringLiteral("\"Hello\" // note\n"), true},
    {QStringLiteral("Hola mundo"), false},
    {QStringLiteral("Hello"), false},
    {QStringLiteral("\"x\", name"), false},
    {QStringLiteral("\"a\",\n\"b\""), false},
    // The app's function greet is made after the languages are loaded.
    {QStringLiteral("app.greet(\"x\")"), false},
    {QStringLiteral("greet(\"x\")"), false},
  };
  const QString projectFile = App->FilePath();
  const QString compiled = QFileInfo(projectFile).absolutePath() + QStringLiteral("/compiled");
  for (const auto& [value, taken] : typed) {
    SCOPED_TRACE(value.toStdString());
    Panel->ValueEditor()->selectAll();
    QTest::keyClick(Panel->ValueEditor(), Qt::Key_Delete);
    // Line by line: a key click knows no line feed.
    const QStringList lines = value.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0)
        QTest::keyClick(Panel->ValueEditor(), Qt::Key_Return);
      QTest::keyClicks(Panel->ValueEditor(), lines[i]);
    }
    const QString said = label->isVisibleTo(Panel) ? label->text() : QString();
    EXPECT_EQ(said.isEmpty(), taken) << said.toStdString();
    EXPECT_EQ(Panel->ValueEditor()->accessibleDescription(), said);

    App->SaveToFile(projectFile);
    const TRun run = RunCli({projectFile});
    ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
    QStringList errors;
    for (const QString& text : TimedTexts(run))
      if (text.startsWith(QStringLiteral("The value of the resource")))
        errors.append(text);
    // The entry of the app's own language (the translations follow it).
    QString langs = QString::fromUtf8(ReadFile(compiled + QStringLiteral("/www/app/scripts/applangs.js")));
    langs = langs.section(QStringLiteral("// End of appLangs[\"en\"]"), 0, 0);
    if (said.isEmpty()) {
      EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
      EXPECT_TRUE(langs.contains(QStringLiteral("\r\n    farewell: ")) &&
                  langs.contains(QString(value.trimmed()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))))
        << langs.toStdString();
      continue;
    }
    // The compile fails on it with the same reason, and writes the app
    // without it.
    EXPECT_NE(run.ExitCode, 0);
    ASSERT_EQ(errors.size(), 1) << Describe(run).toStdString();
    const QRegularExpression inCompile(
      QStringLiteral("^The value of the resource \"farewell\" (.*line \\d+, column \\d+.*)\\. The resource is left out\\.$"));
    const QRegularExpression inPanel(QStringLiteral("^This value (.*line \\d+, column \\d+.*)\\. The compile fails on it, "
                                                    "and the app it writes goes without it\\.$"));
    EXPECT_EQ(inPanel.match(said).captured(1), inCompile.match(errors.first()).captured(1)) << said.toStdString();
    EXPECT_FALSE(inPanel.match(said).captured(1).isEmpty()) << said.toStdString();
    EXPECT_FALSE(langs.contains(QStringLiteral("farewell:")));
  }
  // A blank value says nothing: it stands for an empty text.
  Panel->ValueEditor()->selectAll();
  QTest::keyClicks(Panel->ValueEditor(), QStringLiteral("   "));
  EXPECT_FALSE(label->isVisibleTo(Panel));
}

TEST_F(ResourcesPanelTest, RemovingAsksFirstAndEmptiesTheEditorWithTheLastOne)
{
  WriteFile(LanguageCache);
  Dialog->Answers = {ModalResult::No};
  Panel->RemoveResourceAction()->trigger();
  EXPECT_EQ(Dialog->Texts,
            QStringList{QStringLiteral("Do you want to remove the \"farewell\" app resource? This action cannot be undo.")});
  EXPECT_EQ(Names(), QStringList{QStringLiteral("farewell")});
  EXPECT_TRUE(QFile::exists(LanguageCache));

  Dialog->Answers = {ModalResult::Yes};
  Panel->RemoveResourceAction()->trigger();
  EXPECT_TRUE(Names().isEmpty());
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(Panel->ValueEditor()->toPlainText().isEmpty());
  EXPECT_FALSE(QFile::exists(LanguageCache));
  EXPECT_FALSE(Panel->RemoveResourceAction()->isEnabled());
  EXPECT_FALSE(Panel->EditResourceNameAction()->isEnabled());
}

TEST_F(ResourcesPanelTest, AnEditorLinkSelectsTheResourceAndEverythingHasItsName)
{
  App->AppResources.Add()->Name = QStringLiteral("banner");
  Panel->RefreshResourcesList();
  EXPECT_EQ(Panel->ResourcesListBox()->currentItem()->text(), QStringLiteral("banner")) << "sorted: the first";
  // The code editor's resource link writes the name into the panel.
  Panel->setProperty("QueryResourceName", QStringLiteral("FAREWELL"));
  EXPECT_EQ(Panel->ResourcesListBox()->currentItem()->text(), QStringLiteral("farewell"));
  EXPECT_TRUE(Panel->QueryResourceName().isEmpty());

  // Found in the panel as assistive technology finds them.
  QWidget* host = Host(App)->AppResourcesDockPanel();
  EXPECT_EQ(Named<QListWidget>(host, QStringLiteral("Resources")), Panel->ResourcesListBox());
  EXPECT_EQ(Named<QPlainTextEdit>(host, QStringLiteral("Resource value")), Panel->ValueEditor());
  EXPECT_NE(Named<QLineEdit>(host, QStringLiteral("Write here to filter the app resources")), nullptr);
}

} // namespace OWN
} // namespace
