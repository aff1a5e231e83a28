#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QWidget;

namespace Vantaro::Designtime {

// Pieces the property dialogs share. Stateless.
class TDialogParts
{
public:
  TDialogParts() = delete;

  // The white panel below a dialog's editors that says what it is for.
  static QLabel* TipLabel(const QString& Text, QWidget* Parent);
  // "Help" on the left (the help topic HelpTopic), "OK" (the default
  // button) and "Cancel" on the right, closing Dialog; Ok receives the OK
  // button when given.
  static QDialogButtonBox* HelpOkCancel(QDialog* Dialog, const QString& HelpTopic, QPushButton** Ok = nullptr);
};

} // namespace Vantaro::Designtime
