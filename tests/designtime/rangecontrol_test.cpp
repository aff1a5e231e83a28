// The range: its elements and real numbers in the file's form, reading back
// every property, its orientation list and the direction of its box, its
// inspectors and translatable title.
#include "controlunits.h"
#include "designtime/controls/rangecontrol.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// The caller owns the control. Its name is what the box shows as its caption, so the checks
// further down that expect "range1" depend on the name given here.
std::unique_ptr<TRangeInputControl> Range()
{
  auto Control = std::make_unique<TRangeInputControl>(UnitViewRect);
  NameAndPlace(*Control, QStringLiteral("range1"));
  return Control;
}

// Each row changes a fresh control, so no case sees what another one set. The expected text is
// compared exactly, with element order, indentation and line ends; an empty string means that the
// control writes no element of its own.
TEST(RangeControl, WritesOnlyWhatDiffersFromTheDefaults)
{
  struct TCase
  {
    const char* Title;
    std::function<void(TRangeInputControl&)> Change;
    const char* Expected;
  };
  const QList<TCase> Cases = {
    {"new", [](TRangeInputControl&) {}, ""},
    {"Min 1, a half value", [](TRangeInputControl& C) {
       // Both values differ from their defaults, 0 for Min and 50 for Value, so both are written,
       // and the half keeps its decimal point.
       C.Min = 1;
       C.SetValue(0.5);
     },
     "  <Min>1</Min>\n  <Value>0.5</Value>\n"},
    {"vertical, then horizontal again", [](TRangeInputControl& C) {
       // What counts is the value at the time of saving, not whether the property was ever set. It
       // ends on the default "horizontal", so no Orientation element appears.
       C.Orientation().SetValue(QStringLiteral("vertical"));
       C.Orientation().SetValue(QStringLiteral("horizontal"));
     },
     ""},
    {"every element in its order", [](TRangeInputControl& C) {
       // The properties are set in a different order from the one expected in the file: Title
       // comes first here but follows Value there. This shows that the writer fixes the order, not
       // the sequence of changes.
       C.Title = QStringLiteral("Volume");
       C.SetValue(250);
       C.TabIndex = 3;
       C.Step = 0.1;
       C.Max = -5; // no range is enforced
       // Zero is the default of Min, so setting it adds no element, although Max and Step beside
       // it are written.
       C.Min = 0;
       C.Orientation().SetValue(QStringLiteral("vertical"));
       C.EventOnMouseLeave = QStringLiteral("l();");
       C.EventOnInput = QStringLiteral("i();");
     },
     "  <Orientation>vertical</Orientation>\n  <Max>-5</Max>\n  <Step>0.1</Step>\n  <TabIndex>3</TabIndex>\n"
     "  <Value>250</Value>\n  <Title>Volume</Title>\n  <InputEvent>\n    <![CDATA[i();]]>\n  </InputEvent>\n"
     "  <MouseLeaveEvent>\n    <![CDATA[l();]]>\n  </MouseLeaveEvent>\n"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    auto Control = Range();
    Case.Change(*Control);
    EXPECT_EQ(OwnElements(*Control).toStdString(), Case.Expected);
  }

  // A new range reads back with its defaults.
  auto New = Range();
  TRangeInputControl Copy(UnitViewRect);
  // The saved form of a new range holds none of its own elements, so 50 and "horizontal" must come
  // from the defaults of the control that reads it.
  LoadBytes(Copy, SavedBytes(*New));
  EXPECT_EQ(Snapshot(Copy), Snapshot(*New));
  EXPECT_EQ(Copy.Value(), 50);
  EXPECT_EQ(Copy.Orientation().Value(), QStringLiteral("horizontal"));
}

TEST(RangeControl, EveryPropertyChangedReadsBackEqual)
{
  auto Control = Range();
  TRangeInputControl Copy(UnitViewRect);
  ExpectEveryPropertyReadsBack(*Control, Copy);
  // Mouse move and mouse down keep their own code.
  Control->EventOnMouseMove = QStringLiteral("move();");
  // The two codes differ on purpose: if one event were read into the other's property, one of the
  // comparisons below would fail.
  Control->EventOnMouseDown = QStringLiteral("down();");
  LoadBytes(Copy, SavedBytes(*Control));
  EXPECT_EQ(Copy.EventOnMouseMove, QStringLiteral("move();"));
  EXPECT_EQ(Copy.EventOnMouseDown, QStringLiteral("down();"));
}

TEST(RangeControl, UnreadableNumbersGiveTheDefaults)
{
  TRangeInputControl Control(UnitViewRect);
  LoadText(Control, QStringLiteral("<Control Role=\"5007\"><Value>0,5</Value><Min>x</Min><Max>1e3</Max>"
                                   "<Step></Step><Orientation> diagonal </Orientation></Control>"));
  // "0,5" is no number because the decimal separator is a point whatever the locale, so Value
  // falls back to 50. "x" and the empty Step fall back to 0 and 1 in the same way, while "1e3" is
  // a valid exponent form and gives 1000.
  EXPECT_EQ(Control.Value(), 50);
  EXPECT_EQ(Control.Min, 0);
  EXPECT_EQ(Control.Max, 1000);
  EXPECT_EQ(Control.Step, 1);
  // A word outside the list is kept, and drawn horizontally.
  EXPECT_EQ(Control.Orientation().Value(), QStringLiteral("diagonal"));
  EXPECT_EQ(Control.Look().CaptionOrientation, TLookOrientation::Horizontal);
  EXPECT_EQ(Control.Look().FaceOrientation, TLookOrientation::Horizontal);
  // The unknown word is also written back, without the blanks around it, so loading and saving a
  // file does not replace it with a default.
  EXPECT_TRUE(OwnElements(Control).contains(QStringLiteral("<Orientation>diagonal</Orientation>")));
}

TEST(RangeControl, TheBoxFollowsTheOrientationAndShowsTheName)
{
  auto Control = Range();
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("range1"));
  EXPECT_EQ(Control->Look().FaceFromColor, Shared::clWhite);
  EXPECT_EQ(Control->Look().FaceToColor, Shared::clHighlight);
  EXPECT_EQ(Control->Look().CaptionAlignment, TLookHorizontal::Center);
  EXPECT_EQ(Control->Look().CaptionLayout, TLookVertical::Center);
  EXPECT_EQ(Control->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Range));
  // The caption across, the face from left to right.
  EXPECT_EQ(Control->Look().CaptionOrientation, TLookOrientation::Horizontal);
  EXPECT_EQ(Control->Look().FaceOrientation, TLookOrientation::Horizontal);

  int Redraws = 0;
  Control->OnLookChange = [&](TControlBase*) { ++Redraws; };
  Control->Orientation().SetValue(QStringLiteral("vertical"));
  EXPECT_EQ(Control->Look().CaptionOrientation, TLookOrientation::Vertical);
  EXPECT_EQ(Control->Look().FaceOrientation, TLookOrientation::Vertical);
  EXPECT_EQ(Redraws, 1);
  Control->Orientation().SetValue(QStringLiteral("horizontal"));
  EXPECT_EQ(Control->Look().CaptionOrientation, TLookOrientation::Horizontal);
  EXPECT_EQ(Control->Look().FaceOrientation, TLookOrientation::Horizontal);
  Control->SetValue(10);
  Control->SetValue(10);
  // One redraw was counted before. Turning back to horizontal adds the second and changing the
  // value from 50 to 10 the third; setting 10 again changes nothing and must not redraw.
  EXPECT_EQ(Redraws, 3);

  // The caption follows a rename while it shows the name; the redraw sets
  // no caption text.
  Control->SetName(QStringLiteral("volume"));
  Control->RenderHtml();
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("volume"));
  // From here the caption differs from the name, which ends the link between them: the rename to
  // "volume2" leaves "pasted" in place.
  Control->SetDisplayText(QStringLiteral("pasted"));
  Control->SetName(QStringLiteral("volume2"));
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("pasted"));

  // A range read from a view file shows its name.
  TRangeInputControl Read(UnitViewRect);
  LoadText(Read, QStringLiteral("<Control Role=\"5007\"><Name>level</Name></Control>"));
  Read.RenderHtml();
  EXPECT_EQ(Read.Look().Caption, QStringLiteral("level"));
}

TEST(RangeControl, InterfaceInspectorsAndTitle)
{
  // The list is compared as a whole, with names, types and order, so adding, renaming or moving a
  // property of the class means changing this text too.
  EXPECT_EQ(OwnProperties(TRangeInputControl::StaticClassInfo()),
            Split("EventOnInput:TEventCode,EventOnChange:TEventCode,EventOnKeyUp:TEventCode,EventOnKeyDown:TEventCode,"
                  "EventOnClick:TEventCode,EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,"
                  "EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,"
                  "EventOnMouseLeave:TEventCode,Min:Double,Max:Double,Step:Double,"
                  "Orientation:TRangeOrientProperty,TabIndex:Integer,Value:Double,Title:TStringProperty"));
  TRangeOrientProperty Orientation;
  // The property object is itself the string list of its choices, hence the cast. The default
  // "horizontal" is the second entry, not the first.
  EXPECT_EQ(static_cast<const QStringList&>(Orientation), Split("vertical,horizontal"));
  EXPECT_EQ(Orientation.Value(), QStringLiteral("horizontal"));

  auto Control = Range();
  EXPECT_EQ(RuntimeGroup(*Control), Split("Value,Title,Orientation,Classes,Disabled,Hidden,Name,TabIndex,Min,Max,Step"));
  EXPECT_EQ(GroupNames(StyleGroups(*Control)), Split("Animation,Color,Interface,Font,Border,Box,Layout"));
  EXPECT_FALSE(Control->FindProperty(QStringLiteral("Size")));

  Control->Title = QStringLiteral("\"Loud\"");
  EXPECT_EQ(Control->TranslatableProps(), QStringList{QStringLiteral("title")});
  // The translatable value comes back as a quoted script literal: the outer quotes are added, and
  // each quote inside the title becomes \x22 so that it cannot end the literal early.
  EXPECT_EQ(Control->GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"\\x22Loud\\x22\"");
  // Value is a property of the control but not a translatable one, so asking for it gives an empty
  // string instead of the number.
  EXPECT_EQ(Control->GetTranslatablePropValue(QStringLiteral("value")), QString());
}

} // namespace OWN
} // namespace
