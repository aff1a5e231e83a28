#pragma once

// Support for the compiler tests: a small app template in the test's user
// folder, projects on disk, and a compile that records its events in order.

#include "shared/compilermodule.h"
#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

#include <gtest/gtest.h>

namespace Vantaro::Tests {

// The text of a file the compiler wrote, without its byte-order mark.
inline QString ReadText(const QString& Path)
{
  QByteArray Bytes = ReadBytes(Path);
  if (Bytes.startsWith("\xEF\xBB\xBF"))
    Bytes.remove(0, 3);
  return QString::fromUtf8(Bytes);
}

// The text of a cache file as the step that wrote it made it: after its
// byte-order mark and its first line, which names what it was made of.
inline QString ReadCacheText(const QString& Path)
{
  const QString Text = ReadText(Path);
  return Text.mid(Text.indexOf(QLatin1Char('\n')) + 1);
}

// The placeholders of the fake template's index.html and app.js: every one
// the compiler fills. Line breaks are LF and there is no byte-order mark, so
// the tests see the compiler's own conversion.
inline const char* FakeIndexHtml()
{
  return "<!DOCTYPE html>\n"
         "<html>\n"
         "<head>\n"
         "<meta name=\"theme-color\" content=\"THEME_COLOR\">\n"
         "<!-- USER_METATAGS -->\n"
         "<link rel=\"stylesheet\" href=\"app/styles/APP_THEME.css\">\n"
         "<link rel=\"stylesheet\" href=\"app/styles/APP_STYLE.css\">\n"
         "<!-- USER_STYLES -->\n"
         "<!-- PROGRESSIVE_WEBAPP -->\n"
         "</head>\n"
         "<body>\n"
         "<!-- DIALOGS -->\n"
         "<!-- BUILDER_JS -->\n"
         "<!-- USER_SCRIPTS -->\n"
         "</body>\n"
         "</html>\n";
}

inline const char* FakeAppJs()
{
  return "const app = {\n"
         "  data() {\n"
         "    return {\n"
         "//__APP_DATA__\n"
         "    };\n"
         "  },\n"
         "  methods: {\n"
         "//__APP_USER_FUNCTIONS__\n"
         "  },\n"
         "};\n";
}

// Writes the user's app template (Template/ in the user folder) and the
// user's themes folder with the default theme and its right-to-left sheet.
inline void WriteFakeTemplate(const TTempHome& Home)
{
  const QString T = Home.UserFolder() + QStringLiteral("Template/");
  WriteBytes(T + QStringLiteral("www/index.html"), FakeIndexHtml());
  WriteBytes(T + QStringLiteral("www/app/scripts/app.js"), FakeAppJs());
  WriteBytes(T + QStringLiteral("www/app/scripts/applangs.js"), "// The app's languages\n");
  WriteBytes(T + QStringLiteral("www/app/scripts/builder.min.js"), "/* release builder */\n");
  WriteBytes(T + QStringLiteral("www/app/scripts/builder.debug.min.js"), "/* debug builder */\n");
  WriteBytes(T + QStringLiteral("www/app/styles/fixed.css"), "/* fixed */\n");
  WriteBytes(T + QStringLiteral("www/app/styles/scaled.css"), "/* scaled */\n");
  WriteBytes(T + QStringLiteral("www/app/styles/shared.css"), "/* shared */\n");
  QDir().mkpath(T + QStringLiteral("www/app/images"));
  QDir().mkpath(T + QStringLiteral("www/app/files"));
  WriteBytes(T + QStringLiteral("ReadMe.txt"), "Template read-me\n");

  const QString Themes = Home.UserFolder() + QStringLiteral("Themes/");
  WriteBytes(Themes + QStringLiteral("default.css"), "body { color: black; }\n");
  WriteBytes(Themes + QStringLiteral("default.rtl.css"), "body { direction: rtl; }\n");
}

// A project file <Dir>/<Name>.kov whose App element holds AppXml, with an
// empty __project/views/ folder beside it. Returns the project file path.
inline QString WriteProject(const QString& Dir, const QString& AppXml, const QString& Name = QStringLiteral("TestApp"))
{
  QDir().mkpath(Dir + QStringLiteral("/__project/views"));
  const QString Path = Dir + QLatin1Char('/') + Name + QStringLiteral(".kov");
  WriteBytes(Path, QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vantaro>\r\n  <App>\r\n") +
                       AppXml.toUtf8() + QByteArray("\r\n  </App>\r\n</Vantaro>\r\n"));
  return Path;
}

// What one compile reported, in order.
struct TCompileRecord
{
  bool Success = false;
  bool Cancelled = false;
  QStringList Statuses;
  QStringList Details;
  QStringList Errors;
  // Every event in order, as "status: ", "detail: " or "error: " + text.
  QStringList Events;

  bool HasStatus(const QString& Text) const { return Statuses.contains(Text); }
  int IndexOfEvent(const QString& Event) const { return int(Events.indexOf(Event)); }
};

// Runs one compile. CancelAt: a status (or detail) text at which the handler
// sets Cancel. Configure: sets flags on the module before the run. AtStatus:
// called with every status as the compile reports it, for a test that acts
// at a known point of the run (on one thread, a unit's statuses come as it
// is compiled).
inline TCompileRecord Compile(const QString& AppFilePath, const QString& OutputDir,
                              const std::function<void(Shared::TCompilerModule&)>& Configure = {},
                              const QString& CancelAt = QString(),
                              const std::function<void(const QString& Status)>& AtStatus = {})
{
  TCompileRecord Record;
  Shared::TCompilerModule Compiler;
  if (Configure)
    Configure(Compiler);
  Compiler.OnCompilerStatus = [&](Shared::TCompilerModule*, const QString& Msg, bool& Cancel) {
    Record.Statuses.append(Msg);
    Record.Events.append(QStringLiteral("status: ") + Msg);
    if (AtStatus)
      AtStatus(Msg);
    if (!CancelAt.isEmpty() && Msg == CancelAt)
      Cancel = true;
  };
  Compiler.OnCompilerStatusEx = [&](Shared::TCompilerModule*, const QString& Msg, bool& Cancel) {
    Record.Details.append(Msg);
    Record.Events.append(QStringLiteral("detail: ") + Msg);
    if (!CancelAt.isEmpty() && Msg == CancelAt)
      Cancel = true;
  };
  Compiler.OnCompilerError = [&](Shared::TCompilerModule*, const QString& Msg) {
    Record.Errors.append(Msg);
    Record.Events.append(QStringLiteral("error: ") + Msg);
  };
  Compiler.CompileFromFile(AppFilePath, OutputDir);
  Record.Success = Compiler.Success();
  Record.Cancelled = Compiler.Cancelled();
  return Record;
}

// The compiler's words for pictures it did not need to make again.
inline const QString SkippingSplash = QStringLiteral("Skipping unmodified app splash screens");
inline const QString SkippingDarkSplash = QStringLiteral("Skipping unmodified app dark splash screens");
inline const QString SkippingIcon = QStringLiteral("Skipping unmodified app icon to be processed.");

// A square PNG picture of one colour, Side pixels wide. Quality 100 stores
// it without compression: every colour then has as many bytes.
inline QByteArray PngOf(QColor Colour, int Side = 32, int Quality = -1)
{
  QImage Picture(Side, Side, QImage::Format_ARGB32);
  Picture.fill(Colour);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Picture.save(&Buffer, "PNG", Quality);
  return Bytes;
}

} // namespace Vantaro::Tests
