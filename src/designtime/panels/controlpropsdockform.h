#pragma once

#include "designtime/controls/controlinterfaces.h"
#include "designtime/panels/inspectorpanel.h"

#include <QString>

class QLabel;

namespace Vantaro::Designtime {

class TInspectorView;

// The app's "Properties" panel: every property of one object of the app (a
// control, a view, frame or dialog, or the app itself) in the general
// inspector, categories and rows as the object fills them; a plug-in
// control's properties in a key/value grid instead (PluginControlInspector
// Panel), as its plug-in defines them.
//
// It shows what its dock host asks for (InspectObjectRequested), reads the
// values anew when they change elsewhere (ObjectValuesChanged) and lets go
// of an object about to be freed (ObjectRemoving).
//
// An edit is validated here (names, app name, whole numbers), written into
// the object the row belongs to (whichever view is current), and then
// booked: App->MarkEdited(object), the object's look redrawn, and
// ObjectValuesChanged (a control rename also ViewControlsChanged of its
// view) emitted by the host.
class TAppControlPropsDockForm : public TAppInspectorForm, public IPropsInspector
{
  Q_OBJECT

public:
  // Host: the app's dock host; Panel: its "Properties" dock panel, whose
  // caption follows the object shown.
  TAppControlPropsDockForm(TAppMainDockForm* Host, TDockPanel* Panel);

  TInspectorView* GeneralInspector() const { return FGeneralInspector; }
  QWidget* PluginControlInspectorPanel() const { return FPluginControlInspectorPanel; }
  QLabel* PluginControlInspectorLabel() const { return FPluginControlInspectorLabel; }
  TInspectorView* PluginControlValueListEditor() const { return FPluginControlValueListEditor; }

  // Hides and empties both inspectors; the caption becomes "Properties".
  // The object shown stays CurrentControl.
  void ClearData() override;
  // Shows Control (nothing for a null one); the object shown already is
  // filled again only with Force.
  void UpdateData(const TDesignObject& Control, bool Force = false) override;

  // The edit of Row to Text, as if typed into it: validated, written,
  // booked. Used by the inspectors' editors and dialogs.
  void EditValue(const TInspectorRow& Row, const QString& Text);

  // IPropsInspector
  void AddInspectorProps(const QString& Category, TPublishedObject& Object, const QStringList& Props) override;
  void AddGridRow(const TGridRow& Row) override;

protected:
  void ReadValues() override;
  void ShowHelp() override;

private:
  void EditButtonPressed(const TInspectorRow& Row);
  // Why Text cannot be Row's value; empty when it can.
  QString ValueProblem(const TDesignObject& Object, const TInspectorRow& Row, const QString& Text) const;

  TInspectorView* FGeneralInspector;
  QWidget* FPluginControlInspectorPanel;
  QLabel* FPluginControlInspectorLabel;
  TInspectorView* FPluginControlValueListEditor;
};

} // namespace Vantaro::Designtime
