#include <gtest/gtest.h>

#include "shared/compilertext.h"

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
