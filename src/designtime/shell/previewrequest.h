#pragma once

#include <QString>
#include <QtGlobal>

#include <ctime>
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
// the last 0 bytes, or the file is empty). Several ranges, another unit or
// a value that is no range ask for the whole file.
TByteRange RangeOf(std::string_view Header, qint64 Size);

// An RFC 9110 date in GMT ("Sun, 06 Nov 1994 08:49:37 GMT"), independent
// of the locale.
std::string HttpDate(std::time_t Time);
// The time of such a date; false for anything else.
bool ParseHttpDate(std::string_view Text, std::time_t& Time);

// The Content-Type of a file name: the type of its extension (any letter
// case; ".js" and ".mjs" are "text/javascript", unknown ones
// "application/octet-stream"), followed by "; charset=UTF-8" for text only.
// A charset on a binary type (WebAssembly, images, fonts, media) makes
// browsers refuse it where they check the type, as they do for WebAssembly.
QString ContentTypeOf(const QString& FileName);

} // namespace Vantaro::Designtime::PreviewRequest
