#pragma once

#include <QString>

namespace Vantaro::Designtime {

class IAppPrompts;

// The folder of one saved app and the paths into it:
//
//   <root>/<name>.kov        FilePath, the project file
//   <root>/__cache/          CacheDirPath, the compiler's cache
//   <root>/__project/        ProjectDirPath
//   <root>/__project/views/  ProjectViewsDirPath, one <view>.xml per view
//   <root>/compiled          OutputDir, the compile output
//
// Every folder path ends with '/'. A never-saved app has all of them empty,
// and every user of an empty path must then touch no file.
//
// The paths change all together or not at all: a set-up that fails keeps the
// previous ones, so a document never writes its view files into one folder
// and its project file into another.
class TProjectFolder
{
public:
  const QString& FilePath() const { return FFilePath; }
  const QString& RootDirPath() const { return FRootDirPath; }
  const QString& CacheDirPath() const { return FCacheDirPath; }
  const QString& ProjectDirPath() const { return FProjectDirPath; }
  const QString& ProjectViewsDirPath() const { return FProjectViewsDirPath; }
  bool IsSaved() const { return !FFilePath.isEmpty(); }

  // The project file changes without a new folder (renaming the project
  // file inside its folder).
  void SetFilePath(const QString& FilePath) { FFilePath = FilePath; }
  // Forgets every path: the document behaves as never saved.
  void Clear();

  // The app being opened from FileName: its folder is the root and must
  // exist ("Missing app project directory."); the fixed sub-folders are
  // created when missing. False, after showing the error, on failure.
  bool ResolveAppLocation(const QString& FileName, IAppPrompts& Prompts);
  // The folder set-up of a new location: creates RootDirPath with all
  // missing parents and the fixed sub-folders, then FilePath := root + the
  // file name of FileName. False after showing "Cannot create the required
  // directories. ..." when a folder cannot be created.
  bool Setup(const QString& RootDirPath, const QString& FileName, IAppPrompts& Prompts);

  // The root of a never-saved app saved as FileName: the folder of FileName
  // plus the file name without extension ("/a/Shop.kov" -> "/a/Shop/").
  static QString NewLocationRoot(const QString& FileName);
  // RootDirPath + "compiled", no trailing separator ("compiled" when never
  // saved).
  QString OutputDir() const;

private:
  QString FFilePath;
  QString FRootDirPath;
  QString FCacheDirPath;
  QString FProjectDirPath;
  QString FProjectViewsDirPath;
};

} // namespace Vantaro::Designtime
