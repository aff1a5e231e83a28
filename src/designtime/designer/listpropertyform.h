#pragma once

#include "designtime/widgets/formutils.h"

#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

namespace Vantaro::Designtime {

// The frame of the dialogs that edit a list-valued property (sidebar,
// navbar and dropdown items, media and carousel sources): their editors and
// lists on top, a white tip panel, then "Help" on the left and "OK",
// "Cancel" on the right. The caller creates the dialog, hands it the
// property's text through ParseJson (which throws, before anything is
// shown, when the text is not a list) and, after OK, takes the new text
// from JsonString.
//
// The commands are actions owned by the dialog and shown as buttons; one
// update function enables them from the dialog's state, run after every
// change of an editor or a selection.
class TListPropertyForm : public TRememberedDialog
{
  Q_OBJECT

public:
  // Empties the lists and fills them from JsonString (see TListItemsJson;
  // Shared::EArgumentError for a text that is not a list).
  virtual void ParseJson(const QString& JsonString) = 0;
  // The list as JSON text; empty until OK was pressed.
  const QString& JsonString() const { return FJsonString; }
  QPushButton* OkButton() const { return FOkButton; }

  void accept() override;

protected:
  TListPropertyForm(TConfigEntry Entry, QWidget* Parent, const QString& ObjectName, const QString& Caption,
                    const QString& HelpTopic, const QString& Tip);

  // Where the dialog's own editors and lists go.
  QVBoxLayout* ContentLayout() const { return FContent; }
  // The list as JSON text, from the dialog's data.
  virtual QString BuildJson() const = 0;
  // Enables each command from the dialog's state.
  virtual void UpdateActions() = 0;

  // A command with its caption and hint (translated here), run by Run.
  QAction* NewAction(const char* ObjectName, const QString& Caption, const QString& Hint,
                     const std::function<void()>& Run);
  // A button that shows and triggers Action.
  QToolButton* ActionButton(QAction* Action);
  // A flat report list (rows with columns) whose header holds Columns.
  QTreeWidget* NewListView(const char* ObjectName, const QString& AccessibleName, const QStringList& Columns);
  // A bold label for a list or an editor, its buddy Buddy.
  QLabel* NewLabel(const QString& Caption, QWidget* Buddy, bool Bold = false);
  // Sizes every column of ListView to its content and header.
  static void FitColumns(QTreeWidget* ListView);
  // The row index of the current row of ListView; -1 when none.
  static int CurrentRow(const QTreeWidget* ListView);
  static void SelectRow(QTreeWidget* ListView, int Row);

private:
  QVBoxLayout* FContent;
  QPushButton* FOkButton;
  QString FJsonString;
};

} // namespace Vantaro::Designtime
