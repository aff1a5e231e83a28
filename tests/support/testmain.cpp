// Entry of every GoogleTest program: an application object (paths, text
// codecs and processes need one; the environment's tests need widgets) and a
// private HOME for the whole run, so a test that forgets its own TTempHome
// still cannot touch the real user folder.
#include <gtest/gtest.h>

#include "support/forkserver.h"
#include "support/temphome.h"

#ifdef VANTARO_TEST_GUI
#include <QApplication>
using TTestApplication = QApplication;

// What the environment must do before its application object exists (the
// browser engine's URL schemes). Weak: defined only when the test program
// links the part of the environment that needs it.
namespace Vantaro::Designtime {
void PrepareBeforeApplication() __attribute__((weak));
}
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
  Vantaro::Tests::ServeForksWhenAsked(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  Vantaro::Tests::TTempHome home;
#ifdef VANTARO_TEST_GUI
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // One renderer process for every page of a test: a page costs less than
  // a process of its own started for it. Without the sandbox the engine
  // needs no zygotes: the renderer is started directly, where two zygote
  // processes, each loading the whole engine, would be started first for a
  // test that opens one page.
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --renderer-process-limit=1 --no-zygote");
  if (Vantaro::Designtime::PrepareBeforeApplication)
    Vantaro::Designtime::PrepareBeforeApplication();
#endif
  TTestApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
