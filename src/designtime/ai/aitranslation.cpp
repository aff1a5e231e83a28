#include "designtime/ai/aitranslation.h"

#include "designtime/ai/aiclientholders.h"
#include "designtime/shell/formutils.h"
#include "designtime/shell/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>

namespace Vantaro::Designtime {

using Shared::Format;
using Shared::Translate;

TAITranslation::TAITranslation(const TControls& Controls, std::function<QString()> LanguageName,
                               std::function<void()> Store, QObject* Parent)
    : QObject(Parent), FControls(Controls), FLanguageName(std::move(LanguageName)), FStore(std::move(Store))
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
  return Format(QStringLiteral("Translate the provided source into %s and respond only with the translation. If the "
                               "source is surrounded by quotes, include it in the translation but do not translate the "
                               "quotes itself. If the text is a JSON array or a JSON object, translate only the possible "
                               "strings, keeping other possible values as well as the objects keys without translating. "
                               "Never respond starting with ```json. Here is the source to be translated: %s"),
                {LanguageName, Source});
}

void TAITranslation::UpdateEnabled()
{
  const bool enabled = SourceIsTranslatable(FControls.Source->toPlainText());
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
  FControls.Button->setText(Running ? Translate(QStringLiteral("Cancel")) : Translate(QStringLiteral("Translate")));
  FControls.Button->setIcon(
      FControls.Button->style()->standardIcon(Running ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
}

void TAITranslation::Append(const QString& Piece)
{
  // Added at the end of whatever the editor shows now: the user may have
  // changed the selection meanwhile, and that is where the answer goes.
  QTextCursor cursor(FControls.Target->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Piece);
}

void TAITranslation::Restore(const QString& OriginalText) { FControls.Target->setPlainText(OriginalText); }

void TAITranslation::Execute()
{
  const TWaitCursor busy;
  const QString originalText = FControls.Target->toPlainText();
  const TAIProvider provider = AIProviderOf(FControls.AIToolBox->currentText());
  if (provider == TAIProvider::None || (provider == TAIProvider::Ollama && !OllamaAITools) ||
      (provider == TAIProvider::OpenAI && !OpenAITools)) {
    MessageDlg().ShowWarning(AIToolsMisconfiguredText());
    return;
  }

  // A press while this provider's translation streams (from either tab) is
  // the cancel of that run; the running press restores and stores.
  if (provider == TAIProvider::Ollama && OllamaAITools->TaskIsRunning(TAITask::Translation)) {
    SetButtonLook(false);
    OllamaAITools->Cancel(TAITask::Translation);
    QCoreApplication::processEvents();
    return;
  }
  if (provider == TAIProvider::OpenAI && OpenAITools->TranslationIsRunning()) {
    SetButtonLook(false);
    OpenAITools->SetCancelTranslation(true);
    return;
  }

  FControls.Target->clear();
  SetButtonLook(true);
  if (provider == TAIProvider::OpenAI) {
    // Flagged before messages go through, so that a press meanwhile cancels.
    OpenAITools->SetCancelTranslation(false);
    OpenAITools->SetTranslationIsRunning(true);
  }
  QCoreApplication::processEvents();
  const QString prompt = TranslationPrompt(FLanguageName ? FLanguageName() : QString(), FControls.Source->toPlainText());

  if (provider == TAIProvider::Ollama) {
    try {
      OllamaAITools->Run(
          TAITask::Translation, prompt,
          [this, originalText](const Ollama::TChatResponseResult& Result, bool& Stop) {
            if (!Result.Done)
              Append(Result.Message.Content);
            if (Stop)
              Restore(originalText);
            QCoreApplication::processEvents();
          },
          [this, originalText](const QString& ErrorText) {
            Restore(originalText);
            MessageDlg().ShowWarning(Format(
                Translate(QStringLiteral("The Ollama AI tool respond with an error. The error message is: %s")), {ErrorText}));
          });
      // A stop that took effect before another chunk arrived still puts the
      // previous translation back.
      if (OllamaAITools->TranslationRequest()->Stopped())
        Restore(originalText);
    } catch (const Shared::EVantaroError& E) {
      Restore(originalText);
      MessageDlg().ShowWarning(Format(Translate(QStringLiteral("An error occur while calling the Ollama AI tool, please, be "
                                                               "sure that is well configured and is running in your "
                                                               "system. The error message is: %s")),
                                      {E.Message()}));
    }
  } else {
    bool cancelled = false;
    try {
      // The holder sends the prompt in 7-bit ASCII and copies
      // CancelTranslation into Cancel before every event.
      OpenAITools->Run(TAITask::Translation, prompt,
                       [this, originalText, &cancelled](const TOpenAIChatChunk* Chunk, bool IsDone, bool& Cancel) {
                         if (!IsDone && Chunk)
                           Append(Chunk->FirstDeltaContent());
                         if (Cancel) {
                           cancelled = true;
                           Restore(originalText);
                         }
                         QCoreApplication::processEvents();
                       });
    } catch (const Shared::EVantaroError& E) {
      Restore(originalText);
      MessageDlg().ShowWarning(Format(Translate(QStringLiteral("An error occur while calling the Open AI tool, please, be "
                                                               "sure that is well configured. The error message is: %s")),
                                      {E.Message()}));
    }
    if (cancelled)
      Restore(originalText);
    OpenAITools->SetCancelTranslation(false);
    OpenAITools->SetTranslationIsRunning(false);
  }
  SetButtonLook(false);
  if (FStore)
    FStore();
}

} // namespace Vantaro::Designtime
