/*
 * Fills an inspector with the properties of the current object and carries edits back into it.
 * UpdateData hands the panel to the object's FillPropsInspectors, which calls back
 * AddInspectorProps or AddGridRow to supply the rows. A typed value or a dialog's result comes to
 * EditValue, which asks ValueProblem, writes through the row, and then tells the app, the object
 * and the host in that order. The rows read their values from the object when shown, so ReadValues
 * only has to refresh them.
 */
#include "designtime/panels/controlpropsdockform.h"

#include "designtime/controls/controlbase.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/designer/inspectoritems.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "designtime/project/unitreferences.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The cast gives null for a null Control() as well, so an object that is not a control counts as
// no plug-in control.
bool IsPluginControl(const TDesignObject& Object)
{
  return dynamic_cast<TPluginControl*>(Object.Control()) != nullptr;
}

// Blanks around the number are allowed and the value must fit an int: " -5 " passes, while "",
// "1.5" and "3000000000" fail.
bool IsWholeNumber(const QString& Text)
{
  bool Ok = false;
  Text.trimmed().toInt(&Ok);
  return Ok;
}

// Without a program configuration the light theme is used.
bool DarkTheme()
{
  return Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
}

} // namespace OWN
} // namespace

TAppControlPropsDockForm::TAppControlPropsDockForm(TAppMainDockForm* Host, TDockPanel* Panel)
    : TAppInspectorForm(Host, Panel, QStringLiteral("AppControlPropsDockForm"))
{
  setAccessibleName(Shared::Translate(QStringLiteral("Properties")));

  FGeneralInspector = new TInspectorView(this);
  FGeneralInspector->setObjectName(QStringLiteral("GeneralInspector"));
  FGeneralInspector->setAccessibleName(Shared::Translate(QStringLiteral("Properties")));
  FGeneralInspector->SetDarkTheme(OWN::DarkTheme());

  FPluginControlInspectorPanel = new QWidget(this);
  FPluginControlInspectorPanel->setObjectName(QStringLiteral("PluginControlInspectorPanel"));
  FPluginControlInspectorLabel = new QLabel(Shared::Translate(QStringLiteral("Properties")), FPluginControlInspectorPanel);
  FPluginControlInspectorLabel->setObjectName(QStringLiteral("PluginControlInspectorLabel"));
  QFont Bold = FPluginControlInspectorLabel->font();
  Bold.setBold(true);
  FPluginControlInspectorLabel->setFont(Bold);
  FPluginControlValueListEditor = new TInspectorView(FPluginControlInspectorPanel);
  FPluginControlValueListEditor->setObjectName(QStringLiteral("PluginControlValueListEditor"));
  FPluginControlValueListEditor->setAccessibleName(FPluginControlInspectorLabel->text());
  FPluginControlValueListEditor->SetDarkTheme(OWN::DarkTheme());
  FPluginControlInspectorLabel->setBuddy(FPluginControlValueListEditor);
  auto* PluginLayout = new QVBoxLayout(FPluginControlInspectorPanel);
  PluginLayout->setContentsMargins(20, 6, 0, 0);
  PluginLayout->addWidget(FPluginControlInspectorLabel);
  PluginLayout->addWidget(FPluginControlValueListEditor, 1);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  // Both parts have the same stretch, but they start hidden and UpdateData shows the one the
  // object needs, so that one can take the whole height.
  Layout->addWidget(FGeneralInspector, 1);
  Layout->addWidget(FPluginControlInspectorPanel, 1);
  FGeneralInspector->hide();
  FPluginControlInspectorPanel->hide();

  // Both inspectors share the same handlers, so property rows and grid rows pass the same checks
  // and the same booking.
  for (TInspectorView* Inspector : {FGeneralInspector, FPluginControlValueListEditor}) {
    connect(Inspector->InspectorModel(), &TInspectorModel::CommitRequested, this,
            [this](const TInspectorRow& Row, const QString& Text) { EditValue(Row, Text); });
    connect(Inspector->InspectorModel(), &TInspectorModel::EditButtonPressed, this,
            [this](const TInspectorRow& Row) { EditButtonPressed(Row); });
  }

  ClearData();
}

// Serves as the starting state in the constructor and as the fallback of UpdateData when an object
// supplies no category.
void TAppControlPropsDockForm::ClearData()
{
  FGeneralInspector->hide();
  FGeneralInspector->InspectorModel()->Clear();
  FPluginControlInspectorPanel->hide();
  FPluginControlValueListEditor->InspectorModel()->Clear();
  SetEmptyCaption(Shared::Translate(QStringLiteral("Properties")));
}

void TAppControlPropsDockForm::UpdateData(const TDesignObject& Control, bool Force)
{
  // A false result means there is nothing to fill, and the inspectors are left as BeginUpdate
  // leaves them.
  if (!BeginUpdate(Control, Force))
    return;
  if (OWN::IsPluginControl(Control)) {
    try {
      Control.Control()->FillPropsInspectors(*this);
    } catch (const Shared::EVantaroError& E) {
      // The fill may have added some rows before it failed; they are dropped so that no
      // half-filled grid remains.
      FPluginControlValueListEditor->InspectorModel()->Clear();
      MessageDlg().ShowError(E.Message());
      return;
    }
    SetCaption(Shared::Translate(QStringLiteral("%s Properties")));
    FPluginControlInspectorPanel->setVisible(!FPluginControlValueListEditor->InspectorModel()->IsEmpty());
    return;
  }
  // An object that does not implement IInspectControl, or a null one, adds no category and so ends
  // in ClearData below.
  if (auto* Inspected = dynamic_cast<IInspectControl*>(Control.Published()))
    Inspected->FillPropsInspectors(*this);
  if (FGeneralInspector->InspectorModel()->CategoryCaptions().isEmpty()) {
    ClearData();
    return;
  }
  SetCaption(Shared::Translate(QStringLiteral("%s Properties")));
  FGeneralInspector->show();
}

// Called back by the object while UpdateData fills the panel. The loop runs over the object's own
// properties, not over Props, so a name the object lacks is passed over and a name listed twice
// still gives one row. Style and Object properties get no row even when listed.
void TAppControlPropsDockForm::AddInspectorProps(const QString& Category, TPublishedObject& Object,
                                                 const QStringList& Props)
{
  std::vector<TInspectorRow> Rows;
  for (const TPropertyInfo* Info : Object.PublishedProperties()) {
    if (Info->Kind == TPropertyKind::Style || Info->Kind == TPropertyKind::Object)
      continue;
    if (Props.contains(Info->Name, Qt::CaseInsensitive))
      Rows.push_back(TInspectorRow::Property(Object, *Info));
  }
  // The inspector lists a category's rows by name.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TInspectorRow& A, const TInspectorRow& B) {
    // Ignoring case puts "alt" before "Width"; a plain comparison would put capitals first. Names
    // equal but for case keep the order in which the object publishes them.
    return A.Name().compare(B.Name(), Qt::CaseInsensitive) < 0;
  });
  FGeneralInspector->InspectorModel()->AddCategory(Category, std::move(Rows));
}

// The row is bound to the current control, not to an object passed in, so the current control must
// be set before the fill starts. Without a published object the row is dropped.
void TAppControlPropsDockForm::AddGridRow(const TGridRow& Row)
{
  if (TPublishedObject* Published = CurrentControl().Published())
    FPluginControlValueListEditor->InspectorModel()->AddRow(TInspectorRow::GridRow(*Published, Row));
}

// The checks run from the most specific to the most general and the first problem found is
// returned; an empty string lets the value through.
QString TAppControlPropsDockForm::ValueProblem(const TDesignObject& Object, const TInspectorRow& Row,
                                               const QString& Text) const
{
  const QString& Name = Row.Name();
  if (Object.App() && Name == QLatin1String("AppName"))
    return TAppModule::AppNameProblem(Text);
  if (Name == QLatin1String("Name") && (Object.Control() || Object.View())) {
    // The object's own app comes first, since the edited object may not belong to the panel's
    // current app; the panel's app is the fallback. With neither, the name is accepted unchecked.
    TAppModule* App = Object.Control() ? Object.Control()->AppModuleRef() : Object.View()->AppModuleRef;
    if (!App)
      App = AppModuleRef();
    return App ? App->NameProblem(Object, Text) : QString();
  }
  // A value that names a document of the app (a frame control's frame)
  // must name one: the compiler fails on any other, and on none.
  if (TControlBase* Control = Object.Control(); Control && !Row.IsStyle() && !Row.IsGridRow()) {
    TAppModule* App = Control->AppModuleRef() ? Control->AppModuleRef() : AppModuleRef();
    const TViewDocument* View = App ? App->ViewOfControl(Control) : nullptr;
    // The reference check needs the view holding the control, so it is skipped for a control found
    // in no view.
    if (const TPropertyInfo* Property = Control->FindProperty(Name); Property && View) {
      const QString Problem = TUnitReferences::ValueProblem(*App, View->Name(), *Control, *Property, Text);
      if (!Problem.isEmpty())
        return Problem;
    }
  }
  // Grid rows are checked by property name here: "100px" is refused as a Width, "100" is accepted.
  if (Row.IsGridRow() && (Name == QLatin1String("Top") || Name == QLatin1String("Left") ||
                          Name == QLatin1String("Width") || Name == QLatin1String("Height")) &&
      !OWN::IsWholeNumber(Text))
    return Shared::Format(Shared::Translate(QStringLiteral("The \"%s\" value is not valid for the %s property")), {Text, Name});
  // An empty text is no whole number either, so an integer property cannot be cleared.
  if (Row.Kind() == TInspectorRowKind::Integer && !OWN::IsWholeNumber(Text))
    return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" is not a valid integer value.")), {Text});
  return QString();
}

// The target is the object the row belongs to, which need not be the current control. A row
// without an object is ignored.
void TAppControlPropsDockForm::EditValue(const TInspectorRow& Row, const QString& Text)
{
  TPublishedObject* Target = Row.Object();
  if (!Target)
    return;
  // The old text has three uses: skipping an edit that changes nothing, naming the cache to drop
  // on a rename, and finding out after the write whether the value really changed.
  const QString OldText = Row.Text();
  if (Text == OldText)
    return;
  const TDesignObject Object = TDesignObject::FromPublished(Target);
  const QString Problem = ValueProblem(Object, Row, Text);
  if (!Problem.isEmpty()) {
    MessageDlg().ShowError(Problem);
    // Refreshing the rows puts the old value back in place of the refused one.
    ReadValues();
    return;
  }
  TAppModule* App = AppModuleRef();
  TControlBase* Control = Object.Control();
  TViewDocument* View = Control && App ? App->ViewOfControl(Control) : nullptr;
  // A style property called Name is no rename, so it must not touch the cache or the reuse flags.
  const bool Renamed = Row.Name() == QLatin1String("Name") && !Row.IsStyle();
  // The compile cache of a control is named after it: a rename drops it
  // under the old name first.
  if (Renamed && Control && App && View)
    App->RemoveControlCache(View->Name(), OldText);
  try {
    Row.Write(Text);
  } catch (const Shared::EVantaroError& E) {
    // A view renamed whose app could not be saved at once: the rename
    // stands, the save is left to the user.
    MessageDlg().ShowError(E.Message());
  }
  // What counts is the value read back, not whether Write threw, since a write can take effect and
  // still throw. Typing " 5" over "5" also gets here: if the row still reads "5", nothing is
  // booked or announced.
  if (Row.Text() == OldText) {
    ReadValues();
    return;
  }
  // A renamed view has been booked (and a saved app saved) by its app.
  if (App && !(Renamed && Object.View()))
    App->MarkEdited(Object, Row.Name());
  Target->PropChanged(Row.Path());
  // A control's new name turns the reuse flag off for the control and its app; renaming a view or
  // editing another property leaves both alone.
  if (Renamed && Control) {
    Control->SetJSEditorReuseMetadata(false);
    if (App)
      App->JSEditorReuseMetadata = false;
  }
  // With a host, the change is announced to its listeners; without one there is nobody to announce
  // it to, so the panel refreshes itself.
  if (Host()) {
    emit Host()->ObjectValuesChanged(Object);
    if (Renamed && View)
      emit Host()->ViewControlsChanged(View);
  } else {
    ReadValues();
  }
}

// A dialog that returns false changes nothing. An accepted text takes the same way as a typed one,
// checks included.
void TAppControlPropsDockForm::EditButtonPressed(const TInspectorRow& Row)
{
  QString NewText;
  if (TInspectorItems::EditButtonPressed(Row, EditContext(Row), NewText))
    EditValue(Row, NewText);
}

void TAppControlPropsDockForm::ReadValues()
{
  // Values are read when shown: every row reads again, and the caption
  // follows a new name.
  FGeneralInspector->InspectorModel()->Refresh();
  FPluginControlValueListEditor->InspectorModel()->Refresh();
  SetCaption(Shared::Translate(QStringLiteral("%s Properties")));
}

void TAppControlPropsDockForm::ShowHelp()
{
  const TDesignObject Object = CurrentControl();
  if (Object.IsNull() || !HelpService())
    return;
  // The general inspector is asked first, and the method ends here even when no row is selected,
  // so the plug-in help is reached only while this inspector is not visible.
  if (FGeneralInspector->isVisible()) {
    if (const TInspectorRow* Row = FGeneralInspector->SelectedRow())
      ShowProgramHelpPage(
          THelpRouting::ControlHelp(Object.HelpObject(), TControlsUtils::GetControlHelpVariableAnchor(Row->Name())));
    return;
  }
  if (FPluginControlInspectorPanel->isVisible())
    if (const TInspectorRow* Row = FPluginControlValueListEditor->SelectedRow()) {
      try {
        // The anchor is looked up by the lower-case name. The lookup or the page may throw, which
        // is shown as a message and does not leave the help command.
        ShowProgramHelpPage(THelpRouting::AppPluginControlHelp(
            Object.HelpObject(), TControlsUtils::GetAppPluginHelpVariableAnchor(Row->Name().toLower())));
      } catch (const Shared::EVantaroError& E) {
        MessageDlg().ShowError(E.Message());
      }
    }
}

} // namespace Vantaro::Designtime
