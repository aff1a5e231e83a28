#include "designtime/shell/fileeditordocuments.h"

#include "designtime/shell/helppanel.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <memory>
#include <optional>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

int PanelCounter = 0;

// The highlighter whose file-type row a kind uses (none for plain text).
const TSynHighlighter* HighlighterOf(TFileEditorDocument::TFileKind Kind)
{
  // Without the program's module (a test), one of our own serves.
  static THighlightersModule spare;
  const THighlightersModule& module = HighlightersModule ? *HighlightersModule : spare;
  using K = TFileEditorDocument::TFileKind;
  switch (Kind) {
  case K::JavaScript: return module.SynJScriptSyn;
  case K::Css: return module.SynCssSyn;
  case K::Json: return module.SynJSONSyn;
  case K::Html: return module.SynHTMLSyn;
  case K::Php: return module.SynPHPSyn;
  case K::Xml: return module.SynXMLSyn;
  case K::Text: return nullptr;
  case K::Batch: return module.SynBatSyn;
  case K::Shell: return module.SynUNIXShellScriptSyn;
  }
  return nullptr;
}

// The extensions of a kind, from its file-type row ("*.htm,*.html").
QStringList ExtensionsOf(TFileEditorDocument::TFileKind Kind)
{
  QStringList extensions;
  const QStringList masks =
    TFileEditorDocument::FileType(Kind).FileMask.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
  for (const QString& mask : masks)
    if (mask.startsWith(QLatin1String("*.")))
      extensions.append(mask.mid(2).toLower());
  return extensions;
}

// The editor's whole text, waiting for the page's answer (a save must know
// it has been written before it answers). Nullopt when the page did not
// answer.
std::optional<QString> EditorText(TMonacoEditor* Editor)
{
  struct TAnswer
  {
    bool Done = false;
    QString Text;
    QEventLoop Loop;
  };
  auto answer = std::make_shared<TAnswer>();
  Editor->GetValue([answer](TMonacoEditor*, const QString& Value) {
    answer->Done = true;
    answer->Text = Value;
    answer->Loop.quit();
  });
  if (!answer->Done) {
    QTimer::singleShot(10000, &answer->Loop, &QEventLoop::quit);
    answer->Loop.exec();
  }
  return answer->Done ? std::optional<QString>(answer->Text) : std::nullopt;
}

} // namespace OWN
} // namespace

// ---- One document ----------------------------------------------------------------

QList<TFileEditorDocument::TFileKind> TFileEditorDocument::FileKinds()
{
  return {TFileKind::JavaScript, TFileKind::Css,  TFileKind::Json,  TFileKind::Html, TFileKind::Php,
          TFileKind::Xml,        TFileKind::Text, TFileKind::Batch, TFileKind::Shell};
}

bool TFileEditorDocument::KindOfFile(const QString& FilePath, TFileKind& Kind)
{
  const QString suffix = QFileInfo(FilePath).suffix().toLower();
  if (suffix.isEmpty())
    return false;
  for (TFileKind kind : FileKinds()) {
    if (OWN::ExtensionsOf(kind).contains(suffix)) {
      Kind = kind;
      return true;
    }
  }
  return false;
}

QString TFileEditorDocument::EditorLanguage(TFileKind Kind)
{
  switch (Kind) {
  case TFileKind::JavaScript: return QStringLiteral("javascript");
  case TFileKind::Css: return QStringLiteral("css");
  case TFileKind::Json: return QStringLiteral("json");
  case TFileKind::Html: return QStringLiteral("html");
  case TFileKind::Php: return QStringLiteral("php");
  case TFileKind::Xml: return QStringLiteral("xml");
  case TFileKind::Text: return QStringLiteral("plaintext");
  case TFileKind::Batch: return QStringLiteral("bat");
  case TFileKind::Shell: return QStringLiteral("shell");
  }
  return QString();
}

TFileTypeItem TFileEditorDocument::FileType(TFileKind Kind)
{
  QList<TFileTypeItem> rows;
  THighlightersModule::FillDialogFileTypesFromHighlighter(OWN::HighlighterOf(Kind), rows);
  return rows.value(0);
}

QString TFileEditorDocument::NewItemCaption(TFileKind Kind)
{
  switch (Kind) {
  case TFileKind::JavaScript: return Shared::Translate(QStringLiteral("JS file"));
  case TFileKind::Css: return Shared::Translate(QStringLiteral("CSS file"));
  case TFileKind::Json: return Shared::Translate(QStringLiteral("JSON file"));
  case TFileKind::Html: return Shared::Translate(QStringLiteral("HTML file"));
  case TFileKind::Php: return Shared::Translate(QStringLiteral("PHP file"));
  case TFileKind::Xml: return Shared::Translate(QStringLiteral("XML file"));
  case TFileKind::Text: return Shared::Translate(QStringLiteral("TXT file"));
  case TFileKind::Batch: return Shared::Translate(QStringLiteral("Batch file"));
  case TFileKind::Shell: return Shared::Translate(QStringLiteral("Shell file"));
  }
  return QString();
}

TFileEditorDocument::TFileEditorDocument(TFileKind Kind, const QString& FilePath, QObject* Parent)
  : QObject(Parent)
  , FKind(Kind)
  , FFilePath(FilePath)
{
  FDockPanel = new TDockPanel(QStringLiteral("FileEditorDockPanel%1").arg(++OWN::PanelCounter), QString(),
                              TDockClientKind::Document);
  FDockPanel->SetImageIndex(1);
  FCodeEditorForm = new TMonacoEditorForm();
  FCodeEditorForm->Editor()->Options().Language = EditorLanguage(Kind);
  FDockPanel->setWidget(FCodeEditorForm);
  FCodeEditorForm->StartEditorOnShowOf(FCodeEditorForm);

  // A text file is nothing but the editor: its help is the editor's page.
  connect(FCodeEditorForm->HelpAction(), &QAction::triggered, this,
          [] { ShowProgramHelpTopic(QStringLiteral("ide-code-editor.html")); });

  TMonacoEditor* editor = FCodeEditorForm->Editor();
  editor->OnCreated = [this](TMonacoEditor*) { EditorCreated(); };
  editor->OnChange = [this](TMonacoEditor*) { TextChanged(); };
  // Save, compile, debug and run keep their keys inside the editor.
  FDockPanel->OnEnter = [this](TDockPanel*) {
    if (OnEnter)
      OnEnter(this);
  };
  FDockPanel->OnCloseQuery = [this](TDockPanel*) { return CloseQuery(); };
  FDockPanel->OnClose = [this](TDockPanel*) {
    if (OnClosed)
      OnClosed(this);
  };
  UpdateCaption();
}

TFileEditorDocument::~TFileEditorDocument() { delete FDockPanel.data(); }

void TFileEditorDocument::EditorCreated()
{
  TMonacoEditor* editor = FCodeEditorForm->Editor();
  editor->Options().Placeholder.clear();
  editor->UpdateOptions();
  const QPointer<TFileEditorDocument> self(this);
  const auto loaded = [self](TMonacoEditor* Sender) {
    if (!self)
      return;
    self->FLoaded = true;
    Sender->SetFocus();
  };
  QByteArray bytes;
  QString error;
  const QFileInfo file(FFilePath);
  if (FFilePath.isEmpty() || !file.isFile()) {
    loaded(editor);
  } else if (Shared::TSysUtils::ReadRegularFile(FFilePath, Shared::TSysUtils::MaxProjectFileSize, bytes, error)) {
    // The bytes the editor shows are what a later save compares the file
    // with, under the path the save looks it up by.
    FDiskStamps.Record(file.absoluteFilePath(), bytes);
    editor->SetValue(TMonacoEditor::WithCrLfLines(TMonacoEditor::DecodeFileText(bytes)), loaded);
  } else {
    editor->LoadFromFile(FFilePath, loaded);
  }
}

void TFileEditorDocument::TextChanged()
{
  // Loading the file is no change; typing, pasting and replacing are.
  if (!FLoaded)
    return;
  const bool wasModified = IsModified();
  ++FChanges;
  // The caption and Save change with the first change only.
  if (wasModified)
    return;
  UpdateCaption();
  // Save follows at once, not at the next round of the commands' timer.
  if (VtIdeMainForm)
    VtIdeMainForm->UpdateActions();
}

QString TFileEditorDocument::FileName() const
{
  return !FFilePath.isEmpty() ? QFileInfo(FFilePath).fileName()
                              : Shared::Format(Shared::Translate(QStringLiteral("New file.%s")), {OWN::ExtensionsOf(FKind).value(0)});
}

QString TFileEditorDocument::Caption() const { return IsModified() ? FileName() + QLatin1Char('*') : FileName(); }

void TFileEditorDocument::UpdateCaption()
{
  if (!FDockPanel)
    return;
  FDockPanel->SetCaption(Caption());
  FDockPanel->setToolTip(QDir::toNativeSeparators(FFilePath));
}

QString TFileEditorDocument::AskFileName()
{
  if (OnAskFileName)
    return OnAskFileName(this);
  QFileDialog dialog(QApplication::activeWindow(), Shared::Translate(QStringLiteral("Save the editor contents into a file")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Save to file")));
  const TFileTypeItem type = FileType(FKind);
  dialog.setNameFilter(TFileTypeItem{Shared::Translate(type.DisplayName), type.FileMask}.NameFilter());
  dialog.setDefaultSuffix(OWN::ExtensionsOf(FKind).value(0));
  dialog.selectFile(FFilePath.isEmpty() ? FileName() : FFilePath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  return dialog.selectedFiles().constFirst();
}

bool TFileEditorDocument::Save() { return FFilePath.isEmpty() ? SaveAs() : WriteTo(FFilePath); }

bool TFileEditorDocument::SaveAs()
{
  const QString fileName = AskFileName();
  return !fileName.isEmpty() && WriteTo(fileName);
}

bool TFileEditorDocument::WriteTo(const QString& FilePath)
{
  TMonacoEditor* editor = FCodeEditorForm->Editor();
  QString text;
  if (editor->EditorCreated()) {
    // The wait for the page lets messages through: this document must not
    // be closed (and freed) under it, which CloseQuery refuses meanwhile.
    FWaitingForText = true;
    const std::optional<QString> answer = OWN::EditorText(editor);
    FWaitingForText = false;
    if (!answer) {
      MessageDlg().ShowError(Shared::Format(Shared::Translate(QStringLiteral("The file %s could not be written.")),
                                    {QDir::toNativeSeparators(FilePath)}));
      return false;
    }
    text = *answer;
  } else if (!FFilePath.isEmpty()) {
    // The page never loaded: the file on disk is the document.
    if (FilePath == FFilePath)
      return true;
    // A regular file only: a named pipe put at its path would wait for a
    // writer that may never come.
    QByteArray bytes;
    QString error;
    if (Shared::TSysUtils::ReadRegularFile(FFilePath, Shared::TSysUtils::MaxProjectFileSize, bytes, error))
      text = TMonacoEditor::DecodeFileText(bytes);
  }
  // The changes known when the text arrived are in it; a later one keeps
  // the document modified.
  const int changes = FChanges;
  const QString target = QFileInfo(FilePath).absoluteFilePath();
  // Another program's change to the file is not replaced without a word;
  // No leaves the file as it is and the document modified.
  if (FDiskStamps.ChangedOnDisk(target) &&
      !MessageDlg().Confirm(Shared::Format(Shared::Translate(QStringLiteral("The file %s was changed by another program after it was "
                                                            "opened or last saved here. Do you want to overwrite it "
                                                            "with your changes?")),
                                   {QDir::toNativeSeparators(target)}),
                            Shared::TMsgDlgBtn::No))
    return false;
  QSaveFile file(FilePath);
  const QByteArray bytes = TMonacoEditor::WithCrLfLines(text).toUtf8(); // no byte-order mark
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    MessageDlg().ShowError(Shared::Format(Shared::Translate(QStringLiteral("The file %s could not be written.")),
                                  {QDir::toNativeSeparators(FilePath)}));
    return false;
  }
  FDiskStamps.Record(target, bytes);
  FFilePath = target;
  FSavedChanges = changes;
  UpdateCaption();
  return true;
}

bool TFileEditorDocument::CloseQuery()
{
  if (FWaitingForText)
    return false;
  if (!IsModified())
    return true;
  if (FDockPanel)
    FDockPanel->Show();
  const int answer = MessageDlg().Show(
    Shared::Format(Shared::Translate(QStringLiteral("%s is modified. Do you want to save the changes?")), {FileName()}),
    Shared::TMsgDlgType::Warning, Shared::TMsgDlgBtn::Yes | Shared::TMsgDlgBtn::No | Shared::TMsgDlgBtn::Cancel,
    Shared::TMsgDlgBtn::Cancel);
  if (answer == Shared::ModalResult::Yes)
    return Save();
  return answer == Shared::ModalResult::No;
}

// ---- The documents -------------------------------------------------------------------

TFileEditorDocuments::TFileEditorDocuments(TDockSite* Site, QObject* Parent)
  : QObject(Parent)
  , FSite(Site)
{
}

TFileEditorDocuments::~TFileEditorDocuments() { qDeleteAll(FDocuments); }

TFileEditorDocument* TFileEditorDocuments::Add(TFileEditorDocument* Document)
{
  FDocuments.append(Document);
  Document->OnEnter = [this](TFileEditorDocument* Sender) {
    FActive = Sender;
    if (OnEnter)
      OnEnter(Sender);
  };
  Document->OnClosed = [this](TFileEditorDocument* Sender) {
    FDocuments.removeAll(Sender);
    if (FSite && Sender->DockPanel())
      FSite->RemovePanel(Sender->DockPanel());
    // Later: this runs inside the panel's own close handling.
    Sender->deleteLater();
  };
  if (FSite)
    TDockingUtils::DockAsTabbedDoc(FSite, Document->DockPanel());
  FActive = Document;
  return Document;
}

TFileEditorDocument* TFileEditorDocuments::NewDocument(TFileEditorDocument::TFileKind Kind)
{
  return Add(new TFileEditorDocument(Kind, QString(), this));
}

TFileEditorDocument* TFileEditorDocuments::OpenFile(const QString& FilePath)
{
  TFileEditorDocument::TFileKind kind;
  if (!TFileEditorDocument::KindOfFile(FilePath, kind))
    return nullptr;
  return OpenFile(FilePath, kind);
}

TFileEditorDocument* TFileEditorDocuments::OpenFile(const QString& FilePath, TFileEditorDocument::TFileKind Otherwise)
{
  const QString path = QFileInfo(FilePath).absoluteFilePath();
  for (TFileEditorDocument* document : std::as_const(FDocuments)) {
    if (document->FilePath() == path) {
      if (FSite)
        TDockingUtils::DockAsTabbedDoc(FSite, document->DockPanel());
      FActive = document;
      return document;
    }
  }
  TFileEditorDocument::TFileKind kind = Otherwise;
  TFileEditorDocument::KindOfFile(path, kind);
  return Add(new TFileEditorDocument(kind, path, this));
}

TFileEditorDocument* TFileEditorDocuments::ActiveDocument() const
{
  TFileEditorDocument* document = FActive;
  return document && FDocuments.contains(document) && document->DockPanel() && document->DockPanel()->isVisible()
           ? document
           : nullptr;
}

bool TFileEditorDocuments::CloseQueryAll()
{
  for (TFileEditorDocument* document : std::as_const(FDocuments))
    if (!document->CloseQuery())
      return false;
  return true;
}

} // namespace Vantaro::Designtime
