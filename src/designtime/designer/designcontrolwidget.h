#pragma once

#include <QWidget>

#include <memory>

namespace Vantaro::Designtime {

class TControlBase;

// One control of a view on the design surface: a child widget of the
// design panel, or of its container's widget, at the control's stored
// position and size, painting the look the control computes. Its accessible
// name is the control's name, its description the kind of control, so
// assistive technology (and tests) find it as a person sees it.
//
// The widget takes no input: the surface's selection tool lies on top and
// owns the mouse and the keyboard.
class TDesignControlWidget : public QWidget
{
  Q_OBJECT

public:
  TDesignControlWidget(TControlBase* Control, QWidget* Parent);
  ~TDesignControlWidget() override;

  TControlBase* Control() const { return FControl; }
  // Takes the control's name, position and size again.
  void SyncFromControl();

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TControlBase* FControl;
  std::weak_ptr<void> FAlive; // the control may be freed before its widget

};

} // namespace Vantaro::Designtime
