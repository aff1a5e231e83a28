#pragma once

#include "designtime/widgets/formutils.h"

#include <QString>

class QPlainTextEdit;

namespace Vantaro::Designtime {

// "Array editor": a list-valued text property as one item per line.
class TArrayPropertyForm : public TRememberedDialog
{
  Q_OBJECT

public:
  explicit TArrayPropertyForm(QWidget* Parent = nullptr);

  QPlainTextEdit* ArrayItemsMemo() const { return FArrayItemsMemo; }
  // The memo shows Value one line per line break.
  void SetArrayText(const QString& Value);
  // Every line of the memo that is not empty (a line of blanks stays),
  // each followed by CR LF; the empty text when none.
  QString ArrayText() const;

  // Modal editor over Parent; true with Value set to ArrayText() on OK.
  static bool Edit(QWidget* Parent, QString& Value);

private:
  QPlainTextEdit* FArrayItemsMemo;
};

} // namespace Vantaro::Designtime
