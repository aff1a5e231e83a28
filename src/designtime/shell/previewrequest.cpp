/*
 * Turns the text of an HTTP/1.1 request into the decisions an answer needs: which document it
 * names, which bytes of it, and whether its conditions let it be sent. A head is first split and,
 * for the plain case, checked strictly; its target then becomes a decoded path, and its fields are
 * weighed against a TVersion that VersionOf builds from a file's identity. The validators that
 * VersionOf writes, a quoted tag and a date from HttpDate, are the texts the condition checks
 * compare with, so their forms must change together. Nothing here opens a file or keeps state that
 * changes between calls.
 */
#include "designtime/shell/previewrequest.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Vantaro::Designtime::PreviewRequest {

namespace {
namespace OWN {

// Gives -1 for anything but a hex digit, so a caller must test both digits before joining them:
// "41" gives 4 * 16 + 1 = 65, the letter A.
int HexValue(char C)
{
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

// Folds ASCII letters only, whatever the locale; bytes above 0x7F pass unchanged.
char Lower(char C)
{
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Only Text is folded: Prefix must already be in lower case, since a capital in it would match
// nothing.
bool StartsWithNoCase(std::string_view Text, std::string_view Prefix)
{
  if (Text.size() < Prefix.size())
    return false;
  for (size_t i = 0; i < Prefix.size(); ++i)
    if (Lower(Text[i]) != Prefix[i])
      return false;
  return true;
}

std::string Lowered(std::string_view Text)
{
  std::string lowered(Text);
  for (char& c : lowered)
    c = Lower(c);
  return lowered;
}

// Strips spaces and tabs, the optional white space of HTTP fields, and no line ends. The result
// points into Text's own memory and lives no longer than it.
std::string_view Trimmed(std::string_view Text)
{
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
    Text.remove_suffix(1);
  return Text;
}

// The decimal number at the start of Text, growing no further than the
// largest qint64 (a number past any file size is as good as infinite);
// false when Text does not start with a digit.
bool ReadNumber(std::string_view& Text, qint64& Value)
{
  if (Text.empty() || Text.front() < '0' || Text.front() > '9')
    return false;
  constexpr qint64 most = std::numeric_limits<qint64>::max();
  Value = 0;
  while (!Text.empty() && Text.front() >= '0' && Text.front() <= '9') {
    const int digit = Text.front() - '0';
    // The test comes before the multiplication, so the sum cannot overflow. With
    // 922337203685477580 read so far, a 7 still fits and gives exactly the largest value, while an
    // 8 sticks at it; further digits are then consumed without changing it.
    Value = Value > (most - digit) / 10 ? most : Value * 10 + digit;
    Text.remove_prefix(1);
  }
  return true;
}

// The order is that of tm_wday (Sunday is 0) and, below, of tm_mon (January is 0): HttpDate
// indexes both tables with those fields, and ParseHttpDate stores a month's index as tm_mon.
const char* const DayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const QHash<QString, QString>& MimeTable()
{
  // Built once, at the first call, which the language makes safe among threads, and only read
  // afterwards. Keys must be in lower case, as ContentTypeOf lowers the extension before it looks.
  static const QHash<QString, QString> table = {
      {QStringLiteral("html"), QStringLiteral("text/html")},
      {QStringLiteral("htm"), QStringLiteral("text/html")},
      {QStringLiteral("xhtml"), QStringLiteral("application/xhtml+xml")},
      {QStringLiteral("css"), QStringLiteral("text/css")},
      {QStringLiteral("js"), QStringLiteral("text/javascript")},
      {QStringLiteral("mjs"), QStringLiteral("text/javascript")},
      {QStringLiteral("json"), QStringLiteral("application/json")},
      {QStringLiteral("map"), QStringLiteral("application/json")},
      {QStringLiteral("webmanifest"), QStringLiteral("application/manifest+json")},
      {QStringLiteral("xml"), QStringLiteral("text/xml")},
      {QStringLiteral("txt"), QStringLiteral("text/plain")},
      {QStringLiteral("csv"), QStringLiteral("text/csv")},
      {QStringLiteral("md"), QStringLiteral("text/markdown")},
      {QStringLiteral("vtt"), QStringLiteral("text/vtt")},
      {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
      {QStringLiteral("png"), QStringLiteral("image/png")},
      {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("gif"), QStringLiteral("image/gif")},
      {QStringLiteral("webp"), QStringLiteral("image/webp")},
      {QStringLiteral("avif"), QStringLiteral("image/avif")},
      {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
      {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
      {QStringLiteral("tif"), QStringLiteral("image/tiff")},
      {QStringLiteral("tiff"), QStringLiteral("image/tiff")},
      {QStringLiteral("woff"), QStringLiteral("font/woff")},
      {QStringLiteral("woff2"), QStringLiteral("font/woff2")},
      {QStringLiteral("ttf"), QStringLiteral("font/ttf")},
      {QStringLiteral("otf"), QStringLiteral("font/otf")},
      {QStringLiteral("eot"), QStringLiteral("application/vnd.ms-fontobject")},
      {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
      {QStringLiteral("wav"), QStringLiteral("audio/wav")},
      {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
      {QStringLiteral("oga"), QStringLiteral("audio/ogg")},
      {QStringLiteral("opus"), QStringLiteral("audio/ogg")},
      {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
      {QStringLiteral("aac"), QStringLiteral("audio/aac")},
      {QStringLiteral("flac"), QStringLiteral("audio/flac")},
      {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
      {QStringLiteral("m4v"), QStringLiteral("video/mp4")},
      {QStringLiteral("webm"), QStringLiteral("video/webm")},
      {QStringLiteral("ogv"), QStringLiteral("video/ogg")},
      {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
      {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
      {QStringLiteral("wasm"), QStringLiteral("application/wasm")},
      {QStringLiteral("zip"), QStringLiteral("application/zip")},
  };
  return table;
}

// Types whose bytes are text: the ones a charset means something for.
bool IsTextType(const QString& Type)
{
  // The "json" ending takes in both application/json and application/manifest+json, and "+xml"
  // takes in SVG and XHTML.
  return Type.startsWith(QLatin1String("text/")) || Type.endsWith(QLatin1String("json")) ||
         Type.endsWith(QLatin1String("+xml")) || Type == QLatin1String("application/xml");
}

} // namespace OWN
} // namespace

// Cuts at the first and the last space, so spaces in between stay in the target: "GET /a b
// HTTP/1.1" gives "/a b". A line with a single space fails, as both searches then find the same
// one. Two adjacent spaces succeed with an empty target, so callers that need a target or a known
// method check for themselves.
bool RequestLineOf(std::string_view Line, TRequestLine& Parts)
{
  const size_t methodEnd = Line.find(' ');
  const size_t targetEnd = Line.rfind(' ');
  if (methodEnd == std::string_view::npos || targetEnd <= methodEnd)
    return false;
  Parts.Method = Line.substr(0, methodEnd);
  Parts.Target = Line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  Parts.Version = Line.substr(targetEnd + 1);
  return true;
}

// Accepts only a whole, strictly formed GET or HEAD head whose answer depends on no range, body or
// expectation. False does not mean that the request is invalid, only that it is not of this simple
// kind.
bool IsPlainHead(std::string_view Head)
{
  // The searches below rely on this ending: the request line and each field are sure to find their
  // line end, so no npos reaches the arithmetic.
  if (!Head.ends_with("\r\n\r\n"))
    return false;
  // Bytes above 0x7F fail wherever char is signed, being negative, and also where it is not, by
  // the upper bound. Control characters fail too, so a lone CR or LF cannot hide inside a line.
  const auto visible = [](char C) { return C > ' ' && C < 0x7F; };
  const size_t lineEnd = Head.find("\r\n");
  TRequestLine line;
  if (!RequestLineOf(Head.substr(0, lineEnd), line) || line.Version != "HTTP/1.1")
    return false;
  if ((line.Method != "GET" && line.Method != "HEAD") || line.Target.empty() ||
      !std::all_of(line.Target.begin(), line.Target.end(), visible))
    return false;
  // The loop ends when only the closing CR LF is left. A blank line before that is a field without
  // a colon and fails, so a head followed by further bytes that again end in a blank line is not
  // plain.
  int hosts = 0;
  // Each field line up to the blank one.
  for (size_t at = lineEnd + 2; at + 2 < Head.size();) {
    const size_t end = Head.find("\r\n", at);
    const std::string_view field = Head.substr(at, end - at);
    at = end + 2;
    const size_t colon = field.find(':');
    // A missing colon or an empty name fails. A folded continuation line, or a space before the
    // colon, fails either here or because the name must be all visible characters.
    if (colon == 0 || colon == std::string_view::npos)
      return false;
    const std::string_view name = field.substr(0, colon);
    const std::string_view value = field.substr(colon + 1);
    if (!std::all_of(name.begin(), name.end(), visible) ||
        !std::all_of(value.begin(), value.end(), [&visible](char C) { return visible(C) || C == ' ' || C == '\t'; }))
      return false;
    const auto is = [name](std::string_view Lowered) {
      return name.size() == Lowered.size() && OWN::StartsWithNoCase(name, Lowered);
    };
    // These fields would change which bytes are sent, announce a body or ask for an interim
    // answer, so a head with one of them is not plain.
    if (is("host"))
      ++hosts;
    else if (is("range") || is("content-length") || is("transfer-encoding") || is("expect"))
      return false;
  }
  // HTTP/1.1 requires exactly one Host field; none and two are refused alike.
  return hosts == 1;
}

// Finds the field Name, in any case, and puts its trimmed value in Value. With List, the values of
// repeated lines are joined by ", " in their order; without it the first line counts and later
// ones are ignored. True with an empty Value means that the field is there but empty; when it is
// absent, Value is left empty.
bool PlainHeadField(std::string_view Head, std::string_view Name, bool List, std::string& Value)
{
  Value.clear();
  bool found = false;
  // Each field line after the request line, up to the blank one.
  for (size_t at = Head.find("\r\n"); at != std::string_view::npos && at + 4 <= Head.size();) {
    // Here at stands on the line end before the field, not on the field itself. Two line ends in a
    // row mark the blank line, where the fields stop.
    const size_t end = Head.find("\r\n", at + 2);
    if (end == std::string_view::npos || end == at + 2)
      break;
    const std::string_view field = Head.substr(at + 2, end - at - 2);
    at = end;
    const size_t colon = field.find(':');
    // Without a colon the name is the whole line, which the test below then skips before the value
    // is cut out.
    const std::string_view name = field.substr(0, colon);
    if (colon == std::string_view::npos || name.size() != Name.size() ||
        !OWN::StartsWithNoCase(name, OWN::Lowered(Name)))
      continue;
    if (found && !List)
      break;
    if (found)
      Value += ", ";
    Value += OWN::Trimmed(field.substr(colon + 1));
    found = true;
  }
  return found;
}

// Returns 0 with the decoded path in Document, or 400 with Document untouched. The order matters:
// the query is cut before decoding, and the segments are checked after it.
int DocumentOf(std::string_view Target, std::string& Document)
{
  std::string_view raw = Target;
  // The absolute form (RFC 9112, 3.2.2) names this server and a path; the
  // server answers for every name it is reached by, so only the path counts.
  if (OWN::StartsWithNoCase(raw, "http://") || OWN::StartsWithNoCase(raw, "https://")) {
    raw.remove_prefix(raw.find("//") + 2);
    const size_t path = raw.find_first_of("/?#");
    raw = path == std::string_view::npos || raw[path] != '/' ? std::string_view("/") : raw.substr(path);
  }
  // Cut while still encoded, so that an encoded question mark stays part of the name: "/a%3Fb?c"
  // names "/a?b".
  const size_t query = raw.find_first_of("?#");
  if (query != std::string_view::npos)
    raw = raw.substr(0, query);
  // This also refuses the "*" target and any relative path, and lets the segment check start right
  // after the leading slash.
  if (raw.empty() || raw.front() != '/')
    return 400;

  std::string decoded;
  decoded.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      // Both digits must lie inside the target: "/%4" ends too soon, "/%41" just fits.
      if (i + 2 >= raw.size())
        return 400;
      const int high = OWN::HexValue(raw[i + 1]);
      const int low = OWN::HexValue(raw[i + 2]);
      if (high < 0 || low < 0)
        return 400;
      c = static_cast<char>(high * 16 + low);
      // The loop's own step passes the second digit. Each escape is decoded once: "%252E" becomes
      // "%2E" and stays so.
      i += 2;
      // An encoded separator would join two names into a path the client
      // never sent as one.
      if (c == '/' || c == '\\')
        return 400;
    }
    // A zero byte, which can only have been decoded or sent raw, would end the path early wherever
    // it is used as a C string.
    if (c == '\0' || c == '\\')
      return 400;
    decoded.push_back(c);
  }

  // Segments: ".." would climb out of the folder. Empty segments ("//")
  // are harmless and left to the file system.
  size_t start = 1;
  // Working on the decoded text catches "%2e%2e" as well. Only a segment that is exactly ".." is
  // refused; "..a" passes. The bound includes the size itself, since a path ending in a slash has
  // an empty last segment there.
  while (start <= decoded.size()) {
    size_t end = decoded.find('/', start);
    if (end == std::string::npos)
      end = decoded.size();
    if (std::string_view(decoded).substr(start, end - start) == "..")
      return 400;
    start = end + 1;
  }

  // Only the bare root gets a default document; "/docs/" is handed on as it is.
  Document = decoded == "/" ? std::string("/index.html") : std::move(decoded);
  return 0;
}

// Reads one byte range against a file of Size bytes; First and Last are both inclusive. A header
// that is malformed, in another unit or lists several ranges returns the range as constructed, so
// that it is ignored rather than refused.
TByteRange RangeOf(std::string_view Header, qint64 Size)
{
  TByteRange range;
  std::string_view text = OWN::Trimmed(Header);
  if (!OWN::StartsWithNoCase(text, "bytes="))
    return range;
  text = OWN::Trimmed(text.substr(6));
  // Several ranges would need a multipart answer: the whole file serves them.
  if (text.find(',') != std::string_view::npos)
    return range;

  qint64 first = 0;
  qint64 last = 0;
  if (!text.empty() && text.front() == '-') {
    text.remove_prefix(1);
    if (!OWN::ReadNumber(text, last) || !text.empty())
      return range;
    // The last n bytes.
    if (last == 0) {
      range.Kind = TByteRange::Unsatisfiable;
      return range;
    }
    // An empty file has no last byte to name, so a part would end at -1.
    if (Size == 0)
      return range;
    range.Kind = TByteRange::Part;
    // Of 1000 bytes, "-200" gives 800 to 999, and "-5000" asks for more than there is and gives 0
    // to 999.
    range.First = last >= Size ? 0 : Size - last;
    range.Last = Size - 1;
    return range;
  }
  if (!OWN::ReadNumber(text, first) || text.empty() || text.front() != '-')
    return range;
  text.remove_prefix(1);
  const bool open = text.empty();
  // An end before the start makes the header malformed, hence ignored, not unsatisfiable.
  if (!open && (!OWN::ReadNumber(text, last) || !text.empty() || last < first))
    return range;
  // The first byte must exist: of 1000 bytes, "1000-" is unsatisfiable. For an empty file every
  // start is.
  if (first >= Size) {
    range.Kind = TByteRange::Unsatisfiable;
    return range;
  }
  range.Kind = TByteRange::Part;
  range.First = first;
  // Of 1000 bytes, "500-" and "500-2000" both give 500 to 999. An end that ReadNumber held at its
  // largest value is cut here too.
  range.Last = open ? Size - 1 : std::min(last, Size - 1);
  return range;
}

// Writes the fixed 29-character form in GMT. The names come from the tables above rather than from
// strftime, so the process's locale cannot alter them.
std::string HttpDate(std::time_t Time)
{
  std::tm tm{};
  ::gmtime_r(&Time, &tm);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", OWN::DayNames[tm.tm_wday], tm.tm_mday,
                OWN::MonthNames[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

namespace {
namespace OWN {

// The index of a three-letter name in Names (of Count), or -1.
int NameIndex(std::string_view Text, const char* const* Names, int Count)
{
  // Compares whole names, case included, so it serves the long day names as well as the short
  // ones.
  for (int i = 0; i < Count; ++i)
    if (Text == Names[i])
      return i;
  return -1;
}

// Reads Digits digits at At of Text into Value; false when one is no digit
// or Text is too short.
bool DateNumber(std::string_view Text, size_t At, size_t Digits, int& Value)
{
  // On failure Value may already hold some of the digits; callers give up on false and do not use
  // it.
  if (At + Digits > Text.size())
    return false;
  Value = 0;
  for (size_t i = At; i < At + Digits; ++i) {
    if (Text[i] < '0' || Text[i] > '9')
      return false;
    Value = Value * 10 + (Text[i] - '0');
  }
  return true;
}

// "hh:mm:ss" at At of Text.
bool DateClock(std::string_view Text, size_t At, std::tm& Tm)
{
  // The length test comes first, so that the colons can be indexed. Ranges are not checked here:
  // ParseHttpDate does that for all three forms at its end.
  return At + 8 <= Text.size() && DateNumber(Text, At, 2, Tm.tm_hour) && Text[At + 2] == ':' &&
         DateNumber(Text, At + 3, 2, Tm.tm_min) && Text[At + 5] == ':' && DateNumber(Text, At + 6, 2, Tm.tm_sec);
}

const char* const LongDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace OWN
} // namespace

// The first comma tells the forms apart: at index 3 the current one, further on the one with a
// long day name (at least six letters), none at all asctime. Time is written only on success. The
// day's name must be a known one but is not checked against the date.
bool ParseHttpDate(std::string_view Text, std::time_t& Time)
{
  // The three forms of RFC 9110, 5.6.7: "Sun, 06 Nov 1994 08:49:37 GMT"
  // (the one this server sends), and the obsolete "Sunday, 06-Nov-94
  // 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994" (asctime), which a
  // recipient must accept all the same.
  Text = OWN::Trimmed(Text);
  std::tm tm{};
  int year = 0;
  const size_t comma = Text.find(',');
  if (comma == 3) {
    // The length is tested first, as the fixed offsets after it need all 29 characters: day at 5,
    // month at 8, year at 12, clock at 17, " GMT" at 25.
    if (Text.size() != 29 || OWN::NameIndex(Text.substr(0, 3), OWN::DayNames, 7) < 0 || Text.substr(3, 2) != ", " ||
        Text.substr(25) != " GMT" || !OWN::DateNumber(Text, 5, 2, tm.tm_mday) || Text[7] != ' ' ||
        (tm.tm_mon = OWN::NameIndex(Text.substr(8, 3), OWN::MonthNames, 12)) < 0 || Text[11] != ' ' ||
        !OWN::DateNumber(Text, 12, 4, year) || Text[16] != ' ' || !OWN::DateClock(Text, 17, tm))
      return false;
  } else if (comma != std::string_view::npos) {
    // rfc850-date: day-name "," SP date2 SP time-of-day SP GMT, date2 being
    // "dd-Mon-yy".
    const std::string_view rest = Text.substr(comma + 1);
    int shortYear = 0;
    if (OWN::NameIndex(Text.substr(0, comma), OWN::LongDayNames, 7) < 0 || rest.size() != 23 || rest[0] != ' ' ||
        !OWN::DateNumber(rest, 1, 2, tm.tm_mday) || rest[3] != '-' ||
        (tm.tm_mon = OWN::NameIndex(rest.substr(4, 3), OWN::MonthNames, 12)) < 0 || rest[7] != '-' ||
        !OWN::DateNumber(rest, 8, 2, shortYear) || rest[10] != ' ' || !OWN::DateClock(rest, 11, tm) ||
        rest.substr(19) != " GMT")
      return false;
    // A two-digit year that would lie more than 50 years ahead is the most
    // recent past year with those digits (RFC 9110, 5.6.7).
    std::tm now{};
    const std::time_t clock = std::time(nullptr);
    ::gmtime_r(&clock, &now);
    const int thisYear = now.tm_year + 1900;
    // The digits are first placed in the current century. In 2030, 94 gives 2094, which is past
    // 2080 and becomes 1994, while 75 stays 2075.
    year = thisYear - thisYear % 100 + shortYear;
    if (year > thisYear + 50)
      year -= 100;
  } else {
    // asctime-date: day-name SP month SP ( 2DIGIT / ( SP DIGIT ) ) SP
    // time-of-day SP year.
    if (Text.size() != 24 || OWN::NameIndex(Text.substr(0, 3), OWN::DayNames, 7) < 0 || Text[3] != ' ' ||
        (tm.tm_mon = OWN::NameIndex(Text.substr(4, 3), OWN::MonthNames, 12)) < 0 || Text[7] != ' ' || Text[10] != ' ' ||
        !OWN::DateClock(Text, 11, tm) || Text[19] != ' ' || !OWN::DateNumber(Text, 20, 4, year))
      return false;
    // The day fills two places, padded with a space when it has one digit: " 6" or "16".
    if (Text[8] == ' ') {
      if (!OWN::DateNumber(Text, 9, 1, tm.tm_mday))
        return false;
    } else if (!OWN::DateNumber(Text, 8, 2, tm.tm_mday)) {
      return false;
    }
  }
  // Second 60 is let through for a leap second; timegm carries it into the next minute.
  if (tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
    return false;
  tm.tm_year = year - 1900;
  // Reads the fields as UTC; mktime would shift them by the local time zone.
  Time = ::timegm(&tm);
  return true;
}

// Builds the validators of a file as it was looked at. The two times are filled in either way, but
// without a settled, known identity there is no tag and no date to send, and the version is not
// marked Known.
TVersion VersionOf(const Shared::TFileIdentity& Looked, bool Settled, std::time_t Now)
{
  TVersion version;
  version.Modified = static_cast<std::time_t>(Looked.ModifiedSeconds);
  const bool changedSince = Looked.ChangedSinceModified();
  // A change after the last write, which leaves the modification time alone, still counts here, so
  // If-Unmodified-Since notices it.
  version.LastChanged = changedSince ? static_cast<std::time_t>(Looked.ChangedSeconds) : version.Modified;
  if (!Settled || !Looked.Known)
    return version;
  version.Known = true;
  // The quotes belong to the tag: TagsName and IfRangeHolds compare with them included.
  version.Tag = '"' + Looked.Key().toStdString() + '"';
  version.LastModified = HttpDate(version.Modified);
  // Dates count whole seconds, so a file modified in the current second could change again under
  // the same date. The date becomes strong only once that second has passed, and only if nothing
  // but that modification has happened to the file.
  version.LastModifiedIsStrong = version.Modified < Now && !changedSince;
  return version;
}

namespace {
namespace OWN {

// Whether an If-Match or If-None-Match value names Version: by "*", or by
// one of its entity tags (each quoted, weak or not; a comma may stand
// inside the quotes) equal to the version's own. Weak sets a "W/" before a
// tag aside (the weak comparison, RFC 9110, 8.8.3.2); otherwise a weak tag
// never names it. A value that is no list of tags names nothing.
bool TagsName(std::string_view Header, const TVersion& Version, bool Weak)
{
  const std::string_view own = std::string_view(Version.Tag);
  std::string_view rest = Trimmed(Header);
  if (rest == "*")
    return true;
  // Each round skips separators, reads one tag and leaves rest just after its closing quote. A
  // malformed item ends the search with false, but a match before it has already returned true.
  while (!rest.empty()) {
    while (!rest.empty() && (rest.front() == ',' || rest.front() == ' ' || rest.front() == '\t'))
      rest.remove_prefix(1);
    if (rest.empty())
      break;
    const bool weak = rest.starts_with("W/");
    if (weak)
      rest.remove_prefix(2);
    if (rest.empty() || rest.front() != '"')
      return false;
    const size_t close = rest.find('"', 1);
    if (close == std::string_view::npos)
      return false;
    // The compared text holds both quotes, so an empty Tag equals no item of a list.
    if ((Weak || !weak) && rest.substr(0, close + 1) == own)
      return true;
    rest.remove_prefix(close + 1);
  }
  return false;
}

} // namespace OWN
} // namespace

// The strong comparison: a weak tag does not match, and a malformed value makes the condition
// fail.
bool IfMatchHolds(std::string_view Header, const TVersion& Version)
{
  return OWN::TagsName(Header, Version, false);
}

// The condition holds when no tag matches, so a malformed value lets the request go on as if
// nothing were cached.
bool IfNoneMatchHolds(std::string_view Header, const TVersion& Version)
{
  return !OWN::TagsName(Header, Version, true);
}

// True means that the file is to be sent. The dates are compared for being equal, not for order,
// so a file put back with an older date counts as modified. An unreadable date, or one not strong
// enough to tell versions apart, also leads to sending it.
bool IfModifiedSinceHolds(std::string_view Header, const TVersion& Version)
{
  std::time_t since = 0;
  return !ParseHttpDate(Header, since) || !Version.LastModifiedIsStrong || since != Version.Modified;
}

// An unreadable date leaves the condition without effect. A last change in the very second named
// still counts as unmodified.
bool IfUnmodifiedSinceHolds(std::string_view Header, const TVersion& Version)
{
  std::time_t since = 0;
  return !ParseHttpDate(Header, since) || Version.LastChanged <= since;
}

// Returns 0 when the request may go on, else the status to answer with. The order is the one HTTP
// prescribes: the conditions that guard against a changed file come first, those about a cached
// copy after them.
unsigned ConditionsStatus(const TFieldReader& Field, std::string_view Method, const TVersion& Version)
{
  constexpr unsigned NotModified = 304;
  constexpr unsigned PreconditionFailed = 412;
  std::string value;
  // When If-Match is present, If-Unmodified-Since is not even read, whether or not the tags match;
  // If-None-Match sets If-Modified-Since aside in the same way. The tag fields are asked for as
  // lists, the dates as single values.
  if (Field("If-Match", true, value)) {
    if (!IfMatchHolds(value, Version))
      return PreconditionFailed;
  } else if (Field("If-Unmodified-Since", false, value)) {
    if (!IfUnmodifiedSinceHolds(value, Version))
      return PreconditionFailed;
  }
  const bool read = Method == "GET" || Method == "HEAD";
  if (Field("If-None-Match", true, value)) {
    if (!IfNoneMatchHolds(value, Version))
      return read ? NotModified : PreconditionFailed;
  } else if (read && Field("If-Modified-Since", false, value)) {
    if (!IfModifiedSinceHolds(value, Version))
      return NotModified;
  }
  return 0;
}

// Decides whether a range may be served from this version; a part of another version would not fit
// what the client already has. A weak tag does not start with a quote, so it is compared as a date
// and fails.
bool IfRangeHolds(std::string_view Header, const TVersion& Version)
{
  const std::string_view value = OWN::Trimmed(Header);
  if (value.starts_with('"'))
    return value == Version.Tag;
  // The date is compared as text, so it must be the one HttpDate wrote; the same moment in another
  // form does not match.
  return Version.LastModifiedIsStrong && value == Version.LastModified;
}

QString ContentTypeOf(const QString& FileName)
{
  // Only the part after the last dot counts, in any case: "app.min.JS" gives "js". A name without
  // one gives an empty extension, which takes the default type below.
  const QString extension = QFileInfo(FileName).suffix().toLower();
  const QString type = OWN::MimeTable().value(extension, QStringLiteral("application/octet-stream"));
  return OWN::IsTextType(type) ? type + QStringLiteral("; charset=UTF-8") : type;
}

} // namespace Vantaro::Designtime::PreviewRequest
