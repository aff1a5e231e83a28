#pragma once

#include "designtime/project/designobject.h"
#include "designtime/widgets/dockutils.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace Vantaro::Designtime {

class TAppDesignerHost;
class TAppModule;
class TDockPanel;
class TMonacoEditor;
class TMonacoEditorForm;
class TViewDocument;

// What the events editor and the long-property editor share: a document
// panel of an app's dock site with one code editor, editing the texts of
// one object of the app, each text known by a key (an event name, a
// property name).
//
// The text goes back into the object it was opened for on every key
// released in the editor and on every other change of the editor's text
// (a paste from its menu, a replace in its find box), whatever view is
// current by then: the object is marked edited (TAppModule::MarkEdited,
// which marks the object's own view modified and drops the compile cache
// it makes stale) and its host announces ObjectValuesChanged. Keys of the
// main window's commands (Ctrl+S, F9, Ctrl+F9, F8) run those commands
// instead.
//
// Invariants a change must keep:
//  - A text is written under the key that was shown when it was asked
//    for, never under a key shown later.
//  - Loading a text into the editor is no change: nothing is written until
//    the user changes it, and a text that differs from the stored one only
//    in its line breaks is the same text.
//  - Until the editor page exists nothing is loaded or written.
class TCodeDocumentModule : public QObject
{
  Q_OBJECT

public:
  ~TCodeDocumentModule() override;

  // The edited object.
  const TDesignObject& Control() const { return FControl; }
  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  // The view that was current when the editor was opened (the view of the
  // object itself is the one an edit marks); null once that view is gone.
  TViewDocument* AppViewRef() const { return FAppViewRef; }
  TDockPanel* DockPanel() const;
  // The form inside the panel (the events form, the property form).
  QWidget* Form() const { return FForm; }
  TMonacoEditorForm* CodeEditorForm() const { return FCodeEditorForm; }
  TMonacoEditor* Editor() const;
  // The editor page has reported itself created.
  bool EditorIsCreated() const { return FEditorIsCreated; }

  // Shows the panel again, loads the shown text anew and focuses the editor.
  void ShowAgain();
  // Loads the text of the current key into the editor; then focuses it.
  void LoadCurrentText();
  // The caption of the panel, from the names as they are now.
  virtual QString Caption() const = 0;
  void UpdateCaption();
  // Writes the editor's text back when it differs from the stored one;
  // Done, when given, runs once that is over (the page answered, with its
  // text or without one, or there was nothing to ask), unless the module is
  // freed first.
  void WriteBack(const std::function<void()>& Done = {});

  // Raised after a text was stored into the object (tests and benchmarks
  // watch it; the host's ObjectValuesChanged is the notice for panels).
  std::function<void(TCodeDocumentModule* Sender, const QString& Key)> OnTextStored;

protected:
  TCodeDocumentModule(TAppDesignerHost* Host, const TDesignObject& Control, const QString& PanelName,
                      QObject* Parent = nullptr);

  // Builds the panel around Form (a form holding CodeEditorForm); called
  // once by the subclass's constructor.
  void SetForm(QWidget* Form, TMonacoEditorForm* CodeEditorForm);

  // The key of the text shown now; empty when there is none.
  virtual QString CurrentKey() const = 0;
  virtual std::optional<QString> StoredText(const QString& Key) const = 0;
  virtual bool StoreText(const QString& Key, const QString& Text) = 0;
  // The editor's completions and declarations for this document.
  virtual void ResetEditorMetadata() = 0;
  virtual void ShowHelp() = 0;
  // After a text was stored (the events form repaints its tab pictures).
  virtual void TextStored(const QString& Key) { (void)Key; }

  TAppDesignerHost* Host() const;
  // Hands the JavaScript or CSS metadata of the app to this editor.
  void ResetEditorJavaScriptMetadata();
  void ResetEditorCSSMetadata();

private:
  // Stores the page's answer Value as the text of Key when it differs.
  void StoreAnswer(const QString& Key, const QString& Value);
  void EditorCreated();
  void PanelEntered();
  void ObjectValuesChanged(const TDesignObject& Object);

  QPointer<TAppDesignerHost> FHost;
  TDesignObject FControl;
  TAppModule* FAppModuleRef = nullptr;
  TViewDocument* FAppViewRef = nullptr;
  QPointer<TDockPanel> FDockPanel;
  QWidget* FForm = nullptr;
  TMonacoEditorForm* FCodeEditorForm = nullptr;
  bool FEditorIsCreated = false;
  // The key and the text the editor was loaded with last (a change made
  // elsewhere is loaded anew only when it differs).
  QString FLoadedKey;
  QString FLoadedText;
  // True while this document announces its own edit.
  bool FAnnouncing = false;
};

} // namespace Vantaro::Designtime
