// The generators of the file input, select and multi-select, table,
// navigation bar, html block, dropdown button, image and figure, carousel and
// the audio and video players, through the real pipeline: their script
// objects (golden texts), the defaults of a bare node, their tags on a view
// and inside a frame control, the lists they turn into arrays, the handlers
// they write run against their objects, and the pictures they publish.

#include "shared/controlscompiler.h"

#include "unitstesting.h"

#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

// The expected text of a control lies in the mediacontrols test data under the control's own name.
// It is read normalized, as is the cache text it is compared with: the handler generator breaks
// its lines with "\r", so a comparison of raw texts could fail on the line breaks alone.
QString MediaGolden(const QString& Name)
{
  return ReadNormalized(TestDataDir(QStringLiteral("mediacontrols")) + QLatin1Char('/') + Name);
}

// Wraps event code, markup and JSON so that their quotes, "<" and "&" need no XML escaping. Text
// goes in as it stands, so it must not contain "]]>", which would close the section early.
QString CData(const char* Element, const QString& Text)
{
  return QLatin1Char('<') + QLatin1String(Element) + QStringLiteral("><![CDATA[") + Text + QStringLiteral("]]></") +
         QLatin1String(Element) + QLatin1Char('>');
}

// Each test gets a fixture of its own, with an empty work folder and a home holding the units
// template. The order of calls is fixed: WriteHome writes the project and sets AppPath, WriteView
// adds the files of further units, Run compiles, and after that the cache files and app.js can be
// read.
class MediaControlsTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteUnitsTemplate(Home); }

  // The project and the output are sibling folders in one temporary folder. A test can therefore
  // delete the whole output while the caches, which lie inside the project, stay for the next
  // compile.
  QString Dir() const { return Work.path() + QStringLiteral("/App"); }
  // The slash at the end belongs to the value: the tests append paths such as
  // "www/app/scripts/app.js" to it without a separator.
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  // A control's cache file is named after its unit, a dash and the control, as in
  // "Home-file1_control.js". A unit's own file has an underscore after the unit, as in
  // "Home_view.js".
  QString Cache(const QString& Name) const { return Dir() + QStringLiteral("/__cache/") + Name; }
  QString CacheText(const QString& Name) const { return ReadCacheNormalized(Cache(Name)); }
  // Reads the file afresh on each call, so the text is that of the latest Run and there is none
  // before the first.
  QString AppJs() const { return ReadNormalized(Out() + QStringLiteral("www/app/scripts/app.js")); }

  // One view Home holding Controls, with the frames and dialogs named.
  void WriteHome(const QString& Controls, const QStringList& Frames = {}, const QStringList& Dialogs = {})
  {
    // Frames and Dialogs are just named in the project's unit lists here. A test that passes a
    // name also writes that unit's file with WriteView before it compiles; Home is the one unit
    // written by this method.
    AppPath = WriteProject(Dir(), UnitListsXml({QStringLiteral("Home")}, Frames, Dialogs));
    WriteView(Dir(), QStringLiteral("Home"), QString(), Controls);
  }

  QString Template(const QString& Name) const { return UnitTemplate(AppJs(), Name); }

  // Compiles into the same output with the same cache folder each time. A second call in a test is
  // thus an incremental compile, which is what the tests of caching rely on, and files from an
  // earlier call stay unless the test removes them.
  TCompileRecord Run() { return Compile(AppPath, Out()); }

  TTempHome Home;
  QTemporaryDir Work;
  QString AppPath;
};

// The node of each role with every member it reads set apart from its default.
QString FullControls()
{
  // One node for each of the twelve roles, used for the golden texts. Values are picked to differ
  // from the defaults, so that a member that is not read shows up: select1 has Index 2 where a
  // bare node gets -1, and carousel1 has Interval 3000 where a bare node gets 5000. The Value of
  // file1 is the odd one: it is given here, yet the script object is expected to hold null.
  return ControlXml(5001, QStringLiteral("file1"),
                    QStringLiteral("<Classes>files</Classes><Size>lg</Size><Capture>user</Capture>"
                                   "<Accept>image/*,\"x\"</Accept><Title>Pick</Title><TabIndex>2</TabIndex>"
                                   "<Hidden>1</Hidden><Pilled>1</Pilled><Disabled>1</Disabled><Multiple>1</Multiple>"
                                   "<Value>ignored.txt</Value>") +
                      CData("ChangeEvent", QStringLiteral("self.count = self.value.length;"))) +
         ControlXml(5002, QStringLiteral("select1"),
                    QStringLiteral("<Index>2</Index><Size>md</Size><Classes>pick</Classes><Title>Colour</Title>"
                                   "<PlaceHolder>Choose</PlaceHolder><TabIndex>1</TabIndex><Pilled>1</Pilled>") +
                      CData("Items", QStringLiteral("Red\nGreen\nBlue\n")) +
                      CData("ChangeEvent", QStringLiteral("view.note = self.value;")) +
                      CData("FocusEvent", QStringLiteral("self.focused = true;"))) +
         ControlXml(5003, QStringLiteral("multi1"),
                    QStringLiteral("<Size>lg</Size><Classes>many</Classes><PlaceHolder>Some</PlaceHolder>") +
                      CData("Items", QStringLiteral("Cats\nDogs\n")) + CData("Value", QStringLiteral("Dogs\n")) +
                      CData("ChangeEvent", QStringLiteral("view.pets = self.value;"))) +
         ControlXml(
           1006, QStringLiteral("table1"),
           QStringLiteral("<Classes>grid</Classes><Title>Fruit</Title><Striped>0</Striped><Bordered>0</Bordered>"
                          "<Borderless>1</Borderless><Hover>0</Hover><Small>1</Small><Responsive>0</Responsive>"
                          "<ResponsiveBreak>md</ResponsiveBreak><TableStyle>info</TableStyle>"
                          "<HeaderStyle>dark</HeaderStyle><HeaderSticked>1</HeaderSticked>") +
             CData("Header", QStringLiteral("<th>Name</th>")) +
             CData("Rows", QStringLiteral("<td>{{ record.name }}</td>")) +
             CData("RowClickEvent", QStringLiteral("view.picked = record.name;"))) +
         ControlXml(
           1011, QStringLiteral("navbar1"),
           QStringLiteral("<Classes>top</Classes><Title>Menu</Title><Size>md</Size><Position>fixed-top</Position>"
                          "<Style>light</Style><Background>info</Background><BrandText>Joe's</BrandText>"
                          "<BrandImageUrl>app/images/logo.png</BrandImageUrl><Color>#ffffff</Color>") +
             CData("Items", QStringLiteral("[\n  {\n    \"text\": \"Home\",\n    \"class\": \"\",\n    \"icon\": "
                                           "\"\",\n    \"items\": []\n  }\n]")) +
             CData("ItemClickEvent", QStringLiteral("view.went = item.text;"))) +
         ControlXml(1003, QStringLiteral("html1"),
                    QStringLiteral("<Classes>box</Classes><Title>Note</Title>") +
                      CData("Html", QStringLiteral("<b>{{ note }}</b>")) +
                      CData("ClickEvent", QStringLiteral("view.note = 'clicked';"))) +
         ControlXml(
           3002, QStringLiteral("dropdown1"),
           QStringLiteral("<Classes>menu</Classes><Size>lg</Size><Title>More</Title><Direction>dropup</Direction>"
                          "<TabIndex>3</TabIndex><Kind>dark</Kind><LeftIcon>bi bi-list</LeftIcon>"
                          "<RightIcon>bi bi-x</RightIcon><AutoClose>outside</AutoClose><LeftBadge>1</LeftBadge>"
                          "<LeftBadgeKind>info</LeftBadgeKind><LeftBadgePilled>1</LeftBadgePilled>"
                          "<Pilled>1</Pilled><RightBadge>2</RightBadge><RightBadgeKind>danger</RightBadgeKind>"
                          "<RightBadgePilled>1</RightBadgePilled><Splitted>1</Splitted>"
                          "<RightAligned>1</RightAligned>") +
             CData("Text", QStringLiteral(" Say \"more\" ")) +
             CData("Items", QStringLiteral("[{\"class\": \"item\", \"text\": \"One\", \"actived\": false, "
                                           "\"disabled\": false}]")) +
             CData("ItemClickEvent", QStringLiteral("view.chosen = item.text;"))) +
         ControlXml(1007, QStringLiteral("image1"),
                    QStringLiteral("<Url>https://example.com/a.png</Url><Classes>pic</Classes>"
                                   "<Description>A \"fine\" one</Description><Title>Pic</Title>"
                                   "<ImageFit>contain</ImageFit><Disabled>1</Disabled>") +
                      CData("LoadEvent", QStringLiteral("view.loaded = true;"))) +
         ControlXml(1008, QStringLiteral("figure1"),
                    QStringLiteral("<Url>https://example.com/b.png</Url><Caption>Seen</Caption>"
                                   "<Description>Two</Description><ImageFit>fill</ImageFit>") +
                      CData("ErrorEvent", QStringLiteral("view.broken = true;"))) +
         ControlXml(
           1009, QStringLiteral("carousel1"),
           QStringLiteral("<Controls>0</Controls><Indicators>0</Indicators><Captions>0</Captions><Fade>1</Fade>"
                          "<Autoplay>0</Autoplay><Classes>show</Classes><Title>Slides</Title>"
                          "<ImageFit>none</ImageFit><Interval>3000</Interval>") +
             CData("Sources", QStringLiteral("[{\"url\": \"app/images/a.png\", \"caption\": \"A\"}]")) +
             CData("SlidEvent", QStringLiteral("view.slide = self.toIndex;"))) +
         ControlXml(2006, QStringLiteral("audio1"),
                    QStringLiteral("<Volume>0.5</Volume><Controls>0</Controls><Autoplay>1</Autoplay><Muted>1</Muted>"
                                   "<Loop>1</Loop><Classes>sound</Classes><Title>Tone</Title>") +
                      CData("Sources", QStringLiteral("[{\"url\": \"app/files/a.wav\", \"type\": \"audio/wav\"}]")) +
                      CData("PlayEvent", QStringLiteral("view.playing = true;")) +
                      CData("EndedEvent", QStringLiteral("view.playing = false;"))) +
         ControlXml(2005, QStringLiteral("video1"),
                    QStringLiteral("<Poster>https://example.com/p.png</Poster><ImageFit>contain</ImageFit>"
                                   "<Inline>1</Inline><Classes>film</Classes>") +
                      CData("CanPlayEvent", QStringLiteral("view.ready = true;")));
}

// These names must match the controls in FullControls, and each is also the name of a golden file.
// A control added there without an entry here would be compiled but not compared.
const char* const FullNames[] = {"file1",     "select1", "multi1",  "table1",    "navbar1", "html1",
                                 "dropdown1", "image1",  "figure1", "carousel1", "audio1",  "video1"};

// ---- Script objects -------------------------------------------------------------------

TEST_F(MediaControlsTest, EachRoleWritesItsMembersMethodsAndHandlersInItsOrder)
{
  // All twelve controls stand in one view, so the compile also shows that their objects fit
  // together in one data object, which the script at the end of the test evaluates.
  WriteHome(FullControls());
  const TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  for (const char* Name : FullNames)
    EXPECT_EQ(CacheText(QStringLiteral("Home-") + QLatin1String(Name) + QStringLiteral("_control.js")),
              MediaGolden(QLatin1String(Name) + QStringLiteral(".js")))
      << Name;
  // Every object is part of a script that strict code accepts, and its
  // values come back as written.
  const TNodeResult Node =
    RunAppJs(Out(), QStringLiteral(
                      "const h = Home.data.call({});\n"
                      "console.log(JSON.stringify([h.file1.accept, h.file1.value, h.multi1.multiple, h.multi1.value,\n"
                      "  h.dropdown1.text, h.navbar1.items[0].text, h.carousel1.sources[0].caption, h.audio1.volume,\n"
                      "  h.image1.description]));"));
  // When the script fails, Output carries what Node said instead of the JSON, so the test stops
  // here with that text rather than going on to compare it.
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // The null is file1.value, whose "ignored.txt" is dropped. multi1 was given the text "Dogs" with
  // a line break after it and comes back as a list of one item, so the last break opens no empty
  // item. The blanks around the dropdown's text survive, unlike the blanks around the items of a
  // list.
  EXPECT_EQ(Node.Output, QStringLiteral("[\"image/*,\\\"x\\\"\",null,true,[\"Dogs\"],\" Say \\\"more\\\" \",\"Home\","
                                        "\"A\",0.5,\"A \\\"fine\\\" one\"]"));
}

TEST_F(MediaControlsTest, ANodeWithOnlyANameGetsEveryDefault)
{
  // The nodes are written by hand because ControlXml also writes the box of a control. Here a node
  // has a role and a name and nothing else, so whatever the script shows is a default.
  QString Controls;
  // The names are the ones the expressions below use, as in h.file1, so a name changed here has to
  // change there too.
  const struct
  {
    int Role;
    const char* Name;
  } Roles[] = {{5001, "file1"},   {5002, "select1"},   {5003, "multi1"},    {1006, "table1"},
               {1011, "navbar1"}, {1003, "html1"},     {3002, "dropdown1"}, {1007, "image1"},
               {1008, "figure1"}, {1009, "carousel1"}, {2006, "audio1"},    {2005, "video1"}};
  for (const auto& Role : Roles)
    Controls +=
      QStringLiteral("<Control Role=\"%1\"><Name>%2</Name></Control>").arg(Role.Role).arg(QLatin1String(Role.Name));
  WriteHome(Controls);
  ASSERT_TRUE(Run().Success);
  // Each case: the expression, evaluated on the view's data h, and its JSON.
  const struct
  {
    // JSON.stringify writes an undefined array element as null, so a null in the expected text
    // does not tell an empty member from an absent one. Where absence matters the expression asks
    // with "in", as for the caption of image1 and the poster of audio1.
    const char* Expression;
    // Compared as text, so the spelling has to be that of JSON.stringify: no blanks between
    // elements, 1 and not 1.0 for the volume, and object members in the order in which the script
    // object holds them.
    const char* Json;
  } Cases[] = {
    {"[h.file1.size, h.file1.capture, h.file1.accept, h.file1.tabIndex, h.file1.multiple, h.file1.pilled]",
     "[\"sm\",\"\",\"\",0,false,false]"},
    {"[h.select1.items, h.select1.itemIndex, h.select1.size, h.select1.placeholder, h.select1.value]",
     "[[],-1,\"sm\",\"\",null]"},
    {"[h.multi1.items, h.multi1.value, h.multi1.multiple, Object.keys(h.multi1).slice(0, 2)]",
     "[[],[],true,[\"multiple\",\"name\"]]"},
    {"[h.table1.striped, h.table1.bordered, h.table1.borderless, h.table1.hover, h.table1.small, "
     "h.table1.responsive, h.table1.headerSticked, h.table1.data, h.table1.record]",
     "[true,true,false,true,false,true,false,[],{}]"},
    {"[h.navbar1.size, h.navbar1.position, h.navbar1.navbarStyle, h.navbar1.background, h.navbar1.brandText, "
     "h.navbar1.items, h.navbar1.item, h.navbar1.itemIndex, h.navbar1.itemSubindex]",
     "[\"lg\",\"\",\"dark\",\"danger\",\"Navbar\",[],null,-1,-1]"},
    {"[h.dropdown1.kind, h.dropdown1.size, h.dropdown1.autoClose, h.dropdown1.leftBadgeKind, "
     "h.dropdown1.rightBadgeKind, h.dropdown1.direction, h.dropdown1.text, h.dropdown1.items, h.dropdown1.item]",
     "[\"primary\",\"sm\",\"true\",\"light\",\"light\",\"\",\"\",[],{}]"},
    {"[h.image1.url, h.image1.imageFit, 'caption' in h.image1, h.figure1.caption, h.figure1.imageFit]",
     "[\"\",\"cover\",false,\"\",\"cover\"]"},
    {"[h.carousel1.sources, h.carousel1.controls, h.carousel1.indicators, h.carousel1.captions, h.carousel1.fade, "
     "h.carousel1.autoplay, h.carousel1.interval, h.carousel1.imageFit]",
     "[[],true,true,true,false,true,5000,\"cover\"]"},
    {"[h.audio1.sources, h.audio1.volume, h.audio1.controls, h.audio1.autoplay, h.audio1.muted, h.audio1.loop, "
     "h.audio1.audioDuration, h.audio1.isPaused, h.audio1.lastError, 'poster' in h.audio1]",
     "[[],1,true,false,false,false,0,false,{\"code\":0,\"message\":\"\"},false]"},
    {"[h.video1.poster, h.video1.imageFit, h.video1.playsinline, h.video1.videoDuration]", "[\"\",\"cover\",false,0]"},
  };
  QString Epilogue = QStringLiteral("const h = Home.data.call({});\n");
  for (const auto& Case : Cases)
    Epilogue +=
      QStringLiteral("console.log(JSON.stringify(") + QLatin1String(Case.Expression) + QStringLiteral("));\n");
  const TNodeResult Node = RunAppJs(Out(), Epilogue);
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  const QStringList Lines = Node.Output.split(QLatin1Char('\n'));
  // Has to stop the test when it fails, since the loop below uses the line index to reach into
  // Cases. More lines than cases would read past the end of the array.
  ASSERT_EQ(Lines.size(), qsizetype(std::size(Cases))) << Node.Output.toStdString();
  for (qsizetype I = 0; I < Lines.size(); ++I)
    EXPECT_EQ(Lines[I], QLatin1String(Cases[I].Json)) << Cases[I].Expression;
  // Handlers written in full whatever their code, the others in their short form.
  const QString Select = CacheText(QStringLiteral("Home-select1_control.js"));
  // Blank event code normally yields the short form, as for blurHandler here. The change handler
  // of a select keeps itemIndex in step with the chosen value by itself, so it is written in full
  // even though the node holds no code; the two breaks after the assignment surround the empty
  // place of the user's code.
  EXPECT_TRUE(Select.contains(QStringLiteral("self.itemIndex = self.items.indexOf(event.target.value);\n\n"
                                             "            },\n            blurHandler() {},")));
  // The change handler of a multi-select has no step of its own to run, so with blank code it
  // falls back to the short form, unlike that of the select above.
  EXPECT_TRUE(CacheText(QStringLiteral("Home-multi1_control.js")).contains(QStringLiteral("changeHandler() {},")));
  // Folding the menu after a click is the bar's own work, so the statement must be there without
  // any user code. It searches inside the element of this control, which keeps other bars on the
  // page unfolded.
  EXPECT_TRUE(CacheText(QStringLiteral("Home-navbar1_control.js"))
                .contains(QStringLiteral("$(KovApp.controlElement(this)).find(\".navbar-collapse\").collapse(\"hide\");"
                                         "\n\n            },")));
}

// ---- Tags -------------------------------------------------------------------------------

TEST_F(MediaControlsTest, TagsBindTheObjectOnAViewAndThroughAFrameControl)
{
  // Header and Rows are markup for the inside of the table's tag. The expected tag puts each into
  // its slot wrapped in a tr, and the record binding in the cell must arrive unchanged for the row
  // loop to fill it.
  const QString Table =
    CData("Header", QStringLiteral("<th>N</th>")) + CData("Rows", QStringLiteral("<td>{{ record.n }}</td>"));
  // Begins with a line break and ends with a blank on purpose: the expected tag holds both, so the
  // markup of an html block is not trimmed.
  const QString Markup = CData("Html", QStringLiteral("\n <i>{{ x }}</i> "));
  // The same nodes are placed twice, on the view and on the frame, so that any difference between
  // the two sets of tags comes from the owner and not from the control.
  const QString Controls = ControlXml(5001, QStringLiteral("f")) + ControlXml(5002, QStringLiteral("s")) +
                           ControlXml(5003, QStringLiteral("m")) + ControlXml(1006, QStringLiteral("t"), Table) +
                           ControlXml(1011, QStringLiteral("n")) + ControlXml(1003, QStringLiteral("h"), Markup) +
                           ControlXml(3002, QStringLiteral("d")) + ControlXml(1007, QStringLiteral("i")) +
                           ControlXml(1008, QStringLiteral("g")) + ControlXml(1009, QStringLiteral("c")) +
                           ControlXml(2006, QStringLiteral("a")) + ControlXml(2005, QStringLiteral("v"));
  // The frame control stands before the controls of the view itself. The view's own tags are
  // therefore the last ones in the template, which the first check uses by expecting the closing
  // div right behind them.
  WriteHome(ControlXml(1002, QStringLiteral("fc"), QStringLiteral("<FrameView>Bar</FrameView>")) + Controls,
            {QStringLiteral("Bar")});
  // Bar is named in the unit lists by WriteHome, and this call supplies its file. IsFrame marks
  // the unit as a frame, whose controls are bound through the frame control that shows it.
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"), Controls);
  const TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();

  // %1 is the binding prefix: nothing on the view, "fc.frameView." in the frame control.
  const QString Tags = QStringLiteral(
    "<kov-file-input v-model=\"%1f.value\" v-bind=\"%1f\"></kov-file-input>"
    "<kov-select-input v-model=\"%1s.value\" v-bind=\"%1s\"></kov-select-input>"
    "<kov-multi-select-input v-model=\"%1m.value\" v-bind=\"%1m\"></kov-multi-select-input>"
    "<kov-table v-bind=\"%1t\"><template v-slot:header><tr><th>N</th></tr></template><template v-slot:records>"
    "<tr v-for=\"(record, index) in %1t.data\" v-on:click=\"%1t.rowClickHandler($event, record, index)\" "
    "v-on:dblclick=\"%1t.rowDblClickHandler($event, record, index)\" v-bind:data-index=\"index\" %2"
    "v-bind:class=\"['tRow', 'tRow' + index]\"><td>{{ record.n }}</td></tr></template></kov-table>"
    "<kov-navbar v-bind=\"%1n\"></kov-navbar>"
    "<kov-html v-bind=\"%1h\">\n <i>{{ x }}</i> </kov-html>"
    "<kov-dropdown v-bind=\"%1d\"></kov-dropdown>"
    "<kov-image v-bind=\"%1i\"></kov-image>"
    "<kov-figure v-bind=\"%1g\"></kov-figure>"
    "<kov-carousel v-bind=\"%1c\"></kov-carousel>"
    "<kov-audio v-bind=\"%1a\"></kov-audio>"
    "<kov-video v-bind=\"%1v\"></kov-video>");
  // Both sets of tags are looked up in the template of Home: the tags of a frame's controls are
  // written inside the frame control of the view that shows the frame.
  const QString View = Template(QStringLiteral("Home"));
  // A frame's rows take no id: the frame may stand in several views.
  EXPECT_TRUE(
    View.contains(Tags.arg(QString(), QStringLiteral("v-bind:id=\"'tRow' + index\" ")) + QStringLiteral("</div>")))
    << View.toStdString();
  // The id attribute carries its own trailing blank in the argument above, so leaving the second
  // argument empty here removes it without leaving a double blank in the row's tag.
  EXPECT_TRUE(View.contains(QStringLiteral("<kov-frame v-bind=\"fc\">") +
                            Tags.arg(QStringLiteral("fc.frameView."), QString()) + QStringLiteral("</kov-frame>")))
    << View.toStdString();
}

// ---- Lists --------------------------------------------------------------------------------

TEST_F(MediaControlsTest, ListsBecomeArraysAndAListThatIsNoArrayIsReportedAndLeftEmpty)
{
  // The six lines of the first list give five items. "\r\n" counts as one break, the blanks around
  // an item are cut, the fully empty line is dropped, and the line of blanks becomes "". The
  // navbar's JSON has a trailing comma and the dropdown's is a valid object but no array; both
  // count as errors. Blank Sources are simply an empty list, and the unreadable Volume and the
  // empty Interval fall back to 1 and 5000.
  WriteHome(ControlXml(5002, QStringLiteral("select1"),
                       CData("Items", QStringLiteral("  Say \"hi\"  \r\nit's\n\n   \nends\\\nlast"))) +
            ControlXml(5003, QStringLiteral("multi1"), CData("Value", QStringLiteral("a\\\nb"))) +
            ControlXml(1011, QStringLiteral("navbar1"), CData("Items", QStringLiteral("[{\"text\": \"x\"},]"))) +
            ControlXml(3002, QStringLiteral("dropdown1"), CData("Items", QStringLiteral("{\"class\": \"item\"}"))) +
            ControlXml(1009, QStringLiteral("carousel1"), CData("Sources", QStringLiteral(" \n "))) +
            ControlXml(2006, QStringLiteral("audio1"),
                       CData("Sources", QString::fromUtf8("[{\"url\": \"caf\u00e9.mp3\", \"type\": \"audio/mpeg\"}]")) +
                         QStringLiteral("<Volume>loud</Volume>")) +
            ControlXml(1009, QStringLiteral("carousel2"), QStringLiteral("<Interval></Interval>")));
  TCompileRecord Record = Run();
  // A bad list fails the compile but does not stop it: app.js is still written, and the script
  // below runs it with empty lists in the place of the bad ones.
  EXPECT_FALSE(Record.Success);
  // Compares the whole list, so it also proves that the blank Sources, the volume "loud" and the
  // empty Interval are not reported. The messages come in the order of the controls in the view.
  EXPECT_EQ(
    Record.Errors,
    QStringList({QStringLiteral("The list \"Items\" of the control \"navbar1\" in \"Home\" is not a JSON array. "
                                "The control starts with an empty list."),
                 QStringLiteral("The list \"Items\" of the control \"dropdown1\" in \"Home\" is not a JSON "
                                "array. The control starts with an empty list.")}));
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral("const h = Home.data.call({});\n"
                          "console.log(JSON.stringify([h.select1.items, h.multi1.value, h.navbar1.items,\n"
                          "  h.dropdown1.items, h.carousel1.sources, h.audio1.sources[0].url, h.audio1.volume,\n"
                          "  h.carousel2.interval]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // A line of blanks is an empty item; a backslash at an item's end stays one.
  EXPECT_EQ(Node.Output, QString::fromUtf8("[[\"Say \\\"hi\\\"\",\"it's\",\"\",\"ends\\\\\",\"last\"],"
                                           "[\"a\\\\\",\"b\"],[],[],[],\"caf\u00e9.mp3\",1,5000]"));
  // Neither the bad lists nor their view are kept: the next compile reports them again.
  EXPECT_TRUE(QFileInfo::exists(Cache(QStringLiteral("Home-navbar1_control.js"))));
  // The check before this one finds the file, and this one finds nothing in it. The existence of a
  // control's cache file therefore does not mean that a text of that control is cached.
  EXPECT_TRUE(CacheText(QStringLiteral("Home-navbar1_control.js")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Home_view.js"))));
  // Nothing was changed between the two compiles, so the two errors can come back just because the
  // view and its bad controls are processed again.
  Record = Run();
  EXPECT_EQ(Record.Errors.size(), 2);
}

// ---- Handlers -------------------------------------------------------------------------------

TEST_F(MediaControlsTest, HandlersUpdateTheirObjectBeforeTheUsersCode)
{
  // The user code of each control logs members of self, not of the event. The log can hold the
  // right numbers just when the generated part has stored the event's data in the object before
  // the user's code starts.
  WriteHome(
    ControlXml(5002, QStringLiteral("select1"),
               CData("Items", QStringLiteral("Red\nGreen\nBlue\n")) +
                 CData("ChangeEvent", QStringLiteral("log.push('select ' + self.itemIndex);"))) +
    ControlXml(1006, QStringLiteral("table1"),
               CData("RowDblClickEvent", QStringLiteral("log.push('row ' + self.index + ' ' + self.record.name);"))) +
    ControlXml(
      1011, QStringLiteral("navbar1"),
      CData("ItemClickEvent", QStringLiteral("log.push('nav ' + self.itemIndex + ' ' + self.itemSubindex);"))) +
    ControlXml(3002, QStringLiteral("dropdown1"),
               CData("ItemClickEvent", QStringLiteral("log.push('drop ' + self.item.text + ' ' + self.item.index);"))) +
    ControlXml(1009, QStringLiteral("carousel1"),
               CData("SlideEvent", QStringLiteral("log.push('slide ' + self.fromIndex + '>' + self.toIndex);")) +
                 CData("SlideClickEvent", QStringLiteral("log.push('slide click ' + self.source.index);"))) +
    ControlXml(2005, QStringLiteral("video1"),
               CData("DurationChangeEvent", QStringLiteral("log.push('duration ' + self.videoDuration);")) +
                 CData("PauseEvent", QStringLiteral("log.push('paused ' + this.isPaused);"))));
  ASSERT_TRUE(Run().Success);
  const TNodeResult Node = RunAppJs(
    Out(),
    QStringLiteral(
      "const log = [];\n"
      "const h = Home.data.call({});\n"
      "globalThis.app = { _getCurrentView: () => h, _getLoadedViews: () => ({ Home: h }), _getLoadedFrames: () => "
      "({}),\n"
      "  _getLoadedDialogs: () => ({}), dropdownItem: { item: 'item', header: 'header', divider: 'divider' } };\n"
      "// The bar folds the fold inside its own element, which the run-time\n"
      "// gives it, and nothing else.\n"
      "globalThis.KovApp = { controlElement: (control) => '<' + control.name + '>' };\n"
      "globalThis.$ = (target) => ({ find: (selector) => ({\n"
      "  collapse: (command) => log.push('collapse ' + command + ' ' + selector + ' of ' + target) }) });\n"
      "const stop = { preventDefault() { log.push('prevented'); } };\n"
      "h.select1.changeHandler({ target: { value: 'Blue' } });\n"
      "h.table1.rowDblClickHandler({}, { name: 'Pears' }, 1);\n"
      "h.navbar1.itemClickHandler(stop, { text: 'x' }, 2, 0);\n"
      "h.dropdown1.itemClickHandler(stop, { text: 'One' }, 4);\n"
      "h.carousel1.slideHandler({ from: 0, to: 1, direction: 'left' });\n"
      "h.carousel1.slideClickHandler({}, 1, { url: 'a.png' });\n"
      "h.video1.durationchangeHandler({ target: { duration: 2.5 } });\n"
      "h.video1.pauseHandler.call(h.video1, {});\n"
      "// The list methods: the end of the list appends, a position beyond it is refused.\n"
      "const d = h.dropdown1;\n"
      "d.appendItem('A', false, false); d.appendHeader('H'); d.appendDivider();\n"
      "const atEnd = d.insertItem(3, 'End', true, false), beyond = d.insertItem(5, 'No', false, false);\n"
      "d.removeItem(4); d.insertDivider(0); d.insertHeader(1, 'Top'); d.removeItem(2);\n"
      "log.push(JSON.stringify([atEnd, beyond, d.items.map((i) => i.class + ':' + i.text + ':' + i.actived)]));\n"
      "console.log(log.join('\\n'));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // "select 2" is the place of Blue in the items. The dropdown ends up as follows: three appends
  // give A, H, divider; inserting at 3, the length, adds End; position 5 is beyond the length 4
  // and gives false; removing 4 finds nothing. The divider at 0 and Top at 1 make divider, Top, A,
  // H, divider, End, and removing 2 takes A away. The leading null is the result of the insert
  // that worked.
  EXPECT_EQ(Node.Output.split(QLatin1Char('\n')),
            QStringList({QStringLiteral("select 2"), QStringLiteral("row 1 Pears"), QStringLiteral("prevented"),
                         QStringLiteral("collapse hide .navbar-collapse of <navbar1>"), QStringLiteral("nav 2 0"), QStringLiteral("prevented"),
                         QStringLiteral("drop One 4"), QStringLiteral("slide 0>1"), QStringLiteral("slide click 1"),
                         QStringLiteral("duration 2.5"), QStringLiteral("paused true"),
                         QStringLiteral("[null,false,[\"divider::false\",\"header:Top:false\","
                                        "\"header:H:false\",\"divider::false\",\"item:End:true\"]]")}));
}

TEST_F(MediaControlsTest, InlineHandlersFindTheirObjectInADialogAndOnAFrame)
{
  // None of these nodes holds event code. Any handler that looks up self in the generated text is
  // therefore one that its role writes in full for steps of its own.
  const QString Controls = ControlXml(1006, QStringLiteral("t")) + ControlXml(1009, QStringLiteral("c")) +
                           ControlXml(2006, QStringLiteral("a")) + ControlXml(3002, QStringLiteral("d"));
  // Home stays empty; it is there because the project has it as its view. The controls under test
  // stand on the frame and in the dialog, whose files follow.
  WriteHome(QString(), {QStringLiteral("Bar")}, {QStringLiteral("Dlg")});
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"), Controls);
  WriteView(Dir(), QStringLiteral("Dlg"), QStringLiteral("<IsDialog>1</IsDialog>"), Controls);
  ASSERT_TRUE(Run().Success);
  const struct
  {
    const char* Name;
    // The number of handlers the role writes in full when the user gave no code. A handler that
    // gains or loses a step of its own changes this number for both owners.
    int Handlers;
  } Cases[] = {{"t", 2}, {"c", 3}, {"a", 9}, {"d", 1}};
  for (const auto& Case : Cases) {
    const QString Name = QLatin1String(Case.Name);
    const QString OnFrame = CacheText(QStringLiteral("Bar-") + Name + QStringLiteral("_control.js"));
    const QString InDialog = CacheText(QStringLiteral("Dlg-") + Name + QStringLiteral("_control.js"));
    // The semicolon closes the control's name, so a longer name that begins with the same letter
    // is not counted. The owner decides where self is looked up: frames for a frame, dialogs for a
    // dialog.
    EXPECT_EQ(OnFrame.count(QStringLiteral("self = frames[\"Bar\"].") + Name + QLatin1Char(';')), Case.Handlers)
      << Case.Name;
    EXPECT_EQ(InDialog.count(QStringLiteral("self = dialogs[\"Dlg\"].") + Name + QLatin1Char(';')), Case.Handlers)
      << Case.Name;
    // The frame's object carries a name of its own; the head keeps the plain one.
    EXPECT_TRUE(WithoutRandomSuffixes(OnFrame).startsWith(QStringLiteral("\n          ") + Name +
                                                          QStringLiteral(": {\n            name: \"") + Name +
                                                          QStringLiteral("-RANDOM\",")))
      << Case.Name;
  }
}

// ---- Pictures ---------------------------------------------------------------------------------

TEST_F(MediaControlsTest, PicturesOfImagesFiguresAndPostersArePublishedAlsoFromTheCache)
{
  // The three pictures lie in two folders but have different file names, so each one keeps its
  // plain name in the published images folder.
  WriteBytes(Dir() + QStringLiteral("/pics/a.png"), "a");
  WriteBytes(Dir() + QStringLiteral("/pics/b.png"), "b");
  WriteBytes(Dir() + QStringLiteral("/media/cover.png"), "cover");
  // Covers the kinds of path a picture member can hold: relative to the project, relative with a
  // backslash, a web address, and a path to no file.
  WriteHome(
    ControlXml(1007, QStringLiteral("image1"), QStringLiteral("<Url>pics/a.png</Url>")) +
    ControlXml(1008, QStringLiteral("figure1"), QStringLiteral("<Url>pics/b.png</Url>")) +
    ControlXml(2005, QStringLiteral("video1"), QStringLiteral("<Poster>media\\cover.png</Poster>")) +
    ControlXml(2005, QStringLiteral("video2"), QStringLiteral("<Poster>https://example.com/p.png?a=\"1\"</Poster>")) +
    ControlXml(1007, QStringLiteral("image2"), QStringLiteral("<Url>nowhere.png</Url>")));
  TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  const QString Images = Out() + QStringLiteral("www/app/images/");
  // The poster was written as "media\cover.png". The status shows the path with forward slashes,
  // so the separator was converted before the file was looked up and copied.
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Copy \"") + Dir() +
                               QStringLiteral("/media/cover.png\" file to \"app/images/cover.png\"")));
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral("const h = Home.data.call({});\n"
                          "console.log(JSON.stringify([h.image1.url, h.figure1.url, h.video1.poster, h.video2.poster,\n"
                          "  h.image2.url]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // A web address passes through unchanged, quotes included. A path that leads to no file is kept
  // as written too, and it is no error: the compile above succeeded.
  EXPECT_EQ(Node.Output, QStringLiteral("[\"app/images/a.png\",\"app/images/b.png\",\"app/images/cover.png\","
                                        "\"https://example.com/p.png?a=\\\"1\\\"\",\"nowhere.png\"]"));
  // A fresh output with the controls taken from their caches: the pictures come back.
  ASSERT_TRUE(QDir(Out()).removeRecursively());
  // Removes just the view's cache. The caches of the controls, such as "Home-image1_control.js",
  // remain, so the view is put together again from stored control texts, and the pictures must be
  // published on that path as well.
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("Home_view.js"))));
  Record = Run();
  ASSERT_TRUE(Record.Success);
  // The list leaves out nowhere.png, which has no source file to publish, and the poster with a
  // web address, which is not copied.
  for (const char* Name : {"a.png", "b.png", "cover.png"})
    EXPECT_TRUE(QFileInfo::exists(Images + QLatin1String(Name))) << Name;
}

} // namespace OWN
} // namespace
