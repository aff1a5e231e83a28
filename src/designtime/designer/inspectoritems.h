#pragma once

#include "designtime/project/designobject.h"

#include <QString>

class QWidget;

namespace Vantaro::Designtime {

class TAppDesignerHost;
class TAppModule;
class TInspectorRow;

// Where an edit button was pressed: the object whose row it is, its app
// and the app's dock host (the long-property editors open there), and the
// window the dialogs belong to.
struct TInspectorEditContext
{
  QWidget* Parent = nullptr;
  TAppModule* App = nullptr;
  TAppDesignerHost* Host = nullptr;
  TDesignObject Object;
};

// What the edit button of each row kind does:
//  - frame view: the frame picker over the app's frames (a message when the
//    app has none);
//  - array: the array editor;
//  - HTML, CSS, multi-line text, JSON: the long-property editor of that
//    property of the object (it writes back itself);
//  - media and carousel sources, dropdown, navbar and sidebar items: their
//    dialog over the property's JSON text (a text that is not a list shows
//    why and opens nothing);
//  - image: a picture file, stored relative to the project folder (a
//    never-saved app is told it must be saved first);
//  - colour: the colour dialog with the custom colours of Colors.ini;
//  - icon: the icon picker.
// Nothing here writes the property: the caller stores the new text through
// its own edit path (validation and bookkeeping). Stateless.
class TInspectorItems
{
public:
  TInspectorItems() = delete;

  // Runs the edit button of Row; true with NewText when the row's value is
  // to become NewText (Cancel, a message, or an editor that writes back
  // itself give false).
  static bool EditButtonPressed(const TInspectorRow& Row, const TInspectorEditContext& Context, QString& NewText);

  // The colour dialog from Current (an HTML colour text; anything else
  // starts without a colour) with the custom colours of Colors.ini; true
  // with Result "#rrggbb" (lower case) on OK, and the custom colours saved
  // back. Cancel leaves Colors.ini alone.
  static bool PickColor(QWidget* Parent, const QString& Current, QString& Result);
  // Picture, relative to the folder of ProjectFile with "/" separators and
  // ".." steps where needed.
  static QString RelativePicturePath(const QString& ProjectFile, const QString& Picture);
};

} // namespace Vantaro::Designtime
