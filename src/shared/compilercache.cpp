#include "shared/compilercache.h"

#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/outputdoor.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <cerrno>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// What begins every cache file after its byte-order mark.
const QByteArray SourceLineHead = QByteArrayLiteral("@source ");
// The key of a file made of nothing that changes, or of a source that
// changed while it was read: no key of sources is ever "-".
const QByteArray NoSourceKey = QByteArrayLiteral("-");

[[noreturn]] void RaiseWriteError(const QString& Path, int Error)
{
  throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, TOutputDoor::ErrorText(Error)}));
}

} // namespace OWN
} // namespace

bool TCompilerCache::IsCacheFileHead(const QByteArray& Head)
{
  return Head.startsWith(Utf8Bom) && QByteArrayView(Head).sliced(Utf8Bom.size()).startsWith(OWN::SourceLineHead);
}

int TCompilerCache::RemoveWrittenFiles(TOutputDoor& Door, const QString& CacheDir, bool AndFolder, int* Removed,
                                       TFileFailure* Failure)
{
  // Named as the compile names its files, and begun as it begins them: a
  // copy the user made of a fragment ("home_view.js.orig") begins so too.
  if (const int Error = Door.RemoveWrittenFiles(CacheDir, &IsCacheFileHead, Removed, &TCompilerNames::IsCacheFileName,
                                                Failure))
    return Error;
  return AndFolder ? Door.RemoveEmptyFolder(CacheDir) : 0;
}

bool TCompilerCache::ReadCacheBytes(TOutputDoor& Door, const QString& Path, QByteArray& Bytes, QByteArrayView& Key,
                                    qsizetype& Text)
{
  Key = QByteArrayView();
  Text = 0;
  // Anything the door cannot read as a file of the cache's own is none: a
  // link on the way is refused by the door, for the compile to report.
  if (Door.ReadPlainFile(Path, Bytes) != 0 || !IsCacheFileHead(Bytes)) {
    Bytes.clear();
    return false;
  }
  const qsizetype KeyAt = Utf8Bom.size() + OWN::SourceLineHead.size();
  const qsizetype LineEnd = Bytes.indexOf("\r\n", KeyAt);
  if (LineEnd < 0) {
    Bytes.clear();
    return false;
  }
  Key = QByteArrayView(Bytes).sliced(KeyAt, LineEnd - KeyAt);
  Text = LineEnd + 2;
  return true;
}

bool TCompilerCache::ReadCacheFile(TOutputDoor& Door, const QString& Path, QString& Text)
{
  Text.clear();
  QByteArray Bytes;
  QByteArrayView Key;
  qsizetype At = 0;
  if (!ReadCacheBytes(Door, Path, Bytes, Key, At))
    return false;
  // The byte-order mark and the text, as the file would hold them alone: a
  // mark the text itself begins with stays text.
  Bytes.remove(Utf8Bom.size(), At - Utf8Bom.size());
  Text = TCompilerText::DecodeFile(Bytes);
  return true;
}

bool TCompilerCache::ReadCacheFragment(TOutputDoor& Door, const QString& Path, const QByteArray& Key, QString& Text)
{
  TCachedFragment Fragment;
  const bool Read = ReadFragment(Door, Path, Key, Fragment);
  Text = Read ? Fragment.ToString() : QString();
  return Read;
}

bool TCompilerCache::ReadFragment(TOutputDoor& Door, const QString& Path, const QByteArray& Key,
                                  TCachedFragment& Fragment)
{
  Fragment = TCachedFragment();
  if (Key.isEmpty())
    return false;
  QByteArray Bytes;
  QByteArrayView Written;
  qsizetype At = 0;
  // Compared before the bytes change: Written is a view of them.
  if (!ReadCacheBytes(Door, Path, Bytes, Written, At) || Written != QByteArrayView(Key))
    return false;
  if (TCompilerText::IsAsciiInForm(QByteArrayView(Bytes).sliced(At))) {
    Bytes.remove(0, At);
    if (Bytes.endsWith("\r\n"))
      Bytes.chop(2);
    Fragment = TCachedFragment::FromAscii(std::move(Bytes));
    return true;
  }
  Bytes.remove(Utf8Bom.size(), At - Utf8Bom.size());
  QString Text = TCompilerText::DecodeFile(Bytes);
  if (Text.endsWith(QLatin1String("\r\n")))
    Text.chop(2);
  Fragment = TCachedFragment(std::move(Text));
  return true;
}

TCachedFragment TCachedFragment::FromAscii(QByteArray Ascii)
{
  TCachedFragment Fragment;
  Fragment.FAscii = std::move(Ascii);
  Fragment.FIsAscii = true;
  return Fragment;
}

void TCachedFragment::AppendTo(QString& Target) const
{
  if (FIsAscii)
    Target.append(QLatin1StringView(FAscii));
  else
    Target.append(FText);
}

bool TCachedFragment::Contains(const QString& Needle) const
{
  if (!FIsAscii)
    return FText.contains(Needle);
  // A needle beyond ASCII cannot stand in an ASCII text.
  const QByteArray Bytes = Needle.toUtf8();
  return TCompilerText::IsAscii(Bytes) && FAscii.contains(Bytes);
}

QString TCachedFragment::ToString() const
{
  return FIsAscii ? QString::fromLatin1(FAscii) : FText;
}

void TCompilerCache::WriteCacheFile(TOutputDoor& Door, const QString& Path, const QString& Content,
                                    const QByteArray& Key)
{
  const QByteArray Bytes =
    Utf8Bom + OWN::SourceLineHead + (Key.isEmpty() ? OWN::NoSourceKey : Key) + "\r\n" + TCompilerText::EncodeJsonFile(Content);
  int Error = Door.WriteFile(Path, Bytes);
  // A folder in the place of a cache file is no fragment of the compiler's:
  // it gives way to the file (a link to a folder is replaced like any
  // other link).
  if (Error == EISDIR || Error == ENOTEMPTY || Error == EEXIST) {
    if (Door.Look(Path).Kind == TOutputDoor::TKind::Folder && Door.RemoveFolder(Path) == 0)
      Error = Door.WriteFile(Path, Bytes);
  }
  if (Error > 0)
    OWN::RaiseWriteError(Path, Error);
}

} // namespace Vantaro::Shared
