/*
 * Keeps the object shown by an inspector panel in step with the dock host. The host's signals ask
 * for another object, announce changed values or warn of a removal, and the derived class fills
 * and empties its rows through UpdateData, ReadValues and ClearData. BeginUpdate takes over a new
 * object and stores it with its alive token; CurrentControl tests that token on each read, so a
 * freed object reads as none. F1 is handled here across three events, so that it doesn't reach the
 * window.
 */
#include "designtime/panels/inspectorpanel.h"

#include "designtime/controls/controlbase.h"
#include "designtime/designer/inspectormodel.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/formutils.h"
#include "shared/textformat.h"

#include <QKeyEvent>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The name a panel's caption shows.
QString ShownName(const TDesignObject& Object)
{
  switch (Object.Kind()) {
  case TDesignObject::TKind::Control: return Object.Control()->Name();
  case TDesignObject::TKind::View: return Object.View()->Name();
  case TDesignObject::TKind::App: return Object.App()->AppName();
  case TDesignObject::TKind::None: break;
  }
  return QString();
}

} // namespace OWN
} // namespace

bool TAppInspectorForm::event(QEvent* Event)
{
  // F1 in a row is this panel's help, not the window's Product help.
  if (TVclUtils::ClaimHelpKey(Event))
    return true;
  return QWidget::event(Event);
}

void TAppInspectorForm::keyPressEvent(QKeyEvent* Event)
{
  // Taken when pressed: the editor of a row keeps the release to itself.
  if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
    // A held key opens the help once; its repeats are still accepted, or they would travel on to
    // the window.
    if (!Event->isAutoRepeat())
      ShowHelp();
    Event->accept();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TAppInspectorForm::keyReleaseEvent(QKeyEvent* Event)
{
  // Its help came with the press; the release is kept from the window,
  // whose F1 opens the index.
  if (!TVclUtils::TakeHelpKeyRelease(Event, {}))
    QWidget::keyReleaseEvent(Event);
}

TAppInspectorForm::TAppInspectorForm(TAppMainDockForm* Host, TDockPanel* Panel, const QString& ObjectName)
    : QWidget(Panel), FHost(Host), FPanel(Panel)
{
  setObjectName(ObjectName);
  if (FHost) {
    connect(FHost, &TAppMainDockForm::InspectObjectRequested, this,
            [this](const TDesignObject& Object, bool Force) { UpdateData(Object, Force); });
    // The object the signal carries is not looked at: whichever object changed, the rows of the
    // shown one are read again.
    connect(FHost, &TAppMainDockForm::ObjectValuesChanged, this, [this] {
      if (!CurrentControl().IsNull())
        ReadValues();
    });
    connect(FHost, &TAppMainDockForm::ObjectRemoving, this, &TAppInspectorForm::ObjectRemoving);
  }
}

void TAppInspectorForm::SetAppModuleRef(TAppModule* App)
{
  FAppModuleRef = App;
  if (App)
    return;
  // The rows are emptied before the object is forgotten, so ClearData can still ask CurrentControl
  // what was shown.
  ClearData();
  FCurrentControl = TDesignObject();
  FCurrentAlive.reset();
}

TDesignObject TAppInspectorForm::CurrentControl() const
{
  return FCurrentAlive.expired() ? TDesignObject() : FCurrentControl;
}

bool TAppInspectorForm::BeginUpdate(const TDesignObject& Control, bool Force)
{
  if (!Force && !Control.IsNull() && Control == CurrentControl())
    return false;
  ClearData();
  TPublishedObject* Published = Control.Published();
  // The app is shown only in its own panels.
  if (!Published || (Control.App() && Control.App() != FAppModuleRef))
    return false;
  // Object and token are set together, since CurrentControl hands out the first only while the
  // second lives. The token is held weakly and doesn't keep the object alive.
  FCurrentControl = Control;
  FCurrentAlive = Published->AliveToken();
  return true;
}

void TAppInspectorForm::SetCaption(const QString& Pattern)
{
  const TDesignObject Object = CurrentControl();
  if (FPanel && !Object.IsNull())
    FPanel->SetCaption(Shared::Format(Pattern, {OWN::ShownName(Object)}));
}

void TAppInspectorForm::SetEmptyCaption(const QString& Caption)
{
  if (FPanel)
    FPanel->SetCaption(Caption);
}

TInspectorEditContext TAppInspectorForm::EditContext(const TInspectorRow& Row)
{
  TInspectorEditContext Context;
  Context.Parent = this;
  Context.App = FAppModuleRef;
  Context.Host = FHost;
  // The object comes from the row itself, not from CurrentControl.
  Context.Object = TDesignObject::FromPublished(Row.Object());
  return Context;
}

void TAppInspectorForm::ObjectRemoving(const TDesignObject& Object)
{
  // LiesIn rather than equality, so that removing something that holds the shown object lets go of
  // it too.
  if (!CurrentControl().LiesIn(Object))
    return;
  ClearData();
  FCurrentControl = TDesignObject();
  FCurrentAlive.reset();
}

} // namespace Vantaro::Designtime
