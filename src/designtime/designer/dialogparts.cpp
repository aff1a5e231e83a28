/*
 * Builds child widgets for a dialog and hands them back without placing them, so the caller still
 * has to add them to its layout, while ownership stays with the parent passed in.
 */
#include "designtime/designer/dialogparts.h"

#include "designtime/widgets/helpservice.h"
#include "shared/i18nmodule.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace Vantaro::Designtime {

QLabel* TDialogParts::TipLabel(const QString& Text, QWidget* Parent)
{
  auto* Tip = new QLabel(Text, Parent);
  Tip->setObjectName(QStringLiteral("TipLabel"));
  Tip->setWordWrap(true);
  // A QLabel does not paint its own background by default, so without this the white Window colour
  // set below would not show.
  Tip->setAutoFillBackground(true);
  QPalette Palette = Tip->palette();
  Palette.setColor(QPalette::Window, Qt::white);
  Palette.setColor(QPalette::WindowText, Qt::black);
  Tip->setPalette(Palette);
  Tip->setMargin(8);
  return Tip;
}

QDialogButtonBox* TDialogParts::HelpOkCancel(QDialog* Dialog, const QString& HelpTopic, QPushButton** Ok)
{
  auto* Buttons = new QDialogButtonBox(Dialog);
  QPushButton* Help = Buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  QPushButton* OkButton = Buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  Buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  OkButton->setDefault(true);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, Dialog, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
  // The topic is captured by value because the click comes long after the caller's string may be
  // gone. Dialog is the context object, so the connection ends with it.
  QObject::connect(Help, &QPushButton::clicked, Dialog, [HelpTopic] { ShowProgramHelpTopic(HelpTopic); });
  if (Ok)
    *Ok = OkButton;
  return Buttons;
}

} // namespace Vantaro::Designtime
