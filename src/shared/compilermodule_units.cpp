// Routes, frames, views and dialogs: the pipeline's entry points into
// TUnitsCompiler (unitscompiler.cpp), which does the work.
#include "shared/compilermodule.h"
#include "shared/unitscompiler.h"

#include <QFileInfo>

namespace Vantaro::Shared {

const TViewFile& TCompilerModule::ViewFile(const QString& UnitName)
{
  std::shared_ptr<TViewFile>& File = FViewFiles[UnitName];
  if (File)
    return *File;
  File = std::make_shared<TViewFile>();
  File->Path = FAppProjectDirPath + QLatin1String("views/") + UnitName + QLatin1String(".xml");
  File->Exists = QFileInfo(File->Path).isFile();
  if (!File->Exists)
    return *File;
  File->Document = std::make_shared<pugi::xml_document>();
  if (TCompilerXml::LoadFile(*File->Document, File->Path, File->LoadError))
    File->ViewNode = TCompilerXml::SelectNode(*File->Document, "View");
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
