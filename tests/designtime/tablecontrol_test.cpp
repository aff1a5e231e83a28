// The table: its elements (independent Bordered and Borderless, value lists
// that start empty), reading back every property, its HTML texts kept as
// written, its editable properties, inspectors and box.
#include "controlunits.h"
#include "designtime/controls/tablecontrol.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// Gives the tests a table that already has the name "table1" and a place. The caller owns it.
std::unique_ptr<TTableControl> Table()
{
  auto Control = std::make_unique<TTableControl>(UnitViewRect);
  NameAndPlace(*Control, QStringLiteral("table1"));
  return Control;
}

// Each case changes a fresh table and compares the elements written for it, then loads the saved
// bytes into a second table. An element left out on saving must therefore mean the same default on
// loading.
TEST(TableControl, WritesOnlyWhatDiffersFromTheDefaults)
{
  struct TCase
  {
    const char* Title;
    std::function<void(TTableControl&)> Change;
    const char* Expected;
  };
  const QList<TCase> Cases = {
    {"new", [](TTableControl&) {}, ""},
    {"bordered and borderless both true", [](TTableControl& C) { C.Borderless = true; },
     "  <Borderless>1</Borderless>\n"},
    {"both false", [](TTableControl& C) { C.Bordered = false; }, "  <Bordered>0</Bordered>\n"},
    {"a table style, then the empty entry again", [](TTableControl& C) {
       // Going back to the empty entry leaves no element, so what is written depends on the
       // current value and not on whether the property was ever set.
       C.TableStyle().SetValue(QStringLiteral("primary"));
       C.TableStyle().SetValue(QString());
     },
     ""},
    {"every element in its order", [](TTableControl& C) {
       // The assignments run against the order of the expected elements, Title before Rows for
       // instance, so the written order cannot simply follow the order in which properties were
       // set.
       C.Title = QStringLiteral("Orders");
       C.Header = QStringLiteral("<th>Id</th>");
       C.Borderless = true;
       C.Bordered = false;
       C.HeaderSticked = true;
       // "none" is written out because the default of this list is the empty text, which makes
       // "none" a value that differs from it.
       C.HeaderStyle().SetValue(QStringLiteral("none"));
       C.TableStyle().SetValue(QStringLiteral("primary"));
       C.ResponsiveBreak().SetValue(QStringLiteral("md"));
       C.Responsive = false;
       C.Striped = false;
       C.Small = true;
       C.Hover = false;
       // The two leading spaces have to appear unchanged inside the CDATA section of the expected
       // text.
       C.Rows = QStringLiteral("  <td>{{ record.id }}</td>");
       // Events are saved under other names than their properties: EventOnDblClick becomes
       // DblClickEvent and EventOnRowClick becomes RowClickEvent.
       C.EventOnDblClick = QStringLiteral("d();");
       C.EventOnRowClick = QStringLiteral("r();");
       C.EventOnClick = QStringLiteral("c();");
     },
     "  <Rows>\n    <![CDATA[  <td>{{ record.id }}</td>]]>\n  </Rows>\n  <Hover>0</Hover>\n  <Small>1</Small>\n"
     "  <Striped>0</Striped>\n  <Responsive>0</Responsive>\n  <ResponsiveBreak>md</ResponsiveBreak>\n"
     "  <TableStyle>primary</TableStyle>\n  <HeaderStyle>none</HeaderStyle>\n  <HeaderSticked>1</HeaderSticked>\n"
     "  <Bordered>0</Bordered>\n  <Borderless>1</Borderless>\n  <Header>\n    <![CDATA[<th>Id</th>]]>\n"
     "  </Header>\n  <Title>Orders</Title>\n  <ClickEvent>\n    <![CDATA[c();]]>\n  </ClickEvent>\n"
     "  <RowClickEvent>\n    <![CDATA[r();]]>\n  </RowClickEvent>\n"
     "  <DblClickEvent>\n    <![CDATA[d();]]>\n  </DblClickEvent>\n"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    auto Control = Table();
    Case.Change(*Control);
    EXPECT_EQ(OwnElements(*Control).toStdString(), Case.Expected);
    // And reads back as it was.
    TTableControl Copy(UnitViewRect);
    // Copy starts with the constructor's defaults. In the "new" case no table element is written,
    // so the snapshots match just when both sides agree on those defaults.
    LoadBytes(Copy, SavedBytes(*Control));
    EXPECT_EQ(Snapshot(Copy), Snapshot(*Control));
  }

  TTableControl Read(UnitViewRect);
  // Hand-written input covers what saving would not produce: Rows keeps its outer spaces while
  // Title and TableStyle lose theirs, "maybe" leaves Hover true, and "fancy" is kept though the
  // list does not offer it.
  LoadText(Read, QStringLiteral("<Control Role=\"1006\"><Rows><![CDATA[  <td>x</td>  ]]></Rows>"
                                "<Title>  Orders  </Title><Hover>maybe</Hover><TableStyle> fancy </TableStyle>"
                                "</Control>"));
  EXPECT_EQ(Read.Rows, QStringLiteral("  <td>x</td>  "));
  EXPECT_EQ(Read.Title, QStringLiteral("Orders"));
  EXPECT_TRUE(Read.Hover);
  EXPECT_EQ(Read.TableStyle().Value(), QStringLiteral("fancy"));
  // From here on the elements are absent from the text, so the defaults must hold: Bordered true,
  // Borderless false.
  EXPECT_TRUE(Read.Bordered);
  EXPECT_FALSE(Read.Borderless);
  // The size list starts at "md" when it stands alone, but inside a table it starts empty, so a
  // missing element must not bring "md" back.
  EXPECT_EQ(Read.ResponsiveBreak().Value(), QString());
}

// The named table is the source and Copy, a bare one, receives what is read. This goes beyond the
// hand-picked cases above, which leave out events such as EventOnMouseUp.
TEST(TableControl, EveryPropertyChangedReadsBackEqual)
{
  auto Control = Table();
  TTableControl Copy(UnitViewRect);
  ExpectEveryPropertyReadsBack(*Control, Copy);
}

TEST(TableControl, InterfaceInspectorsAndBox)
{
  // Each entry is a property name and its type, and the comparison fixes their order too, so
  // adding, renaming or moving a property means updating this text.
  EXPECT_EQ(OwnProperties(TTableControl::StaticClassInfo()),
            Split("EventOnRowClick:TEventCode,EventOnRowDblClick:TEventCode,EventOnClick:TEventCode,"
                  "EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,EventOnMouseMove:TEventCode,"
                  "EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,EventOnMouseLeave:TEventCode,"
                  "EventOnContextMenu:TEventCode,Rows:THtmlProperty,Small:Boolean,Hover:Boolean,Responsive:Boolean,"
                  "Striped:Boolean,Title:TStringProperty,Header:THtmlProperty,Bordered:Boolean,Borderless:Boolean,"
                  "TableStyle:TBootstrapKindProperty,HeaderStyle:TBootstrapKindProperty,HeaderSticked:Boolean,"
                  "ResponsiveBreak:TBootstrapSizeProperty"));
  auto Control = Table();
  // The lists offer an empty entry first; "none" is an ordinary word.
  EXPECT_EQ(static_cast<const QStringList&>(Control->ResponsiveBreak()), (QStringList{QString()} + Split("sm,md,lg,xl")));
  // The cast picks the QStringList base, so the items are compared and not the selected value.
  EXPECT_EQ(static_cast<const QStringList&>(Control->TableStyle()),
            (QStringList{QString()} + Split("none,primary,secondary,success,danger,warning,info,light,dark,link")));
  // The ten entries of TBootstrapKindProperty plus the empty one in front make 11.
  EXPECT_EQ(Control->HeaderStyle().size(), 11);

  // The result is a single comma-separated text, and it names Rows first although the inspector
  // group below starts with Header.
  EXPECT_EQ(Control->GetEditableProps(), QStringLiteral("Rows,Header"));
  EXPECT_EQ(RuntimeGroup(*Control), Split("Header,Rows,TableStyle,HeaderStyle,HeaderSticked,Responsive,ResponsiveBreak,"
                                          "Small,Bordered,Hover,Borderless,Striped,Title,Name,Classes,Hidden"));
  const auto Groups = StyleGroups(*Control);
  EXPECT_EQ(GroupNames(Groups), Split("Animation,Color,Interface,Font,Background,Border,Box,Layout"));
  // Just the first three members are fixed here, so the rest of the Box group may change without
  // failing this test.
  EXPECT_EQ(GroupMembers(Groups, QStringLiteral("Box")).mid(0, 3), Split("Overflow,OverflowX,OverflowY"));
  EXPECT_EQ(GroupMembers(Groups, QStringLiteral("Border")).first(), QStringLiteral("Border"));

  Control->Title = QStringLiteral("it's");
  Control->Rows = QStringLiteral("<td>x</td>");
  // Rows has text as well but is not listed, so HTML is not offered for translation. The key is
  // the property name in lower case.
  EXPECT_EQ(Control->TranslatableProps(), QStringList{QStringLiteral("title")});
  // The value comes back as a double-quoted script string with the apostrophe escaped: it's turns
  // into "it\x27s" with a single backslash, doubled here for C++.
  EXPECT_EQ(Control->GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"it\\x27s\"");
  // Asking for a property that is not translatable gives empty text, even though Rows is filled.
  EXPECT_EQ(Control->GetTranslatablePropValue(QStringLiteral("rows")), QString());

  // Only the name shows.
  EXPECT_EQ(Control->Look().Caption, QString()); // not drawn by the constructor
  // Look is filled by this call, so the checks that follow depend on it coming first.
  Control->RenderHtml();
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("table1"));
  EXPECT_EQ(Control->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Table));
  EXPECT_TRUE(Control->Look().GlyphCentered);
  // This has to be an ASSERT, since the next line reads Bevels[0] and would go out of range on an
  // empty list.
  ASSERT_EQ(Control->Look().Bevels.size(), 1);
  EXPECT_EQ(Control->Look().Bevels[0].ShadowColor, 0x999999);
  Control->SetName(QStringLiteral("orders"));
  Control->Striped = false;
  // The caption is read after drawing again, and it follows the new name; the Title set earlier
  // does not appear in it.
  Control->RenderHtml();
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("orders"));
}

} // namespace OWN
} // namespace
