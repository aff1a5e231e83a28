#include "shared/resizermodule.h"

#include "shared/outputdoor.h"
#include "shared/splashresizermodule.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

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
  return FDoor && FDoor->IsFile(Path);
}

QImage TResizerModule::LoadPicture(const QString& FilePath)
{
  QImageReader Reader(FilePath);
  // The pixels as stored: a picture's rotation tag would turn a square icon's
  // content sideways on some platforms and not on others.
  Reader.setAutoTransform(false);
  // No row is larger than the largest splash screen: a larger picture is
  // read scaled down to it, keeping its shape. Read whole, a valid picture
  // of 10,000 pixels square would pass the reader's memory limit and give no
  // row at all.
  constexpr int LargestSide = 2732;
  const QSize Size = Reader.size();
  if (Size.isValid() && (Size.width() > LargestSide || Size.height() > LargestSide))
    Reader.setScaledSize(Size.scaled(LargestSide, LargestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  const QImage Picture = Reader.read();
  if (Picture.isNull())
    return Picture;
  return Picture.convertToFormat(QImage::Format_ARGB32);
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
    case TPictureOutcome::NotSaved: RowNotMade(SaveError); return;
    case TPictureOutcome::Skipped: break;
    }
  }
  if (!PrepareTargetDir(Recipe.Target, CreateDirError))
    return;
  // Loaded again for every picture not encoded yet: the rows are few, and a
  // source that changes between two builds is never mixed with one held
  // from earlier.
  const auto Produce = [&Recipe] {
    const QImage Picture = LoadPicture(Recipe.Source);
    if (Recipe.Side > 0)
      return TSplashResizerModule::CropSplash(Picture, Recipe.Width, Recipe.Height);
    // The aspect ratio is not kept: an icon source is expected to be square.
    if (!Picture.isNull() && Recipe.Width != -1 && Recipe.Height != -1)
      return Picture.scaled(Recipe.Width, Recipe.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Picture;
  };
  if (SavePictureAt(FDoor.get(), *FEncoded, Recipe, Produce))
    DoProgress(RelPath);
  else
    RowNotMade(SaveError);
}

QByteArray TEncodedPictures::Bytes(const TPictureRecipe& Recipe, const std::function<QImage()>& Produce)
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
  std::call_once(Entry->Once, [&] { Entry->Bytes = TResizerModule::EncodePng(Produce(), Recipe.CompressionLevel); });
  return Entry->Bytes;
}

bool TResizerModule::SavePictureAt(TOutputDoor* Door, TEncodedPictures& Encoded, const TPictureRecipe& Recipe,
                                   const std::function<QImage()>& Produce)
{
  if (!Door)
    return false;
  const QByteArray Bytes = Encoded.Bytes(Recipe, Produce);
  // Replaced whole: a half-written PNG would stay behind as a valid-looking
  // target that the next build takes for finished work.
  return !Bytes.isEmpty() && Door->WriteFile(Recipe.Target, Bytes) == 0;
}

QByteArray TResizerModule::EncodePng(const QImage& Picture, int Level)
{
  if (Picture.isNull())
    return {};
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, "png");
  // Qt's PNG writer takes the zlib level from the quality: level =
  // (100 - quality) * 9 / 91, rounded down; this quality gives back exactly
  // the module's level. (Its compression option must stay unset: in this Qt
  // any value of it stores the pixels uncompressed.)
  Writer.setQuality(100 - (Level * 91 + 8) / 9);
  if (!Writer.write(Picture))
    return {};
  return Bytes;
}

QString TResizerModule::WithTrailingSlash(const QString& DirPath)
{
  return DirPath.endsWith(QLatin1Char('/')) ? DirPath : DirPath + QLatin1Char('/');
}

// ---- Pictures made ahead ------------------------------------------------------

namespace {

using TPictureKey = std::pair<QString, int>;

// The Width by Height view into Square at (Left, Top), with the square's
// metadata, as QImage::copy would give it but without copying the pixels:
// a splash square is 30 MB, and every thread would hold a copy.
QImage CropView(const QImage& Square, int Left, int Top, int Width, int Height)
{
  QImage View(Square.constBits() + qsizetype(Top) * Square.bytesPerLine() + qsizetype(Left) * 4, Width, Height,
              Square.bytesPerLine(), Square.format());
  View.setDotsPerMeterX(Square.dotsPerMeterX());
  View.setDotsPerMeterY(Square.dotsPerMeterY());
  View.setDevicePixelRatio(Square.devicePixelRatio());
  View.setOffset(Square.offset());
  View.setColorSpace(Square.colorSpace());
  for (const QString& Key : Square.textKeys())
    View.setText(Key, Square.text(Key));
  return View;
}

} // namespace

TPreparedPictures::TPreparedPictures(std::vector<TPictureRecipe> Recipes, int Threads, std::shared_ptr<TOutputDoor> Door,
                                     std::shared_ptr<TEncodedPictures> Encoded)
    : FDoor(std::move(Door)), FEncoded(std::move(Encoded))
{
  const auto Count = [](std::map<TPictureKey, std::shared_ptr<TShared>>& Pictures, const TPictureKey& Key) {
    std::shared_ptr<TShared>& Shared = Pictures[Key];
    if (!Shared)
      Shared = std::make_shared<TShared>();
    ++Shared->Uses;
  };
  FRows.reserve(Recipes.size());
  for (TPictureRecipe& Recipe : Recipes) {
    // A target asked for twice is made once, by its first recipe.
    if (FIndex.contains(Recipe.Target))
      continue;
    Count(FSources, {Recipe.Source, 0});
    if (Recipe.Side > 0)
      Count(FSquares, {Recipe.Source, Recipe.Side});
    FIndex.insert(Recipe.Target, FRows.size());
    FRows.push_back({std::move(Recipe)});
  }
  // The first row of every splash square first, so that the threads make
  // the squares (one thread's work each) at the same time; then the largest
  // pictures first: each is one thread's work, and one begun last would end
  // the batch long after the others.
  std::map<std::pair<QString, int>, int> Seen;
  std::vector<std::pair<int, size_t>> Rank;
  for (size_t I = 0; I < FRows.size(); ++I) {
    const TPictureRecipe& Recipe = FRows[I].Recipe;
    Rank.push_back({Recipe.Side > 0 ? Seen[{Recipe.Source, Recipe.Side}]++ : 0, I});
  }
  std::vector<TRow> Ordered;
  Ordered.reserve(FRows.size());
  std::stable_sort(Rank.begin(), Rank.end(), [this](const auto& A, const auto& B) {
    const TPictureRecipe& X = FRows[A.second].Recipe;
    const TPictureRecipe& Y = FRows[B.second].Recipe;
    const bool XSplash = X.Side > 0;
    const bool YSplash = Y.Side > 0;
    if (XSplash != YSplash)
      return XSplash;
    if (A.first != B.first)
      return A.first < B.first;
    return std::pair(X.Side, qint64(X.Width) * X.Height) > std::pair(Y.Side, qint64(Y.Width) * Y.Height);
  });
  for (const auto& Item : Rank)
    Ordered.push_back(std::move(FRows[Item.second]));
  FRows = std::move(Ordered);
  for (size_t I = 0; I < FRows.size(); ++I)
    FIndex.insert(FRows[I].Recipe.Target, I);
  const int Workers = qMin(qMax(Threads, 1), int(FRows.size()));
  for (int I = 0; I < Workers; ++I)
    FThreads.emplace_back([this] { Work(); });
}

TPreparedPictures::~TPreparedPictures()
{
  Cancel();
  for (std::thread& Thread : FThreads)
    Thread.join();
}

void TPreparedPictures::Cancel()
{
  const std::lock_guard<std::mutex> Guard(FLock);
  FStop = true;
  // The rows not begun are done: skipped.
  for (size_t I = FNext; I < FRows.size(); ++I)
    FRows[I].Done = true;
  FNext = FRows.size();
  FDone.notify_all();
}

bool TPreparedPictures::Has(const QString& Target) const
{
  const std::lock_guard<std::mutex> Guard(FLock);
  return FIndex.contains(Target);
}

TPictureOutcome TPreparedPictures::Take(const QString& Target)
{
  std::unique_lock<std::mutex> Guard(FLock);
  const auto It = FIndex.constFind(Target);
  if (It == FIndex.constEnd())
    return TPictureOutcome::Skipped;
  TRow& Row = FRows[It.value()];
  FDone.wait(Guard, [&Row] { return Row.Done; });
  FIndex.remove(Target);
  return Row.Outcome;
}

void TPreparedPictures::Work()
{
  for (;;) {
    size_t Index;
    {
      const std::lock_guard<std::mutex> Guard(FLock);
      if (FStop || FNext >= FRows.size())
        return;
      Index = FNext++;
    }
    const TPictureOutcome Outcome = Make(FRows[Index].Recipe);
    const std::lock_guard<std::mutex> Guard(FLock);
    FRows[Index].Outcome = Outcome;
    FRows[Index].Done = true;
    FDone.notify_all();
  }
}

std::shared_ptr<TPreparedPictures::TShared> TPreparedPictures::Acquire(
  std::map<TPictureKey, std::shared_ptr<TShared>>& Pictures, const TPictureKey& Key)
{
  const std::lock_guard<std::mutex> Guard(FLock);
  return Pictures.at(Key);
}

void TPreparedPictures::Release(std::map<TPictureKey, std::shared_ptr<TShared>>& Pictures, const TPictureKey& Key)
{
  const std::lock_guard<std::mutex> Guard(FLock);
  const auto It = Pictures.find(Key);
  // After its last row the picture goes, so only the pictures of the rows
  // under way are held.
  if (It != Pictures.end() && --It->second->Uses == 0)
    Pictures.erase(It);
}

TPictureOutcome TPreparedPictures::Make(const TPictureRecipe& Recipe)
{
  const TPictureKey SourceKey{Recipe.Source, 0};
  const TPictureKey SquareKey{Recipe.Source, Recipe.Side};
  TPictureOutcome Outcome = TPictureOutcome::NoFolder;
  if (TResizerModule::ForceDirectory(FDoor.get(), QFileInfo(Recipe.Target).absolutePath())) {
    // The source and the square are made only for a picture the compile
    // has not encoded yet (under another name).
    const auto Produce = [&]() -> QImage {
      const std::shared_ptr<TShared> Source = Acquire(FSources, SourceKey);
      std::call_once(Source->Once, [&] { Source->Image = TResizerModule::LoadPicture(Recipe.Source); });
      if (Recipe.Side <= 0) {
        if (!Source->Image.isNull() && Recipe.Width != -1 && Recipe.Height != -1)
          return Source->Image.scaled(Recipe.Width, Recipe.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return Source->Image;
      }
      // The pixels of TSplashResizerModule::CropSplash: the square of the
      // larger side, converted once, and the row's centre of it. The view
      // is encoded before this row releases the square.
      const std::shared_ptr<TShared> Square = Acquire(FSquares, SquareKey);
      std::call_once(Square->Once, [&] {
        if (!Source->Image.isNull())
          Square->Image = Source->Image
                            .scaled(Recipe.Side, Recipe.Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
      });
      if (Square->Image.isNull() || Recipe.Width <= 0 || Recipe.Height <= 0)
        return QImage();
      const int Left = Recipe.Height > Recipe.Width ? (Recipe.Height - Recipe.Width) / 2 : 0;
      const int Top = Recipe.Width > Recipe.Height ? (Recipe.Width - Recipe.Height) / 2 : 0;
      return CropView(Square->Image, Left, Top, Recipe.Width, Recipe.Height);
    };
    Outcome = TResizerModule::SavePictureAt(FDoor.get(), *FEncoded, Recipe, Produce) ? TPictureOutcome::Saved
                                                                                     : TPictureOutcome::NotSaved;
  }
  if (Recipe.Side > 0)
    Release(FSquares, SquareKey);
  Release(FSources, SourceKey);
  return Outcome;
}

TPreparedScope::TPreparedScope(TResizerModule& Module, std::vector<TPictureRecipe> Recipes, int Threads)
    : FModule(Module), FActive(Threads > 1 && !Recipes.empty())
{
  if (FActive)
    FModule.SetPrepared(
      std::make_shared<TPreparedPictures>(std::move(Recipes), Threads, FModule.Door(), FModule.Encoded()));
}

TPreparedScope::~TPreparedScope()
{
  // The last reference: the rows not begun stop, those under way end.
  if (FActive)
    FModule.SetPrepared(nullptr);
}

} // namespace Vantaro::Shared
