#include "designtime/designer/designcontrolwidget.h"

#include "designtime/controls/controlbase.h"
#include "designtime/designer/designerpainting.h"
#include "shared/controltypes.h"

#include <QPainter>

namespace Vantaro::Designtime {

TDesignControlWidget::TDesignControlWidget(TControlBase* Control, QWidget* Parent) : QWidget(Parent), FControl(Control), FAlive(Control->AliveToken())
{
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  const QString Kind = Shared::TControlTypes::RoleToControlName(Control->Role());
  setAccessibleDescription(Kind);
  SyncFromControl();
  // The look changes with the control's values; the widget only repaints.
  Control->OnLookChange = [this](TControlBase*) { update(); };
}

TDesignControlWidget::~TDesignControlWidget()
{
  if (!FAlive.expired())
    FControl->OnLookChange = nullptr;
}

void TDesignControlWidget::SyncFromControl()
{
  setObjectName(FControl->Name());
  setAccessibleName(FControl->Name());
  // A negative size stored by hand in a view file draws as nothing.
  setGeometry(FControl->Left(), FControl->Top(), qMax(0, FControl->Width()), qMax(0, FControl->Height()));
  update();
}

void TDesignControlWidget::paintEvent(QPaintEvent*)
{
  QPainter Painter(this);
  TDesignerPainting::PaintLook(Painter, rect(), FControl->Look());
}

} // namespace Vantaro::Designtime
