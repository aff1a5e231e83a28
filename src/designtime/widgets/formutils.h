#pragma once

#include <QDialog>
#include <QEvent>
#include <QString>

#include <functional>

class QEvent;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRect;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Vantaro::Shared {
class TFormConfig;
class TFormPosition;
class TProgramConfig;
} // namespace Vantaro::Shared

namespace Vantaro::Designtime {

// Small operations on the standard item views and on windows, shared by the
// environment's editors (tab order, function arguments, media sources, items
// dialogs). Stateless.
//
// A "list view" here is a QTreeWidget used as a flat, multi-column list: its
// rows are its top-level items.
class TVclUtils
{
public:
  TVclUtils() = delete;

  // Moves the selected (current) item one place up or down and keeps it
  // selected at its new place; nothing without a selection or at the end.
  static void ListBoxItemUp(QListWidget* ListBox);
  static void ListBoxItemDown(QListWidget* ListBox);

  // Swaps the whole content of the rows I and J (every column's text, icon,
  // check mark, associated data and the item flags). The item objects stay
  // where they are, so a pointer to the row at a position keeps pointing at
  // that position; the selection is not touched.
  static void ExchangeListViewItems(QTreeWidget* ListView, int I, int J);
  // Swap the current row with its upper or lower neighbour, then make the
  // neighbour's position current, so the selection travels with the content.
  // Nothing without a current row or without a neighbour in that direction.
  static void ListViewItemUp(QTreeWidget* ListView);
  static void ListViewItemDown(QTreeWidget* ListView);

  // The first item, depth first and whether expanded or not, whose text
  // (column 0) equals Text ignoring the case of the letters a to z only. With
  // MakeVisible its parents are expanded and it is scrolled into view.
  static QTreeWidgetItem* GetTreeviewNodeByText(QTreeWidget* TreeView, const QString& Text, bool MakeVisible);

  // UserText as a caption that Qt shows literally where it reads "&" as the
  // mark of a keyboard accelerator (tab bars, menu entries, buttons, group
  // boxes): every "&" doubled. For any caption built from user text (an app,
  // view or file name); "Shop & Go" would otherwise show as "Shop _Go".
  // Window titles and labels show text as it is and need no such caption;
  // dock panels take their literal caption through TDockPanel::SetCaption.
  static QString LiteralCaption(const QString& UserText);
  // The text of Editor exactly as it holds it, lines joined by line feeds:
  // every text the environment reads from an editor (a value stored or
  // checked, a prompt, an answer cleaned up in place). Its
  // toPlainText() gives a no-break space as a plain one and a line
  // separator (U+2028) as a line feed, and the value would change with every
  // keystroke (the no-break spaces of a French translation).
  static QString EditorText(const QPlainTextEdit* Editor);

  // Sets the point size of the form's font and of the font of every widget
  // inside it.
  static void SetFormComponentsFontSize(QWidget* Form, int FontSize);

  // Lets the user drag a window without a title bar from wherever the mouse
  // button went down: releases the mouse grab and hands the move to the
  // window system.
  static void ReleaseFormCapture(QWidget* Form);

  // Gives the extension button of a tool bar or menu bar (the arrow that
  // shows what does not fit) a name for assistive technology.
  static void NameExtensionButton(QWidget* Bar);

  // For a widget that shows its own help when F1 is released in it: true,
  // with Event accepted, when Event is the shortcut check of a plain F1.
  // The key then reaches the widget instead of the window's Product help
  // shortcut, which would open the index first (or, beside a shortcut of the
  // widget's own, be ambiguous and leave the release to open the index).
  static bool ClaimHelpKey(QEvent* Event);
  // The same for a panel whose help is F1 released anywhere in it, for the
  // panel's event(): the release then reaches Panel's keyReleaseEvent even
  // when the widget that has the focus keeps key releases to itself (a line
  // edit, an editable box). A press in a web page of the panel is left to
  // the page and the window, as before.
  static bool ClaimHelpKeyFor(QWidget* Panel, QEvent* Event);
  // For a widget's keyReleaseEvent: true, with Event accepted, when Event is
  // the release of F1, so that it is not left to the window, whose F1 opens
  // the index. ShowHelp (if set) runs once for a key held down, not for
  // every release the key repeats.
  static bool TakeHelpKeyRelease(QKeyEvent* Event, const std::function<void()>& ShowHelp);

  // Slides a notice open from Start to Target (its caption hidden while it
  // moves), then shows Caption and starts HideTimer, which closes it again.
  static void SlideOpenNotice(QLabel* Notice, const QRect& Start, const QRect& Target, const QString& Caption,
                              QTimer* HideTimer);
  // Slides a shown notice shut towards End and hides it, its caption
  // (hidden while it moves) put back for the next time.
  static void SlideCloseNotice(QLabel* Notice, const QRect& End);

  // The remembered place of a window: Restore maximises it (State 2) or
  // puts it at the stored place and size, nothing while none is stored
  // (Width 0); Store keeps its normal place and size (also while maximised
  // or minimised) and its state.
  static void RestoreFormPosition(QWidget* Form, const Shared::TFormPosition& Position);
  static void StoreFormPosition(const QWidget* Form, Shared::TFormPosition& Position);
};

// The hourglass over the whole application while a long handler runs,
// restored however the handler ends.
class TWaitCursor
{
public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The corner preference of a top-level window.
enum class TRoundedCornerType { rcDefault = 0, rcOff = 1, rcOn = 2, rcSmall = 3 };

// The preference of every window left at rcDefault; rcOn unless changed.
extern TRoundedCornerType DefaultRoundedCornerType;

// Asks the window system for rounded window corners. Only a window manager
// that takes a per-window corner preference can honour it (the desktop window
// manager of Windows 11, attribute 33); X11 and Wayland have no such request,
// so there applying is a no-op and the window keeps the corners its
// decorations draw.
class TRoundedCorners
{
public:
  TRoundedCorners() = delete;

  // The value handed to the window manager: rcOff 1, rcOn 2, rcSmall 3; a
  // window at rcDefault follows DefaultRoundedCornerType, and 0 (the system's
  // default) when that is rcDefault too.
  static int PreferenceValue(TRoundedCornerType Type);
  // Sends the preference of Window when it has a native window; true when the
  // window system took it (never on Linux). Without a native window nothing
  // happens: the next window creation applies it.
  static bool Apply(QWidget* Window, TRoundedCornerType Type);
};

// A top-level window base (QDialog or QMainWindow) that re-applies its corner
// preference each time its native window is created, and at once when the
// preference changes.
template <class TBase>
class TRoundedCornerForm : public TBase
{
public:
  using TBase::TBase;

  TRoundedCornerType RoundedCorners() const { return FRoundedCorners; }
  void SetRoundedCorners(TRoundedCornerType Value)
  {
    FRoundedCorners = Value;
    TRoundedCorners::Apply(this, FRoundedCorners);
  }

protected:
  bool event(QEvent* Event) override
  {
    const bool result = TBase::event(Event);
    if (Event->type() == QEvent::WinIdChange)
      TRoundedCorners::Apply(this, FRoundedCorners);
    return result;
  }

private:
  TRoundedCornerType FRoundedCorners = TRoundedCornerType::rcDefault;
};

// A dialog that remembers its place in its own settings entry: restored
// when it is first shown, stored when it closes (whatever the result).
// Entry picks the entry of the program settings (&TProgramConfig::
// FrameViewForm); without settings the dialog keeps the place it was given.
class TRememberedDialog : public TRoundedCornerForm<QDialog>
{
public:
  using TConfigEntry = Shared::TFormConfig* (*)(Shared::TProgramConfig& Config);
  TRememberedDialog(TConfigEntry Entry, QWidget* Parent);

  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  Shared::TFormConfig* Config() const;

  TConfigEntry FEntry;
  bool FPositionRestored = false;
};

} // namespace Vantaro::Designtime
