#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace Vantaro::Designtime {

class TControlBase;
class TViewDocument;

// The code editor that asks an app document for its metadata (the embedded
// editor page). Both calls do nothing while the editor page is not created.
class IEditorMetadataTarget
{
public:
  virtual ~IEditorMetadataTarget() = default;

  // The TypeScript declarations the editor knows besides the edited code.
  virtual void SetJSExtraLibs(const QString& Content) = 0;
  // The completion items (a JSON array text) of one editor language
  // ("javascript", "css").
  virtual void RegisterCompletions(const QString& Language, const QString& CompletionsJSON) = 0;
};

// The pieces the app document builds its code-editor metadata from (see
// TAppModule::ResetEditorJavaScriptMetadata): completion items, the
// installed template files and the contributions of a view document and of
// a control. Stateless.
//
// Template files are read through TSysUtils::GetFileContents. A template
// that must be installed (the app's declarations and completions, the
// declarations of each kind of view document and of each platform plug-in
// switched on) fails with Shared::EFileError when it is not; the completions
// files and the files of controls and plug-ins are skipped when missing. A
// file that exists but cannot be read throws Shared::EFileError.
class TAppEditorMetadata
{
public:
  TAppEditorMetadata() = delete;

  // A completion item: label, detail, documentation (Markdown), insertText
  // (a snippet) and kind ("Reference" or "Method").
  static QJsonObject CompletionItem(const QString& Label, const QString& Detail, const QString& Documentation,
                                    const QString& InsertText, const QString& Kind);

  // The text of a template file that must be installed: throws
  // Shared::EFileError (the file-open error) when it is not.
  static QString ReadTemplate(const QString& FilePath);
  // Appends the items of the JSON array in FilePath, in file order; a
  // missing file, or a text that is no JSON array, adds nothing. With a
  // non-empty ControlName every "__CONTROL_NAME__" (any letter case) of the
  // text is replaced by it first.
  static void AppendCompletionsFile(QJsonArray& Completions, const QString& FilePath,
                                    const QString& ControlName = QString());
  // Text with the first occurrence of Placeholder (letter case ignored)
  // replaced by Value; unchanged when there is none.
  static QString ReplaceFirst(const QString& Text, const QString& Placeholder, const QString& Value);
  // Text with every occurrence of Placeholder (letter case ignored) replaced.
  static QString ReplaceAll(const QString& Text, const QString& Placeholder, const QString& Value);

  // "views.<name>", "frames.<name>" or "dialogs.<name>", by the kind.
  static QString ViewCodeCompletionPrefix(const TViewDocument& View);
  // The view document's own items: the completions template of its kind,
  // "__CONTROL_NAME__" replaced by its prefix.
  static void GetViewEditorJavaScriptMetadata(const TViewDocument& View, QJsonArray& Completions);
  // The declarations template of the view document's kind with its name
  // put in (the opening of the document's declarations block).
  static QString ViewDeclarationsTemplate(const TViewDocument& View);

  // What a control adds (suits TControlBase::EditorMetadataSource): the
  // editor files of its role, or of its plug-in component; the declarations
  // after two line feeds with "__CONTROL_NAME__" replaced by the control's
  // name, the completion items with it replaced by "<prefix>.<name>".
  // Controls without events (the designer comment, plug-in components that
  // declare none) add nothing.
  static void GetControlEditorJavaScriptMetadata(TControlBase& Control, const QString& ViewCompletionPrefix,
                                                 QString& Declarations, QJsonArray& Completions);
  static bool IsControlWithoutEvents(const TControlBase& Control);
};

} // namespace Vantaro::Designtime
