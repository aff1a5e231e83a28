#include "designtime/ai/aitaskpanel.h"

#include "shared/i18nmodule.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TAITaskDockForm::TAITaskDockForm(TAITask Task, const TLook& Look, QWidget* Parent)
    : QWidget(Parent), FTask(Task), FRunCaption(Look.RunCaption)
{
  const QString name = QLatin1String(Look.Name);
  FTopPanel = new QWidget(this);
  FTopPanel->setObjectName(name + QStringLiteral("TopPanel"));
  FTopPanel->setFixedHeight(177);
  auto* title = new QLabel(Look.Title, FTopPanel);
  title->setObjectName(name + QStringLiteral("Label"));
  QFont titleFont = title->font();
  titleFont.setPixelSize(19);
  title->setFont(titleFont);
  auto* hint = new QLabel(Look.Hint, FTopPanel);
  hint->setObjectName(name + QStringLiteral("PromptLabel"));

  FAIToolComboBox = CreateAIToolComboBox(FTopPanel, Task, QStringLiteral("AITool") + name + QStringLiteral("ComboBox"));

  FAction = new QAction(Look.ActionCaption, this);
  FAction->setObjectName(name + QStringLiteral("Action"));

  FRunButton = new QPushButton(FTopPanel);
  FRunButton->setObjectName(QLatin1String(Look.ButtonName));
  connect(FRunButton, &QPushButton::clicked, FAction, &QAction::trigger);
  SetButtonLook(false);

  FPromptMemo = new QPlainTextEdit(FTopPanel);
  FPromptMemo->setObjectName(name + QStringLiteral("PromptMemo"));
  FPromptMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FPromptMemo->installEventFilter(this);

  auto* topLayout = new QVBoxLayout(FTopPanel);
  topLayout->addWidget(title);
  topLayout->addWidget(hint);
  FToolRow = new QHBoxLayout();
  FToolRow->addWidget(FAIToolComboBox, 1);
  FToolRow->addWidget(FRunButton);
  topLayout->addLayout(FToolRow);
  topLayout->addWidget(FPromptMemo, 1);

  FBottomPanel = new QWidget(this);
  FBottomPanel->setObjectName(name + QStringLiteral("BottomPanel"));
  FBottomLayout = new QVBoxLayout(FBottomPanel);
  FBottomLayout->setContentsMargins(10, 0, 10, 10);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTopPanel);
  layout->addWidget(FBottomPanel, 1);
  setFocusProxy(FPromptMemo);
}

TAITaskDockForm::~TAITaskDockForm()
{
  if (OllamaAITools && OllamaAITools->TaskIsRunning(FTask))
    OllamaAITools->Cancel(FTask);
  if (OpenAITools && OpenAITools->TaskIsRunning(FTask))
    OpenAITools->Cancel(FTask);
}

void TAITaskDockForm::SetButtonLook(bool Running)
{
  FButtonImageIndex = Running ? 1 : 0;
  FRunButton->setText(Running ? Shared::Translate(QStringLiteral("Cancel")) : FRunCaption);
  FRunButton->setIcon(style()->standardIcon(Running ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
}

void TAITaskDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  if (!FShownOnce) {
    FShownOnce = true;
    FPromptMemo->setFocus();
  }
}

bool TAITaskDockForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FPromptMemo && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier) &&
        FAction->isEnabled()) {
      FAction->trigger();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

} // namespace Vantaro::Designtime
