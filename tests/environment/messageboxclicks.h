#pragma once

// The program's own message box answered as a person would: each box that
// shows is read, and the button whose caption is the next answer is
// clicked (Escape when none is left). OnShown, when set, runs while the box
// is on screen, before it is answered (another program at work meanwhile). Installed for the life of the
// object; afterwards a scripted box answering the default button stands in
// again, so a later question never waits for a click. Dialog, the fixture's
// pointer to its scripted box, follows: null while the real box is in, the
// new scripted one afterwards.

#include "designtime/widgets/messagedialog.h"
#include "environment/environmenttesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace Vantaro::Tests {

class TMessageBoxClicks
{
public:
  TMessageBoxClicks(TScriptedMessageDialog*& Dialog, QStringList Answers)
      : FDialog(Dialog), FAnswers(std::move(Answers))
  {
    Shared::I18nModule->SetMessageDlg(std::make_unique<Designtime::TWidgetMessageDialog>());
    FDialog = nullptr;
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || FHandled.contains(box))
        return;
      FHandled.append(box);
      Texts.append(box->text());
      if (OnShown)
        OnShown(box->text());
      const QString answer = FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
      for (QAbstractButton* button : box->buttons())
        if (!answer.isEmpty() && button->text().remove(QLatin1Char('&')) == answer) {
          QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
      QTest::keyClick(box, Qt::Key_Escape);
    });
    FTimer.start(20);
  }
  ~TMessageBoxClicks()
  {
    FTimer.stop();
    if (Shared::I18nModule) {
      auto scripted = std::make_unique<TScriptedMessageDialog>();
      FDialog = scripted.get();
      Shared::I18nModule->SetMessageDlg(std::move(scripted));
    }
  }
  TMessageBoxClicks(const TMessageBoxClicks&) = delete;
  TMessageBoxClicks& operator=(const TMessageBoxClicks&) = delete;

  // The texts of the boxes shown, in order.
  QStringList Texts;
  std::function<void(const QString& Text)> OnShown;

private:
  TScriptedMessageDialog*& FDialog;
  QStringList FAnswers;
  QList<QPointer<QMessageBox>> FHandled;
  QTimer FTimer;
};

} // namespace Vantaro::Tests
