#include "editor/monacobrowserform.h"

#include <QEvent>

namespace Vantaro::Designtime {

TMonacoBrowserForm::TMonacoBrowserForm(TMonacoEditor* Editor, QWidget* Parent)
  : TBrowserForm(Parent)
  , FEditor(Editor)
{
  setObjectName(QStringLiteral("MonacoBrowserForm"));
  setWindowFlag(Qt::FramelessWindowHint);
  SetHostParent(Parent);
}

TMonacoBrowserForm::~TMonacoBrowserForm()
{
  if (FHostParent)
    FHostParent->removeEventFilter(this);
}

void TMonacoBrowserForm::InitializeEditorBrowser()
{
  if (BrowserCreated())
    return;
  OpenPage(StartPageURL);
}

void TMonacoBrowserForm::SetHostParent(QWidget* Parent)
{
  if (FHostParent)
    FHostParent->removeEventFilter(this);
  FHostParent = Parent;
  if (parentWidget() != Parent)
    setParent(Parent);
  if (Parent)
    Parent->installEventFilter(this);
  FillParent();
}

bool TMonacoBrowserForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FHostParent && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show))
    FillParent();
  return TBrowserForm::eventFilter(Watched, Event);
}

void TMonacoBrowserForm::FillParent()
{
  if (FHostParent)
    setGeometry(FHostParent->contentsRect());
}

} // namespace Vantaro::Designtime
