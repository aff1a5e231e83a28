#pragma once

// Helpers of the tests that drive real pages in the browser engine: run a
// script in a page and wait for its result, wait for a document.

#include "designtime/widgets/pagehost.h"
#include "environment/environmenttesting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <optional>

namespace Vantaro::Tests {

// The result of Script in the form's current document; nullopt on timeout.
inline std::optional<QVariant> RunScript(Designtime::TBrowserForm& Form, const QString& Script,
                                         int TimeoutMs = WaitTimeoutMs)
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
inline bool WaitForScript(Designtime::TBrowserForm& Form, const QString& Script, int TimeoutMs = WaitTimeoutMs)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < TimeoutMs) {
    const std::optional<QVariant> value = RunScript(Form, Script, TimeoutMs);
    if (value && value->toBool())
      return true;
    WaitUntil([] { return false; }, 20);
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
