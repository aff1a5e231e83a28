/*
 * Builds the small cancellable progress windows for compiling, opening files and loading an app.
 * The base form lays out label, bar and button and owns the timer that delays its showing; the
 * derived forms choose texts, bar style and widths, and two add a position label. Cancel and
 * Escape meet in CancelButtonClick, which raises a flag the running operation has to poll. Timer
 * and button work only while that operation lets messages through.
 */
#include "designtime/widgets/progresswindow.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

const QString CancellingText = QStringLiteral("Cancelling...");

// How often a window that waits for a question to be answered looks again.
constexpr int ModalRetryMs = 100;

QLabel* NewPositionLabel(QWidget* Parent)
{
  auto* label = new QLabel(QStringLiteral("0/0"), Parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(196, 16, 173, 20);
  return label;
}

} // namespace OWN
} // namespace

// BarWidth and CancelLeft are chosen together so that bar and button end at the same x: 16 + 349
// and 276 + 89 both give 365, 16 + 353 and 280 + 89 both give 369.
TProgressForm::TProgressForm(QWidget* Parent, const QString& Caption, const QString& ProgressText, bool Marquee,
                             int BarWidth, int CancelLeft)
    : TRoundedCornerForm<QDialog>(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
  setWindowTitle(Caption);
  setFixedSize(386, 111);
  setSizeGripEnabled(false);
  FProgressLabel = new QLabel(ProgressText, this);
  FProgressLabel->setGeometry(16, 16, 349, 20);
  FProgressBar = new QProgressBar(this);
  FProgressBar->setGeometry(16, 43, BarWidth, 17);
  FProgressBar->setTextVisible(false);
  // An empty range makes Qt draw a busy bar without a position.
  if (Marquee)
    FProgressBar->setRange(0, 0);
  FCancelButton = new QPushButton(Shared::Translate(QStringLiteral("Cancel")), this);
  FCancelButton->setGeometry(CancelLeft, 73, 89, 25);
  // Without this, Enter in the dialog could press the button and cancel the operation.
  FCancelButton->setAutoDefault(false);
  connect(FCancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  FShowTimer = new QTimer(this);
  FShowTimer->setSingleShot(true);
  connect(FShowTimer, &QTimer::timeout, this, [this] { ShowCentred(); });
}

void TProgressForm::ShowCentred()
{
  // A direct call may come while a delayed show is still pending; stopping the timer prevents a
  // second show.
  FShowTimer->stop();
  // A question the operation's own message handling brought up (closing
  // asks whether to cancel it) must stay above: shown now, this window
  // would come up on top of it, centred where its buttons are. The
  // operation waits for the answer anyway; the window comes after it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    // The timer calls this method again, so the check repeats every 100 ms until no other modal
    // window is active.
    FShowTimer->start(OWN::ModalRetryMs);
    return;
  }
  adjustSize();
  QRect area;
  if (QWidget* owner = parentWidget())
    area = owner->window()->frameGeometry();
  else if (QScreen* screen = QApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid())
    move(area.center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
}

void TProgressForm::ShowAfter(int DelayMs)
{
  if (DelayMs < 0) {
    ShowCentred();
    return;
  }
  // The timer is a child of the form, so an operation that ends and frees the form before the
  // delay never shows a window.
  FShowTimer->start(DelayMs);
}

void TProgressForm::CancelButtonClick()
{
  FCancelButton->setEnabled(false);
  FCancelled = true;
  // This call is virtual, so a derived form also changes its position label.
  SetCancellingTexts();
}

void TProgressForm::reject()
{
  // QDialog's own reject is deliberately not called, since it would hide the window. A second
  // Escape finds the flag set and does nothing.
  if (!FCancelled)
    CancelButtonClick();
}

void TProgressForm::SetCancellingTexts()
{
  setWindowTitle(OWN::CancellingText);
  FCancelButton->setText(OWN::CancellingText);
  FProgressLabel->setText(OWN::CancellingText);
}

TAppCompileProgressForm::TAppCompileProgressForm(QWidget* Parent)
    : TProgressForm(Parent, Shared::Translate(QStringLiteral("Compile")), Shared::Translate(QStringLiteral("Compile app...")), true,
                    349, 276)
{
  setObjectName(QStringLiteral("AppCompileProgressForm"));
}

void TAppCompileProgressForm::SetAppName(const QString& AppName)
{
  setWindowTitle(Shared::Format(Shared::Translate(QStringLiteral("Compile %s")), {AppName}));
}

TOpenFilesProgressForm::TOpenFilesProgressForm(QWidget* Parent)
    : TProgressForm(Parent, Shared::Translate(QStringLiteral("Open files")), Shared::Translate(QStringLiteral("Opening files...")),
                    false, 353, 280)
{
  setObjectName(QStringLiteral("OpenFilesProgressForm"));
  FPositionLabel = OWN::NewPositionLabel(this);
  ProgressBar()->setValue(0);
}

void TOpenFilesProgressForm::SetCancellingTexts()
{
  TProgressForm::SetCancellingTexts();
  FPositionLabel->setText(OWN::CancellingText);
}

TAppOpenProgressForm::TAppOpenProgressForm(QWidget* Parent)
    : TProgressForm(Parent, Shared::Translate(QStringLiteral("Open app")), Shared::Translate(QStringLiteral("Loading app...")),
                    false, 353, 280)
{
  setObjectName(QStringLiteral("AppOpenProgressForm"));
  FPositionLabel = OWN::NewPositionLabel(this);
  ProgressBar()->setValue(0);
}

void TAppOpenProgressForm::SetCaption(const QString& Caption) { setWindowTitle(Caption); }

void TAppOpenProgressForm::SetMaximum(int Maximum)
{
  // A negative maximum counts as 0, which gives the busy bar; StepIt then leaves it alone.
  ProgressBar()->setRange(0, qMax(0, Maximum));
  ProgressBar()->setValue(0);
}

void TAppOpenProgressForm::ShowProgress() { ShowCentred(); }

void TAppOpenProgressForm::SetProgressLabel(const QString& Text)
{
  // Once cancelled, later progress reports must not overwrite the cancelling text.
  if (!Cancelled())
    ProgressLabel()->setText(Text);
}

void TAppOpenProgressForm::SetPositionLabel(const QString& Text)
{
  if (!Cancelled())
    FPositionLabel->setText(Text);
}

void TAppOpenProgressForm::StepIt()
{
  QProgressBar* bar = ProgressBar();
  // A fresh or reset bar can hold a value below its minimum, so that is raised first: with range 0
  // to 5, -1 steps to 1, and 5 stays 5.
  if (bar->maximum() > bar->minimum())
    bar->setValue(qMin(bar->maximum(), qMax(bar->minimum(), bar->value()) + 1));
}

// Clicks on Cancel and a pending delayed show are handled inside this call, so the flag may have
// changed when it returns.
void TAppOpenProgressForm::ProcessMessages() { QCoreApplication::processEvents(); }

void TAppOpenProgressForm::SetCancellingTexts()
{
  TProgressForm::SetCancellingTexts();
  FPositionLabel->setText(OWN::CancellingText);
}

} // namespace Vantaro::Designtime
