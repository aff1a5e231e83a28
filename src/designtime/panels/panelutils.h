#pragma once

#include "designtime/widgets/filteredit.h"

#include <QString>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;
class QToolBar;

namespace Vantaro::Designtime {

class TAppMainDockForm;
class TAppModule;
class TDesignObject;

// What the functions, resources, languages and search panels share: the
// identifier rule of the names the user types, the filter rule of their
// lists, the code boxes and the bookkeeping of an edit.
class TPanelUtils
{
public:
  TPanelUtils() = delete;

  // Letters A-Z and a-z, digits and underscores, not starting with a digit.
  static bool IsIdentifier(const QString& Text);
  // Names (letter case ignored) holds Name at another index than Except.
  static bool NameTaken(const QStringList& Names, const QString& Name, int Except = -1);

  // A JavaScript box: the JavaScript highlighter (dark, on "#36454b", with
  // the dark theme), word wrap and a vertical scroll bar.
  static void SetupCodeBox(QPlainTextEdit* Editor);

  // The bookkeeping of one edit of Object: the app, and the view a view or
  // control lies on, become modified and the stale compile cache goes; then
  // the app's panels and editors that show Object read it again.
  static void NotifyEdited(TAppModule* App, const TDesignObject& Object);
  // The compiled texts of one language ("<code>_language.js").
  static void RemoveLanguageCache(const TAppModule* App, const QString& LanguageCode);

  // The item of List whose text equals Text ignoring letter case; -1 when none.
  static int IndexOfText(const QListWidget* List, const QString& Text);
  // A tool bar of a panel: icons with their captions beside them where the
  // action says so (its "ShowCaption" property).
  static QToolBar* NewToolBar(QWidget* Parent, const QString& Name);
};

} // namespace Vantaro::Designtime

#include "designtime/project/appeditormetadata.h"

namespace Vantaro::Designtime {

class TMonacoEditor;

// The app's code-editor metadata handed to one embedded code editor.
class TMonacoMetadataTarget : public IEditorMetadataTarget
{
public:
  explicit TMonacoMetadataTarget(TMonacoEditor* Editor) : FEditor(Editor) {}
  void SetJSExtraLibs(const QString& Content) override;
  void RegisterCompletions(const QString& Language, const QString& CompletionsJSON) override;

private:
  TMonacoEditor* FEditor;
};

} // namespace Vantaro::Designtime
