#pragma once

#include "designtime/project/appprompts.h"
#include "designtime/widgets/formutils.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Vantaro::Designtime {

// How long a compile runs before its progress window shows, and how many
// files an opening takes before its window shows: short operations never
// flash a window.
inline constexpr int CompileProgressDelayMs = 2500;
inline constexpr int OpenFilesProgressThreshold = 10;

// A small progress window of one long operation that runs on the main thread
// and lets window messages through (so the window repaints and its Cancel is
// served). The operation creates it hidden, shows it when it passes its
// threshold, polls Cancelled() at each step and frees it when it ends.
// Cancel (also Escape) only raises the flag: the window stays until the
// operation notices and frees it.
class TProgressForm : public TRoundedCornerForm<QDialog>
{
  Q_OBJECT

public:
  bool Cancelled() const { return FCancelled; }

  QLabel* ProgressLabel() const { return FProgressLabel; }
  QProgressBar* ProgressBar() const { return FProgressBar; }
  QPushButton* CancelButton() const { return FCancelButton; }

  // Shows the window centred over its parent window (or the screen); while
  // another modal window (a question) shows, once it has gone.
  void ShowCentred();
  // Shows it once DelayMs have passed, when the operation is still running
  // then (the timer fires while the operation lets messages through); a
  // negative delay shows it at once.
  void ShowAfter(int DelayMs);

  // The Cancel button: disabled, flag raised, every text "Cancelling...".
  void CancelButtonClick();

public slots:
  // Escape and the window manager's close are a Cancel, never a hide: the
  // operation still needs its window.
  void reject() override;

protected:
  TProgressForm(QWidget* Parent, const QString& Caption, const QString& ProgressText, bool Marquee, int BarWidth,
                int CancelLeft);
  virtual void SetCancellingTexts();

private:
  bool FCancelled = false;
  QLabel* FProgressLabel;
  QProgressBar* FProgressBar;
  QPushButton* FCancelButton;
  QTimer* FShowTimer;
};

// The progress of a compile: a marquee bar; the caption names the app.
class TAppCompileProgressForm : public TProgressForm
{
  Q_OBJECT

public:
  explicit TAppCompileProgressForm(QWidget* Parent);
  // Caption "Compile %s" with the app name.
  void SetAppName(const QString& AppName);
};

// The progress of opening several files: a stepping bar and the position
// label ("%s - %d / %d").
class TOpenFilesProgressForm : public TProgressForm
{
  Q_OBJECT

public:
  explicit TOpenFilesProgressForm(QWidget* Parent);
  QLabel* PositionLabel() const { return FPositionLabel; }

protected:
  void SetCancellingTexts() override;

private:
  QLabel* FPositionLabel;
};

// The progress of loading one project with many views, as the app document
// reports it.
class TAppOpenProgressForm : public TProgressForm, public ILoadProgress
{
  Q_OBJECT

public:
  explicit TAppOpenProgressForm(QWidget* Parent);
  QLabel* PositionLabel() const { return FPositionLabel; }

  void SetCaption(const QString& Caption) override;
  void SetMaximum(int Maximum) override;
  void ShowProgress() override;
  void SetProgressLabel(const QString& Text) override;
  void SetPositionLabel(const QString& Text) override;
  void StepIt() override;
  void ProcessMessages() override;
  bool Cancelled() const override { return TProgressForm::Cancelled(); }

protected:
  void SetCancellingTexts() override;

private:
  QLabel* FPositionLabel;
};

} // namespace Vantaro::Designtime
