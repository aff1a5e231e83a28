// The nine text inputs and the text area: which elements each role writes
// and reads (ReadOnly for all but the colour input, Min, Max and Step for
// the number input alone), reading back every property, real numbers in the
// file's form, the inspectors, the translatable values and the box.
#include "controlunits.h"
#include "designtime/controls/textinputcontrols.h"

#include <QLocale>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// Hands the caller a fresh control of the given role, already named and placed. The default name
// matters: checks below expect "input1" both as a first value and as a caption.
std::unique_ptr<TTextInputControl> Input(qint32 InputRole, const QString& Name = QStringLiteral("input1"))
{
  auto Control = std::make_unique<TTextInputControl>(UnitViewRect, InputRole);
  NameAndPlace(*Control, Name);
  return Control;
}

// Each case changes a new control and compares the whole of its own XML with the expected text.
// The match is exact, so an element that should not be there fails a case just as a missing one
// does, and so do a changed order or indentation.
TEST(TextInputControls, EachRoleWritesOnlyItsOwnElementsThatDifferFromTheDefaults)
{
  struct TCase
  {
    const char* Title;
    qint32 InputRole;
    std::function<void(TTextInputControl&)> Change;
    // The elements exactly as written, with their two-space indentation and line ends.
    const char* Expected;
  };
  const QList<TCase> Cases = {
    {"a new text input with its first value", Role::Text, [](TTextInputControl& C) { C.SetValue(C.Name()); },
     "  <Value>input1</Value>\n"},
    {"a new number input: no Min, Max or Step", Role::Number, [](TTextInputControl& C) { C.SetValue(QStringLiteral("0")); },
     "  <Value>0</Value>\n"},
    {"reals in the file's form; Max set to 100 again is not written", Role::Number,
     [](TTextInputControl& C) {
       C.Min = 0.5;
       // Max leaves its default of 100 and comes back to it. The expected text has Min and Step
       // but no Max, so what counts on writing is the value at that moment, not whether the
       // property was ever set.
       C.Max = 250;
       C.Max = 100;
       C.Step = 0.001;
     },
     "  <Min>0.5</Min>\n  <Step>0.001</Step>\n"},
    {"the text input's elements in their order", Role::Number,
     [](TTextInputControl& C) {
       // The assignments are deliberately not in file order: Pilled is set first and written after
       // Title, and the context menu event is set before the input event but written last. The
       // order in the file therefore comes from the control. Min and Step keep their defaults and
       // so leave no gap-filler between Value, Max and PlaceHolder.
       C.Pilled = true;
       C.Title = QStringLiteral("Age");
       C.SetPlaceHolder(QStringLiteral("years"));
       C.Max = 120;
       C.SetValue(QStringLiteral("18"));
       // Negative values are written as they are; only the default, 0, is left out.
       C.TabIndex = -1;
       C.Size().SetValue(QStringLiteral("lg"));
       C.ReadOnly = true;
       C.EventOnContextMenu = QStringLiteral("menu();");
       C.EventOnInput = QStringLiteral("typed();");
       C.EventOnCut = QStringLiteral("cut();");
       C.EventOnCopy = QStringLiteral("copy();");
     },
     "  <ReadOnly>1</ReadOnly>\n  <Size>lg</Size>\n  <TabIndex>-1</TabIndex>\n  <Value>18</Value>\n"
     "  <Max>120</Max>\n  <PlaceHolder>years</PlaceHolder>\n  <Title>Age</Title>\n  <Pilled>1</Pilled>\n"
     "  <InputEvent>\n    <![CDATA[typed();]]>\n  </InputEvent>\n"
     "  <CutEvent>\n    <![CDATA[cut();]]>\n  </CutEvent>\n"
     "  <CopyEvent>\n    <![CDATA[copy();]]>\n  </CopyEvent>\n"
     "  <ContextMenuEvent>\n    <![CDATA[menu();]]>\n  </ContextMenuEvent>\n"},
    {"Min, Max and Step are never written but for the number input", Role::Text,
     [](TTextInputControl& C) {
       // All three values differ from the defaults 0, 100 and 1, so it can only be the role that
       // keeps them out of the text.
       C.Min = 3;
       C.Max = 4;
       C.Step = 5;
     },
     ""},
    {"the colour input never writes ReadOnly", Role::Color, [](TTextInputControl& C) { C.ReadOnly = true; }, ""},
    {"the phone input writes ReadOnly", Role::Phone, [](TTextInputControl& C) { C.ReadOnly = true; },
     "  <ReadOnly>1</ReadOnly>\n"},
    {"xl is kept", Role::Date, [](TTextInputControl& C) { C.Size().SetValue(QStringLiteral("xl")); },
     "  <Size>xl</Size>\n"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    // A new control for each case, so that no change carries over into the next one.
    auto Control = Input(Case.InputRole);
    Case.Change(*Control);
    EXPECT_EQ(OwnElements(*Control).toStdString(), Case.Expected);
  }

  // The text area: ReadOnly always, no Min, Max, Step, Pilled.
  TTextareaInputControl Area(UnitViewRect);
  NameAndPlace(Area, QStringLiteral("textarea1"));
  // The value is set with \r\n but expected in the file with \n alone; the read-back test below
  // checks that \r\n returns on loading.
  Area.SetValue(QStringLiteral("first line\r\nsecond line"));
  Area.ReadOnly = true;
  Area.EventOnMouseMove = QStringLiteral("move();");
  EXPECT_EQ(OwnElements(Area).toStdString(), "  <ReadOnly>1</ReadOnly>\n"
                                             "  <Value>first line\nsecond line</Value>\n"
                                             "  <MouseMoveEvent>\n    <![CDATA[move();]]>\n  </MouseMoveEvent>\n");
}

// Each block changes the properties of one control, carries them over to a second control of the
// same role and compares the two. The names in the last argument are the properties that the role
// does not store, which are left out of the comparison and checked by hand where it matters.
TEST(TextInputControls, EveryPropertyChangedReadsBackEqual)
{
  {
    SCOPED_TRACE("number input: every element is written");
    auto Number = Input(Role::Number);
    TTextInputControl Copy(UnitViewRect, Role::Number);
    ExpectEveryPropertyReadsBack(*Number, Copy);
  }
  {
    // What the text input does not write comes back as the defaults.
    SCOPED_TRACE("text input");
    auto Text = Input(Role::Text);
    TTextInputControl Copy(UnitViewRect, Role::Text);
    ExpectEveryPropertyReadsBack(*Text, Copy, {QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Step")});
    // The source had these three changed, yet the copy still holds 0, 100 and 1, because nothing
    // in the text told it otherwise.
    EXPECT_EQ(Copy.Min, 0);
    EXPECT_EQ(Copy.Max, 100);
    EXPECT_EQ(Copy.Step, 1);
    // ReadOnly starts as false, so true here shows that it travelled through the text, unlike in
    // the colour input below.
    EXPECT_TRUE(Copy.ReadOnly);
  }
  {
    SCOPED_TRACE("colour input");
    auto Color = Input(Role::Color);
    TTextInputControl Copy(UnitViewRect, Role::Color);
    ExpectEveryPropertyReadsBack(*Color, Copy,
                                 {QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Step"),
                                  QStringLiteral("ReadOnly")});
    // The changed ReadOnly of the source was not written, so the copy keeps its default.
    EXPECT_FALSE(Copy.ReadOnly);
  }
  {
    SCOPED_TRACE("text area");
    TTextareaInputControl Area(UnitViewRect);
    NameAndPlace(Area, QStringLiteral("textarea1"));
    TTextareaInputControl Copy(UnitViewRect);
    // A multi-line value keeps its inner line breaks.
    ExpectEveryPropertyReadsBack(Area, Copy);
    // The file form holds \n only, so finding \r\n here shows that loading puts the line ends
    // back.
    EXPECT_TRUE(Copy.Value().contains(QStringLiteral("\r\n")));
  }
}

TEST(TextInputControls, ElementsAreReadByTheRoleAndTheTextRules)
{
  // One element mixes readable and unreadable values, and %1 takes the role, so the same text can
  // be loaded into several kinds of input. An unreadable value must leave the default in place
  // rather than stop the load.
  const QString Element = QStringLiteral(
    "<Control Role=\"%1\"><Name>x</Name><ReadOnly>true</ReadOnly><Min>1.5</Min><Max>1,5</Max><Step>abc</Step>"
    "<Value>  spaced  </Value><TabIndex>x</TabIndex><Pilled>yes</Pilled></Control>");
  {
    TTextInputControl Number(UnitViewRect, Role::Number);
    LoadText(Number, Element.arg(Role::Number));
    // The word true is accepted here, as 1 is for the text area below, whereas Pilled with "yes"
    // stays false.
    EXPECT_TRUE(Number.ReadOnly);
    EXPECT_EQ(Number.Min, 1.5);
    EXPECT_EQ(Number.Max, 100); // a comma is no decimal separator here
    // "abc" is no number, so Step keeps its default of 1 instead of becoming 0.
    EXPECT_EQ(Number.Step, 1);
    // Spaces at both ends of the value are dropped on reading.
    EXPECT_EQ(Number.Value(), QStringLiteral("spaced"));
    EXPECT_EQ(Number.TabIndex, 0);
    EXPECT_FALSE(Number.Pilled);
    // The element has no Size at all, which leaves the default "sm".
    EXPECT_EQ(Number.Size().Value(), QStringLiteral("sm"));
  }
  {
    TTextInputControl Text(UnitViewRect, Role::Email);
    LoadText(Text, Element.arg(Role::Email));
    EXPECT_EQ(Text.Min, 0); // ignored by every role but 4002
    EXPECT_TRUE(Text.ReadOnly);
    TTextInputControl Color(UnitViewRect, Role::Color);
    LoadText(Color, Element.arg(Role::Color));
    // The element says true, but the colour input ignores ReadOnly on reading as well as on
    // writing.
    EXPECT_FALSE(Color.ReadOnly);
    TTextareaInputControl Area(UnitViewRect);
    LoadText(Area, QStringLiteral("<Control Role=\"5004\"><ReadOnly>1</ReadOnly>"
                                  "<Value>\r\n\r\n  one\r\n\r\ntwo  \r\n\r\n</Value></Control>"));
    EXPECT_TRUE(Area.ReadOnly);
    // Blank lines and spaces around the text go, while the empty line between "one" and "two"
    // stays.
    EXPECT_EQ(Area.Value(), QStringLiteral("one\r\n\r\ntwo"));
  }
  {
    // The file's form whatever the user's locale.
    const QLocale Previous;
    // German uses a comma for decimals and a dot for grouping, so any formatting that followed the
    // default locale would give 0,5 in place of 0.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto Number = Input(Role::Number);
    Number->Min = 0.5;
    Number->Max = 1234567.25;
    // The text must be made before the locale is put back, or the test would prove nothing. The
    // default locale belongs to the whole process, so it is restored before the tests that follow.
    const QString Own = OwnElements(*Number);
    QLocale::setDefault(Previous);
    // The large value must come out with all its digits: six significant digits, a common default
    // for reals, would turn 1234567.25 into 1.23457e+06.
    EXPECT_EQ(Own.toStdString(), "  <Min>0.5</Min>\n  <Max>1234567.25</Max>\n");
  }
}

TEST(TextInputControls, PublishedPropertiesInDeclaredOrder)
{
  // The first twelve events are the same in both classes. After them the orders part: the text
  // input declares MouseDown before MouseMove, the text area MouseMove before MouseDown, so the
  // lists can't share a longer head.
  const QStringList Head = Split("EventOnInput:TEventCode,EventOnChange:TEventCode,EventOnFocus:TEventCode,"
                                 "EventOnBlur:TEventCode,EventOnCopy:TEventCode,EventOnCut:TEventCode,"
                                 "EventOnPaste:TEventCode,EventOnKeyUp:TEventCode,EventOnKeyDown:TEventCode,"
                                 "EventOnClick:TEventCode,EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode");
  // The list belongs to the class and not to a role, so Min, Max and Step are published for every
  // text input, even where the role neither writes nor reads them.
  EXPECT_EQ(OwnProperties(TTextInputControl::StaticClassInfo()),
            Head + Split("EventOnMouseDown:TEventCode,EventOnMouseMove:TEventCode,EventOnMouseEnter:TEventCode,"
                         "EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode,Min:Double,Max:Double,"
                         "Step:Double,Pilled:Boolean,Size:TBootstrapSizeProperty,TabIndex:Integer,ReadOnly:Boolean,"
                         "Value:TStringProperty,PlaceHolder:TStringProperty,Title:TStringProperty"));
  EXPECT_EQ(OwnProperties(TTextareaInputControl::StaticClassInfo()),
            Head + Split("EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,"
                         "EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode,Size:TBootstrapSizeProperty,"
                         "TabIndex:Integer,ReadOnly:Boolean,Value:TMultilineTextProperty,"
                         "PlaceHolder:TStringProperty,Title:TStringProperty"));

  // A real number is edited as text in the file's form; text that is no
  // number leaves it as it was.
  TTextInputControl Number(UnitViewRect, Role::Number);
  EXPECT_TRUE(Number.SetPropValue(QStringLiteral("Min"), QStringLiteral(" 2.5 ")));
  EXPECT_EQ(Number.Min, 2.5);
  // The call returns true although "2,75" is refused, so the result does not tell whether the
  // value changed; the next line checks that it is still 2.5.
  EXPECT_TRUE(Number.SetPropValue(QStringLiteral("Min"), QStringLiteral("2,75")));
  EXPECT_EQ(Number.Min, 2.5);
  // A number is accepted as well as text, and an integer ends up as a real.
  EXPECT_TRUE(Number.SetPropValue(QStringLiteral("Max"), 7));
  EXPECT_EQ(Number.GetPropValue(QStringLiteral("Max")), QVariant(7.0));
}

TEST(TextInputControls, InspectorsOfferWhatTheRoleHas)
{
  // Unlike the published list, this group depends on the role of the object. The order counts too:
  // Min, Max and Step come between Pilled and ReadOnly.
  const QStringList Common = Split("Name,Size,TabIndex,Value,PlaceHolder,Classes,Hidden,Disabled,Pilled");
  EXPECT_EQ(RuntimeGroup(*Input(Role::Text)), Common + Split("ReadOnly"));
  EXPECT_EQ(RuntimeGroup(*Input(Role::Number)), Common + Split("Min,Max,Step,ReadOnly"));
  EXPECT_EQ(RuntimeGroup(*Input(Role::Color)), Common);
  TTextareaInputControl Area(UnitViewRect);
  // The text area has no Pilled and, unlike the text inputs, offers Title, at the end.
  EXPECT_EQ(RuntimeGroup(Area), Split("Name,Size,TabIndex,Value,PlaceHolder,Classes,Hidden,Disabled,ReadOnly,Title"));

  // Seven categories: no Background, a Box without overflow, "Border" first.
  const auto Time = Input(Role::Time);
  // The casts give both pointers one type, which the braced list needs. Time stands for the text
  // inputs here.
  for (TVisualControl* Control : {static_cast<TVisualControl*>(Time.get()), static_cast<TVisualControl*>(&Area)}) {
    const auto Groups = StyleGroups(*Control);
    EXPECT_EQ(GroupNames(Groups), Split("Animation,Color,Interface,Font,Border,Box,Layout"));
    EXPECT_EQ(GroupMembers(Groups, QStringLiteral("Border")).first(), QStringLiteral("Border"));
    // The 32 members include the "Border" entry checked above.
    EXPECT_EQ(GroupMembers(Groups, QStringLiteral("Border")).size(), 32);
    EXPECT_EQ(GroupMembers(Groups, QStringLiteral("Box")), Split("Padding,PaddingTop,PaddingRight,PaddingBottom,"
                                                                  "PaddingLeft,ZIndex"));
    EXPECT_FALSE(GroupMembers(Groups, QStringLiteral("Layout")).contains(QStringLiteral("LineHeight")));
  }
}

TEST(TextInputControls, TranslatableKeysAndValues)
{
  auto Text = Input(Role::Search);
  Text->SetPlaceHolder(QStringLiteral("Say \"hi\" it's"));
  EXPECT_EQ(Text->TranslatableProps(), (QStringList{QStringLiteral("title"), QStringLiteral("placeholder")}));
  // The result is a quoted string literal: the outer quotes are added, and quotes and apostrophes
  // inside become \x22 and \x27, so the text can't end the literal early.
  EXPECT_EQ(Text->GetTranslatablePropValue(QStringLiteral("placeholder")).toStdString(),
            "\"Say \\x22hi\\x22 it\\x27s\"");
  EXPECT_EQ(Text->GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"\"");
  // Keys are matched by letter case: "PlaceHolder" is the property's name, not the translation key
  // "placeholder", and gives an empty result with no quotes around it.
  EXPECT_EQ(Text->GetTranslatablePropValue(QStringLiteral("PlaceHolder")), QString());

  // An entry holds the keys its element holds: the missing placeholder is
  // neither stored nor written back.
  TTextareaInputControl Area(UnitViewRect);
  // The second Language has no Code, so it is dropped and one entry remains.
  LoadText(Area, QStringLiteral("<Control Role=\"5004\"><Name>a</Name><Languages>"
                                "<Language Code=\"es\"><title><![CDATA[\"Hola\"]]></title></Language>"
                                "<Language><title><![CDATA[\"x\"]]></title></Language>"
                                "</Languages></Control>"));
  // An assertion, because the next line takes the first entry.
  ASSERT_EQ(Area.Languages().Count(), 1);
  EXPECT_EQ(Area.Languages()[0]->Resources.keys(), QStringList{QStringLiteral("title")});
  // The text searched for runs from the opening to the closing Language tag, so a placeholder
  // written back inside it would break the match.
  EXPECT_TRUE(SavedText(Area).contains(QStringLiteral("<Language Code=\"es\">\n"
                                                      "      <title>\n        <![CDATA[\"Hola\"]]>\n      </title>\n"
                                                      "    </Language>")))
    << SavedText(Area).toStdString();
}

TEST(TextInputControls, TheBoxShowsTheValueOrTheName)
{
  auto Input1 = Input(Role::Text);
  int Redraws = 0;
  Input1->OnLookChange = [&](TControlBase*) { ++Redraws; };
  Input1->RenderHtml();
  // No value has been set, so the caption falls back to the name.
  EXPECT_EQ(Input1->Look().Caption, QStringLiteral("input1"));
  EXPECT_EQ(Input1->Look().CaptionLayout, TLookVertical::Center);
  EXPECT_EQ(Input1->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Text));
  ASSERT_EQ(Input1->Look().Bevels.size(), 1);
  EXPECT_EQ(Input1->Look().Bevels[0].ShadowColor, Shared::clBtnShadow);
  EXPECT_EQ(Input1->Look().FontSize, 8); // "sm"

  // Counting starts again here, so the redraws of the first rendering don't count. Setting "Ann"
  // twice must give one redraw: an equal value changes nothing.
  Redraws = 0;
  Input1->SetValue(QStringLiteral("Ann"));
  Input1->SetValue(QStringLiteral("Ann"));
  EXPECT_EQ(Redraws, 1);
  // RenderHtml is not called again, so the setter itself brings the caption up to date. The sizes
  // and alignments below rely on the same.
  EXPECT_EQ(Input1->Look().Caption, QStringLiteral("Ann"));

  struct TStep { const char* Size; int FontSize; };
  // The control starts at "sm", so "lg" comes first to make a real change, and "sm" last to show
  // the way back from 10 to 8. "lg" and "xl" share the font size 12.
  for (const TStep& Step : {TStep{"lg", 12}, TStep{"xl", 12}, TStep{"md", 10}, TStep{"sm", 8}}) {
    Input1->Size().SetValue(QLatin1String(Step.Size));
    EXPECT_EQ(Input1->Look().FontSize, Step.FontSize) << Step.Size;
  }

  // The normal style's alignment moves the caption at once; the text area
  // keeps its caption at the top left.
  struct TAlign { const char* Value; TLookHorizontal Alignment; };
  // "justify" has no caption alignment of its own and counts as left. It follows "center", so Left
  // has to be set anew and can't be a leftover.
  for (const TAlign& Align : {TAlign{"right", TLookHorizontal::Right}, TAlign{"center", TLookHorizontal::Center},
                              TAlign{"justify", TLookHorizontal::Left}, TAlign{"", TLookHorizontal::Left}}) {
    Input1->NormalStyle().TextAlign.SetValue(QLatin1String(Align.Value));
    EXPECT_EQ(Input1->Look().CaptionAlignment, Align.Alignment) << Align.Value;
  }
  TTextareaInputControl Area(UnitViewRect);
  Area.SetName(QStringLiteral("textarea1"));
  // Set before the first rendering, so the look is built with "right" already in the style and
  // must still come out left.
  Area.NormalStyle().TextAlign.SetValue(QStringLiteral("right"));
  Area.RenderHtml();
  EXPECT_EQ(Area.Look().CaptionAlignment, TLookHorizontal::Left);
  EXPECT_EQ(Area.Look().CaptionLayout, TLookVertical::Top);
  EXPECT_EQ(Area.Look().Caption, QStringLiteral("textarea1"));
}

} // namespace OWN
} // namespace
