#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;
class QToolBar;

namespace Vantaro::Designtime {

class TBrowserForm;

// The common frame of the program panels that host one page: a toolbar over
// the page host form (FBrowserForm, owned, freed with the panel), Go back and
// Go forward actions that follow the browser's history, and the pop-up menu
// of those actions. The help, welcome and about panels add a Home action.
//
// The browser itself is created only when the panel first opens a page
// (OpenAddress), so a panel that is never shown costs no browser process.
class TProgramPageDockForm : public QWidget
{
  Q_OBJECT

public:
  explicit TProgramPageDockForm(QWidget* Parent = nullptr);
  ~TProgramPageDockForm() override;

  TBrowserForm* BrowserForm() const { return FBrowserForm; }
  QToolBar* ToolBar() const { return FToolBar; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  QAction* GoBackAction() const { return FGoBackAction; }
  QAction* GoForwardAction() const { return FGoForwardAction; }
  // Null for the web browser.
  QAction* GoHomeAction() const { return FGoHomeAction; }

  // Navigates when the browser exists, else makes Address the start page and
  // creates the browser.
  void OpenAddress(const QString& Address);
  // Shows the panel, then opens Address.
  void ShowAddress(const QString& Address);
  // Enables Go back / Go forward from the browser's history.
  void UpdateActions();

  // Shows the panel that holds this form (the main window shows its dock
  // panel); without a handler nothing is shown.
  std::function<void(TProgramPageDockForm* Sender)> OnShowPanel;

protected:
  // Adds the Home action (caption, hint) to toolbar and menu; Go runs it.
  void AddHomeAction(const QString& Caption, const QString& Hint, std::function<void()> Go);
  // The focus moves to the form's parent (its dock panel), which makes the
  // panel the active one.
  void FocusPanel();
  void ShowPanel();

  TBrowserForm* FBrowserForm = nullptr;

private:
  QToolBar* FToolBar = nullptr;
  QMenu* FPopupMenu = nullptr;
  QAction* FGoBackAction = nullptr;
  QAction* FGoForwardAction = nullptr;
  QAction* FGoHomeAction = nullptr;
  bool FHistoryHooked = false;
};

// The general web browser panel: any web page, no page messages (a remote
// page never gets the bridge), no start page. The maker's web pages open
// here.
class TProgramWebBrowserDockForm : public TProgramPageDockForm
{
  Q_OBJECT

public:
  explicit TProgramWebBrowserDockForm(QWidget* Parent = nullptr);
  ~TProgramWebBrowserDockForm() override;
};

extern TProgramWebBrowserDockForm* ProgramWebBrowserDockForm;

} // namespace Vantaro::Designtime
