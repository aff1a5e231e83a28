// The debugger panel over a real preview server on a free port: the framed
// preview, its history, zoom, the developer console and the frame's resizing.
#include "designtime/panels/debuggerpanel.h"
#include "designtime/widgets/pagehost.h"
#include "designtime/shell/previewserver.h"
#include "shared/programconfig.h"
#include "environment/pagetesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <memory>

namespace {
namespace OWN {

using Vantaro::Designtime::TAppDebuggerDockForm;
using Vantaro::Designtime::TBrowserForm;
using Vantaro::Designtime::TPreviewServer;
using Vantaro::Designtime::TResizablePanel;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::TProgramConfig;
using namespace Vantaro::Tests;

// Serves a two-page site from a temporary directory and points the global ProgramConfig at that
// server, so a panel built in a test finds its preview through the configured port. Each test gets
// a fresh server and a fresh ProgramConfig. Within one test the panels share that configuration,
// which is how a zoom factor or console setting passes from one panel to the next.
class TDebuggerPanelTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FWww.isValid());
    // The page's parts are test data: the solid red background gives the centre pixel a known
    // colour, and scripts look up the ids title and away.
    WriteTextFile(FWww.path() + QStringLiteral("/index.html"),
                  QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Index</title>"
                                 "<style>html,body{margin:0;height:100%;background:#ff0000}</style></head>"
                                 "<body><h1 id=\"title\">App index</h1><a id=\"next\" href=\"page2.html\">Next</a>"
                                 "<a id=\"away\" href=\"https://example.org/docs\">Docs</a></body></html>"));
    WriteTextFile(FWww.path() + QStringLiteral("/page2.html"),
                  QStringLiteral("<!doctype html><html><head><title>Page two</title></head>"
                                 "<body style=\"background:#0000ff\">Second view</body></html>"));
    QString error;
    // Port 0 leaves the choice of port to the system, so the server has to be started before
    // Server.Port() is copied into the configuration below.
    ASSERT_TRUE(Server.Start(FWww.path(), 0, error)) << error.toStdString();
    ProgramConfig = new TProgramConfig(QStringList());
    ProgramConfig->Debugger.ServerPort = Server.Port();
    ProgramConfig->Debugger.ZoomFactor = 1.0;
    ProgramConfig->Debugger.OpenDevToolsWhenRun = false;
  }

  void TearDown() override
  {
    // The server stops before its directory goes: FWww is declared after Server, so it is
    // destroyed first and removes the files. Panels are locals of the test bodies and are already
    // gone when ProgramConfig is deleted.
    Server.Stop();
    delete ProgramConfig;
    ProgramConfig = nullptr;
  }

  // A shown panel whose preview shows the index page.
  std::unique_ptr<TAppDebuggerDockForm> RunningPanel()
  {
    auto panel = std::make_unique<TAppDebuggerDockForm>();
    panel->resize(420, 520);
    panel->show();
    panel->UpdateBrowserSize(320, 480);
    panel->NavigateToAppIndex();
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed wait is
    // recorded and the caller still gets the panel.
    EXPECT_TRUE(WaitForDocument(*panel->BrowserForm(), QStringLiteral("/")));
    return panel;
  }

  static QString Url(TAppDebuggerDockForm& Panel) { return Panel.BrowserForm()->Browser()->url().toString(); }

  TPreviewServer Server;

private:
  QTemporaryDir FWww;
};

TEST_F(TDebuggerPanelTest, ShowsThePreviewInAFrameAtTheAppSize)
{
  std::unique_ptr<TAppDebuggerDockForm> panel = RunningPanel();
  TBrowserForm* form = panel->BrowserForm();
  EXPECT_EQ(Url(*panel), Server.Url() + QLatin1Char('/'));
  EXPECT_TRUE(Server.RequestServed());
  EXPECT_EQ(RunScript(*form, QStringLiteral("document.getElementById('title').textContent"))->toString(),
            QStringLiteral("App index"));

  // A 320 x 480 app: a 440 x 660 frame at (4, 4), the page itself at the
  // app's size, and a scroll box that scrolls over the frame.
  EXPECT_EQ(panel->BrowserPanel()->geometry(), QRect(4, 4, 440, 660));
  EXPECT_EQ(form->size(), QSize(320, 480));
  // The panel is only 520 high while the frame ends at 4 + 660 = 664, so there must be something
  // to scroll.
  EXPECT_GT(panel->PanelBrowserScrollBox()->verticalScrollBar()->maximum(), 0);

  // The picture of the preview is the page, not an empty widget.
  QImage shot;
  // Painting can lag behind the loaded document, so the grab is repeated until the centre is red.
  // The last picture is kept outside the lambda for the failure message.
  const bool painted = WaitUntil([&] {
    shot = form->Browser()->grab().toImage();
    return !shot.isNull() && shot.pixelColor(shot.width() / 2, shot.height() / 2) == QColor(255, 0, 0);
  });
  EXPECT_TRUE(painted) << "centre pixel " << shot.pixelColor(shot.width() / 2, shot.height() / 2).name().toStdString();
}

TEST_F(TDebuggerPanelTest, BackForwardIndexAndForeignLinks)
{
  std::unique_ptr<TAppDebuggerDockForm> panel = RunningPanel();
  TBrowserForm* form = panel->BrowserForm();
  QList<QUrl> openedOutside;
  QList<QUrl> refused;
  // Records the address and sets Handled, so the test can compare what was to be opened outside
  // with what the engine was refused.
  form->OnOpenExternal = [&openedOutside](TBrowserForm*, const QUrl& Url, bool& Handled) {
    openedOutside.append(Url);
    Handled = true;
  };
  form->OnNavigationRefused = [&refused](TBrowserForm*, const QUrl& Url) { refused.append(Url); };
  const QString index = Server.Url() + QLatin1Char('/');
  const QString second = Server.Url() + QStringLiteral("/page2.html");
  EXPECT_FALSE(panel->GoBackAction()->isEnabled());
  EXPECT_FALSE(panel->GoForwardAction()->isEnabled());

  // Opened as the user would (a script's click counts as no user action, and
  // the engine's back then skips the entry before it).
  form->Navigate(second);
  ASSERT_TRUE(WaitForDocument(*form, QStringLiteral("/page2.html")));
  // The enabled state of the history actions can follow the document with a delay, so it is waited
  // for instead of read once.
  EXPECT_TRUE(WaitUntil([&] { return panel->GoBackAction()->isEnabled(); }));
  EXPECT_FALSE(panel->GoForwardAction()->isEnabled());

  panel->GoBackAction()->trigger();
  ASSERT_TRUE(WaitUntil([&] { return Url(*panel) == index; }));
  EXPECT_TRUE(WaitUntil([&] { return panel->GoForwardAction()->isEnabled(); }));

  panel->GoForwardAction()->trigger();
  ASSERT_TRUE(WaitUntil([&] { return Url(*panel) == second; }));

  panel->GoHomeAction()->trigger();
  ASSERT_TRUE(WaitForDocument(*form, QStringLiteral("/")));
  EXPECT_EQ(Url(*panel), index);
  // The forward step had reached the newest entry, and going home is a new navigation, so nothing
  // may lie ahead.
  EXPECT_TRUE(WaitUntil([&] { return !panel->GoForwardAction()->isEnabled(); }));

  // A link of the app to another site opens in the system browser; the
  // preview stays where it is.
  ASSERT_TRUE(RunScript(*form, QStringLiteral("document.getElementById('away').click(); true")));
  ASSERT_TRUE(WaitUntil([&] { return !openedOutside.isEmpty(); }));
  EXPECT_EQ(openedOutside, QList<QUrl>{QUrl(QStringLiteral("https://example.org/docs"))});
  // Opened outside in the same answer that refused the engine the link.
  EXPECT_EQ(refused, openedOutside);
  EXPECT_EQ(Url(*panel), index);

  // The preview ends: the browser shows an empty page.
  panel->NavigateToBlank();
  EXPECT_TRUE(WaitUntil([&] { return Url(*panel) == QStringLiteral("about:blank"); }));
}

TEST_F(TDebuggerPanelTest, ZoomStaysWithinTheEngineRangeAndIsStored)
{
  // Before any preview the actions work on the stored factor.
  auto idle = std::make_unique<TAppDebuggerDockForm>();
  // Three steps of 0.1 from the fixture's 1.0 give 1.3, written to ProgramConfig although no page
  // is loaded.
  for (int i = 0; i < 3; ++i)
    idle->ZoomInAction()->trigger();
  EXPECT_DOUBLE_EQ(ProgramConfig->Debugger.ZoomFactor, 1.3);
  // With this panel gone, only ProgramConfig can carry the 1.3 over.
  idle.reset();

  // The next preview starts at it.
  std::unique_ptr<TAppDebuggerDockForm> panel = RunningPanel();
  QWebEngineView* browser = panel->BrowserForm()->Browser();
  // This comparison is exact, unlike the EXPECT_DOUBLE_EQ checks: a factor off in its last bit
  // would not end the wait.
  EXPECT_TRUE(WaitUntil([&] { return panel->ZoomFactor() == 1.3; })) << browser->zoomFactor();

  panel->ZoomResetAction()->trigger();
  EXPECT_DOUBLE_EQ(panel->ZoomFactor(), 1.0);
  EXPECT_DOUBLE_EQ(ProgramConfig->Debugger.ZoomFactor, 1.0);

  // Twenty steps of 0.1 down from 1.0 would pass zero, so the factor must stop at the minimum, in
  // the panel and in the configuration alike.
  for (int i = 0; i < 20; ++i)
    panel->ZoomOutAction()->trigger();
  EXPECT_DOUBLE_EQ(panel->ZoomFactor(), TAppDebuggerDockForm::MinZoomFactor);
  EXPECT_DOUBLE_EQ(ProgramConfig->Debugger.ZoomFactor, TAppDebuggerDockForm::MinZoomFactor);

  // Sixty steps add up to 6.0, enough to run into the upper bound from the minimum.
  for (int i = 0; i < 60; ++i)
    panel->ZoomInAction()->trigger();
  EXPECT_DOUBLE_EQ(panel->ZoomFactor(), TAppDebuggerDockForm::MaxZoomFactor);
  EXPECT_DOUBLE_EQ(ProgramConfig->Debugger.ZoomFactor, TAppDebuggerDockForm::MaxZoomFactor);

  // A stored factor out of range (an edited settings file) is bounded too.
  panel->ZoomResetAction()->trigger();
  // Written past the zoom actions, so the bound has to be applied when going home takes up the
  // stored factor. The reset just before matters: the panel would otherwise still be at the
  // maximum and the wait would prove nothing.
  ProgramConfig->Debugger.ZoomFactor = 40.0;
  panel->GoHomeAction()->trigger();
  EXPECT_TRUE(WaitUntil([&] { return panel->ZoomFactor() == TAppDebuggerDockForm::MaxZoomFactor; }))
      << browser->zoomFactor();
}

TEST_F(TDebuggerPanelTest, DeveloperConsoleOpensOnRequestAndWhenRunAsksForIt)
{
  auto idle = std::make_unique<TAppDebuggerDockForm>();
  idle->DevConsoleAction()->trigger();
  // With no preview running, the action creates no console view.
  EXPECT_EQ(idle->BrowserForm()->DevToolsView(), nullptr);
  idle.reset();

  std::unique_ptr<TAppDebuggerDockForm> panel = RunningPanel();
  EXPECT_EQ(panel->BrowserForm()->DevToolsView(), nullptr);
  panel->DevConsoleAction()->trigger();
  QWebEngineView* tools = panel->BrowserForm()->DevToolsView();
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->isVisible());
  // The view exists as soon as the action returns, but its devtools address may arrive later.
  EXPECT_TRUE(WaitUntil([tools] { return tools->url().scheme() == QStringLiteral("devtools"); }))
      << tools->url().toString().toStdString();
  panel.reset();

  // Set before the new panel navigates, since this time no action is triggered to open the
  // console.
  ProgramConfig->Debugger.OpenDevToolsWhenRun = true;
  panel = RunningPanel();
  EXPECT_TRUE(WaitUntil([&] { return panel->BrowserForm()->DevToolsView() != nullptr; }));
}

// Needs no fixture: the panel is never navigated, so neither a server nor a page is involved.
TEST(TResizablePanelTest, DraggingTheCornerResizesTheFrameAndTheScrollArea)
{
  TAppDebuggerDockForm panel;
  panel.resize(300, 300);
  panel.show();
  panel.UpdateBrowserSize(200, 300);
  TResizablePanel* frame = panel.BrowserPanel();
  // The frame adds 120 to the app's width and 180 to its height: 200 x 300 becomes 320 x 480, just
  // as 320 x 480 becomes 440 x 660.
  ASSERT_EQ(frame->size(), QSize(320, 480));

  // Two pixels inside the bottom right corner, here (318, 478), so the press lands on the frame's
  // resize area.
  const QPoint corner(frame->width() - 2, frame->height() - 2);
  const QPoint globalCorner = frame->mapToGlobal(corner);
  QMouseEvent press(QEvent::MouseButtonPress, corner, globalCorner, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &press);
  // A move changes no button, hence NoButton, while the held left button is passed as the state
  // that makes it a drag.
  QMouseEvent move(QEvent::MouseMove, corner + QPoint(50, 70), globalCorner + QPoint(50, 70), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, corner + QPoint(50, 70), globalCorner + QPoint(50, 70),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &release);

  // The drag of (50, 70) is added to the frame: 320 + 50 and 480 + 70.
  EXPECT_EQ(frame->size(), QSize(370, 550));
  // The scrolled content grows along and keeps a margin of 4 on every side, giving 378 x 558.
  EXPECT_EQ(panel.PanelBrowserScrollBox()->widget()->size(), QSize(4 + 370 + 4, 4 + 550 + 4));

  // Dragging inside the device's face moves nothing.
  const QPoint inside(frame->width() / 2, 20);
  QMouseEvent pressInside(QEvent::MouseButtonPress, inside, frame->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &pressInside);
  QMouseEvent moveInside(QEvent::MouseMove, inside + QPoint(40, 40), frame->mapToGlobal(inside + QPoint(40, 40)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &moveInside);
  EXPECT_EQ(frame->size(), QSize(370, 550));
}

} // namespace OWN
} // namespace
