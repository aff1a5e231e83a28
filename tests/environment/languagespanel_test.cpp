// The languages and translations panel as a person uses it: languages added
// through their dialog (with the flag of the code), edited (a new code takes
// every translation with it), removed; translations of control texts and
// resources typed or asked of the AI (the fake Ollama and OpenAI servers),
// each stored for its own entry and language. And the records the three
// panels write: a project built through the functions, resources and
// languages panels saves exactly the records of the project the browser
// test runs compiled.
#include "command/clitesting.h"
#include "designtime/ai/aitranslation.h"
#include "designtime/controls/controlbase.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/applanguagespanel.h"
#include "designtime/panels/appresourcespanel.h"
#include "designtime/panels/panelutils.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "environment/apppanelstesting.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <pugixml.hpp>
#include <sstream>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace ModalResult = Vantaro::Shared::ModalResult;

// The tests work on an opened copy of the project in the app folder. What they rely on in it: a
// view Main with the control Title, whose text "Hello" has the Spanish translation "Hola" and
// whose title has none, and a resource farewell translated as "Adiós". Changing those records
// means changing the expected values here.
class LanguagesPanelTest : public TAppPanelsTest
{
protected:
  void SetUp() override
  {
    TAppPanelsTest::SetUp();
    App = OpenCopy(QStringLiteral("app"), QStringLiteral("Panels.kov"));
    // A fatal failure here makes GoogleTest skip the test body, which uses App unchecked.
    ASSERT_NE(App, nullptr);
    Panel = Host(App)->AppLanguagesDockForm();
    ShowPanel(Host(App), Host(App)->AppLanguagesDockPanel());
  }

  TControlBase* Title() const { return App->GetViewByName(QStringLiteral("Main"))->Controls.GetControlByName(QStringLiteral("Title")); }
  // Stands for the resource farewell only while that is the first entry of the list.
  TAppResourceDefinition* Farewell() const { return App->AppResources.First(); }
  // Makes a step for a modal script. It runs later, when the dialog is open, so the lambda holds
  // its own copies of Code and Name.
  static TModalScript::TStep Language(const QString& Code, const QString& Name)
  {
    return [=](QDialog* Dialog) {
      TModalScript::Type(Dialog, QStringLiteral("Language code"), Code);
      TModalScript::Type(Dialog, QStringLiteral("Language name"), Name);
      TModalScript::Click(Dialog, QStringLiteral("OK"));
    };
  }
  // Hidden items would be listed as well, so an empty result means that the list really has no
  // entries.
  static QStringList Items(const QListWidget* List)
  {
    QStringList items;
    for (int i = 0; i < List->count(); ++i)
      items.append(List->item(i)->text());
    return items;
  }
  // The click goes to the viewport, where a list takes its mouse events and whose coordinates
  // visualItemRect uses. If the text is not found exactly once, the helper returns without
  // clicking, and the calling test goes on with a recorded failure.
  void Click(QListWidget* List, const QString& Text)
  {
    const QList<QListWidgetItem*> found = List->findItems(Text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << Text.toStdString();
    List->setCurrentItem(found.first());
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(found.first()).center());
  }
  // Replaces the text by key events, so the editor passes through the empty text before it reaches
  // the new one; whatever listens to its changes sees those steps too.
  void TypeInto(QPlainTextEdit* Editor, const QString& Text)
  {
    Editor->selectAll();
    QTest::keyClick(Editor, Qt::Key_Delete);
    TypeText(Editor, Text);
  }

  TAppModule* App = nullptr;
  TAppLanguagesDockForm* Panel = nullptr;
};

TEST_F(LanguagesPanelTest, LanguagesAreAddedWithTheirFlagsAndCodesAreChecked)
{
  EXPECT_EQ(Panel->CurrentLanguage(), QStringLiteral("es"));
  EXPECT_EQ(Panel->LanguagesComboBox()->currentText(), QStringLiteral("Spanish"));
  EXPECT_FALSE(Panel->LanguagesComboBox()->itemIcon(0).isNull()) << "the flag of Spain";
  EXPECT_EQ(Panel->OriginalLabel()->text(), QStringLiteral("Original (English)"));
  EXPECT_EQ(Panel->TranslationLabel()->text(), QStringLiteral("Translation (Spanish)"));

  bool flagShown = false;
  QString flagCountry;
  // One trigger serves all three steps. The codes en and es are refused with a message and the
  // dialog is there again for the next step; fr_CA is accepted. The script is made before the
  // trigger, because the dialog is modal and trigger comes back only after it has closed.
  TModalScript script({Language(QStringLiteral("en"), QStringLiteral("English")),
                       Language(QStringLiteral("es"), QStringLiteral("Castellano")),
                       [&](QDialog* Dialog) {
                         TModalScript::Type(Dialog, QStringLiteral("Language code"), QStringLiteral("fr-CA"));
                         EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK"))) << "a hyphen is no identifier";
                         TModalScript::Type(Dialog, QStringLiteral("Language code"), QStringLiteral("fr_CA"));
                         EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK"))) << "the name is missing";
                         auto* flag = Named<QLabel>(Dialog, QStringLiteral("Flag"));
                         flagShown = flag && !flag->pixmap().isNull();
                         flagCountry = flag ? flag->accessibleDescription() : QString();
                         TModalScript::Type(Dialog, QStringLiteral("Language name"), QStringLiteral("Canadian French"));
                         TModalScript::Click(Dialog, QStringLiteral("OK"));
                       }});
  Panel->Action(QStringLiteral("NewLanguageAction"))->trigger();
  ASSERT_TRUE(script.Done());
  EXPECT_EQ(Dialog->Texts, (QStringList{QStringLiteral("The new language cannot be the same than the app language."),
                                        QStringLiteral("A language with the code \"es\" already exists.")}));
  EXPECT_TRUE(flagShown);
  // The country is the part after the underscore in lower case: fr_CA gives ca.
  EXPECT_EQ(flagCountry, QStringLiteral("ca"));
  EXPECT_EQ(App->Translations.Codes(), (QStringList{QStringLiteral("es"), QStringLiteral("fr_CA")}));
  EXPECT_EQ(Panel->CurrentLanguage(), QStringLiteral("fr_CA"));
  EXPECT_EQ(Panel->LanguagesComboBox()->currentText(), QStringLiteral("Canadian French"));
  EXPECT_EQ(Panel->TranslationLabel()->text(), QStringLiteral("Translation (Canadian French)"));
  EXPECT_TRUE(App->IsModified());

  // Codes differing only in letter case are different languages.
  TModalScript upper({Language(QStringLiteral("ES"), QStringLiteral("Upper"))});
  Panel->Action(QStringLiteral("NewLanguageAction"))->trigger();
  EXPECT_TRUE(App->Translations.LanguageExists(QStringLiteral("ES")));
}

TEST_F(LanguagesPanelTest, ANewCodeTakesEveryTranslationOfTheLanguageWithIt)
{
  // The sidebar keeps its texts per language apart from controls and resources, so a change of
  // code has to reach a third place.
  TAppSidebarLanguage* sidebar = App->SidebarLanguages.Languages.Add();
  sidebar->Code = QStringLiteral("es");
  sidebar->Header = QStringLiteral("Men\u00fa");
  // A translation left behind by a language removed earlier under the new
  // code gives way.
  Title()->SetLanguageProperty(QStringLiteral("es_ES"), QStringLiteral("text"), QStringLiteral("\"stale\""));
  // One cached file for the old code and one for the new: both have to go, as both date from
  // before the change.
  WriteFile(App->CacheDirPath() + QStringLiteral("es_language.js"));
  WriteFile(App->CacheDirPath() + QStringLiteral("es_ES_language.js"));

  TModalScript edit({[](QDialog* Dialog) {
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Edit language"));
    EXPECT_EQ(Named<QLineEdit>(Dialog, QStringLiteral("Language code"))->text(), QStringLiteral("es"));
    EXPECT_EQ(Named<QLineEdit>(Dialog, QStringLiteral("Language name"))->text(), QStringLiteral("Spanish"));
    // The checks of the prefilled boxes come first; then the step made by Language is called at
    // once on the same dialog.
    Language(QStringLiteral("es_ES"), QStringLiteral("Spanish (Spain)"))(Dialog);
  }});
  Panel->Action(QStringLiteral("EditLanguageAction"))->trigger();
  ASSERT_TRUE(edit.Done());
  EXPECT_EQ(App->Translations.Codes(), QStringList{QStringLiteral("es_ES")});
  EXPECT_EQ(Title()->GetLanguageProperty(QStringLiteral("es_ES"), QStringLiteral("text"), QString()), QStringLiteral("\"Hola\""));
  EXPECT_EQ(Farewell()->FindLanguage(QStringLiteral("es_ES"))->Value, QStringLiteral("\"Adi\u00f3s\""));
  EXPECT_EQ(App->SidebarLanguages.FindLanguage(QStringLiteral("es_ES"))->Header, QStringLiteral("Men\u00fa"));
  EXPECT_EQ(App->SidebarLanguages.FindLanguage(QStringLiteral("es")), nullptr);
  EXPECT_FALSE(QFile::exists(App->CacheDirPath() + QStringLiteral("es_language.js")));
  EXPECT_FALSE(QFile::exists(App->CacheDirPath() + QStringLiteral("es_ES_language.js")));
  EXPECT_EQ(Panel->LanguagesComboBox()->currentText(), QStringLiteral("Spanish (Spain)"));
  Click(Panel->ViewsListBox(), QStringLiteral("Main"));
  EXPECT_EQ(Panel->TranslationEditor()->toPlainText(), QStringLiteral("\"Hola\"")) << "shown for the new code";

  // Saved and read again, nothing was lost.
  App->SaveToFile(App->FilePath());
  const QByteArray view = ReadFile(App->ProjectViewsDirPath() + QStringLiteral("Main.xml"));
  EXPECT_TRUE(view.contains("<Language Code=\"es_ES\">")) << view.toStdString();
  EXPECT_TRUE(view.contains("\"Hola\""));
  EXPECT_FALSE(view.contains("stale"));
  const QByteArray project = ReadFile(App->FilePath());
  EXPECT_TRUE(project.contains("<Language Code=\"es_ES\">"));
  // The closing quote belongs to the search: Code="es_ES" does not contain Code="es", so only a
  // leftover of the old code would match.
  EXPECT_FALSE(project.contains("Code=\"es\""));
}

TEST_F(LanguagesPanelTest, TranslationsTypedAreStoredForTheirControlResourceAndLanguage)
{
  EXPECT_EQ(Items(Panel->ViewsListBox()), QStringList{QStringLiteral("Main")});
  Click(Panel->ViewsListBox(), QStringLiteral("Main"));
  EXPECT_EQ(Items(Panel->ControlsListBox()), QStringList{QStringLiteral("Title")});
  EXPECT_EQ(Items(Panel->PropertiesListBox()), (QStringList{QStringLiteral("text"), QStringLiteral("title")}));
  EXPECT_EQ(Panel->OriginalEditor()->toPlainText(), QStringLiteral("\"Hello\""));
  EXPECT_EQ(Panel->TranslationEditor()->toPlainText(), QStringLiteral("\"Hola\""));
  // Without a stored translation the source literal shows, and nothing is
  // stored until the user types.
  Click(Panel->PropertiesListBox(), QStringLiteral("title"));
  EXPECT_EQ(Panel->TranslationEditor()->toPlainText(), Panel->OriginalEditor()->toPlainText());
  // The last argument is what comes back when nothing is stored, so the marker tells a missing
  // translation from a stored empty one.
  EXPECT_EQ(Title()->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("<none>")),
            QStringLiteral("<none>"));
  EXPECT_FALSE(App->IsModified());

  // Written only now, so that its disappearance can be put down to the typing that follows.
  WriteFile(App->CacheDirPath() + QStringLiteral("es_language.js"));
  TypeInto(Panel->TranslationEditor(), QStringLiteral("\"T\u00edtulo\""));
  EXPECT_EQ(Title()->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QString()), QStringLiteral("\"T\u00edtulo\""));
  // The translation of a control is saved in the file of its view, so the view carries the
  // modified mark.
  EXPECT_TRUE(App->GetViewByName(QStringLiteral("Main"))->IsModified);
  EXPECT_FALSE(QFile::exists(App->CacheDirPath() + QStringLiteral("es_language.js")));

  // A control filter that matches nothing lists nothing.
  QTest::keyClicks(Panel->Filter(QStringLiteral("ControlsFilterEdit")), QStringLiteral("zz"));
  EXPECT_TRUE(Items(Panel->ControlsListBox()).isEmpty());

  // Page 1 holds the resources, page 0 the interface texts.
  Panel->PageControl()->setCurrentIndex(1);
  EXPECT_EQ(Items(Panel->ResourcesListBox()), QStringList{QStringLiteral("farewell")});
  Click(Panel->ResourcesListBox(), QStringLiteral("farewell"));
  EXPECT_EQ(Panel->ResOriginalEditor()->toPlainText(), QStringLiteral("\"Goodbye\""));
  EXPECT_EQ(Panel->ResTranslationEditor()->toPlainText(), QStringLiteral("\"Adi\u00f3s\""));
  TypeInto(Panel->ResTranslationEditor(), QStringLiteral("\"Hasta luego\""));
  EXPECT_EQ(Farewell()->FindLanguage(QStringLiteral("es"))->Value, QStringLiteral("\"Hasta luego\""));
}

// A translation is judged as the project keeps it, as typed (its line end
// included), by the rule the compile asks: what the panel says under it is
// what VantaroCLI says of the saved project, on the Resources tab as on
// the Interface tab.
TEST_F(LanguagesPanelTest, WhatThePanelSaysOfATranslationIsWhatTheCompileDoes)
{
  auto* resourceLabel = Panel->findChild<QLabel*>(QStringLiteral("ResTranslationProblemLabel"));
  auto* interfaceLabel = Panel->findChild<QLabel*>(QStringLiteral("TranslationProblemLabel"));
  ASSERT_TRUE(resourceLabel && interfaceLabel);
  const QString projectFile = App->FilePath();
  // Value is what the project should end up holding, Taken whether the compile accepts it. A
  // trailing comment is fine with or without a line end, and an expression such as
  // navigator.language need not be a string literal; the undefined name Hola and the pair joined
  // by a comma are refused.
  const struct
  {
    QString Value;
    bool Taken;
  } typed[] = {
    {QStringLiteral("\"Hola\" // nota\n"), true},
    {QStringLiteral("navigator.language"), true},
    {QStringLiteral("Hola"), false},
    {QStringLiteral("\"ok\", toString"), false},
    {QStringLiteral("\"Hola\" // nota"), true},
  };
  for (const auto& [value, taken] : typed) {
    SCOPED_TRACE(value.toStdString());
    Panel->PageControl()->setCurrentIndex(1);
    Click(Panel->ResourcesListBox(), QStringLiteral("farewell"));
    // For the first value the final line end is cut off here and made by the Return key below, so
    // the stored value is again the whole string including the line end. The other values are
    // typed in full, as chopped(0) changes nothing.
    TypeInto(Panel->ResTranslationEditor(), value.chopped(value.endsWith(QLatin1Char('\n')) ? 1 : 0));
    if (value.endsWith(QLatin1Char('\n')))
      QTest::keyClick(Panel->ResTranslationEditor(), Qt::Key_Return);
    EXPECT_EQ(Farewell()->FindLanguage(QStringLiteral("es"))->Value, value);
    // isVisibleTo asks about the label itself, up to the panel, so a hidden label counts as saying
    // nothing even if it still holds text.
    const QString said = resourceLabel->isVisibleTo(Panel) ? resourceLabel->text() : QString();
    EXPECT_EQ(said.isEmpty(), taken) << said.toStdString();

    App->SaveToFile(projectFile);
    const TRun run = RunCli({projectFile});
    ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
    EXPECT_EQ(run.ExitCode == 0, taken) << Describe(run).toStdString();
    if (taken)
      continue;
    // Cuts the reason out of the label. From "This value X. The compile fails" the first section
    // leaves everything after "This value " and the second keeps what stands before ". The compile
    // fails", which is X. The command line message must contain the same X. Without "This value "
    // in the label the reason would be empty, which the next check reports.
    const QString reason = said.section(QStringLiteral("This value "), 1).section(QStringLiteral(". The compile fails"), 0, 0);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(run.Out.contains(QStringLiteral("The \"Spanish\" translation of the resource \"farewell\" ") + reason +
                                 QStringLiteral(". The translation is left out.")))
      << said.toStdString() << "\n" << Describe(run).toStdString();
  }
  // The Interface tab's translation, by the same rule.
  Panel->PageControl()->setCurrentIndex(0);
  Click(Panel->ViewsListBox(), QStringLiteral("Main"));
  // Without its quotes Hola is read as a name, the third case of the table, now on the other tab.
  TypeInto(Panel->TranslationEditor(), QStringLiteral("Hola"));
  EXPECT_TRUE(interfaceLabel->isVisibleTo(Panel));
  EXPECT_TRUE(interfaceLabel->text().startsWith(QStringLiteral("This value reads the name Hola, which nothing defines")))
    << interfaceLabel->text().toStdString();
}

TEST_F(LanguagesPanelTest, TheAITranslationStoresIntoThePropertyChosenWhenItStarted)
{
  Click(Panel->ViewsListBox(), QStringLiteral("Main"));
  ASSERT_EQ(Panel->OriginalEditor()->toPlainText(), QStringLiteral("\"Hello\""));
  auto* button = Panel->findChild<QPushButton*>(QStringLiteral("TranslateInterfaceButton"));
  ASSERT_NE(button, nullptr);
  for (const char* provider : {"Ollama AI", "Open AI"}) {
    SCOPED_TRACE(provider);
    // The previous round left title chosen, so text has to be picked again before the translation
    // starts.
    Click(Panel->PropertiesListBox(), QStringLiteral("text"));
    Panel->findChild<QComboBox*>(QStringLiteral("AIToolsInterfaceComboBox"))->setCurrentText(QLatin1String(provider));
    const QStringList pieces = {QStringLiteral("\"\u00a1Hola"), QStringLiteral(" a todos!\"")};
    // The two services stream in different formats, so the queued answer has to suit the provider
    // chosen above; the pieces are the same.
    Server.Enqueue(QLatin1String(provider) == QLatin1String("Open AI") ? TFakeAIServer::OpenAIStream(pieces, 80)
                                                                       : TFakeAIServer::OllamaStream(pieces, 80));
    // Mid-answer the user picks the label's other property.
    bool switched = false;
    QTimer user;
    // This runs during the mouse click below, whose handling keeps the event loop going until the
    // answer is complete. The editor equals the first piece only between the two pieces, so the
    // switch falls in mid-answer; the flag limits it to one switch.
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!switched && Panel->TranslationEditor()->toPlainText() == QStringLiteral("\"\u00a1Hola")) {
        switched = true;
        Click(Panel->PropertiesListBox(), QStringLiteral("title"));
      }
    });
    user.start(2);
    QTest::mouseClick(button, Qt::LeftButton);
    user.stop();
    // If the first piece was never seen alone, the round has not tested the switch, so it stops
    // here.
    ASSERT_TRUE(switched);
    EXPECT_EQ(Title()->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QString()),
              QStringLiteral("\"\u00a1Hola a todos!\""));
    EXPECT_EQ(Title()->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
    EXPECT_EQ(Panel->TranslationEditor()->toPlainText(), Panel->OriginalEditor()->toPlainText()) << "title still shows its source";
    EXPECT_EQ(button->text(), QStringLiteral("Translate"));
    // Puts the stored text back, so that the second provider's result cannot be the first one's
    // left over.
    Title()->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QStringLiteral("\"Hola\""));
  }
  // The prompt names the language by its name.
  EXPECT_TRUE(Server.Requests().back().Body.find("into Spanish") != std::string::npos);
}

TEST_F(LanguagesPanelTest, RemovingTheLastLanguageEmptiesThePanel)
{
  // The answer has to be waiting before the trigger, which asks its question straight away.
  Dialog->Answers = {ModalResult::Yes};
  WriteFile(App->CacheDirPath() + QStringLiteral("es_language.js"));
  Panel->Action(QStringLiteral("RemoveLanguageAction"))->trigger();
  EXPECT_EQ(Dialog->Texts,
            QStringList{QStringLiteral("Are you sure to remove the \"Spanish\" app language? Caution. This action cannot be undo.")});
  EXPECT_TRUE(App->Translations.Languages.IsEmpty());
  EXPECT_TRUE(Panel->CurrentLanguage().isEmpty());
  EXPECT_FALSE(Panel->LanguagesComboBox()->isEnabled());
  EXPECT_FALSE(Panel->Action(QStringLiteral("EditLanguageAction"))->isEnabled());
  EXPECT_FALSE(Panel->Action(QStringLiteral("RemoveLanguageAction"))->isEnabled());
  EXPECT_EQ(Panel->OriginalLabel()->text(), QStringLiteral("Original"));
  EXPECT_EQ(Panel->TranslationLabel()->text(), QStringLiteral("Translation"));
  // The list shows no views without a language, although the app still has Main.
  EXPECT_TRUE(Items(Panel->ViewsListBox()).isEmpty());
  EXPECT_FALSE(QFile::exists(App->CacheDirPath() + QStringLiteral("es_language.js")));
  // The view file leaves the removed language's texts out.
  App->SaveToFile(App->FilePath());
  EXPECT_FALSE(ReadFile(App->ProjectViewsDirPath() + QStringLiteral("Main.xml")).contains("Hola"));
}

// ---- The records the panels write ----------------------------------------------------

// The element at Path of an XML file, printed the same way whatever the
// file's own indentation.
std::string Element(const QByteArray& Xml, const char* Path)
{
  // The default parsing drops text that is only white space, so the file's indentation is lost and
  // print lays the element out anew with two blanks per level. Two files then compare equal when
  // their content does.
  pugi::xml_document document;
  document.load_buffer(Xml.constData(), size_t(Xml.size()));
  std::ostringstream text;
  // Takes the first match of the path; with no match the node is empty and so is the returned
  // text.
  document.select_node(Path).node().print(text, "  ");
  return text.str();
}

TEST_F(LanguagesPanelTest, ThePanelsWriteTheRecordsOfTheProjectTheBrowserRuns)
{
  // The fixture's records go; the panels write them anew.
  App->AppFunctions.Clear();
  App->AppResources.Clear();
  App->Translations.Languages.Clear();
  // Translations of control texts sit in the control itself, apart from the app's list of
  // languages.
  Title()->Languages().Clear();
  TAppMainDockForm* host = Host(App);
  // The records were cleared without the panels' doing, so each list has to be read again before
  // it is used.
  host->AppFunctionsDockForm()->RefreshFunctionsList();
  host->AppResourcesDockForm()->RefreshResourcesList();
  Panel->FillLanguagesComboBox();

  // Functions.
  ShowPanel(host, host->AppFunctionsDockPanel());
  TAppFunctionsDockForm* functions = host->AppFunctionsDockForm();
  // The code editor may come up some time after its panel is shown, and the text inserted further
  // down needs it.
  ASSERT_TRUE(WaitUntil([functions] { return functions->CodeEditorIsCreated(); }));
  // The script spans two triggers: the first step answers the dialog for the new function, the
  // second the one for its argument.
  TModalScript function({[](QDialog* Dialog) {
                           TModalScript::Type(Dialog, QStringLiteral("Function name"), QStringLiteral("greet"));
                           TModalScript::Click(Dialog, QStringLiteral("OK"));
                         },
                         [](QDialog* Dialog) {
                           TModalScript::Type(Dialog, QStringLiteral("Argument name"), QStringLiteral("who"));
                           TModalScript::Type(Dialog, QStringLiteral("Argument description"), QStringLiteral("Who is greeted"));
                           TModalScript::Click(Dialog, QStringLiteral("OK"));
                         }});
  functions->Action(QStringLiteral("NewFunctionAction"))->trigger();
  QTest::keyClicks(functions->DescriptionMemo(), QStringLiteral("Greets someone."));
  functions->Action(QStringLiteral("NewArgumentAction"))->trigger();
  ASSERT_TRUE(function.Done());
  // The inserted text can reach the function's record with a delay, so the next line waits until
  // the function has code before the test moves on to another panel.
  functions->CodeEditorForm()->Editor()->InsertText(QStringLiteral("return \"Hello, \" + who + \"!\";"));
  ASSERT_TRUE(WaitUntil([this] { return !App->AppFunctions.IsEmpty() && !App->AppFunctions.First()->Code.isEmpty(); }));

  // Resources.
  ShowPanel(host, host->AppResourcesDockPanel());
  TAppResourcesDockForm* resources = host->AppResourcesDockForm();
  TModalScript resource({[](QDialog* Dialog) {
    TModalScript::Type(Dialog, QStringLiteral("Resource name"), QStringLiteral("farewell"));
    TModalScript::Click(Dialog, QStringLiteral("OK"));
  }});
  resources->NewResourceAction()->trigger();
  ASSERT_TRUE(resource.Done());
  QTest::keyClicks(resources->ValueEditor(), QStringLiteral("\"Goodbye\""));
  QTest::keyClick(resources->ValueEditor(), Qt::Key_Return);

  // Languages and translations.
  ShowPanel(host, host->AppLanguagesDockPanel());
  TModalScript language({Language(QStringLiteral("es"), QStringLiteral("Spanish"))});
  Panel->Action(QStringLiteral("NewLanguageAction"))->trigger();
  ASSERT_TRUE(language.Done());
  // Translations come last, as the language and the resource they belong to have to exist before
  // anything can be typed for them.
  Click(Panel->ViewsListBox(), QStringLiteral("Main"));
  TypeInto(Panel->TranslationEditor(), QStringLiteral("\"Hola\""));
  Panel->PageControl()->setCurrentIndex(1);
  Click(Panel->ResourcesListBox(), QStringLiteral("farewell"));
  TypeInto(Panel->ResTranslationEditor(), QStringLiteral("\"Adi\u00f3s\""));

  App->SaveToFile(App->FilePath());
  const QByteArray fixture = ReadFile(TestDataDir(QStringLiteral("apppanels/app/Panels.kov")));
  const QByteArray saved = ReadFile(App->FilePath());
  for (const char* path : {"/Vantaro/App/Translations", "/Vantaro/App/Functions", "/Vantaro/App/Resources"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(OWN::Element(saved, path), OWN::Element(fixture, path));
  }
  // Control translations are stored in the view file, so they are compared apart from the project
  // file.
  EXPECT_EQ(OWN::Element(ReadFile(App->ProjectViewsDirPath() + QStringLiteral("Main.xml")), "/Vantaro/View/Controls/Control/Languages"),
            OWN::Element(ReadFile(TestDataDir(QStringLiteral("apppanels/app/__project/views/Main.xml"))),
                    "/Vantaro/View/Controls/Control/Languages"));
}

} // namespace OWN
} // namespace
