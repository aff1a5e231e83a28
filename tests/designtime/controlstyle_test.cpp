// The control style and its stored text form.
#include "designtime/controls/controlstyle.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;

TEST(ControlStyleTest, NewStyleIsEmptyAndHasItsOwnLists)
{
  TControlStyle Style;
  EXPECT_EQ(Style.GetAsString(), QString());
  const QList<TStylePropertyInfo>& Properties = TControlStyle::Properties();
  // The count is an ASSERT because the totals below rest on it: 64 texts, 7 colours and 10 value
  // lists add up to 81, so each property has one of the three kinds.
  ASSERT_EQ(Properties.size(), 81);
  int Texts = 0, Colors = 0, Lists = 0;
  QSet<QString> Declarations;
  for (int I = 0; I < Properties.size(); ++I) {
    EXPECT_TRUE(Style.PropertyValue(I).isEmpty()) << Properties[I].Name;
    // The set drops duplicates, so its final size of 81 shows that no two properties share a
    // declaration name.
    Declarations.insert(QString::fromLatin1(Properties[I].Declaration));
    switch (Properties[I].Kind) {
    case TStylePropertyKind::Text: ++Texts; break;
    case TStylePropertyKind::Color: ++Colors; break;
    case TStylePropertyKind::ValueList: ++Lists; break;
    }
  }
  EXPECT_EQ(Texts, 64);
  EXPECT_EQ(Colors, 7);
  EXPECT_EQ(Lists, 10);
  EXPECT_EQ(Declarations.size(), 81);
  // The cast brings both addresses to the common list base so they can be compared. Overflow and
  // OverflowX must be two objects, as each holds its own value.
  EXPECT_NE(&Style.Overflow, static_cast<TStringsProperty*>(&Style.OverflowX));
  // The lookup ignores case, so "overflowy" finds OverflowY. ValueList answers with the style's
  // own member, not a copy, and with null for a property of another kind such as Color. A name
  // outside the table gives -1.
  EXPECT_EQ(Style.ValueList(TControlStyle::IndexOfProperty(QStringLiteral("overflowy"))), &Style.OverflowY);
  EXPECT_EQ(Style.ValueList(TControlStyle::IndexOfProperty(QStringLiteral("Color"))), nullptr);
  EXPECT_EQ(TControlStyle::IndexOfProperty(QStringLiteral("BorderBottomRightRadius")), -1);

  Style.SetFromString(QString());
  EXPECT_EQ(Style.GetAsString(), QString());
}

TEST(ControlStyleTest, TextFormOrderBlanksAndTrimming)
{
  TControlStyle Style;
  // The size is set before the colour, yet the text starts with the colour: the order comes from
  // the property table, not from the order of assignment. Each declaration ends in "; ", the last
  // one too.
  Style.FontSize = QStringLiteral("12px");
  Style.Color = QStringLiteral("#ff0000");
  EXPECT_EQ(Style.GetAsString(), QStringLiteral("color: #ff0000; font-size: 12px; "));

  Style.Padding = QStringLiteral(" \t ");    // blank: not set
  Style.Margin = QStringLiteral(" 4px ");    // written untrimmed
  Style.TextAlign.SetValue(QStringLiteral("center"));
  Style.ObjectFitStyle.SetValue(QStringLiteral("cover"));
  Style.AnimationName = QStringLiteral("%s%1"); // placeholders in a value stay as they are
  // Padding is left out as it holds only blanks. Margin shows two blanks after its colon, one from
  // the separator and one from the value itself. The animation name would come out changed if
  // values went through a format string.
  EXPECT_EQ(Style.GetAsString(), QStringLiteral("color: #ff0000; font-size: 12px; text-align: center; "
                                                "margin:  4px ; object-fit: cover; animation-name: %s%1; "));

  TControlStyle Read;
  // Margin is the one value here that differs after the round trip: " 4px " is written as it
  // stands and comes back as "4px".
  Read.SetFromString(Style.GetAsString());
  EXPECT_EQ(Read.Margin, QStringLiteral("4px")); // read back trimmed
  EXPECT_EQ(Read.Color, QStringLiteral("#ff0000"));
  EXPECT_EQ(Read.TextAlign.Value(), QStringLiteral("center"));
  EXPECT_EQ(Read.ObjectFitStyle.Value(), QStringLiteral("cover"));
  EXPECT_TRUE(Read.Padding.isEmpty());
  EXPECT_EQ(Read.AnimationName, QStringLiteral("%s%1"));
}

TEST(ControlStyleTest, EveryPropertyRoundTripsThroughTheText)
{
  TControlStyle Style;
  // Each property gets a value of its own, v0 to v80, so a value read into the wrong property
  // shows up as a mismatch.
  for (int I = 0; I < TControlStyle::Properties().size(); ++I)
    Style.SetPropertyValue(I, QStringLiteral("v%1").arg(I));
  const QString Text = Style.GetAsString();
  EXPECT_TRUE(Text.startsWith(QStringLiteral("color: v0; opacity: v1; cursor: v2; ")));
  EXPECT_TRUE(Text.endsWith(QStringLiteral("animation-timing-function: v80; ")));

  TControlStyle Read;
  Read.SetFromString(Text);
  for (int I = 0; I < TControlStyle::Properties().size(); ++I)
    EXPECT_EQ(Read.PropertyValue(I), Style.PropertyValue(I)) << TControlStyle::Properties()[I].Name;
  // None of the values has blanks at its ends, so nothing is trimmed and the second text must
  // equal the first exactly.
  EXPECT_EQ(Read.GetAsString(), Text);
}

// A value holding ";" inside quotes or parentheses used to be cut at that
// semicolon, which lost data addresses and font lists on every load.
TEST(ControlStyleTest, SemicolonsInsideQuotesAndParenthesesStayInTheValue)
{
  // Most values hold a semicolon that must not end them. The steps(4, end) case has only a comma
  // in its parentheses, and in the last one the escaped quote does not close the string, so the
  // semicolon after it is still inside.
  struct TCase { const char* Property; QString Value; };
  const TCase Cases[] = {
    {"BackgroundImage", QStringLiteral("url(\"data:image/png;base64,iVBORw0KGgo=\")")},
    {"BackgroundImage", QStringLiteral("url(data:image/svg+xml;utf8,<svg></svg>)")},
    {"Font", QStringLiteral("12px \"Odd;Name\", 'Other;One', serif")},
    {"Background", QStringLiteral("url('a;b.png') no-repeat, linear-gradient(red, blue)")},
    {"FontFamily", QStringLiteral("\"Semi;Colon\", sans-serif")},
    {"Animation", QStringLiteral("x 1s steps(4, end)")},
    {"BoxShadow", QStringLiteral("\"esc\\\";aped\"")},
  };
  for (const TCase& Case : Cases) {
    TControlStyle Style;
    const int Index = TControlStyle::IndexOfProperty(QString::fromLatin1(Case.Property));
    // A misspelt name in the table gives -1, which must not reach the calls below as an index.
    ASSERT_GE(Index, 0);
    Style.SetPropertyValue(Index, Case.Value);
    // The neighbours show where reading stopped: a value cut too early or run on too far would
    // leave a wrong value here or in ZIndex.
    Style.Opacity = QStringLiteral("0.5");   // before it in the text
    Style.ZIndex = QStringLiteral("3");      // after it in the text
    TControlStyle Read;
    Read.SetFromString(Style.GetAsString());
    EXPECT_EQ(Read.PropertyValue(Index), Case.Value) << Case.Property;
    EXPECT_EQ(Read.Opacity, QStringLiteral("0.5"));
    EXPECT_EQ(Read.ZIndex, QStringLiteral("3")) << Case.Property;
  }

  // An unclosed quote cannot swallow the declarations after it: the value
  // then ends at its first semicolon.
  TControlStyle Broken;
  // The quote has no partner, so it loses its protecting effect but stays part of the value: Font
  // becomes "Unclosed with its opening quote, and the two declarations after it are read normally.
  Broken.SetFromString(QStringLiteral("font: \"Unclosed; opacity: 1; z-index: 2; "));
  EXPECT_EQ(Broken.Font, QStringLiteral("\"Unclosed"));
  EXPECT_EQ(Broken.Opacity, QStringLiteral("1"));
  EXPECT_EQ(Broken.ZIndex, QStringLiteral("2"));
}

TEST(ControlStyleTest, ParsingRules)
{
  // An empty Expected means that the text must not set the property. Color is the special case: it
  // is read only at the very start of the text, where GetAsString puts it, so even one blank
  // before it is enough to miss it.
  struct TCase { QString Text; const char* Property; QString Expected; };
  const TCase Cases[] = {
    {QStringLiteral("OPACITY: 0.5; "), "Opacity", QStringLiteral("0.5")},                 // names ignore case
    {QStringLiteral("opacity : 0.5; "), "Opacity", QString()},                           // blank before the colon
    {QStringLiteral(" color: red; "), "Color", QString()},                              // colour not at the start
    {QStringLiteral("opacity: 1; color: red; "), "Color", QString()},
    {QStringLiteral("color: red; "), "Color", QStringLiteral("red")},
    {QStringLiteral("background-color: blue; "), "Color", QString()},                   // not the colour
    {QStringLiteral("background-color: blue; "), "BackgroundColor", QStringLiteral("blue")},
    {QStringLiteral("border-bottom-color: #111; "), "BorderColor", QString()},
    {QStringLiteral("opacity: 1; opacity: 2; "), "Opacity", QStringLiteral("1")},       // the first counts
    {QStringLiteral("opacity: 1"), "Opacity", QString()},                                // no semicolon
    {QStringLiteral("margin:\r\n  4px\r\n;"), "Margin", QStringLiteral("4px")},          // blanks and breaks trimmed
    {QStringLiteral("garbage; padding: 2px; "), "Padding", QStringLiteral("2px")},
    {QStringLiteral("overflow-x: auto; "), "Overflow", QString()},
    {QStringLiteral("overflow-x: auto; "), "OverflowX", QStringLiteral("auto")},
    {QStringLiteral("cursor: sideways; "), "Cursor", QStringLiteral("sideways")},       // not an item: accepted
  };
  for (const TCase& Case : Cases) {
    // A fresh style for each case, so a value left by an earlier text cannot pass for one that was
    // read.
    TControlStyle Style;
    Style.SetFromString(Case.Text);
    EXPECT_EQ(Style.PropertyValue(TControlStyle::IndexOfProperty(QString::fromLatin1(Case.Property))), Case.Expected)
      << Case.Text.toStdString() << " -> " << Case.Property;
  }
}

TEST(ControlStyleTest, SetFromStringLeavesUnmentionedPropertiesAndRaisesListEventsOnce)
{
  TControlStyle Style;
  Style.Margin = QStringLiteral("1px");
  Style.TextAlign.SetValue(QStringLiteral("left"));
  QStringList Events;
  // The handlers are bound after "left" was set, so that first change is not recorded. Name is
  // captured by value and points to a string literal, which outlives the handler; Events is
  // captured by reference.
  auto Bind = [&Events](TStringsProperty& List, const char* Name) {
    List.OnSelectedChange = [&Events, Name](TStringsProperty*) { Events << QString::fromLatin1(Name); };
  };
  Bind(Style.TextAlign, "TextAlign");
  Bind(Style.Overflow, "Overflow");
  Bind(Style.OverflowX, "OverflowX");
  Bind(Style.Cursor, "Cursor");

  Style.SetFromString(QStringLiteral("text-align: left; "));
  EXPECT_TRUE(Events.isEmpty()); // the value it already holds
  Style.SetFromString(QStringLiteral("overflow: hidden; overflow-x: auto; text-align: right; cursor: pointer; "));
  // Each changed list reports once. The events do not follow the text: overflow stands first there
  // and comes last here.
  EXPECT_EQ(Events, QStringList({QStringLiteral("Cursor"), QStringLiteral("TextAlign"), QStringLiteral("OverflowX"),
                                 QStringLiteral("Overflow")}));
  // Reading is not a reset: Margin is not named in either text and keeps its value.
  EXPECT_EQ(Style.Margin, QStringLiteral("1px"));
  EXPECT_EQ(Style.TextAlign.Value(), QStringLiteral("right"));
}

} // namespace OWN
} // namespace
