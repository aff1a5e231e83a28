/*
 * Lets the user choose one name from a list in a modal dialog. Pick is the whole path: it builds
 * the form on the stack, fills the list, runs it and copies the choice out. The list's selection
 * is the only state, and both the OK button and the result are derived from it. The names have to
 * be set before the dialog runs, as the constructor leaves the list empty.
 */
#include "designtime/designer/frameviewform.h"

#include "designtime/widgets/helpservice.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TFrameViewForm::TFrameViewForm(QWidget* Parent)
    : TRememberedDialog([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.FrameViewForm; },
                        Parent)
{
  setObjectName(QStringLiteral("FrameViewForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("Frame picker")));
  setMinimumSize(400, 330);
  resize(462, 432);
  move(100, 100);

  auto* caption = new QLabel(Shared::Translate(QStringLiteral("Frames")), this);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);

  FFramesNamesListBox = new QListWidget(this);
  FFramesNamesListBox->setObjectName(QStringLiteral("FramesNamesListBox"));
  // The caption is a separate label, so its text is repeated here for screen readers, which would
  // otherwise meet an unnamed list.
  FFramesNamesListBox->setAccessibleName(caption->text());
  caption->setBuddy(FFramesNamesListBox);

  auto* tip = new QLabel(Shared::Translate(QStringLiteral("Select one of the available app frames to be associated or shown in "
                                                  "the Frame control that you are inserting or editing.")),
                         this);
  tip->setWordWrap(true);
  tip->setAutoFillBackground(true);
  QPalette tipPalette = tip->palette();
  tipPalette.setColor(QPalette::Window, Qt::white);
  tipPalette.setColor(QPalette::WindowText, Qt::black);
  tip->setPalette(tipPalette);
  tip->setMargin(8);

  auto* buttons = new QDialogButtonBox(this);
  auto* help = buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  FOkButton = buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  FOkButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowProgramHelpTopic(QStringLiteral("app-frame.html")); });

  connect(FFramesNamesListBox, &QListWidget::itemSelectionChanged, this, &TFrameViewForm::UpdateOkButton);
  // A double click accepts directly without going through the OK button. The clicked item is
  // selected by then, so SelectedFrameName has a value to return.
  connect(FFramesNamesListBox, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(FFramesNamesListBox, 1);
  layout->addWidget(tip);
  layout->addWidget(buttons);
  // The list is still empty here, so OK starts disabled until SetFrameNames selects a row.
  UpdateOkButton();
}

void TFrameViewForm::SetFrameNames(const QStringList& Names)
{
  FFramesNamesListBox->clear();
  FFramesNamesListBox->addItems(Names);
  if (FFramesNamesListBox->count() > 0)
    FFramesNamesListBox->setCurrentRow(0);
  // Called directly as well as through the selection signal, so the button is right even when
  // Names is empty and no row gets selected.
  UpdateOkButton();
}

QString TFrameViewForm::SelectedFrameName() const
{
  const QList<QListWidgetItem*> selected = FFramesNamesListBox->selectedItems();
  return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

void TFrameViewForm::UpdateOkButton() { FOkButton->setEnabled(!FFramesNamesListBox->selectedItems().isEmpty()); }

// FrameName is written only on success; after Cancel the caller's string is unchanged.
bool TFrameViewForm::Pick(QWidget* Parent, const QStringList& FrameNames, QString& FrameName)
{
  TFrameViewForm form(Parent);
  form.SetFrameNames(FrameNames);
  // The form has only been hidden when exec returns, so its list can still be read. An accepted
  // dialog without a name counts as no choice.
  if (form.exec() != QDialog::Accepted || form.SelectedFrameName().isEmpty())
    return false;
  FrameName = form.SelectedFrameName();
  return true;
}

} // namespace Vantaro::Designtime
