#pragma once

#include "shared/compilercache.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace Vantaro::Shared {

// The line end of the files the compiler writes, and the mark of UTF-8 some
// of them begin with.
inline const QChar CR = QLatin1Char('\r');
inline const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Text conventions of everything the compiler reads and writes, and the
// escapings that keep user text from breaking the generated page and script.
// Stateless; never instantiated.
class TCompilerText
{
public:
  TCompilerText() = delete;

  // Lines of Text, split at CR LF, a lone CR or a lone LF. A final line break
  // ends the last line and does not start an empty one; "" gives no line.
  static QStringList SplitLines(const QString& Text);
  // Every line followed by CR LF, the last one included.
  static QString JoinLines(const QStringList& Lines);
  // The bytes of a text file as the compiler reads it: UTF-8 (a leading
  // UTF-8 byte-order mark skipped), lines rejoined with CR LF after each.
  static QString DecodeFile(const QByteArray& Bytes);
  // Whether every byte of Bytes is below 0x80: the same characters in UTF-8
  // as in Latin-1, decoded without state or check.
  static bool IsAscii(QByteArrayView Bytes);
  // IsAscii, and every line of Bytes ends with CR LF: the text DecodeFile
  // makes of Bytes (without a byte-order mark) is Bytes widened as they are.
  static bool IsAsciiInForm(QByteArrayView Bytes);
  // JoinLines(SplitLines(Text)) in one pass: every line break (CR LF, lone
  // CR, lone LF) becomes CR LF, and a last line without one gets one.
  static QString NormalizeLineBreaks(const QString& Text);
  // The bytes the compiler writes for Text: UTF-8 with its byte-order mark,
  // every line (see SplitLines) followed by CR LF.
  static QByteArray EncodeFile(const QString& Text);
  // The same bytes without the byte-order mark: for the JSON files the
  // compiler generates. JSON forbids producing the mark, and the platform
  // tools that read these files with a plain JSON parser refuse it.
  static QByteArray EncodeJsonFile(const QString& Text);
  // The bytes of EncodeFile (WithBom) or EncodeJsonFile, handed to Put a
  // piece of at most 64 KiB at a time, for a text of megabytes that goes
  // straight into its file. Stops at the first piece Put refuses, and
  // returns whether every piece was taken.
  static bool EncodeInPieces(const QString& Text, bool WithBom,
                             const std::function<bool(const char* Piece, qsizetype Size)>& Put);

  // For user text placed between the quotes of a generated JavaScript string:
  // quotes become \x27 and \x22 (as TStrUtils::QuoteJavascript writes them),
  // every raw line break (CR, LF, U+2028, U+2029) is written as its escape, so
  // the literal stays on one line of the written file, and a backslash that
  // begins an escape the user wrote ("\n", "\\", "\x41", "\u{1F600}") stays;
  // any other backslash (a trailing one, "C:\dir") is doubled, so it can never
  // swallow the closing quote.
  static QString EscapeJavascriptString(const QString& Value);
  // For a value placed between the quotes of a JSON string in a generated
  // file (package.json, manifests, signing files): quote, backslash and
  // every control character escaped; everything else as it is.
  static QString EscapeJsonString(const QString& Value);
  // For a value placed between double quotes in a generated shell script:
  // ", \, $ and ` get a backslash, so the value stays one literal word.
  static QString EscapeShellDoubleQuoted(const QString& Value);
  // A value as one word of a generated POSIX shell script: between single
  // quotes, a single quote as '\'' , so nothing in it ($( ), `, ;, blanks)
  // is expanded or run. Every shell script writer quotes its values here.
  static QString QuoteShellWord(const QString& Value);
  // A value as one word of a generated Windows batch file: between double
  // quotes (&, |, <, >, ^ and blanks stay literal) with % doubled (a batch
  // file expands %...% even there). A double quote or a line break cannot
  // be held; the option rules refuse them before (TOptionRules). Every batch
  // file writer quotes its values here; "SET " + QuoteBatchWord("NAME=" +
  // Value) is the form that keeps the whole assignment one word.
  static QString QuoteBatchWord(const QString& Value);
  // A value as one word of a CALL line of a generated batch file: CALL
  // expands the line's percent signs a second time, so each % is written
  // %%%% (the file's reading leaves %%, the CALL's %). Every CALL line
  // quotes its values here, QuoteBatchWord every other line.
  static QString QuoteBatchCallWord(const QString& Value);
  // A line of values separated by blanks (a plug-in identifier with its
  // options) as words of a shell script or a batch file: each word quoted
  // as above, so none of them is run or expanded; a blank line gives "".
  static QString QuoteShellWords(const QString& Line);
  static QString QuoteBatchWords(const QString& Line);
  static QString QuoteBatchCallWords(const QString& Line);
  // For user text placed inside a quoted HTML attribute or element text of
  // index.html: & < > " and ' as character references.
  static QString EscapeHtml(const QString& Value);

  // For a name placed in a CSS selector (#name, .name): every character that
  // a CSS identifier cannot hold as it is gets its escape, as the browser's
  // CSS.escape() writes it ('$' becomes "\$"). Letters, digits, '-', '_' and
  // every non-ASCII character stay, so an ordinary name comes back unchanged.
  static QString EscapeCssIdentifier(const QString& Name);

  // Every occurrence of Placeholder in Text replaced, letter case ignored.
  static QString ReplaceAllIgnoreCase(const QString& Text, const QString& Placeholder, const QString& Replacement);
  // The first occurrence only, case compared; Text unchanged when absent.
  static QString ReplaceFirst(const QString& Text, const QString& Placeholder, const QString& Replacement);
  // The same replacements made in Text itself, for a text of megabytes
  // where every replaced copy costs a new buffer. Within the capacity of
  // Text nothing is allocated. None of these fills a template with values:
  // FillPlaceholders does.
  static void ReplaceAllIgnoreCaseIn(QString& Text, const QString& Placeholder, const QString& Replacement);
  static void ReplaceFirstIn(QString& Text, const QString& Placeholder, const QString& Replacement);
  // A template with its placeholders filled in one pass from its start: at
  // each place, the first fill of Fills whose placeholder begins there puts
  // in its value and the search goes on after it. A value's own text is never
  // searched again, so an app ID "com.example.x_APP_NAME_" is written as it
  // stands and a name holding "_SIGNING_OPTIONS_" is not cut; a sequence of
  // replacements over the whole text would fill the earlier values too. This
  // is the one way the compiler fills a template with values (TTemplateFill
  // gathers the values of a template that several steps fill). Case compares
  // the placeholders of every fill but a FirstOnly one; a placeholder no fill
  // names stays as it stands.
  struct TFill
  {
    TFill(QString Name, QString Text, bool OnlyFirst = false, QList<TCachedFragment> Texts = {})
      : Placeholder(std::move(Name)), Value(std::move(Text)), FirstOnly(OnlyFirst), Pieces(std::move(Texts))
    {
    }
    QString Placeholder;
    QString Value;
    // Only the first occurrence of Placeholder, letter case compared, takes
    // the value; later ones stay as they stand.
    bool FirstOnly;
    // Texts put in after Value, each widened only as it is copied into the
    // result: a unit's script read from the cache stays its ASCII bytes
    // until app.js is made.
    QList<TCachedFragment> Pieces;
  };
  static QString FillPlaceholders(const QString& Template, const QList<TFill>& Fills, Qt::CaseSensitivity Case);

  // Text with the characters up to U+0020 (blanks, line breaks, control
  // characters) removed at both ends; the trimming of every project value.
  static QString Trim(const QString& Text);

  // False for a name that would leave its folder when put into a file name
  // of the compiler's cache or output: it holds '/', '\\' or "..", or a NUL.
  static bool IsSafeFileNamePart(const QString& Name);

private:
  static QByteArray Encode(const QString& Text, bool WithBom);
};

// Value as the text of a JavaScript string literal.
inline QString Quoted(const QString& Value)
{
  return TCompilerText::EscapeJavascriptString(Value);
}

} // namespace Vantaro::Shared
