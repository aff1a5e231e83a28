#include "designtime/widgets/pageschemehandler.h"

#include "shared/programpaths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

const QString ProgramHost = QStringLiteral("program");
const QString PluginsHost = QStringLiteral("plugins");

QString WithoutTrailingSlash(const QString& Path)
{
  QString result = QDir::cleanPath(Path);
  while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
    result.chop(1);
  return result;
}

// The part of Path below Root ("a/b.html"), or empty when Path is not below it.
QString RelativeBelow(const QString& Root, const QString& Path)
{
  const QString prefix = WithoutTrailingSlash(Root) + QLatin1Char('/');
  if (!Path.startsWith(prefix))
    return QString();
  return Path.mid(prefix.size());
}

QUrl MakeUrl(const QString& Host, const QString& RelativePath)
{
  QUrl url;
  url.setScheme(QString::fromLatin1(TPageSchemeHandler::SchemeName()));
  url.setHost(Host);
  url.setPath(QLatin1Char('/') + RelativePath);
  return url;
}

// Host and relative path of an absolute, cleaned file path; false when it
// lies outside every page folder.
bool MapFilePath(const QString& AbsolutePath, QString& Host, QString& Relative)
{
  const QString program = RelativeBelow(Shared::TProgramPaths::GetProgramFolder(), AbsolutePath);
  if (!program.isEmpty() && TPageSchemeHandler::ProgramPageFolders().contains(program.section(QLatin1Char('/'), 0, 0)) &&
      program.contains(QLatin1Char('/'))) {
    Host = ProgramHost;
    Relative = program;
    return true;
  }
  const QString plugin = RelativeBelow(Shared::TProgramPaths::GetUserPluginsDirPath(), AbsolutePath);
  if (!plugin.isEmpty()) {
    Host = PluginsHost;
    Relative = plugin;
    return true;
  }
  return false;
}

} // namespace OWN
} // namespace

TPageSchemeHandler::TPageSchemeHandler(QObject* Parent)
  : QWebEngineUrlSchemeHandler(Parent)
{
}

QByteArray TPageSchemeHandler::SchemeName() { return QByteArrayLiteral("vantaro"); }

void TPageSchemeHandler::RegisterScheme()
{
  // The engine reads its scheme table once, when the application object is
  // made; a later registration would only print a warning.
  if (QCoreApplication::instance() || SchemeRegistered())
    return;
  QWebEngineUrlScheme scheme(SchemeName());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure, or the pages lose the clipboard API and crypto.subtle. Not a
  // "local" scheme: that would also forbid history.pushState in the pages;
  // web pages are kept out by the initiator test of requestStarted instead.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

bool TPageSchemeHandler::SchemeRegistered()
{
  return QWebEngineUrlScheme::schemeByName(SchemeName()).name() == SchemeName();
}

void TPageSchemeHandler::InstallInto(QWebEngineProfile* Profile)
{
  if (Profile && !Profile->urlSchemeHandler(SchemeName()))
    Profile->installUrlSchemeHandler(SchemeName(), new TPageSchemeHandler(Profile));
}

QStringList TPageSchemeHandler::ProgramPageFolders()
{
  return {QStringLiteral("Editor"), QStringLiteral("Help"),  QStringLiteral("Welcome"),
          QStringLiteral("About"),  QStringLiteral("Icons"), QStringLiteral("AITools")};
}

QUrl TPageSchemeHandler::UrlFromFilePath(const QString& FilePath)
{
  if (FilePath.isEmpty())
    return QUrl();
  const QFileInfo info(FilePath);
  QString host;
  QString relative;
  if (OWN::MapFilePath(QDir::cleanPath(info.absoluteFilePath()), host, relative))
    return OWN::MakeUrl(host, relative);
  // The same file reached through a symbolic link to the program folder.
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty()) {
    const QString programCanonical = QFileInfo(Shared::TProgramPaths::GetProgramFolder()).canonicalFilePath();
    const QString relativeToProgram = OWN::RelativeBelow(programCanonical, canonical);
    if (!programCanonical.isEmpty() && !relativeToProgram.isEmpty() &&
        OWN::MapFilePath(Shared::TProgramPaths::GetProgramFolder() + relativeToProgram, host, relative))
      return OWN::MakeUrl(host, relative);
  }
  return QUrl();
}

QString TPageSchemeHandler::FilePathFromUrl(const QUrl& Url)
{
  if (!Url.isValid() || Url.scheme() != QString::fromLatin1(SchemeName()))
    return QString();
  const QString path = Url.path(QUrl::FullyDecoded);
  if (path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
    return QString();
  const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (segments.isEmpty())
    return QString();
  for (const QString& segment : segments)
    if (segment == QLatin1String("..") || segment == QLatin1String("."))
      return QString();

  // The folder the file must really lie in: one page folder of the program,
  // or the plug-ins folder as a whole.
  QString allowedRoot;
  if (Url.host() == OWN::ProgramHost) {
    if (segments.size() < 2 || !ProgramPageFolders().contains(segments.first()))
      return QString();
    allowedRoot = Shared::TProgramPaths::GetProgramFolder() + segments.first();
  } else if (Url.host() == OWN::PluginsHost) {
    allowedRoot = Shared::TProgramPaths::GetUserPluginsDirPath();
  } else {
    return QString();
  }
  const QString rootCanonical = QFileInfo(allowedRoot).canonicalFilePath();
  if (rootCanonical.isEmpty())
    return QString();
  // The segments of a program address start with the page folder itself.
  const QString base = Url.host() == OWN::ProgramHost ? Shared::TProgramPaths::GetProgramFolder() : allowedRoot;
  const QFileInfo file(OWN::WithoutTrailingSlash(base) + QLatin1Char('/') + segments.join(QLatin1Char('/')));
  if (!file.isFile())
    return QString();
  const QString canonical = file.canonicalFilePath();
  if (canonical.isEmpty() || !canonical.startsWith(rootCanonical + QLatin1Char('/')))
    return QString();
  return canonical;
}

QByteArray TPageSchemeHandler::ContentTypeOf(const QString& FilePath)
{
  const QString suffix = QFileInfo(FilePath).suffix().toLower();
  QByteArray type;
  if (suffix == QLatin1String("js") || suffix == QLatin1String("mjs"))
    type = QByteArrayLiteral("text/javascript");
  else if (suffix == QLatin1String("json") || suffix == QLatin1String("map"))
    type = QByteArrayLiteral("application/json");
  else if (suffix == QLatin1String("wasm"))
    type = QByteArrayLiteral("application/wasm");
  else
    type = QMimeDatabase().mimeTypeForFile(FilePath, QMimeDatabase::MatchExtension).name().toLatin1();
  if (type.isEmpty() || type == QByteArrayLiteral("application/x-zerosize"))
    type = QByteArrayLiteral("application/octet-stream");
  const bool text = type.startsWith("text/") || type == "application/json" || type == "image/svg+xml" ||
                    type == "application/xml";
  if (text)
    type += QByteArrayLiteral("; charset=utf-8");
  return type;
}

void TPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* Job)
{
  if (Job->requestMethod() != QByteArrayLiteral("GET")) {
    Job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // A request from any other origin (the preview, a foreign page or frame)
  // is refused: those pages must not read ours, nor open them and reach the
  // host's message bridge.
  const QUrl initiator = Job->initiator();
  if (!initiator.isEmpty() && initiator.scheme() != QString::fromLatin1(SchemeName())) {
    Job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QString filePath = FilePathFromUrl(Job->requestUrl());
  if (filePath.isEmpty()) {
    Job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) {
    Job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  auto* buffer = new QBuffer(Job);
  buffer->setData(file.readAll());
  buffer->open(QIODevice::ReadOnly);
  Job->reply(ContentTypeOf(filePath), buffer);
}

} // namespace Vantaro::Designtime
