#pragma once

#include "editor/synhighlighters.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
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
class TProgramAICodGenDockForm : public QWidget
{
  Q_OBJECT

public:
  explicit TProgramAICodGenDockForm(QWidget* Parent = nullptr);
  ~TProgramAICodGenDockForm() override;

  QComboBox* AIToolCodeGenerationComboBox() const { return FAIToolComboBox; }
  QPushButton* GenerateCodeButton() const { return FGenerateCodeButton; }
  QLabel* CodeGenerationSampleLabel() const { return FSampleLabel; }
  QPlainTextEdit* CodeGenerationPromptMemo() const { return FPromptMemo; }
  QPlainTextEdit* ResponseEditor() const { return FResponseEditor; }
  QAction* CodeGenerationAction() const { return FCodeGenerationAction; }
  // 0 "magic" (idle), 1 "cross" (running).
  int ButtonImageIndex() const { return FButtonImageIndex; }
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

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SetButtonLook(bool Running);
  void SetHighlighter(TSynLanguage Language);
  void AppendResponse(const QString& Piece);
  void FenceCleanUp();
  void ShowWarning(const QString& Text);

  QComboBox* FAIToolComboBox;
  QPushButton* FGenerateCodeButton;
  QLabel* FSampleLabel;
  QPlainTextEdit* FPromptMemo;
  QPlainTextEdit* FResponseEditor;
  QAction* FCodeGenerationAction;
  int FButtonImageIndex = 0;
  bool FShownOnce = false;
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
