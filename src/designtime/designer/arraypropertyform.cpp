#include "designtime/designer/arraypropertyform.h"

#include "designtime/designer/dialogparts.h"
#include "designtime/widgets/formutils.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TArrayPropertyForm::TArrayPropertyForm(QWidget* Parent)
    : TRememberedDialog(
        [](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.ArrayPropertyForm; }, Parent)
{
  setObjectName(QStringLiteral("ArrayPropertyForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("Array editor")));
  setMinimumSize(354, 319);
  resize(466, 415);
  move(100, 100);

  auto* Caption = new QLabel(Shared::Translate(QStringLiteral("Array items")), this);
  QFont Bold = Caption->font();
  Bold.setBold(true);
  Caption->setFont(Bold);
  auto* Hint = new QLabel(Shared::Translate(QStringLiteral("One item per line")), this);
  QPalette Grey = Hint->palette();
  Grey.setColor(QPalette::WindowText, Qt::gray);
  Hint->setPalette(Grey);
  FArrayItemsMemo = new QPlainTextEdit(this);
  FArrayItemsMemo->setObjectName(QStringLiteral("ArrayItemsMemo"));
  FArrayItemsMemo->setAccessibleName(Caption->text());
  FArrayItemsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FArrayItemsMemo->setTabChangesFocus(true);
  Caption->setBuddy(FArrayItemsMemo);

  auto* Layout = new QVBoxLayout(this);
  auto* Top = new QHBoxLayout();
  Top->addWidget(Caption);
  Top->addStretch(1);
  Top->addWidget(Hint);
  Layout->addLayout(Top);
  Layout->addWidget(FArrayItemsMemo, 1);
  Layout->addWidget(TDialogParts::TipLabel(
    Shared::Translate(QStringLiteral("Establish the selected Array variable with one item per line in the above edit box.")),
    this));
  // Enter in the memo starts a new line; elsewhere it presses OK.
  Layout->addWidget(TDialogParts::HelpOkCancel(this, QStringLiteral("dialog-array-editor.html")));
  FArrayItemsMemo->setFocus();
}

void TArrayPropertyForm::SetArrayText(const QString& Value)
{
  QStringList Lines = Value.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  // The line break that ends the last item starts no item of its own.
  if (!Lines.isEmpty() && Lines.last().isEmpty())
    Lines.removeLast();
  FArrayItemsMemo->setPlainText(Lines.join(QLatin1Char('\n')));
}

QString TArrayPropertyForm::ArrayText() const
{
  QString Text;
  for (const QString& Line : TVclUtils::EditorText(FArrayItemsMemo).split(QLatin1Char('\n')))
    if (!Line.isEmpty())
      Text += Line + QStringLiteral("\r\n");
  return Text;
}

bool TArrayPropertyForm::Edit(QWidget* Parent, QString& Value)
{
  TArrayPropertyForm Form(Parent);
  Form.SetArrayText(Value);
  if (Form.exec() != QDialog::Accepted)
    return false;
  Value = Form.ArrayText();
  return true;
}

} // namespace Vantaro::Designtime
