#pragma once

#include "designtime/ai/aitaskpanel.h"
#include "editor/synhighlighters.h"

class QLabel;
class QSyntaxHighlighter;

namespace Vantaro::Designtime {

class THighlightersModule;

// The AI code-generation program panel: the user asks for a piece of code,
// the answer streams into a read-only code view and, once complete, loses
// its Markdown code fence and is coloured for the fence's language.
//
// A run blocks inside CodeGenerationActionExecute while window messages go
// through, so a second press of the same button is the cancel of that run;
// the provider is read from the list at every press.
class TProgramAICodGenDockForm : public TAITaskDockForm
{
  Q_OBJECT

public:
  explicit TProgramAICodGenDockForm(QWidget* Parent = nullptr);

  QComboBox* AIToolCodeGenerationComboBox() const { return FAIToolComboBox; }
  QPushButton* GenerateCodeButton() const { return FRunButton; }
  QLabel* CodeGenerationSampleLabel() const { return FSampleLabel; }
  QPlainTextEdit* CodeGenerationPromptMemo() const { return FPromptMemo; }
  QPlainTextEdit* ResponseEditor() const { return FResponseEditor; }
  QAction* CodeGenerationAction() const { return FAction; }
  // The highlighter of the response editor; none before the first choice.
  const TSynHighlighter* ResponseHighlighter() const { return FHighlighter; }

  // Generate, or cancel the run under way.
  void CodeGenerationActionExecute();
  // Replaces the prompt with the sample prompt (the "Sample" link).
  void SampleLinkClicked();

  // The instruction sent for a trimmed prompt.
  static QString CodeGenerationPrompt(const QString& TrimmedPrompt);
  // The highlighter language a prompt asks for: the last of "javascript",
  // "php", "css", "html", "json", "xml" (in that order) it contains, ignoring
  // case; None when it names none.
  static TSynLanguage LanguageFromPrompt(const QString& Prompt);
  // Removes the Markdown fences of a complete answer: the first of the
  // opening fences "```javascript", "```php", "```css", "```html", "```json",
  // "```xml" (in that order) found, case-sensitive, is removed everywhere,
  // then every "```". Returns its language (None: Text left unchanged).
  static TSynLanguage CleanFences(QString& Text);

private:
  void SetHighlighter(TSynLanguage Language);
  void AppendResponse(const QString& Piece);
  void FenceCleanUp();
  void ShowWarning(const QString& Text);

  QLabel* FSampleLabel;
  QPlainTextEdit* FResponseEditor;
  // Used when the program has no highlighters module (a panel in a test).
  THighlightersModule* FOwnHighlighters = nullptr;
  const TSynHighlighter* FHighlighter = nullptr;
  QSyntaxHighlighter* FAttachedHighlighter = nullptr;
};

// The highlighter of Language from the program's highlighters module (or
// Fallback when there is none), in its dark variant under the dark theme;
// none for None.
const TSynHighlighter* AIHighlighterFor(TSynLanguage Language, const THighlightersModule* Fallback);

} // namespace Vantaro::Designtime
