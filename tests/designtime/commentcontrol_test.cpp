// The designer comment: its elements under their own names, reading back
// every property, the colours set by a kind and by hand, the caption that
// follows the comment, and its two "Designtime" groups.
#include "controlunits.h"
#include "designtime/controls/commentcontrol.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// Drives the designer note through property changes, saves and loads, and checks that three forms
// of its state agree: the colour texts from Background() and Foreground(), the numeric colours and
// caption in Look(), and the elements written for it. Note() gives the tests a control that
// already has a name and a place. Round trips save it with SavedBytes and load the result into a
// second, new control, while the reading rules are tested with short elements typed by hand. The
// last test covers the published properties and the inspector groups.
std::unique_ptr<TDesignerCommentControl> Note()
{
  auto Control = std::make_unique<TDesignerCommentControl>(UnitViewRect);
  NameAndPlace(*Control, QStringLiteral("comment1"));
  return Control;
}

TEST(CommentControl, ANewNoteWritesNothingOfItsOwnAndReadsBackItsColours)
{
  auto Control = Note();
  EXPECT_EQ(Control->Kind().Value(), QStringLiteral("light"));
  EXPECT_EQ(Control->Background(), QStringLiteral("#e6e6e6"));
  EXPECT_EQ(Control->Foreground(), QStringLiteral("#000000"));
  // Defaults are left out of the element, so the reader has to supply the same ones: light,
  // #e6e6e6 and #000000. A default changed on one side only would recolour notes that are already
  // saved.
  EXPECT_EQ(OwnElements(*Control), QString());
  TDesignerCommentControl Copy(UnitViewRect);
  LoadBytes(Copy, SavedBytes(*Control));
  EXPECT_EQ(Snapshot(Copy), Snapshot(*Control));
  EXPECT_EQ(Copy.Look().FaceFromColor, Shared::TGraphicUtils::HtmlToColor(QStringLiteral("#e6e6e6"), Shared::clNone));
  EXPECT_EQ(Copy.Look().FontColor, Shared::clBlack);
}

TEST(CommentControl, AKindSetsBothColoursWhichCanThenBeChangedOneByOne)
{
  auto Control = Note();
  Control->Kind().SetValue(QStringLiteral("primary"));
  EXPECT_EQ(Control->Background(), QStringLiteral("#007bff"));
  EXPECT_EQ(Control->Foreground(), QStringLiteral("#ffffff"));
  EXPECT_EQ(Control->Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("primary")));
  // Both ends of the face take the kind's colour, so the box is filled evenly.
  EXPECT_EQ(Control->Look().FaceToColor, Control->Look().FaceFromColor);
  EXPECT_EQ(Control->Look().FontColor, Shared::TControlTypes::KindToFgColor(QStringLiteral("primary")));
  Control->SetComment(QStringLiteral("Remember:\r\n  the login view"));
  // The colours are written although the kind implies them, because reading does not work them out
  // from the kind again. The "\r\n" of the comment becomes "\n" in the element.
  EXPECT_EQ(OwnElements(*Control).toStdString(),
            "  <Kind>primary</Kind>\n  <BgColor>#007bff</BgColor>\n  <FgColor>#ffffff</FgColor>\n"
            "  <Text>\n    <![CDATA[Remember:\n  the login view]]>\n  </Text>\n");
  TDesignerCommentControl Copy(UnitViewRect);
  LoadBytes(Copy, SavedBytes(*Control));
  EXPECT_EQ(Copy.Look().FaceFromColor, Control->Look().FaceFromColor);
  EXPECT_EQ(Copy.Look().FontColor, Control->Look().FontColor);
  // The line end comes back as "\r\n" although the element held "\n", and the two spaces that
  // indent the second line survive.
  EXPECT_EQ(Copy.Comment(), QStringLiteral("Remember:\r\n  the login view"));
  EXPECT_EQ(Copy.Look().Caption, Copy.Comment());

  // By hand: the kind stays; a text that is no colour is kept and paints
  // with no colour.
  Control->SetForeground(Control->Background()); // the same text as the other colour is still a change
  EXPECT_EQ(Control->Look().FontColor, Control->Look().FaceFromColor);
  Control->SetBackground(QStringLiteral("teal"));
  EXPECT_EQ(Control->Background(), QStringLiteral("teal"));
  EXPECT_EQ(Control->Look().FaceFromColor, Shared::clNone);
  EXPECT_EQ(Control->Kind().Value(), QStringLiteral("primary"));
  EXPECT_TRUE(OwnElements(*Control).contains(QStringLiteral("<BgColor>teal</BgColor>")));
  // A new kind overwrites both.
  Control->Kind().SetValue(QStringLiteral("dark"));
  EXPECT_EQ(Control->Background(), Shared::TGraphicUtils::ColorToHtml(
                                     Shared::TControlTypes::KindToBgColor(QStringLiteral("dark"))));
}

TEST(CommentControl, StoredColoursWinOverTheKindOnReading)
{
  TDesignerCommentControl Control(UnitViewRect);
  // A kind without colours, read from an element, leaves the note at #e6e6e6 and #000000. Only
  // Kind().SetValue() brings in the kind's own colours; if loading did so too, colours set by hand
  // would be lost.
  LoadText(Control, QStringLiteral("<Control Role=\"7001\"><Name>c</Name><Kind>dark</Kind></Control>"));
  EXPECT_EQ(Control.Kind().Value(), QStringLiteral("dark"));
  EXPECT_EQ(Control.Background(), QStringLiteral("#e6e6e6"));
  EXPECT_EQ(Control.Foreground(), QStringLiteral("#000000"));
  EXPECT_EQ(Control.Look().FontColor, Shared::clBlack);

  // The same control is loaded a second time, so the values of the first load must give way. A
  // kind that is not known is kept and written back as it is, and the spaces around " #fefefe "
  // are trimmed.
  LoadText(Control, QStringLiteral("<Control Role=\"7001\"><Kind>shiny</Kind><BgColor>#102030</BgColor>"
                                   "<FgColor> #fefefe </FgColor></Control>"));
  EXPECT_EQ(Control.Kind().Value(), QStringLiteral("shiny"));
  EXPECT_EQ(Control.Look().FaceFromColor, Shared::TGraphicUtils::HtmlToColor(QStringLiteral("#102030"), Shared::clNone));
  EXPECT_EQ(Control.Foreground(), QStringLiteral("#fefefe"));
  EXPECT_TRUE(OwnElements(Control).startsWith(QStringLiteral("  <Kind>shiny</Kind>\n")));
}

TEST(CommentControl, TheCaptionFollowsTheComment)
{
  // Inserted: the name; then the comment.
  auto Control = Note();
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("comment1"));
  Control->SetComment(QStringLiteral("To do"));
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("To do"));
  Control->SetComment(QString());
  // An emptied comment gives an empty caption; it does not bring back the name "comment1".
  EXPECT_EQ(Control->Look().Caption, QString());

  // Read without a comment: the caption it had (its name from the file).
  TDesignerCommentControl Read(UnitViewRect);
  LoadText(Read, QStringLiteral("<Control Role=\"7001\"><Name>comment4</Name></Control>"));
  EXPECT_EQ(Read.Look().Caption, QStringLiteral("comment4"));
  TDesignerCommentControl Pasted(UnitViewRect);
  Pasted.SetName(QStringLiteral("comment9"));
  Pasted.SetDisplayText(QStringLiteral("comment9"));
  // With false the name in the element is not taken, as in a paste, so the caption stays
  // "comment9" instead of becoming "comment4".
  LoadText(Pasted, QStringLiteral("<Control Role=\"7001\"><Name>comment4</Name></Control>"), false);
  EXPECT_EQ(Pasted.Look().Caption, QStringLiteral("comment9"));
}

TEST(CommentControl, EveryPropertyChangedReadsBackEqual)
{
  auto Control = Note();
  TDesignerCommentControl Copy(UnitViewRect);
  ExpectEveryPropertyReadsBack(*Control, Copy);
}

TEST(CommentControl, InterfaceAndInspectors)
{
  EXPECT_EQ(OwnProperties(TDesignerCommentControl::StaticClassInfo()),
            Split("Kind:TBootstrapKindProperty,Comment:TMultilineTextProperty,Background:TColorProperty,"
                  "Foreground:TColorProperty"));
  auto Control = Note();
  TRecordingPropsInspector Props;
  Control->FillPropsInspectors(Props);
  ASSERT_EQ(Props.Categories.size(), 2);
  EXPECT_EQ(Props.Categories[0].first, QStringLiteral("Designtime"));
  // Both groups carry the same title, so the categories have to stay a list in order. Keyed by
  // title, the second would replace or join the first.
  EXPECT_EQ(Props.Categories[1], qMakePair(QStringLiteral("Designtime"), Split("Name,Kind,Comment,Background,Foreground")));
  TRecordingStyleInspectors Styles;
  Control->FillStyleInspectors(Styles);
  EXPECT_TRUE(Styles.Entries.isEmpty());
  EXPECT_EQ(Control->GetEditableProps(), QStringLiteral("Comment"));
  EXPECT_TRUE(Control->TranslatableProps().isEmpty());
  EXPECT_EQ(Control->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Comment));
  EXPECT_EQ(Control->Look().CaptionLayout, TLookVertical::Top);
  EXPECT_FALSE(Control->Look().GlyphCentered);
  EXPECT_TRUE(Control->Look().WordWrap);

  // No translations of its own: texts its element holds all the same are
  // kept for the next save.
  TDesignerCommentControl Read(UnitViewRect);
  LoadText(Read, QStringLiteral("<Control Role=\"7001\"><Languages><Language Code=\"es\"><text><![CDATA[\"x\"]]>"
                                "</text></Language></Languages></Control>"));
  EXPECT_EQ(Read.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QString()).toStdString(), "\"x\"");
}

} // namespace OWN
} // namespace
