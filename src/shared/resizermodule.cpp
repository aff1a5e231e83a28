#include "shared/resizermodule.h"

#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/pictureengine.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace Vantaro::Shared {

TResizerModule::TResizerModule(int CompressionLevel)
{
  SetCompressionLevel(CompressionLevel);
}

void TResizerModule::SetCancelled(bool Value)
{
  FCancelled = Value;
  if (Value && FPrepared)
    FPrepared->Cancel();
}

void TResizerModule::DoError(const QString& Msg)
{
  if (OnResizerError)
    OnResizerError(this, Msg);
}

void TResizerModule::RowNotMade(const QString& Msg)
{
  DoError(Msg);
  if (OnRowNotMade)
    OnRowNotMade(this);
}

void TResizerModule::DoProgress(const QString& Name)
{
  if (OnResizerProgress)
    OnResizerProgress(this, Name);
}

bool TResizerModule::ForceDirectory(TOutputDoor* Door, const QString& DirPath)
{
  return Door && Door->MakeFolder(DirPath) == 0;
}

void TResizerModule::SetDoor(std::shared_ptr<TOutputDoor> Door)
{
  FDoor = std::move(Door);
  FEncoded = std::make_shared<TEncodedPictures>();
}

bool TResizerModule::OutputExists(const QString& Path) const
{
  return FDoor && FDoor->IsOwned(Path);
}

QString TResizerModule::WhyNotSaved(const QString& Target) const
{
  // What stands there, when it is what kept the picture out.
  if (FDoor && FDoor->Look(Target).Kind == TOutputDoor::TKind::Folder)
    return QLatin1Char(' ') + TOutputDoor::FolderInTheWay(Target);
  return QString();
}

bool TResizerModule::IsPictureFile(const QString& Path)
{
  return TInputDoor::Look(Path, {}) == TInputDoor::TKind::File;
}

bool TResizerModule::PrepareTargetDir(const QString& Target, const QString& CreateDirError)
{
  const QString Dir = QFileInfo(Target).absolutePath();
  if (ForceDirectory(FDoor.get(), Dir))
    return true;
  // Without a handler the row is not skipped: the save fails by itself.
  if (!OnResizerError)
    return true;
  RowNotMade(CreateDirError);
  return false;
}

TPictureRecipe TResizerModule::Recipe(const QString& Source, const QString& Target, int Side, int Width,
                                      int Height) const
{
  return {Source, Target, Side, Width, Height, FCompressionLevel};
}

void TResizerModule::MakeRow(const TPictureRecipe& Recipe, const QString& RelPath, const QString& CreateDirError,
                             const QString& SaveError)
{
  // Take answers Skipped for a row not made ahead.
  if (FPrepared) {
    switch (FPrepared->Take(Recipe.Target)) {
    case TPictureOutcome::Saved: DoProgress(RelPath); return;
    // Without an error handler the row is not skipped, and its save fails
    // as silently.
    case TPictureOutcome::NoFolder: RowNotMade(CreateDirError); return;
    case TPictureOutcome::NotSaved: RowNotMade(SaveError + WhyNotSaved(Recipe.Target)); return;
    case TPictureOutcome::Skipped: break;
    }
  }
  if (!PrepareTargetDir(Recipe.Target, CreateDirError))
    return;
  const TPictureFunctions* Pictures = TPictureEngine::Functions();
  if (!Pictures) {
    RowNotMade(SaveError + QLatin1Char(' ') + TPictureEngine::Problem());
    return;
  }
  // Loaded again for every picture not encoded yet: the rows are few, and a
  // source that changes between two builds is never mixed with one held
  // from earlier.
  if (SavePictureAt(FDoor.get(), *FEncoded, Recipe, [&Recipe, Pictures] { return Pictures->RowPng(Recipe); }))
    DoProgress(RelPath);
  else
    RowNotMade(SaveError + WhyNotSaved(Recipe.Target));
}

QByteArray TEncodedPictures::Bytes(const TPictureRecipe& Recipe, const std::function<QByteArray()>& ProducePng)
{
  std::shared_ptr<TEntry> Entry;
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    std::shared_ptr<TEntry>& Slot =
      FEntries[{Recipe.Source, Recipe.Side, Recipe.Width, Recipe.Height, Recipe.CompressionLevel}];
    if (!Slot)
      Slot = std::make_shared<TEntry>();
    Entry = Slot;
  }
  std::call_once(Entry->Once, [&] { Entry->Bytes = ProducePng(); });
  return Entry->Bytes;
}

bool TResizerModule::SavePictureAt(TOutputDoor* Door, TEncodedPictures& Encoded, const TPictureRecipe& Recipe,
                                   const std::function<QByteArray()>& ProducePng)
{
  if (!Door)
    return false;
  const QByteArray Bytes = Encoded.Bytes(Recipe, ProducePng);
  // Replaced whole: a half-written PNG would stay behind as a valid-looking
  // target that the next build takes for finished work.
  return !Bytes.isEmpty() && Door->WriteOwned(Recipe.Target, Bytes) == 0;
}

QString TResizerModule::WithTrailingSlash(const QString& DirPath)
{
  return DirPath.endsWith(QLatin1Char('/')) ? DirPath : DirPath + QLatin1Char('/');
}

TPreparedScope::TPreparedScope(TResizerModule& Module, std::vector<TPictureRecipe> Recipes, int Threads)
    : FModule(Module), FActive(Threads > 1 && !Recipes.empty())
{
  // Without the picture library every row is made (and fails) in turn.
  const TPictureFunctions* Pictures = TPictureEngine::Functions();
  FActive = FActive && Pictures;
  if (FActive)
    FModule.SetPrepared(Pictures->Prepare(std::move(Recipes), Threads, FModule.Door(), FModule.Encoded()));
}

TPreparedScope::~TPreparedScope()
{
  // The last reference: the rows not begun stop, those under way end.
  if (FActive)
    FModule.SetPrepared(nullptr);
}

} // namespace Vantaro::Shared
