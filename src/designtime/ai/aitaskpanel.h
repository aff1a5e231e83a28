#pragma once

#include "designtime/ai/aiclientholders.h"

#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace Vantaro::Designtime {

// The frame of the AI task program panels (code generation, chat): a top
// panel with a title, a hint, the provider list, the run button and the
// prompt box, over the body of the panel. The button and Ctrl+Return in the
// prompt box (while the action is enabled) trigger the action; the prompt
// box takes the focus at the first showing. Freeing the panel asks a run of
// its task to stop: a run blocks a handler of the panel further up the
// stack, which must not write into the panel once control gets back there.
class TAITaskDockForm : public QWidget
{
  Q_OBJECT

public:
  ~TAITaskDockForm() override;

  // 0 "magic" (idle), 1 "cross" (running).
  int ButtonImageIndex() const { return FButtonImageIndex; }

protected:
  // The texts and names of a panel; every object name starts with Name
  // ("CodeGenerationTopPanel", "AIToolCodeGenerationComboBox") but the
  // button's.
  struct TLook
  {
    const char* Name;
    const char* ButtonName;
    QString Title;
    QString Hint; // two lines
    QString ActionCaption;
    QString RunCaption;
  };

  TAITaskDockForm(TAITask Task, const TLook& Look, QWidget* Parent);

  // The button as idle (RunCaption) or running (Cancel).
  void SetButtonLook(bool Running);

  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  TAITask FTask;
  QString FRunCaption;
  QComboBox* FAIToolComboBox;
  QAction* FAction;
  QPushButton* FRunButton;
  QPlainTextEdit* FPromptMemo;
  QWidget* FTopPanel;
  // The row of the provider list and the button, for more tools after them.
  QHBoxLayout* FToolRow;
  // The body under the top panel.
  QWidget* FBottomPanel;
  QVBoxLayout* FBottomLayout;

private:
  int FButtonImageIndex = 0;
  bool FShownOnce = false;
};

} // namespace Vantaro::Designtime
