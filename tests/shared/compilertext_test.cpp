#include <gtest/gtest.h>

#include "shared/compilertext.h"

#include <QStringDecoder>
#include <random>
#include <string>

namespace {
namespace OWN {

using Vantaro::Shared::TCachedFragment;
using Vantaro::Shared::TCompilerText;

// Every text the compiler writes or reads from its cache goes through this
// normalisation; the one-pass form must agree with the line-list form.
TEST(CompilerTextTest, LineBreaksBecomeCrLfAfterEveryLine)
{
  const struct
  {
    const char* In;
    const char* Out;
  } Cases[] = {
    {"", ""},
    {"a", "a\r\n"},
    {"a\n", "a\r\n"},
    {"a\r", "a\r\n"},
    {"a\r\n", "a\r\n"},
    {"\n", "\r\n"},
    {"a\r\rb", "a\r\n\r\nb\r\n"},
    {"a\n\rb", "a\r\n\r\nb\r\n"},
    {"a\r\n\nb\r\n", "a\r\n\r\nb\r\n"},
    {"one\rtwo\r\nthree", "one\r\ntwo\r\nthree\r\n"},
  };
  for (const auto& Case : Cases) {
    const QString In = QString::fromUtf8(Case.In);
    EXPECT_EQ(TCompilerText::NormalizeLineBreaks(In), QString::fromUtf8(Case.Out)) << Case.In;
    EXPECT_EQ(TCompilerText::NormalizeLineBreaks(In), TCompilerText::JoinLines(TCompilerText::SplitLines(In)))
        << Case.In;
  }
}

TEST(CompilerTextTest, FilesAreUtf8WithOneMarkAndCrLf)
{
  const QByteArray Bytes = TCompilerText::EncodeFile(QStringLiteral("é\rb"));
  EXPECT_EQ(Bytes, QByteArray("\xEF\xBB\xBF\xC3\xA9\r\nb\r\n"));
  EXPECT_EQ(TCompilerText::DecodeFile(Bytes), QStringLiteral("é\r\nb\r\n"));
  // Only the first mark is the file's; a second one is text.
  EXPECT_EQ(TCompilerText::DecodeFile(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx")), QStringLiteral("\uFEFFx\r\n"));
  // JSON files: the same bytes, without the mark.
  EXPECT_EQ(TCompilerText::EncodeJsonFile(QStringLiteral("é\rb")), QByteArray("\xC3\xA9\r\nb\r\n"));
}

// Names in selectors: an ordinary name stays as it is (the generated style
// sheets do not change); anything a CSS identifier cannot hold is escaped the
// way the browser's CSS.escape() writes it.
TEST(CompilerTextTest, SelectorNamesAreEscapedLikeCssEscape)
{
  const struct
  {
    const char* In;
    const char* Out;
  } Cases[] = {
    {"Home", "Home"},
    {"button_1-x", "button_1-x"},
    {"Über", "Über"},
    {"about$Title", "about\\$Title"},
    {"$", "\\$"},
    {"a b.c#d", "a\\ b\\.c\\#d"},
    {"1st", "\\31 st"},
    {"-2", "-\\32 "},
    {"-", "\\-"},
    {"--x", "--x"},
    {"tab\there", "tab\\9 here"},
    {"", ""},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TCompilerText::EscapeCssIdentifier(QString::fromUtf8(Case.In)), QString::fromUtf8(Case.Out)) << Case.In;
  EXPECT_EQ(TCompilerText::EscapeCssIdentifier(QString(QChar(0)) + QStringLiteral("a")), QStringLiteral("\uFFFDa"));
}

TEST(CompilerTextTest, GeneratedStringsKeepTheUsersEscapesAndNeverLoseTheirQuote)
{
  const struct
  {
    const char* In;
    const char* Out;
  } Cases[] = {
    {"plain", "plain"},
    {"it's \"so\"", "it\\x27s \\x22so\\x22"},
    {"line\r\nbreak", "line\\r\\nbreak"},
    {"user \\n escape", "user \\n escape"},
    {"C:\\dir\\", "C:\\dir\\\\"}, // "\\d" is an escape of its own (a plain d)
    {"trailing \\", "trailing \\\\"},
    {"\\\\ kept", "\\\\ kept"},
    {"\\x41 and \\x4", "\\x41 and \\\\x4"},
    {"\\u{1F600} \\u12", "\\u{1F600} \\\\u12"},
    {"octal \\1", "octal \\\\1"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TCompilerText::EscapeJavascriptString(QString::fromUtf8(Case.In)), QString::fromUtf8(Case.Out))
        << Case.In;
  EXPECT_EQ(TCompilerText::EscapeJavascriptString(QStringLiteral("a\u2028b\u2029")), QStringLiteral("a\\u2028b\\u2029"));
}

// ---- The one-pass forms against the plain ones ---------------------------------
//
// Writing, reading and the placeholder replacements run over megabytes, so
// they are done in one pass each; these tests hold them to the plain forms
// they replace, over texts built from the characters where they could differ
// (line breaks at every position, runs longer than a vector step, non-ASCII
// text, surrogate pairs and lone surrogates, a byte-order mark inside the
// text, invalid UTF-8 next to line breaks).

// A text of Length units drawn from Alphabet, the same for the same seed.
template <typename TUnit, size_t N>
std::basic_string<TUnit> RandomText(std::mt19937& Random, const TUnit (&Alphabet)[N], size_t Length)
{
  std::uniform_int_distribution<size_t> Pick(0, N - 1);
  std::basic_string<TUnit> Text;
  for (size_t I = 0; I < Length; ++I)
    Text += Alphabet[Pick(Random)];
  return Text;
}

const QByteArray Bom("\xEF\xBB\xBF");

TEST(CompilerTextTest, EncodingAgreesWithNormalizingFirst)
{
  const char16_t Alphabet[] = {u'a', u'Z', u' ', u'/', u'\t', u'\r', u'\n', u'\r', u'\n', 0x0E, 0x7F, 0x80,
                               0xE9, 0x4E2D, 0xFEFF, 0x2028, 0xD83D, 0xDE00, 0x0000, u'a', u'b', u'c'};
  // Mostly plain ASCII, so that runs of eight and more plain characters end
  // at every kind of character.
  const char16_t PlainMostly[] = {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l',
                                  u'm', u'n', u'o', u'p', u'q', u'r', u's', u'\r', u'\n', 0xE9, 0xD83D, 0x7F};
  std::mt19937 Random(20260612);
  std::uniform_int_distribution<size_t> Length(0, 70);
  for (int Round = 0; Round < 4000; ++Round) {
    const std::u16string Units = Round % 2 ? OWN::RandomText(Random, Alphabet, Length(Random))
                                           : OWN::RandomText(Random, PlainMostly, Length(Random));
    const QString Text = QString::fromUtf16(Units.data(), qsizetype(Units.size()));
    ASSERT_EQ(TCompilerText::EncodeFile(Text), OWN::Bom + TCompilerText::NormalizeLineBreaks(Text).toUtf8())
        << Text.toStdString();
  }
  // Long plain stretches between the breaks, as in app.js.
  const QString Long = QStringLiteral("const x = 1;\r  let y = \"\u00e9\";\r\n").repeated(5000) + QStringLiteral("end");
  EXPECT_EQ(TCompilerText::EncodeFile(Long), OWN::Bom + TCompilerText::NormalizeLineBreaks(Long).toUtf8());
}

TEST(CompilerTextTest, TheBytesInPiecesAreTheBytesWholeWhereverAPieceEnds)
{
  // Texts past one piece, each of another length, so that a piece ends in
  // a run of ASCII, between CR and LF, inside a character of several bytes,
  // and just before the last line's break added at the end.
  const char16_t Alphabet[] = {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'\r', u'\n',
                               0xE9, 0x4E2D, 0xD83D, 0xDE00, 0xD83D, 0x7F};
  std::mt19937 Random(20261215);
  std::uniform_int_distribution<size_t> Length(20000, 3 * 65536);
  for (int Round = 0; Round < 60; ++Round) {
    const std::u16string Units = OWN::RandomText(Random, Alphabet, Length(Random));
    const QString Text = QString::fromUtf16(Units.data(), qsizetype(Units.size()));
    for (const bool WithBom : {true, false}) {
      QByteArray Joined;
      qsizetype Largest = 0;
      ASSERT_TRUE(TCompilerText::EncodeInPieces(Text, WithBom, [&](const char* Piece, qsizetype Size) {
        Joined.append(Piece, Size);
        Largest = std::max(Largest, Size);
        return true;
      }));
      const QByteArray Whole = WithBom ? TCompilerText::EncodeFile(Text) : TCompilerText::EncodeJsonFile(Text);
      ASSERT_EQ(Joined, Whole) << "round " << Round;
      ASSERT_EQ(Whole, (WithBom ? OWN::Bom : QByteArray()) + TCompilerText::NormalizeLineBreaks(Text).toUtf8());
      ASSERT_LE(Largest, 64 * 1024);
    }
  }
  // A piece the receiver refuses ends the encoding: no piece after it.
  int Pieces = 0;
  EXPECT_FALSE(TCompilerText::EncodeInPieces(QString(200000, QLatin1Char('x')), true, [&](const char*, qsizetype) {
    ++Pieces;
    return false;
  }));
  EXPECT_EQ(Pieces, 1);
}

TEST(CompilerTextTest, DecodingAgreesWithNormalizingAfter)
{
  const char Alphabet[] = {'a', ' ', '\r', '\n', '\r', '\n', '\xC3', '\xA9', '\xE2', '\x82', '\xAC', '\xF0',
                           '\x9F', '\x98', '\x80', '\xFF', '\xEF', '\xBB', '\xBF', '\xED', '\xA0', '\0'};
  std::mt19937 Random(612);
  std::uniform_int_distribution<size_t> Length(0, 40);
  for (int Round = 0; Round < 3000; ++Round) {
    const std::string Raw = (Round % 4 == 0 ? std::string("\xEF\xBB\xBF") : std::string()) +
                            OWN::RandomText(Random, Alphabet, Length(Random));
    const QByteArray Bytes(Raw.data(), qsizetype(Raw.size()));
    const QByteArray Body = Bytes.startsWith(OWN::Bom) ? Bytes.mid(3) : Bytes;
    QStringDecoder Decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString Plain = TCompilerText::NormalizeLineBreaks(Decoder.decode(Body));
    ASSERT_EQ(TCompilerText::DecodeFile(Bytes), Plain) << Bytes.toHex().toStdString();
  }
}

TEST(CompilerTextTest, ReplacementsAgreeWithQtsOwn)
{
  const struct
  {
    const char* Text;
    const char* Placeholder;
    const char* Replacement;
  } Cases[] = {
    {"x //__app_data__ y //__APP_DATA__ z", "//__APP_DATA__", "D"},
    {"//__P__//__P__", "//__P__", "a much longer replacement"},
    {"//__P__//__P__", "//__P__", ""},
    {"a //__P_ b //__P__", "//__P__", "[]"},
    {"//__p__", "//__P__", "//__P__"},
    {"///__P__", "//__P__", "x"},
    {"no placeholder at all", "//__P__", "x"},
    {"", "//__P__", "x"},
    // Characters that fold onto ASCII letters (long s, Kelvin sign) match
    // them when case is ignored.
    {"//__\u017f__ //__\u212a__", "//__S__", "s"},
    {"//__\u017f__ //__\u212a__", "//__K__", "k"},
    {"$APP_PATH$ and $app_path$", "$APP_PATH$", "/p"},
    {"__APP_NAME__-__app_name__", "__APP_NAME__", "N"},
    // A placeholder that begins with a letter takes the general search.
    {"THEME_COLOR theme_color", "THEME_COLOR", "dark"},
    {"\u017fTRONG", "STRONG", "x"},
  };
  for (const auto& Case : Cases) {
    const QString Text = QString::fromUtf8(Case.Text);
    const QString Placeholder = QString::fromUtf8(Case.Placeholder);
    const QString Replacement = QString::fromUtf8(Case.Replacement);
    QString Expected = Text;
    Expected.replace(Placeholder, Replacement, Qt::CaseInsensitive);
    EXPECT_EQ(TCompilerText::ReplaceAllIgnoreCase(Text, Placeholder, Replacement), Expected) << Case.Text;
    QString InPlace = Text;
    TCompilerText::ReplaceAllIgnoreCaseIn(InPlace, Placeholder, Replacement);
    EXPECT_EQ(InPlace, Expected) << Case.Text;

    QString First = Text;
    TCompilerText::ReplaceFirstIn(First, Placeholder, Replacement);
    EXPECT_EQ(First, TCompilerText::ReplaceFirst(Text, Placeholder, Replacement)) << Case.Text;
  }
  // In place within the capacity: the text keeps its buffer.
  QString Script = QStringLiteral("a //__P__ b //__p__ c");
  Script.reserve(100);
  const QChar* Buffer = Script.constData();
  TCompilerText::ReplaceAllIgnoreCaseIn(Script, QStringLiteral("//__P__"), QStringLiteral("0123456789"));
  EXPECT_EQ(Script, QStringLiteral("a 0123456789 b 0123456789 c"));
  EXPECT_EQ(Script.constData(), Buffer);
}

TEST(CompilerTextTest, ATemplateIsFilledInOnePassAndNoValueIsSearchedAgain)
{
  const QList<TCompilerText::TFill> Fills = {{QStringLiteral("_ID_"), QStringLiteral("com.x_NAME_")},
                                             {QStringLiteral("_NAME_"), QStringLiteral("My _BLOCK_ _ID_ app")},
                                             {QStringLiteral("_BLOCK_"), QString()},
                                             {QStringLiteral("_ID_X_"), QStringLiteral("never: _ID_ comes first")}};
  const struct
  {
    const char16_t* Template;
    Qt::CaseSensitivity Case;
    const char16_t* Filled;
  } Cases[] = {
    {u"{\"id\": \"_ID_\", \"name\": \"_NAME_\", _BLOCK_}", Qt::CaseSensitive,
     u"{\"id\": \"com.x_NAME_\", \"name\": \"My _BLOCK_ _ID_ app\", }"},
    {u"_NAME__ID__BLOCK_", Qt::CaseSensitive, u"My _BLOCK_ _ID_ appcom.x_NAME_"},
    {u"_ID_X_", Qt::CaseSensitive, u"com.x_NAME_X_"},
    {u"__ID__", Qt::CaseSensitive, u"_com.x_NAME__"},
    {u"_id_ _Name_", Qt::CaseSensitive, u"_id_ _Name_"},
    {u"_id_ _Name_", Qt::CaseInsensitive, u"com.x_NAME_ My _BLOCK_ _ID_ app"},
    {u"_BLOCK", Qt::CaseSensitive, u"_BLOCK"},
    {u"", Qt::CaseSensitive, u""},
  };
  for (const auto& Case : Cases) {
    const QString Template = QString::fromUtf16(Case.Template);
    EXPECT_EQ(TCompilerText::FillPlaceholders(Template, Fills, Case.Case), QString::fromUtf16(Case.Filled))
      << Template.toStdString();
  }
}

// The app script's units go to the first of their placeholders only, letter
// case compared, as the cache's texts they are: neither those texts nor a
// value given before or after is searched for a placeholder.
TEST(CompilerTextTest, AFirstOnlyFillTakesTheFirstPlaceholderOfItsCaseAndItsPiecesFollowItsValue)
{
  const QList<TCompilerText::TFill> Fills = {
    {QStringLiteral("//__V__"), QStringLiteral("["), true,
     {TCachedFragment::FromAscii("a //__ALL__ //__V__;"), TCachedFragment(QStringLiteral("\u00fc //__N__"))}},
    {QStringLiteral("//__N__"), QStringLiteral("n //__V__"), true},
    {QStringLiteral("//__ALL__"), QStringLiteral("all //__N__")}};
  const struct
  {
    const char16_t* Template;
    const char16_t* Filled;
  } Cases[] = {
    {u"//__v__ //__V__ //__V__", u"//__v__ [a //__ALL__ //__V__;\u00fc //__N__ //__V__"},
    {u"//__N__ //__all__ //__n__ //__ALL__ //__N__", u"n //__V__ all //__N__ //__n__ all //__N__ //__N__"},
    {u"//__V", u"//__V"},
  };
  for (const auto& Case : Cases) {
    const QString Template = QString::fromUtf16(Case.Template);
    EXPECT_EQ(TCompilerText::FillPlaceholders(Template, Fills, Qt::CaseInsensitive), QString::fromUtf16(Case.Filled))
      << Template.toStdString();
  }
}

// The skipping search against Qt's own, over texts built from the needles'
// characters, their other cases and what folds onto them.
TEST(CompilerTextTest, ReplacementsIgnoringCaseMatchQtsOnRandomTexts)
{
  const QString Alphabet = QStringLiteral("kK_/sSx\u212a\u017f$ ");
  const QStringList Needles = {QStringLiteral("//__SK__"), QStringLiteral("_K_"), QStringLiteral("sks"),
                               QStringLiteral("$K"), QStringLiteral("kk")};
  quint32 Seed = 12345;
  const auto Next = [&Seed] { return (Seed = Seed * 1103515245u + 12345u) >> 16; };
  for (int Round = 0; Round < 3000; ++Round) {
    QString Text;
    const int Length = int(Next() % 40);
    for (int I = 0; I < Length; ++I)
      Text += Alphabet.at(qsizetype(Next() % Alphabet.size()));
    const QString& Needle = Needles.at(qsizetype(Next() % Needles.size()));
    QString Expected = Text;
    Expected.replace(Needle, QStringLiteral("#"), Qt::CaseInsensitive);
    ASSERT_EQ(TCompilerText::ReplaceAllIgnoreCase(Text, Needle, QStringLiteral("#")), Expected)
      << Text.toStdString() << " / " << Needle.toStdString();
  }
}

// The placeholders begin with such characters ("//__", "$"): no character
// but an ASCII character that is no letter folds onto one.
TEST(CompilerTextTest, NothingFoldsOntoAsciiCharactersThatAreNoLetters)
{
  for (char32_t C = 0; C <= 0x10FFFF; ++C) {
    const char32_t Folded = QChar::toCaseFolded(C);
    const bool AsciiLetter = (Folded >= U'a' && Folded <= U'z') || (Folded >= U'A' && Folded <= U'Z');
    if (Folded < 0x80 && !AsciiLetter) {
      ASSERT_EQ(C, Folded);
    }
  }
}

} // namespace OWN
} // namespace
