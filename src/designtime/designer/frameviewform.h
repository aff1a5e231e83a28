#pragma once

#include "designtime/widgets/formutils.h"

#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace Vantaro::Designtime {

// The "Frame picker": chooses the frame that a frame control shows, when
// one is inserted or its FrameView is edited. Created for one use by its
// caller, which fills the names and reads the choice.
class TFrameViewForm : public TRememberedDialog
{
  Q_OBJECT

public:
  explicit TFrameViewForm(QWidget* Parent = nullptr);

  QListWidget* FramesNamesListBox() const { return FFramesNamesListBox; }
  QPushButton* OkButton() const { return FOkButton; }

  // Shows the names in this order, the first one selected.
  void SetFrameNames(const QStringList& Names);
  // The selected name; empty when none is.
  QString SelectedFrameName() const;

  // Modal picker over Parent: true with FrameName set when the user chose a
  // frame with OK.
  static bool Pick(QWidget* Parent, const QStringList& FrameNames, QString& FrameName);

private:
  void UpdateOkButton();

  QListWidget* FFramesNamesListBox = nullptr;
  QPushButton* FOkButton = nullptr;
};

} // namespace Vantaro::Designtime
