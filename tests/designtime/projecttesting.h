#pragma once

// Helpers of the design-time model tests: a recording IAppPrompts, file and
// folder digests, copies of fixture trees, and the program folder the model
// reads its Capacitor template and themes from.

#include "designtime/project/appmodule.h"
#include "designtime/project/appprompts.h"
#include "designtime/project/projectfolder.h"
#include "shared/programpaths.h"
#include "support/programfolder.h"
#include "support/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace Vantaro::Tests {

// Records what the document shows and answers questions with Answer.
class TRecordingPrompts : public Designtime::IAppPrompts
{
public:
  void ShowError(const QString& Text) override { Errors.append(Text); }
  void ShowWarning(const QString& Text) override { Warnings.append(Text); }
  bool Confirm(const QString& Text, Shared::TMsgDlgBtn) override
  {
    Questions.append(Text);
    return Answer;
  }
  void SetBusy(bool Busy) override { BusyCalls.append(Busy); }

  QStringList Errors;
  QStringList Warnings;
  QStringList Questions;
  QList<bool> BusyCalls;
  bool Answer = true;
};

// Recording prompts that let another program act once while a save plans
// its files (the first busy moment of a save): WhilePlanning runs then and
// is cleared.
class TPlanningPrompts : public TRecordingPrompts
{
public:
  void SetBusy(bool Busy) override
  {
    TRecordingPrompts::SetBusy(Busy);
    if (Busy && WhilePlanning) {
      const auto Act = std::move(WhilePlanning);
      WhilePlanning = nullptr;
      Act();
    }
  }
  std::function<void()> WhilePlanning;
};

// The app the save tests start from: "Shop", 360 x 640, with the views
// view1 and view2 and the frame frame1, asking Prompts.
inline void MakeShopApp(Designtime::TAppModule& App, Designtime::IAppPrompts& Prompts)
{
  App.SetPrompts(&Prompts);
  App.SetWidth(360);
  App.SetHeight(640);
  App.SetAppName(QStringLiteral("Shop"));
  App.CreateNewView(false, false);
  App.CreateNewView(false, false);
  App.CreateNewView(true, false);
}

// MakeShopApp, saved as Folder + "/Shop.kov" in a project folder of its own.
inline void SaveShopApp(Designtime::TAppModule& App, Designtime::IAppPrompts& Prompts, const QString& Folder)
{
  MakeShopApp(App, Prompts);
  const QString FileName = Folder + QStringLiteral("/Shop.kov");
  ASSERT_TRUE(App.SetupAppLocation(Designtime::TProjectFolder::NewLocationRoot(FileName), FileName));
  ASSERT_TRUE(App.SaveToFile(App.FilePath()));
}

// Points the model at the staged program folder (the Capacitor template).
class TStagedProgramFolder
{
public:
  TStagedProgramFolder() { Shared::TProgramPaths::SetProgramFolderOverride(StagedProgramDir()); }
  ~TStagedProgramFolder() { Shared::TProgramPaths::SetProgramFolderOverride(QString()); }
};

// Relative path -> SHA-256 of every file below Dir (hidden ones included),
// plus every folder as an entry of its own, so a created folder shows too.
inline QMap<QString, QByteArray> TreeDigest(const QString& Dir)
{
  QMap<QString, QByteArray> Result;
  QDirIterator It(Dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString Path = It.next();
    const QString Relative = QDir(Dir).relativeFilePath(Path);
    if (It.fileInfo().isDir())
      Result.insert(Relative + QLatin1Char('/'), QByteArray());
    else
      Result.insert(Relative, QCryptographicHash::hash(ReadBytes(Path), QCryptographicHash::Sha256).toHex());
  }
  return Result;
}

// The repository's examples folder.
inline QString ExamplesDir()
{
  return QStringLiteral(VANTARO_SOURCE_DIR "/examples/");
}

// True when no lone CR or LF occurs and the text ends with CR LF.
inline bool HasOnlyCrLf(const QByteArray& Bytes)
{
  for (qsizetype I = 0; I < Bytes.size(); ++I) {
    if (Bytes[I] == '\n' && (I == 0 || Bytes[I - 1] != '\r'))
      return false;
    if (Bytes[I] == '\r' && (I + 1 >= Bytes.size() || Bytes[I + 1] != '\n'))
      return false;
  }
  return Bytes.endsWith("\r\n");
}

} // namespace Vantaro::Tests
