#include "shared/appfilenames.h"

#include "shared/iconresizermodule.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/textformat.h"

#include <QFileInfo>

#include <algorithm>

namespace Vantaro::Shared {

QString TAppFileNames::CompilerOwnedFile(const QString& Folder, const QString& Name, const QStringList& Themes)
{
  return CompilerOwnedNames(Folder, Themes).contains(Name, Qt::CaseInsensitive)
           ? QLatin1String("app/") + Folder + QLatin1Char('/') + Name
           : QString();
}

QStringList TAppFileNames::CompilerOwnedNames(const QString& Folder, const QStringList& Themes)
{
  // The run-time's and the template's files, copied at every compile.
  QStringList Names = TInputDoor::FileNames(TProgramPaths::GetAppAppTemplateDir() + Folder);
  if (Folder == StylesFolder) {
    for (const QString& Theme : Themes) {
      if (Theme.isEmpty())
        continue;
      const QString Sheet = QFileInfo(TProgramPaths::GetAppOutputThemeFilePath(Theme, QString())).fileName();
      Names << Sheet << RightToLeftSheet(Sheet);
    }
  }
  if (Folder == ImagesFolder) {
    Names.append(QStringLiteral("icon.png"));
    for (const QString& Icon : TIconResizerModule::GroupIcons(TIconsMaps(imWebApp | imProWebApp)))
      Names.append(QFileInfo(Icon).fileName());
  }
  return Names;
}

QString TAppFileNames::RightToLeftSheet(const QString& Path)
{
  if (Path.endsWith(QLatin1String(".css"), Qt::CaseInsensitive))
    return Path.chopped(4) + QLatin1String(".rtl.css");
  return Path + QLatin1String(".rtl.css");
}

QStringList TAppFileNames::AppThemes(const QString& Theme, const QString& Themes)
{
  QStringList Result = TStrUtils::ExplodeStrings(QStringLiteral(","), Themes);
  Result.append(Theme);
  return Result;
}

QString TAppFileNames::LandingName(const QString& Path)
{
  QString Trimmed = Path;
  while (Trimmed.size() > 1 && (Trimmed.endsWith(QLatin1Char('/')) || Trimmed.endsWith(QLatin1Char('\\'))))
    Trimmed.chop(1);
  const qsizetype Pos = std::max(Trimmed.lastIndexOf(QLatin1Char('/')), Trimmed.lastIndexOf(QLatin1Char('\\')));
  return Trimmed.mid(Pos + 1);
}

QString TAppFileNames::FileProblem(const QString& Folder, const QString& Path, const QStringList& Themes,
                                   const QStringList& FolderPaths)
{
  const QString Name = LandingName(Path);
  if (const QString Owned = CompilerOwnedFile(Folder, Name, Themes); !Owned.isEmpty())
    return OwnedFileMessage(Path, Owned);
  if (Folder == FilesFolder)
    for (const QString& FolderPath : FolderPaths)
      if (LandingName(FolderPath) == Name)
        return FolderNameMessage(Path, FolderPath);
  return QString();
}

QString TAppFileNames::FolderProblem(const QString& Path, const QStringList& OtherPaths)
{
  const QString Name = LandingName(Path);
  for (const QString& Other : OtherPaths)
    if (LandingName(Other) == Name)
      return FolderNameMessage(Other, Path);
  return QString();
}

QString TAppFileNames::OwnedFileMessage(const QString& Path, const QString& Owned)
{
  return Format(Translate(QStringLiteral("The app file \"%s\" would replace \"%s\", which the compiler writes.")),
                {Path, Owned});
}

QString TAppFileNames::FolderNameMessage(const QString& FilePath, const QString& FolderPath)
{
  return Format(Translate(QStringLiteral("The app file \"%s\" has the name of the app folder \"%s\", which is "
                                         "copied to the same place.")),
                {FilePath, FolderPath});
}

} // namespace Vantaro::Shared
