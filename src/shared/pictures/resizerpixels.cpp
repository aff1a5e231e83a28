// The pixel work of the resizers: the picture library's functions
// (pictureengine.h), held by the environment and loaded by the command-line
// compiler at its first picture.
#include "shared/fileidentity.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/pictureengine.h"
#include "shared/resizermodule.h"
#include "shared/splashresizermodule.h"
#include "shared/textformat.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <tuple>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// No row is larger than the largest splash screen: a larger picture is read
// scaled down to it, keeping its shape. Read whole, a valid picture of
// 10,000 pixels square would pass the reader's memory limit and give no row
// at all.
QSize ReadSize(const QSize& Size)
{
  constexpr int LargestSide = 2732;
  if (Size.isValid() && (Size.width() > LargestSide || Size.height() > LargestSide))
    return Size.scaled(LargestSide, LargestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  return Size;
}

// The picture file Path, opened through the input door into File: a link
// put at its place that leads out of its folder is never read. 0 or the
// error number.
int OpenPicture(const QString& Path, TInputDoor::TSource& Source, QFile& File)
{
  TInputDoor::TLink Link;
  if (const int Error = TInputDoor::Open(Path, {}, Source, Link))
    return Error;
  return File.open(Source.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ? 0 : EIO;
}

// The CRC-32 of PNG chunks (the polynomial of ISO 3309), continued from Crc.
quint32 PngCrc(quint32 Crc, const QByteArray& Bytes)
{
  static const auto Table = [] {
    std::array<quint32, 256> Entries{};
    for (quint32 N = 0; N < 256; ++N) {
      quint32 C = N;
      for (int K = 0; K < 8; ++K)
        C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
      Entries[N] = C;
    }
    return Entries;
  }();
  for (const char Byte : Bytes)
    Crc = Table[(Crc ^ uchar(Byte)) & 0xFF] ^ (Crc >> 8);
  return Crc;
}

// Why File, when it is a PNG, is not a whole one: every chunk must be
// there, each critical one with its checksum right, up to the closing IEND.
// "" for a whole PNG and for any other format. The PNG reader finds a file
// cut short or damaged only while it decodes, and then says so in a line of
// its own on the standard error, naming no file; judged here, the picture
// is refused before it is read.
QString PngProblem(QIODevice& File)
{
  static const QByteArray Signature("\x89PNG\r\n\x1A\n", 8);
  if (!File.seek(0) || File.peek(Signature.size()) != Signature)
    return QString();
  const qint64 Size = File.size();
  qint64 At = Signature.size();
  const auto CutShort = [Size] {
    return Format(Translate(QStringLiteral("the file is cut short after %d bytes, before the end of its picture")),
                  {Size});
  };
  for (;;) {
    if (!File.seek(At))
      return CutShort();
    const QByteArray Head = File.read(8);
    if (Head.size() < 8)
      return CutShort();
    const quint32 Length = qFromBigEndian<quint32>(Head.constData());
    const QByteArray Type = Head.mid(4);
    if (At + 12 + qint64(Length) > Size)
      return CutShort();
    quint32 Crc = PngCrc(0xFFFFFFFFu, Type);
    for (quint32 Left = Length; Left > 0;) {
      const QByteArray Part = File.read(qMin<quint32>(Left, 1u << 16));
      if (Part.isEmpty())
        return CutShort();
      Crc = PngCrc(Crc, Part);
      Left -= quint32(Part.size());
    }
    const QByteArray Stored = File.read(4);
    if (Stored.size() < 4)
      return CutShort();
    // A damaged ancillary chunk (its name begins with a small letter) is
    // left out by the reader; a damaged critical one fails the picture.
    const bool Critical = !(uchar(Type.at(0)) & 0x20);
    if (Critical && (Crc ^ 0xFFFFFFFFu) != qFromBigEndian<quint32>(Stored.constData()))
      return Format(Translate(QStringLiteral("the file is damaged: its \"%s\" chunk at byte %d fails its checksum")),
                    {QString::fromLatin1(Type), At + 1});
    if (Type == "IEND")
      return QString();
    At += 12 + qint64(Length);
  }
}

} // namespace OWN
} // namespace

QImage TResizerModule::LoadPicture(const QString& FilePath)
{
  TInputDoor::TSource Source;
  QFile File;
  if (::Vantaro::Shared::OWN::OpenPicture(FilePath, Source, File) != 0 ||
      !::Vantaro::Shared::OWN::PngProblem(File).isEmpty() || !File.seek(0))
    return QImage();
  QImageReader Reader(&File);
  // The pixels as stored: a picture's rotation tag would turn a square icon's
  // content sideways on some platforms and not on others.
  Reader.setAutoTransform(false);
  const QSize Size = Reader.size();
  if (::Vantaro::Shared::OWN::ReadSize(Size) != Size)
    Reader.setScaledSize(::Vantaro::Shared::OWN::ReadSize(Size));
  const QImage Picture = Reader.read();
  if (Picture.isNull())
    return Picture;
  return Picture.convertToFormat(QImage::Format_ARGB32);
}

QImage TResizerModule::IconPicture(const QImage& Source, const TPictureRecipe& Recipe)
{
  if (Source.isNull() || Recipe.Width == -1 || Recipe.Height == -1)
    return Source;
  return Source.scaled(Recipe.Width, Recipe.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize TResizerModule::LoadedSize(const QString& FilePath)
{
  TInputDoor::TSource Source;
  QFile File;
  if (::Vantaro::Shared::OWN::OpenPicture(FilePath, Source, File) != 0)
    return QSize();
  QImageReader Reader(&File);
  Reader.setAutoTransform(false);
  return ::Vantaro::Shared::OWN::ReadSize(Reader.size());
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

// ---- Pictures made ahead ------------------------------------------------------

namespace {
namespace OWN {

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

// The bytes of a Width by Height picture of 32 bits a pixel.
qint64 PictureBytes(int Width, int Height)
{
  return qint64(qMax(Width, 0)) * qMax(Height, 0) * 4;
}

// The bytes an icon row holds while it is under way: the scaled picture, and
// beside it the premultiplied copy of the source that smooth scaling makes
// (SourceBytes) or, while it is written, a converted copy of the scaled
// picture. Nothing when the row keeps the source's size.
qint64 IconScaling(const TPictureRecipe& Recipe, qint64 SourceBytes)
{
  if (Recipe.Width == -1 || Recipe.Height == -1)
    return 0;
  const qint64 Scaled = PictureBytes(Recipe.Width, Recipe.Height);
  return Scaled + qMax(SourceBytes, Scaled);
}

} // namespace OWN
} // namespace

TPreparedPictures::TPreparedPictures(std::vector<TPictureRecipe> Recipes, int Threads, std::shared_ptr<TOutputDoor> Door,
                                     qint64 Budget, std::shared_ptr<TEncodedPictures> Encoded)
    : FBudget(Budget), FDoor(std::move(Door)),
      FEncoded(Encoded ? std::move(Encoded) : std::make_shared<TEncodedPictures>())
{
  const auto Use = [](std::map<TKey, std::shared_ptr<TShared>>& Pictures, const TKey& Key) -> TShared& {
    std::shared_ptr<TShared>& Shared = Pictures[Key];
    if (!Shared)
      Shared = std::make_shared<TShared>();
    ++Shared->Uses;
    return *Shared;
  };
  FRows.reserve(Recipes.size());
  for (TPictureRecipe& Recipe : Recipes) {
    // A target asked for twice is made once, by its first recipe.
    if (FIndex.contains(Recipe.Target))
      continue;
    // A source is used by each of its icon rows and by each of its squares
    // (not by the squares' rows: once the squares are made it can go).
    if (Recipe.Side <= 0 || Use(FSquares, {Recipe.Source, Recipe.Side}).Uses == 1)
      Use(FSources, {Recipe.Source, 0});
    FIndex.insert(Recipe.Target, FRows.size());
    FRows.push_back({std::move(Recipe)});
  }
  // What a source will hold, read from its header: the budget is kept before
  // the pixels exist. The count is set right once the source is read.
  for (auto& Source : FSources) {
    const QSize Size = TResizerModule::LoadedSize(Source.first.first);
    Source.second->Bytes = Size.isValid() ? ::Vantaro::Shared::OWN::PictureBytes(Size.width(), Size.height()) : 0;
  }
  // Splash rows square by square, the largest first, and within a square
  // the largest rows first; then the icons, the largest first: each row is
  // one thread's work, and one begun last would end the batch long after
  // the others. Pick prefers the rows of squares already made.
  FPending.resize(FRows.size());
  for (size_t I = 0; I < FRows.size(); ++I)
    FPending[I] = I;
  std::stable_sort(FPending.begin(), FPending.end(), [this](size_t A, size_t B) {
    const TPictureRecipe& X = FRows[A].Recipe;
    const TPictureRecipe& Y = FRows[B].Recipe;
    if ((X.Side > 0) != (Y.Side > 0))
      return X.Side > 0;
    return std::tuple(X.Side, X.Source, qint64(X.Width) * X.Height) >
           std::tuple(Y.Side, Y.Source, qint64(Y.Width) * Y.Height);
  });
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
  for (const size_t I : FPending)
    FRows[I].State = TState::Done;
  FPending.clear();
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
  FDone.wait(Guard, [&Row] { return Row.State == TState::Done; });
  FIndex.remove(Target);
  return Row.Outcome;
}

qint64 TPreparedPictures::MostHeld() const
{
  const std::lock_guard<std::mutex> Guard(FLock);
  return FMostHeld;
}

int TPreparedPictures::Waiting() const
{
  const std::lock_guard<std::mutex> Guard(FLock);
  return FWaiting;
}

int TPreparedPictures::Busy() const
{
  const std::lock_guard<std::mutex> Guard(FLock);
  return FBusy;
}

qint64 TPreparedPictures::Need(const TRow& Row) const
{
  const TPictureRecipe& Recipe = Row.Recipe;
  // The source of a square already begun may be gone.
  if (Recipe.Side > 0 && FSquares.at({Recipe.Source, Recipe.Side})->Held)
    return 0;
  const TShared& Source = *FSources.at({Recipe.Source, 0});
  const qint64 SourceBytes = Source.Held ? 0 : Source.Bytes;
  if (Recipe.Side <= 0)
    return SourceBytes + ::Vantaro::Shared::OWN::IconScaling(Recipe, Source.Bytes);
  // The square, and while it is scaled the premultiplied copy of the source
  // that smooth scaling makes.
  return SourceBytes + ::Vantaro::Shared::OWN::PictureBytes(Recipe.Side, Recipe.Side) + Source.Bytes;
}

size_t TPreparedPictures::Pick() const
{
  size_t Fits = FRows.size();
  size_t Joins = FRows.size();
  for (const size_t I : FPending) {
    const TRow& Row = FRows[I];
    const qint64 Need = this->Need(Row);
    if (Need == 0) {
      // A row of a square still being scaled would wait for it: a row of a
      // square made, or one that begins a picture, is better work.
      if (Row.Recipe.Side > 0 && !FSquares.at({Row.Recipe.Source, Row.Recipe.Side})->Made) {
        if (Joins == FRows.size())
          Joins = I;
        continue;
      }
      return I;
    }
    if (Fits == FRows.size() && FHeld + Need <= FBudget)
      Fits = I;
  }
  if (Fits != FRows.size())
    return Fits;
  if (Joins != FRows.size())
    return Joins;
  // Nothing under way will give bytes back: the first row begins whatever
  // it needs. Waiting here would wait for rows behind it in the queue.
  if (FBusy == 0 && !FPending.empty())
    return FPending.front();
  return FRows.size();
}

void TPreparedPictures::Count(qint64 Delta)
{
  FHeld += Delta;
  FMostHeld = qMax(FMostHeld, FHeld);
  if (Delta < 0)
    Changed();
}

void TPreparedPictures::Changed()
{
  ++FChanges;
  FDone.notify_all();
}

void TPreparedPictures::Begin(TRow& Row)
{
  const TPictureRecipe& Recipe = Row.Recipe;
  if (Recipe.Side > 0) {
    TShared& Square = *FSquares.at({Recipe.Source, Recipe.Side});
    if (!Square.Held) {
      TShared& Source = *FSources.at({Recipe.Source, 0});
      if (!Source.Held) {
        Source.Held = true;
        Count(Source.Bytes);
      }
      Square.Held = true;
      Square.Bytes = ::Vantaro::Shared::OWN::PictureBytes(Recipe.Side, Recipe.Side);
      Square.Scaling = Source.Bytes;
      Count(Square.Bytes + Square.Scaling);
    }
  } else {
    TShared& Source = *FSources.at({Recipe.Source, 0});
    if (!Source.Held) {
      Source.Held = true;
      Count(Source.Bytes);
    }
    Row.Scaling = ::Vantaro::Shared::OWN::IconScaling(Recipe, Source.Bytes);
    Count(Row.Scaling);
  }
  Row.State = TState::Busy;
  ++FBusy;
}

void TPreparedPictures::Work()
{
  for (;;) {
    TRow* Row;
    {
      std::unique_lock<std::mutex> Guard(FLock);
      size_t Index;
      for (;;) {
        if (FStop || FPending.empty())
          return;
        Index = Pick();
        if (Index != FRows.size())
          break;
        const quint64 Seen = FChanges;
        ++FWaiting;
        FDone.wait(Guard, [this, Seen] { return FStop || FChanges != Seen; });
        --FWaiting;
      }
      FPending.erase(std::find(FPending.begin(), FPending.end(), Index));
      Row = &FRows[Index];
      Begin(*Row);
    }
    const TPictureOutcome Outcome = Make(*Row);
    const std::lock_guard<std::mutex> Guard(FLock);
    Row->Outcome = Outcome;
    Row->State = TState::Done;
    --FBusy;
    Changed();
  }
}

std::shared_ptr<TPreparedPictures::TShared> TPreparedPictures::Shared(std::map<TKey, std::shared_ptr<TShared>>& Pictures,
                                                                      const TKey& Key)
{
  const std::lock_guard<std::mutex> Guard(FLock);
  return Pictures.at(Key);
}

void TPreparedPictures::Release(std::map<TKey, std::shared_ptr<TShared>>& Pictures, const TKey& Key)
{
  const auto It = Pictures.find(Key);
  if (It == Pictures.end() || --It->second->Uses > 0)
    return;
  // After its last use the picture goes, so only the pictures of the rows
  // under way (and of rows still to come) are held. A square never made
  // still held one use of its source.
  const std::shared_ptr<TShared> Picture = It->second;
  Pictures.erase(It);
  Count(-(Picture->Bytes + Picture->Scaling));
  if (&Pictures == &FSquares && !Picture->Made)
    Release(FSources, {Key.first, 0});
}

void TPreparedPictures::Load(TShared& Source, const QString& Path)
{
  std::call_once(Source.Once, [&] {
    QImage Image = TResizerModule::LoadPicture(Path);
    const std::lock_guard<std::mutex> Guard(FLock);
    Count(Image.sizeInBytes() - Source.Bytes);
    Source.Bytes = Image.sizeInBytes();
    Source.Image = std::move(Image);
  });
}

TPictureOutcome TPreparedPictures::Make(TRow& Row)
{
  const TPictureRecipe& Recipe = Row.Recipe;
  const TKey SourceKey{Recipe.Source, 0};
  const TKey SquareKey{Recipe.Source, Recipe.Side};
  TPictureOutcome Outcome = TPictureOutcome::NoFolder;
  if (TResizerModule::ForceDirectory(FDoor.get(), QFileInfo(Recipe.Target).absolutePath())) {
    // The source and the square are made only for a picture the compile
    // has not encoded yet (under another name).
    const auto Produce = [&]() -> QImage {
      if (Recipe.Side <= 0) {
        std::shared_ptr<TShared> Source = Shared(FSources, SourceKey);
        Load(*Source, Recipe.Source);
        return TResizerModule::IconPicture(Source->Image, Recipe);
      }
      // The pixels of TSplashResizerModule::CropSplash: the square of the
      // larger side, converted once, and the row's centre of it. The view
      // is encoded before this row releases the square.
      const std::shared_ptr<TShared> Square = Shared(FSquares, SquareKey);
      std::call_once(Square->Once, [&] {
        std::shared_ptr<TShared> Source = Shared(FSources, SourceKey);
        Load(*Source, Recipe.Source);
        QImage Image;
        if (!Source->Image.isNull()) {
          Image = Source->Image.scaled(Recipe.Side, Recipe.Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          // In place: the square is the largest picture, and a converted
          // copy would hold it twice for a moment (beyond the budget).
          Image.convertTo(QImage::Format_ARGB32);
        }
        Source.reset();
        const std::lock_guard<std::mutex> Guard(FLock);
        Count(Image.sizeInBytes() - Square->Bytes - Square->Scaling);
        Square->Bytes = Image.sizeInBytes();
        Square->Scaling = 0;
        Square->Image = std::move(Image);
        Square->Made = true;
        Changed();
        Release(FSources, SourceKey);
      });
      if (Square->Image.isNull() || Recipe.Width <= 0 || Recipe.Height <= 0)
        return QImage();
      const int Left = Recipe.Height > Recipe.Width ? (Recipe.Height - Recipe.Width) / 2 : 0;
      const int Top = Recipe.Width > Recipe.Height ? (Recipe.Width - Recipe.Height) / 2 : 0;
      return ::Vantaro::Shared::OWN::CropView(Square->Image, Left, Top, Recipe.Width, Recipe.Height);
    };
    const auto ProducePng = [&] { return TResizerModule::EncodePng(Produce(), Recipe.CompressionLevel); };
    Outcome = TResizerModule::SavePictureAt(FDoor.get(), *FEncoded, Recipe, ProducePng) ? TPictureOutcome::Saved
                                                                                     : TPictureOutcome::NotSaved;
  }
  const std::lock_guard<std::mutex> Guard(FLock);
  Release(Recipe.Side > 0 ? FSquares : FSources, Recipe.Side > 0 ? SquareKey : SourceKey);
  Count(-Row.Scaling);
  Row.Scaling = 0;
  return Outcome;
}

QImage TSplashResizerModule::CropSplash(const QImage& Source, int Width, int Height)
{
  if (Source.isNull() || Width <= 0 || Height <= 0)
    return QImage();
  const int Side = qMax(Width, Height);
  // A non-square source is stretched: the square is what the crop is cut from.
  const QImage Square = Source.scaled(Side, Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int Left = 0;
  int Top = 0;
  if (Height > Width)
    Left = (Height - Width) / 2;
  else if (Width > Height)
    Top = (Width - Height) / 2;
  return Square.copy(Left, Top, Width, Height).convertToFormat(QImage::Format_ARGB32);
}

QByteArray TResizerModule::RowPng(const TPictureRecipe& Recipe)
{
  const QImage Picture = LoadPicture(Recipe.Source);
  return EncodePng(Recipe.Side > 0 ? TSplashResizerModule::CropSplash(Picture, Recipe.Width, Recipe.Height)
                                   : IconPicture(Picture, Recipe),
                   Recipe.CompressionLevel);
}

} // namespace Vantaro::Shared

namespace {

using namespace Vantaro::Shared;

namespace OWN {
QString PictureProblem(const QString& FilePath)
{
  // The header is enough, but for a PNG's chunks (PngProblem): the
  // resizers read a large picture scaled down. Judged as every source is
  // read: a picture saved while it was read is read again, and one that
  // keeps changing is said to, never called damaged for the mix of two
  // versions it showed.
  const auto Judge = [&FilePath](QString& Problem, TFileIdentity& Read) {
    return TFileIdentity::ReadSettled(
      [&](struct stat& Before, struct stat& After) {
        Problem.clear();
        TInputDoor::TSource Source;
        QFile File;
        if (const int Error = ::Vantaro::Shared::OWN::OpenPicture(FilePath, Source, File)) {
          Problem =
            Format(Translate(QStringLiteral("\"%s\" is no picture: %s")), {FilePath, TOutputDoor::ErrorText(Error)});
          return false;
        }
        // A look the system refuses is a failure, never a picture found fine.
        const auto Unseen = [&] {
          Problem =
            Format(Translate(QStringLiteral("\"%s\" is no picture: %s")), {FilePath, TOutputDoor::ErrorText(errno)});
          return false;
        };
        if (::fstat(Source.Handle(), &Before) != 0)
          return Unseen();
        if (const QString Damage = ::Vantaro::Shared::OWN::PngProblem(File); !Damage.isEmpty()) {
          Problem = Format(Translate(QStringLiteral("\"%s\" is no picture: %s")), {FilePath, Damage});
        } else {
          File.seek(0);
          QImageReader Reader(&File);
          if (!Reader.canRead() || !Reader.size().isValid())
            Problem = Format(Translate(QStringLiteral("\"%s\" is no picture: %s")), {FilePath, Reader.errorString()});
        }
        return ::fstat(Source.Handle(), &After) == 0 || Unseen();
      },
      Read);
  };
  const QString Changing = Format(Translate(QStringLiteral("\"%s\" changed while it was read (a program was writing "
                                                          "it): save it again once that program is done, and "
                                                          "compile again")),
                                  {FilePath});
  for (int Round = 0; Round < 4; ++Round) {
    QString Problem;
    TFileIdentity Read;
    if (!Judge(Problem, Read) || Problem.isEmpty())
      return Problem;
    if (!Read.Known)
      return Changing;
    // Damage in a version that looked settled: a program that saves in
    // pieces may have stopped between two of them. It is damage only while
    // the file is still that version a moment later (the one path that
    // waits, and only for a picture found damaged); one written on
    // meanwhile is read again.
    const struct timespec Moment{0, 50 * 1000 * 1000};
    ::nanosleep(&Moment, nullptr);
    TInputDoor::TSource Again;
    QFile Unused;
    struct stat Now;
    if (::Vantaro::Shared::OWN::OpenPicture(FilePath, Again, Unused) != 0 || ::fstat(Again.Handle(), &Now) != 0 ||
        TFileIdentity::Of(Now) == Read)
      return Problem;
  }
  return Changing;
}

QSize PictureSize(const QString& FilePath)
{
  TInputDoor::TSource Source;
  QFile File;
  if (::Vantaro::Shared::OWN::OpenPicture(FilePath, Source, File))
    return QSize();
  return QImageReader(&File).size();
}

std::shared_ptr<IPreparedPictures> Prepare(std::vector<TPictureRecipe> Recipes, int Threads,
                                           std::shared_ptr<TOutputDoor> Door, std::shared_ptr<TEncodedPictures> Encoded)
{
  return std::make_shared<TPreparedPictures>(std::move(Recipes), Threads, std::move(Door),
                                             TPreparedPictures::DefaultBudget, std::move(Encoded));
}
} // namespace OWN

} // namespace

extern "C" {
extern const TPictureFunctions VantaroPictureFunctions;
const TPictureFunctions VantaroPictureFunctions = {&TResizerModule::RowPng, &::OWN::Prepare, &::OWN::PictureProblem, &::OWN::PictureSize};
}
