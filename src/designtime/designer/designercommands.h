#pragma once

#include "designtime/controls/controlsclipboard.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QAction;
class QKeyEvent;
class QMenu;

namespace Vantaro::Designtime {

class TContainerControl;
class TControlBase;
class TViewDesignerForm;

// The commands of one design surface: its actions with their tool bar, the
// popup menu, the keys, double-click, F1 and F12. They act on the surface's
// selection and end by marking the view modified. The deletions they make
// (Remove, Cut) can be undone; nothing else is recorded.
//
// The actions belong to the surface; one update function (UpdateActions)
// enables them from the selection and the view, run whenever either
// changes and before the popup menu opens.
class TDesignerCommands : public QObject
{
  Q_OBJECT

public:
  explicit TDesignerCommands(TViewDesignerForm* Form);

  // The action of that name ("RemoveSelectedAction"); null when none.
  QAction* Action(const QString& Name) const { return FActions.value(Name); }
  TControlsUndoList& UndoList() { return FUndoList; }
  void UpdateActions();

  // ---- The commands ---------------------------------------------------------
  void Remove();
  void Copy();
  // Paste: controls from a controls text, any other text as an Html control
  // at 20, 20. A damaged controls text changes nothing and says why, and so
  // does one from outside that holds a plug-in control of a plug-in not
  // installed or a name that is not an identifier.
  void Paste();
  void Cut();
  void SelectAll();
  void Undo();
  void RemoveInsert();
  enum class TAlign { Left, Right, VerticalCenters, Top, Bottom, HorizontalCenters };
  void Align(TAlign How);
  void AlignToGrid();
  enum class TSameSize { Width, Height, Both };
  void MakeSameSize(TSameSize How);
  void BringToFront();
  void SendToBack();
  void SetSelectionLocked(bool Locked);
  void TabIndexOrder();
  // The events editor of what is selected, or else of the view or the app
  // by where Point (panel coordinates) lies.
  void ShowEvents(const QPoint& Point, bool FromDoubleClick);
  void ShowHelp(const QPoint& Point);

  // The controls of the view that take part in the tab order (also inside
  // containers), by tab index.
  QList<TControlBase*> TabIndexedControls() const;
  // A control the tab order lists.
  static bool IsTabIndexed(const TControlBase* Control);

  // The popup menu for a right click at Point (panel coordinates), filled
  // as it would show; the caller shows it.
  void FillPopupMenu(QMenu& Menu, const QPoint& Point);

private:
  QAction* NewAction(const char* Name, const char* Caption, const char* Hint, char16_t Glyph,
                     void (TDesignerCommands::*Run)(), const QKeySequence& Shortcut = {});
  void CreateToolBar();
  void KeyDown(QKeyEvent* Event);
  void KeyUp(QKeyEvent* Event);
  // Adds the controls of Text to the surface (their widgets, the selection),
  // shows what the reading says; false when Text is no controls text.
  // Added sets whether the text's controls went in (false when the paste
  // failed and was shown as an error, or the text is no controls text).
  bool AddControlsFromXML(const QString& Text, TContainerControl* Target, TPasteMode Mode, bool* Added = nullptr);
  // The common end of the commands that change the selected controls.
  void SelectionChanged(const QList<TControlBase*>& Controls);
  QPoint CursorInPanel() const;

  TViewDesignerForm* FForm;
  QHash<QString, QAction*> FActions;
  TControlsUndoList FUndoList;
};

} // namespace Vantaro::Designtime
