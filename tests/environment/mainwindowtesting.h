#pragma once

// The fixture of the tests that drive the main window's commands: a shown
// main window, closed at the end without questions (its apps are marked
// unmodified first).

#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/mainwindow.h"
#include "environment/environmenttesting.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

namespace Vantaro::Tests {

class TMainWindowTest : public TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    StartWindow();
  }

  void TearDown() override
  {
    if (Window && Window->isVisible()) {
      if (Designtime::AppsModule)
        for (Designtime::TAppModule* app : Designtime::AppsModule->AppsList())
          app->SetIsModified(false);
      Window->close();
    }
    Window.reset();
    TEnvironmentTest::TearDown();
  }

  // Creates and shows the window (a fixture that sets settings first calls
  // it from its own SetUp).
  void StartWindow()
  {
    Window = std::make_unique<Designtime::TVtIdeMainForm>();
    ASSERT_TRUE(Window->Created());
    Window->show();
    QCoreApplication::processEvents();
  }

  // Runs a command of the main window as the user would: only when enabled.
  bool Trigger(const char* ActionName)
  {
    Window->UpdateActions();
    QAction* action = Window->Action(QLatin1String(ActionName));
    if (!action || !action->isEnabled())
      return false;
    action->trigger();
    return true;
  }

  // The menu item of the command ActionName, clicked in its menu of the
  // menu bar; the menu closes again when the item did nothing.
  void ClickMenuItem(const char* ActionName)
  {
    QAction* item = Window->Action(QLatin1String(ActionName));
    ASSERT_NE(item, nullptr);
    QMenuBar* bar = Window->menuBar();
    for (QAction* top : bar->actions()) {
      QMenu* menu = top->menu();
      if (!menu || !menu->actions().contains(item))
        continue;
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
      ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      if (menu->isVisible())
        menu->close();
      return;
    }
    FAIL() << "no menu holds " << ActionName;
  }

  std::unique_ptr<Designtime::TVtIdeMainForm> Window;
};

} // namespace Vantaro::Tests
