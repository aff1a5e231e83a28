#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace Vantaro::Shared {

class TOutputDoor;
class TResizerModule;

// What makes one output picture: the source file, the target file, the
// pixels and the PNG level. Side 0: Source scaled to Width by Height (an
// icon row; -1 keeps the source's size); Side > 0: the Width by Height crop
// from the centre of Source stretched to Side by Side (a splash row).
struct TPictureRecipe
{
  QString Source;
  QString Target;
  int Side = 0;
  int Width = -1;
  int Height = -1;
  int CompressionLevel = 5;
};

// How making a picture ended.
enum class TPictureOutcome { Saved, NoFolder, NotSaved, Skipped };

// The PNG bytes of the pictures one compile makes, by what makes them (the
// recipe without its target). The platforms ask for one picture under
// several names (the light and the dark splash screens of one source, one
// size in several folders: two thirds of the pixels of a first build), and
// encoding is most of what a picture costs, so each is made and encoded
// once. A module starts a new one for every compile (SetDoor): a source
// file may have changed since the last one.
class TEncodedPictures
{
public:
  // Recipe's PNG: what ProducePng gives the first caller, the same bytes
  // for every later one (callers of one recipe at the same time wait for the
  // first); empty when the picture is null or cannot be encoded.
  QByteArray Bytes(const TPictureRecipe& Recipe, const std::function<QByteArray()>& ProducePng);

private:
  struct TEntry
  {
    std::once_flag Once;
    QByteArray Bytes;
  };
  std::mutex FLock;
  std::map<std::tuple<QString, int, int, int, int>, std::shared_ptr<TEntry>> FEntries;
};

// What a conversion asks of the pictures made ahead for it.
class IPreparedPictures
{
public:
  virtual ~IPreparedPictures() = default;
  // True when the picture of Target is made here and not taken yet.
  virtual bool Has(const QString& Target) const = 0;
  // Waits for the picture of Target and returns its outcome; Skipped when
  // it is not made here (or was cancelled before it began).
  virtual TPictureOutcome Take(const QString& Target) = 0;
  virtual void Cancel() = 0;
};

// Pictures made ahead, on several threads at once, by a step that knows the
// rows its coming conversions will write (the Cordova step: its splash
// screens and icon sets, the slowest work of a first build). The
// conversions then take each row's outcome instead of making the picture,
// and report it in their own order, so their events are those of a
// conversion on one thread. A source is read once and a splash square made
// once for all the rows that share them, and freed after the last one.
// Cancel, or the end of the object, stops the rows not begun; it waits for
// the rows under way, so no picture is left half written by a thread that
// outlives its step.
//
// The pictures held at once (sources, squares, and the copies that scaling
// makes for a moment) stay within a budget of bytes: a splash square of 2732
// pixels is 30 MB, and the threads would otherwise hold every square at
// once. A thread that cannot begin a new picture within it takes a row of a
// picture already held, or waits for a row under way to end; when no row is
// under way, the first row left is begun whatever it needs, so one picture
// larger than the budget is still made (alone).
class TPreparedPictures : public IPreparedPictures
{
public:
  // The two largest splash squares at once (28.5 and 18.6 MiB), the small
  // ones as those go: a compile with every platform on stays under 100 MB
  // and as fast as with every square at once. Below 48 MiB the two largest
  // are made one after the other, and the splash screens take a sixth
  // longer.
  static constexpr qint64 DefaultBudget = 48ll << 20;

  // Door: where every picture is written (TOutputDoor). Budget: the bytes
  // of pictures held at once. Encoded: the compile's pictures already
  // encoded (null: none yet).
  TPreparedPictures(std::vector<TPictureRecipe> Recipes, int Threads, std::shared_ptr<TOutputDoor> Door,
                    qint64 Budget = DefaultBudget, std::shared_ptr<TEncodedPictures> Encoded = nullptr);
  ~TPreparedPictures() override;
  TPreparedPictures(const TPreparedPictures&) = delete;
  TPreparedPictures& operator=(const TPreparedPictures&) = delete;

  bool Has(const QString& Target) const override;
  TPictureOutcome Take(const QString& Target) override;
  void Cancel() override;

  // The most bytes of pictures held at once so far, the threads waiting now
  // for a row to end or for bytes to be given back, and the rows under way
  // (for tests).
  qint64 MostHeld() const;
  int Waiting() const;
  int Busy() const;

private:
  struct TShared
  {
    std::once_flag Once;
    QImage Image;
    // Rows (for a square) or icon rows and squares (for a source) still to
    // use it.
    int Uses = 0;
    // Counted in FHeld from the first row that needs it until its last use
    // (Bytes: the size it will have, then the size it has). Made: the
    // square is scaled.
    bool Held = false;
    bool Made = false;
    qint64 Bytes = 0;
    // The copy of the source that scaling a square makes, counted until the
    // square is made.
    qint64 Scaling = 0;
  };
  enum class TState { Pending, Busy, Done };
  struct TRow
  {
    TPictureRecipe Recipe;
    TState State = TState::Pending;
    TPictureOutcome Outcome = TPictureOutcome::Skipped;
    // The bytes an icon row scales, counted while it is under way.
    qint64 Scaling = 0;
  };
  using TKey = std::pair<QString, int>;

  void Work();
  TPictureOutcome Make(TRow& Row);
  // The row a free thread begins now (FRows.size() when none may begin);
  // under FLock.
  size_t Pick() const;
  // The bytes Row adds to those held when it begins; under FLock.
  qint64 Need(const TRow& Row) const;
  // Marks Row begun and counts the pictures it begins to hold; under FLock.
  void Begin(TRow& Row);
  // Changes the bytes held by Delta, and wakes the threads waiting for them;
  // under FLock.
  void Count(qint64 Delta);
  // Wakes the threads waiting for a row or for bytes; under FLock.
  void Changed();
  // The entry of Key (taking FLock).
  std::shared_ptr<TShared> Shared(std::map<TKey, std::shared_ptr<TShared>>& Pictures, const TKey& Key);
  // One use of Key ends; after the last one the picture and its bytes go;
  // under FLock.
  void Release(std::map<TKey, std::shared_ptr<TShared>>& Pictures, const TKey& Key);
  // Reads the source at Path into its entry once, and counts its real size.
  void Load(TShared& Source, const QString& Path);

  std::vector<TRow> FRows;
  QHash<QString, size_t> FIndex;
  // Rows not begun, in the order they are preferred.
  std::vector<size_t> FPending;
  int FBusy = 0;
  int FWaiting = 0;
  // Changes whenever bytes are given back or a row ends.
  quint64 FChanges = 0;
  bool FStop = false;
  qint64 FBudget;
  qint64 FHeld = 0;
  qint64 FMostHeld = 0;
  mutable std::mutex FLock;
  std::condition_variable FDone;
  // Sources by (path, 0) and splash squares by (path, side).
  std::map<TKey, std::shared_ptr<TShared>> FSources;
  std::map<TKey, std::shared_ptr<TShared>> FSquares;
  std::shared_ptr<TOutputDoor> FDoor;
  std::shared_ptr<TEncodedPictures> FEncoded;
  std::vector<std::thread> FThreads;
};

// ErrorMsg: a failure text, already translated where the text is marked so.
using TOnResizerError = std::function<void(TResizerModule* Sender, const QString& ErrorMsg)>;
// Name: the path of the file just written, relative to the output folder the
// caller passed (with '/' separators), e.g. "android/mdpi.png".
using TOnResizerProgress = std::function<void(TResizerModule* Sender, const QString& Name)>;

// What the icon and the splash generators share: the cancel flag, the two
// events and the PNG writing at the module's own compression level. The
// modules know nothing of projects: their caller hands them the door every
// picture is written through (SetDoor), and without one they write nothing.
// They never raise: every failure leaves through OnResizerError (silently
// when no handler is set).
class TResizerModule
{
public:
  virtual ~TResizerModule() = default;
  TResizerModule(const TResizerModule&) = delete;
  TResizerModule& operator=(const TResizerModule&) = delete;

  // Once set, the conversion in progress and every later one stop before
  // their next output file. The module never clears it.
  bool Cancelled() const { return FCancelled; }
  void SetCancelled(bool Value);

  // zlib level 0 (none) to 9 (smallest) of every PNG the module writes; taken
  // from the settings when the module is created.
  int CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(int Value) { FCompressionLevel = qBound(0, Value, 9); }

  TOnResizerError OnResizerError;
  TOnResizerProgress OnResizerProgress;
  // After OnResizerError, when the failure left rows unwritten (their
  // folder or a file), not when the source is missing: the manifests and platform files name every row, so a
  // caller that lists them must not count the build as made.
  std::function<void(TResizerModule* Sender)> OnRowNotMade;

  // Pictures made ahead for the coming conversions (null: none); a row
  // found there is taken from it.
  void SetPrepared(std::shared_ptr<IPreparedPictures> Prepared) { FPrepared = std::move(Prepared); }
  // The door every picture, and every folder for one, is made through; it
  // also answers which pictures exist. A compile sets its own, and with it
  // starts its own encoded pictures.
  void SetDoor(std::shared_ptr<TOutputDoor> Door);
  const std::shared_ptr<TOutputDoor>& Door() const { return FDoor; }
  const std::shared_ptr<TEncodedPictures>& Encoded() const { return FEncoded; }

  // The pixel work below is the picture library's (pictureengine.h): it is
  // reached through TPictureEngine where a program may not hold it.
  // The picture file in any format Qt reads, as 32-bit ARGB; a null image
  // when the file cannot be read as a picture.
  static QImage LoadPicture(const QString& FilePath);
  // The size LoadPicture gives the file, read from its header alone; an
  // invalid size when the header does not tell.
  static QSize LoadedSize(const QString& FilePath);
  // The icon row Recipe of the loaded Source: scaled to the row's size, the
  // aspect ratio not kept (an icon source is expected to be square), or
  // Source itself when the row keeps its size.
  static QImage IconPicture(const QImage& Source, const TPictureRecipe& Recipe);
  // Picture as PNG at zlib Level; empty when it is null or cannot be encoded.
  static QByteArray EncodePng(const QImage& Picture, int Level);
  // Recipe's picture made from its source, as PNG at the recipe's level:
  // a splash screen (Side > 0, TSplashResizerModule::CropSplash) or an icon
  // row (IconPicture); empty when the source is no picture.
  static QByteArray RowPng(const TPictureRecipe& Recipe);
  // Writes Recipe's picture through Door, its bytes taken from Encoded
  // (ProducePng makes them when the compile has not encoded it yet); false
  // on any failure (no bytes or no door included). The file is replaced
  // whole or not at all, and remembered as the door's own
  // (TOutputDoor::WriteOwned).
  static bool SavePictureAt(TOutputDoor* Door, TEncodedPictures& Encoded, const TPictureRecipe& Recipe,
                            const std::function<QByteArray()>& ProducePng);
  // DirPath made through Door with its missing parents; false when it
  // could not be (or there is no door).
  static bool ForceDirectory(TOutputDoor* Door, const QString& DirPath);

protected:
  explicit TResizerModule(int CompressionLevel);

  void DoError(const QString& Msg);
  // DoError, then OnRowNotMade.
  void RowNotMade(const QString& Msg);
  void DoProgress(const QString& Name);
  // A recipe at this module's compression level.
  TPictureRecipe Recipe(const QString& Source, const QString& Target, int Side, int Width, int Height) const;
  // Makes the picture of Recipe (or takes it when made ahead) and reports
  // it: progress with RelPath, or CreateDirError (when a handler is set) or
  // SaveError.
  void MakeRow(const TPictureRecipe& Recipe, const QString& RelPath, const QString& CreateDirError,
               const QString& SaveError);
  // True when the row of Target is made ahead and so still to be reported,
  // whether its file exists by now or not.
  bool Prepared(const QString& Target) const { return FPrepared && FPrepared->Has(Target); }
  // Target = OutputBaseDir + RelPath. Creates the target's folder; on failure
  // reports CreateDirError (when a handler is set) and returns false, so the
  // caller skips the row.
  bool PrepareTargetDir(const QString& Target, const QString& CreateDirError);
  static QString WithTrailingSlash(const QString& DirPath);
  // True when the picture at Path is the file a compile made there
  // (TOutputDoor::IsOwned): another program's file, or a second name of a
  // file elsewhere, is made again like a missing one.
  bool OutputExists(const QString& Path) const;
  // Whether a picture source is a file a read may take (TInputDoor): a link
  // at it that leads out of its folder is none.
  static bool IsPictureFile(const QString& Path);
  // Why the picture at Target was not saved, when what stands there tells
  // (a folder), with a blank before it; "" otherwise.
  QString WhyNotSaved(const QString& Target) const;

private:
  bool FCancelled = false;
  int FCompressionLevel = 5;
  std::shared_ptr<IPreparedPictures> FPrepared;
  std::shared_ptr<TOutputDoor> FDoor;
  std::shared_ptr<TEncodedPictures> FEncoded = std::make_shared<TEncodedPictures>();
};

// For its lifetime, Module's conversions take the pictures of Recipes made
// ahead on Threads threads (TPreparedPictures). With one thread nothing is
// made ahead: the conversions make every picture themselves, in order.
class TPreparedScope
{
public:
  TPreparedScope(TResizerModule& Module, std::vector<TPictureRecipe> Recipes, int Threads);
  ~TPreparedScope();
  TPreparedScope(const TPreparedScope&) = delete;
  TPreparedScope& operator=(const TPreparedScope&) = delete;

private:
  TResizerModule& FModule;
  bool FActive;
};

} // namespace Vantaro::Shared
