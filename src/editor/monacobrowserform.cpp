#include "editor/monacobrowserform.h"

#include "editor/monacoeditorshortcutsbridge.h"

#include <QEvent>
#include <QKeyEvent>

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

bool TMonacoBrowserForm::event(QEvent* Event)
{
  // The main window's keys go to the page (the page's own widget leaves
  // them to its parents): its key-down runs them through the shortcut
  // bridge once the text typed before is stored, where the main window's
  // shortcut would run them at once.
  if (Event->type() == QEvent::ShortcutOverride && IsEditorShortcutKey(static_cast<QKeyEvent*>(Event))) {
    Event->accept();
    return true;
  }
  return TBrowserForm::event(Event);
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
