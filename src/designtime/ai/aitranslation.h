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
// their behaviour. A failed, stopped or cancelled run leaves the target
// editor at the text it had before the press, and that text is stored.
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

  // Fills the tool box, puts the idle look on the button and binds the
  // action (trigger = press). LanguageName gives the name of the current
  // translation language; Store stores the target editor's text for the
  // current selection and language (StoreInterfaceTranslation /
  // StoreResourceTranslation).
  TAITranslation(const TControls& Controls, std::function<QString()> LanguageName, std::function<void()> Store,
                 QObject* Parent = nullptr);

  // Enables the action exactly when the source text, trimmed, is neither
  // empty nor `""`, and the tool box exactly when the action is; the panel
  // calls it whenever the application is idle (or the source changes).
  void UpdateEnabled();
  // The press: translate, or cancel the translation under way.
  void Execute();

  // The image index of the button: 3 "magic" (idle), 4 "cross" (running).
  int ButtonImageIndex() const { return FButtonImageIndex; }

  static bool SourceIsTranslatable(const QString& Text);
  static QString TranslationPrompt(const QString& LanguageName, const QString& Source);

private:
  void SetButtonLook(bool Running);
  void Append(const QString& Piece);
  void Restore(const QString& OriginalText);

  TControls FControls;
  std::function<QString()> FLanguageName;
  std::function<void()> FStore;
  int FButtonImageIndex = 3;
};

} // namespace Vantaro::Designtime
