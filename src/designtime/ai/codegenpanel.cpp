#include "designtime/ai/codegenpanel.h"

#include "designtime/ai/aiclientholders.h"
#include "designtime/ai/aitaskrun.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/longwordwrap.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/highlightersmodule.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

bool DarkTheme() { return Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme; }

// The words of the fences and of the prompt test, in the order that decides.
struct TLanguageWord
{
  const char* Word;
  TSynLanguage Language;
};
constexpr TLanguageWord LanguageWords[] = {{"javascript", TSynLanguage::JScript}, {"php", TSynLanguage::Php},
                                           {"css", TSynLanguage::Css},           {"html", TSynLanguage::Html},
                                           {"json", TSynLanguage::Json},         {"xml", TSynLanguage::Xml}};

} // namespace OWN
} // namespace

const TSynHighlighter* AIHighlighterFor(TSynLanguage Language, const THighlightersModule* Fallback)
{
  const THighlightersModule* module = HighlightersModule ? HighlightersModule : Fallback;
  if (!module)
    return nullptr;
  const bool dark = OWN::DarkTheme();
  switch (Language) {
  case TSynLanguage::JScript: return dark ? module->DarkSynJScriptSyn : module->SynJScriptSyn;
  case TSynLanguage::Php: return dark ? module->DarkSynPHPSyn : module->SynPHPSyn;
  case TSynLanguage::Css: return dark ? module->DarkSynCssSyn : module->SynCssSyn;
  case TSynLanguage::Html: return dark ? module->DarkSynHTMLSyn : module->SynHTMLSyn;
  case TSynLanguage::Json: return dark ? module->DarkSynJSONSyn : module->SynJSONSyn;
  case TSynLanguage::Xml: return dark ? module->DarkSynXMLSyn : module->SynXMLSyn;
  default: return nullptr;
  }
}

TProgramAICodGenDockForm::TProgramAICodGenDockForm(QWidget* Parent)
    : TAITaskDockForm(TAITask::CodeGeneration,
                      {"CodeGeneration", "GenerateCodeButton", Shared::Translate(QStringLiteral("Code generation")),
                       Shared::Translate(QStringLiteral("Ask for some piece of code below and press the")) + QLatin1Char('\n') +
                           Shared::Translate(QStringLiteral("Generate button or the CTRL + RETURN keys.")),
                       Shared::Translate(QStringLiteral("Generate code")), Shared::Translate(QStringLiteral("Generate"))},
                      Parent)
{
  setObjectName(QStringLiteral("ProgramAICodGenDockForm"));
  if (!HighlightersModule)
    FOwnHighlighters = new THighlightersModule(this);
  connect(FAction, &QAction::triggered, this, [this] { CodeGenerationActionExecute(); });

  FSampleLabel = new QLabel(QStringLiteral("<a href=\"#sample\">") + Shared::Translate(QStringLiteral("Sample")).toHtmlEscaped() + QStringLiteral("</a>"),
                            FTopPanel);
  FSampleLabel->setObjectName(QStringLiteral("CodeGenerationSampleLabel"));
  FSampleLabel->setToolTip(Shared::Translate(QStringLiteral("Press here to get a prompt sample")));
  connect(FSampleLabel, &QLabel::linkActivated, this, [this] { SampleLinkClicked(); });
  FToolRow->addWidget(FSampleLabel);

  FResponseEditor = new QPlainTextEdit(FBottomPanel);
  FResponseEditor->setObjectName(QStringLiteral("ResponseEditor"));
  TLongWordWrap::Attach(FResponseEditor);
  QFont code(QStringLiteral("Courier New"));
  code.setPixelSize(13);
  code.setStyleHint(QFont::Monospace);
  FResponseEditor->setFont(code);
  FResponseEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  FResponseEditor->setFrameShape(QFrame::Box);
  FBottomLayout->addWidget(FResponseEditor);

  SetHighlighter(TSynLanguage::JScript);
}

QString TProgramAICodGenDockForm::CodeGenerationPrompt(const QString& TrimmedPrompt)
{
  return Shared::Format(QStringLiteral("As a developer, I am asking for a specific piece of source code. Your response must "
                               "be the specific source code that I asked for. You must respond with nothing else "
                               "except the piece of source code that you considered the best for what I am asking "
                               "for. I will appreciate it if you comment on the source code so I can understand it "
                               "better. Here is what I asked for: %s"),
                {TrimmedPrompt});
}

TSynLanguage TProgramAICodGenDockForm::LanguageFromPrompt(const QString& Prompt)
{
  const QString lower = Prompt.toLower();
  TSynLanguage result = TSynLanguage::None;
  for (const OWN::TLanguageWord& word : OWN::LanguageWords)
    if (lower.contains(QLatin1String(word.Word)))
      result = word.Language;
  return result;
}

TSynLanguage TProgramAICodGenDockForm::CleanFences(QString& Text)
{
  for (const OWN::TLanguageWord& word : OWN::LanguageWords) {
    const QString fence = QStringLiteral("```") + QLatin1String(word.Word);
    if (Text.contains(fence)) {
      Text.remove(fence);
      Text.remove(QStringLiteral("```"));
      return word.Language;
    }
  }
  return TSynLanguage::None;
}

void TProgramAICodGenDockForm::SampleLinkClicked()
{
  FPromptMemo->setPlainText(
      QStringLiteral("I would like a JavaScript array called USStates that has the names of the US estates."));
}

void TProgramAICodGenDockForm::SetHighlighter(TSynLanguage Language)
{
  const TSynHighlighter* highlighter = AIHighlighterFor(Language, FOwnHighlighters);
  if (!highlighter || highlighter == FHighlighter)
    return;
  delete FAttachedHighlighter;
  FHighlighter = highlighter;
  FAttachedHighlighter = highlighter->Attach(FResponseEditor->document());
}

void TProgramAICodGenDockForm::AppendResponse(const QString& Piece)
{
  // Appended at the very end without a new paragraph: pieces split lines
  // anywhere. One edit: a cursor outside one lays its paragraph out to
  // place itself at the end and again after the insertion.
  QTextCursor cursor(FResponseEditor->document());
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Piece);
  cursor.endEditBlock();
  QScrollBar* bar = FResponseEditor->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void TProgramAICodGenDockForm::FenceCleanUp()
{
  QString text = TVclUtils::EditorText(FResponseEditor);
  const TSynLanguage language = CleanFences(text);
  if (language == TSynLanguage::None)
    return;
  FResponseEditor->setPlainText(text);
  SetHighlighter(language);
}

void TProgramAICodGenDockForm::ShowWarning(const QString& Text) { MessageDlg().ShowWarning(Text); }

void TProgramAICodGenDockForm::CodeGenerationActionExecute()
{
  const QString trimmed = TVclUtils::EditorText(FPromptMemo).trimmed();
  if (trimmed.isEmpty()) {
    FPromptMemo->setFocus();
    return;
  }
  // The hourglass on the screen and on the editor, restored however the
  // handler ends.
  const TWaitCursor busy;
  FResponseEditor->viewport()->setCursor(Qt::WaitCursor);
  const auto editorCursor = qScopeGuard([this] { FResponseEditor->viewport()->setCursor(Qt::IBeamCursor); });
  const TAIProvider provider = AIProviderOf(FAIToolComboBox->currentText());
  if (provider == TAIProvider::None) {
    ShowWarning(AIToolsMisconfiguredText());
    return;
  }

  TAITaskRun::THandlers handlers;
  handlers.Cancelling = [this] { SetButtonLook(false); };
  handlers.Start = [this] {
    FResponseEditor->setReadOnly(true);
    SetButtonLook(true);
    FResponseEditor->clear();
    const TSynLanguage asked = LanguageFromPrompt(TVclUtils::EditorText(FPromptMemo));
    if (asked != TSynLanguage::None)
      SetHighlighter(asked);
  };
  handlers.Piece = [this](const QString& Piece) { AppendResponse(Piece); };
  handlers.Done = [this] { FenceCleanUp(); };
  handlers.Failed = [this](const QString& Message) { ShowWarning(Message); };
  const TAITaskRun::TOutcome outcome =
      TAITaskRun::Run(TAITask::CodeGeneration, provider, CodeGenerationPrompt(trimmed), handlers);
  if (outcome == TAITaskRun::TOutcome::CancelPressed || outcome == TAITaskRun::TOutcome::Misconfigured)
    return;
  SetButtonLook(false);
  FResponseEditor->setReadOnly(false);
}

} // namespace Vantaro::Designtime
