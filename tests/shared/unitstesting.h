#pragma once

// Support for the tests of the unit and control steps: a template whose
// app.js holds the unit placeholders inside plain declarations (so node can
// run it), projects with view files written in the tests, and node to parse
// and evaluate what the compiler wrote.

#include "compilertesting.h"
#include "support/hangguard.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <ostream>

// Test failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& Text, std::ostream* Stream)
{
  *Stream << '"' << Text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace Vantaro::Tests {

// The app script of the tests: strict, so escapes that strict code refuses
// fail too. The run-time's globals are stand-ins; the unit constants, the
// route table and the name lists are plain declarations a test can read.
inline const char* UnitsAppJs()
{
  return "\"use strict\";\n"
         "const KovComponents = {};\n"
         "//__APP_FRAMES__\n"
         "//__APP_VIEWS__\n"
         "//__APP_DIALOGS__\n"
         "const appFrames = {\n"
         "//__APP_FRAMES_NAMES\n"
         "};\n"
         "const appViews = {\n"
         "//__APP_VIEWS_NAMES\n"
         "};\n"
         "const appDialogs = {\n"
         "//__APP_DIALOGS_NAMES\n"
         "};\n"
         "const appRoutes = [\n"
         "//__APP_ROUTES__\n"
         "];\n";
}

// The user folder's template with the units app.js.
inline void WriteUnitsTemplate(const TTempHome& Home)
{
  WriteFakeTemplate(Home);
  WriteBytes(Home.UserFolder() + QStringLiteral("Template/www/app/scripts/app.js"), UnitsAppJs());
}

// A control node: Role, Name and box, then Extra (child elements).
inline QString ControlXml(int Role, const QString& Name, const QString& Extra = QString(), int Top = 10, int Left = 20,
                          int Width = 100, int Height = 40)
{
  return QStringLiteral("<Control Role=\"%1\"><Name>%2</Name><Top>%3</Top><Left>%4</Left><Width>%5</Width>"
                        "<Height>%6</Height>%7</Control>")
    .arg(Role)
    .arg(Name)
    .arg(Top)
    .arg(Left)
    .arg(Width)
    .arg(Height)
    .arg(Extra);
}

// <ProjectDir>/__project/views/<Name>.xml holding a View with Fields and the
// Controls.
inline void WriteView(const QString& ProjectDir, const QString& Name, const QString& Fields,
                      const QString& Controls = QString())
{
  WriteBytes(ProjectDir + QStringLiteral("/__project/views/") + Name + QStringLiteral(".xml"),
             (QStringLiteral("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vantaro><View><Name>") + Name +
              QStringLiteral("</Name>") + Fields + QStringLiteral("<Controls>") + Controls +
              QStringLiteral("</Controls></View></Vantaro>\r\n"))
               .toUtf8());
}

// The App element's lists of views, frames and dialogs.
inline QString UnitListsXml(const QStringList& Views, const QStringList& Frames = {}, const QStringList& Dialogs = {})
{
  QString Xml = QStringLiteral("<Views>");
  for (const QString& Name : Views)
    Xml += QStringLiteral("<View Name=\"%1\"/>").arg(Name);
  Xml += QStringLiteral("</Views><Frames>");
  for (const QString& Name : Frames)
    Xml += QStringLiteral("<Frame Name=\"%1\"/>").arg(Name);
  Xml += QStringLiteral("</Frames><Dialogs>");
  for (const QString& Name : Dialogs)
    Xml += QStringLiteral("<Dialog Name=\"%1\"/>").arg(Name);
  return Xml + QStringLiteral("</Dialogs>");
}

// A compiler text as the tests compare it: CR LF and lone CR as LF, without
// the byte-order mark.
inline QString Normalized(QString Text)
{
  Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

inline QString ReadNormalized(const QString& Path)
{
  return Normalized(ReadText(Path));
}

// ReadNormalized of a cache file's text (ReadCacheText).
inline QString ReadCacheNormalized(const QString& Path)
{
  return Normalized(ReadCacheText(Path));
}

// The template of the unit Name in a compiled app.js (normalised), without
// its backticks; empty when app.js declares no such unit.
inline QString UnitTemplate(const QString& AppJs, const QString& Name)
{
  const qsizetype Unit = AppJs.indexOf(QStringLiteral("const ") + Name + QStringLiteral(" = {"));
  if (Unit < 0)
    return QString();
  const qsizetype Start = AppJs.indexOf(QStringLiteral("template: `"), Unit) + 11;
  return AppJs.mid(Start, AppJs.indexOf(QLatin1Char('`'), Start) - Start);
}

// The random suffix of the names on a frame, made comparable.
inline QString WithoutRandomSuffixes(QString Text)
{
  static const QRegularExpression Suffix(QStringLiteral("-[a-z0-9]{10}\""));
  return Text.replace(Suffix, QStringLiteral("-RANDOM\""));
}

struct TNodeResult
{
  bool Ok = false;
  QString Output;
};

// Runs Script with node (a file of its own), returning what it printed, or
// the error it stopped with.
inline TNodeResult RunNode(const QString& Script)
{
  QTemporaryFile File(QDir::tempPath() + QStringLiteral("/vantaro-units-XXXXXX.js"));
  TNodeResult Result;
  if (!File.open()) {
    Result.Output = QStringLiteral("cannot create the script file");
    return Result;
  }
  File.write(Script.toUtf8());
  File.close();
  QProcess Node;
  Node.start(QStringLiteral("node"), {File.fileName()});
  if (!Node.waitForFinished(HangGuardMs)) {
    Result.Output = QStringLiteral("node did not finish");
    return Result;
  }
  Result.Ok = Node.exitStatus() == QProcess::NormalExit && Node.exitCode() == 0;
  Result.Output = QString::fromUtf8(Node.readAllStandardOutput()).trimmed();
  if (!Result.Ok)
    Result.Output += QString::fromUtf8(Node.readAllStandardError());
  return Result;
}

// The compiled app.js followed by Epilogue (code that prints what it checks).
inline TNodeResult RunAppJs(const QString& OutDir, const QString& Epilogue)
{
  return RunNode(ReadText(OutDir + QStringLiteral("www/app/scripts/app.js")) + QLatin1Char('\n') + Epilogue);
}

} // namespace Vantaro::Tests
