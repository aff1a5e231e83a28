// Streamed AI answers as every task takes them, from fake Ollama and OpenAI
// servers: the rule on what an answer may hold, a large answer taken whole
// while the window keeps answering, a cancel in the middle of one, and the
// refusal of an answer that is too long or holds a character no text keeps.

#include "designtime/ai/aitranslation.h"
#include "designtime/ai/chatpanel.h"
#include "designtime/ai/codegenpanel.h"
#include "designtime/panels/panelutils.h"
#include "designtime/widgets/formutils.h"
#include "environment/aitoolstesting.h"
#include "environment/mainwindowtesting.h"
#include "ollama/answergate.h"
#include "ollama/streamedpost.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Ollama::EAnswerRefused;
using Vantaro::Ollama::TAnswerGate;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::TFakeAIServer;
using Vantaro::Tests::TFakeAnswer;

// ---------------------------------------------------------------- the rule

struct TGateCase
{
  const char* Name;
  QStringList Pieces;
  // The answer as shown, or the parts of the refusal.
  QString Shown;
  const char* Refused = nullptr;
  const char* At = nullptr;
};

TEST(AIAnswerRuleTest, AnAnswerIsRefusedAtTheFirstCharacterNoTextKeeps)
{
  const QString Emoji = QStringLiteral("\U0001F600");
  const QChar High = Emoji.at(0);
  const QChar Low = Emoji.at(1);
  const TGateCase Cases[] = {
      {"tab, line feed, carriage return, letters, a no-break space and the characters around the refused ones pass",
       {QStringLiteral("a\tb\r\n~"), QStringLiteral("\u00A0\u00e9\u20ac\uFDCF\uFDF0\uFFFD\U0001FFFD")},
       QStringLiteral("a\tb\r\n~\u00A0\u00e9\u20ac\uFDCF\uFDF0\uFFFD\U0001FFFD")},
      {"a pair split between two pieces is one character",
       {QStringLiteral("x") + High, QString(Low) + QStringLiteral("y")},
       QStringLiteral("x") + Emoji + QStringLiteral("y")},
      {"NUL", {QStringLiteral("ab"), QStringLiteral("c") + QChar(0) + QStringLiteral("d")}, {}, "U+0000", "character 4 "},
      {"U+0001", {QStringLiteral("\u0001")}, {}, "U+0001", "character 1 "},
      {"escape", {Emoji + QStringLiteral("\u001B")}, {}, "U+001B", "character 2 "},
      {"DEL", {QStringLiteral("ab\u007F")}, {}, "control character U+007F", "character 3 "},
      {"the first C1 control", {QStringLiteral("\u0080")}, {}, "control character U+0080", "character 1 "},
      {"the next line control", {QStringLiteral("a\u0085b")}, {}, "control character U+0085", "character 2 "},
      {"the last C1 control", {QStringLiteral("\u009F")}, {}, "control character U+009F", "character 1 "},
      {"U+FFFE", {QStringLiteral("x"), QStringLiteral("\uFFFE")}, {}, "U+FFFE, a noncharacter", "character 2 "},
      {"U+FFFF", {QStringLiteral("\uFFFF")}, {}, "U+FFFF, a noncharacter", "character 1 "},
      {"U+FDD0, an editor's paragraph mark", {QStringLiteral("a\uFDD0")}, {}, "U+FDD0, a noncharacter", "character 2 "},
      {"U+FDEF", {QStringLiteral("\uFDEF")}, {}, "U+FDEF, a noncharacter", "character 1 "},
      {"a noncharacter beyond the first plane, split between two pieces",
       {Emoji + QStringLiteral("\U0001FFFE").left(1), QStringLiteral("\U0001FFFE").right(1)}, {},
       "U+1FFFE, a noncharacter", "character 2 "},
      {"a low half alone", {QStringLiteral("ab") + Low}, {}, "U+DE00", "character 3 "},
      {"a high half before a letter", {QString(High) + QStringLiteral("a")}, {}, "U+D83D", "character 1 "},
      {"a high half that ends the answer", {QStringLiteral("ab"), QString(High)}, {}, "U+D83D", "character 3 "},
  };
  for (const TGateCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TAnswerGate Gate;
    QString Shown;
    QString Refusal;
    try {
      for (const QString& Piece : Case.Pieces)
        Shown += Gate.Take(Piece);
      Gate.Finish();
    } catch (const EAnswerRefused& E) {
      Refusal = E.Message();
    }
    if (!Case.Refused) {
      EXPECT_EQ(Refusal, QString());
      EXPECT_EQ(Shown, Case.Shown);
      continue;
    }
    EXPECT_TRUE(Refusal.startsWith(QStringLiteral("The AI answer was refused: its character "))) << Refusal.toStdString();
    EXPECT_TRUE(Refusal.contains(QLatin1String(Case.Refused))) << Refusal.toStdString();
    EXPECT_TRUE(Refusal.contains(QLatin1String(Case.At))) << Refusal.toStdString();
  }
}

TEST(AIAnswerRuleTest, TheLimitCountsCharactersAndAPieceFarOverItIsNotRead)
{
  const QString Emoji = QStringLiteral("\U0001F600");
  // Characters, not units: as many emoji as the limit allows pass.
  {
    TAnswerGate Gate;
    EXPECT_EQ(Gate.Take(Emoji.repeated(TAnswerGate::MaxChars - 1)).size(), 2 * (TAnswerGate::MaxChars - 1));
    EXPECT_EQ(Gate.Take(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_THROW(Gate.Take(QStringLiteral("b")), EAnswerRefused);
  }
  // Refused however the text came: in one piece, or past the limit by a
  // piece that holds a character no text keeps (the length decides first).
  for (const QStringList& Pieces : {QStringList{QString(TAnswerGate::MaxChars + 1, QLatin1Char('a'))},
                                    QStringList{QString(TAnswerGate::MaxChars, QLatin1Char('a')), QString(QChar(0))}}) {
    TAnswerGate Gate;
    try {
      for (const QString& Piece : Pieces)
        Gate.Take(Piece);
      ADD_FAILURE() << "an answer over the limit passed";
    } catch (const EAnswerRefused& E) {
      EXPECT_EQ(E.Message(), QStringLiteral("The AI answer was refused: it is longer than 2,097,152 characters, the "
                                            "most an answer may hold, and the rest of it was not read."));
    }
  }
}

// ---------------------------------------------------------------- the tasks

enum class TTaskPanel { CodeGeneration, Chat, Translation };

const char* PanelName(TTaskPanel Panel)
{
  switch (Panel) {
  case TTaskPanel::CodeGeneration: return "code generation";
  case TTaskPanel::Chat: return "chat";
  case TTaskPanel::Translation: break;
  }
  return "translation";
}

// One chunk of each provider's stream; Content is written into its JSON
// string as it stands, so a test can send escapes that no QString holds
// apart ("\ud800").
std::string OllamaRawChunk(const std::string& Content)
{
  std::string Line = TFakeAIServer::OllamaChunk(QStringLiteral("@CONTENT@"));
  return Line.replace(Line.find("@CONTENT@"), 9, Content);
}

std::string OpenAIRawEvent(const std::string& Content)
{
  std::string Event = TFakeAIServer::OpenAIEvent(QStringLiteral("@CONTENT@"));
  return Event.replace(Event.find("@CONTENT@"), 9, Content);
}

// Text as it stands between the quotes of a JSON string.
std::string JsonStringBody(const QString& Text)
{
  const std::string Quoted = QJsonDocument(QJsonArray{Text}).toJson(QJsonDocument::Compact).toStdString();
  return Quoted.substr(2, Quoted.size() - 4);
}

struct TProvider
{
  TAIProvider Provider;
  const char* Name;
};
const TProvider Providers[] = {{TAIProvider::Ollama, "Ollama AI"}, {TAIProvider::OpenAI, "Open AI"}};

// The answer of Provider made of the chunks with the given JSON string
// bodies, sent as fast as the server writes (many chunks to a block), and
// ended as the provider ends a complete answer unless Stall (the server then
// sends nothing more and keeps the answer open).
TFakeAnswer FastAnswer(TAIProvider Provider, const std::vector<std::string>& Bodies, bool Stall = false)
{
  TFakeAnswer Answer;
  if (Provider == TAIProvider::OpenAI)
    Answer.ContentType = "text/event-stream";
  std::string Block;
  for (const std::string& Body : Bodies) {
    Block += Provider == TAIProvider::Ollama ? OllamaRawChunk(Body) : OpenAIRawEvent(Body);
    if (Block.size() >= 32 * 1024) {
      Answer.Blocks.push_back(std::move(Block));
      Block.clear();
    }
  }
  if (!Stall)
    Block += Provider == TAIProvider::Ollama ? TFakeAIServer::OllamaFinal() : std::string("data: [DONE]\n\n");
  if (!Block.empty())
    Answer.Blocks.push_back(Block);
  Answer.StallAtEnd = Stall;
  return Answer;
}

// The bytes the server sends of Answer.
qsizetype StreamBytes(const TFakeAnswer& Answer)
{
  qsizetype Bytes = 0;
  for (const std::string& Block : Answer.Blocks)
    Bytes += qsizetype(Block.size());
  return Bytes;
}

// Text split into pieces of about Size units, never inside a pair.
std::vector<std::string> PieceBodies(const QString& Text, qsizetype Size)
{
  std::vector<std::string> Bodies;
  for (qsizetype From = 0; From < Text.size();) {
    qsizetype To = qMin(Text.size(), From + Size);
    if (To < Text.size() && Text.at(To).isLowSurrogate())
      ++To;
    Bodies.push_back(JsonStringBody(Text.mid(From, To - From)));
    From = To;
  }
  return Bodies;
}

// One line of about Chars units, letters beyond ASCII and pairs among them,
// as a JavaScript string (the translation stores only values); of words, or
// of Pattern repeated.
QString LargeAnswer(qsizetype Chars,
                    const QString& Pattern = QStringLiteral("Lorem ipsum d\u00f6lor sit \U0001F600 amet, \u20ac 12; "))
{
  QString Text = QStringLiteral("\"");
  while (Text.size() < Chars)
    Text += Pattern;
  return Text + QStringLiteral("\"");
}

// What the chat page was asked to add, as the answer's text (the pieces'
// literals undone; the answers here hold no backslash or line break).
QString ChatAnswer(const QStringList& Scripts)
{
  QString Answer;
  for (const QString& Script : Scripts)
    if (Script.startsWith(QLatin1String("addAIContent(\"")))
      Answer += Script.mid(14, Script.size() - 14 - 3).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  return Answer;
}

class AIStreamedAnswersTest : public Vantaro::Tests::TAIToolsTest
{
protected:
  void TearDown() override
  {
    CodeGen.reset();
    Chat.reset();
    Translation.reset();
    TAIToolsTest::TearDown();
  }

  // A fresh panel of the task on Provider; Parts counts the parts of the
  // answer it was handed to show (text added to its editor: clearing it,
  // or setting its whole text at the end, adds no more than it takes away).
  void MakePanel(TTaskPanel Panel, const TProvider& Provider)
  {
    Parts = 0;
    Stored = Original;
    StoreCount = 0;
    Scripts.clear();
    switch (Panel) {
    case TTaskPanel::CodeGeneration:
      CodeGen = std::make_unique<TProgramAICodGenDockForm>();
      CodeGen->AIToolCodeGenerationComboBox()->setCurrentText(QLatin1String(Provider.Name));
      CodeGen->CodeGenerationPromptMemo()->setPlainText(QStringLiteral("a long text"));
      QObject::connect(CodeGen->ResponseEditor()->document(), &QTextDocument::contentsChange,
                       [this](int, int Removed, int Added) {
                         CountPart(Added > Removed && !CodeGen->ResponseEditor()->document()->isEmpty());
                       });
      break;
    case TTaskPanel::Chat:
      Chat = std::make_unique<TProgramAIChatConvDockForm>();
      Chat->AIToolChatConversationComboBox()->setCurrentText(QLatin1String(Provider.Name));
      Chat->ChatConversationPromptMemo()->setPlainText(QStringLiteral("a long text"));
      Chat->OnScript = [this](TProgramAIChatConvDockForm*, const QString& Script) {
        Scripts.append(Script);
        CountPart(Script.startsWith(QLatin1String("addAIContent(")));
      };
      break;
    case TTaskPanel::Translation:
      Translation = std::make_unique<TTranslationTab>();
      // The languages panel's editors are code boxes.
      TPanelUtils::SetupCodeBox(&Translation->Source);
      TPanelUtils::SetupCodeBox(&Translation->Target);
      Translation->Source.setPlainText(QStringLiteral("\"Good morning\""));
      Translation->Target.setPlainText(Original);
      Translation->Translation = std::make_unique<TAITranslation>(
          TAITranslation::TControls{&Translation->Action, &Translation->Button, &Translation->Box,
                                    &Translation->Source, &Translation->Target},
          [] { return QStringLiteral("Spanish"); },
          [this] {
            return TAITranslation::TTarget{QStringLiteral("greeting"), [this](const QString& Text) {
                                             Stored = Text;
                                             ++StoreCount;
                                           }};
          });
      Translation->Box.setCurrentText(QLatin1String(Provider.Name));
      QObject::connect(Translation->Target.document(), &QTextDocument::contentsChange,
                       [this](int, int Removed, int Added) {
                         CountPart(Added > Removed && !Translation->Target.document()->isEmpty());
                       });
      break;
    }
  }

  void CountPart(bool IsPart)
  {
    if (!IsPart)
      return;
    ++Parts;
    if (Parts == 1 && OnFirstPart)
      OnFirstPart();
  }

  // Presses the panel's run button as the user does.
  void Press(TTaskPanel Panel)
  {
    switch (Panel) {
    case TTaskPanel::CodeGeneration: CodeGen->GenerateCodeButton()->click(); break;
    case TTaskPanel::Chat: Chat->ChatConversationButton()->click(); break;
    case TTaskPanel::Translation: Translation->Button.click(); break;
    }
  }

  // The answer the panel shows (the chat: the text the page was given).
  QString Shown(TTaskPanel Panel) const
  {
    switch (Panel) {
    case TTaskPanel::CodeGeneration: return TVclUtils::EditorText(CodeGen->ResponseEditor());
    case TTaskPanel::Chat: return ChatAnswer(Scripts);
    case TTaskPanel::Translation: break;
    }
    return TVclUtils::EditorText(&Translation->Target);
  }

  struct TTranslationTab
  {
    QAction Action;
    QPushButton Button;
    QComboBox Box;
    QPlainTextEdit Source;
    QPlainTextEdit Target;
    std::unique_ptr<TAITranslation> Translation;
  };

  const QString Original = QStringLiteral("\"Buenos d\u00edas\"");
  std::unique_ptr<TProgramAICodGenDockForm> CodeGen;
  std::unique_ptr<TProgramAIChatConvDockForm> Chat;
  std::unique_ptr<TTranslationTab> Translation;
  QStringList Scripts;
  int Parts = 0;
  // Called as the first part of an answer shows.
  std::function<void()> OnFirstPart;
  QString Stored;
  int StoreCount = 0;
};

constexpr TTaskPanel TaskPanels[] = {TTaskPanel::CodeGeneration, TTaskPanel::Chat, TTaskPanel::Translation};

// The test macros name their fixture by its plain name.

TEST_F(AIStreamedAnswersTest, AnAnswerOfAMegabyteIsTakenWholeWhileTheWindowKeepsTurning)
{
  // One line of a million characters, sent as fast as the server writes:
  // shown piece by piece, every addition laid the whole line out again, and
  // the window froze for minutes. In 16-unit pieces of words; in 4 KB
  // pieces of one word without a blank, which an editor that wraps at word
  // boundaries lays out in time that grows with its square.
  struct TAnswer
  {
    const char* Name;
    QString Text;
    std::vector<std::string> Bodies;
  };
  const QString Words = OWN::LargeAnswer(1024 * 1024);
  const QString Word = OWN::LargeAnswer(1024 * 1024, QStringLiteral("a\u00e9\U0001F600\u00A0"));
  const TAnswer Answers[] = {{"words", Words, OWN::PieceBodies(Words, 16)},
                             {"one word", Word, OWN::PieceBodies(Word, 4096)}};
  for (const TAnswer& Kind : Answers)
    for (const OWN::TProvider& Provider : OWN::Providers)
      for (const OWN::TTaskPanel Panel : OWN::TaskPanels) {
        SCOPED_TRACE(std::string(Kind.Name) + ", " + Provider.Name + ", " + OWN::PanelName(Panel));
        const QString& Answer = Kind.Text;
        const std::vector<std::string>& Bodies = Kind.Bodies;
        MakePanel(Panel, Provider);
        const int StreamsBefore = Server.StreamsEnded();
        const TFakeAnswer Stream = OWN::FastAnswer(Provider.Provider, Bodies);
        Server.Enqueue(Stream);
        // A timer of the window that fires at every turn of the loop.
        int Turns = 0;
        QTimer Ticker;
        QObject::connect(&Ticker, &QTimer::timeout, [&Turns] { ++Turns; });
        Ticker.start(0);
        // The window is held at the answer's first part until the server has
        // sent all of it: what is left to read is then there at once, and
        // only the reader's slices let the loop turn while it is read.
        int TurnsAtWhole = -1;
        OnFirstPart = [&] {
          EXPECT_TRUE(Server.WaitForStreamsEnded(StreamsBefore + 1, Vantaro::Tests::HangGuardMs, false));
          TurnsAtWhole = Turns;
        };
        Press(Panel);
        Ticker.stop();
        OnFirstPart = nullptr;

        EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
        const QString Seen = Shown(Panel);
        EXPECT_EQ(Seen.size(), Answer.size());
        EXPECT_TRUE(Seen == Answer) << "the answer changed on its way";
        if (Panel == OWN::TTaskPanel::Translation) {
          EXPECT_EQ(StoreCount, 1);
          EXPECT_TRUE(Stored == Answer);
        }
        // The loop turned while the answer that had arrived whole was read,
        // about once for every slice of it the reader handed over (a loop
        // held by it turns once or twice), and the answer was shown in a few
        // large parts, not in its thousands of pieces.
        ASSERT_GE(TurnsAtWhole, 0);
        EXPECT_GE(Turns - TurnsAtWhole, OWN::StreamBytes(Stream) / Vantaro::Ollama::TStreamedPost::SliceBytes / 2);
        EXPECT_LE(Parts, 100);
      }
}

TEST_F(AIStreamedAnswersTest, CancelEndsALargeAnswerInTheMiddle)
{
  const QString Answer = OWN::LargeAnswer(3 * 1024 * 1024);
  const std::vector<std::string> Bodies = OWN::PieceBodies(Answer, 16);
  for (const OWN::TProvider& Provider : OWN::Providers) {
    SCOPED_TRACE(Provider.Name);
    MakePanel(OWN::TTaskPanel::CodeGeneration, Provider);
    const int StreamsBefore = Server.StreamsEnded();
    Server.Enqueue(OWN::FastAnswer(Provider.Provider, Bodies));
    // The user presses Cancel as soon as the first part of the answer shows.
    bool Pressed = false;
    QTimer User;
    QObject::connect(&User, &QTimer::timeout, [&] {
      if (!Pressed && !CodeGen->ResponseEditor()->document()->isEmpty()) {
        Pressed = true;
        EXPECT_EQ(CodeGen->GenerateCodeButton()->text(), QStringLiteral("Cancel"));
        CodeGen->GenerateCodeButton()->click();
      }
    });
    User.start(0);
    Press(OWN::TTaskPanel::CodeGeneration);
    User.stop();

    ASSERT_TRUE(Pressed);
    EXPECT_EQ(CodeGen->GenerateCodeButton()->text(), QStringLiteral("Generate"));
    EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
    // What shows is the start of the answer, and far from all of it.
    const QString Seen = Shown(OWN::TTaskPanel::CodeGeneration);
    EXPECT_TRUE(Answer.startsWith(Seen));
    EXPECT_LT(Seen.size(), Answer.size() / 2);
    // The exchange is over (the server may have written the whole answer
    // before the client stopped reading it).
    ASSERT_TRUE(Server.WaitForStreamsEnded(StreamsBefore + 1));
    EXPECT_FALSE(OpenAI->TaskIsRunning(TAITask::CodeGeneration) || Ollama->TaskIsRunning(TAITask::CodeGeneration));
  }
}

TEST_F(AIStreamedAnswersTest, AnAnswerOverTheLimitIsRefusedAtOnceAndNotStored)
{
  // The server never ends these answers: only a refusal as soon as the
  // limit is passed ends the run.
  std::string Words;
  while (Words.size() < 4096)
    Words += "lorem ipsum ";
  Words.resize(4096);
  const qsizetype Pieces = TAnswerGate::MaxChars / 4096 + 1;
  struct TCase
  {
    const char* Name;
    std::function<TFakeAnswer(TAIProvider)> Answer;
  };
  const TCase Cases[] = {
      {"pieces past the limit",
       [&](TAIProvider Provider) {
         return OWN::FastAnswer(Provider, std::vector<std::string>(size_t(Pieces), Words), true);
       }},
      {"one line that never ends",
       [&](TAIProvider Provider) {
         TFakeAnswer Answer = OWN::FastAnswer(Provider, {}, true);
         const std::string Start = Provider == TAIProvider::Ollama ? OWN::OllamaRawChunk("") : OWN::OpenAIRawEvent("");
         const std::string Head = Start.substr(0, Start.find("\"content\":\"") + 11);
         Answer.Blocks = {Head};
         for (qsizetype Sent = 0; Sent <= TAnswerGate::MaxLineBytes; Sent += 1024 * 1024)
           Answer.Blocks.push_back(std::string(1024 * 1024, 'a'));
         return Answer;
       }},
  };
  for (const OWN::TProvider& Provider : OWN::Providers)
    for (const TCase& Case : Cases) {
      SCOPED_TRACE(std::string(Provider.Name) + ", " + Case.Name);
      MakePanel(OWN::TTaskPanel::Translation, Provider);
      Dialog->Texts.clear();
      const int StreamsBefore = Server.StreamsEnded();
      const int LeftBefore = Server.StreamsLeft();
      Server.Enqueue(Case.Answer(Provider.Provider));
      Press(OWN::TTaskPanel::Translation);

      ASSERT_EQ(Dialog->Texts.size(), 1);
      EXPECT_EQ(Dialog->Texts[0], QStringLiteral("The AI answer was refused: it is longer than 2,097,152 characters, "
                                                 "the most an answer may hold, and the rest of it was not read."));
      // The entry keeps its text, and is stored with it.
      EXPECT_EQ(Translation->Target.toPlainText(), Original);
      EXPECT_EQ(Stored, Original);
      ASSERT_TRUE(Server.WaitForStreamsEnded(StreamsBefore + 1));
      EXPECT_EQ(Server.StreamsLeft(), LeftBefore + 1) << "the client read the answer to its end";
    }
}

TEST_F(AIStreamedAnswersTest, ACharacterNoTextKeepsRefusesTheAnswerNamingIt)
{
  struct TCase
  {
    const char* Name;
    // The JSON string bodies of the chunks.
    std::vector<std::string> Bodies;
    const char* Refusal;
  };
  const TCase Cases[] = {
      {"NUL", {"\\\"a", "b\\u0000c\\\""}, "its character 4 is the control character U+0000"},
      {"U+0001", {"\\\"\\u0001\\\""}, "its character 2 is the control character U+0001"},
      {"a lone high half", {"\\\"ab\\ud83d", "c\\\""}, "its character 4 is U+D83D, one half of a surrogate pair"},
      {"a lone low half", {"\\\"\\ude00\\\""}, "its character 2 is U+DE00, one half of a surrogate pair"},
      {"a high half at the end", {"\\\"ab\\\"\\ud83d"}, "its character 5 is U+D83D, one half of a surrogate pair"},
      // Shown by the editors, and dropped by the saved project.
      {"U+FFFE", {"\\\"a\\ufffe\\\""}, "its character 3 is U+FFFE, a noncharacter"},
      {"a C1 control", {"\\\"a", "\\u0085\\\""}, "its character 3 is the control character U+0085"},
      {"DEL", {"\\\"\\u007f\\\""}, "its character 2 is the control character U+007F"},
      {"a tab and a pair split between two chunks pass", {"\\\"a\\tb\\ud83d", "\\ude00\\\""}, nullptr},
  };
  for (const OWN::TProvider& Provider : OWN::Providers)
    for (const TCase& Case : Cases) {
      SCOPED_TRACE(std::string(Provider.Name) + ", " + Case.Name);
      MakePanel(OWN::TTaskPanel::Translation, Provider);
      Dialog->Texts.clear();
      Server.Enqueue(OWN::FastAnswer(Provider.Provider, Case.Bodies));
      Press(OWN::TTaskPanel::Translation);
      if (!Case.Refusal) {
        EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Stored, QStringLiteral("\"a\tb\U0001F600\""));
        continue;
      }
      ASSERT_EQ(Dialog->Texts.size(), 1);
      EXPECT_TRUE(Dialog->Texts[0].startsWith(QStringLiteral("The AI answer was refused: ")));
      EXPECT_TRUE(Dialog->Texts[0].contains(QLatin1String(Case.Refusal))) << Dialog->Texts[0].toStdString();
      EXPECT_EQ(Stored, Original);
      EXPECT_EQ(Translation->Target.toPlainText(), Original);
    }
}

TEST_F(AIStreamedAnswersTest, AnAnswerCutShortOrNotUtf8IsAFailureThatSaysSo)
{
  // Bytes of the chunks as the server sends them: an answer whose closing
  // line never comes (it vanished without a word, the entry restored as if
  // the user had cancelled), and one that is not UTF-8 (called "not a JSON
  // object").
  const std::string Latin1 = "\\\"caf\xe9\\\"";
  struct TCase
  {
    const char* Name;
    TAIProvider Provider;
    TFakeAnswer Answer;
    QString Says;
  };
  // The answers without their closing line, ended as a whole answer ends.
  const auto Cut = [](TAIProvider Provider) {
    TFakeAnswer Answer = OWN::FastAnswer(Provider, {"\\\"Hasta", " luego\\\""}, true);
    Answer.StallAtEnd = false;
    return Answer;
  };
  const std::string OllamaLine = OWN::OllamaRawChunk(Latin1);
  const std::string OpenAIData = OWN::OpenAIRawEvent(Latin1).substr(6);
  const auto ByteOf = [](const std::string& Bytes) { return QString::number(Bytes.find('\xe9') + 1); };
  const TCase Cases[] = {
      {"Ollama, no closing line", TAIProvider::Ollama, Cut(TAIProvider::Ollama),
       QStringLiteral("The error message is: The Ollama server ended the answer before its last chunk: the answer is "
                      "incomplete.")},
      {"Open AI, no closing line", TAIProvider::OpenAI, Cut(TAIProvider::OpenAI),
       QStringLiteral("The error message is: The stream of the OpenAI service ended before it was complete.")},
      {"Ollama, not UTF-8", TAIProvider::Ollama, OWN::FastAnswer(TAIProvider::Ollama, {Latin1}),
       QStringLiteral("The error message is: The Ollama server sent an answer line that is not UTF-8 text: its byte ") +
           ByteOf(OllamaLine) + QStringLiteral(", 0xE9, is no part of a UTF-8 character.")},
      {"Open AI, not UTF-8", TAIProvider::OpenAI, OWN::FastAnswer(TAIProvider::OpenAI, {Latin1}),
       QStringLiteral("The error message is: The OpenAI service sent an event that is not UTF-8 text: its byte ") +
           ByteOf(OpenAIData) + QStringLiteral(", 0xE9, is no part of a UTF-8 character.")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    MakePanel(OWN::TTaskPanel::Translation, Case.Provider == TAIProvider::Ollama ? OWN::Providers[0] : OWN::Providers[1]);
    Dialog->Texts.clear();
    Server.Enqueue(Case.Answer);
    Press(OWN::TTaskPanel::Translation);
    ASSERT_EQ(Dialog->Texts.size(), 1);
    EXPECT_TRUE(Dialog->Texts[0].endsWith(Case.Says)) << Dialog->Texts[0].toStdString();
    EXPECT_EQ(Translation->Target.toPlainText(), Original);
    EXPECT_EQ(Stored, Original);
    EXPECT_EQ(StoreCount, 1);
  }
}

// ---------------------------------------------------------------- the real window

class AIAnswersInTheWindowTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  void SetUp() override
  {
    // The program's AI tools talk to the fake server.
    TEnvironmentTest::SetUp();
    ProgramConfig->OllamaAIToolConfig.ApiUrl = Server.Url("/api/");
    ProgramConfig->Behaviour.ShowWelcomePage = false;
    StartWindow();
    ASSERT_NE(OpenAITools, nullptr);
    OpenAITools->ClientFor(TAITask::CodeGeneration)->SetBaseUrl(Server.Url("/v1/"));
  }

  TFakeAIServer Server;
};

// The test macros name their fixture by its plain name.

TEST_F(AIAnswersInTheWindowTest, TheCodeGenerationPanelTakesAMegabyteWhileTheWindowAnswersAndCancels)
{
  ASSERT_TRUE(Trigger("AIToolsCodGenAction"));
  auto* Panel = Window->findChild<TProgramAICodGenDockForm*>();
  ASSERT_NE(Panel, nullptr);
  QPushButton* Button = Panel->GenerateCodeButton();
  const QString Answer = OWN::LargeAnswer(1024 * 1024);
  const std::vector<std::string> Bodies = OWN::PieceBodies(Answer, 16);
  for (const OWN::TProvider& Provider : OWN::Providers) {
    SCOPED_TRACE(Provider.Name);
    Panel->AIToolCodeGenerationComboBox()->setCurrentText(QLatin1String(Provider.Name));
    Panel->CodeGenerationPromptMemo()->setPlainText(QStringLiteral("a long text"));

    // An assistive tool asks the button for its name at every turn of the
    // loop; the answers given while the answer streams say "Cancel".
    Server.Enqueue(OWN::FastAnswer(Provider.Provider, Bodies));
    int Answered = 0;
    QTimer Reader;
    QObject::connect(&Reader, &QTimer::timeout, [&] {
      QAccessibleInterface* Access = QAccessible::queryAccessibleInterface(Button);
      Answered += Access && Access->text(QAccessible::Name) == QStringLiteral("Cancel") ? 1 : 0;
    });
    Reader.start(0);
    Button->click();
    Reader.stop();
    EXPECT_GE(Answered, 50);
    EXPECT_TRUE(Panel->ResponseEditor()->toPlainText() == Answer);
    EXPECT_EQ(Button->text(), QStringLiteral("Generate"));

    // The same answer, cancelled by a click as soon as it shows.
    Server.Enqueue(OWN::FastAnswer(Provider.Provider, Bodies));
    bool Pressed = false;
    QTimer User;
    QObject::connect(&User, &QTimer::timeout, [&] {
      if (!Pressed && Button->text() == QStringLiteral("Cancel") &&
          !Panel->ResponseEditor()->document()->isEmpty()) {
        Pressed = true;
        QTest::mouseClick(Button, Qt::LeftButton);
      }
    });
    User.start(0);
    Button->click();
    User.stop();
    ASSERT_TRUE(Pressed);
    const QString Seen = Panel->ResponseEditor()->toPlainText();
    EXPECT_TRUE(Answer.startsWith(Seen));
    EXPECT_LT(Seen.size(), Answer.size());
    EXPECT_EQ(Button->text(), QStringLiteral("Generate"));
  }
}

} // namespace OWN
} // namespace
