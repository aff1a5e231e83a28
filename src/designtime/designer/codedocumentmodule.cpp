#include "designtime/designer/codedocumentmodule.h"

#include "designtime/designer/appdesignerhost.h"
#include "designtime/project/appeditormetadata.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/programcommands.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"

#include <QAction>
#include <QTimer>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

constexpr int MetadataDelayMs = 50;

// The metadata of the app document go straight into one editor page.
class TEditorMetadataTarget : public IEditorMetadataTarget
{
public:
  explicit TEditorMetadataTarget(TMonacoEditor* Editor) : FEditor(Editor) {}
  void SetJSExtraLibs(const QString& Content) override { FEditor->SetJSExtraLibs(Content); }
  void RegisterCompletions(const QString& Language, const QString& CompletionsJSON) override
  {
    FEditor->RegisterCompletions(Language, CompletionsJSON);
  }

private:
  TMonacoEditor* FEditor;
};

// The editor page gives back the line breaks it chose; a text is the same
// whatever its line breaks are.
QString WithLfLines(QString Text)
{
  Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

bool SameText(const QString& A, const QString& B) { return A == B || WithLfLines(A) == WithLfLines(B); }

} // namespace OWN
} // namespace

TCodeDocumentModule::TCodeDocumentModule(TAppDesignerHost* Host, const TDesignObject& Control,
                                         const QString& PanelName, QObject* Parent)
  : QObject(Parent)
  , FHost(Host)
  , FControl(Control)
  , FAppModuleRef(Host ? Host->AppModuleRef() : nullptr)
  , FAppViewRef(FAppModuleRef ? FAppModuleRef->CurrentView() : nullptr)
{
  FDockPanel = new TDockPanel(PanelName, QString(), TDockClientKind::Document);
  FDockPanel->SetImageIndex(1);
  FDockPanel->OnEnter = [this](TDockPanel*) { PanelEntered(); };
  if (Host) {
    connect(Host, &TAppDesignerHost::ObjectValuesChanged, this, &TCodeDocumentModule::ObjectValuesChanged);
    // The view the editor was opened from may go while the editor stays (it
    // edits an object elsewhere): the reference must not outlive it.
    connect(Host, &TAppDesignerHost::ObjectRemoving, this, [this](const TDesignObject& Object) {
      if (Object.View() && Object.View() == FAppViewRef)
        FAppViewRef = nullptr;
    });
  }
}

TCodeDocumentModule::~TCodeDocumentModule()
{
  if (TDockPanel* panel = FDockPanel) {
    if (FHost)
      FHost->RemoveDocumentPanel(panel);
    // The page goes with the panel; its pending answers find nobody.
    delete panel;
  }
}

TDockPanel* TCodeDocumentModule::DockPanel() const { return FDockPanel; }

TAppDesignerHost* TCodeDocumentModule::Host() const { return FHost; }

TMonacoEditor* TCodeDocumentModule::Editor() const { return FCodeEditorForm ? FCodeEditorForm->Editor() : nullptr; }

void TCodeDocumentModule::SetForm(QWidget* Form, TMonacoEditorForm* CodeEditorForm)
{
  FForm = Form;
  FCodeEditorForm = CodeEditorForm;
  FDockPanel->setWidget(Form);
  // The hourglass until the page can take the text.
  Form->setCursor(Qt::WaitCursor);
  TMonacoEditor* editor = CodeEditorForm->Editor();
  editor->OnCreated = [this](TMonacoEditor*) { EditorCreated(); };
  editor->OnKeyUp = [this](TMonacoEditor*, const QString&) { WriteBack(); };
  editor->OnChange = [this](TMonacoEditor*) { WriteBack(); };
  connect(CodeEditorForm->HelpAction(), &QAction::triggered, this, [this] { ShowHelp(); });
  CodeEditorForm->StartEditorOnShowOf(Form);
  UpdateCaption();
}

void TCodeDocumentModule::UpdateCaption()
{
  if (FDockPanel)
    FDockPanel->SetCaption(Caption());
}

void TCodeDocumentModule::ShowAgain()
{
  if (FDockPanel) {
    if (FHost)
      TDockingUtils::DockAsTabbedDoc(FHost->AppDockSite(), FDockPanel);
    else
      FDockPanel->Show();
  }
  LoadCurrentText();
}

void TCodeDocumentModule::EditorCreated()
{
  FEditorIsCreated = true;
  // The text first: it is what the user waits for. The completions (large
  // scripts for the page) follow once the page has had the time to draw
  // it; nobody types within those few milliseconds.
  LoadCurrentText();
  QTimer::singleShot(OWN::MetadataDelayMs, this, [this] { ResetEditorMetadata(); });
  if (FForm)
    FForm->unsetCursor();
  TMonacoEditor* editor = Editor();
  editor->Options().Placeholder.clear();
  editor->UpdateOptions();
}

void TCodeDocumentModule::LoadCurrentText()
{
  TMonacoEditor* editor = Editor();
  if (!FEditorIsCreated || !editor)
    return;
  const QString key = CurrentKey();
  const std::optional<QString> text = key.isEmpty() ? std::nullopt : StoredText(key);
  FLoadedKey = key;
  if (!text) {
    // Nothing of that name: nothing is sent, nothing will be written.
    FLoadedText.clear();
    return;
  }
  FLoadedText = *text;
  const QPointer<TCodeDocumentModule> self(this);
  editor->SetValue(*text, [self](TMonacoEditor* Sender) {
    if (self && self->FDockPanel && self->FDockPanel->PanelVisible())
      Sender->SetFocus();
  });
}

void TCodeDocumentModule::WriteBack(const std::function<void()>& Done)
{
  TMonacoEditor* editor = Editor();
  // The key is taken now: the text the editor answers with is the one of
  // this key, even when another one is shown by the time it arrives.
  const QString key = CurrentKey();
  if (!FEditorIsCreated || !editor || key.isEmpty() || !StoredText(key)) {
    if (Done)
      Done();
    return;
  }
  const QPointer<TCodeDocumentModule> self(this);
  // Done runs whatever the page answers: a closed editor waits for it to
  // give back its page, so an answer that never comes must not keep it.
  editor->GetValue(
    [self, key, Done](TMonacoEditor*, const QString& Value) {
      if (!self)
        return;
      self->StoreAnswer(key, Value);
      if (self && Done)
        Done();
    },
    [self, Done](TMonacoEditor*) {
      if (self && Done)
        Done();
    });
}

void TCodeDocumentModule::StoreAnswer(const QString& Key, const QString& Value)
{
  const std::optional<QString> stored = StoredText(Key);
  // Two key releases may ask twice; the second finds the text stored.
  if (!stored || OWN::SameText(*stored, Value) || !StoreText(Key, Value))
    return;
  if (FLoadedKey == Key)
    FLoadedText = Value;
  if (FAppModuleRef)
    FAppModuleRef->MarkEdited(FControl);
  // The commands follow at once (Save is enabled by the time Ctrl+S comes),
  // not at the next round of their update timer.
  if (IProgramCommands* main = ProgramCommands())
    main->UpdateActions();
  TextStored(Key);
  const QPointer<TCodeDocumentModule> self(this);
  if (FHost) {
    FAnnouncing = true;
    emit FHost->ObjectValuesChanged(FControl);
    if (!self)
      return;
    FAnnouncing = false;
  }
  if (OnTextStored)
    OnTextStored(this, Key);
}

void TCodeDocumentModule::PanelEntered()
{
  // Entering an editor of an app makes that app the current one again (a
  // program panel may have cleared it); the design view is left.
  if (OpenApps() && FAppModuleRef && OpenApps()->AppsList().contains(FAppModuleRef))
    OpenApps()->SetCurrentAppField(FAppModuleRef);
  if (FAppModuleRef)
    FAppModuleRef->InDesignView = false;
  // The completions follow the app as it is now.
  if (FEditorIsCreated)
    ResetEditorMetadata();
}

void TCodeDocumentModule::ObjectValuesChanged(const TDesignObject& Object)
{
  if (FAnnouncing || !FEditorIsCreated || Object != FControl)
    return;
  // Changed elsewhere (search and replace, the inspector): the editor shows
  // the stored text again, unless it shows it already.
  const QString key = CurrentKey();
  const std::optional<QString> stored = key.isEmpty() ? std::nullopt : StoredText(key);
  if (!stored || (key == FLoadedKey && OWN::SameText(*stored, FLoadedText)))
    return;
  FLoadedKey = key;
  FLoadedText = *stored;
  Editor()->SetValue(*stored);
}

void TCodeDocumentModule::ResetEditorJavaScriptMetadata()
{
  if (!FAppModuleRef || !Editor())
    return;
  OWN::TEditorMetadataTarget target(Editor());
  // A failed rebuild is told by the app; the editor works without it.
  FAppModuleRef->ResetEditorJavaScriptMetadata(&target);
}

void TCodeDocumentModule::ResetEditorCSSMetadata()
{
  if (!FAppModuleRef || !Editor())
    return;
  OWN::TEditorMetadataTarget target(Editor());
  FAppModuleRef->ResetEditorCSSMetadata(&target);
}

} // namespace Vantaro::Designtime
