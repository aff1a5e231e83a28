#pragma once

#include "designtime/widgets/pagehost.h"

#include <QPointer>
#include <QString>

namespace Vantaro::Designtime {

class TMonacoEditor;

// The page host of one code editor: the environment's page host form
// (TBrowserForm, with its page scheme and message bridge) kept filling the
// editor's parent, borderless, and holding the editor page's state.
//
// The form follows its parent's size itself (it is placed, not laid out),
// so a host may give the editor any widget as parent.
class TMonacoBrowserForm : public TBrowserForm
{
  Q_OBJECT

public:
  TMonacoBrowserForm(TMonacoEditor* Editor, QWidget* Parent);
  ~TMonacoBrowserForm() override;

  TMonacoEditor* Editor() const { return FEditor; }

  // The page file; only its folder matters (the page loads from there).
  QString StartPageURL;
  // The page reported the editor created (message 10001): every page
  // operation requires it. Never cleared: a later navigation of the page
  // repeats the start call and the page reports itself again.
  bool EditorCreated = false;
  // A navigation of the page has completed.
  bool BrowserLoaded = false;

  // Creates the browser and opens StartPageURL.
  void InitializeEditorBrowser();

  // Moves the form under a new parent and keeps filling it.
  void SetHostParent(QWidget* Parent);

protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FillParent();

  TMonacoEditor* FEditor;
  QPointer<QWidget> FHostParent;
};

} // namespace Vantaro::Designtime
