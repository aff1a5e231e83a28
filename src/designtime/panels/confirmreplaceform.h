#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;

namespace Vantaro::Designtime {

// The question asked before one occurrence of a searched text is replaced:
// "Yes", "No", "Cancel" (the default, and Escape) and "Yes to all", placed
// next to the occurrence without covering it. The results are the modal
// results of the message box (Yes, No, Cancel, YesToAll).
class TConfirmReplaceForm : public QDialog
{
  Q_OBJECT

public:
  explicit TConfirmReplaceForm(QWidget* Parent = nullptr);

  // Prepares the dialog for one occurrence of AReplaceText shown in
  // AEditorRect (screen coordinates), whose line runs from Y1 to Y2 and
  // starts at X: centred over the rectangle when the dialog is as wide as
  // it, else at X without passing its right edge; above the occurrence when
  // it lies below the first two thirds of the rectangle, else below it.
  void PrepareShow(const QRect& AEditorRect, int X, int Y1, int Y2, const QString& AReplaceText);
  // Where PrepareShow put the dialog (its size stays).
  QPoint PreparedPosition() const { return FPosition; }

  QLabel* MessageLabel() const { return FMessageLabel; }
  QPushButton* Button(int ModalResult) const;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QLabel* FMessageLabel;
  QPoint FPosition;
};

// The one dialog of the program, made by the main window at its first
// showing and freed when it closes; null while none exists.
extern TConfirmReplaceForm* ConfirmReplaceForm;

} // namespace Vantaro::Designtime
