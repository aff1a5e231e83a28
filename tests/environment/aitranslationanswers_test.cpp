// An AI translation in the languages panel of the main window, against a
// fake Ollama server, stores the model's answer only when it is what the
// panel stores by hand: a JavaScript value, and not an empty one. An answer
// without quotes (models often drop them: applangs.js then stopped at
// "Unexpected identifier" and every language of the app was dead), an empty
// one (it erased the translation without a word), markup, a cut string,
// fenced code or two values: the translation keeps its earlier text, which
// is stored again, and a warning says why and shows the answer. What the
// panel kept, saved with Ctrl+S, VantaroCLI compiles into scripts that
// parse.
#include "command/clitesting.h"
#include "designtime/ai/aiclientholders.h"
#include "designtime/ai/aitranslation.h"
#include "designtime/controls/controlbase.h"
#include "designtime/panels/applanguagespanel.h"
#include "designtime/project/appresourcedefinition.h"
#include "designtime/project/designobject.h"
#include "environment/fakeaiserver.h"
#include "environment/mainwindowtesting.h"
#include "shared/javascriptvalue.h"
#include "shared/sysutils.h"
#include "support/generatorseeds.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class AITranslationAnswersTest : public TMainWindowTest
{
protected:
  void SetUp() override
  {
    TMainWindowTest::SetUp();
    // The main window made the holders from the settings as it showed.
    Vantaro::Shared::ProgramConfig->OllamaAIToolConfig.TranslationsModel = QStringLiteral("translate-local");
    ASSERT_NE(OllamaAITools, nullptr);
    OllamaAITools->SetApiUrl(Server.Url("/api/"));
  }

  // Clicks the entry Text of List.
  static void Click(QListWidget* List, const QString& Text)
  {
    const QList<QListWidgetItem*> found = List->findItems(Text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << Text.toStdString();
    List->scrollToItem(found.first());
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(found.first()).center());
  }
  static void ClickTab(QTabWidget* Tabs, int Index)
  {
    QTest::mouseClick(Tabs->tabBar(), Qt::LeftButton, {}, Tabs->tabBar()->tabRect(Index).center());
    ASSERT_EQ(Tabs->currentIndex(), Index);
  }

  // Saves App with Ctrl+S in the main window and compiles the saved project
  // of Folder with VantaroCLI: exit 0, and every script it wrote parses.
  void SaveAndCompile(TAppModule* App, const QString& Folder)
  {
    Window->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window.get(), Qt::Key_S,
                    Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([App] { return !App->IsModified(); })) << "Ctrl+S saved nothing";
    const TRun Run = RunCli({Folder + QStringLiteral("/Panels.kov")});
    ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
    EXPECT_EQ(ScriptsThatDoNotParse(Folder + QStringLiteral("/compiled/")).toStdString(), "");
  }

  // Opens a copy of the panels' sample app as Folder, shows its languages
  // panel on the resources tab with "farewell" selected, and gives the app
  // and the panel (null when a step failed).
  void OpenFarewell(const QString& Folder, TAppModule*& App, TAppLanguagesDockForm*& Panel)
  {
    App = nullptr;
    Panel = nullptr;
    ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(TestDataDir(QStringLiteral("apppanels/app")), Folder));
    Window->OpenAppOrFile(Folder + QStringLiteral("/Panels.kov"));
    TAppModule* Opened = AppsModule->CurrentApp();
    ASSERT_NE(Opened, nullptr);
    ClickMenuItem("AppLanguagesDockViewAction");
    TAppLanguagesDockForm* Shown = AppsModule->DockFormOf(Opened)->AppLanguagesDockForm();
    ASSERT_TRUE(WaitUntil([Shown] { return Shown->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(ClickTab(Shown->PageControl(), 1));
    ASSERT_NO_FATAL_FAILURE(Click(Shown->ResourcesListBox(), QStringLiteral("farewell")));
    App = Opened;
    Panel = Shown;
  }

  TFakeAIServer Server;
};

QString NoValue(const char* Reason, const QString& Answer)
{
  return QStringLiteral("The AI answer is not a JavaScript value (%1), so the translation keeps its earlier text. The "
                        "answer was: %2")
    .arg(QLatin1String(Reason), Answer);
}

TEST_F(AITranslationAnswersTest, AnAnswerIsStoredOnlyWhenItIsAJavaScriptValueAndNotEmpty)
{
  const QString folder = HomePath() + QStringLiteral("/Projects/Answers");
  TAppModule* app = nullptr;
  TAppLanguagesDockForm* panel = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenFarewell(folder, app, panel));
  ASSERT_NE(panel, nullptr);
  const QString earlier = QStringLiteral("\"Adi\u00f3s\"");
  ASSERT_EQ(panel->ResTranslationEditor()->toPlainText(), earlier);
  auto* button = panel->findChild<QPushButton*>(QStringLiteral("TranslateResourceButton"));
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(panel->findChild<QComboBox*>(QStringLiteral("AIToolsResourcesComboBox"))->currentText(),
            QStringLiteral("Ollama AI"));
  const auto stored = [app] {
    const TAppResourceLanguage* entry = app->AppResources.First()->FindLanguage(QStringLiteral("es"));
    return entry ? entry->Value : QStringLiteral("<none>");
  };

  const struct
  {
    QStringList Pieces;
    QString Warning;
  } refused[] = {
    {{QStringLiteral("Hasta"), QStringLiteral(" luego")},
     OWN::NoValue("it is no string, number, array or object: a text must stand between quotes", QStringLiteral("Hasta luego"))},
    {{}, QStringLiteral("The AI answer is empty. The translation keeps its earlier text.")},
    {{QStringLiteral("\"\"")}, QStringLiteral("The AI answer is empty. The translation keeps its earlier text.")},
    {{QStringLiteral("<p>Hasta luego</p>")},
     OWN::NoValue("it is no string, number, array or object: a text must stand between quotes",
             QStringLiteral("<p>Hasta luego</p>"))},
    // The model's output ended before the string did.
    {{QStringLiteral("\"Hasta"), QStringLiteral(" lue")},
     OWN::NoValue("a string ends without its closing quote", QStringLiteral("\"Hasta lue"))},
    {{QStringLiteral("```json\n\"Hasta luego\"\n```")},
     OWN::NoValue("text follows the value", QStringLiteral("```json\n\"Hasta luego\"\n```"))},
    {{QStringLiteral("\"Hasta luego\", \"Chao\"")},
     OWN::NoValue("text follows the value", QStringLiteral("\"Hasta luego\", \"Chao\""))},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Pieces.join(QString()).toStdString());
    Dialog->Texts.clear();
    Server.Enqueue(TFakeAIServer::OllamaStream(c.Pieces, 5));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Dialog->Texts, QStringList{c.Warning});
    EXPECT_EQ(panel->ResTranslationEditor()->toPlainText(), earlier);
    EXPECT_EQ(stored(), earlier);
    EXPECT_EQ(button->text(), QStringLiteral("Translate"));
  }

  // A value is stored as it came.
  Dialog->Texts.clear();
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("\"Hasta"), QStringLiteral(" luego\"")}, 5));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(stored(), QStringLiteral("\"Hasta luego\""));
  EXPECT_EQ(panel->ResTranslationEditor()->toPlainText(), QStringLiteral("\"Hasta luego\""));

  // The interface tab follows the same rule.
  ASSERT_NO_FATAL_FAILURE(ClickTab(panel->PageControl(), 0));
  ASSERT_NO_FATAL_FAILURE(Click(panel->ViewsListBox(), QStringLiteral("Main")));
  ASSERT_NO_FATAL_FAILURE(Click(panel->ControlsListBox(), QStringLiteral("Title")));
  ASSERT_NO_FATAL_FAILURE(Click(panel->PropertiesListBox(), QStringLiteral("text")));
  const QString shown = panel->TranslationEditor()->toPlainText();
  TControlBase* title = app->GetViewByName(QStringLiteral("Main"))->Controls.GetControlByName(QStringLiteral("Title"));
  const QString before = title->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QStringLiteral("<none>"));
  Dialog->Texts.clear();
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("Hola a todos")}, 5));
  QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("TranslateInterfaceButton")), Qt::LeftButton);
  EXPECT_EQ(Dialog->Texts,
            QStringList{OWN::NoValue("it is no string, number, array or object: a text must stand between quotes",
                                QStringLiteral("Hola a todos"))});
  EXPECT_EQ(panel->TranslationEditor()->toPlainText(), shown);
  EXPECT_NE(title->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QString()),
            QStringLiteral("Hola a todos"));
  EXPECT_TRUE(before == QStringLiteral("<none>") ||
              title->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QString()) == before);

  // What the panel kept compiles into an app whose every script parses.
  ASSERT_NO_FATAL_FAILURE(SaveAndCompile(app, folder));
  EXPECT_TRUE(ReadBytes(folder + QStringLiteral("/compiled/www/app/scripts/applangs.js")).contains("\"Hasta luego\""));
}

// ---- Generated answers ---------------------------------------------------------------

// The shapes of what a model answers, a table: quoted text with every kind
// of escape (some that JavaScript does not know), templates, numbers written
// right and wrong, arrays and objects of them, and what models answer
// instead: bare words, markup, nothing, fenced code, two values, a value cut
// anywhere, comments and blanks around.
QString Words(TGeneratorRandom& R)
{
  static const QStringList Pool = {QStringLiteral("Hasta"), QStringLiteral("luego"), QStringLiteral("se\u00f1or"),
                                   QStringLiteral("\u0645\u0631\u062d\u0628\u0627"), QStringLiteral("\U0001F600"),
                                   QStringLiteral("&"), QStringLiteral("<b>"), QStringLiteral("]]>"),
                                   QStringLiteral("caf\u00e9"), QStringLiteral("$"), QStringLiteral("{x}")};
  QStringList words;
  for (int I = 1 + R.Below(3); I > 0; --I)
    words.append(R.Pick(Pool));
  return words.join(QLatin1Char(' '));
}
QString Quoted(TGeneratorRandom& R)
{
  static const QStringList Escapes = {QStringLiteral("\\n"),       QStringLiteral("\\\""),   QStringLiteral("\\'"),
                                      QStringLiteral("\\u00e9"),   QStringLiteral("\\x41"),  QStringLiteral("\\u{1F600}"),
                                      QStringLiteral("\\\\"),      QStringLiteral("\\0"),    QStringLiteral("\\7"),
                                      QStringLiteral("\\x4"),      QStringLiteral("\\u12"),  QStringLiteral("\\u{110000}"),
                                      QStringLiteral("\\u{}"),     QStringLiteral("\u2028"), QStringLiteral("\\\n")};
  const QChar quote = R.Pick(QStringList{QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("`")}).at(0);
  QString text = Words(R);
  for (int I = R.Below(3); I > 0; --I)
    text.insert(R.Below(text.size() + 1), R.Pick(Escapes));
  if (quote == u'`' && R.Chance(20))
    text += QStringLiteral("${nombre}");
  // A quote of the string's own kind inside it, unescaped, now and then.
  if (R.Chance(10))
    text.insert(R.Below(text.size() + 1), quote);
  return quote + text + quote;
}
QString Number(TGeneratorRandom& R)
{
  static const QStringList Forms = {QStringLiteral("42"),    QStringLiteral("-1.5e3"), QStringLiteral("0x1F"),
                                    QStringLiteral("1_000"), QStringLiteral("12n"),    QStringLiteral(".5"),
                                    QStringLiteral("0b101"), QStringLiteral("1e"),     QStringLiteral("0x"),
                                    QStringLiteral("10px"),  QStringLiteral("1..2"),   QStringLiteral("1__0"),
                                    QStringLiteral("08"),    QStringLiteral("1.5n"),   QStringLiteral("- 7")};
  return R.Pick(Forms);
}
QString Value(TGeneratorRandom& R, int Depth);
QString Composite(TGeneratorRandom& R, int Depth)
{
  QStringList items;
  const bool object = R.Chance(50);
  for (int I = R.Below(4); I > 0; --I) {
    const QString value = Value(R, Depth + 1);
    items.append(object ? R.Pick(QStringList{QStringLiteral("texto"), QStringLiteral("'clave'"), QStringLiteral("1"),
                                             QStringLiteral("\u00f1"), QStringLiteral("a-b")}) +
                            QStringLiteral(": ") + value
                        : value);
  }
  if (R.Chance(20))
    items.append(QString());
  return object ? QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}')
                : QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}
QString Value(TGeneratorRandom& R, int Depth)
{
  const int kind = R.Below(Depth < 2 ? 6 : 5);
  switch (kind) {
  case 0:
  case 1: return Quoted(R);
  case 2: return Number(R);
  case 3: return R.Pick(QStringList{QStringLiteral("true"), QStringLiteral("null"), QStringLiteral("undefined")});
  case 4: return Words(R);
  default: return Composite(R, Depth);
  }
}
const struct
{
  const char* Name;
  QString (*Make)(TGeneratorRandom&);
} Shapes[] = {
  {"quoted", Quoted},
  {"value", [](TGeneratorRandom& R) -> QString { return Value(R, 0); }},
  {"bare words", Words},
  {"empty",
   [](TGeneratorRandom& R) -> QString {
     return R.Pick(QStringList{QString(), QStringLiteral("  \n"), QStringLiteral("\"\""), QStringLiteral(" '' "),
                               QStringLiteral("``")});
   }},
  {"markup", [](TGeneratorRandom& R) -> QString { return QStringLiteral("<p>") + Value(R, 0) + QStringLiteral("</p>"); }},
  {"cut",
   [](TGeneratorRandom& R) -> QString {
     const QString whole = Value(R, 0);
     return whole.left(R.Below(whole.size() + 1));
   }},
  {"fenced", [](TGeneratorRandom& R) -> QString { return QStringLiteral("```json\n") + Value(R, 0) + QStringLiteral("\n```"); }},
  {"two values", [](TGeneratorRandom& R) -> QString { return Value(R, 0) + R.Pick(QStringList{QStringLiteral(", "), QStringLiteral("\n"), QStringLiteral(" ")}) + Value(R, 0); }},
  {"commented",
   [](TGeneratorRandom& R) -> QString {
     static const QStringList Around = {QStringLiteral("/* nota */ "), QStringLiteral(" // nota"),
                                        QStringLiteral(" /* nota */"), QStringLiteral("// nota\n"),
                                        QStringLiteral("\u0085"),     QStringLiteral("\u00a0"),
                                        QStringLiteral("\u2028"),     QStringLiteral("/* sin cerrar")};
     const QString value = Value(R, 0);
     return R.Chance(50) ? R.Pick(Around) + value : value + R.Pick(Around);
   }},
};

// Whatever an AI translation stores, VantaroCLI compiles into scripts that
// parse. Answers of every shape above are held to the rule a finished run
// asks (TAITranslation::AnswerRefusal): a sample streams from the fake
// server into the real panel (the warning shown is the rule's, the text
// stored is the answer or the earlier text), the bulk is stored as the run
// stores a taken answer, each the translation of a resource of its own. An
// empty answer is never taken. The project, saved with Ctrl+S, compiles
// with exit 0 into scripts that parse, every answer taken in applangs.js
// under its resource.
TEST_F(AITranslationAnswersTest, WhateverAnAnswerStoresCompilesGenerated)
{
  for (const quint32 seed : GeneratorSeeds(49001)) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VANTARO_GENERATOR_SEED=" + std::to_string(seed) +
                 " builds it again)");
    TGeneratorRandom random(seed);
    const QString folder = HomePath() + QStringLiteral("/Projects/Generated%1").arg(seed);
    TAppModule* app = nullptr;
    TAppLanguagesDockForm* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFarewell(folder, app, panel));
    ASSERT_NE(panel, nullptr);
    auto* button = panel->findChild<QPushButton*>(QStringLiteral("TranslateResourceButton"));
    ASSERT_NE(button, nullptr);
    TAppResourceDefinition* farewell = app->AppResources.First();
    QString kept = farewell->FindLanguage(QStringLiteral("es"))->Value;

    QStringList cases;
    QStringList taken;
    constexpr int Sample = 6;
    constexpr int Count = 150;
    for (int i = 0; i < Count; ++i) {
      const auto& shape = OWN::Shapes[size_t(i) % std::size(OWN::Shapes)];
      const QString answer = shape.Make(random);
      const QString refusal = TAITranslation::AnswerRefusal(answer);
      const QString described = QStringLiteral("%1 %2: <<%3>> %4")
                                  .arg(i)
                                  .arg(QLatin1String(shape.Name), answer,
                                       refusal.isEmpty() ? QStringLiteral("taken") : QStringLiteral("refused"));
      cases.append(described);
      SCOPED_TRACE(described.toStdString());
      if (answer.trimmed().isEmpty() || Vantaro::Shared::TJavascriptValue::IsEmpty(answer)) {
        EXPECT_FALSE(refusal.isEmpty());
      }
      if (i < Sample) {
        // Streamed in pieces cut anywhere.
        QStringList pieces;
        for (qsizetype from = 0; from < answer.size();) {
          const qsizetype size = 1 + random.Below(answer.size() - from);
          pieces.append(answer.mid(from, size));
          from += size;
        }
        Dialog->Texts.clear();
        Server.Enqueue(TFakeAIServer::OllamaStream(pieces, 1));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Dialog->Texts, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (refusal.isEmpty())
          kept = answer;
        EXPECT_EQ(farewell->FindLanguage(QStringLiteral("es"))->Value, kept);
        continue;
      }
      if (!refusal.isEmpty())
        continue;
      TAppResourceDefinition* resource = app->AppResources.Add();
      resource->Name = QStringLiteral("answer%1").arg(i);
      resource->Value = QStringLiteral("\"source\"");
      TAppResourceLanguage* entry = resource->Languages.Add();
      entry->Code = QStringLiteral("es");
      entry->Value = answer;
      taken.append(resource->Name);
    }
    app->MarkEdited(TDesignObject(app));
    SCOPED_TRACE(cases.join(QLatin1Char('\n')).toStdString());

    ASSERT_NO_FATAL_FAILURE(SaveAndCompile(app, folder));
    // Every answer taken is in the app, under its resource.
    const QByteArray langs = ReadBytes(folder + QStringLiteral("/compiled/www/app/scripts/applangs.js"));
    ASSERT_FALSE(taken.isEmpty()) << "no answer of the round was taken";
    for (const QString& name : taken)
      EXPECT_TRUE(langs.contains(QByteArray("\n    " + name.toUtf8() + ": "))) << name.toStdString();
    app->SetIsModified(false);
    Trigger("CloseAllAction");
  }
}

} // namespace OWN
} // namespace
