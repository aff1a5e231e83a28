#pragma once

#include "shared/fileidentity.h"

#include <QString>
#include <QtGlobal>

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

// What the preview server reads from a request and writes into its answer's
// header, apart from any connection: the document a target names, the byte
// range a Range header asks for, HTTP dates and content types.
namespace Vantaro::Designtime::PreviewRequest {

// The document path of a request target: the part before the query,
// percent-decoded, checked, with "/" standing for "/index.html". A target in
// absolute form ("http://host:port/path") names its path. Returns the HTTP
// status of the refusal (400) or 0 with Document set. A ".." segment, a
// backslash, a NUL or an encoded separator is refused: the document never
// leaves the served folder by its name.
int DocumentOf(std::string_view Target, std::string& Document);

// A request line (a head's first line, without its line end) as the server
// reads it, with room or without: the method up to its first blank, the
// version after its last, and the target between them, as the server
// library reads a line (it takes a target with a blank in it; such a
// target is never plain). False when the line has no two blanks apart.
struct TRequestLine
{
  std::string_view Method;
  std::string_view Target;
  std::string_view Version;
};
bool RequestLineOf(std::string_view Line, TRequestLine& Parts);

// Whether a whole request head (its text up to and with the blank line
// that ends it) is plain: GET or HEAD of a target of visible characters,
// HTTP/1.1, exactly one Host field, every field line a name and a value of
// visible characters and blanks, none of which asks for a part or
// announces a body (Range, Content-Length, Transfer-Encoding, Expect).
// Conditions (If-*) are plain: a browser's reload sends them, and what
// they call for is read by ConditionsStatus from the head as it is. Any
// other head is left to the server's full reading of it.
bool IsPlainHead(std::string_view Head);

// Reads a field of a request head: false when the head has no line of
// Name (any letter case); else Value is the value of its first line, or,
// for a field whose value is a list (List), the values of all its lines
// joined as one (RFC 9110, 5.3): a client may send the tags it holds on
// several lines.
using TFieldReader = std::function<bool(std::string_view Name, bool List, std::string& Value)>;
// The fields of a whole plain head (IsPlainHead), read as a TFieldReader
// reads them, each value without the blanks around it.
bool PlainHeadField(std::string_view Head, std::string_view Name, bool List, std::string& Value);

// The part of a file of Size bytes that a Range header value asks for.
struct TByteRange
{
  enum TKind
  {
    Whole,         // no usable single range: the whole file, 200
    Part,          // bytes First..Last (both included), 206
    Unsatisfiable, // 416
  };
  TKind Kind = Whole;
  qint64 First = 0;
  qint64 Last = -1;
};
// One range of the "bytes" unit ("a-b", "a-", "-n") is a part (its end cut
// to the file's), or unsatisfiable when it starts past the end (or asks for
// the last 0 bytes). The last n bytes of an empty file are all of it: the
// whole (empty) file, as no part of nothing can be named. Several ranges,
// another unit or a value that is no range ask for the whole file.
TByteRange RangeOf(std::string_view Header, qint64 Size);

// An RFC 9110 date in GMT ("Sun, 06 Nov 1994 08:49:37 GMT"), independent
// of the locale.
std::string HttpDate(std::time_t Time);
// The time of a date in any of the three forms RFC 9110 (5.6.7) asks a
// recipient to read: that one, "Sunday, 06-Nov-94 08:49:37 GMT" and
// "Sun Nov  6 08:49:37 1994"; false for anything else.
bool ParseHttpDate(std::string_view Text, std::time_t& Time);

// The validators of the version of a file an answer comes from, made of
// the file's identity as the server looked at it (Looked, what its handle
// showed: Shared::TFileIdentity::Of), known as a version only once no write
// can leave it as it is (Settled: the file changed before the step of its
// file system's clock that the look began in).
// Tag is a strong entity tag (quotes included) naming that identity: a file
// put in the place of another, even of the same size and time, has another;
// so has a file written again in place and given its old modification time
// back (cp -p, touch -r, an unpacker), whose change time the system moves.
// LastModified is the file's own time, an HTTP date, strong (naming this
// version alone) only when the file is at least a second older than the
// answer (RFC 9110, 8.8.2.2: a file written again within that second would
// carry the same date), and when its identity shows that time was not set
// back (TFileIdentity::ChangedSinceModified: the same date may have stood on
// other bytes). An identity not settled gives no validators: a client
// holding one could be told that a write still in that step is the version
// it holds.
struct TVersion
{
  bool Known = false;
  std::string Tag;
  std::string LastModified;
  bool LastModifiedIsStrong = false;
  // The file's own time, and when it last changed as far as its times show:
  // its own time, or its change time when it changed since (a time set
  // back), whole seconds; known or not.
  std::time_t Modified = 0;
  std::time_t LastChanged = 0;
};
TVersion VersionOf(const Shared::TFileIdentity& Looked, bool Settled, std::time_t Now);

// If-Match: true when the header names this version, by "*" or by a tag
// equal to its own (strong comparison: a weak tag never matches).
bool IfMatchHolds(std::string_view Header, const TVersion& Version);
// If-Unmodified-Since: false only for a date the file has changed since
// (its last change as its times show it, LastChanged); a value that is no
// date is ignored, as RFC 9110 (13.1.4) asks.
bool IfUnmodifiedSinceHolds(std::string_view Header, const TVersion& Version);
// If-None-Match: false when the header names this version, by "*" or by a
// tag that is its own in the weak comparison (RFC 9110, 8.8.3.2: a "W/"
// before either tag is set aside), as a client holding this version asks.
bool IfNoneMatchHolds(std::string_view Header, const TVersion& Version);
// If-Modified-Since: false only when the header names this version by its
// date: exactly the file's own date (whole seconds), as a client holding
// the version sent with that date asks, while that date is strong. A later
// date is no sign of this version: a file the compiler copies keeps its
// older time, and a client holding the newer one it replaced must get it;
// nor is a date the same bytes may not have carried (a time set back, or
// the second of the answer), for which the file is sent. A value that is
// no date is ignored (RFC 9110, 13.1.3).
bool IfModifiedSinceHolds(std::string_view Header, const TVersion& Version);
// What a request's conditions call for on the file of Version, in the order
// of RFC 9110, 13.2.2: 412 when it asks for a version other than the
// file's (If-Match, else If-Unmodified-Since); then, when it holds this
// version already (If-None-Match, else for a GET or HEAD If-Modified-Since),
// 304 for a GET or HEAD and 412 for any other method; 0 when the file is
// to be sent. A range is looked at only after this: a Range beside the
// client's own version is 304. A version not known is held by no client:
// only "*" names it.
unsigned ConditionsStatus(const TFieldReader& Field, std::string_view Method, const TVersion& Version);
// If-Range: a range may be sent only when the header names this very version:
// its strong tag, or exactly its Last-Modified while that is strong.
// Anything else (an older or newer date, a weak tag, no validator) asks for
// the whole file.
bool IfRangeHolds(std::string_view Header, const TVersion& Version);

// The Content-Type of a file name: the type of its extension (any letter
// case; ".js" and ".mjs" are "text/javascript", unknown ones
// "application/octet-stream"), followed by "; charset=UTF-8" for text only.
// A charset on a binary type (WebAssembly, images, fonts, media) makes
// browsers refuse it where they check the type, as they do for WebAssembly.
QString ContentTypeOf(const QString& FileName);

} // namespace Vantaro::Designtime::PreviewRequest
