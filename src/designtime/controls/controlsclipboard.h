#pragma once

#include "designtime/controls/controlcreation.h"
#include "shared/compilernames.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace Vantaro::Designtime {

class TAppModule;
class TContainerControl;
class TControlBase;
class TControlNames;
class TViewControls;

// The controls clipboard text: controls travelling between views, apps and
// running programs (and back after a deletion) as one plain text. It is the
// "Control" elements of the controls exactly as a view file holds them,
// one after the other without line breaks, inside the root element
// "QuorvelVantaroControls", with no XML declaration:
//
//   <QuorvelVantaroControls><Control Role="1010"><Name>label1</Name>...</Control>...</QuorvelVantaroControls>
class TControlsClipboard
{
public:
  TControlsClipboard() = delete;

  static QString RootName() { return QStringLiteral("QuorvelVantaroControls"); }

  // The text of Controls in this order; empty for none (not even the
  // root). App records the plug-ins of plug-in controls as a save does.
  static QString GetSelectionXML(const QList<TControlBase*>& Controls, TAppModule* App = nullptr);
  // True when Text starts with "<QuorvelVantaroControls>" (letter case
  // ignored): a controls text, which a paste never turns into an Html
  // control.
  static bool IsControlsText(const QString& Text);

  struct TPasteResult
  {
    // False when Text is no controls text: nothing was added.
    bool Accepted = false;
    // The controls added directly to the target or the view, in order
    // (their children came with them).
    QList<TControlBase*> Added;
    // Information for the user (frame controls refused in a frame, or
    // showing no frame of the app).
    QStringList Messages;
    // Why nothing was added although Text is a controls text (damaged or
    // foreign text, an unknown plug-in component, a refused name); empty
    // when the paste went through.
    QString Error;
  };

  // Adds the controls of Text to Holder, all or none: visual controls into
  // Target (null: onto the view), non-visual ones onto the view, a
  // container with its children (non-visual children left out); names
  // taken on the view, or by a view, frame or dialog of Holder's app, are
  // replaced by generated ones (containers always get one), positions are
  // those of the text. In a frame (IsFrame) frame
  // controls are refused with a message, as is a control whose value names
  // no document of Holder's app (TUnitReferences::ControlProblem: a frame
  // control showing another app's frame). When anything fails half-way the
  // controls added so far are removed again and Error says why.
  // Mode says where Text comes from (TControlCreation::AddControlFromXML):
  // text from the clipboard passes over elements of no known role and
  // fails on a plug-in that is not installed or a name that is not an
  // identifier; the program's own text brings those back kept unread, as a
  // view file keeps them. Undo besides lets containers keep their names
  // when free, and a container's non-visual children come back into it
  // unread.
  static TPasteResult AddControlsFromXML(const QString& Text, TViewControls& Holder, TContainerControl* Target,
                                         TControlNames& Names, bool IsFrame,
                                         TPasteMode Mode = TPasteMode::Clipboard);
};

// The deletions of one design surface that can be undone, newest first:
// each the clipboard text of the controls removed together and the parent
// they were removed from (null: the view). Bounded as an editor's undo is:
// past MaxEntries entries or MaxCharacters characters of text the oldest
// entries go (the newest one always stays), so a long session of deletions
// costs a bounded amount of memory.
class TControlsUndoList
{
public:
  struct TUndoItem
  {
    QString ItemData;
    // The container the controls lay in, by name; the pointer and its
    // token find it again while it lives.
    QString ParentName;
    TContainerControl* Parent = nullptr;
    std::weak_ptr<void> ParentAlive;
  };

  void AddHistory(const QString& ItemData, TContainerControl* Parent = nullptr);
  // False when empty; else the newest entry (it stays in the list).
  bool GetUndo(TUndoItem& Item) const;
  void RemoveUndo();
  bool CanUndo() const { return !FHistory.isEmpty(); }
  int Count() const { return int(FHistory.count()); }
  // The document OldName of Kind is called NewName now: every value of
  // the kept controls that named it names NewName
  // (TUnitReferences::RenamedInControlsText), so an undo brings them back
  // showing what they showed.
  void RenameDocument(Shared::TCompilerNames::TNameKind Kind, const QString& OldName, const QString& NewName);

  // The parent an entry's controls go back into: the same container when
  // it still lives, else the container of that name on Holder's view, else
  // null (the view).
  static TContainerControl* ParentOf(const TUndoItem& Item, const TViewControls& Holder);

  static constexpr int MaxEntries = 100;
  static constexpr qsizetype MaxCharacters = 8 * 1024 * 1024;

private:
  QList<TUndoItem> FHistory;
  qsizetype FCharacters = 0; // the ItemData of every entry together
};

} // namespace Vantaro::Designtime
