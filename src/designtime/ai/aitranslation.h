#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace Vantaro::Designtime {

// The AI translation of one tab of the languages panel (the "Interface" or
// the "Resources" tab): one press translates the text of the tab's source
// editor into the panel's current translation language, streaming the
// answer into the tab's target editor, and the tab's store runs once when
// the run ends. A second press of the button (of either tab: both share the
// provider's translation client) while a run streams is its cancel.
//
// The panel owns the controls; this object, a child of the panel, wires
// their behaviour. The answer belongs to the entry (property or resource,
// in its language) that was shown when the run started: it streams into the
// target editor only while that entry is still the one shown, and it is
// stored into that entry when the run ends, whatever the user selected
// meanwhile. A failed, stopped or cancelled run, and an answer that is
// empty or no JavaScript value, leave the entry at the text it had before
// the press, and that text is stored.
class TAITranslation : public QObject
{
  Q_OBJECT

public:
  struct TControls
  {
    QAction* Action = nullptr;           // TranslateInterfaceAction / TranslateResourceAction
    QPushButton* Button = nullptr;       // TranslateInterfaceButton / TranslateResourceButton
    QComboBox* AIToolBox = nullptr;      // AIToolsInterfaceComboBox / AIToolsResourcesComboBox
    QPlainTextEdit* Source = nullptr;    // OriginalEditor / ResOriginalEditor
    QPlainTextEdit* Target = nullptr;    // TranslationEditor / ResTranslationEditor
  };

  // The entry the target editor shows: a key naming it (empty: none) and
  // the store of a text into exactly that entry (StoreInterfaceTranslation
  // / StoreResourceTranslation bound to the selection of the moment).
  struct TTarget
  {
    QString Key;
    std::function<void(const QString& Text)> Store;
    // The app the entry belongs to: closing it cancels the run.
    const QObject* App = nullptr;
  };

  // Fills the tool box, puts the idle look on the button and binds the
  // action (trigger = press). LanguageName gives the name of the current
  // translation language; CurrentTarget the entry shown now.
  TAITranslation(const TControls& Controls, std::function<QString()> LanguageName,
                 std::function<TTarget()> CurrentTarget, QObject* Parent = nullptr);

  // Enables the action exactly when the source text, trimmed, is neither
  // empty nor `""`, and the tool box exactly when the action is; the panel
  // calls it whenever the application is idle (or the source changes).
  void UpdateEnabled();
  // The press: translate, or cancel the translation under way.
  void Execute();

  // A press is translating: the target editor's changes are the answer's,
  // not the user's.
  bool IsTranslating() const { return FTranslating; }

  // The image index of the button: 3 "magic" (idle), 4 "cross" (running).
  int ButtonImageIndex() const { return FButtonImageIndex; }

  static bool SourceIsTranslatable(const QString& Text);
  // Why a completed answer is not stored, as the warning says it ("" when
  // it is stored): it is empty, or no JavaScript value.
  static QString AnswerRefusal(const QString& Answer);
  static QString TranslationPrompt(const QString& LanguageName, const QString& Source);

private:
  void SetButtonLook(bool Running);
  // The target editor shows the entry of Key.
  bool Showing(const QString& Key) const;

  TControls FControls;
  std::function<QString()> FLanguageName;
  std::function<TTarget()> FCurrentTarget;
  int FButtonImageIndex = 3;
  bool FTranslating = false;
};

} // namespace Vantaro::Designtime
