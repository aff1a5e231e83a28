#include "designtime/designer/appdesignerhost.h"

#include "designtime/widgets/dockutils.h"

namespace Vantaro::Designtime {

void TAppDesignerHost::SetPanelForm(TDockPanel* Panel, QWidget* Form)
{
  QWidget* old = Panel->widget();
  Panel->setWidget(Form);
  delete old;
}

} // namespace Vantaro::Designtime
