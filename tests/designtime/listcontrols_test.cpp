// The select and the multi-select: their elements (the item index written
// unless it is -1), reading back every property, the array literals of
// their line lists, their translations, inspectors and box.
#include "controlunits.h"
#include "designtime/controls/listcontrols.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// One select goes through its states in turn: new, index -1, then everything set. The text from
// OwnElements is compared whole, so a missing element, an extra one or a changed order fails the
// check.
TEST(ListControls, ElementsAreWrittenInTheirOrderOnlyWhenTheyDiffer)
{
  // A new select writes its item index 0; the index -1 is never written
  // and an absent element reads as -1.
  auto Select = Placed<TSelectInputControl>(QStringLiteral("select1"));
  // The 0 has to be written although it is what a new select holds: an absent element reads as -1,
  // so leaving it out would turn "first item chosen" into "none" on loading.
  EXPECT_EQ(OwnElements(*Select).toStdString(), "  <Index>0</Index>\n");
  Select->ItemIndex = -1;
  EXPECT_EQ(OwnElements(*Select), QString());
  TSelectInputControl Read(UnitViewRect);
  // The text has neither an index nor a tab index, and the two fall back differently: the index to
  // -1, the tab index to 0.
  LoadText(Read, QStringLiteral("<Control Role=\"5002\"><Name>s</Name></Control>"));
  EXPECT_EQ(Read.ItemIndex, -1);
  EXPECT_EQ(Read.TabIndex, 0);

  // The assignments run in another order than the elements expected below, which shows that the
  // written order belongs to the control and not to the order in which its properties were set.
  Select->Items = QStringLiteral("One\r\nTwo\r\n");
  Select->Title = QStringLiteral("Pick one");
  Select->ItemIndex = 7; // beyond the items: kept
  Select->TabIndex = -3;
  Select->Pilled = true;
  Select->Size().SetValue(QStringLiteral("md"));
  Select->EventOnMouseMove = QStringLiteral("move();");
  Select->EventOnMouseDown = QStringLiteral("down();");
  Select->EventOnChange = QStringLiteral("changed();");
  Select->EventOnClick = QStringLiteral("clicked();");
  // Line breaks change form on the way out: "One\r\nTwo\r\n" in memory is written as "One\nTwo\n"
  // in the CDATA block. The index 7 is written as it is, with only two items in the list.
  EXPECT_EQ(OwnElements(*Select).toStdString(),
            "  <Size>md</Size>\n  <Pilled>1</Pilled>\n  <TabIndex>-3</TabIndex>\n  <Index>7</Index>\n"
            "  <Title>Pick one</Title>\n  <Items>\n    <![CDATA[One\nTwo\n]]>\n  </Items>\n"
            "  <ClickEvent>\n    <![CDATA[clicked();]]>\n  </ClickEvent>\n"
            "  <ChangeEvent>\n    <![CDATA[changed();]]>\n  </ChangeEvent>\n"
            "  <MouseMoveEvent>\n    <![CDATA[move();]]>\n  </MouseMoveEvent>\n"
            "  <MouseDownEvent>\n    <![CDATA[down();]]>\n  </MouseDownEvent>\n");
  // Each event comes back into its own text.
  LoadBytes(Read, SavedBytes(*Select));
  // Every handler was given a different text, so two events exchanged in writing or reading would
  // show here.
  EXPECT_EQ(Read.EventOnMouseMove, QStringLiteral("move();"));
  EXPECT_EQ(Read.EventOnMouseDown, QStringLiteral("down();"));
  // The file held bare "\n"; loading brings back "\r\n", so the list equals what was assigned
  // before saving.
  EXPECT_EQ(Read.Items, QStringLiteral("One\r\nTwo\r\n"));

  auto Multi = Placed<TMultiSelectInputControl>(QStringLiteral("select2"));
  // A new multi-select writes nothing. It has no item index, the one element that a new select
  // writes.
  EXPECT_EQ(OwnElements(*Multi), QString());
  Multi->Value = QStringLiteral("Two\r\n");
  Multi->Items = QStringLiteral("One\r\nTwo\r\n");
  Multi->Title = QStringLiteral("Pick some");
  Multi->TabIndex = 4;
  // Value is a line list like Items and gets the same CDATA form and the same change of line
  // breaks.
  EXPECT_EQ(OwnElements(*Multi).toStdString(),
            "  <TabIndex>4</TabIndex>\n  <Value>\n    <![CDATA[Two\n]]>\n  </Value>\n  <Title>Pick some</Title>\n"
            "  <Items>\n    <![CDATA[One\nTwo\n]]>\n  </Items>\n");
}

TEST(ListControls, EveryPropertyChangedReadsBackEqual)
{
  {
    // Both blocks call the same helper, so the trace is what tells in a failure message which
    // control was being checked.
    SCOPED_TRACE("select");
    ExpectEveryPropertyReadsBack(*Placed<TSelectInputControl>(QStringLiteral("select1")));
  }
  {
    SCOPED_TRACE("multi-select");
    ExpectEveryPropertyReadsBack(*Placed<TMultiSelectInputControl>(QStringLiteral("select1")));
  }
}

TEST(ListControls, LineListsBecomeArrayLiterals)
{
  struct TCase
  {
    const char* Lines;
    const char* Literal;
  };
  // The doubled backslash is a single one in the result: each double quote becomes the four
  // characters \x22 and each apostrophe \x27, so neither kind of quote can end a literal early.
  // Blanks around a line are dropped, as "  padded  " shows, and a last line without a line break
  // still counts as an item.
  const QList<TCase> Cases = {
    {"", "[]"},
    {"One\r\nTwo\r\nThree\r\n", "[\"One\", \"Two\", \"Three\"]"},
    {"One\nTwo", "[\"One\", \"Two\"]"},
    // A line of blanks is an empty item; the empty piece after the last
    // line break is none.
    {"One\r\n   \r\nTwo\r\n", "[\"One\", \"\", \"Two\"]"},
    {"  padded  \n", "[\"padded\"]"},
    {"Say \"hi\"\nit's\n", "[\"Say \\x22hi\\x22\", \"it\\x27s\"]"},
  };
  TMultiSelectInputControl Multi(UnitViewRect);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Lines);
    // The same text goes into both properties, so each case checks that items and value are
    // converted alike. One control serves all cases because each round overwrites both.
    Multi.Items = QString::fromUtf8(Case.Lines);
    Multi.Value = Multi.Items;
    EXPECT_EQ(Multi.GetTranslatablePropValue(QStringLiteral("items")).toStdString(), Case.Literal);
    EXPECT_EQ(Multi.GetTranslatablePropValue(QStringLiteral("value")).toStdString(), Case.Literal);
  }
  TSelectInputControl Select(UnitViewRect);
  Select.Items = QStringLiteral("A\nB\n");
  Select.Title = QStringLiteral("it's");
  // Lists compare by order as well as by content, so a translatable property that moves within the
  // list fails too.
  EXPECT_EQ(Select.TranslatableProps(), (QStringList{QStringLiteral("items"), QStringLiteral("title")}));
  EXPECT_EQ(Select.GetTranslatablePropValue(QStringLiteral("items")).toStdString(), "[\"A\", \"B\"]");
  // A title becomes one quoted string, with the same escapes as the items but without the array
  // brackets.
  EXPECT_EQ(Select.GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"it\\x27s\"");
  // Names outside the control's own list give an empty string. The lookup also minds the case:
  // "items" is known, "Items" is not.
  EXPECT_EQ(Select.GetTranslatablePropValue(QStringLiteral("value")), QString());
  EXPECT_EQ(Select.GetTranslatablePropValue(QStringLiteral("Items")), QString());
  EXPECT_EQ(Multi.TranslatableProps(),
            (QStringList{QStringLiteral("items"), QStringLiteral("value"), QStringLiteral("title")}));
}

TEST(ListControls, InterfaceInspectorsAndBox)
{
  const QStringList Events = Split(
    "EventOnChange:TEventCode,EventOnFocus:TEventCode,EventOnBlur:TEventCode,EventOnClick:TEventCode,"
    "EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,"
    "EventOnMouseEnter:TEventCode,EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode");
  // Both controls list the same eleven events first, then their own properties. Only the select
  // has Pilled and ItemIndex; only the multi-select has Value.
  EXPECT_EQ(OwnProperties(TSelectInputControl::StaticClassInfo()),
            Events + Split("Pilled:Boolean,Size:TBootstrapSizeProperty,Items:TArrayProperty,TabIndex:Integer,"
                           "ItemIndex:Integer,Title:TStringProperty"));
  EXPECT_EQ(OwnProperties(TMultiSelectInputControl::StaticClassInfo()),
            Events + Split("Size:TBootstrapSizeProperty,Items:TArrayProperty,TabIndex:Integer,"
                           "Value:TArrayProperty,Title:TStringProperty"));

  auto Select = Placed<TSelectInputControl>(QStringLiteral("select1"));
  auto Multi = Placed<TMultiSelectInputControl>(QStringLiteral("select2"));
  EXPECT_EQ(RuntimeGroup(*Select), Split("Name,Size,TabIndex,Pilled,Classes,Hidden,Disabled,Items,ItemIndex"));
  EXPECT_EQ(RuntimeGroup(*Multi), Split("Name,Size,TabIndex,Value,Classes,Hidden,Disabled,Items"));
  EXPECT_EQ(GroupNames(StyleGroups(*Multi)), Split("Animation,Color,Interface,Font,Border,Box,Layout"));

  // The constructor does not draw; the designer's redraw shows the name in
  // the size's font.
  EXPECT_EQ(Select->Look().Caption, QString());
  // Until this call the caption is empty although the control already has its name.
  Select->RenderHtml();
  EXPECT_EQ(Select->Look().Caption, QStringLiteral("select1"));
  EXPECT_EQ(Select->Look().FontSize, 8);
  EXPECT_EQ(Select->Look().CaptionLayout, TLookVertical::Center);
  EXPECT_EQ(Select->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Select));
  // The counter is attached after the control was made, so only the two changes below can count.
  // One redraw for both means that they do not each cause one. The larger font and the name then
  // appear without a call to RenderHtml here.
  int Redraws = 0;
  Multi->OnLookChange = [&](TControlBase*) { ++Redraws; };
  Multi->Items = QStringLiteral("x\n");
  Multi->Size().SetValue(QStringLiteral("lg"));
  EXPECT_EQ(Redraws, 1);
  EXPECT_EQ(Multi->Look().FontSize, 12);
  EXPECT_EQ(Multi->Look().Caption, QStringLiteral("select2"));
}

} // namespace OWN
} // namespace
