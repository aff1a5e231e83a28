#pragma once

#include <QTimer>

#include <QEventLoop>

// Helpers of the tests that drive real pages in the browser engine: wait for
// a condition with the event loop running, and run a script in a page and
// wait for its result.

#include "designtime/shell/pagehost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <optional>

namespace Vantaro::Tests {

// Generous: the engine's first start takes a second or two, a busy machine
// more. A passing test never waits this long.
constexpr int PageTimeoutMs = 20000;

// Waits with the event loop running freely: the page scheme answers every
// request of a page on this thread, and a wait that sleeps between its
// rounds (QTest::qWaitFor) makes pages load many times slower.
inline bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = PageTimeoutMs)
{
  if (Condition())
    return true;
  QEventLoop Loop;
  QTimer Poll;
  QElapsedTimer Clock;
  Clock.start();
  QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
    if (Condition() || Clock.elapsed() > TimeoutMs)
      Loop.quit();
  });
  Poll.start(5);
  Loop.exec();
  return Condition();
}

// The result of Script in the form's current document; nullopt on timeout.
inline std::optional<QVariant> RunScript(Designtime::TBrowserForm& Form, const QString& Script,
                                         int TimeoutMs = PageTimeoutMs)
{
  bool done = false;
  QVariant result;
  Form.ExecuteScript(Script, [&done, &result](const QVariant& Value) {
    result = Value;
    done = true;
  });
  if (!WaitUntil([&done] { return done; }, TimeoutMs))
    return std::nullopt;
  return result;
}

// Polls Script until it gives true.
inline bool WaitForScript(Designtime::TBrowserForm& Form, const QString& Script, int TimeoutMs = PageTimeoutMs)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < TimeoutMs) {
    const std::optional<QVariant> value = RunScript(Form, Script, TimeoutMs);
    if (value && value->toBool())
      return true;
    QTest::qWait(20);
  }
  return false;
}

// The document of the form is loaded completely.
inline bool WaitForDocument(Designtime::TBrowserForm& Form, const QString& UrlEnd)
{
  return WaitUntil([&Form, &UrlEnd] {
           return Form.Browser() && Form.Browser()->url().toString().endsWith(UrlEnd) &&
                  !Form.Browser()->page()->isLoading();
         }) &&
         WaitForScript(Form, QStringLiteral("document.readyState === 'complete'"));
}

inline void WriteTextFile(const QString& Path, const QString& Text)
{
  QDir().mkpath(QFileInfo(Path).path());
  QFile file(Path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(Text.toUtf8());
}

} // namespace Vantaro::Tests
