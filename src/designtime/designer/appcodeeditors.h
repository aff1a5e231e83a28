#pragma once

#include "designtime/designer/controlsutils.h"
#include "designtime/designer/appdesignerhost.h"
#include "designtime/project/designobject.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Vantaro::Designtime {

class TCodeDocumentModule;
class TControlEventsModule;
class TControlPropsModule;
class TViewDocument;

// The events editors and long-property editors open in one app (the lists
// ControlEventsModules and ControlPropsModules of the app's dock host): one
// events editor per object and one long-property editor per object and
// property name. Closing an editor's panel frees the editor once its text is
// written back into its object (each holds a browser page and the picture
// of its size: kept hidden, every object whose code was ever looked at cost
// that for the rest of the session); asking again opens a new one on the
// stored text. The editors of an object go when the object goes
// (ObjectRemoving of the host names it, or a container or view it lies on)
// and all of them when the host goes. Captions follow the names of the app,
// its views and its controls.
class TAppCodeEditors : public QObject
{
  Q_OBJECT

public:
  explicit TAppCodeEditors(TAppDesignerHost* Host);
  ~TAppCodeEditors() override;

  // Opens, or shows again with its text reloaded, the events editor of
  // Object; null for none.
  TControlEventsModule* ShowControlCode(const TDesignObject& Object);
  // The same for the long-property editor of PropName of Object.
  TControlPropsModule* ShowControlProp(const TDesignObject& Object, const QString& PropName, TEditorKind Kind);

  const QList<TControlEventsModule*>& ControlEventsModules() const { return FControlEventsModules; }
  const QList<TControlPropsModule*>& ControlPropsModules() const { return FControlPropsModules; }
  TControlEventsModule* EventsModuleOf(const TDesignObject& Object) const;
  TControlPropsModule* PropsModuleOf(const TDesignObject& Object, const QString& PropName) const;

  // Every editor takes its caption from the names as they are now.
  void UpdateCaptions();
  // Frees the editors of Object and of everything inside it.
  void CloseEditorsOf(const TDesignObject& Object);

private:
  void Dock(TCodeDocumentModule* Module, TAppDesignerHost::TDocumentKind Kind);
  // The panel of Module was closed: frees it once its text is stored, unless
  // it was shown again meanwhile.
  void Release(TCodeDocumentModule* Module);

  TAppDesignerHost* FHost;
  QList<TControlEventsModule*> FControlEventsModules;
  QList<TControlPropsModule*> FControlPropsModules;
};

} // namespace Vantaro::Designtime
