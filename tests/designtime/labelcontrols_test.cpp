// The label and the Html control: their elements, reading back every
// property, their published interface and inspectors, their translatable
// keys, and the look of their boxes.
#include "controlcases.h"
#include "controltesting.h"
#include "designtime/controls/labelcontrols.h"

#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Gives a control a name and a fixed place. The bounds are left, top, width and height, so the
// saved text shows Left 20 and Top 30.
template <class C>
std::unique_ptr<C> NamedLabel(const QString& Name)
{
  auto Control = std::make_unique<C>(ViewRect);
  Control->SetName(Name);
  Control->SetBounds(20, 30, 200, 20);
  return Control;
}

// Both controls publish these events ahead of their own properties. The order counts in the
// comparison: MouseMove stands before MouseDown here.
const QStringList MouseEvents = {
  QStringLiteral("EventOnClick:TEventCode"),      QStringLiteral("EventOnDblClick:TEventCode"),
  QStringLiteral("EventOnMouseUp:TEventCode"),    QStringLiteral("EventOnMouseMove:TEventCode"),
  QStringLiteral("EventOnMouseDown:TEventCode"),  QStringLiteral("EventOnMouseEnter:TEventCode"),
  QStringLiteral("EventOnMouseLeave:TEventCode"), QStringLiteral("EventOnContextMenu:TEventCode")};

TEST(LabelControls, NewControlsWriteOnlyWhatDiffersFromTheirDefaults)
{
  auto Label = NamedLabel<TLabelControl>(QStringLiteral("label1"));
  // The text is given by hand. It differs from the empty default, so it is the only element of the
  // label's own that gets written.
  Label->Text = Label->Name();
  // The whole text is compared, indentation included. Languages is written even when there are
  // none, unlike the title, input and icons, which are left out while empty.
  EXPECT_EQ(SavedText(*Label).toStdString(), "<Control Role=\"1010\">\n"
                                             "  <Name>label1</Name>\n"
                                             "  <Top>30</Top>\n"
                                             "  <Left>20</Left>\n"
                                             "  <Width>200</Width>\n"
                                             "  <Height>20</Height>\n"
                                             "  <Languages />\n"
                                             "  <Text>\n"
                                             "    <![CDATA[label1]]>\n"
                                             "  </Text>\n"
                                             "</Control>\n");
  // A control read back from its own saved text has to match in its snapshot, so what was left out
  // must return as the default.
  EXPECT_EQ(Snapshot(*ReadBack(*Label)), Snapshot(*Label));

  auto Html = NamedLabel<THtmlControl>(QStringLiteral("html1"));
  // Without content the Html control writes only the elements that it shares with the label.
  EXPECT_EQ(SavedText(*Html).toStdString(), "<Control Role=\"1003\">\n"
                                            "  <Name>html1</Name>\n"
                                            "  <Top>30</Top>\n"
                                            "  <Left>20</Left>\n"
                                            "  <Width>200</Width>\n"
                                            "  <Height>20</Height>\n"
                                            "  <Languages />\n"
                                            "</Control>\n");
}

TEST(LabelControls, OwnElementsAreWrittenInTheirOrder)
{
  auto Label = NamedLabel<TLabelControl>(QStringLiteral("l"));
  // The title is set first although it is written after the input and the icons, so the order of
  // assignment cannot produce the expected result.
  Label->Title = QStringLiteral("t");
  Label->RightIcon = QStringLiteral("r");
  Label->LeftIcon = QStringLiteral("l");
  Label->Input = QStringLiteral("i");
  Label->EventOnContextMenu = QStringLiteral("m();");
  Label->EventOnMouseUp = QStringLiteral("u();");
  Label->EventOnMouseMove = QStringLiteral("v();");
  const QString Saved = SavedText(*Label);
  QStringList Order;
  // Collects where each element starts in the saved text, listed in the expected order. The
  // positions rise only if the elements were written in that order.
  for (const char* Element : {"<Languages />", "<Input>", "<LeftIcon>", "<RightIcon>", "<Title>", "<MouseUpEvent>",
                              "<MouseMoveEvent>", "<ContextMenuEvent>"})
    Order << QString::number(Saved.indexOf(QLatin1String(Element)));
  QStringList Sorted = Order;
  // The positions are kept as texts, so they are compared as numbers. Compared as texts, "1000"
  // would come before "200".
  std::sort(Sorted.begin(), Sorted.end(), [](const QString& A, const QString& B) { return A.toInt() < B.toInt(); });
  EXPECT_EQ(Order, Sorted) << Saved.toStdString();
  // A missing element gives -1. If the first one were missing, the list would still be sorted, so
  // absence needs a check of its own.
  EXPECT_FALSE(Order.contains(QStringLiteral("-1"))) << Saved.toStdString();
}

TEST(LabelControls, EveryPropertyChangedReadsBackEqual)
{
  {
    // Names the control in a failure, since both go through the same helper.
    SCOPED_TRACE("label");
    ExpectEveryPropertyReadsBack(*NamedLabel<TLabelControl>(QStringLiteral("c1")));
  }
  {
    SCOPED_TRACE("html");
    ExpectEveryPropertyReadsBack(*NamedLabel<THtmlControl>(QStringLiteral("c1")));
  }
}

TEST(LabelControls, HtmlIsKeptAsItStandsAndPlainTextsAreTrimmed)
{
  auto Html = NamedLabel<THtmlControl>(QStringLiteral("html1"));
  // The sample holds what XML handling tends to lose: blanks at both ends, Windows line breaks, an
  // ampersand, and the sequence that would end a CDATA section early.
  Html->Html = QStringLiteral("  <div class=\"a\">\r\n    it's <b>bold</b> & ]]> done\r\n  </div>\r\n");
  Html->Title = QStringLiteral("  padded title\t");
  const auto Copy = ReadBack(*Html);
  // The content must come back character for character, while the title below loses its two
  // leading blanks and the tab at its end.
  EXPECT_EQ(Copy->Html, Html->Html);
  EXPECT_EQ(Copy->Title, QStringLiteral("padded title"));
}

TEST(LabelControls, PublishedPropertiesInDeclaredOrder)
{
  // The mouse events come first, then the properties in the order in which the class publishes
  // them. The inspector groups in the next test use another order.
  EXPECT_EQ(OwnProperties(TLabelControl::StaticClassInfo()),
            (MouseEvents + QStringList{QStringLiteral("Text:TStringProperty"), QStringLiteral("Input:TStringProperty"),
                                      QStringLiteral("Title:TStringProperty"), QStringLiteral("LeftIcon:TIconProperty"),
                                      QStringLiteral("RightIcon:TIconProperty")}));
  EXPECT_EQ(OwnProperties(THtmlControl::StaticClassInfo()),
            (MouseEvents + QStringList{QStringLiteral("Html:THtmlProperty"), QStringLiteral("Title:TStringProperty")}));
}

TEST(LabelControls, InspectorsAndEditableProps)
{
  // Make builds the control, Runtime and Categories hold the expected names joined by commas, and
  // LineHeight tells whether the Layout group offers that property.
  struct TCase
  {
    std::function<std::unique_ptr<TVisualControl>()> Make;
    QString Runtime;
    QString Categories;
    bool LineHeight;
    QString Editable;
  };
  // The two controls differ in opposite ways: the label has a Text group and no line height, the
  // Html control has a line height and no Text group. Only the latter names an editable property.
  const QList<TCase> Cases = {
    {[] { return std::make_unique<TLabelControl>(ViewRect); },
     QStringLiteral("Text,LeftIcon,RightIcon,Input,Title,Name,Classes,Hidden"),
     QStringLiteral("Animation,Color,Interface,Font,Text,Background,Border,Box,Layout"), false, QString()},
    {[] { return std::make_unique<THtmlControl>(ViewRect); }, QStringLiteral("Html,Title,Name,Classes,Hidden"),
     QStringLiteral("Animation,Color,Interface,Font,Background,Border,Box,Layout"), true, QStringLiteral("Html")},
  };
  for (const TCase& Case : Cases) {
    const auto Control = Case.Make();
    SCOPED_TRACE(Control->ClassInfo().ClassName().toStdString());
    EXPECT_EQ(Control->GetEditableProps(), Case.Editable);
    TRecordingPropsInspector Props;
    Control->FillPropsInspectors(Props);
    // The runtime group is the second of two, so the count is checked before it is read by index.
    ASSERT_EQ(Props.Categories.size(), 2);
    EXPECT_EQ(Props.Categories[1].second.join(QLatin1Char(',')), Case.Runtime);

    TRecordingStyleInspectors Styles;
    Control->FillStyleInspectors(Styles);
    const QStringList Expected = Case.Categories.split(QLatin1Char(','));
    // Each group is entered three times, in line with the normal, hover and focus styles: 27
    // entries for the label's nine groups and 24 for the eight of the Html control.
    ASSERT_EQ(Styles.Entries.size(), 3 * Expected.size());
    QStringList Categories;
    // Looks at the first round of groups only. The later rounds are covered by the count alone.
    for (int I = 0; I < Expected.size(); ++I) {
      const auto& Entry = Styles.Entries[I];
      Categories << Entry.Category;
      // The groups are picked by name because their positions differ: Box is the eighth in the
      // label and the seventh in the Html control.
      if (Entry.Category == QLatin1String("Box")) {
        EXPECT_EQ(Entry.Props.first(), QStringLiteral("Overflow"));
      } else if (Entry.Category == QLatin1String("Layout")) {
        EXPECT_EQ(Entry.Props.contains(QStringLiteral("LineHeight")), Case.LineHeight);
      } else if (Entry.Category == QLatin1String("Text")) {
        // The label's Text group holds the alignment and nothing else.
        EXPECT_EQ(Entry.Props, QStringList{QStringLiteral("TextAlign")});
      }
    }
    EXPECT_EQ(Categories, Expected);
  }
}

TEST(LabelControls, TranslatableKeys)
{
  TLabelControl Label(ViewRect);
  Label.Text = QStringLiteral("He said \"no\"");
  EXPECT_EQ(Label.TranslatableProps(), (QStringList{QStringLiteral("text"), QStringLiteral("title")}));
  // He said "no" comes back in outer quotes with its inner ones as \x22, ready to stand in a
  // script.
  EXPECT_EQ(Label.GetTranslatablePropValue(QStringLiteral("text")).toStdString(), "\"He said \\x22no\\x22\"");
  // Input is a property of the label but not a translatable key, so the answer is empty.
  EXPECT_EQ(Label.GetTranslatablePropValue(QStringLiteral("input")), QString());

  // The Html control translates its title only; a text child of its
  // language entry is kept as read, for the next save.
  pugi::xml_document Doc;
  THtmlControl Html(ViewRect);
  // The element read here belongs to Doc, which therefore has to stay alive during the load.
  Html.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control Role=\"1003\"><Languages><Language Code=\"es\">"
                                                "<text><![CDATA[\"Texto\"]]></text>"
                                                "<title><![CDATA[\"Titulo\"]]></title>"
                                                "</Language></Languages></Control>")),
                   true);
  EXPECT_EQ(Html.TranslatableProps(), QStringList{QStringLiteral("title")});
  ASSERT_EQ(Html.Languages().Count(), 1);
  // Text is not among the keys the Html control translates, yet the entry read from the file must
  // still hold it.
  EXPECT_EQ(Html.Languages()[0]->Resources.keys(), (QStringList{QStringLiteral("text"), QStringLiteral("title")}));
  // The stored value includes its quotes. The last argument is the answer for a key that is
  // missing, and must not be used here.
  EXPECT_EQ(Html.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QString()),
            QStringLiteral("\"Titulo\""));
}

TEST(LabelControls, APartlyTranslatedLabelSavesBackTheSameAfterAReload)
{
  // Translated for "text" only: a reload adds no empty "title", so the next
  // save writes the same bytes, and the missing key still answers the default.
  auto Label = NamedLabel<TLabelControl>(QStringLiteral("l"));
  // The label itself has a title, so a Spanish one could be expected. The language entry must
  // still not gain one by itself.
  Label->Title = QStringLiteral("t");
  Label->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QStringLiteral("\"Hola\""));
  const auto Copy = ReadBack(*Label);
  ASSERT_EQ(Copy->Languages().Count(), 1);
  // The entry read back holds the one key that was translated, and no empty one beside it.
  EXPECT_EQ(Copy->Languages()[0]->Resources.keys(), QStringList{QStringLiteral("text")});
  EXPECT_EQ(SavedBytes(*Copy).toStdString(), SavedBytes(*Label).toStdString());
  // The search counts letter case: <title> in small letters belongs to a language entry, while the
  // label's own <Title> is in the text and does not match.
  EXPECT_FALSE(SavedText(*Copy).contains(QStringLiteral("<title>")));
  EXPECT_EQ(Copy->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("d")),
            QStringLiteral("d"));
}

TEST(LabelControls, TheLabelBoxFollowsTheNormalStyle)
{
  TLabelControl Label(ViewRect);
  // These values are already in place after construction, before any redraw.
  EXPECT_EQ(Label.Look().FontSize, 11);
  EXPECT_EQ(Label.Look().ImageIndex, -1); // no icon
  EXPECT_EQ(Label.Look().CaptionLayout, TLookVertical::Top);
  Label.Text = QStringLiteral("Hello");
  Label.RenderHtml();
  EXPECT_EQ(Label.Look().Caption, QStringLiteral("Hello"));
  // The style has no colour yet, and the box then uses black.
  EXPECT_EQ(Label.Look().FontColor, Shared::clBlack); // no colour in the style

  // The alignment changes at once, without a RenderHtml of the designer.
  struct TStep { const char* Align; TLookHorizontal Expected; };
  // A justified text has no counterpart in the box and shows as left. The second "right" makes the
  // last step a real change: clearing the value has to bring the box back from right to left.
  for (const TStep& Step : {TStep{"right", TLookHorizontal::Right}, TStep{"center", TLookHorizontal::Center},
                            TStep{"justify", TLookHorizontal::Left}, TStep{"right", TLookHorizontal::Right},
                            TStep{"", TLookHorizontal::Left}}) {
    // Set by name, the way an inspector reaches a nested style value. The check follows without a
    // redraw in between.
    ASSERT_TRUE(Label.SetPropValue(QStringLiteral("NormalStyle.TextAlign"), QLatin1String(Step.Align)));
    EXPECT_EQ(Label.Look().CaptionAlignment, Step.Expected) << Step.Align;
  }
  // Hover and focus do not show.
  ASSERT_TRUE(Label.SetPropValue(QStringLiteral("HoverStyle.TextAlign"), QStringLiteral("right")));
  // The box was at left after the last step, so an effect of the hover style would show here as
  // right.
  EXPECT_EQ(Label.Look().CaptionAlignment, TLookHorizontal::Left);

  Label.NormalStyle().Color = QStringLiteral("#ff0000");
  // Unlike the alignment, a colour assigned directly to the style reaches the box only with this
  // redraw.
  Label.RenderHtml();
  // The expected number comes from the same conversion that turns web colours into the program's
  // own, so the test does not depend on the order of the colour bytes.
  EXPECT_EQ(Label.Look().FontColor, Shared::TGraphicUtils::HtmlToColor(QStringLiteral("#ff0000"), Shared::clBlack));
  Label.NormalStyle().Color = QStringLiteral("red"); // not readable: black
  Label.RenderHtml();
  // Black here also shows that an unreadable colour does not leave the previous red in the box.
  EXPECT_EQ(Label.Look().FontColor, Shared::clBlack);

  // A style read from the element aligns the box the same way.
  pugi::xml_document Doc;
  TLabelControl Read(ViewRect);
  Read.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control Role=\"1010\"><NormalStyle>color: #00ff00; "
                                                "text-align: center; </NormalStyle></Control>")),
                   true);
  Read.RenderHtml();
  EXPECT_EQ(Read.Look().CaptionAlignment, TLookHorizontal::Center);
  // It is enough that the colour is not black, since black is what an unread style would give.
  EXPECT_NE(Read.Look().FontColor, Shared::clBlack);
}

TEST(LabelControls, TheHtmlBoxShowsTheNameOverTheIcon)
{
  THtmlControl Html(ViewRect);
  // A reference and not a copy, so the checks at the end see what the later redraws change.
  const TControlLook& Look = Html.Look();
  // The icon and the frame do not depend on the name or the content, so they are checked before
  // either is set.
  EXPECT_EQ(Look.ImageIndex, TControlBase::ImageIndexByControlRole(Shared::ControlRole::Html));
  EXPECT_TRUE(Look.GlyphCentered);
  EXPECT_EQ(Look.CaptionLayout, TLookVertical::Center);
  EXPECT_EQ(Look.Margin, 10);
  ASSERT_EQ(Look.Bevels.size(), 1);
  EXPECT_EQ(Look.Bevels[0].ShadowColor, 0x999999);
  // The frame has to be closed on all four sides.
  EXPECT_TRUE(Look.Bevels[0].Left && Look.Bevels[0].Top && Look.Bevels[0].Right && Look.Bevels[0].Bottom);

  Html.SetName(QStringLiteral("html1"));
  Html.Html = QStringLiteral("<p>not shown</p>");
  Html.RenderHtml();
  // The content has been set as well, but the box shows the name in its place.
  EXPECT_EQ(Look.Caption, QStringLiteral("html1"));
  Html.SetName(QStringLiteral("intro"));
  // A second redraw after renaming shows that the name is read anew each time and not remembered
  // from the first.
  Html.RenderHtml();
  EXPECT_EQ(Look.Caption, QStringLiteral("intro"));
}

} // namespace OWN
} // namespace
