// Routes, frames, views and dialogs: the pipeline's entry points into
// TUnitsCompiler (unitscompiler.cpp), which does the work.
#include "shared/compilermodule.h"
#include "shared/fileidentity.h"
#include "shared/parallelwork.h"
#include "shared/textformat.h"
#include "shared/unitscompiler.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

void LookAtViewFile(TViewFile& File)
{
  // Anything at the path, a link leading nowhere included, is read, so that
  // a device, a pipe or a loop of links is reported as what it is. One look
  // at the file as its path leads, for its freshness too; the entry itself
  // is looked at only when nothing is there.
  const QByteArray Path = QFile::encodeName(File.Path);
  const struct timespec Began = TFileIdentity::Clock();
  struct stat Status;
  if (::stat(Path.constData(), &Status) == 0) {
    File.Exists = true;
    // A file changed in the step of its clock that the look began in may
    // change again unseen: nothing is current of it.
    File.Looked = TFileIdentity::AsRead(Status, Began);
  } else {
    File.Exists = ::lstat(Path.constData(), &Status) == 0;
  }
}

} // namespace OWN
} // namespace

void TCompilerModule::ParseViewFile(TViewFile& File)
{
  if (File.Parsed)
    return;
  File.Parsed = true;
  if (!File.Exists)
    return;
  File.Document = std::make_shared<pugi::xml_document>();
  if (!TCompilerXml::LoadFile(*File.Document, File.Path, File.LoadError, &File.Read))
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
    OWN::LookAtViewFile(*File);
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
  TParallelWork::For(int(Files.size()), ThreadCount(), [&Files](int I) { ParseViewFile(*Files[size_t(I)]); });
}

const TViewFile& TCompilerModule::ViewFile(const QString& UnitName)
{
  const std::shared_ptr<TViewFile> File = ViewFileEntry(UnitName);
  ParseViewFile(*File);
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
