#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace Vantaro::Designtime {

// Serves the environment's local pages (code editor, help, welcome, about,
// icons, AI chat) to the browser engine under one custom scheme:
//
//   vantaro://program/<page folder>/...  the page folders of the program folder
//   vantaro://plugins/<vendor>/...       the plug-ins of the user folder (their help)
//
// The scheme is registered as secure, so the pages keep the clipboard API and
// crypto.subtle, and standard with a host, so relative links, XMLHttpRequest
// and workers resolve inside one origin per host.
//
// Invariants a change must keep:
//  - Only regular files inside one of the page folders are sent; the file's
//    real location (symbolic links resolved) is checked, and a path with a
//    backslash, a NUL byte or a ".." segment is refused before any lookup.
//  - Only requests started by the environment itself (no initiator) or by a
//    page of this scheme are answered: a web page (the app preview, a foreign
//    site in a frame) cannot read the program's pages or navigate to them.
//  - Every answer is read completely before it is handed to the engine, so
//    the engine's threads never touch an open file of ours.
class TPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
  Q_OBJECT

public:
  explicit TPageSchemeHandler(QObject* Parent = nullptr);

  // "vantaro"
  static QByteArray SchemeName();
  // Registers the scheme with the browser engine. Must run before the
  // application object is created; later calls do nothing.
  static void RegisterScheme();
  // Whether RegisterScheme ran early enough for the engine to know it.
  static bool SchemeRegistered();
  // Installs one handler into Profile unless it has one already.
  static void InstallInto(QWebEngineProfile* Profile);

  // The folders of the program folder that hold pages.
  static QStringList ProgramPageFolders();

  // The page address of a local file: the scheme address when FilePath lies
  // inside a page folder (existing or not), an invalid QUrl otherwise.
  static QUrl UrlFromFilePath(const QString& FilePath);
  // The local file an address of the scheme stands for, when it is a file
  // that may be served; empty otherwise.
  static QString FilePathFromUrl(const QUrl& Url);

  // The Content-Type sent for a file name ("text/javascript" for scripts,
  // "; charset=utf-8" after text types).
  static QByteArray ContentTypeOf(const QString& FilePath);

  void requestStarted(QWebEngineUrlRequestJob* Job) override;
};

} // namespace Vantaro::Designtime
