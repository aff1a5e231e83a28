// The functions panel as a person uses it, with its real code editor: a
// function named in its dialog (an identifier no other function has,
// whatever the letter case), its code typed into the editor, its
// description and its typed, described arguments; renaming and removing;
// each change of code, name or arguments drops the function's compiled
// fragment.
#include "command/clitesting.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/panelutils.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "environment/apppanelstesting.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace ModalResult = Vantaro::Shared::ModalResult;

class FunctionsPanelTest : public TAppPanelsTest
{
protected:
  void SetUp() override
  {
    TAppPanelsTest::SetUp();
    App = OpenCopy(QStringLiteral("app"), QStringLiteral("Panels.kov"));
    ASSERT_NE(App, nullptr);
    Panel = Host(App)->AppFunctionsDockForm();
    ShowPanel(Host(App), Host(App)->AppFunctionsDockPanel());
  }

  TAppFunctionDefinition* Function(const QString& Name) const
  {
    for (const auto& function : App->AppFunctions)
      if (function->Name == Name)
        return function.get();
    return nullptr;
  }
  QStringList Listed() const
  {
    QStringList names;
    for (int i = 0; i < Panel->FunctionsListBox()->count(); ++i)
      names.append(Panel->FunctionsListBox()->item(i)->text());
    return names;
  }
  QStringList Arguments(const QString& Name) const
  {
    QStringList arguments;
    if (const TAppFunctionDefinition* function = Function(Name))
      for (const auto& argument : function->Arguments)
        arguments.append(argument->Name + QLatin1Char(':') + argument->AType + QLatin1Char(':') + argument->Description);
    return arguments;
  }
  QString Cache(const QString& Name) const { return App->CacheDirPath() + Name + QStringLiteral("_function.js"); }
  void SelectArgument(int Row)
  {
    QTreeWidget* list = Panel->ArgumentsListView();
    list->setCurrentItem(list->topLevelItem(Row));
  }
  static TModalScript::TStep FunctionName(const QString& Text)
  {
    return [Text](QDialog* Dialog) {
      TModalScript::Type(Dialog, QStringLiteral("Function name"), Text);
      TModalScript::Click(Dialog, QStringLiteral("OK"));
    };
  }
  static TModalScript::TStep Argument(const QString& Name, const QString& Type, const QString& Description)
  {
    return [=](QDialog* Dialog) {
      TModalScript::Type(Dialog, QStringLiteral("Argument name"), Name);
      auto* type = Named<QComboBox>(Dialog, QStringLiteral("Argument type"));
      type->setCurrentText(Type);
      TModalScript::Type(Dialog, QStringLiteral("Argument description"), Description);
      TModalScript::Click(Dialog, QStringLiteral("OK"));
    };
  }

  TAppModule* App = nullptr;
  TAppFunctionsDockForm* Panel = nullptr;
};

TEST_F(FunctionsPanelTest, AFunctionIsNamedCodedDescribedAndArgued)
{
  ASSERT_TRUE(WaitUntil([this] { return Panel->CodeEditorIsCreated(); }));
  // A name another function has, in any letter case, keeps the dialog open.
  TModalScript create({[](QDialog* Dialog) {
                         TModalScript::Type(Dialog, QStringLiteral("Function name"), QStringLiteral("2x"));
                         EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
                         TModalScript::Type(Dialog, QStringLiteral("Function name"), QStringLiteral("Greet"));
                         TModalScript::Click(Dialog, QStringLiteral("OK"));
                         EXPECT_TRUE(Dialog->isVisible());
                         // A member of the app object the compiler would
                         // leave the function out for: OK stays disabled
                         // and the dialog says why, in the compiler's words.
                         TModalScript::Type(Dialog, QStringLiteral("Function name"), QStringLiteral("resource"));
                         EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
                         EXPECT_EQ(TModalScript::Problem(Dialog),
                                   QStringLiteral("Invalid name \"resource\": the app run-time already uses this name."));
                         TModalScript::Type(Dialog, QStringLiteral("Function name"), QStringLiteral("shout"));
                         TModalScript::Click(Dialog, QStringLiteral("OK"));
                       }});
  Panel->Action(QStringLiteral("NewFunctionAction"))->trigger();
  ASSERT_TRUE(create.Done());
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("There is an existing app function with the specified name")});
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("greet"), QStringLiteral("shout")}));
  EXPECT_EQ(Panel->FunctionsListBox()->currentItem()->text(), QStringLiteral("shout"));
  EXPECT_FALSE(App->JSEditorReuseMetadata);

  // The code typed in the editor reaches the function.
  WriteFile(Cache(QStringLiteral("shout")));
  Panel->CodeEditorForm()->Editor()->InsertText(QStringLiteral("return s.toUpperCase();"));
  ASSERT_TRUE(WaitUntil([this] { return Function(QStringLiteral("shout"))->Code == QStringLiteral("return s.toUpperCase();"); }));
  EXPECT_FALSE(QFile::exists(Cache(QStringLiteral("shout"))));

  // The description is in no compiled fragment.
  WriteFile(Cache(QStringLiteral("shout")));
  QTest::keyClicks(Panel->DescriptionMemo(), QStringLiteral("Shouts."));
  EXPECT_EQ(Function(QStringLiteral("shout"))->Description, QStringLiteral("Shouts."));
  EXPECT_TRUE(QFile::exists(Cache(QStringLiteral("shout"))));
  // At most 1000 characters.
  Panel->DescriptionMemo()->setPlainText(QString(1200, QLatin1Char('x')));
  EXPECT_EQ(Function(QStringLiteral("shout"))->Description.size(), 1000);

  // Arguments: a description is required; the list is the function's.
  TModalScript arguments({[](QDialog* Dialog) {
                            TModalScript::Type(Dialog, QStringLiteral("Argument name"), QStringLiteral("s"));
                            EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
                            TModalScript::Type(Dialog, QStringLiteral("Argument description"), QStringLiteral("The text"));
                            EXPECT_EQ(Named<QComboBox>(Dialog, QStringLiteral("Argument type"))->currentText(),
                                      QStringLiteral("string"));
                            TModalScript::Click(Dialog, QStringLiteral("OK"));
                          },
                          Argument(QStringLiteral("n"), QStringLiteral("number"), QStringLiteral("Times"))});
  Panel->Action(QStringLiteral("NewArgumentAction"))->trigger();
  EXPECT_EQ(arguments.Titles.value(0), QStringLiteral("New \"shout\" argument"));
  EXPECT_FALSE(QFile::exists(Cache(QStringLiteral("shout"))));
  Panel->Action(QStringLiteral("NewArgumentAction"))->trigger();
  ASSERT_TRUE(arguments.Done());
  EXPECT_EQ(Arguments(QStringLiteral("shout")),
            (QStringList{QStringLiteral("s:string:The text"), QStringLiteral("n:number:Times")}));

  SelectArgument(0);
  EXPECT_FALSE(Panel->Action(QStringLiteral("MoveArgUpAction"))->isEnabled());
  EXPECT_TRUE(Panel->Action(QStringLiteral("MoveArgDownAction"))->isEnabled());
  SelectArgument(1);
  EXPECT_TRUE(Panel->Action(QStringLiteral("MoveArgUpAction"))->isEnabled());
  EXPECT_FALSE(Panel->Action(QStringLiteral("MoveArgDownAction"))->isEnabled());
  WriteFile(Cache(QStringLiteral("shout")));
  Panel->Action(QStringLiteral("MoveArgUpAction"))->trigger();
  EXPECT_EQ(Arguments(QStringLiteral("shout")),
            (QStringList{QStringLiteral("n:number:Times"), QStringLiteral("s:string:The text")}));
  EXPECT_EQ(Panel->ArgumentsListView()->currentItem()->text(0), QStringLiteral("n")) << "the selection travels";
  EXPECT_FALSE(QFile::exists(Cache(QStringLiteral("shout"))));

  // Another argument's name is refused, saying why, and OK stays disabled;
  // with its own name kept, type and description change.
  TModalScript edit({[](QDialog* Dialog) {
    TModalScript::Type(Dialog, QStringLiteral("Argument name"), QStringLiteral("s"));
    EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
    EXPECT_EQ(TModalScript::Problem(Dialog),
              QStringLiteral("Invalid name \"s\": another argument of the function has this name."));
    Argument(QStringLiteral("n"), QStringLiteral("mixed"), QStringLiteral("Count"))(Dialog);
  }});
  Panel->Action(QStringLiteral("EditArgumentNameAction"))->trigger();
  ASSERT_TRUE(edit.Done());
  EXPECT_EQ(edit.Titles.value(0), QStringLiteral("Edit \"n\" argument"));
  EXPECT_EQ(Arguments(QStringLiteral("shout")),
            (QStringList{QStringLiteral("n:mixed:Count"), QStringLiteral("s:string:The text")}));

  SelectArgument(1);
  Panel->Action(QStringLiteral("RemoveArgumentAction"))->trigger();
  EXPECT_EQ(Arguments(QStringLiteral("shout")), QStringList{QStringLiteral("n:mixed:Count")});
  EXPECT_EQ(Panel->ArgumentsListView()->topLevelItem(0)->text(1), QStringLiteral("mixed"));
}

// An argument named like a variable of the function's own code would be
// declared twice in the compiled method: the dialog asks the parse the
// compile asks, with the argument in place, and refuses it in the
// compile's words (the compile of the project with that argument says the
// same); a new name, or one with code that fails as it stands anyway, is
// taken. Renaming an argument is judged the same way.
TEST_F(FunctionsPanelTest, AnArgumentTheFunctionsCodeDeclaresIsRefusedAsTheCompileRefusesIt)
{
  Panel->FunctionsListBox()->setCurrentRow(0);
  TAppFunctionDefinition* greet = Function(QStringLiteral("greet"));
  ASSERT_NE(greet, nullptr);
  greet->Code = QStringLiteral("let total = 1;\nreturn who + total;");
  QString refused;
  TModalScript add({[&refused](QDialog* Dialog) {
    TModalScript::Type(Dialog, QStringLiteral("Argument description"), QStringLiteral("A sum"));
    TModalScript::Type(Dialog, QStringLiteral("Argument name"), QStringLiteral("total"));
    EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
    refused = TModalScript::Problem(Dialog);
    TModalScript::Type(Dialog, QStringLiteral("Argument name"), QStringLiteral("count"));
    EXPECT_TRUE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
    EXPECT_EQ(TModalScript::Problem(Dialog), QString());
    TModalScript::Click(Dialog, QStringLiteral("OK"));
  }});
  Panel->Action(QStringLiteral("NewArgumentAction"))->trigger();
  ASSERT_TRUE(add.Done());
  EXPECT_TRUE(refused.startsWith(QStringLiteral("The code of the app function \"greet\" does not parse, line 1: ")))
    << refused.toStdString();
  EXPECT_TRUE(refused.contains(QStringLiteral("total"))) << refused.toStdString();
  EXPECT_EQ(Arguments(QStringLiteral("greet")),
            (QStringList{QStringLiteral("who:string:Who is greeted"), QStringLiteral("count:string:A sum")}));

  // Renaming "count" to "total" is refused the same way.
  SelectArgument(1);
  TModalScript rename({[](QDialog* Dialog) {
    TModalScript::Type(Dialog, QStringLiteral("Argument name"), QStringLiteral("total"));
    EXPECT_FALSE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
    TModalScript::Click(Dialog, QStringLiteral("Cancel"));
  }});
  Panel->Action(QStringLiteral("EditArgumentNameAction"))->trigger();
  ASSERT_TRUE(rename.Done());

  // The compile of the project with the refused argument in place says what
  // the dialog said.
  TAppFunctionArgument* forced = greet->Arguments.Add();
  forced->Name = QStringLiteral("total");
  forced->AType = QStringLiteral("number");
  forced->Description = QStringLiteral("A sum");
  App->SaveToFile(App->FilePath());
  const TRun run = RunCli({App->FilePath()});
  ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
  EXPECT_NE(run.ExitCode, 0);
  EXPECT_TRUE(TimedTexts(run).contains(refused)) << Describe(run).toStdString();

  // Code that fails as it stands holds no argument back: the compile says
  // why whatever the argument.
  greet->Arguments.Delete(greet->Arguments.Count() - 1);
  greet->Code = QStringLiteral("return (;");
  TModalScript broken({[](QDialog* Dialog) {
    TModalScript::Type(Dialog, QStringLiteral("Argument description"), QStringLiteral("Any"));
    TModalScript::Type(Dialog, QStringLiteral("Argument name"), QStringLiteral("extra"));
    EXPECT_TRUE(TModalScript::Enabled(Dialog, QStringLiteral("OK")));
    TModalScript::Click(Dialog, QStringLiteral("Cancel"));
  }});
  Panel->Action(QStringLiteral("NewArgumentAction"))->trigger();
  ASSERT_TRUE(broken.Done());
}

// Code typed into the function's editor that the target browser runs and
// the compiler's own parser is older than (`super` in the method, `using`)
// compiles: VantaroCLI takes it into app.js (the compiled app runs it in
// browser.expressions).
TEST_F(FunctionsPanelTest, CodeTheBrowserRunsTypedInTheEditorCompiles)
{
  ASSERT_TRUE(WaitUntil([this] { return Panel->CodeEditorIsCreated(); }));
  const QString typed = QStringLiteral("{ using r = { [Symbol.dispose]() {} }; }\nreturn super.toString.call(who);\n");
  Panel->CodeEditorForm()->Editor()->InsertText(typed);
  ASSERT_TRUE(WaitUntil([this] { return Function(QStringLiteral("greet"))->Code.contains(QStringLiteral("super")); }));
  App->SaveToFile(App->FilePath());
  const TRun run = RunCli({App->FilePath()});
  ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
  EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  EXPECT_TRUE(ReadFile(QFileInfo(App->FilePath()).absolutePath() + QStringLiteral("/compiled/www/app/scripts/app.js"))
                .contains("return super.toString.call(who);"));
}

TEST_F(FunctionsPanelTest, RenamingAndRemovingKeepNamesUniqueAndDropTheCache)
{
  Panel->FunctionsListBox()->setCurrentRow(0);
  App->AppFunctions.Add()->Name = QStringLiteral("other");
  Panel->RefreshFunctionsList(QStringLiteral("greet"));
  WriteFile(Cache(QStringLiteral("greet")));

  // Another function's name in another case is refused; the function's own
  // name in another case is not.
  TModalScript rename({[](QDialog* Dialog) {
                         EXPECT_EQ(Named<QLineEdit>(Dialog, QStringLiteral("Function name"))->text(), QStringLiteral("greet"));
                         TModalScript::Type(Dialog, QStringLiteral("Function name"), QStringLiteral("OTHER"));
                         TModalScript::Click(Dialog, QStringLiteral("OK"));
                         TModalScript::Type(Dialog, QStringLiteral("Function name"), QStringLiteral("Greet"));
                         TModalScript::Click(Dialog, QStringLiteral("OK"));
                       }});
  Panel->Action(QStringLiteral("EditFunctionNameAction"))->trigger();
  ASSERT_TRUE(rename.Done());
  EXPECT_EQ(rename.Titles.value(0), QStringLiteral("Rename \"greet\" function"));
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("There is an existing app function with the specified name")});
  EXPECT_NE(Function(QStringLiteral("Greet")), nullptr);
  EXPECT_FALSE(QFile::exists(Cache(QStringLiteral("greet")))) << "the old name's fragment";
  EXPECT_EQ(Panel->FunctionsListBox()->currentItem()->text(), QStringLiteral("Greet"));

  WriteFile(Cache(QStringLiteral("Greet")));
  Dialog->Texts.clear();
  Dialog->Answers = {ModalResult::No, ModalResult::Yes};
  Panel->Action(QStringLiteral("RemoveFunctionAction"))->trigger();
  EXPECT_NE(Function(QStringLiteral("Greet")), nullptr);
  Panel->Action(QStringLiteral("RemoveFunctionAction"))->trigger();
  EXPECT_EQ(Dialog->Texts.value(0),
            QStringLiteral("Do you want to remove the \"Greet\" app function? This action cannot be undo."));
  EXPECT_EQ(Function(QStringLiteral("Greet")), nullptr);
  EXPECT_FALSE(QFile::exists(Cache(QStringLiteral("Greet"))));
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("other")});
}

TEST_F(FunctionsPanelTest, AFilterThatHidesEveryFunctionEmptiesTheDetailsAndLinksSelect)
{
  ASSERT_TRUE(WaitUntil([this] { return Panel->CodeEditorIsCreated(); }));
  EXPECT_EQ(Panel->DescriptionMemo()->toPlainText(), QStringLiteral("Greets someone."));
  EXPECT_EQ(Panel->ArgumentsListView()->topLevelItemCount(), 1);
  QTest::keyClicks(Panel->FilterEdit(), QStringLiteral("nothing"));
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(Panel->DescriptionMemo()->toPlainText().isEmpty());
  EXPECT_EQ(Panel->ArgumentsListView()->topLevelItemCount(), 0);
  QString shown = QStringLiteral("<unread>");
  Panel->CodeEditorForm()->Editor()->GetValue([&](TMonacoEditor*, const QString& Value) { shown = Value; });
  ASSERT_TRUE(WaitUntil([&] { return shown != QStringLiteral("<unread>"); }));
  EXPECT_TRUE(shown.isEmpty());
  QTest::keyClick(Panel->FilterEdit(), Qt::Key_Escape);

  App->AppFunctions.Add()->Name = QStringLiteral("zap");
  Panel->RefreshFunctionsList();
  // The code editor's function link writes the name into the panel.
  Panel->setProperty("QueryFunctionName", QStringLiteral("ZAP"));
  EXPECT_EQ(Panel->FunctionsListBox()->currentItem()->text(), QStringLiteral("zap"));
  QWidget* panel = Host(App)->AppFunctionsDockPanel();
  EXPECT_EQ(Named<QListWidget>(panel, QStringLiteral("Functions")), Panel->FunctionsListBox());
  EXPECT_EQ(Named<QTreeWidget>(panel, QStringLiteral("Function arguments")), Panel->ArgumentsListView());
  EXPECT_EQ(Named<QPlainTextEdit>(panel, QStringLiteral("Function description")), Panel->DescriptionMemo());
}

} // namespace OWN
} // namespace
