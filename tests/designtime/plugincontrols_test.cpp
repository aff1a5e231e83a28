// Plug-in controls over the test catalogue (tests/data/plugins/catalogue):
// the element of a new control, every value changed and read back, what the
// component definition decides on loading, the property grid, translatable
// values, and a control whose plug-in is not installed, which keeps its whole
// element and writes it back.
#include "controltesting.h"
#include "designtime/controls/viewcontrols.h"
#include "shared/exceptions.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// The catalogue and the two component IDs shared by the tests below. GoogleTest builds a new
// fixture object for each test, so edits to a control or to the catalogue object in one test don't
// carry over to the next.
class PluginControls : public ::testing::Test
{
protected:
  // The IDs are looked up by component name instead of being written into the tests. A fatal
  // assertion in SetUp makes GoogleTest skip the test body, so a failed lookup is reported here
  // and not as confusing mismatches later, where Fill would put an empty ID into the expected
  // text.
  void SetUp() override
  {
    ChartID = Catalogue.ID(QStringLiteral("Chart"));
    FeedID = Catalogue.ID(QStringLiteral("DataFeed"));
    ASSERT_FALSE(ChartID.isEmpty());
    ASSERT_FALSE(FeedID.isEmpty());
  }

  // A chart with a name and bounds but no component value set, so the rest of its state comes from
  // the constructor. SetBounds takes left, top, width, height; the four numbers differ, so a
  // swapped pair shows up in the saved text as Top 6 and Left 5.
  std::unique_ptr<TPluginVisualControl> NewChart()
  {
    auto Chart = std::make_unique<TPluginVisualControl>(ViewRect, ChartID);
    Chart->SetName(QStringLiteral("chart1"));
    Chart->SetBounds(5, 6, 320, 240);
    return Chart;
  }

  // Text is taken by value because QString::replace changes the string in place; the caller's
  // string stays as it was.
  QString Fill(QString Text) const
  {
    return Text.replace(QStringLiteral("%CHART%"), ChartID).replace(QStringLiteral("%FEED%"), FeedID);
  }

  // Built before SetUp runs and destroyed after the test body has ended, so it outlives the
  // controls that the tests hold as locals.
  TTestCatalogue Catalogue;
  QString ChartID;
  QString FeedID;
};

// Compares the whole element, so an extra, lost or moved child fails the test. Nothing sets a
// component value, yet all six properties are written: an empty default such as Labels or Color
// gives an empty CDATA section, and empty Events and Languages still get their tags. Locked and
// Classes, in contrast, have no element while they are unset.
TEST_F(PluginControls, NewControlWritesEveryDefinedPropertyWithItsDefault)
{
  const auto Chart = NewChart();
  // Both sides are turned into std::string because GoogleTest prints those readably and shows a
  // line diff for multi-line text.
  EXPECT_EQ(SavedText(*Chart).toStdString(), Fill(QStringLiteral("<Control Role=\"20000\">\n"
                                                                 "  <ID>%CHART%</ID>\n"
                                                                 "  <Name>chart1</Name>\n"
                                                                 "  <Top>6</Top>\n"
                                                                 "  <Left>5</Left>\n"
                                                                 "  <Width>320</Width>\n"
                                                                 "  <Height>240</Height>\n"
                                                                 "  <Properties>\n"
                                                                 "    <Title>\n"
                                                                 "      <![CDATA[Sales]]>\n"
                                                                 "    </Title>\n"
                                                                 "    <Kind>\n"
                                                                 "      <![CDATA[line]]>\n"
                                                                 "    </Kind>\n"
                                                                 "    <Labels>\n"
                                                                 "      <![CDATA[]]>\n"
                                                                 "    </Labels>\n"
                                                                 "    <Animated>\n"
                                                                 "      <![CDATA[true]]>\n"
                                                                 "    </Animated>\n"
                                                                 "    <Options>\n"
                                                                 "      <![CDATA[{\"legend\": true}]]>\n"
                                                                 "    </Options>\n"
                                                                 "    <Color>\n"
                                                                 "      <![CDATA[]]>\n"
                                                                 "    </Color>\n"
                                                                 "  </Properties>\n"
                                                                 "  <Events />\n"
                                                                 "  <Languages />\n"
                                                                 "</Control>\n"))
                                              .toStdString());

  // The box takes the component's colours and one bevel of its colours.
  EXPECT_EQ(Chart->Look().FaceFromColor, Shared::TGraphicUtils::HtmlToColor(QStringLiteral("#102030"), 0));
  EXPECT_EQ(Chart->Look().FaceToColor, Shared::TGraphicUtils::HtmlToColor(QStringLiteral("#405060"), 0));
  // Fatal on purpose: first() on an empty list is undefined, so the test has to stop here if there
  // is no bevel.
  ASSERT_EQ(Chart->Look().Bevels.size(), 1);
  EXPECT_EQ(Chart->Look().Bevels.first().ShadowColor, Shared::TGraphicUtils::HtmlToColor(QStringLiteral("#708090"), 0));

  // The non-visual class writes Role 20001 where the visual one writes 20000. The prefix and one
  // default value are enough here, as the full layout was checked on the chart.
  TPluginNonVisualControl Feed(ViewRect, FeedID);
  Feed.SetName(QStringLiteral("feed1"));
  const QString FeedText = SavedText(Feed);
  EXPECT_TRUE(FeedText.startsWith(QStringLiteral("<Control Role=\"20001\">"))) << FeedText.toStdString();
  EXPECT_TRUE(FeedText.contains(QStringLiteral("<![CDATA[https://acme.example/feed]]>"))) << FeedText.toStdString();
}

// One property is changed per round on a new chart, so a failure points at a single name. The
// loaded control is compared with the source control and not with the literal, because a setter
// may store another form of the text: "True" for Locked ends up as a flag.
TEST_F(PluginControls, EveryValueChangedReadsBackEqual)
{
  struct TCase
  {
    const char* Name;
    const char* Value;
  };
  // Several values are picked to strain the XML: a negative Top, quotes in Title, CR LF line ends
  // in Labels, which XML parsers normally reduce to LF, and "]]>" inside Options, which would
  // close a CDATA section early if written unsplit. Color checks that an empty value survives.
  const QList<TCase> Cases = {
    {"Name", "chart9"},      {"Top", "-4"},          {"Left", "77"},
    {"Width", "10"},         {"Height", "11"},       {"Locked", "True"},
    {"Classes", "w-100"},    {"Title", "Q3 \"net\""}, {"Kind", "pie"},
    {"Labels", "a\r\nb\r\n"}, {"Animated", "false"}, {"Options", "{\"x\": \"]]>\"}"},
    {"Color", ""},
  };
  for (const TCase& Case : Cases) {
    const QString Name = QString::fromLatin1(Case.Name);
    const auto Chart = NewChart();
    Chart->SetCompPropValue(Name, QString::fromLatin1(Case.Value));
    // Built without an ID, so the component has to be found through the ID in the saved element.
    TPluginVisualControl Read(ViewRect);
    LoadBytes(Read, SavedBytes(*Chart));
    EXPECT_EQ(Read.GetPropValue(Name).toString().toStdString(), Chart->GetPropValue(Name).toString().toStdString())
      << Case.Name;
    // Saving the loaded control again catches damage to values other than the one changed in this
    // round.
    EXPECT_EQ(SavedText(Read).toStdString(), SavedText(*Chart).toStdString()) << Case.Name;
  }

  // Events, styles and translations too.
  const auto Chart = NewChart();
  Chart->SetCompEventCode(QStringLiteral("OnClick"), QStringLiteral("go();"));
  // White space and line ends alone count as blank, so this event must not get an element in the
  // saved text.
  Chart->SetCompEventCode(QStringLiteral("OnPointHover"), QStringLiteral(" \r\n "));
  Chart->NormalStyle().Color = QStringLiteral("#010203");
  Chart->FocusStyle().Cursor.SetValue(QStringLiteral("help"));
  // The quotes belong to the stored value: translations are kept as quoted literals, and the read
  // below expects the quotes back.
  Chart->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("\"Ventas\""));
  const QString Saved = SavedText(*Chart);
  EXPECT_FALSE(Saved.contains(QStringLiteral("OnPointHover"))) << "blank event code is not written";
  TPluginVisualControl Read(ViewRect);
  LoadBytes(Read, SavedBytes(*Chart));
  EXPECT_EQ(Read.GetCompEventCode(QStringLiteral("OnClick")).toStdString(), "go();");
  EXPECT_EQ(Read.NormalStyle().Color.toStdString(), "#010203");
  EXPECT_EQ(Read.FocusStyle().Cursor.Value().toStdString(), "help");
  EXPECT_EQ(Read.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QString()).toStdString(),
            "\"Ventas\"");
  EXPECT_EQ(SavedText(Read).toStdString(), Saved.toStdString());
}

// The order of elements comes from the component definition, not from the order of the calls.
// Otherwise the same control could save differently after a load, and files would change without
// an edit.
TEST_F(PluginControls, EventsAreWrittenInDefinitionOrderWhateverTheOrderOfEditing)
{
  // Edited last-declared first; a save, a load and a save give the same bytes.
  const auto Chart = NewChart();
  Chart->SetCompEventCode(QStringLiteral("OnPointHover"), QStringLiteral("hover();"));
  Chart->SetCompEventCode(QStringLiteral("OnClick"), QStringLiteral("click();"));
  const QString Saved = SavedText(*Chart);
  EXPECT_TRUE(Saved.contains(QStringLiteral("  <Events>\n"
                                            "    <OnClick>\n      <![CDATA[click();]]>\n    </OnClick>\n"
                                            "    <OnPointHover>\n      <![CDATA[hover();]]>\n    </OnPointHover>\n"
                                            "  </Events>\n")))
    << Saved.toStdString();
  TPluginVisualControl Read(ViewRect);
  LoadBytes(Read, SavedBytes(*Chart));
  // Compares bytes and not text, so encoding and line ends have to match as well.
  EXPECT_EQ(SavedBytes(Read), SavedBytes(*Chart));

  // Code stored under a name the definition does not declare follows the
  // declared events, in the order it was stored.
  Chart->SetCompEventCode(QStringLiteral("OnZoom"), QStringLiteral("zoom();"));
  // Stored after OnZoom although it sorts before it by name, so an alphabetical order would fail
  // the check below.
  Chart->SetCompEventCode(QStringLiteral("OnAlpha"), QStringLiteral("alpha();"));
  const QString WithExtra = SavedText(*Chart);
  const qsizetype Hover = WithExtra.indexOf(QStringLiteral("<OnPointHover>"));
  const qsizetype Zoom = WithExtra.indexOf(QStringLiteral("<OnZoom>"));
  const qsizetype Alpha = WithExtra.indexOf(QStringLiteral("<OnAlpha>"));
  // indexOf gives -1 for a tag that isn't there. With Hover at 0 or more and each position greater
  // than the one before, the chain also proves that all three tags are present.
  EXPECT_TRUE(Hover >= 0 && Hover < Zoom && Zoom < Alpha) << WithExtra.toStdString();
}

// Loads a hand-written element that holds less than the definition in some places and more in
// others. Names the component declares are taken or filled with defaults; undeclared properties,
// events and translations are dropped, and so don't come back on the next save. This holds when
// the component is found; a control without its plug-in keeps such content instead.
TEST_F(PluginControls, TheDefinitionDecidesWhatIsReadBack)
{
  // The ID is padded with spaces, the bounds are left out, and each of the three sections has one
  // undeclared "gone" entry. The title translation is present but empty.
  const QString Text = Fill(QStringLiteral(
    "<Control Role=\"20000\"><ID> %CHART% </ID><Name>c</Name>"
    "<Properties><Kind><![CDATA[bar]]></Kind><Gone><![CDATA[x]]></Gone></Properties>"
    "<Events><OnClick><![CDATA[a();]]></OnClick><OnGone><![CDATA[b();]]></OnGone></Events>"
    "<Languages><Language Code=\"es\"><title><![CDATA[]]></title><kind><![CDATA[\"barra\"]]></kind>"
    "<gone><![CDATA[\"x\"]]></gone></Language></Languages></Control>"));
  // Owns the parsed tree. pugixml nodes are only handles into their document, so it has to live at
  // least until the load is done.
  pugi::xml_document Doc;
  TPluginVisualControl Chart(ViewRect);
  Chart.LoadFromXML(ParseXml(Doc, Text), true);
  // The spaces around the ID in the element must be trimmed, or the component lookup would fail.
  EXPECT_EQ(Chart.ID().toStdString(), ChartID.toStdString());
  // The element has no Top, Left, Width or Height, so this is what a control has without them. A
  // QRect compares the four values in one go.
  EXPECT_EQ(QRect(Chart.Left(), Chart.Top(), Chart.Width(), Chart.Height()), QRect(10, 10, 200, 200));
  EXPECT_EQ(Chart.GetCompPropValue(QStringLiteral("Kind")).toStdString(), "bar");
  EXPECT_EQ(Chart.GetCompPropValue(QStringLiteral("Title")).toStdString(), "Sales") << "absent: the default";
  // The six are Title, Kind, Labels, Animated, Options and Color. Only Kind was in the element;
  // the other five were filled in from the definition, and Gone was not added.
  EXPECT_EQ(Chart.StoredProperties().size(), 6) << "every defined property, nothing else";
  EXPECT_TRUE(Chart.GetCompPropValue(QStringLiteral("Gone")).isEmpty());
  EXPECT_TRUE(Chart.GetCompEventCode(QStringLiteral("OnGone")).isEmpty());
  EXPECT_EQ(Chart.GetCompEventCode(QStringLiteral("OnClick")).toStdString(), "a();");
  // An empty translation is not loaded: the caller's default answers.
  EXPECT_EQ(Chart.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("d")).toStdString(),
            "d");
  EXPECT_EQ(Chart.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("kind"), QString()).toStdString(),
            "\"barra\"");
  // Ignoring case lets one search cover Gone, OnGone and the lower-case translation tag.
  EXPECT_FALSE(SavedText(Chart).contains(QStringLiteral("gone"), Qt::CaseInsensitive));
}

// Checks how a stored value becomes a literal, depending on the kind of its property. Text is
// quoted, with both quote characters escaped as \x27 and \x22; "True" becomes a bare true; options
// pass through unchanged. For labels, " one \n two\n\n" is split at line ends, trimmed and freed
// of empty lines, which leaves ["one", "two"]. An unknown name gives an empty text.
TEST_F(PluginControls, TranslatableValuesFollowThePropertyKind)
{
  const auto Chart = NewChart();
  // Only title is offered for translation, yet the loop below also gets literals for the other
  // properties: the conversion doesn't depend on this list.
  EXPECT_EQ(Chart->TranslatableProps(), QStringList{QStringLiteral("title")});
  struct TCase
  {
    const char* Insert;
    const char* Stored;
    const char* Expected;
  };
  for (const TCase& Case : {
         TCase{"title", "It's \"ok\"", "\"It\\x27s \\x22ok\\x22\""},
         TCase{"kind", "bar", "\"bar\""},
         TCase{"labels", " one \n two\n\n", "[\"one\", \"two\"]"},
         TCase{"animated", "True", "true"},
         TCase{"options", "{\"a\": 1}", "{\"a\": 1}"},
         TCase{"Color", "#fff", "\"#fff\""}, // declared without a kind: "string"
         TCase{"nothing", "x", ""},
       }) {
    // Two sets of names are in play: the setter takes the property name, such as Kind, while
    // GetTranslatablePropValue takes the insert name, such as kind.
    const QString Name = Catalogue.Component(QStringLiteral("Chart"))
                           ->GetPropNameFromPropInsertName(QString::fromLatin1(Case.Insert));
    Chart->SetCompPropValue(Name, QString::fromLatin1(Case.Stored));
    EXPECT_EQ(Chart->GetTranslatablePropValue(QString::fromLatin1(Case.Insert)).toStdString(), Case.Expected)
      << Case.Insert;
  }
}

// The order of the rows matters: the fixed values come first, then the component's own in
// definition order. How a row is edited follows from the kind of its property.
TEST_F(PluginControls, GridRowsFollowTheKinds)
{
  const auto Chart = NewChart();
  Chart->SetCompPropValue(QStringLiteral("Kind"), QStringLiteral("bar"));
  TRecordingPropsInspector Inspector;
  Chart->FillPropsInspectors(Inspector);
  QStringList Keys;
  for (const TGridRow& Row : Inspector.Rows)
    Keys.append(Row.Key);
  // Options is runtime-only: not in the grid.
  EXPECT_EQ(Keys.join(QLatin1Char(',')).toStdString(),
            "Name,Top,Left,Width,Height,Locked,Classes,Title,Kind,Labels,Animated,Color");
  // Returns an empty row when the key isn't found. The key list was compared above, so the keys
  // used below are known to exist if that check passed.
  const auto RowOf = [&](const char* Key) {
    for (const TGridRow& Row : Inspector.Rows)
      if (Row.Key == QLatin1String(Key))
        return Row;
    return TGridRow();
  };
  EXPECT_EQ(RowOf("Locked").Value.toStdString(), "False");
  // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping, so the
  // comma in the list would otherwise split the macro's arguments. Note that the row shows "False"
  // while the choices are in lower case.
  EXPECT_EQ(RowOf("Locked").PickList, (QStringList{QStringLiteral("true"), QStringLiteral("false")}));
  EXPECT_TRUE(RowOf("Locked").ReadOnly);
  EXPECT_EQ(RowOf("Kind").Value.toStdString(), "bar");
  EXPECT_EQ(RowOf("Kind").EditStyle, TGridEditStyle::PickList);
  EXPECT_EQ(RowOf("Kind").PickList.join(QLatin1Char('|')).toStdString(), "line|bar|pie");
  EXPECT_EQ(RowOf("Animated").PickList, (QStringList{QStringLiteral("true"), QStringLiteral("false")}));
  EXPECT_EQ(RowOf("Labels").EditStyle, TGridEditStyle::Ellipsis);
  // The list is edited through the ellipsis button, so the cell itself doesn't accept typing.
  // Title below is the opposite case, plain text typed in place.
  EXPECT_TRUE(RowOf("Labels").ReadOnly);
  EXPECT_EQ(RowOf("Title").EditStyle, TGridEditStyle::Text);
  EXPECT_FALSE(RowOf("Title").ReadOnly);

  TPluginNonVisualControl Feed(ViewRect, FeedID);
  TRecordingPropsInspector FeedInspector;
  Feed.FillPropsInspectors(FeedInspector);
  // Guards the access to Rows[6] on the next line.
  ASSERT_GE(FeedInspector.Rows.size(), 7);
  // Rows 0 to 5 are Name, Top, Left, Width, Height and Locked. In the chart's grid index 6 is
  // Classes; here the first component property takes that place.
  EXPECT_EQ(FeedInspector.Rows[6].Key.toStdString(), "Url") << "no Classes row";
  // A non-visual "Classes" is a value like any other.
  Feed.SetCompPropValue(QStringLiteral("Classes"), QStringLiteral("x"));
  EXPECT_EQ(Feed.GetCompPropValue(QStringLiteral("Classes")).toStdString(), "x");

  TRecordingStyleInspectors Styles;
  Chart->FillStyleInspectors(Styles);
  // Fatal because the next check reads entry 7 without a bounds check of its own.
  ASSERT_EQ(Styles.Entries.size(), 24);
  EXPECT_FALSE(Styles.Entries[7].Props.contains(QStringLiteral("LineHeight")));
  // A non-visual control offers no style entries at all, so the recorder must stay empty.
  TRecordingStyleInspectors None;
  Feed.FillStyleInspectors(None);
  EXPECT_TRUE(None.Entries.isEmpty());
}

// Fixed values such as Locked, Top and Width go through the same text setter as component values,
// so each has to convert the text itself. Locked is true for "true" in any case and for a number
// other than zero, so "-1" and "2.5" lock while "yes", "0" and an empty text unlock.
TEST_F(PluginControls, FixedNamesTakeTheirValuesAsTexts)
{
  struct TCase
  {
    const char* Value;
    bool Locked;
  };
  for (const TCase& Case : {TCase{"TRUE", true}, TCase{"1", true}, TCase{"-1", true}, TCase{"2.5", true},
                            TCase{"yes", false}, TCase{"false", false}, TCase{"0", false}, TCase{"", false}}) {
    const auto Chart = NewChart();
    // Starts from the opposite state, so a setter that ignores the text can't pass by luck.
    Chart->SetLocked(!Case.Locked);
    Chart->SetCompPropValue(QStringLiteral("Locked"), QString::fromLatin1(Case.Value));
    EXPECT_EQ(Chart->Locked(), Case.Locked) << Case.Value;
  }
  const auto Chart = NewChart();
  int Redraws = 0;
  // Attached after NewChart has set the name and bounds, so those calls aren't counted. The total
  // of 2 checked below covers both setter calls, the one with "12px" that leaves Top at 6
  // included.
  Chart->OnLookChange = [&Redraws](TControlBase*) { ++Redraws; };
  Chart->SetCompPropValue(QStringLiteral("Top"), QStringLiteral("12px"));
  EXPECT_EQ(Chart->Top(), 6) << "not a decimal integer: unchanged";
  Chart->SetCompPropValue(QStringLiteral("Width"), QStringLiteral("99"));
  EXPECT_EQ(Chart->Width(), 99);
  EXPECT_EQ(Redraws, 2);

  QStringList Events;
  Chart->GetCompEventsNames(Events);
  EXPECT_EQ(Events.join(QLatin1Char(',')).toStdString(), "OnClick,OnPointHover");
}

// Building a control with an unknown ID throws, but one built without an ID exists and can be
// asked for values. Saving it and filling the grid need the definition and throw; reading values
// or event names gives empty results instead.
TEST_F(PluginControls, AnUnknownComponentFailsOnlyWhereTheDefinitionIsNeeded)
{
  EXPECT_THROW(TPluginVisualControl(ViewRect, QStringLiteral("nosuchcomponent")), Shared::ENotFoundError);

  TPluginVisualControl Orphan(ViewRect);
  // Never read from an element: nothing to write back, and nothing is half-written.
  pugi::xml_document Doc;
  pugi::xml_node Parent = Doc.append_child("Controls");
  // Written as try and catch because the message is checked too, which EXPECT_THROW can't do. FAIL
  // ends the test when the save returns normally.
  try {
    Orphan.SaveToXML(Parent);
    FAIL() << "expected an error";
  } catch (const Shared::ENotFoundError& Error) {
    EXPECT_EQ(Error.Message().toStdString(), "We cannot locate the plugin component by the provided ID");
  }
  // A failed save must leave the parent as it was, so no partly filled Control element may remain
  // in the document.
  EXPECT_FALSE(Parent.first_child());
  TRecordingPropsInspector Inspector;
  EXPECT_THROW(Orphan.FillPropsInspectors(Inspector), Shared::ENotFoundError);
  EXPECT_TRUE(Inspector.Rows.isEmpty());
  // The old entry shows that the list is cleared even when there is no definition to take names
  // from; a method that merely appended nothing would leave it in place.
  QStringList List = {QStringLiteral("stale")};
  Orphan.GetCompEventsNames(List);
  EXPECT_TRUE(List.isEmpty());
  EXPECT_TRUE(Orphan.GetCompPropValue(QStringLiteral("Title")).isEmpty());
  EXPECT_TRUE(Orphan.GetTranslatablePropValue(QStringLiteral("title")).isEmpty());
}

// The element of a control whose plug-in is not installed, in file layout.
const char* const MissingPluginElement = "<Control Role=\"20000\">\n"
                                         "  <ID>0123456789ab0123456789ab</ID>\n"
                                         "  <Name>map1</Name>\n"
                                         "  <Top>30</Top>\n"
                                         "  <Left>40</Left>\n"
                                         "  <Width>250</Width>\n"
                                         "  <Height>180</Height>\n"
                                         "  <Classes>map</Classes>\n"
                                         "  <HoverStyle>opacity: 0.5; </HoverStyle>\n"
                                         "  <Properties>\n"
                                         "    <Zoom>\n"
                                         "      <![CDATA[12]]>\n"
                                         "    </Zoom>\n"
                                         "    <Center>\n"
                                         "      <![CDATA[{\"lat\": 1, \"lng\": 2}]]>\n"
                                         "    </Center>\n"
                                         "  </Properties>\n"
                                         "  <Events>\n"
                                         "    <OnMove>\n"
                                         "      <![CDATA[moved();]]>\n"
                                         "    </OnMove>\n"
                                         "  </Events>\n"
                                         "  <Languages>\n"
                                         "    <Language Code=\"es\">\n"
                                         "      <zoom>\n"
                                         "        <![CDATA[\"doce\"]]>\n"
                                         "      </zoom>\n"
                                         "    </Language>\n"
                                         "  </Languages>\n"
                                         "  <Future>kept</Future>\n"
                                         "</Control>\n";

// The sample's ID has no component in the catalogue, so the loaded element is kept and serves as
// the base for saving. Without this, opening and saving a form on a machine that lacks the plug-in
// would lose the control's properties, events and translations, since no definition exists to
// write them from. The Future element stands for content the class doesn't know.
TEST_F(PluginControls, AControlOfAMissingPluginKeepsItsWholeElement)
{
  const QString Text = QString::fromUtf8(MissingPluginElement);
  pugi::xml_document Doc;
  TPluginVisualControl Map(ViewRect);
  Map.LoadFromXML(ParseXml(Doc, Text), true);
  EXPECT_TRUE(Map.HasKeptElement());
  EXPECT_EQ(Map.Name().toStdString(), "map1");
  // QRect takes x before y, so Left 40 comes first although the element lists Top 30 first.
  EXPECT_EQ(QRect(Map.Left(), Map.Top(), Map.Width(), Map.Height()), QRect(40, 30, 250, 180));
  EXPECT_EQ(Map.Look().ImageIndex, -1) << "no look without the component";
  // Nothing was edited, so the output must equal the input exactly, with the order of elements and
  // the unknown ones included.
  EXPECT_EQ(SavedText(Map).toStdString(), Text.toStdString());

  // What the designer can change on it is written; everything else stays.
  Map.SetLeft(41);
  Map.SetName(QStringLiteral("map2"));
  Map.SetLocked(true);
  // An empty value removes the Classes element instead of leaving an empty one.
  Map.SetClasses(QString());
  Map.NormalStyle().Color = QStringLiteral("#000000");
  QString Expected = Text;
  // Name and Left change in place. The new elements aren't added at the end: Locked, written as 1,
  // and NormalStyle go between Height and HoverStyle, which is where Classes stood, so that one
  // replacement covers both the removal and the insertions. Each replace returns the same string,
  // so the chain edits Expected itself.
  Expected.replace(QStringLiteral("<Left>40</Left>"), QStringLiteral("<Left>41</Left>"))
    .replace(QStringLiteral("<Name>map1</Name>"), QStringLiteral("<Name>map2</Name>"))
    .replace(QStringLiteral("  <Classes>map</Classes>\n"),
             QStringLiteral("  <Locked>1</Locked>\n  <NormalStyle>color: #000000; </NormalStyle>\n"));
  EXPECT_EQ(SavedText(Map).toStdString(), Expected.toStdString());
}

// Derives its input from the same sample: the role is switched to the non-visual one, and the
// Classes and HoverStyle lines, which belong to visual controls, are taken out.
TEST_F(PluginControls, AMissingNonVisualPluginKeepsItsElementToo)
{
  QString Text = QString::fromUtf8(MissingPluginElement);
  Text.replace(QStringLiteral("20000"), QStringLiteral("20001"))
    .remove(QStringLiteral("  <Classes>map</Classes>\n"))
    .remove(QStringLiteral("  <HoverStyle>opacity: 0.5; </HoverStyle>\n"));
  pugi::xml_document Doc;
  TPluginNonVisualControl Feed(ViewRect);
  Feed.LoadFromXML(ParseXml(Doc, Text), true);
  EXPECT_EQ(SavedText(Feed).toStdString(), Text.toStdString());
  // An edit after loading must win over the kept element, which still holds Top 30.
  Feed.SetTop(1);
  EXPECT_TRUE(SavedText(Feed).contains(QStringLiteral("<Top>1</Top>")));
}

// One pair of by-name methods reaches three places: component values such as Kind, fixed values
// such as Locked and Left, and style fields through a dotted path. Each write is checked through
// the specific getter as well, so the two ways of access can't drift apart.
TEST_F(PluginControls, ByNameAccessReachesFixedAndComponentValues)
{
  const auto Chart = NewChart();
  EXPECT_EQ(Chart->GetPropValue(QStringLiteral("Kind")).toString().toStdString(), "line");
  EXPECT_TRUE(Chart->SetPropValue(QStringLiteral("Kind"), QStringLiteral("pie")));
  EXPECT_EQ(Chart->GetCompPropValue(QStringLiteral("Kind")).toStdString(), "pie");
  // Fixed values accept their own type here, a bool for Locked and an int for Left, and not just
  // text as SetCompPropValue does.
  EXPECT_TRUE(Chart->SetPropValue(QStringLiteral("Locked"), true));
  EXPECT_TRUE(Chart->Locked());
  EXPECT_EQ(Chart->GetPropValue(QStringLiteral("Locked")).toBool(), true);
  EXPECT_TRUE(Chart->SetPropValue(QStringLiteral("NormalStyle.Opacity"), QStringLiteral("0.3")));
  EXPECT_EQ(Chart->NormalStyle().Opacity.toStdString(), "0.3");
  EXPECT_TRUE(Chart->SetPropValue(QStringLiteral("Left"), 3));
  EXPECT_EQ(Chart->Left(), 3);
  EXPECT_FALSE(Chart->HasProp(QStringLiteral("Unknown")));
  // An unknown name gives an invalid QVariant, which a caller can tell from a known property whose
  // value is empty.
  EXPECT_FALSE(Chart->GetPropValue(QStringLiteral("Unknown")).isValid());
}

} // namespace OWN
} // namespace
