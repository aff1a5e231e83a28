// The AI translation of a tab of the languages panel against fake Ollama and
// OpenAI servers: the prompt sent, the answer streamed into the target
// editor and stored into the app's resource translations, cancelling from
// either tab, failures and the enabling rule.

#include "designtime/ai/aitranslation.h"
#include "designtime/project/appresourcedefinition.h"
#include "designtime/project/apptranslations.h"
#include "environment/aitoolstesting.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMap>
#include <QTimer>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::TFakeAIServer;
using Vantaro::Tests::TFakeAnswer;

// The controls of one tab and the translation that drives them.
struct TTab
{
  QAction Action;
  QPushButton Button;
  QComboBox AIToolBox;
  QPlainTextEdit Source;
  QPlainTextEdit Target;
  std::unique_ptr<TAITranslation> Translation;
};

class AITranslationTest : public Vantaro::Tests::TAIToolsTest
{
protected:
  void SetUp() override
  {
    TAIToolsTest::SetUp();
    ProgramConfig->OllamaAIToolConfig.TranslationsModel = QStringLiteral("translate-local");
    ProgramConfig->OpenAIToolConfig.TranslationsModel = QStringLiteral("gpt-translate");
    Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));
    Resource.Name = QStringLiteral("greeting");
    Resource.Value = QStringLiteral("\"Good morning, se\u00f1or\"");
  }

  void TearDown() override
  {
    Resources.reset();
    Interface.reset();
    TAIToolsTest::TearDown();
  }

  // The resources tab, showing the resource named by Shown and storing
  // into its "es" translation as the languages panel does (greeting is
  // Resource, any other name goes to Others); and an interface tab storing
  // nowhere.
  void MakeTabs()
  {
    Resources = std::make_unique<TTab>();
    Resources->Translation = std::make_unique<TAITranslation>(
        TAITranslation::TControls{&Resources->Action, &Resources->Button, &Resources->AIToolBox, &Resources->Source,
                                  &Resources->Target},
        [this] { return Translations.FindLanguage(QStringLiteral("es"))->Name; },
        [this] {
          const QString shown = Shown;
          return TAITranslation::TTarget{shown, [this, shown](const QString& Text) {
                                           ++StoreCount;
                                           if (shown != Resource.Name) {
                                             Others[shown] = Text;
                                             return;
                                           }
                                           TAppResourceLanguage* entry = Resource.FindLanguage(QStringLiteral("es"));
                                           if (!entry) {
                                             entry = Resource.Languages.Add();
                                             entry->Code = QStringLiteral("es");
                                           }
                                           entry->Value = Text;
                                         }};
        });
    Resources->Source.setPlainText(Resource.Value);
    Interface = std::make_unique<TTab>();
    Interface->Translation = std::make_unique<TAITranslation>(
        TAITranslation::TControls{&Interface->Action, &Interface->Button, &Interface->AIToolBox, &Interface->Source,
                                  &Interface->Target},
        [] { return QStringLiteral("Spanish"); }, [] { return TAITranslation::TTarget{}; });
  }

  QString StoredTranslation() const
  {
    const TAppResourceLanguage* entry = Resource.FindLanguage(QStringLiteral("es"));
    return entry ? entry->Value : QStringLiteral("<none>");
  }

  QString SentContent() const
  {
    const auto requests = Server.Requests();
    EXPECT_EQ(requests.size(), 1u);
    if (requests.empty())
      return {};
    const QJsonArray messages = requests[0].BodyJson().value(QLatin1String("messages")).toArray();
    EXPECT_EQ(messages.size(), 1);
    return messages[0].toObject().value(QLatin1String("content")).toString();
  }

  static QString Prompt(const QString& Source)
  {
    return QStringLiteral("Translate the provided source into Spanish and respond only with the translation. If the "
                          "source is surrounded by quotes, include it in the translation but do not translate the "
                          "quotes itself. If the text is a JSON array or a JSON object, translate only the possible "
                          "strings, keeping other possible values as well as the objects keys without translating. "
                          "Never respond starting with ```json. Here is the source to be translated: ") +
           Source;
  }

  TAppTranslations Translations;
  TAppResourceDefinition Resource;
  std::unique_ptr<TTab> Resources;
  std::unique_ptr<TTab> Interface;
  QString Shown = QStringLiteral("greeting");
  QMap<QString, QString> Others;
  int StoreCount = 0;
};

TEST_F(AITranslationTest, OllamaTranslationStreamsIntoTheEditorAndIsStored)
{
  MakeTabs();
  EXPECT_EQ(Resources->AIToolBox.currentText(), QStringLiteral("Ollama AI"));
  Resources->Target.setPlainText(QStringLiteral("old"));
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("\"Buenos"), QStringLiteral(" d\u00edas, se\u00f1or\"")}, 40));

  QString seen;
  QString captionWhileRunning;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (seen.isEmpty() && !Resources->Target.toPlainText().isEmpty()) {
      seen = Resources->Target.toPlainText();
      captionWhileRunning = Resources->Button.text();
    }
  });
  probe.start(2);
  Resources->Button.click();
  probe.stop();

  // The source reaches Ollama unchanged, non-ASCII letters included.
  EXPECT_EQ(SentContent(), Prompt(QStringLiteral("\"Good morning, se\u00f1or\"")));
  const QJsonObject body = Server.Requests()[0].BodyJson();
  EXPECT_EQ(body.value(QLatin1String("model")).toString(), QStringLiteral("translate-local"));
  EXPECT_TRUE(body.value(QLatin1String("stream")).toBool());
  EXPECT_EQ(seen, QStringLiteral("\"Buenos"));
  EXPECT_EQ(captionWhileRunning, QStringLiteral("Cancel"));
  EXPECT_EQ(Resources->Target.toPlainText(), QStringLiteral("\"Buenos d\u00edas, se\u00f1or\""));
  EXPECT_EQ(StoreCount, 1);
  EXPECT_EQ(StoredTranslation(), QStringLiteral("\"Buenos d\u00edas, se\u00f1or\""));
  EXPECT_EQ(Resources->Button.text(), QStringLiteral("Translate"));
  EXPECT_EQ(Resources->Translation->ButtonImageIndex(), 3);
  EXPECT_TRUE(Dialog->Texts.isEmpty());
}

TEST_F(AITranslationTest, OpenAIGetsTheSourceInAscii)
{
  ProgramConfig->AITools.TranslationsAITool = QStringLiteral("OPEN AI");
  MakeTabs();
  EXPECT_EQ(Resources->AIToolBox.currentText(), QStringLiteral("Open AI"));
  Server.Enqueue(TFakeAIServer::OpenAIStream({QStringLiteral("\"Buenos d\u00edas"), QStringLiteral(", se\u00f1or\"")}));

  Resources->Action.trigger();

  EXPECT_EQ(SentContent(), Prompt(QStringLiteral("\"Good morning, senor\"")));
  EXPECT_EQ(Server.Requests()[0].Path, "/v1/chat/completions");
  EXPECT_EQ(Server.Requests()[0].BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("gpt-translate"));
  EXPECT_EQ(StoredTranslation(), QStringLiteral("\"Buenos d\u00edas, se\u00f1or\""));
  EXPECT_FALSE(OpenAI->TranslationIsRunning());
  EXPECT_FALSE(OpenAI->CancelTranslation());
}

TEST_F(AITranslationTest, CancelFromEitherTabRestoresAndStoresThePreviousText)
{
  for (const char* provider : {"Ollama AI", "Open AI"}) {
    SCOPED_TRACE(provider);
    StoreCount = 0;
    MakeTabs();
    Resources->AIToolBox.setCurrentText(QLatin1String(provider));
    Interface->AIToolBox.setCurrentText(QLatin1String(provider));
    Interface->Source.setPlainText(QStringLiteral("Save"));
    Resources->Target.setPlainText(QStringLiteral("Hola"));
    if (QLatin1String(provider) == QLatin1String("Open AI")) {
      // The service's stream notices a cancel at its next event.
      Server.Enqueue(TFakeAIServer::OpenAIStream(
          {QStringLiteral("Buenos"), QStringLiteral(" d\u00edas"), QStringLiteral(", se\u00f1or")}, 150));
    } else {
      // Ollama stops at once, even while the server sends nothing.
      TFakeAnswer answer = TFakeAIServer::OllamaStream({QStringLiteral("Buenos")}, 10);
      answer.Blocks.pop_back();
      answer.StallAtEnd = true;
      Server.Enqueue(answer);
    }

    bool pressed = false;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
      if (!pressed && Resources->Target.toPlainText() == QStringLiteral("Buenos")) {
        pressed = true;
        // Both tabs share the provider's translation client.
        Interface->Button.click();
      }
    });
    canceller.start(5);
    Resources->Button.click();
    canceller.stop();

    ASSERT_TRUE(pressed);
    EXPECT_EQ(Resources->Target.toPlainText(), QStringLiteral("Hola"));
    EXPECT_EQ(StoreCount, 1);
    EXPECT_EQ(StoredTranslation(), QStringLiteral("Hola"));
    EXPECT_EQ(Resources->Button.text(), QStringLiteral("Translate"));
    EXPECT_EQ(Interface->Button.text(), QStringLiteral("Translate"));
    EXPECT_FALSE(Ollama->TaskIsRunning(TAITask::Translation));
    EXPECT_FALSE(OpenAI->TranslationIsRunning());
    EXPECT_FALSE(OpenAI->CancelTranslation());
    EXPECT_TRUE(Dialog->Texts.isEmpty());
  }
}

TEST_F(AITranslationTest, FailuresWarnRestoreAndStore)
{
  struct TCase
  {
    const char* Provider;
    bool Reachable;
    QString WarningStart;
  };
  const TCase cases[] = {
      {"Ollama AI", true, QStringLiteral("The Ollama AI tool respond with an error. The error message is: model not found")},
      {"Ollama AI", false, QStringLiteral("An error occur while calling the Ollama AI tool, please, be sure that is well configured and is running in your system. The error message is: ")},
      {"Open AI", false, QStringLiteral("An error occur while calling the Open AI tool, please, be sure that is well configured. The error message is: ")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Provider);
    Dialog->Texts.clear();
    StoreCount = 0;
    MakeTabs();
    Resources->AIToolBox.setCurrentText(QLatin1String(c.Provider));
    Resources->Target.setPlainText(QStringLiteral("Hola"));
    if (c.Reachable) {
      Server.Enqueue(TFakeAIServer::OllamaError(404, QStringLiteral("model not found")));
    } else {
      Ollama->SetApiUrl(QStringLiteral("http://127.0.0.1:1/api/"));
      OpenAI->TranslationRequest()->SetBaseUrl(QStringLiteral("http://127.0.0.1:1/v1/"));
    }
    Resources->Action.trigger();
    ASSERT_EQ(Dialog->Texts.size(), 1);
    EXPECT_TRUE(Dialog->Texts[0].startsWith(c.WarningStart)) << Dialog->Texts[0].toStdString();
    EXPECT_EQ(Resources->Target.toPlainText(), QStringLiteral("Hola"));
    EXPECT_EQ(StoreCount, 1);
    EXPECT_EQ(StoredTranslation(), QStringLiteral("Hola"));
    EXPECT_EQ(Resources->Button.text(), QStringLiteral("Translate"));
    EXPECT_FALSE(Ollama->TaskIsRunning(TAITask::Translation));
    EXPECT_FALSE(OpenAI->TranslationIsRunning());
  }
}

TEST_F(AITranslationTest, UnknownProviderOnlyWarns)
{
  ProgramConfig->AITools.TranslationsAITool = QStringLiteral("Gemini");
  MakeTabs();
  EXPECT_EQ(Resources->AIToolBox.currentIndex(), -1);
  Resources->Target.setPlainText(QStringLiteral("Hola"));
  Resources->Action.trigger();
  EXPECT_EQ(Dialog->Texts, QStringList{AIToolsMisconfiguredText()});
  EXPECT_TRUE(Server.Requests().empty());
  EXPECT_EQ(StoreCount, 0);
  EXPECT_EQ(Resources->Target.toPlainText(), QStringLiteral("Hola"));
}

TEST_F(AITranslationTest, TranslateIsEnabledOnlyForARealSource)
{
  MakeTabs();
  const std::pair<const char*, bool> cases[] = {{"", false},        {"  \n ", false}, {"\"\"", false},
                                                {" \"\" \n", false}, {"\"a\"", true},  {"Hello", true}};
  for (const auto& [source, enabled] : cases) {
    Resources->Source.setPlainText(QString::fromUtf8(source));
    EXPECT_EQ(Resources->Action.isEnabled(), enabled) << source;
    EXPECT_EQ(Resources->AIToolBox.isEnabled(), enabled) << source;
  }
}

TEST_F(AITranslationTest, AnswerIsStoredIntoTheEntryShownWhenTheRunStarted)
{
  for (const char* provider : {"Ollama AI", "Open AI"}) {
    SCOPED_TRACE(provider);
    StoreCount = 0;
    Others.clear();
    Shown = QStringLiteral("greeting");
    Resource.Languages.Clear();
    MakeTabs();
    Resources->AIToolBox.setCurrentText(QLatin1String(provider));
    const QStringList pieces = {QStringLiteral("\"Buenos"), QStringLiteral(" d\u00edas"), QStringLiteral(", se\u00f1or\"")};
    Server.Enqueue(QLatin1String(provider) == QLatin1String("Open AI") ? TFakeAIServer::OpenAIStream(pieces, 80)
                                                                       : TFakeAIServer::OllamaStream(pieces, 80));
    // After the first piece the user picks another resource: the editor
    // shows that one's translation from then on.
    // Seen at each piece (not by polling, which a busy machine could make
    // miss the first one).
    bool switched = false;
    const QMetaObject::Connection user =
      QObject::connect(&Resources->Target, &QPlainTextEdit::textChanged, &Resources->Target, [&] {
        if (!switched && Resources->Target.toPlainText() == QStringLiteral("\"Buenos")) {
          switched = true;
          Shown = QStringLiteral("farewell");
          Resources->Target.setPlainText(QStringLiteral("\"Adi\u00f3s\""));
        }
      });
    Resources->Button.click();
    QObject::disconnect(user);

    ASSERT_TRUE(switched);
    EXPECT_EQ(StoredTranslation(), QStringLiteral("\"Buenos d\u00edas, se\u00f1or\""));
    EXPECT_TRUE(Others.isEmpty()) << "the resource shown at the end keeps its own translation";
    EXPECT_EQ(StoreCount, 1);
    EXPECT_EQ(Resources->Target.toPlainText(), QStringLiteral("\"Adi\u00f3s\"")) << "no piece lands in another entry";
    EXPECT_EQ(Resources->Button.text(), QStringLiteral("Translate"));
  }
}

TEST_F(AITranslationTest, CancelWhileTheRunStartsSendsNothing)
{
  for (const char* provider : {"Ollama AI", "Open AI"}) {
    SCOPED_TRACE(provider);
    StoreCount = 0;
    MakeTabs();
    Resources->AIToolBox.setCurrentText(QLatin1String(provider));
    Interface->AIToolBox.setCurrentText(QLatin1String(provider));
    Interface->Source.setPlainText(QStringLiteral("Save"));
    Resources->Target.setPlainText(QStringLiteral("Hola"));
    // The cancel press is the first window message the starting run lets
    // through.
    const size_t sent = Server.Requests().size();
    QTimer::singleShot(0, &Interface->Button, [this] { Interface->Button.click(); });
    Resources->Button.click();

    EXPECT_EQ(Server.Requests().size(), sent);
    EXPECT_EQ(Resources->Target.toPlainText(), QStringLiteral("Hola"));
    EXPECT_EQ(StoredTranslation(), QStringLiteral("Hola"));
    EXPECT_EQ(StoreCount, 1);
    EXPECT_EQ(Resources->Button.text(), QStringLiteral("Translate"));
    EXPECT_FALSE(Ollama->TaskIsRunning(TAITask::Translation));
    EXPECT_FALSE(OpenAI->TranslationIsRunning());
    EXPECT_FALSE(OpenAI->CancelTranslation());

    // The next press runs as usual.
    Server.Enqueue(QLatin1String(provider) == QLatin1String("Open AI")
                       ? TFakeAIServer::OpenAIStream({QStringLiteral("\"Hola\"")})
                       : TFakeAIServer::OllamaStream({QStringLiteral("\"Hola\"")}));
    Resources->Button.click();
    EXPECT_EQ(StoredTranslation(), QStringLiteral("\"Hola\""));
    EXPECT_EQ(Server.Requests().size(), sent + 1);
  }
}

TEST_F(AITranslationTest, CancelEndsAStalledStreamBeforeItsTimeOut)
{
  for (const char* provider : {"Ollama AI", "Open AI"}) {
    SCOPED_TRACE(provider);
    StoreCount = 0;
    MakeTabs();
    Resources->AIToolBox.setCurrentText(QLatin1String(provider));
    Interface->AIToolBox.setCurrentText(QLatin1String(provider));
    Interface->Source.setPlainText(QStringLiteral("Save"));
    Resources->Target.setPlainText(QStringLiteral("Hola"));
    // One piece, then silence: a cancel must not wait for the response
    // time-out, which would end it with a warning (bounded here so that a
    // failure does not hang the run).
    constexpr int TimeOutSeconds = 30;
    OpenAI->TranslationRequest()->ResponseTimeout = TimeOutSeconds;
    TFakeAnswer answer = QLatin1String(provider) == QLatin1String("Open AI")
                             ? TFakeAIServer::OpenAIStream({QStringLiteral("Buenos")}, 10)
                             : TFakeAIServer::OllamaStream({QStringLiteral("Buenos")}, 10);
    answer.Blocks.pop_back();
    answer.StallAtEnd = true;
    Server.Enqueue(answer);

    bool cancelled = false;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
      if (!cancelled && Resources->Target.toPlainText() == QStringLiteral("Buenos")) {
        cancelled = true;
        Interface->Button.click();
      }
    });
    canceller.start(5);
    Dialog->Texts.clear();
    Resources->Button.click();
    canceller.stop();

    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(Dialog->Texts.isEmpty()) << "the cancel waited for the time-out: "
                                         << Dialog->Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StoredTranslation(), QStringLiteral("Hola"));
    EXPECT_EQ(Resources->Target.toPlainText(), QStringLiteral("Hola"));
    EXPECT_FALSE(OpenAI->TranslationIsRunning());
    EXPECT_FALSE(OpenAI->CancelTranslation());
  }
}

} // namespace OWN
} // namespace
