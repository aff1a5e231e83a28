#include "designtime/ai/aitranslation.h"

#include "designtime/ai/aiclientholders.h"
#include "designtime/ai/aitaskrun.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/javascriptvalue.h"
#include "shared/textformat.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>

#include <optional>

namespace Vantaro::Designtime {

TAITranslation::TAITranslation(const TControls& Controls, std::function<QString()> LanguageName,
                               std::function<TTarget()> CurrentTarget, QObject* Parent)
    : QObject(Parent), FControls(Controls), FLanguageName(std::move(LanguageName)),
      FCurrentTarget(std::move(CurrentTarget))
{
  FillAIToolComboBox(FControls.AIToolBox, TAITask::Translation);
  SetButtonLook(false);
  connect(FControls.Action, &QAction::triggered, this, [this] { Execute(); });
  if (FControls.Button)
    connect(FControls.Button, &QPushButton::clicked, FControls.Action, &QAction::trigger);
  connect(FControls.Source, &QPlainTextEdit::textChanged, this, [this] { UpdateEnabled(); });
  UpdateEnabled();
}

bool TAITranslation::SourceIsTranslatable(const QString& Text)
{
  const QString trimmed = Text.trimmed();
  return !trimmed.isEmpty() && trimmed != QStringLiteral("\"\"");
}

QString TAITranslation::TranslationPrompt(const QString& LanguageName, const QString& Source)
{
  return Shared::Format(QStringLiteral("Translate the provided source into %s and respond only with the translation. If the "
                               "source is surrounded by quotes, include it in the translation but do not translate the "
                               "quotes itself. If the text is a JSON array or a JSON object, translate only the possible "
                               "strings, keeping other possible values as well as the objects keys without translating. "
                               "Never respond starting with ```json. Here is the source to be translated: %s"),
                {LanguageName, Source});
}

void TAITranslation::UpdateEnabled()
{
  const bool enabled = SourceIsTranslatable(TVclUtils::EditorText(FControls.Source));
  FControls.Action->setEnabled(enabled);
  if (FControls.Button)
    FControls.Button->setEnabled(enabled);
  FControls.AIToolBox->setEnabled(enabled);
}

void TAITranslation::SetButtonLook(bool Running)
{
  FButtonImageIndex = Running ? 4 : 3;
  if (!FControls.Button)
    return;
  FControls.Button->setText(Running ? Shared::Translate(QStringLiteral("Cancel")) : Shared::Translate(QStringLiteral("Translate")));
  FControls.Button->setIcon(
      FControls.Button->style()->standardIcon(Running ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
}

bool TAITranslation::Showing(const QString& Key) const
{
  return FCurrentTarget && FCurrentTarget().Key == Key;
}

void TAITranslation::Execute()
{
  const TWaitCursor busy;
  const TAIProvider provider = AIProviderOf(FControls.AIToolBox->currentText());
  if (provider == TAIProvider::None) {
    MessageDlg().ShowWarning(AIToolsMisconfiguredText());
    return;
  }
  // The entry shown now is the one translated, and the one stored into.
  const TTarget target = FCurrentTarget ? FCurrentTarget() : TTarget();
  const QString originalText = TVclUtils::EditorText(FControls.Target);
  const QString prompt = TranslationPrompt(FLanguageName ? FLanguageName() : QString(), TVclUtils::EditorText(FControls.Source));
  QString answer;
  // Laying a long text out again costs as much as the first time: a text
  // the editor holds already is left as it is.
  const auto show = [this, &target](const QString& Text) {
    if (Showing(target.Key) && TVclUtils::EditorText(FControls.Target) != Text)
      FControls.Target->setPlainText(Text);
  };

  TAITaskRun::THandlers handlers;
  handlers.Cancelling = [this] { SetButtonLook(false); };
  handlers.Start = [&] {
    show(QString());
    SetButtonLook(true);
  };
  handlers.Piece = [&](const QString& Piece) {
    answer += Piece;
    // Added at the end of what the editor shows, while it shows the entry.
    // One edit: a cursor outside one lays its paragraph out to place itself
    // at the end and again after the insertion.
    if (Showing(target.Key)) {
      QTextCursor cursor(FControls.Target->document());
      cursor.beginEditBlock();
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(Piece);
      cursor.endEditBlock();
    }
  };
  handlers.Failed = [&](const QString& Message) {
    show(originalText);
    MessageDlg().ShowWarning(Message);
  };
  // A press that starts a run lets messages through until the answer is
  // stored: registered for that whole time, closing the app or the program
  // asks to cancel the run and closes once it has returned, instead of
  // freeing the panel and the app the answer is stored into under it. A
  // press that cancels the run under way holds nothing.
  std::optional<TBusyOperation> operation;
  if (!TAITaskRun::IsRunning(TAITask::Translation, provider))
    operation.emplace(TBusyOperations::Program(), Shared::Translate(QStringLiteral("AI translation")),
                      [provider] { TAITaskRun::Cancel(TAITask::Translation, provider); }, target.App);
  const bool nested = FTranslating;
  FTranslating = true;
  const TAITaskRun::TOutcome outcome = TAITaskRun::Run(TAITask::Translation, provider, prompt, handlers);
  FTranslating = nested;
  if (outcome == TAITaskRun::TOutcome::CancelPressed || outcome == TAITaskRun::TOutcome::Misconfigured)
    return;
  SetButtonLook(false);
  // An answer is untrusted: stored only when it is a literal value, which
  // the compiler writes into applangs.js as it stands and the app runs when
  // it loads its languages (a word without quotes there stops every
  // language of the app), and not an empty one, which would erase the text
  // it replaces. A person may type any expression; a model may not.
  const QString refusal = outcome == TAITaskRun::TOutcome::Completed ? AnswerRefusal(answer) : QString();
  const QString result = outcome == TAITaskRun::TOutcome::Completed && refusal.isEmpty() ? answer : originalText;
  show(result);
  if (target.Store)
    target.Store(result);
  // Said once the entry holds its text again: nothing waits on the box.
  if (!refusal.isEmpty())
    MessageDlg().ShowWarning(refusal);
}

QString TAITranslation::AnswerRefusal(const QString& Answer)
{
  if (Shared::TJavascriptValue::IsEmpty(Answer))
    return Shared::Translate(QStringLiteral("The AI answer is empty. The translation keeps its earlier text."));
  const QString problem = Shared::TJavascriptValue::AnswerProblem(Answer);
  if (problem.isEmpty())
    return QString();
  // Shown, as it is lost otherwise; a rambling answer is cut.
  constexpr qsizetype Shown = 400;
  const QString shown = Answer.size() > Shown ? Answer.left(Shown) + QChar(0x2026) : Answer;
  return Shared::Format(Shared::Translate(QStringLiteral("The AI answer is not a JavaScript value (%s), so the translation keeps its "
                                         "earlier text. The answer was: %s")),
                {problem, shown});
}

} // namespace Vantaro::Designtime
