#pragma once

#include <QString>
#include <QStringList>

namespace Vantaro::Shared {

// The names under which the app's own files (scripts, style sheets, images,
// other files and folders of the files manager) land in the compiled app:
// each is copied into its folder below www/app/ under its last path
// component, so its name alone decides what it would replace there. The
// compiler refuses what these rules refuse, and the files manager asks the
// same rules before it lists a file, so a file the panel took is never one
// the compile leaves out.
class TAppFileNames
{
public:
  TAppFileNames() = delete;

  // The folders below www/app/ that app files are copied into.
  static constexpr QLatin1String ScriptsFolder{"scripts"};
  static constexpr QLatin1String StylesFolder{"styles"};
  static constexpr QLatin1String ImagesFolder{"images"};
  static constexpr QLatin1String FilesFolder{"files"};

  // The file of the compiled app ("app/<Folder>/<name>") that an app file
  // named Name, copied into Folder, would replace: one the compiler copies
  // from the app template at every compile (the run-time, app.js,
  // applangs.js, the style sheets), a style sheet of the app's themes
  // (Themes: its theme and those it may switch to; right-to-left variants
  // included) or an icon of the web apps; "" when none. Letter case is
  // ignored: the output may be served from, or copied to, a file system
  // that ignores it.
  static QString CompilerOwnedFile(const QString& Folder, const QString& Name, const QStringList& Themes);
  // The names CompilerOwnedFile finds in Folder, for a caller that asks of
  // many names (one listing of the template's folder for all of them).
  static QStringList CompilerOwnedNames(const QString& Folder, const QStringList& Themes);

  // The themes whose style sheets an app copies: the theme it shows
  // (Theme) and those it may switch to (Themes, separated by commas).
  static QStringList AppThemes(const QString& Theme, const QString& Themes);

  // Why the app file at Path cannot be copied into Folder, in the
  // compiler's words, or "" when it can: it would replace a file the
  // compiler writes, or (other files) it has the name of one of the app's
  // folders (FolderPaths), which are copied into the same place.
  static QString FileProblem(const QString& Folder, const QString& Path, const QStringList& Themes,
                             const QStringList& FolderPaths);
  // Why the app folder at Path cannot be copied into the files folder: an
  // other file of the app (OtherPaths) has its name. "" when it can.
  static QString FolderProblem(const QString& Path, const QStringList& OtherPaths);

  // The right-to-left variant of a theme's style sheet path: its ".css"
  // (any letter case) becomes ".rtl.css".
  static QString RightToLeftSheet(const QString& Path);

  // The name a file or folder at Path lands under: its last component,
  // written with either separator, trailing separators ignored.
  static QString LandingName(const QString& Path);

  // The compiler's two refusals, as both programs word them.
  static QString OwnedFileMessage(const QString& Path, const QString& Owned);
  static QString FolderNameMessage(const QString& FilePath, const QString& FolderPath);
};

} // namespace Vantaro::Shared
