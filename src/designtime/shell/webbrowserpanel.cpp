#include "designtime/shell/webbrowserpanel.h"

#include "designtime/widgets/formutils.h"
#include "designtime/widgets/pagehost.h"
#include "shared/i18nmodule.h"

#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace Vantaro::Designtime {

TProgramWebBrowserDockForm* ProgramWebBrowserDockForm = nullptr;

TProgramPageDockForm::TProgramPageDockForm(QWidget* Parent)
  : QWidget(Parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar = new QToolBar(this);
  TVclUtils::NameExtensionButton(FToolBar);
  FToolBar->setObjectName(QStringLiteral("ToolBar"));
  FToolBar->setIconSize(QSize(16, 16));
  layout->addWidget(FToolBar);

  FGoBackAction = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), Shared::Translate(QStringLiteral("Go back")), this);
  FGoBackAction->setObjectName(QStringLiteral("GoBackAction"));
  FGoBackAction->setToolTip(Shared::Translate(QStringLiteral("Go back")));
  FGoForwardAction =
      new QAction(style()->standardIcon(QStyle::SP_ArrowForward), Shared::Translate(QStringLiteral("Go forward")), this);
  FGoForwardAction->setObjectName(QStringLiteral("GoForwardAction"));
  FGoForwardAction->setToolTip(Shared::Translate(QStringLiteral("Go forward")));
  connect(FGoBackAction, &QAction::triggered, this, [this] {
    if (FBrowserForm->Browser())
      FBrowserForm->Browser()->back();
  });
  connect(FGoForwardAction, &QAction::triggered, this, [this] {
    if (FBrowserForm->Browser())
      FBrowserForm->Browser()->forward();
  });
  FToolBar->addAction(FGoBackAction);
  FToolBar->addAction(FGoForwardAction);

  FPopupMenu = new QMenu(this);
  FPopupMenu->addAction(FGoBackAction);
  FPopupMenu->addAction(FGoForwardAction);
  connect(FPopupMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

  // No owner: the panel frees it, after the actions that refer to it.
  FBrowserForm = new TBrowserForm(nullptr);
  FBrowserForm->setParent(this);
  layout->addWidget(FBrowserForm, 1);
  FBrowserForm->OnNavigationCompleted = [this](TBrowserForm*, bool) { UpdateActions(); };
  FBrowserForm->show();
  UpdateActions();
}

TProgramPageDockForm::~TProgramPageDockForm()
{
  delete FBrowserForm;
  FBrowserForm = nullptr;
}

void TProgramPageDockForm::AddHomeAction(const QString& Caption, const QString& Hint, std::function<void()> Go)
{
  FGoHomeAction = new QAction(style()->standardIcon(QStyle::SP_DirHomeIcon), Shared::Translate(Caption), this);
  FGoHomeAction->setObjectName(QStringLiteral("GoHomeAction"));
  FGoHomeAction->setToolTip(Shared::Translate(Hint));
  connect(FGoHomeAction, &QAction::triggered, this, [Go = std::move(Go)] { Go(); });
  // Toolbar: Go back, Home, Go forward; menu: Go back, Go forward, -, Home.
  FToolBar->insertAction(FGoForwardAction, FGoHomeAction);
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(FGoHomeAction);
}

void TProgramPageDockForm::OpenAddress(const QString& Address)
{
  if (!FBrowserForm->BrowserCreated()) {
    // A page that loads must not take the keyboard focus: entering a program
    // panel makes the program the target of the commands, and a page opening
    // at start would take that role from the app the user just opened.
    const QString startPage = FBrowserForm->StartPageURL();
    FBrowserForm->SetStartPageURL(QString());
    FBrowserForm->InitializeBrowser();
    FBrowserForm->SetStartPageURL(startPage);
    if (FBrowserForm->Browser())
      FBrowserForm->Browser()->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  }
  FBrowserForm->OpenPage(Address);
  if (FBrowserForm->Browser() && !FHistoryHooked) {
    FHistoryHooked = true;
    QWebEngineView* view = FBrowserForm->Browser();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWebEngineView::customContextMenuRequested, this,
            [this, view](const QPoint& Pos) { FPopupMenu->popup(view->mapToGlobal(Pos)); });
    connect(view, &QWebEngineView::urlChanged, this, [this] { UpdateActions(); });
  }
  UpdateActions();
}

void TProgramPageDockForm::ShowAddress(const QString& Address)
{
  ShowPanel();
  OpenAddress(Address);
}

void TProgramPageDockForm::UpdateActions()
{
  QWebEngineView* view = FBrowserForm ? FBrowserForm->Browser() : nullptr;
  FGoBackAction->setEnabled(view && view->history()->canGoBack());
  FGoForwardAction->setEnabled(view && view->history()->canGoForward());
}

void TProgramPageDockForm::FocusPanel()
{
  if (parentWidget())
    parentWidget()->setFocus(Qt::MouseFocusReason);
}

void TProgramPageDockForm::ShowPanel()
{
  if (OnShowPanel)
    OnShowPanel(this);
}

TProgramWebBrowserDockForm::TProgramWebBrowserDockForm(QWidget* Parent)
  : TProgramPageDockForm(Parent)
{
  setObjectName(QStringLiteral("ProgramWebBrowserDockForm"));
  FBrowserForm->SetNavigationScope(TBrowserForm::TNavigationScope::AnyPage);
  ProgramWebBrowserDockForm = this;
}

TProgramWebBrowserDockForm::~TProgramWebBrowserDockForm()
{
  if (ProgramWebBrowserDockForm == this)
    ProgramWebBrowserDockForm = nullptr;
}

} // namespace Vantaro::Designtime
