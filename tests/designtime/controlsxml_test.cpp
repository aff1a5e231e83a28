// A view's "Controls" list read into control objects and written back: a tree
// of containers, a plug-in control, a control of a plug-in that is not
// installed, roles without a class, elements without a usable role and
// elements their role's class would not read whole kept raw, and a control
// that cannot read its element; the list saved again is byte-identical, and
// a failing save leaves the target untouched.
#include "controltesting.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/compilerxml.h"
#include "shared/controlscompiler.h"
#include "shared/exceptions.h"
#include "support/temphome.h"

#include <QDirIterator>
#include <sstream>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Every element as the classes write it, in view-file layout. The two
// elements marked KEPT have no usable role.
const char* const ControlsList = R"(<Controls>
  <Control Role="1001">
    <Name>outer</Name>
    <Top>10</Top>
    <Left>10</Left>
    <Width>340</Width>
    <Height>400</Height>
    <Title>Totals</Title>
    <ClickEvent>
      <![CDATA[outer.hide();]]>
    </ClickEvent>
    <Languages>
      <Language Code="es">
        <title>
          <![CDATA["Totales"]]>
        </title>
      </Language>
    </Languages>
    <Controls>
      <Control Role="20000">
        <ID>%CHART%</ID>
        <Name>chart1</Name>
        <Top>0</Top>
        <Left>0</Left>
        <Width>320</Width>
        <Height>240</Height>
        <Properties>
          <Title>
            <![CDATA[Q3]]>
          </Title>
          <Kind>
            <![CDATA[bar]]>
          </Kind>
          <Labels>
            <![CDATA[a
b
]]>
          </Labels>
          <Animated>
            <![CDATA[true]]>
          </Animated>
          <Options>
            <![CDATA[{"legend": true}]]>
          </Options>
          <Color>
            <![CDATA[]]>
          </Color>
        </Properties>
        <Events>
          <OnClick>
            <![CDATA[show(]]]]><![CDATA[>);]]>
          </OnClick>
        </Events>
        <Languages>
          <Language Code="es">
            <title>
              <![CDATA["T3"]]>
            </title>
          </Language>
        </Languages>
      </Control>
      <Control Role="1001">
        <Name>inner</Name>
        <Top>250</Top>
        <Left>0</Left>
        <Width>300</Width>
        <Height>100</Height>
        <Hidden>1</Hidden>
        <Languages />
        <Controls>
          <Control Role="1010">
            <Name>label1</Name>
            <Top>1</Top>
            <Left>2</Left>
            <Width>200</Width>
            <Height>20</Height>
            <Languages>
              <Language Code="es">
                <text>
                  <![CDATA["Hola"]]>
                </text>
                <title>
                  <![CDATA[]]>
                </title>
              </Language>
            </Languages>
            <Text>
              <![CDATA[Hello]]>
            </Text>
            <Kind>info</Kind>
          </Control>
          <Control Role="5005">
            <Text>
              <![CDATA[Later]]>
            </Text>
            <Name>checkbox1</Name>
            <Checked>1</Checked>
          </Control>
          <Control Role="6002">
            <Name>lost_timer</Name>
            <Interval>5</Interval>
          </Control>
        </Controls>
      </Control>
    </Controls>
  </Control>
  <Control>
    <Name>KEPT no role</Name>
  </Control>
  <Control Role="one">
    <Name>KEPT bad role</Name>
  </Control>
  <Control Role="9999">
    <Name>future1</Name>
    <Anything attr="x &amp; y">
      <Deeper />
    </Anything>
  </Control>
  <Control Role="20000">
    <ID>0123456789ab0123456789ab</ID>
    <Name>map1</Name>
    <Top>30</Top>
    <Left>40</Left>
    <Width>250</Width>
    <Height>180</Height>
    <Properties>
      <Zoom>
        <![CDATA[12]]>
      </Zoom>
    </Properties>
    <Events />
    <Languages />
  </Control>
  <Control Role="6002">
    <Name>timer1</Name>
    <Top>10</Top>
    <Left>10</Left>
    <Width>100</Width>
    <Height>200</Height>
    <Languages />
    <Url>wss://example.test/</Url>
  </Control>
  <Control Role="3001">
    <Name>button1</Name>
    <Top>500</Top>
    <Left>20</Left>
    <Width>100</Width>
    <Height>40</Height>
    <Languages />
    <Text>
      <![CDATA[Buy]]>
    </Text>
  </Control>
</Controls>
)";

// Holder points to App, and its plug-in controls belong to the components of Catalogue. Members
// are destroyed in reverse order of declaration, so Holder goes before both; keep it declared
// after them.
class ControlsXml : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The holder needs its app module before the first load or save: saving records the plug-ins
    // used there. Spanish is added because the list carries translations with the code "es".
    Holder.AppModuleRef = &App;
    App.Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));
  }

  // The list text with the test plug-in's ID, CR LF line breaks.
  QByteArray ListBytes() const
  {
    // The ID belongs to the test data, so it is looked up in the catalogue instead of being
    // written into the list. The literal has LF breaks while saved view files have CR LF, and the
    // comparison is by bytes.
    QString Text = QString::fromUtf8(ControlsList).replace(QStringLiteral("%CHART%"),
                                                            Catalogue.ID(QStringLiteral("Chart")));
    return Text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8();
  }

  // Doc ends with this call, but Holder lives on and is saved again by some tests. Controls kept
  // raw must therefore hold their own copy of the element and not a node of Doc.
  QByteArray LoadAndSave(const QByteArray& Bytes)
  {
    pugi::xml_document Doc;
    // EXPECT and not ASSERT, since an ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(TXmlIO::LoadFromBytes(Doc, Bytes));
    Holder.LoadFromXML(Doc.document_element(), Factory.get());
    pugi::xml_document Out;
    return TViewXml::ElementToBytes(Holder.SaveToXML(Out.append_child("View")));
  }

  TTempHome Home;
  TStagedProgramFolder Program;
  TTestCatalogue Catalogue;
  TAppModule App;
  TViewControls Holder;
  std::unique_ptr<TControlFactory> Factory = MakeTestFactory();
};

TEST_F(ControlsXml, AnUnchangedListSavesByteIdentical)
{
  const QByteArray Saved = LoadAndSave(ListBytes());
  EXPECT_EQ(Saved.toStdString(), ListBytes().toStdString());
  // And again from what was saved.
  TViewControls Again;
  // The second holder shares App with the first, so the plug-in of chart1 is recorded by two
  // saves; the list checked at the end must still name it once. The ID of map1 is not in the
  // catalogue and must not appear.
  Again.AppModuleRef = &App;
  pugi::xml_document Doc;
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Doc, Saved));
  Again.LoadFromXML(Doc.document_element(), Factory.get());
  pugi::xml_document Out;
  EXPECT_EQ(TViewXml::ElementToBytes(Again.SaveToXML(Out.append_child("View"))).toStdString(), Saved.toStdString());
  // Saving recorded the plug-in of the installed component only.
  EXPECT_EQ(App.IncludedAppPlugins, QStringList{Catalogue.Component(QStringLiteral("Chart"))->PluginRef->ID});
}

TEST_F(ControlsXml, EachElementBecomesTheObjectOfItsRole)
{
  LoadAndSave(ListBytes());
  // The names come depth first, each container before its children, so this one string checks both
  // the nesting order and that no element was dropped.
  EXPECT_EQ(Holder.ControlNames().join(QLatin1Char(',')).toStdString(),
            "outer,chart1,inner,label1,checkbox1,lost_timer,KEPT no role,KEPT bad role,future1,map1,timer1,button1");

  // A name that is not found fails the same checks as a wrong type, since a dynamic_cast of null
  // is null.
  const auto Get = [this](const char* Name) { return Holder.GetControlByName(QString::fromLatin1(Name)); };
  auto* Outer = dynamic_cast<TContainerControl*>(Get("outer"));
  ASSERT_NE(Outer, nullptr);
  EXPECT_EQ(Outer->Title().toStdString(), "Totals");
  // Only direct children count: chart1 and inner. The three controls inside inner are not
  // included.
  EXPECT_EQ(Outer->ControlCount(), 2);
  auto* Chart = dynamic_cast<TPluginVisualControl*>(Get("chart1"));
  ASSERT_NE(Chart, nullptr);
  EXPECT_EQ(Chart->Parent(), Outer);
  // A CDATA section cannot hold its own end mark, so the list splits the code into "show(]]" and
  // ">);". Reading must join both sections again.
  EXPECT_EQ(Chart->GetCompEventCode(QStringLiteral("OnClick")).toStdString(), "show(]]>);");
  auto* Label = dynamic_cast<TTestVisualControl*>(Get("label1"));
  ASSERT_NE(Label, nullptr);
  // The owner is the holder even for a control two containers deep; the container around it is the
  // parent.
  EXPECT_EQ(Label->Owner(), &Holder);
  EXPECT_GE(Label->RenderCount, 1) << "visual controls are redrawn after reading";
  // The loading code of this type stores the text without drawing it, so the caption is "Hello"
  // only if RenderHtml ran after the text was read.
  EXPECT_EQ(Label->Look().Caption.toStdString(), "Hello");
  // Roles without a class here, and a component inside a container, stay raw.
  for (const char* Raw : {"checkbox1", "lost_timer", "KEPT no role", "KEPT bad role", "future1", "button1"})
    EXPECT_NE(dynamic_cast<TRawControl*>(Get(Raw)), nullptr) << Raw;
  EXPECT_EQ(Get("lost_timer")->Parent()->Name().toStdString(), "inner");
  // timer1 has the same role as lost_timer, 6002, which the factory knows. The difference is the
  // place: timer1 stands at the top level and becomes a component, while lost_timer sits in a
  // container and stays raw.
  EXPECT_NE(dynamic_cast<TTestNonVisualControl*>(Get("timer1")), nullptr);
  auto* Map = dynamic_cast<TPluginVisualControl*>(Get("map1"));
  ASSERT_NE(Map, nullptr);
  // The plug-in is not installed, but the role is known, so the control gets its normal class and
  // keeps the element as read. That is how its Zoom value survives a save.
  EXPECT_TRUE(Map->HasKeptElement());
  // A raw control can still be moved and renamed.
  Get("button1")->SetTop(501);
  Get("checkbox1")->SetLeft(7); // its element has no Left: added after the name
  pugi::xml_document Out;
  const QString Saved = QString::fromUtf8(TViewXml::ElementToBytes(Holder.SaveToXML(Out.append_child("View"))));
  EXPECT_TRUE(Saved.contains(QStringLiteral("<Top>501</Top>")));
  // The 12 blanks are the layout of the sixth level at two blanks each: the new element is
  // indented like its neighbours and not just appended.
  EXPECT_TRUE(Saved.contains(QStringLiteral("<Name>checkbox1</Name>\r\n            <Left>7</Left>"))) << Saved.toStdString();
}

// A control type that cannot read its element.
class TFailingControl : public TTestVisualControl
{
public:
  using TTestVisualControl::TTestVisualControl;

protected:
  // Fails in the type's own part of the loading, after the object has been created, so the loader
  // has to discard a control it already made.
  void LoadOwnFromXML(const pugi::xml_node&) override { throw Shared::EXmlError(QStringLiteral("broken")); }
};

TEST_F(ControlsXml, AControlThatCannotReadItsElementIsKeptRaw)
{
  // Replaces the creator that MakeTestFactory registered for role 1010. The fixture is built anew
  // for each test, so the others keep the normal type.
  Factory->Register(TTestVisualControl::TestRole, [](qint32, const QRect& ViewRect) -> std::unique_ptr<TControlBase> {
    return std::make_unique<TFailingControl>(ViewRect);
  });
  // The exception must not leave LoadFromXML, and the other controls must still load. Equal bytes
  // show that label1 is written from its kept element and not from a half-read object.
  EXPECT_EQ(LoadAndSave(ListBytes()).toStdString(), ListBytes().toStdString());
  EXPECT_NE(dynamic_cast<TRawControl*>(Holder.GetControlByName(QStringLiteral("label1"))), nullptr);
}

TEST_F(ControlsXml, AFailedSaveLeavesTheTargetUntouched)
{
  // A control that can be saved goes in first. If saving wrote straight into the target, its
  // element would already be there when the second control fails.
  Holder.AddControl(std::make_unique<TTestVisualControl>(QRect()));
  // A plug-in control inserted for a component that has gone since.
  auto Orphan = std::make_unique<TPluginVisualControl>(QRect());
  Holder.AddControl(std::move(Orphan));
  pugi::xml_document Out;
  pugi::xml_node View = Out.append_child("View");
  EXPECT_THROW(Holder.SaveToXML(View), Shared::ENotFoundError);
  EXPECT_FALSE(View.first_child());
}

TEST_F(ControlsXml, AnEmptyOrAbsentListGivesNoControls)
{
  // The control added first shows that loading replaces the content: a null node, as from a view
  // without a list, leaves the holder empty. Saving still writes the list element.
  Holder.AddControl(std::make_unique<TTestVisualControl>(QRect()));
  Holder.LoadFromXML(pugi::xml_node(), Factory.get());
  EXPECT_EQ(Holder.Count(), 0);
  pugi::xml_document Out;
  EXPECT_EQ(TViewXml::ElementToBytes(Holder.SaveToXML(Out.append_child("View"))).toStdString(), "<Controls />\r\n");
}

TEST_F(ControlsXml, ContainersNestedPastTheLimitRefuseTheViewNamingIt)
{
  // Each container inside the one before; the innermost holds a label, or
  // is itself empty (a container without children has no "Controls").
  const auto Nested = [](int Depth, bool Label) {
    // With Depth 2 and no label, box1 gets a "Controls" element holding box2, and box2 gets none.
    std::string Xml = "<View><Name>Deep</Name><Controls>";
    for (int I = 1; I <= Depth; ++I)
      Xml += "<Control Role=\"1001\"><Name>box" + std::to_string(I) + "</Name>" + (I < Depth || Label ? "<Controls>" : "");
    if (Label)
      Xml += "<Control Role=\"1010\"><Name>label1</Name></Control>";
    for (int I = 1; I <= Depth; ++I)
      Xml += std::string(I > 1 || Label ? "</Controls>" : "") + "</Control>";
    return Xml + "</Controls></View>";
  };
  struct TCase
  {
    int Depth;
    bool Label;
    bool Refused;
  };
  const int Max = Shared::TCompilerXml::MaxContainerNesting;
  // The limit counts containers only: a label inside the last allowed one is accepted, and one
  // container more is refused even when empty. The depth of 30000 must end in the same exception
  // and not in an exhausted call stack.
  for (const TCase& Case : {TCase{Max, true, false}, TCase{Max, false, false}, TCase{Max + 1, true, true},
                            TCase{Max + 1, false, true}, TCase{30000, true, true}}) {
    SCOPED_TRACE(Case.Depth);
    SCOPED_TRACE(Case.Label);
    pugi::xml_document Doc;
    ASSERT_TRUE(Doc.load_string(Nested(Case.Depth, Case.Label).c_str()));
    // The load gets only this element, yet the error must name the view "Deep", so the element has
    // to stay in its document, where the name can be reached from it.
    const pugi::xml_node Controls = Doc.child("View").child("Controls");
    if (!Case.Refused) {
      Holder.LoadFromXML(Controls, Factory.get());
      EXPECT_EQ(Holder.AllControls().size(), Case.Depth + (Case.Label ? 1 : 0));
      continue;
    }
    // Caught by hand, as the message is checked as well as the type.
    try {
      Holder.LoadFromXML(Controls, Factory.get());
      ADD_FAILURE() << "read";
    } catch (const Shared::EXmlError& Error) {
      EXPECT_TRUE(Error.Message().contains(QStringLiteral("\"Deep\" are nested too deeply"))) << Error.Message().toStdString();
    }
    // The accepted cases ran first and left their controls in the same holder, so zero also shows
    // that a refused load does not keep the earlier content.
    EXPECT_EQ(Holder.Count(), 0) << "nothing of it is read";
  }
}

TEST(ControlsXmlKept, ElementsTheirClassWouldNotReadWholeAreKeptAsRead)
{
  // Read by the program's own classes. A value written out at its default
  // is read: it makes no control raw.
  const struct
  {
    const char* Case;
    const char* Element;
    // True where reading through the class would lose something: a value it does not know, the
    // first of two texts, or children it cannot hold. An unknown element that is empty carries
    // nothing to lose, so it does not count.
    bool Raw;
  } Cases[] = {
    {"a button", "<Control Role=\"3001\"><Name>b</Name><Text><![CDATA[Buy]]></Text><Kind>danger</Kind></Control>", false},
    {"defaults written out",
     "<Control Role=\"3001\"><Name>b</Name><Hidden>0</Hidden><Disabled>false</Disabled><Classes></Classes>"
     "<Locked>0</Locked><Text><![CDATA[Buy]]></Text></Control>",
     false},
    {"a button's values under the frame's role",
     "<Control Role=\"1002\"><Name>b</Name><Text><![CDATA[Buy]]></Text><Kind>danger</Kind></Control>", true},
    {"a second, empty text",
     "<Control Role=\"1010\"><Name>b</Name><Text><![CDATA[the real text]]></Text><Text/></Control>", true},
    {"children under a label",
     "<Control Role=\"1010\"><Name>b</Name><Controls><Control Role=\"1010\"><Name>c</Name></Control></Controls>"
     "</Control>",
     true},
    {"an empty element of no class", "<Control Role=\"1010\"><Name>b</Name><Nothing /></Control>", false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    pugi::xml_document Doc;
    ASSERT_TRUE(Doc.load_string(Case.Element));
    TViewControls Holder;
    pugi::xml_document List;
    // LoadFromXML takes the list and not a single control, so the element is copied under a
    // "Controls" root. No factory is passed, unlike in the fixture's tests.
    List.append_child("Controls").append_copy(Doc.document_element());
    Holder.LoadFromXML(List.document_element());
    // Must stop the test on failure: constFirst below is undefined on an empty list.
    ASSERT_EQ(Holder.Count(), 1);
    EXPECT_EQ(dynamic_cast<TRawControl*>(Holder.TopLevelControls().constFirst()) != nullptr, Case.Raw);
    if (!Case.Raw)
      continue;
    // Kept as it was read, also under a new name.
    Holder.TopLevelControls().constFirst()->SetName(QStringLiteral("renamed"));
    pugi::xml_document Out;
    const QByteArray Saved = TViewXml::ElementToBytes(Holder.SaveToXML(Out.append_child("View")));
    QByteArray Expected(Case.Element);
    // Only the control's own name changes. The nested child is named "c" so that this replacement
    // cannot touch it.
    Expected.replace("<Name>b</Name>", "<Name>renamed</Name>");
    pugi::xml_document Again;
    ASSERT_TRUE(Again.load_buffer(Saved.constData(), size_t(Saved.size())));
    std::ostringstream Raw;
    // The saved bytes are indented, while the cases are written on one line. Parsing drops the
    // blanks between elements, and printing raw gives text that can be compared with the case
    // directly.
    Again.document_element().first_child().print(Raw, "", pugi::format_raw);
    EXPECT_EQ(Raw.str(), Expected.toStdString());
  }
}

TEST(ControlsXmlValues, BooleansAreReadAsTheCompilerReadsThem)
{
  // The exact text, not trimmed: " 1 " hides the control in neither
  // program, and the designer shows what the app will.
  for (const char* Text : {"1", "true", "0", "false", " 1 ", "1\r\n  ", "\ttrue", "TRUE", "yes", "", "<![CDATA[1]]>",
                           "<![CDATA[ 1]]>", "1<!-- c -->"}) {
    SCOPED_TRACE(Text);
    // Both properties get the same text, so the one compiled value below serves for both.
    const QByteArray Element =
      QByteArray("<Control Role=\"3001\"><Name>b</Name><Hidden>") + Text + "</Hidden><Disabled>" + Text +
      "</Disabled></Control>";
    pugi::xml_document Doc;
    ASSERT_TRUE(Doc.load_string(Element.constData()));
    TViewControls Holder;
    pugi::xml_document List;
    List.append_child("Controls").append_copy(Doc.document_element());
    Holder.LoadFromXML(List.document_element());
    ASSERT_EQ(Holder.Count(), 1);
    auto* Button = dynamic_cast<TVisualControl*>(Holder.TopLevelControls().constFirst());
    ASSERT_NE(Button, nullptr);
    // No expected value is listed for the texts: the compiler's own reader gives it from the same
    // element, so the two programs are held to agree whatever the rule is.
    const bool Compiled = Vantaro::Shared::TControlsCompiler::ReadBoolean(Doc.document_element(), "Hidden", false);
    EXPECT_EQ(Button->Hidden(), Compiled);
    EXPECT_EQ(Button->Disabled(), Compiled);
  }
}

TEST(ControlsXmlKept, TheExampleReadsWithoutAnyControlKeptRaw)
{
  TTempHome Home;
  TStagedProgramFolder Program;
  // The path is built from a compile-time source folder, so it does not depend on the directory
  // the tests are started in.
  QDirIterator It(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello/__project/views"), {QStringLiteral("*.xml")});
  int Read = 0;
  while (It.hasNext()) {
    const QString Path = It.next();
    SCOPED_TRACE(Path.toStdString());
    pugi::xml_document Doc;
    QString Error;
    ASSERT_TRUE(TXmlIO::LoadFromFile(Doc, Path, &Error)) << Error.toStdString();
    TViewControls Holder;
    Holder.LoadFromXML(Doc.document_element().child("View").child("Controls"));
    Holder.ForEachControl([&Read](TControlBase* Control) {
      ++Read;
      EXPECT_EQ(dynamic_cast<TRawControl*>(Control), nullptr) << Control->Name().toStdString();
    });
  }
  // Without this the test would pass with nothing checked if the folder were missing or empty, as
  // the loop would not run.
  EXPECT_GT(Read, 20);
}

TEST(ControlFactory, TheDefaultFactoryKnowsTheBasesOfTheLibrary)
{
  TControlFactory& Factory = TControlFactory::Default();
  // The created control is a temporary that lives to the end of the statement, which is long
  // enough for the cast and the check. An unknown role gives null and does not throw.
  EXPECT_NE(dynamic_cast<TContainerControl*>(Factory.Create(1001, QRect()).get()), nullptr);
  EXPECT_NE(dynamic_cast<TPluginVisualControl*>(Factory.Create(20000, QRect()).get()), nullptr);
  EXPECT_NE(dynamic_cast<TPluginNonVisualControl*>(Factory.Create(20001, QRect()).get()), nullptr);
  EXPECT_EQ(Factory.Create(424242, QRect()), nullptr);
  TControlFactory Local;
  // Registered in a factory of its own, so role 77 does not reach the shared default one. The
  // creator is handed the role it was called for, which lets one function serve several roles.
  Local.Register(77, [](qint32 Role, const QRect& ViewRect) -> std::unique_ptr<TControlBase> {
    auto Raw = std::make_unique<TRawControl>(ViewRect, Role, pugi::xml_node());
    return Raw;
  });
  EXPECT_EQ(Local.Create(77, QRect())->Role(), 77);
  Local.Unregister(77);
  EXPECT_FALSE(Local.IsRegistered(77));
}

} // namespace OWN
} // namespace
