#include <gtest/gtest.h>

#include "shared/textformat.h"

#include <QTime>

namespace {
namespace OWN {

using Vantaro::Shared::Format;

TEST(TextFormat, FillsDirectivesLeftToRight)
{
  struct Case
  {
    const char* pattern;
    std::initializer_list<QVariant> args;
    const char* expected;
  };
  const Case cases[] = {
    {"Missing plugin component with ID: %s", {QStringLiteral("abc")}, "Missing plugin component with ID: abc"},
    {"%s :: %s", {QStringLiteral("10:00"), QStringLiteral("x")}, "10:00 :: x"},
    {"#%.2x%.2x%.2x", {10, 255, 0}, "#0aff00"},
    {"%d%%", {42}, "42%"},
    {"%.2f", {1.005}, "1.00"},
    {"%5s|%-5s|", {QStringLiteral("ab"), QStringLiteral("cd")}, "   ab|cd   |"},
    {"left %s and %s", {QStringLiteral("one")}, "left one and %s"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(TextFormat, UserTextIsInsertedLiterally)
{
  // A "%1" or "%s" in user text must survive: it is never formatted again.
  EXPECT_EQ(Format(QStringLiteral("Copying the \"%s\" file (%s)."), {QStringLiteral("a%1b%s"), QStringLiteral("%2")}),
            QStringLiteral("Copying the \"a%1b%s\" file (%2)."));
}

TEST(TextFormat, TimeTextReadsTheCatalogueMinutesAsMinutes)
{
  // Without a translator the English format "hh:nn:ss.zzz" applies; "nn"
  // must come out as minutes, not as the letters or the hour.
  EXPECT_EQ(Vantaro::Shared::TimeText(QTime(13, 5, 9, 42)), QStringLiteral("13:05:09.042"));
}

} // namespace OWN
} // namespace
