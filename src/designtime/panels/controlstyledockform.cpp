/*
 * Shows the style properties of one design object in three inspectors, one per state, and writes
 * edits back to it. UpdateData hands the panel itself to the object's FillStyleInspectors, and
 * AddStyleCategory turns property names into rows for the inspector of the given state. A typed
 * value or a button press on a row ends in EditValue, which writes the row, marks the object
 * edited, reports the property path and then tells the host. The style state doubles as the index
 * into the inspectors and into the name tables, so their orders must agree.
 */
#include "designtime/panels/controlstyledockform.h"

#include "designtime/controls/controlbase.h"
#include "designtime/controls/controlstyle.h"
#include "designtime/designer/inspectoritems.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/helpservice.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The published style of each state: the path of a style row's property.
QString StylePath(TStyleState State, const QString& Property)
{
  // The order must follow TStyleState. With the hover state (1) and a property named "color" the
  // result is "HoverStyle.color".
  static const QString Names[] = {QStringLiteral("NormalStyle"), QStringLiteral("HoverStyle"),
                                  QStringLiteral("FocusStyle")};
  return Names[int(State)] + QLatin1Char('.') + Property;
}

} // namespace OWN
} // namespace

TAppControlStyleDockForm::TAppControlStyleDockForm(TAppMainDockForm* Host, TDockPanel* Panel)
    : TAppInspectorForm(Host, Panel, QStringLiteral("AppControlStyleDockForm"))
{
  setAccessibleName(Shared::Translate(QStringLiteral("Style")));
  FPageControl = new QTabWidget(this);
  FPageControl->setObjectName(QStringLiteral("PageControl"));
  // Without a program config the inspectors get the light theme. The setting is read once, while
  // the panel is built.
  const bool Dark = Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
  const char* Names[] = {"NormalStyleInspector", "HoverStyleInspector", "FocusStyleInspector"};
  const char* Tabs[] = {"NormalStyleTab", "HoverStyleTab", "FocusStyleTab"};
  const QString Captions[] = {Shared::Translate(QStringLiteral("Style")), Shared::Translate(QStringLiteral("Hover")),
                              Shared::Translate(QStringLiteral("Focus"))};
  // Index picks the names, the caption and the inspector, and is cast to the state, so page 0 must
  // stay the normal style, 1 hover and 2 focus.
  for (int Index = 0; Index < 3; ++Index) {
    auto* Page = new QWidget(FPageControl);
    Page->setObjectName(QLatin1String(Tabs[Index]));
    auto* PageLayout = new QVBoxLayout(Page);
    PageLayout->setContentsMargins(0, 0, 0, 0);
    FInspectors[Index] = new TInspectorView(Page);
    FInspectors[Index]->setObjectName(QLatin1String(Names[Index]));
    FInspectors[Index]->setAccessibleName(Captions[Index]);
    FInspectors[Index]->SetDarkTheme(Dark);
    PageLayout->addWidget(FInspectors[Index]);
    FPageControl->addTab(Page, Captions[Index]);
    // Captured by value in both handlers, which run long after the loop has ended.
    const auto State = TStyleState(Index);
    connect(FInspectors[Index]->InspectorModel(), &TInspectorModel::CommitRequested, this,
            [this, State](const TInspectorRow& Row, const QString& Text) { EditValue(State, Row, Text); });
    connect(FInspectors[Index]->InspectorModel(), &TInspectorModel::EditButtonPressed, this,
            [this, State](const TInspectorRow& Row) { EditButtonPressed(State, Row); });
  }
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(FPageControl);

  // Has to come last, since it uses the three inspectors and the page control made above.
  ClearData();
}

void TAppControlStyleDockForm::ClearData()
{
  for (TInspectorView* Inspector : FInspectors)
    Inspector->InspectorModel()->Clear();
  FPageControl->hide();
  SetEmptyCaption(Shared::Translate(QStringLiteral("Style")));
}

void TAppControlStyleDockForm::UpdateData(const TDesignObject& Control, bool Force)
{
  if (!BeginUpdate(Control, Force))
    return;
  // A newly filled panel starts on the normal style, whichever page was open before.
  FPageControl->setCurrentIndex(0);
  if (auto* Inspected = dynamic_cast<IInspectControl*>(Control.Published()))
    Inspected->FillStyleInspectors(*this);
  // The normal inspector alone decides: rows found just for hover or focus would not bring up the
  // pages.
  if (NormalStyleInspector()->InspectorModel()->IsEmpty()) {
    ClearData();
    return;
  }
  FPageControl->show();
  SetCaption(Shared::Translate(QStringLiteral("%s Style")));
}

void TAppControlStyleDockForm::AddStyleCategory(TStyleState State, const QString& Category, TControlStyle& Style,
                                                const QStringList& Props)
{
  // The owner comes from CurrentControl, not from an argument, so the current control must be set
  // before an object adds its categories.
  TPublishedObject* Owner = CurrentControl().Published();
  if (!Owner)
    return;
  std::vector<TInspectorRow> Rows;
  for (const QString& Name : Props) {
    // A name TControlStyle does not know gives a negative index and is left out; the category is
    // still added with the remaining rows.
    const int Index = TControlStyle::IndexOfProperty(Name);
    if (Index >= 0)
      Rows.push_back(TInspectorRow::StyleProperty(*Owner, Style, Index));
  }
  FInspectors[int(State)]->InspectorModel()->AddCategory(Category, std::move(Rows));
}

// The checks run left to right, so Write is reached only with a target and a text that differs. An
// unchanged or refused value therefore books no edit and sends no signal.
void TAppControlStyleDockForm::EditValue(TStyleState State, const TInspectorRow& Row, const QString& Text)
{
  TPublishedObject* Target = Row.Object();
  if (!Target || Text == Row.Text() || !Row.Write(Text))
    return;
  const TDesignObject Object = TDesignObject::FromPublished(Target);
  // Hover and focus edits make the control's compiled style stale just as
  // normal ones do.
  if (AppModuleRef())
    AppModuleRef()->MarkEdited(Object);
  Target->PropChanged(OWN::StylePath(State, Row.Name()));
  // Without a host there is nobody to signal, so the panel reads its rows again itself.
  if (Host())
    emit Host()->ObjectValuesChanged(Object);
  else
    ReadValues();
}

void TAppControlStyleDockForm::EditButtonPressed(TStyleState State, const TInspectorRow& Row)
{
  QString NewText;
  // The new text takes the same way as a typed one, with the same checks and booking. A false
  // result drops it.
  if (TInspectorItems::EditButtonPressed(Row, EditContext(Row), NewText))
    EditValue(State, Row, NewText);
}

void TAppControlStyleDockForm::ReadValues()
{
  for (TInspectorView* Inspector : FInspectors)
    Inspector->InspectorModel()->Refresh();
  SetCaption(Shared::Translate(QStringLiteral("%s Style")));
}

void TAppControlStyleDockForm::ShowHelp()
{
  const TDesignObject Object = CurrentControl();
  if (!Object.IsNull() && HelpService())
    ShowProgramHelpPage(THelpRouting::ControlHelpFromStyleInspector(Object.HelpObject()));
}

} // namespace Vantaro::Designtime
