/*
 * Edits one long property of one object in a code editor whose language follows the editor kind.
 * Property name and kind are fixed at construction and kept in the form, so the module's key stays
 * the same for its whole life and, unlike in the events editor, there is no switch between texts.
 * The base class loads and stores the text through TDesignObjectCode.
 */
#include "designtime/designer/controlpropsmodule.h"

#include "designtime/controls/plugincontrols.h"
#include "designtime/designer/designobjectcode.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Counts apart from the events editors, whose panels carry another prefix: the first panel here is
// ControlPropsDockPanel1 even when events editors are already open.
int PropsPanelCounter = 0;

} // namespace OWN
} // namespace

// ---- The form ---------------------------------------------------------------------

TControlPropsForm::TControlPropsForm(const TDesignObject& Control, const QString& PropName, TEditorKind EditorKind,
                                     QWidget* Parent)
  : QWidget(Parent)
  , FControl(Control)
  , FPropName(PropName)
  , FEditorKind(EditorKind)
{
  setObjectName(QStringLiteral("ControlPropsForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FCodeEditorForm = new TMonacoEditorForm(this);
  // Set while the form is being built, before SetForm passes it to the base class. The language
  // follows the kind alone; PropName plays no part in it.
  FCodeEditorForm->Editor()->Options().Language = EditorLanguage(EditorKind);
  layout->addWidget(FCodeEditorForm);
}

QString TControlPropsForm::EditorLanguage(TEditorKind Kind)
{
  // There is no default label, so a kind added to TEditorKind without a case here ends at the
  // empty string below instead of at "plaintext".
  switch (Kind) {
  case TEditorKind::ekJs: return QStringLiteral("javascript");
  case TEditorKind::ekCss: return QStringLiteral("css");
  case TEditorKind::ekHtml: return QStringLiteral("html");
  case TEditorKind::ekJson: return QStringLiteral("json");
  case TEditorKind::ekPhp: return QStringLiteral("php");
  case TEditorKind::ekXml: return QStringLiteral("xml");
  case TEditorKind::ekBatch: return QStringLiteral("bat");
  case TEditorKind::ekShell: return QStringLiteral("shell");
  case TEditorKind::ekTxt:
  case TEditorKind::ekUnknow: return QStringLiteral("plaintext");
  }
  return QString();
}

// ---- The module ----------------------------------------------------------------------

TControlPropsModule::TControlPropsModule(TAppDesignerHost* Host, const TDesignObject& Control, const QString& PropName,
                                         TEditorKind EditorKind, QObject* Parent)
  : TCodeDocumentModule(Host, Control, QStringLiteral("ControlPropsDockPanel%1").arg(++OWN::PropsPanelCounter), Parent)
{
  // Must be assigned before SetForm, because PropName, EditorKind and CurrentKey read through this
  // pointer.
  FControlPropsForm = new TControlPropsForm(Control, PropName, EditorKind);
  SetForm(FControlPropsForm, FControlPropsForm->CodeEditorForm());
}

QString TControlPropsModule::Caption() const
{
  // The app's name stands in when the app itself is edited and its module is known; otherwise the
  // object's own name is used. The Html of a control Info gives "Info Html Property", without the
  // app's name.
  const QString owner = Control().Kind() == TDesignObject::TKind::App && AppModuleRef() ? AppModuleRef()->AppName()
                                                                                        : TDesignObjectCode::ObjectName(Control());
  return Shared::Format(Shared::Translate(QStringLiteral("%s %s Property")), {owner, PropName()});
}

std::optional<QString> TControlPropsModule::StoredText(const QString& Key) const
{
  return TDesignObjectCode::PropText(Control(), Key);
}

bool TControlPropsModule::StoreText(const QString& Key, const QString& Text)
{
  return TDesignObjectCode::SetPropText(Control(), Key, Text);
}

void TControlPropsModule::ResetEditorMetadata()
{
  // Other kinds get no metadata here, ekJs included. GetEditorKindFromControlProp gives ekCss for
  // "Style", which is how the app's style sheet gets its completions.
  if (EditorKind() == TEditorKind::ekCss)
    ResetEditorCSSMetadata();
}

void TControlPropsModule::ShowHelp()
{
  if (!HelpService())
    return;
  try {
    // The two pages take different anchor forms: for a property Html a plug-in control passes
    // "html-variable" and any other object "#html-variable".
    if (dynamic_cast<TPluginControl*>(Control().Control()))
      ShowProgramHelpPage(THelpRouting::AppPluginControlHelp(
          Control().HelpObject(), TControlsUtils::GetAppPluginHelpVariableAnchor(PropName())));
    else
      ShowProgramHelpPage(
          THelpRouting::ControlHelp(Control().HelpObject(), TControlsUtils::GetControlHelpVariableAnchor(PropName())));
  } catch (const Shared::EVantaroError& E) {
    // Help errors become a message here, so that none of them leaves through Qt's event handling.
    MessageDlg().ShowError(E.Message());
  }
}

} // namespace Vantaro::Designtime
