// Routes, frames, views and dialogs: the pipeline's entry points into
// TUnitsCompiler (unitscompiler.cpp), which does the work.
#include "shared/compilermodule.h"
#include "shared/fileidentity.h"
#include "shared/inputdoor.h"
#include "shared/parallelwork.h"
#include "shared/textformat.h"
#include "shared/unitscompiler.h"

#include <QSet>

#include <cerrno>
#include <sys/stat.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

void LookAtViewFile(TViewFile& File, const QStringList& Within)
{
  // Looked at as it is read, through the input door, and judged by the
  // handle opened. Nothing there is a missing file; anything else that
  // cannot be opened (a link out of the project, a folder, a device, a pipe,
  // a loop of links) is left for the read to name for what it is.
  const struct timespec Began = TFileIdentity::Clock();
  TInputDoor::TSource Source;
  TInputDoor::TLink Link;
  const int Error = TInputDoor::Open(File.Path, Within, Source, Link);
  struct stat Status;
  if (Error == 0 && ::fstat(Source.Handle(), &Status) == 0) {
    File.Exists = true;
    // A file changed in the step of its clock that the look began in may
    // change again unseen: nothing is current of it.
    File.Looked = TFileIdentity::AsRead(Status, Began);
    // Where the file system keeps no change time of its own, the file is
    // known by its bytes too, as its read would know it.
    if (File.Looked.Known)
      File.Looked = TFileIdentity::OfFile(Source.Handle(), Status);
  } else {
    File.Exists = Error != ENOENT;
  }
}

} // namespace OWN
} // namespace

void TCompilerModule::ParseViewFile(TViewFile& File, const QStringList& Within)
{
  if (File.Parsed)
    return;
  File.Parsed = true;
  if (!File.Exists)
    return;
  File.Document = std::make_shared<pugi::xml_document>();
  if (!TCompilerXml::LoadFile(*File.Document, File.Path, Within, File.LoadError, &File.Read))
    return;
  // Refused before anything walks its controls: every walk recurses once
  // per container.
  File.Nesting = TCompilerXml::Nesting(*File.Document);
  if (File.Nesting != TCompilerXml::TNesting::Fits)
    return;
  QString Problem;
  File.ViewNode = TCompilerXml::ViewElement(*File.Document, Problem);
  // A second view or root would be lost without a word: the file is damaged.
  if (!Problem.isEmpty())
    File.LoadError = Format(QStringLiteral("%s: %s"), {File.Path, Problem});
}

QByteArray TViewFile::Key() const
{
  if (!Exists)
    return QByteArrayLiteral("none");
  return (Parsed ? Read : Looked).Key();
}

std::shared_ptr<TViewFile> TCompilerModule::ViewFileEntry(const QString& UnitName)
{
  std::shared_ptr<TViewFile>& File = FViewFiles[UnitName];
  if (!File) {
    File = std::make_shared<TViewFile>();
    File->Path = FAppProjectDirPath + QLatin1String("views/") + UnitName + QLatin1String(".xml");
    OWN::LookAtViewFile(*File, SourceFolders());
  }
  return File;
}

void TCompilerModule::ParseViewFiles(const QStringList& UnitNames)
{
  std::vector<std::shared_ptr<TViewFile>> Files;
  QSet<const TViewFile*> Taken;
  for (const QString& Name : UnitNames) {
    std::shared_ptr<TViewFile> File = ViewFileEntry(Name);
    // A name listed twice is one file, parsed once.
    if (!File->Parsed && !Taken.contains(File.get())) {
      Taken.insert(File.get());
      Files.push_back(std::move(File));
    }
  }
  // Each file on its own: parsing one never raises, nor touches another.
  const QStringList Within = SourceFolders();
  TParallelWork::For(int(Files.size()), ThreadCount(),
                     [&Files, &Within](int I) { ParseViewFile(*Files[size_t(I)], Within); });
}

const TViewFile& TCompilerModule::ViewFile(const QString& UnitName)
{
  const std::shared_ptr<TViewFile> File = ViewFileEntry(UnitName);
  ParseViewFile(*File, SourceFolders());
  return *File;
}

void TCompilerModule::PrepareRoutes()
{
  TUnitsCompiler(*this).PrepareRoutes();
}

void TCompilerModule::PrepareFrames()
{
  TUnitsCompiler(*this).PrepareFrames();
}

void TCompilerModule::PrepareViews()
{
  TUnitsCompiler(*this).PrepareViews();
}

void TCompilerModule::PrepareDialogs()
{
  TUnitsCompiler(*this).PrepareDialogs();
}

} // namespace Vantaro::Shared
