#pragma once

#include "shared/graphicutils.h"

#include <QColor>
#include <QPushButton>
#include <QString>

namespace Vantaro::Designtime {

// A colour button: shows its colour and lets the user pick another.
// Keeps the settings' colour value as it is (a system colour stays one)
// until the user picks a colour.
class TColorBox : public QPushButton
{
  Q_OBJECT

public:
  explicit TColorBox(const QString& Caption, QWidget* Parent = nullptr);

  Shared::TColor Color() const { return FColor; }
  // Sets the colour; emits ColorChanged when it differs.
  void SetColor(Shared::TColor Value);
  // The colour as the screen shows it (system colours resolved).
  static QColor ToQColor(Shared::TColor Value);

signals:
  void ColorChanged();

private:
  void UpdateSwatch();
  Shared::TColor FColor = 0;
};

} // namespace Vantaro::Designtime
