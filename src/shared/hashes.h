#pragma once

#include <QString>
#include <atomic>
#include <functional>

#include "shared/exceptions.h"

class QIODevice;

namespace Vantaro::Shared {

enum THashAlgorithm { haMD5, haSHA1, haSHA256, haSHA384, haSHA512, haUnknow };

// Raised with the message "Unknow algorithm" for an algorithm value that
// names no digest.
VANTARO_DECLARE_ERROR(EUknowAlgorithmException, EVantaroError)

// Message digests as lower-case hexadecimal text. Plug-in and component
// identifiers stored in projects are SHA-256 digests made here, so the bytes
// hashed for a text (its UTF-8 form) and the hexadecimal form must never
// change. One computation at a time per object; Abort() may come from an
// event handler or from another thread.
class THashes
{
public:
  THashes() = default;
  THashes(const THashes&) = delete;
  THashes& operator=(const THashes&) = delete;

  // Read buffer in units of 1024 bytes; 0 or a negative value sets 10240.
  int KBBuffer() const { return FKBBuffer; }
  void SetKBBuffer(int Value);
  bool Working() const { return FWorking.load(); }

  // Fired once before the first read, with the stream's size in bytes.
  std::function<void(THashes* Sender, qint64 MaxProgress)> OnWorkBegin;
  // Fired after each chunk, with the bytes read so far.
  std::function<void(THashes* Sender, qint64 Progress)> OnWork;
  // Fired at the end of every computation that was not aborted.
  std::function<void(THashes* Sender)> OnWorkEnd;
  // Fired when a computation stops because Abort() was called.
  std::function<void(THashes* Sender)> OnAbort;
  // Fired when the input cannot be read to its end; the result is then empty.
  std::function<void(THashes* Sender)> OnError;

  // Digest of the UTF-8 bytes of Str (no byte-order mark, no terminator).
  QString CalcStringHash(const QString& Str, THashAlgorithm Algorithm);
  // Digest of the file's bytes; empty, with no event, when the file does not
  // exist. Throws EFileError when it exists but cannot be opened.
  QString CalcFileHash(const QString& FilePath, THashAlgorithm Algorithm);
  // Digest of the bytes from the stream's current position to its end.
  // Empty when no digest was completed (abort or read failure).
  QString CalcStreamHash(QIODevice& Stream, THashAlgorithm Algorithm);
  // Stops the computation in progress before its next read. Each computation
  // clears the request when it starts, so an earlier call has no effect.
  void Abort();

private:
  int FKBBuffer = 10240;
  std::atomic<bool> FAbort{false};
  std::atomic<bool> FWorking{false};
};

} // namespace Vantaro::Shared
