/*
 * Runs prompts for the three AI tasks against Ollama or OpenAI and keeps one conversation per
 * provider. A provider setting is turned into a TAIProvider by text comparison, and the matching
 * Run then reads the task's model, fills in the request from a callback and passes streamed pieces
 * to the caller. Each task has its own client, while the conversation history is shared state that
 * only the chat task reads and extends. For OpenAI, Run and Cancel also work together through two
 * flags per task, which Run clears when it ends.
 */
#include "designtime/ai/aiclientholders.h"

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

#include <QComboBox>
#include <QHash>

#include <algorithm>

namespace Vantaro::Designtime {

// The constructors do not set these pointers: whoever creates an instance assigns it, and the
// destructors only clear it.
TOllamaAITools* OllamaAITools = nullptr;
TOpenAITools* OpenAITools = nullptr;

namespace {
namespace OWN {

constexpr qint32 HistoryMaxMessages = 50;

// The fallback is a static, one per group type, so the returned reference stays valid after the
// call.
template <typename TGroup> const TGroup& GroupOr(const TGroup* Group)
{
  static const TGroup defaults;
  return Group ? *Group : defaults;
}

const Shared::TAIToolsConfig& AIToolsConfig()
{
  // The null test must come before the member's address is taken. The reference points into the
  // live settings object, so use it at once rather than keeping it.
  return GroupOr<Shared::TAIToolsConfig>(Shared::ProgramConfig ? &Shared::ProgramConfig->AITools : nullptr);
}

const Shared::TOllamaAIToolConfig& OllamaConfig()
{
  return GroupOr<Shared::TOllamaAIToolConfig>(Shared::ProgramConfig ? &Shared::ProgramConfig->OllamaAIToolConfig
                                                                    : nullptr);
}

const Shared::TOpenAIToolConfig& OpenAIConfig()
{
  return GroupOr<Shared::TOpenAIToolConfig>(Shared::ProgramConfig ? &Shared::ProgramConfig->OpenAIToolConfig
                                                                  : nullptr);
}

} // namespace OWN
} // namespace

QString OllamaAIToolText()
{
  // Not translated, because the same text is compared with the stored provider setting and has to
  // match in every language.
  return QStringLiteral("Ollama AI");
}

QString OpenAIToolText()
{
  return QStringLiteral("Open AI");
}

TAIProvider AIProviderOf(const QString& Text)
{
  // The whole text must match: "ollama ai" gives Ollama, but "Ollama" alone gives None.
  if (Text.compare(OllamaAIToolText(), Qt::CaseInsensitive) == 0)
    return TAIProvider::Ollama;
  if (Text.compare(OpenAIToolText(), Qt::CaseInsensitive) == 0)
    return TAIProvider::OpenAI;
  return TAIProvider::None;
}

QString AIToolsMisconfiguredText()
{
  return Shared::Translate(
      QStringLiteral("Ops... something is wrong with the configuration of the AI tools... Are you sure that you have "
                     "well configured the AI tools for translations purposes?"));
}

QComboBox* CreateAIToolComboBox(QWidget* Parent, TAITask Task, const QString& ObjectName)
{
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(ObjectName);
  Box->setToolTip(Shared::Translate(QStringLiteral("Choose the AI tool to be used")));
  FillAIToolComboBox(Box, Task);
  return Box;
}

void FillAIToolComboBox(QComboBox* Box, TAITask Task)
{
  Box->clear();
  // The order is fixed by the indexes set below: 0 is Ollama, 1 is OpenAI.
  Box->addItems({OllamaAIToolText(), OpenAIToolText()});
  switch (AIProviderOf(AIToolSetting(Task))) {
  case TAIProvider::Ollama: Box->setCurrentIndex(0); break;
  case TAIProvider::OpenAI: Box->setCurrentIndex(1); break;
  // Needed because a combo box selects its first entry when entries are added to an empty list;
  // without it an unknown setting would show as Ollama.
  default: Box->setCurrentIndex(-1); break;
  }
}

QString AIToolSetting(TAITask Task)
{
  return TaskAITool(OWN::AIToolsConfig(), Task);
}

QString OllamaModelSetting(TAITask Task)
{
  return TaskModel(OWN::OllamaConfig(), Task);
}

QString OpenAIModelSetting(TAITask Task)
{
  return TaskModel(OWN::OpenAIConfig(), Task);
}

// ---------------------------------------------------------------- Ollama

TOllamaAITools::TOllamaAITools(const QString& ApiUrl)
    : FChatHistory(std::make_unique<Ollama::TChatHistory>(true, OWN::HistoryMaxMessages))
{
  for (auto& request : FRequests)
    request = std::make_unique<Ollama::TChatRequest>(WithTrailingSlash(ApiUrl));
}

TOllamaAITools::~TOllamaAITools()
{
  // Compared first, so that destroying another instance leaves the registered one in place.
  if (OllamaAITools == this)
    OllamaAITools = nullptr;
}

QString TOllamaAITools::WithTrailingSlash(const QString& Url)
{
  // An empty address becomes "/", and one that already ends in several slashes is left as it is.
  return Url.endsWith(QLatin1Char('/')) ? Url : Url + QLatin1Char('/');
}

void TOllamaAITools::SetApiUrl(const QString& ApiUrl)
{
  const QString url = WithTrailingSlash(ApiUrl);
  for (const auto& request : FRequests)
    request->SetApiUrl(url);
}

bool TOllamaAITools::IsRunning() const
{
  return std::any_of(FRequests.begin(), FRequests.end(), [](const auto& Request) { return Request->IsRunning(); });
}

void TOllamaAITools::Run(TAITask Task, const QString& Prompt, const Ollama::TChatResponseProc& ChunkProc,
                         const Ollama::TResponseErrorProc& ErrorProc)
{
  const bool isChat = Task == TAITask::ChatConversation;
  // Read once before the request starts, so a settings change during the run applies to the next
  // one.
  const QString model = OllamaModelSetting(Task);
  auto params = [&](Ollama::TChatParams& Params) {
    Params.Stream = true;
    Params.Model = model;
    Ollama::TChatMessage question;
    question.Role = Ollama::TChatMessageRole::cmrUser;
    question.Content = Prompt;
    if (isChat) {
      // The question must join the history before the messages are copied into Params, or the
      // request would go out without it.
      FChatHistory->AddMessage(question);
      Params.SetMessages(FChatHistory->GetMessages());
    } else {
      Params.AppendMessage(question);
    }
  };
  auto chunk = [this, isChat, ChunkProc](const Ollama::TChatResponseResult& Result, bool& Stop) {
    if (ChunkProc)
      ChunkProc(Result, Stop);
    // Tested after ChunkProc, so a stop it asks for on the final call still keeps the answer out
    // of the history. The final call's content is stored as the whole answer; earlier pieces are
    // not gathered here.
    if (isChat && Result.Done && !Stop) {
      Ollama::TChatMessage answer;
      answer.Role = Ollama::ChatMessageRoleFromString(Result.Message.Role);
      answer.Content = Result.Message.Content;
      FChatHistory->AddMessage(answer);
    }
  };
  RequestFor(Task)->Run(params, chunk, ErrorProc);
}

// ---------------------------------------------------------------- OpenAI

TOpenAITools::TOpenAITools(const QString& AToken) : FChatHistory(std::make_unique<TOpenAIChatHistory>())
{
  for (auto& client : FClients)
    client = std::make_unique<TOpenAI>(AToken);
  FChatHistory->AutoTrim = true;
  FChatHistory->MaxMessages = OWN::HistoryMaxMessages;
}

TOpenAITools::~TOpenAITools()
{
  if (OpenAITools == this)
    OpenAITools = nullptr;
}

void TOpenAITools::SetApiKey(const QString& AToken)
{
  for (const auto& client : FClients)
    client->SetApiKey(AToken);
}

bool TOpenAITools::IsRunning() const
{
  // Reads the flags, not the clients, so a task marked as running through its setter counts before
  // its request exists.
  return std::find(FRunning.begin(), FRunning.end(), true) != FRunning.end();
}

void TOpenAITools::Cancel(TAITask Task)
{
  // Only a run under way (or starting) can be cancelled: a flag left behind
  // would cancel the next run before it starts.
  if (!FRunning[std::size_t(Task)])
    return;
  // Set before Stop, because Run reads this flag once the stream has returned and would otherwise
  // take a stream cut off without an event for a completed answer.
  FCancel[std::size_t(Task)] = true;
  ClientFor(Task)->Stop();
}

bool TOpenAITools::Run(TAITask Task, const QString& Prompt, const TOpenAIChatEventProc& EventProc)
{
  bool* running = &FRunning[std::size_t(Task)];
  bool* cancel = &FCancel[std::size_t(Task)];
  TOpenAI* client = ClientFor(Task);
  // A second run on the same client would fail inside the client; refuse it
  // before the flags of the run under way are touched.
  if (client->IsRunning())
    throw EOpenAIError(QStringLiteral("The OpenAI client is already streaming a chat."));
  // Whatever happens, no task stays flagged as running or cancelled.
  struct TFlags
  {
    bool* Running;
    bool* Cancel;
    // Runs on the early return, the normal return and an exception alike. The return value is
    // worked out before the flags are cleared, so the cancellation is not lost.
    ~TFlags()
    {
      *Running = false;
      *Cancel = false;
    }
  } flags{running, cancel};
  *running = true;
  // The cancel is used up here: the flags are cleared on return and the next call runs normally.
  // The prompt has not joined the history yet.
  if (*cancel)
    return false;

  const bool isChat = Task == TAITask::ChatConversation;
  const QString model = OpenAIModelSetting(Task);
  // Only the prompt is converted; the answer enters the history as it was received.
  const QString asciiPrompt = AsciiText(Prompt);
  QString answer;
  bool cancelled = false;
  auto params = [&](TOpenAIChatParams& Params) {
    Params.Model = model;
    if (isChat) {
      FChatHistory->AddMessage(QStringLiteral("user"), asciiPrompt);
      Params.Messages = FChatHistory->ToArray();
    } else {
      Params.Messages = {TOpenAIChatMessage::User(asciiPrompt)};
    }
  };
  auto event = [&](const TOpenAIChatChunk* Chunk, bool IsDone, bool& Cancel) {
    // Set before EventProc is called, so the handler sees a pending cancel and may also request
    // one itself.
    Cancel = *cancel;
    if (Chunk)
      answer += Chunk->FirstDeltaContent();
    if (EventProc)
      EventProc(Chunk, IsDone, Cancel);
    // Once true it stays true, even if a later event leaves Cancel false.
    cancelled = cancelled || Cancel;
  };
  client->ChatCreateStream(params, event);
  // A stop that cut a stalled stream off reached no event.
  cancelled = cancelled || *cancel;
  // A partial answer is dropped: cancelled after "Hel", the history keeps the question but not
  // that text. An empty answer is not stored either.
  if (isChat && !cancelled && !answer.isEmpty())
    FChatHistory->AddMessage(QStringLiteral("assistant"), answer);
  return !cancelled;
}

QString TOpenAITools::AsciiText(const QString& Text)
{
  // Typographic characters whose compatibility decomposition is not ASCII.
  static const QHash<char32_t, QString> Replacements = {
      {U'\u2018', QStringLiteral("'")},  {U'\u2019', QStringLiteral("'")}, {U'\u201A', QStringLiteral("'")},
      {U'\u201B', QStringLiteral("'")},  {U'\u201C', QStringLiteral("\"")}, {U'\u201D', QStringLiteral("\"")},
      {U'\u201E', QStringLiteral("\"")}, {U'\u00AB', QStringLiteral("\"")}, {U'\u00BB', QStringLiteral("\"")},
      {U'\u2010', QStringLiteral("-")},  {U'\u2011', QStringLiteral("-")}, {U'\u2012', QStringLiteral("-")},
      {U'\u2013', QStringLiteral("-")},  {U'\u2014', QStringLiteral("-")}, {U'\u2212', QStringLiteral("-")},
      {U'\u00A0', QStringLiteral(" ")},  {U'\u00DF', QStringLiteral("ss")}};
  QString result;
  result.reserve(Text.size());
  // Walks whole code points, so an emoji stored as two UTF-16 units gives one "?" instead of two.
  for (const char32_t c : Text.toUcs4()) {
    if (c < 0x80) {
      result += QChar(char16_t(c));
      continue;
    }
    const auto replacement = Replacements.constFind(c);
    if (replacement != Replacements.constEnd()) {
      result += *replacement;
      continue;
    }
    // The compatibility decomposition splits "é" into "e" and a combining
    // accent and "ﬁ" into "fi"; whatever ASCII it holds is kept.
    QString ascii;
    bool foreign = false;
    // "é" yields "e" plus a non-spacing mark, which is skipped. "½" yields "1", a fraction slash
    // and "2", and the slash marks it as foreign.
    for (const char32_t part : QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD).toUcs4()) {
      if (part < 0x80)
        ascii += QChar(char16_t(part));
      else if (QChar::category(part) != QChar::Mark_NonSpacing)
        foreign = true;
    }
    // A foreign part discards the ASCII found beside it, so "½" becomes "?" and not "12", which
    // would change the meaning.
    result += foreign || ascii.isEmpty() ? QStringLiteral("?") : ascii;
  }
  return result;
}

} // namespace Vantaro::Designtime
