#include "designtime/widgets/colorbox.h"

#include "shared/programconfig.h"

#include <QColorDialog>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace Vantaro::Designtime {

TColorBox::TColorBox(const QString& Caption, QWidget* Parent) : QPushButton(Parent)
{
  setToolTip(Caption);
  setAccessibleName(Caption);
  setMinimumWidth(90);
  UpdateSwatch();
  connect(this, &QPushButton::clicked, this, [this, Caption] {
    const QColor chosen = QColorDialog::getColor(ToQColor(FColor), this, Caption);
    if (chosen.isValid())
      SetColor(Shared::RgbColor(chosen.red(), chosen.green(), chosen.blue()));
  });
}

QColor TColorBox::ToQColor(Shared::TColor Value) { return Shared::TGraphicUtils::ToQColor(Value); }

void TColorBox::SetColor(Shared::TColor Value)
{
  if (Value == FColor)
    return;
  FColor = Value;
  UpdateSwatch();
  emit ColorChanged();
}

void TColorBox::UpdateSwatch()
{
  QPixmap swatch(28, 14);
  swatch.fill(ToQColor(FColor));
  QPainter painter(&swatch);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  painter.end();
  setIcon(QIcon(swatch));
  setIconSize(swatch.size());
  setText(Shared::TGraphicUtils::ColorToHtml(FColor));
}

} // namespace Vantaro::Designtime
