#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Vantaro::Shared {

// The result of ExplodeStrings and the argument of ImplodeStrings.
using TArrayStrings = QStringList;

// Options of SubStringExists. soDown only names the direction; whether a
// text occurs does not depend on it.
enum TSearchOption : unsigned { soDown = 0x1, soMatchCase = 0x2, soWholeWord = 0x4 };
Q_DECLARE_FLAGS(TSearchOptions, TSearchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSearchOptions)

// Text operations shared by the compiler and the environment. Stateless;
// safe on any thread (the random operations use the process-wide generator).
class TStrUtils
{
public:
  TStrUtils() = delete;

  // --- Escaping for generated JavaScript -----------------------------------
  // Every ' becomes \x27 and every " becomes \x22; nothing else changes
  // (backslashes and line breaks pass through). All user text placed inside a
  // generated JavaScript string literal goes through this one function.
  static QString QuoteJavascript(const QString& Value);
  // \x27 -> ' and \x22 -> " (lower-case x only), also where the text held
  // those four characters before quoting.
  static QString UnquoteJavascript(const QString& Value);
  // QuoteJavascript, then ':' -> \x3a and '|' -> \x7c.
  static QString QuoteArguments(const QString& Value);
  static QString UnquoteArguments(const QString& Value);
  // A JSON string literal with its double quotes; code units from U+20AC up
  // and controls below 32 (other than \b \t \n \f \r) as upper-case \uXXXX.
  static QString StringToJsonString(const QString& Value);

  // --- Lists ---------------------------------------------------------------
  // The items of a JavaScript array literal (without brackets) from the lines
  // of Value: "one", "two", ... Pieces empty before trimming are skipped.
  static QString GetJavascriptArrayFromMultilineString(const QString& Value);
  // Always one more piece than separators found; empty pieces are kept. An
  // empty Separator gives Value as the only piece.
  static TArrayStrings ExplodeStrings(const QString& Separator, const QString& Value);
  static QString ImplodeStrings(const QString& Separator, const TArrayStrings& ArrayString);
  // Empty for a Count of 0 or less.
  static QString RepeatString(const QString& Value, int Count);

  // --- Random names (not a cryptographic source) ---------------------------
  static QString GetRandomString(int ALength, const QString& ACharSequence);
  // Name + "-" + 10 characters of a-z and 0-9.
  static QString GetControlRandomSuffix(const QString& Name);

  // --- File references and URLs (case ignored; only '/' counts) ------------
  static bool FilePathIsHttpUrl(const QString& Path);
  static bool FilePathIsAppRelative(const QString& Path);
  static bool FilePathIsPluginRelative(const QString& Path);
  static QString AddTrailingUrlSlash(const QString& URL);
  // Clears Arguments and fills it with the name=value items of the query part,
  // '+' read as a blank and percent escapes decoded as UTF-8.
  static void GetUrlArguments(const QString& URL, QStringList& Arguments);

  // --- Command lines -------------------------------------------------------
  // The words of a command line as a POSIX shell splits it, without running
  // anything a shell would: blanks separate words; within single quotes
  // every character stands for itself; within double quotes a backslash
  // keeps only ", \, $ and ` from their meaning; outside quotes a backslash
  // takes the next character as it is. "$(...)", ";", "|", "&", "*" and the
  // like are plain characters. False, with Error saying why, for a quote
  // that is never closed.
  static bool SplitCommandLine(const QString& CommandLine, QStringList& Words, QString& Error);

  // --- Other ---------------------------------------------------------------
  // <folder of AppFilePath, or DefaultDir when that folder is missing>/
  // <AppFilePath's base name><Suffix>/; <DefaultDir>/<TempCache>/ for an
  // unsaved app (empty AppFilePath).
  static QString GetCompilerCacheDir(const QString& AppFilePath, const QString& Suffix, const QString& TempCache,
                                     const QString& DefaultDir);
  // First "<digits>x<digits>" in Value (lower-case x); -1, -1 when none.
  // Throws EArgumentError when a number does not fit a 32-bit integer.
  static void StrToResolution(const QString& Value, int& Width, int& Height);
  static QString Capitalize(const QString& Value);
  // Name without any "EventOn" (case ignored).
  static QString AppEventFriendlyName(const QString& Name);
  // Number padded with zeros to at least Length digits; a minus sign stays in front.
  static QString AddLeadingZeroes(qint64 Number, int Length);
  // False for an empty AString or ASubString. With soWholeWord a match must
  // not touch a letter or digit on either side.
  static bool SubStringExists(const QString& AString, const QString& ASubString, TSearchOptions ASearchOptions);
  // The text of a string, number or date value; empty for anything else.
  static QString OleVarToStr(const QVariant& Value);
};

} // namespace Vantaro::Shared
