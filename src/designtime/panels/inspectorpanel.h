#pragma once

#include "designtime/designer/inspectoritems.h"
#include "designtime/project/designobject.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Vantaro::Designtime {

class TAppMainDockForm;
class TAppModule;
class TDockPanel;
class TInspectorRow;

// What the property and style panels share: their dock host and dock
// panel, the app they belong to, and the object they show, which they hold
// only while it lives (an object about to be freed, or one whose alive
// token expired, is let go).
class TAppInspectorForm : public QWidget
{
  Q_OBJECT

public:
  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  // Null: the app goes; the panel empties and forgets its object.
  void SetAppModuleRef(TAppModule* App);
  // The object shown last; nothing once it was freed.
  TDesignObject CurrentControl() const;

  // Empties the panel (the object shown stays CurrentControl).
  virtual void ClearData() = 0;
  // Shows Control; the object shown already is filled again only with
  // Force.
  virtual void UpdateData(const TDesignObject& Control, bool Force = false) = 0;

protected:
  TAppInspectorForm(TAppMainDockForm* Host, TDockPanel* Panel, const QString& ObjectName);

  TAppMainDockForm* Host() const { return FHost; }
  // Whether Control is to be filled: not the object shown (unless Force),
  // a published object, and not another app's. Clears the panel and makes
  // Control the object shown when it is.
  bool BeginUpdate(const TDesignObject& Control, bool Force);
  // The dock panel's caption: Pattern (translated, "%s Properties") with
  // the shown object's name, or Empty while nothing is shown.
  void SetCaption(const QString& Pattern);
  void SetEmptyCaption(const QString& Caption);
  // The context of Row's edit button.
  TInspectorEditContext EditContext(const TInspectorRow& Row);
  // Every row reads its value again, and the caption follows.
  virtual void ReadValues() = 0;
  // F1 was pressed in the panel: the help of the object shown.
  virtual void ShowHelp() = 0;

  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  void ObjectRemoving(const TDesignObject& Object);

  TAppMainDockForm* FHost;
  TDockPanel* FPanel;
  TAppModule* FAppModuleRef = nullptr;
  TDesignObject FCurrentControl;
  std::weak_ptr<void> FCurrentAlive;
};

} // namespace Vantaro::Designtime
