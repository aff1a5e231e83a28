// The frame control: its elements, reading back every property (the title
// included), its published interface and inspectors, its translatable key
// and its fixed box.
#include "controlcases.h"
#include "controltesting.h"
#include "designtime/controls/framecontrol.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Checks how a frame control is written to XML and read back, what it publishes to the inspectors,
// and that its box depends on its name but not on its content. NewFrame supplies a named and
// placed control to the tests that save; the other tests build a bare control on the same view
// rectangle. The expected XML repeats the name and bounds set in NewFrame, so the two have to be
// changed together.
std::unique_ptr<TFrameControl> NewFrame()
{
  auto Frame = std::make_unique<TFrameControl>(ViewRect);
  Frame->SetName(QStringLiteral("frame1"));
  Frame->SetBounds(0, 40, 320, 480);
  return Frame;
}

TEST(FrameControl, AFrameControlWithOnlyItsFrameWritesOneElement)
{
  auto Frame = NewFrame();
  Frame->FrameView = QStringLiteral("Header");
  // SetBounds takes left, top, width and height, so (0, 40, 320, 480) is written as Top 40 and
  // Left 0. A zero Left is still written, and so is an empty Languages element, while the unset
  // title and events leave no trace.
  EXPECT_EQ(SavedText(*Frame).toStdString(), "<Control Role=\"1002\">\n"
                                             "  <Name>frame1</Name>\n"
                                             "  <Top>40</Top>\n"
                                             "  <Left>0</Left>\n"
                                             "  <Width>320</Width>\n"
                                             "  <Height>480</Height>\n"
                                             "  <Languages />\n"
                                             "  <FrameView>Header</FrameView>\n"
                                             "</Control>\n");
  const auto Copy = ReadBack(*Frame);
  EXPECT_EQ(Copy->FrameView, QStringLiteral("Header"));
  EXPECT_EQ(Snapshot(*Copy), Snapshot(*Frame));

  pugi::xml_document Doc;
  TFrameControl Read(ViewRect);
  Read.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control Role=\"1002\"><FrameView>  Footer \r\n</FrameView>"
                                                "<Languages><Language><title><![CDATA[\"x\"]]></title></Language>"
                                                "</Languages></Control>")),
                   true);
  // Blanks and line ends around the name are cut: "  Footer \r\n" becomes "Footer".
  EXPECT_EQ(Read.FrameView, QStringLiteral("Footer"));
  EXPECT_EQ(Read.Languages().Count(), 0); // a language without a code adds nothing
}

TEST(FrameControl, EventsAreWrittenInTheirOwnOrder)
{
  auto Frame = NewFrame();
  // Set in the reverse order, to show the written order is the class's.
  Frame->EventOnContextMenu = QStringLiteral("h();");
  Frame->EventOnMouseLeave = QStringLiteral("g();");
  Frame->EventOnMouseEnter = QStringLiteral("f();");
  Frame->EventOnMouseMove = QStringLiteral("e();");
  Frame->EventOnMouseDown = QStringLiteral("d();");
  Frame->EventOnMouseUp = QStringLiteral("c();");
  Frame->EventOnDblClick = QStringLiteral("b();");
  Frame->EventOnClick = QStringLiteral("a();");
  Frame->Title = QStringLiteral("Top");
  const QString Saved = SavedText(*Frame);
  qsizetype Last = Saved.indexOf(QStringLiteral("<Title>Top</Title>"));
  // A missing title would give -1, and then the first event would pass wherever it stood. Stopping
  // here keeps the starting point of the comparisons meaningful.
  ASSERT_GT(Last, 0);
  for (const char* Element : {"ClickEvent", "DblClickEvent", "MouseUpEvent", "MouseDownEvent", "MouseMoveEvent",
                              "MouseEnterEvent", "MouseLeaveEvent", "ContextMenuEvent"}) {
    // The opening bracket is part of the search, so looking for "<ClickEvent>" cannot find the end
    // of "<DblClickEvent>".
    const qsizetype At = Saved.indexOf(QStringLiteral("<%1>").arg(QLatin1String(Element)));
    // An element that is not written gives -1, which is never greater than Last, so this catches a
    // missing event as well as one out of order.
    EXPECT_GT(At, Last) << Element;
    Last = At;
  }
}

TEST(FrameControl, EveryPropertyChangedReadsBackEqual)
{
  // The title too: a title that was written but not read would be lost at
  // the next save of the view.
  ExpectEveryPropertyReadsBack(*NewFrame());
}

TEST(FrameControl, PublishedInterfaceAndInspectors)
{
  // The events are published in the same order in which they are written to the XML.
  EXPECT_EQ(OwnProperties(TFrameControl::StaticClassInfo()),
            (QStringList{QStringLiteral("FrameView:TFrameViewProperty"), QStringLiteral("Title:TTranslatableProperty"),
                         QStringLiteral("EventOnClick:TEventCode"), QStringLiteral("EventOnDblClick:TEventCode"),
                         QStringLiteral("EventOnMouseUp:TEventCode"), QStringLiteral("EventOnMouseDown:TEventCode"),
                         QStringLiteral("EventOnMouseMove:TEventCode"), QStringLiteral("EventOnMouseEnter:TEventCode"),
                         QStringLiteral("EventOnMouseLeave:TEventCode"),
                         QStringLiteral("EventOnContextMenu:TEventCode")}));

  TFrameControl Frame(ViewRect);
  TRecordingPropsInspector Props;
  Frame.FillPropsInspectors(Props);
  // The size is asserted before the entries are read by index, since a shorter list would be read
  // past its end.
  ASSERT_EQ(Props.Categories.size(), 2);
  EXPECT_EQ(Props.Categories[0].second.join(QLatin1Char(',')), QStringLiteral("Top,Left,Width,Height,Locked"));
  EXPECT_EQ(Props.Categories[1].second.join(QLatin1Char(',')), QStringLiteral("Name,Title,Hidden,Classes,FrameView"));
  EXPECT_EQ(Frame.GetEditableProps(), QString());

  TRecordingStyleInspectors Styles;
  Frame.FillStyleInspectors(Styles);
  // The checks below go by position, so an entry added before Box or Layout shifts indexes 6 and 7
  // as well as this count.
  ASSERT_EQ(Styles.Entries.size(), 24);
  EXPECT_EQ(Styles.Entries[6].Category, QStringLiteral("Box"));
  EXPECT_EQ(Styles.Entries[6].Props.first(), QStringLiteral("Overflow"));
  EXPECT_EQ(Styles.Entries[7].Category, QStringLiteral("Layout"));
  EXPECT_FALSE(Styles.Entries[7].Props.contains(QStringLiteral("LineHeight")));
  for (const auto& Entry : Styles.Entries)
    EXPECT_FALSE(Entry.Props.contains(QStringLiteral("TextAlign")));

  Frame.Title = QStringLiteral("It's \"mine\"");
  EXPECT_EQ(Frame.TranslatableProps(), QStringList{QStringLiteral("title")});
  // Both kinds of quote are escaped, the apostrophe as \x27 and the double quote as \x22, inside a
  // literal that has its own double quotes.
  EXPECT_EQ(Frame.GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"It\\x27s \\x22mine\\x22\"");
  EXPECT_EQ(Frame.GetTranslatablePropValue(QStringLiteral("frameview")), QString());
}

TEST(FrameControl, TheBoxIsFixedAndShowsTheName)
{
  TFrameControl Frame(ViewRect);
  EXPECT_EQ(Frame.Look().ImageIndex, TControlBase::ImageIndexByControlRole(Shared::ControlRole::Frame));
  EXPECT_EQ(Frame.Look().CaptionAlignment, TLookHorizontal::Center);
  EXPECT_EQ(Frame.Look().CaptionLayout, TLookVertical::Center);
  ASSERT_EQ(Frame.Look().Bevels.size(), 1);
  EXPECT_EQ(Frame.Look().Bevels[0].HighlightColor, 0x999999);

  // The caption follows the name while the two are equal.
  Frame.SetName(QStringLiteral("frame1"));
  EXPECT_EQ(Frame.DisplayText(), QStringLiteral("frame1"));
  // After the first SetName the name and the caption are both "frame1", so this rename carries the
  // caption along to "header".
  Frame.SetName(QStringLiteral("header"));
  EXPECT_EQ(Frame.DisplayText(), QStringLiteral("header"));

  int Redraws = 0;
  // Hooked up only after the renames above, so the count covers just the steps that follow.
  Frame.OnLookChange = [&](TControlBase*) { ++Redraws; };
  // A copy, not a reference: it keeps the earlier look so that a change made by the next three
  // calls would show.
  const TControlLook Before = Frame.Look();
  Frame.FrameView = QStringLiteral("Other");
  Frame.Title = QStringLiteral("Title");
  Frame.RenderHtml();
  EXPECT_EQ(Redraws, 0);
  EXPECT_EQ(Frame.Look().Caption, Before.Caption);
  EXPECT_EQ(Frame.Look().Bevels, Before.Bevels);

  // A caption set otherwise (by a paste) stays when the name changes.
  Frame.SetDisplayText(QStringLiteral("Pasted"));
  // The caption "Pasted" no longer equals the name "header", so the link between them is broken
  // and the new name leaves the caption alone.
  Frame.SetName(QStringLiteral("footer"));
  EXPECT_EQ(Frame.DisplayText(), QStringLiteral("Pasted"));
}

} // namespace OWN
} // namespace
