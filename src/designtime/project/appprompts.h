#pragma once

#include "shared/i18nmodule.h"

#include <QString>

namespace Vantaro::Designtime {

// What the app document asks of the user and shows him while it works. The
// model never opens a window itself: the environment installs its own
// implementation (real dialogs, the hourglass cursor); without one, the
// program-wide message box of the translator answers (a console box in
// batch runs and tests, which answers the default button at once).
//
// Texts arrive translated: a pattern is translated before it is filled
// (Shared::Translate, then Shared::Format), since a filled text is no longer
// a key of the catalogue.
class IAppPrompts
{
public:
  virtual ~IAppPrompts() = default;

  virtual void ShowError(const QString& Text) = 0;
  virtual void ShowWarning(const QString& Text) = 0;
  // Yes and No, DefaultButton preselected; true only for Yes.
  virtual bool Confirm(const QString& Text, Shared::TMsgDlgBtn DefaultButton) = 0;
  // Called with true before a long file operation and with false after it,
  // also when it fails (the hourglass cursor).
  virtual void SetBusy(bool Busy) = 0;
};

// The busy state of Prompts for the life of the guard, also when what it
// guards throws.
class TBusyGuard
{
public:
  explicit TBusyGuard(IAppPrompts& Prompts) : FPrompts(Prompts) { FPrompts.SetBusy(true); }
  ~TBusyGuard() { FPrompts.SetBusy(false); }
  TBusyGuard(const TBusyGuard&) = delete;
  TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
  IAppPrompts& FPrompts;
};

// The prompts of a process without an environment: Shared::I18nModule's
// message box when a translator exists, else a console box on standard error.
class TMessageDlgPrompts : public IAppPrompts
{
public:
  void ShowError(const QString& Text) override;
  void ShowWarning(const QString& Text) override;
  bool Confirm(const QString& Text, Shared::TMsgDlgBtn DefaultButton) override;
  void SetBusy(bool) override {}

  // The one shared instance used by documents that got no prompts of their own.
  static TMessageDlgPrompts& Default();

private:
  Shared::IMessageDialog& Dialog();
  Shared::TConsoleMessageDialog FConsole;
};

// The "Open app" progress of a project being loaded. The loader calls these
// in the order of its steps; the environment shows them in its progress
// dialog, whose Cancel button sets Cancelled.
class ILoadProgress
{
public:
  virtual ~ILoadProgress() = default;

  virtual void SetCaption(const QString& Caption) = 0;
  // The number of steps of the bar; then the dialog is shown (only projects
  // with more than three view documents show it at all).
  virtual void SetMaximum(int Maximum) = 0;
  virtual void ShowProgress() = 0;
  // The upper label ("Loading views...") and the lower one ("Main - 1 / 3").
  virtual void SetProgressLabel(const QString& Text) = 0;
  virtual void SetPositionLabel(const QString& Text) = 0;
  virtual void StepIt() = 0;
  // Lets pending window messages through, so the dialog repaints and its
  // Cancel button is served.
  virtual void ProcessMessages() = 0;
  virtual bool Cancelled() const = 0;
};

} // namespace Vantaro::Designtime
