/*
 * Pins what the string helpers of TStrUtils return, down to single characters, so that a change in
 * their output shows up here. The tests share no fixture and no state, so they can run in any
 * order. Most walk a table of inputs and expected results in one loop and print the input when a
 * row fails. The rest call a helper directly, some of them with empty input or with text that must
 * be refused. Apart from one temporary folder for the cache path, everything is computed in
 * memory.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "shared/exceptions.h"
#include "shared/strutils.h"
#include "support/testfiles.h"

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using Vantaro::Tests::U;

TEST(StrUtils, QuoteJavascriptEscapesQuotesOnly)
{
  // Each quote character becomes the hex escape of its code, ' as \x27 and " as \x22, so the
  // result holds no quote of either kind. Backslashes and line breaks come out as they went in;
  // StringToJsonString is the helper that escapes those too.
  const struct
  {
    const char* value;
    const char* expected;
  } cases[] = {
      {"It's \"ok\"", "It\\x27s \\x22ok\\x22"},
      {"a\\b", "a\\b"},                 // a backslash stays single
      {"line1\r\nline2", "line1\r\nline2"}, // line breaks pass through
      {"", ""},
      {"''", "\\x27\\x27"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TStrUtils::QuoteJavascript(U(c.value)), U(c.expected)) << c.value;
}

TEST(StrUtils, UnquoteJavascriptAlsoDecodesTextThatLookedEscaped)
{
  EXPECT_EQ(TStrUtils::UnquoteJavascript(U("It\\x27s \\x22ok\\x22")), U("It's \"ok\""));
  // Upper-case X is not an escape of ours.
  EXPECT_EQ(TStrUtils::UnquoteJavascript(U("\\X27\\X22")), U("\\X27\\X22"));
  // Quoting is not reversible for a text that held the escape itself.
  const QString tricky = U("\\x27 and '");
  // Quoting leaves the \x27 already there and turns the ' into the same four characters, giving
  // \x27 and \x27. Unquoting cannot tell them apart and decodes both.
  EXPECT_EQ(TStrUtils::UnquoteJavascript(TStrUtils::QuoteJavascript(tricky)), U("' and '"));
}

TEST(StrUtils, ArgumentsQuotingCoversColonAndBar)
{
  // On top of the quotes, a colon becomes \x3a and a bar \x7c, with lower-case hex digits.
  EXPECT_EQ(TStrUtils::QuoteArguments(U("a:b|c'")), U("a\\x3ab\\x7cc\\x27"));
  EXPECT_EQ(TStrUtils::UnquoteArguments(U("a\\x3ab\\x7cc\\x27")), U("a:b|c'"));
}

TEST(StrUtils, StringToJsonStringEscapes)
{
  const struct
  {
    QString value;
    const char* expected;
  } cases[] = {
      {QString(), "\"\""},
      {U("say \"hi\" \\ /"), "\"say \\\"hi\\\" \\\\ \\/\""},
      {U("\b\t\n\f\r"), "\"\\b\\t\\n\\f\\r\""},
      {QString(QChar(0x01)) + QChar(0x1F), "\"\\u0001\\u001F\""},
      {U("caf\u00e9 \u007f \u20ab"), "\"caf\u00e9 \u007f \u20ab\""}, // below U+20AC unchanged
      {U("\u20ac"), "\"\\u20AC\""},
      {U("\U0001F600"), "\"\\uD83D\\uDE00\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TStrUtils::StringToJsonString(c.value), U(c.expected)) << c.expected;
}

TEST(StrUtils, StringToJsonStringParsesBackToTheValue)
{
  const QString values[] = {U("plain"), U("quotes \" and \\ and / and \t"), U("\u20ac \u00e9 \U0001F600"),
                            QString(QChar(0x07)) + U("bell")};
  for (const QString& value : values) {
    // The helper writes the surrounding quotes itself, so brackets are enough to make a document.
    // They are needed because QJsonDocument takes an array or an object at the top level, not a
    // bare string.
    const QByteArray document = "[" + TStrUtils::StringToJsonString(value).toUtf8() + "]";
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    // Stops here on a parse error, since the value read from a failed document would say nothing
    // about the escaping.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << document.constData();
    EXPECT_EQ(parsed.array().at(0).toString(), value);
  }
}

TEST(StrUtils, JavascriptArrayFromMultilineString)
{
  // The third line holds only its carriage return: not empty before trimming,
  // so it gives an empty item.
  EXPECT_EQ(TStrUtils::GetJavascriptArrayFromMultilineString(U("one\r\n  two  \r\n\r\nthree\r\n")),
            U("\"one\", \"two\", \"\", \"three\""));
  // The middle line has no carriage return, so it is empty before trimming and gives no item,
  // unlike the third line above.
  EXPECT_EQ(TStrUtils::GetJavascriptArrayFromMultilineString(U("a\n\nb")), U("\"a\", \"b\""));
  EXPECT_EQ(TStrUtils::GetJavascriptArrayFromMultilineString(U("it's")), U("\"it\\x27s\""));
  // The result is the list of items without brackets, so a text with no lines gives an empty
  // string.
  EXPECT_EQ(TStrUtils::GetJavascriptArrayFromMultilineString(QString()), QString());
}

TEST(StrUtils, ExplodeAndImplode)
{
  // Empty pieces are kept, so n separators give n + 1 items: ",a," has two commas and gives three.
  // An empty text is one empty item, not an empty list, and an empty separator leaves the text
  // whole.
  const struct
  {
    const char* separator;
    const char* value;
    QStringList expected;
  } cases[] = {
      {",", ",a,", {U(""), U("a"), U("")}},
      {",", "", {U("")}},
      {"", "a,b", {U("a,b")}},
      {"::", "a::b:c::", {U("a"), U("b:c"), U("")}},
      {"X", "axbXc", {U("axb"), U("c")}}, // case-sensitive
  };
  for (const auto& c : cases)
    EXPECT_EQ(TStrUtils::ExplodeStrings(U(c.separator), U(c.value)), c.expected) << c.value;

  EXPECT_EQ(TStrUtils::ImplodeStrings(U(", "), {}), QString());
  EXPECT_EQ(TStrUtils::ImplodeStrings(U(", "), {U("a")}), U("a"));
  // An empty item keeps its place and both its separators.
  EXPECT_EQ(TStrUtils::ImplodeStrings(U(", "), {U("a"), U(""), U("b")}), U("a, , b"));
}

TEST(StrUtils, RepeatString)
{
  EXPECT_EQ(TStrUtils::RepeatString(U("ab"), 3), U("ababab"));
  EXPECT_EQ(TStrUtils::RepeatString(U("ab"), 0), QString());
  // A negative count is treated as zero.
  EXPECT_EQ(TStrUtils::RepeatString(U("ab"), -2), QString());
}

TEST(StrUtils, RandomNames)
{
  const QRegularExpression suffix(U("^button1-[a-z0-9]{10}$"));
  QSet<QString> seen;
  for (int i = 0; i < 20; ++i) {
    const QString name = TStrUtils::GetControlRandomSuffix(U("button1"));
    EXPECT_TRUE(suffix.match(name).hasMatch()) << name.toStdString();
    seen.insert(name);
  }
  // The names are random, so a few repeats among the 20 are tolerated: at least 16 must differ. A
  // generator that gave the same suffix each time would leave a single name in the set.
  EXPECT_GT(seen.size(), 15);

  // With one character to draw from, the random result is predictable and its length can be
  // checked exactly.
  EXPECT_EQ(TStrUtils::GetRandomString(5, U("x")), U("xxxxx"));
  EXPECT_EQ(TStrUtils::GetRandomString(5, QString()), QString()); // nothing to draw from
  EXPECT_EQ(TStrUtils::GetRandomString(0, U("abc")), QString());
}

TEST(StrUtils, FileReferenceKinds)
{
  const struct
  {
    const char* path;
    // Each path is put to all three checks, and no row is more than one kind: a path under
    // app/plugins is not an app file. Letter case is ignored, and app/files counts at the start of
    // the path, not further in.
    bool http, app, plugin;
  } cases[] = {
      {"http://example.org/a.js", true, false, false},
      {"HTTPS://example.org", true, false, false},
      {"ftp://example.org", false, false, false},
      {"APP/Files/logo.png", false, true, false},
      {"app\\files\\logo.png", false, false, false}, // only forward slashes count
      {"app/plugins/v/p/x.css", false, false, true},
      {"images/app/files/x.png", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TStrUtils::FilePathIsHttpUrl(U(c.path)), c.http) << c.path;
    EXPECT_EQ(TStrUtils::FilePathIsAppRelative(U(c.path)), c.app) << c.path;
    EXPECT_EQ(TStrUtils::FilePathIsPluginRelative(U(c.path)), c.plugin) << c.path;
  }
}

TEST(StrUtils, AddTrailingUrlSlash)
{
  EXPECT_EQ(TStrUtils::AddTrailingUrlSlash(QString()), U("/"));
  EXPECT_EQ(TStrUtils::AddTrailingUrlSlash(U("http://a")), U("http://a/"));
  EXPECT_EQ(TStrUtils::AddTrailingUrlSlash(U("http://a/")), U("http://a/"));
}

TEST(StrUtils, UrlArgumentsAreDecoded)
{
  // The leftover entry shows that the list is replaced, not appended to.
  QStringList arguments{U("stale")};
  TStrUtils::GetUrlArguments(U("http://h/p?a=1&b=hello+world&c=%C3%A9%2B&&d#frag"), arguments);
  // The fragment is cut off and && leaves an empty argument. A plus sign must become a space
  // before the percent codes are decoded: the other way round, the + that comes from %2B would
  // turn into a space as well.
  EXPECT_EQ(arguments, (QStringList{U("a=1"), U("b=hello world"), U("c=\u00e9+"), U(""), U("d")}));

  // An address without a query clears the five arguments left from the call above.
  TStrUtils::GetUrlArguments(U("http://h/p"), arguments);
  EXPECT_TRUE(arguments.isEmpty());
}

TEST(StrUtils, CompilerCacheDir)
{
  QTemporaryDir dir;
  // Two dots in the name show that the last extension alone is dropped: My.App.kov becomes My.App,
  // then the suffix and a slash follow.
  const QString project = dir.path() + U("/My.App.kov");
  EXPECT_EQ(TStrUtils::GetCompilerCacheDir(project, U("_cache"), U("temp"), U("/def")),
            dir.path() + U("/My.App_cache/"));
  // The project's folder is gone: the default folder takes its place.
  EXPECT_EQ(TStrUtils::GetCompilerCacheDir(dir.path() + U("/missing/a.kov"), U("_c"), U("temp"), U("/def/")),
            U("/def/a_c/"));
  // Without a project there is no name to build on, so the folder name given as third argument is
  // used under the default folder. The slash after /def is added when it is not there.
  EXPECT_EQ(TStrUtils::GetCompilerCacheDir(QString(), U("_c"), U("temp"), U("/def")), U("/def/temp/"));
}

TEST(StrUtils, StrToResolution)
{
  const struct
  {
    const char* value;
    int width, height;
  } cases[] = {
      {"640x480", 640, 480},
      {"screen 1920x1080 landscape", 1920, 1080},
      {"1920X1080", -1, -1}, // upper-case X is no match
      {"x480", -1, -1},
      {"a 10x20 b 30x40", 10, 20},
  };
  for (const auto& c : cases) {
    // Both start at 0, so the -1 expected for a text without a match proves that the helper wrote
    // them. With several matches the first one counts.
    int width = 0, height = 0;
    TStrUtils::StrToResolution(U(c.value), width, height);
    EXPECT_EQ(width, c.width) << c.value;
    EXPECT_EQ(height, c.height) << c.value;
  }
  int width = 0, height = 0;
  // 99999999999 has the right form but does not fit in an int, so this is an error and not the -1
  // of a text without a match.
  EXPECT_THROW(TStrUtils::StrToResolution(U("99999999999x1"), width, height), EArgumentError);
}

TEST(StrUtils, CapitalizeAndFriendlyNames)
{
  EXPECT_EQ(TStrUtils::Capitalize(QString()), QString());
  EXPECT_EQ(TStrUtils::Capitalize(U("button")), U("Button"));
  EXPECT_EQ(TStrUtils::Capitalize(U("\u00e9t\u00e9")), U("\u00e9t\u00e9")); // a-z only
  EXPECT_EQ(TStrUtils::Capitalize(U("1st")), U("1st"));

  // The EventOn prefix is removed whatever its letter case, and the rest keeps its own.
  EXPECT_EQ(TStrUtils::AppEventFriendlyName(U("EventOnBackButton")), U("BackButton"));
  EXPECT_EQ(TStrUtils::AppEventFriendlyName(U("eventonresize")), U("resize"));
  EXPECT_EQ(TStrUtils::AppEventFriendlyName(U("Show")), U("Show"));
}

TEST(StrUtils, AddLeadingZeroes)
{
  EXPECT_EQ(TStrUtils::AddLeadingZeroes(5, 3), U("005"));
  // The width counts digits and not the sign, so -5 at width 3 takes four characters. A number
  // longer than the width is never cut.
  EXPECT_EQ(TStrUtils::AddLeadingZeroes(-5, 3), U("-005"));
  EXPECT_EQ(TStrUtils::AddLeadingZeroes(1234, 2), U("1234"));
  EXPECT_EQ(TStrUtils::AddLeadingZeroes(0, 0), U("0"));
}

TEST(StrUtils, SubStringExists)
{
  // Case is ignored unless soMatchCase is set. For soWholeWord a digit next to the match makes it
  // part of a longer word, while a parenthesis does not. An empty search text is not found.
  const struct
  {
    const char* text;
    const char* sub;
    TSearchOptions options;
    bool expected;
  } cases[] = {
      {"Hello World", "world", soDown, true},
      {"Hello World", "world", soDown | soMatchCase, false},
      {"Hello World", "World", soDown | soMatchCase, true},
      {"rewording word", "word", soDown | soWholeWord, true}, // the second occurrence is whole
      {"rewording", "word", soDown | soWholeWord, false},
      {"word2", "word", soWholeWord, false},
      {"(word)", "word", soWholeWord, true},
      {"", "a", soDown, false},
      {"abc", "", soDown, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TStrUtils::SubStringExists(U(c.text), U(c.sub), c.options), c.expected) << c.text << " / " << c.sub;
}

TEST(StrUtils, OleVarToStr)
{
  EXPECT_EQ(TStrUtils::OleVarToStr(QVariant(U("text"))), U("text"));
  EXPECT_EQ(TStrUtils::OleVarToStr(QVariant(-42)), U("-42"));
  // 2 to the power 40 does not fit in 32 bits, so a conversion by way of int would lose it.
  EXPECT_EQ(TStrUtils::OleVarToStr(QVariant(qint64(1) << 40)), U("1099511627776"));
  // The format of the date is left open; it must just not be empty.
  EXPECT_FALSE(TStrUtils::OleVarToStr(QVariant(QDate(2024, 5, 6))).isEmpty());
  // QVariant's own toString would give "true" here and "a" for the one-item list below, so a plain
  // call to it in the helper would break these checks.
  EXPECT_EQ(TStrUtils::OleVarToStr(QVariant(true)), QString());
  EXPECT_EQ(TStrUtils::OleVarToStr(QVariant()), QString());
  EXPECT_EQ(TStrUtils::OleVarToStr(QVariant(QStringList{U("a")})), QString());
}

TEST(StrUtils, CommandLinesSplitAsAShellSplitsThemWithoutRunningAnything)
{
  struct TCase
  {
    const char* Line;
    QStringList Words;
  };
  // Quotes join with the text they touch, so a''b is one word, while a pair standing alone is an
  // empty word that must not be dropped.
  const TCase Cases[] = {
    {"  tool  -a   b ", {U("tool"), U("-a"), U("b")}},
    {"printf '[%s]\\n' \"a b\"", {U("printf"), U("[%s]\\n"), U("a b")}},
    // Within double quotes a backslash keeps only " \ $ ` from their meaning.
    {"echo \"q\\\"uote \\\\ \\$HOME \\n\"", {U("echo"), U("q\"uote \\ $HOME \\n")}},
    // Outside quotes a backslash takes the next character as it is.
    {"a\\ b c\\'d", {U("a b"), U("c'd")}},
    // What a shell would run or expand is text here.
    {"run $(rm -rf x); `id` | tee *.log && $HOME",
     {U("run"), U("$(rm"), U("-rf"), U("x);"), U("`id`"), U("|"), U("tee"), U("*.log"), U("&&"), U("$HOME")}},
    {"a''b \"\" ''", {U("ab"), QString(), QString()}},
    {"", {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    QStringList Words;
    QString Error;
    ASSERT_TRUE(TStrUtils::SplitCommandLine(U(Case.Line), Words, Error)) << Error.toStdString();
    EXPECT_EQ(Words, Case.Words);
  }
  // In the last of these the backslash takes the second quote as text, so the opening one stays
  // unclosed.
  for (const char* Open : {"echo 'never", "echo \"never", "echo \"a\\\""}) {
    QStringList Words;
    QString Error;
    EXPECT_FALSE(TStrUtils::SplitCommandLine(U(Open), Words, Error)) << Open;
    EXPECT_TRUE(Error.contains(U("never closed"))) << Error.toStdString();
  }
}

} // namespace OWN
} // namespace
