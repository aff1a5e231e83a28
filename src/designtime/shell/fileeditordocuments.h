#pragma once

#include "designtime/project/filestamps.h"
#include "designtime/widgets/dockutils.h"
#include "editor/highlightersmodule.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace Vantaro::Designtime {

class TDockPanel;
class TDockSite;
class TMonacoEditorForm;

// A text file in a code editor document of the program's dock site: a
// script, style sheet, HTML, JSON, PHP, XML, batch, shell or plain text
// file, opened from disk or new. Saved as every code editor saves: each
// line followed by CR LF, UTF-8 without byte-order mark, written atomically.
class TFileEditorDocument : public QObject
{
  Q_OBJECT

public:
  // The kinds of the dock-site menu's New items, in its order.
  enum class TFileKind { JavaScript, Css, Json, Html, Php, Xml, Text, Batch, Shell };
  static QList<TFileKind> FileKinds();

  // The kind of a file by its extension (letter case ignored); false for an
  // extension none of the kinds has.
  static bool KindOfFile(const QString& FilePath, TFileKind& Kind);
  // The editor language: "javascript", "css", "json", "html", "php", "xml",
  // "plaintext", "bat", "shell".
  static QString EditorLanguage(TFileKind Kind);
  // The file-type row of the kind's highlighter ("TXT files" for text).
  static TFileTypeItem FileType(TFileKind Kind);
  // The caption of the New item: "JS file", "CSS file", ...
  static QString NewItemCaption(TFileKind Kind);

  // A new document: empty for an empty FilePath, else the file's text.
  TFileEditorDocument(TFileKind Kind, const QString& FilePath, QObject* Parent = nullptr);
  ~TFileEditorDocument() override;

  TFileKind Kind() const { return FKind; }
  // Empty while the document was never saved.
  const QString& FilePath() const { return FFilePath; }
  bool IsModified() const { return FChanges != FSavedChanges; }
  TDockPanel* DockPanel() const { return FDockPanel; }
  TMonacoEditorForm* CodeEditorForm() const { return FCodeEditorForm; }
  // The file's name, or "New file.<extension>" while it has none.
  QString FileName() const;
  // The file name, with "*" after it while modified.
  QString Caption() const;

  // Writes the editor's text to FilePath, asking for a file first when it
  // has none; true when the file was written. A file another program
  // changed since the document read or wrote it is replaced only after the
  // user says so; No leaves it and keeps the document modified.
  bool Save();
  // The same, always asking for a file.
  bool SaveAs();
  // The close question: asks about unsaved changes and saves on Yes; false
  // keeps the document open.
  bool CloseQuery();

  // The document's panel was entered.
  std::function<void(TFileEditorDocument* Sender)> OnEnter;
  // The document was closed (it is freed right after).
  std::function<void(TFileEditorDocument* Sender)> OnClosed;
  // Asks for the file to save to (the file dialog unless replaced); empty
  // when the user cancelled.
  std::function<QString(TFileEditorDocument* Sender)> OnAskFileName;

private:
  void EditorCreated();
  void TextChanged();
  QString AskFileName();
  bool WriteTo(const QString& FilePath);
  void UpdateCaption();

  TFileKind FKind;
  QString FFilePath;
  QPointer<TDockPanel> FDockPanel;
  TMonacoEditorForm* FCodeEditorForm = nullptr;
  bool FLoaded = false;
  // Changes counted since the document was made, and the count at the last
  // save: a change made while a save runs keeps the document modified.
  int FChanges = 0;
  int FSavedChanges = 0;
  // A save waits for the editor page's text (see WriteTo).
  bool FWaitingForText = false;
  // The bytes last read from or written to each file, to notice a change
  // another program made before a save replaces it.
  TFileStamps FDiskStamps;
};

// The file documents open in the program's dock site.
class TFileEditorDocuments : public QObject
{
  Q_OBJECT

public:
  explicit TFileEditorDocuments(TDockSite* Site, QObject* Parent = nullptr);
  ~TFileEditorDocuments() override;

  TFileEditorDocument* NewDocument(TFileEditorDocument::TFileKind Kind);
  // Opens the file in a document, or shows the document that has it open;
  // null for a file of no known kind (the caller tells the user).
  TFileEditorDocument* OpenFile(const QString& FilePath);
  // The same, opening a file of no known kind as a file of Otherwise.
  TFileEditorDocument* OpenFile(const QString& FilePath, TFileEditorDocument::TFileKind Otherwise);
  const QList<TFileEditorDocument*>& Documents() const { return FDocuments; }
  // The document entered last, while it is open and showing; null for none.
  TFileEditorDocument* ActiveDocument() const;
  // Asks for every modified document; false when the user kept one open.
  bool CloseQueryAll();

  // A document's panel was entered (the main window leaves the current app).
  std::function<void(TFileEditorDocument* Sender)> OnEnter;

private:
  TFileEditorDocument* Add(TFileEditorDocument* Document);

  TDockSite* FSite;
  QList<TFileEditorDocument*> FDocuments;
  QPointer<TFileEditorDocument> FActive;
};

} // namespace Vantaro::Designtime
