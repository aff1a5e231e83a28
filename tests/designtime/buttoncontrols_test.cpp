// The push, dropdown and image buttons: their elements (only what differs
// from the defaults), reading back every property, their published
// interface, inspectors, translatable values and designer look, and the
// image button's picture, which never fails.
#include "controlcases.h"
#include "controltesting.h"
#include "designtime/controls/buttoncontrols.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "support/temphome.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Returns a control of class C at a fixed place. SetBounds takes left, top, width and height, so
// 10, 20, 100, 40 comes out as Left 10, Top 20, Width 100 and Height 40 in CommonPart; change the
// two together.
template <class C>
std::unique_ptr<C> Named(const QString& Name)
{
  auto Control = std::make_unique<C>(ViewRect);
  Control->SetName(Name);
  Control->SetBounds(10, 20, 100, 40);
  return Control;
}

// The elements that follow the name in each saved control here. The comparison is on the whole
// text, so indentation and order count, with Top before Left. Languages is written even when there
// is none.
const char* const CommonPart = "  <Top>20</Top>\n"
                               "  <Left>10</Left>\n"
                               "  <Width>100</Width>\n"
                               "  <Height>40</Height>\n"
                               "  <Languages />\n";

TEST(ButtonControls, NewButtonsWriteOnlyWhatDiffersFromTheirDefaults)
{
  struct TCase
  {
    const char* Title;
    // Builds the control when the case runs. The lambdas return pointers to their own class, and
    // std::function converts the result to the base pointer.
    std::function<std::unique_ptr<TVisualControl>()> Make;
    QString Expected; // after the common part
  };
  const QList<TCase> Cases = {
    {"push button as inserted", [] {
       auto C = Named<TPushButtonControl>(QStringLiteral("button1"));
       C->SetText(C->Name());
       return C;
     },
     QStringLiteral("  <Text>\n    <![CDATA[button1]]>\n  </Text>\n")},
    {"dropdown as inserted: its items are always written", [] {
       // The items start as "[]", and inside a CDATA section that gives a run of brackets: the
       // opening mark, then [], then ]]>.
       auto C = Named<TDropdownControl>(QStringLiteral("dropdown1"));
       C->SetText(C->Name());
       return C;
     },
     QStringLiteral("  <Text>\n    <![CDATA[dropdown1]]>\n  </Text>\n  <Items>\n    <![CDATA[[]]]>\n  </Items>\n")},
    {"image button as inserted", [] { return Named<TImagePushControl>(QStringLiteral("imgpush1")); }, QString()},
    {"image button of kind primary", [] {
       auto C = Named<TImagePushControl>(QStringLiteral("imgpush1"));
       C->Kind().SetValue(QStringLiteral("primary"));
       return C;
     },
     QStringLiteral("  <Kind>primary</Kind>\n")},
    {"push button of kind light, size xl, tab index -1", [] {
       auto C = Named<TPushButtonControl>(QStringLiteral("b"));
       C->Kind().SetValue(QStringLiteral("light"));
       C->Size().SetValue(QStringLiteral("xl"));
       // Negative tab indexes are written like other numbers; the 0 of a new button is left out.
       C->TabIndex = -1;
       return C;
     },
     QStringLiteral("  <Kind>light</Kind>\n  <Size>xl</Size>\n  <TabIndex>-1</TabIndex>\n")},
    {"dropdown: direction, auto close at their defaults are left out", [] {
       auto C = Named<TDropdownControl>(QStringLiteral("d"));
       // Emptied items write no element, unlike the "[]" a new dropdown starts with, so the
       // expected text holds just the property under test.
       C->Items.clear();
       C->Direction().SetValue(QStringLiteral("dropup"));
       C->AutoClose().SetValue(QStringLiteral("true"));
       return C;
     },
     QStringLiteral("  <Direction>dropup</Direction>\n")},
    {"dropdown: auto close outside", [] {
       auto C = Named<TDropdownControl>(QStringLiteral("d"));
       C->Items.clear();
       C->AutoClose().SetValue(QStringLiteral("outside"));
       return C;
     },
     QStringLiteral("  <AutoClose>outside</AutoClose>\n")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    const std::unique_ptr<TVisualControl> Control = Case.Make();
    // Role and name are taken from the control itself, so this test does not pin the role numbers.
    // The name goes in last, so a percent sign in it could not be taken for a placeholder.
    const QString Head = QStringLiteral("<Control Role=\"%1\">\n  <Name>%2</Name>\n")
                           .arg(Control->Role())
                           .arg(Control->Name());
    // Compared as std::string so that a failed case prints readable text.
    EXPECT_EQ(SavedText(*Control).toStdString(),
              QString(Head + QLatin1String(CommonPart) + Case.Expected + QStringLiteral("</Control>\n")).toStdString());
  }
}

TEST(ButtonControls, ANewButtonReadsBackWithItsDefaults)
{
  auto Push = Named<TPushButtonControl>(QStringLiteral("button1"));
  Push->SetText(QStringLiteral("button1"));
  // Defaults are left out of the element, so equal snapshots show that reading fills the gaps with
  // the same values a new control has.
  EXPECT_EQ(Snapshot(*ReadBack(*Push)), Snapshot(*Push));

  // A dropdown element without "Items" reads as an empty list, not "[]".
  pugi::xml_document Doc;
  // The document is declared beside the control because pugixml nodes are handles into their
  // document, which has to outlive the reading.
  TDropdownControl Dropdown(ViewRect);
  Dropdown.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control Role=\"3002\"><Name>d</Name></Control>")), true);
  EXPECT_EQ(Dropdown.Items, QString());
  // The constructor sets "[]", so the empty string above shows that loading replaces the value
  // instead of leaving the constructor's in place.
  EXPECT_EQ(TDropdownControl(ViewRect).Items, QStringLiteral("[]"));
}

TEST(ButtonControls, EveryPropertyChangedReadsBackEqual)
{
  {
    SCOPED_TRACE("push");
    // The lower bound on what the helper returns keeps the test from passing when it covered next
    // to nothing.
    EXPECT_GT(ExpectEveryPropertyReadsBack(*Named<TPushButtonControl>(QStringLiteral("b1"))).size(), 20);
  }
  {
    SCOPED_TRACE("dropdown");
    EXPECT_GT(ExpectEveryPropertyReadsBack(*Named<TDropdownControl>(QStringLiteral("b1"))).size(), 20);
  }
  {
    SCOPED_TRACE("image");
    EXPECT_GT(ExpectEveryPropertyReadsBack(*Named<TImagePushControl>(QStringLiteral("b1"))).size(), 20);
  }
}

TEST(ButtonControls, ElementsAreReadByTheTextRules)
{
  pugi::xml_document Doc;
  TPushButtonControl Push(ViewRect);
  // Each element stands for one rule: words and digits for booleans, letters where a number
  // belongs, white space around plain text, white space inside CDATA, and event code without
  // CDATA.
  Push.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control Role=\"3001\">"
                                                "<Pilled>true</Pilled><Outline>yes</Outline><Active>0</Active>"
                                                "<TabIndex>abc</TabIndex><Kind>Primary</Kind>"
                                                "<LeftIcon>  bi bi-star\t</LeftIcon>"
                                                "<Text><![CDATA[  spaced  ]]></Text>"
                                                "<ClickEvent>not cdata</ClickEvent></Control>")),
                   true);
  EXPECT_TRUE(Push.Pilled);
  EXPECT_FALSE(Push.Outline); // neither "1" nor "true"
  // Text that is no number reads as 0 and does not stop the elements after it from being read.
  EXPECT_EQ(Push.TabIndex, 0);
  // Plain text loses the white space at both ends, here two spaces in front and a tab behind,
  // while the single space inside stays.
  EXPECT_EQ(Push.LeftIcon, QStringLiteral("bi bi-star"));
  EXPECT_EQ(Push.Text(), QStringLiteral("  spaced  ")); // CDATA comes back unchanged
  // Code written by hand without its section is the code, not missing.
  EXPECT_EQ(Push.EventOnClick, QStringLiteral("not cdata"));
  // An unknown kind is kept as read and written back.
  EXPECT_EQ(Push.Kind().Value(), QStringLiteral("Primary"));
  // The default kind is "primary" and would be left out. The capital P makes this a different
  // value, so it is written; a comparison that ignored case would lose it.
  EXPECT_TRUE(SavedText(Push).contains(QStringLiteral("<Kind>Primary</Kind>")));
}

TEST(ButtonControls, PublishedPropertiesInDeclaredOrder)
{
  // The ten events that the three buttons share, in declared order. Each entry is a property name
  // and its type name, joined by a colon.
  const QStringList Events = {
    QStringLiteral("EventOnClick:TEventCode"),      QStringLiteral("EventOnDblClick:TEventCode"),
    QStringLiteral("EventOnFocus:TEventCode"),      QStringLiteral("EventOnBlur:TEventCode"),
    QStringLiteral("EventOnMouseUp:TEventCode"),    QStringLiteral("EventOnMouseMove:TEventCode"),
    QStringLiteral("EventOnMouseDown:TEventCode"),  QStringLiteral("EventOnMouseEnter:TEventCode"),
    QStringLiteral("EventOnMouseLeave:TEventCode"), QStringLiteral("EventOnContextMenu:TEventCode")};
  // The lists are compared in order, so moving a declaration in the class breaks this test just as
  // a renamed property or a changed type does.
  const QStringList Push = Events + QStringList{QStringLiteral("Size:TBootstrapSizeProperty"), QStringLiteral("TabIndex:Integer"),
                                 QStringLiteral("LeftIcon:TIconProperty"), QStringLiteral("RightIcon:TIconProperty"),
                                 QStringLiteral("Text:TStringProperty"), QStringLiteral("Title:TStringProperty"),
                                 QStringLiteral("Kind:TBootstrapKindProperty"), QStringLiteral("Pilled:Boolean"),
                                 QStringLiteral("Outline:Boolean"), QStringLiteral("Active:Boolean"),
                                 QStringLiteral("LeftBadge:TStringProperty"),
                                 QStringLiteral("LeftBadgeKind:TBootstrapKindProperty"),
                                 QStringLiteral("LeftBadgePilled:Boolean"), QStringLiteral("RightBadge:TStringProperty"),
                                 QStringLiteral("RightBadgeKind:TBootstrapKindProperty"),
                                 QStringLiteral("RightBadgePilled:Boolean")};
  // The class info gives what the class itself publishes. Properties of the base, such as Classes,
  // are absent from the list and are looked up through an instance further down.
  EXPECT_EQ(OwnProperties(TPushButtonControl::StaticClassInfo()), Push);
  // The dropdown puts its item click before the shared events and has no Outline or Active. Its
  // Pilled comes first after the events, where the push button has Size.
  const QStringList Dropdown = QStringList{QStringLiteral("EventOnItemClick:TEventCode")} + Events +
              QStringList{QStringLiteral("Pilled:Boolean"), QStringLiteral("Size:TBootstrapSizeProperty"),
                          QStringLiteral("TabIndex:Integer"), QStringLiteral("LeftIcon:TIconProperty"),
                          QStringLiteral("RightIcon:TIconProperty"), QStringLiteral("Text:TStringProperty"),
                          QStringLiteral("Title:TStringProperty"), QStringLiteral("Kind:TBootstrapKindProperty"),
                          QStringLiteral("Items:TDropdownItemsProperty"), QStringLiteral("Direction:TStringsProperty"),
                          QStringLiteral("RightAligned:Boolean"), QStringLiteral("LeftBadge:TStringProperty"),
                          QStringLiteral("LeftBadgeKind:TBootstrapKindProperty"),
                          QStringLiteral("LeftBadgePilled:Boolean"),
                          QStringLiteral("AutoClose:TDropdownAutoCloseProperty"), QStringLiteral("Splitted:Boolean"),
                          QStringLiteral("RightBadge:TStringProperty"),
                          QStringLiteral("RightBadgeKind:TBootstrapKindProperty"),
                          QStringLiteral("RightBadgePilled:Boolean")};
  EXPECT_EQ(OwnProperties(TDropdownControl::StaticClassInfo()), Dropdown);
  // The image button has no text, size, icons or badges, which leaves four properties after the
  // events.
  const QStringList Image = Events + QStringList{QStringLiteral("Image:TImageProperty"), QStringLiteral("TabIndex:Integer"),
                                                 QStringLiteral("Title:TStringProperty"),
                                                 QStringLiteral("Kind:TBootstrapKindProperty")};
  EXPECT_EQ(OwnProperties(TImagePushControl::StaticClassInfo()), Image);

  // Own events first, then what the base publishes.
  TPushButtonControl Button(ViewRect);
  const auto All = Button.PublishedProperties();
  EXPECT_EQ(All.first()->Name, QStringLiteral("EventOnClick"));
  // Neither name is in the push button's own list above, so finding them shows that the lookup
  // goes on into the base.
  EXPECT_TRUE(Button.FindProperty(QStringLiteral("Classes")));
  EXPECT_TRUE(Button.FindProperty(QStringLiteral("NormalStyle")));
  // The value lists are the offered choices.
  EXPECT_EQ(static_cast<QStringList&>(*Button.FindProperty(QStringLiteral("Kind"))->ValueList(Button)).size(), 10);
  TDropdownControl Menu(ViewRect);
  // Direction() is the list of choices and the holder of the chosen value in one object: the cast
  // gives the choices, SetValue picks one.
  EXPECT_EQ(static_cast<const QStringList&>(Menu.Direction()),
            (QStringList{QStringLiteral("dropdown"), QStringLiteral("dropup"), QStringLiteral("dropend")}));
  // These values are strings, although two of them read like booleans, which is why other tests
  // set "true" and "false" as text.
  EXPECT_EQ(static_cast<const QStringList&>(Menu.AutoClose()),
            (QStringList{QStringLiteral("true"), QStringLiteral("inside"), QStringLiteral("outside"),
                         QStringLiteral("false")}));
}

TEST(ButtonControls, InspectorsShowTheClassLists)
{
  struct TCase
  {
    std::function<std::unique_ptr<TVisualControl>()> Make;
    // The names expected in the Runtime category, in the order the inspector shows them, which
    // differs from the declared order.
    QStringList Runtime;
    // Whether the Layout group of the styles offers LineHeight. It does for the two buttons with a
    // caption and not for the image button.
    bool LineHeight;
  };
  const QList<TCase> Cases = {
    {[] { return std::make_unique<TPushButtonControl>(ViewRect); },
     QStringLiteral("LeftIcon,RightIcon,Text,Kind,Pilled,Outline,Active,Title,Size,Name,Classes,LeftBadge,"
                    "LeftBadgeKind,LeftBadgePilled,RightBadge,RightBadgeKind,RightBadgePilled,Disabled,Hidden,TabIndex")
       .split(QLatin1Char(',')),
     true},
    {[] { return std::make_unique<TDropdownControl>(ViewRect); },
     QStringLiteral("LeftIcon,RightIcon,Text,Kind,Pilled,Title,Direction,RightAligned,Size,Items,Name,Classes,"
                    "Disabled,Hidden,TabIndex,AutoClose,Splitted,LeftBadge,LeftBadgeKind,LeftBadgePilled,RightBadge,"
                    "RightBadgeKind,RightBadgePilled")
       .split(QLatin1Char(',')),
     true},
    {[] { return std::make_unique<TImagePushControl>(ViewRect); },
     QStringLiteral("Image,Kind,Title,Name,Classes,Disabled,Hidden,TabIndex").split(QLatin1Char(',')), false},
  };
  for (const TCase& Case : Cases) {
    const auto Control = Case.Make();
    SCOPED_TRACE(Control->ClassInfo().ClassName().toStdString());
    TRecordingPropsInspector Props;
    Control->FillPropsInspectors(Props);
    // An assertion and not an expectation, because the next lines index both categories and would
    // read past the end of a shorter list.
    ASSERT_EQ(Props.Categories.size(), 2);
    EXPECT_EQ(Props.Categories[0].first, QStringLiteral("Designtime"));
    EXPECT_EQ(Props.Categories[1], qMakePair(QStringLiteral("Runtime"), Case.Runtime));
    // Every name of the list is a published property.
    for (const QString& Name : Case.Runtime)
      EXPECT_TRUE(Control->FindProperty(Name)) << Name.toStdString();

    TRecordingStyleInspectors Styles;
    Control->FillStyleInspectors(Styles);
    // Three states with eight categories each, state after state: entries 0 to 7 are normal, 8 to
    // 15 hover and 16 to 23 focus. The indexes below rest on this layout.
    ASSERT_EQ(Styles.Entries.size(), 3 * 8);
    QStringList Categories;
    // Collects the category names of the first state, entries 0 to 7.
    for (int I = 0; I < 8; ++I)
      Categories << Styles.Entries[I].Category;
    EXPECT_EQ(Categories.join(QLatin1Char(',')),
              QStringLiteral("Animation,Color,Interface,Font,Background,Border,Box,Layout"));
    // Entry 6 is the Box category and entry 7 is Layout, counted from 0 in the list above.
    EXPECT_EQ(Styles.Entries[6].Props.first(), QStringLiteral("Padding")); // no overflow members
    EXPECT_EQ(Styles.Entries[7].Props.contains(QStringLiteral("LineHeight")), Case.LineHeight);
    // The addresses are compared, not the contents, so the inspector has to edit the control's own
    // style object and not a copy.
    EXPECT_EQ(Styles.Entries[0].Style, &Control->NormalStyle());
    // Entry 8 is the first one after the eight normal entries, so the state has to change exactly
    // here.
    EXPECT_EQ(Styles.Entries[8].State, TStyleState::Hover);
    EXPECT_EQ(Styles.Entries[8].Style, &Control->HoverStyle());
    EXPECT_EQ(Styles.Entries[16].Style, &Control->FocusStyle());
  }
}

TEST(ButtonControls, TranslatableKeysAndValues)
{
  TPushButtonControl Push(ViewRect);
  // Holds both kinds of quote, since the value is handed out as a quoted literal and either could
  // end it early.
  Push.SetText(QStringLiteral("Say \"hi\" it's"));
  EXPECT_EQ(Push.TranslatableProps(), (QStringList{QStringLiteral("text"), QStringLiteral("title")}));
  // The text is wrapped in double quotes and the quotes inside become hex escapes: "hi" turns into
  // \x22hi\x22 and it's into it\x27s.
  EXPECT_EQ(Push.GetTranslatablePropValue(QStringLiteral("text")).toStdString(),
            "\"Say \\x22hi\\x22 it\\x27s\"");
  // An empty title still gives a pair of quotes, which tells it apart from the empty string that
  // an unknown key gives.
  EXPECT_EQ(Push.GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"\"");
  EXPECT_EQ(Push.GetTranslatablePropValue(QStringLiteral("Text")), QString()); // keys compare exactly

  TDropdownControl Dropdown(ViewRect);
  EXPECT_EQ(Dropdown.TranslatableProps(),
            (QStringList{QStringLiteral("items"), QStringLiteral("text"), QStringLiteral("title")}));
  // The items are a list in JSON form already, so their line breaks and quotes have to come
  // through untouched; escaping them would spoil the list.
  Dropdown.Items = QStringLiteral("[\n  {\"class\": \"item\", \"text\": \"One\"}\n]");
  EXPECT_EQ(Dropdown.GetTranslatablePropValue(QStringLiteral("items")), Dropdown.Items); // unquoted
  Dropdown.Items.clear();
  // Emptied items give an empty string and not a pair of quotes, because nothing is wrapped around
  // this value.
  EXPECT_EQ(Dropdown.GetTranslatablePropValue(QStringLiteral("items")), QString());

  TImagePushControl Image(ViewRect);
  Image.SetImage(QStringLiteral("app/images/it's.png"));
  EXPECT_EQ(Image.TranslatableProps(), (QStringList{QStringLiteral("title"), QStringLiteral("image")}));
  // The image path is quoted and escaped like a text, so the apostrophe in the file name becomes
  // \x27.
  EXPECT_EQ(Image.GetTranslatablePropValue(QStringLiteral("image")).toStdString(), "\"app/images/it\\x27s.png\"");

  // Language entries hold the keys of the class that the element holds,
  // an empty one included; an entry without a code adds nothing.
  pugi::xml_document Doc;
  TDropdownControl Read(ViewRect);
  // Three language elements: one with the code es, one without a code, and one whose code is just
  // spaces. The last two add no entry, which leaves a count of 1.
  Read.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control Role=\"3002\"><Languages>"
                                                "<Language Code=\"es\"><text><![CDATA[\"Hola\"]]></text>"
                                                "<items><![CDATA[]]></items></Language>"
                                                "<Language><text><![CDATA[\"x\"]]></text></Language>"
                                                "<Language Code=\"  \"/>"
                                                "</Languages></Control>")),
                   true);
  // Stops the test here if the entry is missing, since the next line takes the first one.
  ASSERT_EQ(Read.Languages().Count(), 1);
  const auto& Resources = Read.Languages()[0]->Resources;
  EXPECT_EQ(Resources.size(), 2);
  // The quotes belong to the stored value: a translation is kept as the literal it was written as.
  EXPECT_EQ(Resources.value(QStringLiteral("text")), QStringLiteral("\"Hola\""));
  // Looking up a missing key gives an empty string too, so the presence of the empty items has to
  // be asked for separately.
  EXPECT_TRUE(Resources.contains(QStringLiteral("items")));
  EXPECT_EQ(Resources.value(QStringLiteral("items")), QString());
  EXPECT_FALSE(Resources.contains(QStringLiteral("title")));
}

TEST(ButtonControls, TheBoxFollowsTextKindAndSize)
{
  TPushButtonControl Push(ViewRect);
  int Redraws = 0;
  // Counts the redraws from here on; what the constructor drew is not in the count.
  Push.OnLookChange = [&](TControlBase*) { ++Redraws; };
  EXPECT_EQ(Push.Look().ImageIndex, TControlBase::ImageIndexByControlRole(Shared::ControlRole::Push));
  EXPECT_EQ(Push.Look().CaptionAlignment, TLookHorizontal::Center);
  EXPECT_EQ(Push.Look().CaptionLayout, TLookVertical::Center);
  EXPECT_EQ(Push.Look().Spacing, 0);

  Push.SetText(QStringLiteral("Go"));
  Push.SetText(QStringLiteral("Go"));
  EXPECT_EQ(Redraws, 1); // the same text twice redraws once
  EXPECT_EQ(Push.Look().Caption, QStringLiteral("Go"));
  // A button whose size was not set has the small font of 9, the same as "sm" in the steps below.
  EXPECT_EQ(Push.Look().FontSize, 9);
  EXPECT_EQ(Push.Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("primary")));
  // Both ends of the face have the same colour, so the box is painted flat.
  EXPECT_EQ(Push.Look().FaceToColor, Push.Look().FaceFromColor);
  EXPECT_EQ(Push.Look().FontColor, Shared::TControlTypes::KindToFgColor(QStringLiteral("primary")));

  // Properties that do not show on the box do not redraw it.
  for (const char* Name : {"Outline", "Active", "Pilled", "LeftBadgePilled"})
    ASSERT_TRUE(Push.SetPropValue(QLatin1String(Name), true));
  // The result is asserted because a name that was not accepted would leave the count at 1 as
  // well, and the test would then prove nothing.
  ASSERT_TRUE(Push.SetPropValue(QStringLiteral("LeftBadge"), QStringLiteral("3")));
  ASSERT_TRUE(Push.SetPropValue(QStringLiteral("RightBadgeKind"), QStringLiteral("danger")));
  EXPECT_EQ(Redraws, 1);

  // The kind does show, so setting it by name has to redraw just as its own setter would: the
  // count goes from 1 to 2.
  ASSERT_TRUE(Push.SetPropValue(QStringLiteral("Kind"), QStringLiteral("warning")));
  EXPECT_EQ(Redraws, 2);
  EXPECT_EQ(Push.Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("warning")));
  EXPECT_EQ(Push.Look().FontColor, Shared::clBlack);

  struct TStep { const char* Size; int FontSize; };
  // The steps run on one button. An empty size counts as medium and gives 11, not the 9 that a new
  // button starts with.
  for (const TStep& Step : {TStep{"lg", 13}, TStep{"xl", 13}, TStep{"md", 11}, TStep{"", 11}, TStep{"sm", 9}}) {
    Push.Size().SetValue(QLatin1String(Step.Size));
    EXPECT_EQ(Push.Look().FontSize, Step.FontSize) << Step.Size;
  }

  // The dropdown redraws on its direction too; it is drawn once already
  // when it is made.
  TDropdownControl Dropdown(ViewRect);
  EXPECT_EQ(Dropdown.Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("primary")));
  // Set before the counter is attached, so this redraw is not counted below.
  Dropdown.SetText(QStringLiteral("Menu"));
  int DropdownRedraws = 0;
  Dropdown.OnLookChange = [&](TControlBase*) { ++DropdownRedraws; };
  // The one change of the three that shows. Auto close and the items leave the box as it is, so
  // the count ends at 1.
  Dropdown.Direction().SetValue(QStringLiteral("dropend"));
  Dropdown.AutoClose().SetValue(QStringLiteral("false"));
  Dropdown.Items = QStringLiteral("[]");
  EXPECT_EQ(DropdownRedraws, 1);
  EXPECT_EQ(Dropdown.Look().Caption, QStringLiteral("Menu"));
}

// The image button's picture, in an app saved in a temporary folder.
class ImagePushPicture : public ::testing::Test
{
protected:
  // Members are destroyed in reverse order, so the holder goes before the app it points to, and
  // both go before the folder with their files is removed.
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Dir;
  TAppModule App;
  TViewControls Holder;
  // Borrowed: the holder owns the button, and the pointer is valid as long as the holder keeps it.
  TImagePushControl* Image = nullptr;

  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    QDir().mkpath(Dir.filePath(QStringLiteral("MyApp/pics")));
    // Lies beside the project folder and not in it, so a picture here is reached through the app's
    // image list or by its absolute path.
    QDir().mkpath(Dir.filePath(QStringLiteral("shared")));
    // Sets the path without writing a project file; the picture lookup needs just the folder it
    // names.
    App.SetFilePath(Dir.filePath(QStringLiteral("MyApp/MyApp.kov")));
    Holder.AppModuleRef = &App;
    // The holder takes ownership and returns a pointer to the base, hence the cast back to the
    // class just made.
    Image = static_cast<TImagePushControl*>(Holder.AddControl(std::make_unique<TImagePushControl>(ViewRect)));
    ASSERT_FALSE(Shared::TProgramPaths::GetImageControlDefaultImgPath().isEmpty());
  }

  // Writes a picture and returns its full path. Tests give each file its own width and recognise
  // by it which file was loaded.
  QString WritePicture(const QString& RelativePath, QColor Color, int Width = 4)
  {
    QImage Picture(Width, 3, QImage::Format_RGB32);
    Picture.fill(Color);
    const QString Path = Dir.filePath(RelativePath);
    // An expectation, since an assertion cannot be used in a function that returns a value. The
    // format is named, so a file with another extension still holds PNG data.
    EXPECT_TRUE(Picture.save(Path, "PNG"));
    return Path;
  }
};

TEST_F(ImagePushPicture, PicturesAreFoundBesideTheProjectOrAmongTheAppImages)
{
  WritePicture(QStringLiteral("MyApp/pics/a.png"), Qt::red, 5);
  const QString SharedPicture = WritePicture(QStringLiteral("shared/b.png"), Qt::blue, 7);
  // Two entries with the file name b.png, and the first does not exist, which makes the order of
  // the search visible.
  App.ImagesFiles = {Dir.filePath(QStringLiteral("elsewhere/b.png")), SharedPicture};

  // Taken from the folder of the project file: MyApp/pics/a.png, the picture of width 5.
  Image->SetImage(QStringLiteral("pics/a.png"));
  EXPECT_FALSE(Image->Look().PictureIsDefault);
  EXPECT_EQ(Image->Look().Picture.width(), 5);

  // No file at that relative path: the first app image of that file name.
  // The search stops at the first match, even when that file is gone.
  Image->SetImage(QStringLiteral("app/images/b.png"));
  // The path found is that of the first match although no file is there, so the box falls back to
  // the default picture.
  EXPECT_EQ(Image->PicturePath(), Dir.filePath(QStringLiteral("elsewhere/b.png")));
  EXPECT_TRUE(Image->Look().PictureIsDefault);
  App.ImagesFiles.removeFirst();
  // The button's own value has not changed, so it is drawn again by hand to search the shortened
  // list. That now finds the picture of width 7.
  Image->RenderHtml();
  EXPECT_FALSE(Image->Look().PictureIsDefault);
  EXPECT_EQ(Image->Look().Picture.width(), 7);

  // An absolute path is taken as it is; the match is exact.
  Image->SetImage(SharedPicture);
  EXPECT_EQ(Image->Look().Picture.width(), 7);
  // Differs from b.png in case alone. The names in the list are compared exactly, even on a system
  // whose files ignore case.
  Image->SetImage(QStringLiteral("app/images/B.png"));
  EXPECT_TRUE(Image->Look().PictureIsDefault);
}

TEST_F(ImagePushPicture, WhatCannotBeShownGivesTheDefaultPictureAndNeverFails)
{
  WriteBytes(Dir.filePath(QStringLiteral("MyApp/pics/vector.svg")),
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>");
  WriteBytes(Dir.filePath(QStringLiteral("MyApp/pics/broken.png")), "not a picture at all");
  // Real PNG data under a text extension. It gives the default picture too, so the contents alone
  // do not decide.
  WritePicture(QStringLiteral("MyApp/pics/renamed.txt"), Qt::green);
  const QImage Default(Shared::TProgramPaths::GetImageControlDefaultImgPath());
  // A default that failed to load would have an empty size, and the size comparison below would
  // mean nothing.
  ASSERT_FALSE(Default.isNull());

  // In turn: no value, a missing file, a folder, a vector image, broken data, a picture with the
  // wrong extension, and a path that climbs out of the project.
  for (const char* Value : {"", "pics/missing.png", "pics", "pics/vector.svg", "pics/broken.png",
                            "pics/renamed.txt", "../../../../../nowhere.png"}) {
    SCOPED_TRACE(Value);
    Image->SetImage(QStringLiteral("x")); // a change, so the next value redraws
    EXPECT_NO_THROW(Image->SetImage(QLatin1String(Value)));
    EXPECT_TRUE(Image->Look().PictureIsDefault);
    EXPECT_EQ(Image->Look().Picture.size(), Default.size());
    EXPECT_EQ(Image->Image(), QLatin1String(Value)); // kept as given
  }

  // The kind still paints the face; light is the grey with black text.
  EXPECT_EQ(Image->Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("light")));
  EXPECT_EQ(Image->Look().FontColor, Shared::clBlack);
  // The face follows the kind even while the default picture is shown.
  Image->Kind().SetValue(QStringLiteral("danger"));
  EXPECT_EQ(Image->Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("danger")));
}

TEST_F(ImagePushPicture, AnUnsavedAppDoesNotLookInTheWorkingFolder)
{
  // Without a file path there is no project folder to start a relative path from.
  App.SetFilePath(QString());
  const QString Path = WritePicture(QStringLiteral("shared/c.png"), Qt::red, 6);
  const QString Previous = QDir::currentPath();
  // The picture would be found from here if the relative path were tried against the working
  // folder.
  QDir::setCurrent(Dir.path());
  Image->SetImage(QStringLiteral("shared/c.png"));
  // The working folder belongs to the whole process, so it is put back before the first check that
  // could fail.
  QDir::setCurrent(Previous);
  EXPECT_TRUE(Image->Look().PictureIsDefault);

  App.ImagesFiles = {Path};
  // The app's image list works without a saved project. Just the file name is matched, so
  // app/images/c.png finds shared/c.png, of width 6.
  Image->SetImage(QStringLiteral("app/images/c.png"));
  EXPECT_EQ(Image->Look().Picture.width(), 6);
}

} // namespace OWN
} // namespace
