#pragma once

#include <QImage>
#include <QString>
#include <functional>

namespace Vantaro::Shared {

class TResizerModule;

// ErrorMsg: a failure text, already translated where the text is marked so.
using TOnResizerError = std::function<void(TResizerModule* Sender, const QString& ErrorMsg)>;
// Name: the path of the file just written, relative to the output folder the
// caller passed (with '/' separators), e.g. "android/mdpi.png".
using TOnResizerProgress = std::function<void(TResizerModule* Sender, const QString& Name)>;

// What the icon and the splash generators share: the cancel flag, the two
// events and the PNG writing at the module's own compression level. The
// modules know nothing of projects; they never raise: every failure leaves
// through OnResizerError (silently when no handler is set).
class TResizerModule
{
public:
  virtual ~TResizerModule() = default;
  TResizerModule(const TResizerModule&) = delete;
  TResizerModule& operator=(const TResizerModule&) = delete;

  // Once set, the conversion in progress and every later one stop before
  // their next output file. The module never clears it.
  bool Cancelled() const { return FCancelled; }
  void SetCancelled(bool Value) { FCancelled = Value; }

  // zlib level 0 (none) to 9 (smallest) of every PNG the module writes; taken
  // from the settings when the module is created.
  int CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(int Value) { FCompressionLevel = qBound(0, Value, 9); }

  TOnResizerError OnResizerError;
  TOnResizerProgress OnResizerProgress;

protected:
  explicit TResizerModule(int CompressionLevel);

  void DoError(const QString& Msg);
  void DoProgress(const QString& Name);
  // OutputBaseDir created with its missing parents; false when it still does
  // not exist afterwards.
  static bool ForceDirectory(const QString& DirPath);
  // The picture of a file in any format Qt reads, as 32-bit ARGB; a null
  // image when the file cannot be read as a picture.
  static QImage LoadPicture(const QString& FilePath);
  // Target = OutputBaseDir + RelPath. Creates the target's folder; on failure
  // reports CreateDirError (when a handler is set) and returns false, so the
  // caller skips the row.
  bool PrepareTargetDir(const QString& Target, const QString& CreateDirError);
  // Writes Picture as PNG at the module's compression level; false on any
  // failure (a null picture included). The file is replaced whole or not at
  // all.
  bool SavePng(const QImage& Picture, const QString& Target) const;
  static QString WithTrailingSlash(const QString& DirPath);

private:
  bool FCancelled = false;
  int FCompressionLevel = 5;
};

} // namespace Vantaro::Shared
