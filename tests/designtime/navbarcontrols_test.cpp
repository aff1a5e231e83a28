// The navigation bar and the inline frame: their elements (the bar's
// "Style" element and its brand text written even when emptied), reading
// back every property, their translations, inspectors and boxes.
#include "controlunits.h"
#include "designtime/controls/navbarcontrols.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// Gives each caller a fresh bar of its own, already named and placed, so changes made in one case
// cannot reach the next.
std::unique_ptr<TNavbarControl> Navbar()
{
  auto Control = std::make_unique<TNavbarControl>(UnitViewRect);
  NameAndPlace(*Control, QStringLiteral("navbar1"));
  return Control;
}

TEST(NavbarControls, TheBarWritesOnlyWhatDiffersFromItsDefaults)
{
  // Title labels the case in a failure message, Change is applied to a new bar, and Expected is
  // the complete text of the elements that the bar then writes.
  struct TCase
  {
    const char* Title;
    std::function<void(TNavbarControl&)> Change;
    const char* Expected;
  };
  const QList<TCase> Cases = {
    {"new: its items are written", [](TNavbarControl&) {}, "  <Items>\n    <![CDATA[[]]]>\n  </Items>\n"},
    {"items emptied, brand text emptied", [](TNavbarControl& C) {
       // Clearing the two has opposite effects. Absent items read as empty, so nothing needs
       // writing. An absent brand text reads as "Navbar", so the emptied one must be written as an
       // empty element or the default would come back on loading.
       C.Items.clear();
       C.BrandText.clear();
     },
     "  <BrandText />\n"},
    {"every element in its order", [](TNavbarControl& C) {
       // Every value here differs from its default, for instance "light" from "dark" and "md" from
       // "lg"; a value equal to the default would leave its element out. The elements appear in
       // the reverse of this order.
       C.BrandImageUrl = QStringLiteral("app/images/logo.png");
       C.BrandText = QStringLiteral("Shop");
       C.Background().SetValue(QStringLiteral("primary"));
       C.NavbarStyle().SetValue(QStringLiteral("light"));
       C.Size().SetValue(QStringLiteral("md"));
       C.Position().SetValue(QStringLiteral("sticky-top"));
       C.Items = QStringLiteral("[{\"text\": \"Home\", \"class\": \"\", \"icon\": \"\", \"items\": []}]");
       C.Color = QStringLiteral("#ffcc00");
       C.Title = QStringLiteral("Menu");
       C.EventOnClick = QStringLiteral("c();");
       C.EventOnBrandClick = QStringLiteral("b();");
       C.EventOnItemClick = QStringLiteral("i();");
     },
     "  <Title>Menu</Title>\n  <Color>#ffcc00</Color>\n"
     "  <Items>\n    <![CDATA[[{\"text\": \"Home\", \"class\": \"\", \"icon\": \"\", \"items\": []}]]]>\n  </Items>\n"
     "  <Position>sticky-top</Position>\n  <Size>md</Size>\n  <Style>light</Style>\n"
     "  <Background>primary</Background>\n  <BrandText>Shop</BrandText>\n"
     "  <BrandImageUrl>app/images/logo.png</BrandImageUrl>\n"
     "  <ItemClickEvent>\n    <![CDATA[i();]]>\n  </ItemClickEvent>\n"
     "  <BrandClickEvent>\n    <![CDATA[b();]]>\n  </BrandClickEvent>\n"
     "  <ClickEvent>\n    <![CDATA[c();]]>\n  </ClickEvent>\n"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    auto Control = Navbar();
    Case.Change(*Control);
    EXPECT_EQ(OwnElements(*Control).toStdString(), Case.Expected);
    TNavbarControl Copy(UnitViewRect);
    LoadBytes(Copy, SavedBytes(*Control));
    // Comparing snapshots covers what the text cannot show: properties left out as defaults must
    // come back with those same defaults in the copy.
    EXPECT_EQ(Snapshot(Copy), Snapshot(*Control));
  }

  // Absent elements: no items (not "[]"), "Navbar"; an element named after
  // the property instead of "Style" is not read.
  TNavbarControl Read(UnitViewRect);
  LoadText(Read, QStringLiteral("<Control Role=\"1011\"><NavbarStyle>light</NavbarStyle>"
                                "<Background> Danger </Background></Control>"));
  // A bar that is read without items differs from a new one, which holds "[]". The empty text is
  // what lets the cleared case above survive saving and loading.
  EXPECT_EQ(Read.Items, QString());
  EXPECT_EQ(Read.BrandText, QStringLiteral("Navbar"));
  // The light style was given under the property's name, which is not the element's name, so the
  // default remains.
  EXPECT_EQ(Read.NavbarStyle().Value(), QStringLiteral("dark"));
  // Blanks around the value are trimmed, but its capital letter is kept.
  EXPECT_EQ(Read.Background().Value(), QStringLiteral("Danger"));
  EXPECT_EQ(Read.Size().Value(), QStringLiteral("lg"));
  // The position defaults to an empty value, which is not among the three choices that the
  // property offers.
  EXPECT_EQ(Read.Position().Value(), QString());
}

TEST(NavbarControls, EveryPropertyChangedReadsBackEqual)
{
  {
    SCOPED_TRACE("navbar");
    // The bar to be changed comes named and placed from the helper, while the copy is a bare
    // control.
    auto Control = Navbar();
    TNavbarControl Copy(UnitViewRect);
    ExpectEveryPropertyReadsBack(*Control, Copy);
  }
  {
    SCOPED_TRACE("iframe");
    TIFrameControl Control(UnitViewRect);
    NameAndPlace(Control, QStringLiteral("iframe1"));
    TIFrameControl Copy(UnitViewRect);
    ExpectEveryPropertyReadsBack(Control, Copy);
  }
}

TEST(NavbarControls, TheBarsBoxShowsTheBrandOnItsBackground)
{
  TNavbarControl Bar(UnitViewRect);
  // Painted in the danger colour from construction on.
  EXPECT_EQ(Bar.Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("danger")));
  EXPECT_EQ(Bar.Look().FontColor, Shared::TControlTypes::KindToFgColor(QStringLiteral("danger")));
  EXPECT_TRUE(Bar.Look().Bevels.isEmpty());
  EXPECT_EQ(Bar.Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Navbar));
  Bar.SetName(QStringLiteral("navbar1"));
  Bar.RenderHtml();
  // The brand text wins over the name, which is set to "navbar1" at this point.
  EXPECT_EQ(Bar.Look().Caption, QStringLiteral("Navbar"));
  Bar.BrandText.clear();
  Bar.RenderHtml();
  // With no brand text the caption falls back to the control's name, so the box is not left
  // without a label.
  EXPECT_EQ(Bar.Look().Caption, QStringLiteral("navbar1"));
  Bar.Background().SetValue(QStringLiteral("primary"));
  // Setting the background repaints by itself: there is no RenderHtml between the change and this
  // check, unlike after clearing the brand text.
  EXPECT_EQ(Bar.Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("primary")));
  // Both ends of the face colour are the same, so the bar is filled evenly and not with a
  // gradient.
  EXPECT_EQ(Bar.Look().FaceToColor, Bar.Look().FaceFromColor);
  EXPECT_EQ(Bar.Look().FontColor, Shared::TControlTypes::KindToFgColor(QStringLiteral("primary")));
}

TEST(NavbarControls, InterfaceInspectorsAndTranslations)
{
  EXPECT_EQ(OwnProperties(TNavbarControl::StaticClassInfo()),
            Split("EventOnItemClick:TEventCode,EventOnBrandClick:TEventCode,EventOnToggleClick:TEventCode,"
                  "EventOnClick:TEventCode,EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,"
                  "EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,"
                  "EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode,Title:TStringProperty,"
                  "Color:TColorProperty,Size:TBootstrapSizeProperty,Items:TNavbarItemsProperty,"
                  "Position:TStringsProperty,NavbarStyle:TStringsProperty,Background:TBootstrapKindProperty,"
                  "BrandText:TStringProperty,BrandImageUrl:TStringProperty"));
  EXPECT_EQ(OwnProperties(TIFrameControl::StaticClassInfo()),
            Split("EventOnLoad:TEventCode,Title:TStringProperty,Source:TStringProperty"));

  auto Bar = Navbar();
  // These properties convert to the list of their allowed values. The cast picks that list, where
  // Value() would give the one currently chosen.
  EXPECT_EQ(static_cast<const QStringList&>(Bar->Position()), Split("fixed-top,fixed-bottom,sticky-top"));
  EXPECT_EQ(static_cast<const QStringList&>(Bar->NavbarStyle()), Split("dark,light"));
  EXPECT_EQ(Bar->GetEditableProps(), QString());
  EXPECT_EQ(RuntimeGroup(*Bar), Split("Position,NavbarStyle,Color,Background,BrandText,Items,BrandImageUrl,Size,Title,"
                                      "Name,Classes,Hidden"));
  EXPECT_EQ(GroupNames(StyleGroups(*Bar)), Split("Animation,Color,Interface,Font,Background,Border,Box,Layout"));

  Bar->Items = QStringLiteral("[{\"text\": \"it's\"}]");
  Bar->BrandText = QStringLiteral("\"Best\" shop");
  Bar->Title = QStringLiteral("Menu");
  // The title is not in this list even though the bar has one, which is why asking for it below
  // gives an empty string.
  EXPECT_EQ(Bar->TranslatableProps(),
            (QStringList{QStringLiteral("items"), QStringLiteral("brandText"), QStringLiteral("brandImageUrl")}));
  // The items are JSON already, so even their apostrophe is left alone; the brand text is quoted
  // and escaped.
  EXPECT_EQ(Bar->GetTranslatablePropValue(QStringLiteral("items")), Bar->Items); // unchanged, unquoted
  EXPECT_EQ(Bar->GetTranslatablePropValue(QStringLiteral("brandText")).toStdString(), "\"\\x22Best\\x22 shop\"");
  EXPECT_EQ(Bar->GetTranslatablePropValue(QStringLiteral("title")), QString());

  TIFrameControl Frame(UnitViewRect);
  NameAndPlace(Frame, QStringLiteral("iframe1"));
  // A name and a place alone give the frame no elements of its own.
  EXPECT_EQ(OwnElements(Frame), QString());
  Frame.Source = QStringLiteral("https://example.org/?a='1'");
  Frame.EventOnLoad = QStringLiteral("loaded();");
  // The apostrophes stay as they are in the saved element. Only the translation further down turns
  // them into \x27, since there the address stands inside a quoted literal.
  EXPECT_EQ(OwnElements(Frame).toStdString(), "  <Source>https://example.org/?a='1'</Source>\n"
                                              "  <LoadEvent>\n    <![CDATA[loaded();]]>\n  </LoadEvent>\n");
  // The frame does offer its title for translation, unlike the bar.
  EXPECT_EQ(Frame.TranslatableProps(), (QStringList{QStringLiteral("title"), QStringLiteral("source")}));
  EXPECT_EQ(Frame.GetTranslatablePropValue(QStringLiteral("source")).toStdString(),
            "\"https://example.org/?a=\\x271\\x27\"");
  EXPECT_EQ(RuntimeGroup(Frame), Split("Title,Source,Name,Classes,Hidden"));
  const auto Groups = StyleGroups(Frame);
  EXPECT_EQ(GroupNames(Groups), Split("Border,Box,Layout"));
  EXPECT_EQ(GroupMembers(Groups, QStringLiteral("Box")).first(), QStringLiteral("Overflow"));
  EXPECT_EQ(GroupMembers(Groups, QStringLiteral("Border")).size(), 32);
  Frame.RenderHtml();
  EXPECT_EQ(Frame.Look().Caption, QStringLiteral("iframe1"));
  // This must be an ASSERT: it ends the test when there is no bevel, so the index 0 in the next
  // line stays within the list.
  ASSERT_EQ(Frame.Look().Bevels.size(), 1);
  EXPECT_EQ(Frame.Look().Bevels[0].HighlightColor, 0x999999);
}

} // namespace OWN
} // namespace
