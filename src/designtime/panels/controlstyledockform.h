#pragma once

#include "designtime/controls/controlinterfaces.h"
#include "designtime/panels/inspectorpanel.h"

class QTabWidget;

namespace Vantaro::Designtime {

class TInspectorView;

// The app's "Style" panel: the CSS declarations of the object shown (a
// control, a view or dialog, or the app; frames have none) in three states,
// each in an inspector of its own on the pages "Style", "Hover" and "Focus".
// The rows write into the object's own style objects; every edit, in any of
// the three states, is booked like an edit of the object
// (App->MarkEdited, which drops the object's compile cache) and redraws the
// control.
class TAppControlStyleDockForm : public TAppInspectorForm, public IStyleInspectors
{
  Q_OBJECT

public:
  TAppControlStyleDockForm(TAppMainDockForm* Host, TDockPanel* Panel);

  QTabWidget* PageControl() const { return FPageControl; }
  TInspectorView* NormalStyleInspector() const { return FInspectors[0]; }
  TInspectorView* HoverStyleInspector() const { return FInspectors[1]; }
  TInspectorView* FocusStyleInspector() const { return FInspectors[2]; }

  // Empties the three inspectors and hides the pages; the caption becomes
  // "Style".
  void ClearData() override;
  // Shows Control's styles (nothing for a null one or a frame); the object
  // shown already is filled again only with Force.
  void UpdateData(const TDesignObject& Control, bool Force = false) override;
  // The edit of Row (of the State inspector) to Text.
  void EditValue(TStyleState State, const TInspectorRow& Row, const QString& Text);

  // IStyleInspectors
  void AddStyleCategory(TStyleState State, const QString& Category, TControlStyle& Style,
                        const QStringList& Props) override;

protected:
  void ReadValues() override;
  void ShowHelp() override;

private:
  void EditButtonPressed(TStyleState State, const TInspectorRow& Row);

  QTabWidget* FPageControl;
  TInspectorView* FInspectors[3];
};

} // namespace Vantaro::Designtime
