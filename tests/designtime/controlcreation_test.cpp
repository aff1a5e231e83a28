// Control creation by role: the role table, reading a view file's controls
// (buttons, labels, Html and frame controls nested in containers, with
// translations) and writing them back byte for byte, the paste factory's
// naming and placement, and the insert factory's first values.
#include "controlcases.h"
#include "controltesting.h"
#include "designtime/controls/buttoncontrols.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/framecontrol.h"
#include "designtime/controls/labelcontrols.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewxml.h"
#include "projecttesting.h"
#include "shared/compilernames.h"
#include "shared/exceptions.h"
#include "support/temphome.h"

#include <QSet>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// A factory with this library's control types only, so the tests keep
// their meaning whichever other control types a program links.
std::unique_ptr<TControlFactory> OwnFactory()
{
  auto Factory = std::make_unique<TControlFactory>();
  // Registering into a fresh factory gives each caller a registry of its own, so a test that calls
  // Unregister leaves the shared one from TControlFactory::Default() as it was.
  TControlCreation::RegisterControlClasses(*Factory);
  return Factory;
}

TEST(ControlCreation, TheRoleTableCoversEveryRole)
{
  // Collects the roles while the table is walked. It first catches a role listed twice, then
  // serves as the set that the application's control definitions are looked up in.
  QSet<qint32> Roles;
  for (const TControlRoleDef& Def : TControlCreation::RoleTable()) {
    EXPECT_FALSE(Roles.contains(Def.Role)) << Def.Role;
    Roles.insert(Def.Role);
    // Compares addresses, not contents: FindRole has to point into the very storage that RoleTable
    // hands out, so a lookup that returned a copy of the row would fail here.
    EXPECT_EQ(TControlCreation::FindRole(Def.Role), &Def);
    // The generator of each row makes names of the row's word.
    if (!Def.IsPlugin()) {
      // A new generator for each row makes its counter start at 1. With one generator for the
      // whole loop, rows that share a counter, such as select and multi-select, would come out as
      // 1 and 2.
      TControlNames Names;
      EXPECT_EQ((Names.*Def.NameGenerator)(), Def.NameBase + QStringLiteral("1")) << Def.Role;
    }
  }
  // Checked in one direction: each application control needs a row, while the table may hold
  // further rows, such as the two plugin roles looked up next.
  for (const Shared::TAppControlDef& Def : Shared::TControlTypes::AppControlDefs())
    EXPECT_TRUE(Roles.contains(Def.Role)) << Def.Role;
  EXPECT_TRUE(Roles.contains(Role::PluginVisual));
  EXPECT_TRUE(Roles.contains(Role::PluginNonVisual));
  EXPECT_EQ(TControlCreation::FindRole(4242), nullptr);

  // The classes of this library come with the default factory.
  for (const qint32 R : {Role::Container, Role::Frame, Role::Html, Role::Label, Role::Push, Role::Dropdown,
                         Role::ImagePush, Role::PluginVisual, Role::PluginNonVisual})
    EXPECT_TRUE(TControlCreation::HasClass(R)) << R;
  const auto Push = TControlFactory::Default().Create(Role::Push, ViewRect);
  EXPECT_TRUE(dynamic_cast<TPushButtonControl*>(Push.get()));
  // The class name in the row is plain data, so it is held against the name that the created
  // object's own class information reports.
  EXPECT_EQ(TControlCreation::FindRole(Role::Push)->ClassName, Push->ClassInfo().ClassName());
}

// ---- Reading a view file ---------------------------------------------------------------------

class ViewFile : public ::testing::Test
{
protected:
  // Members are built in this order and destroyed in reverse, so the temporary home and the
  // program folder are there before App is made and outlive it.
  TTempHome Home;
  TStagedProgramFolder Program;
  TAppModule App;
  // Declared after App because SetUp gives it a pointer to App: the holder and its controls are
  // destroyed first, while the module they refer to still exists.
  TViewControls Holder;
  // The file exactly as read, kept untouched next to the parsed Doc so that the written result can
  // be compared with it.
  QByteArray Bytes;
  pugi::xml_document Doc;

  void SetUp() override
  {
    App.Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));
    Holder.AppModuleRef = &App;
    Holder.ViewRect = ViewRect;
    Bytes = ReadBytes(TestDataDir(QStringLiteral("controls/mixedview.xml")));
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a file
    // that was read and parsed.
    ASSERT_FALSE(Bytes.isEmpty());
    QString Error;
    ASSERT_TRUE(TXmlIO::LoadFromBytes(Doc, Bytes, &Error)) << Error.toStdString();
  }

  // A pugixml node is a light handle into Doc, so a child removed or added through the returned
  // value changes Doc itself. If an element is missing the handle is null.
  pugi::xml_node View() const { return Doc.document_element().child("View"); }
};

TEST_F(ViewFile, ButtonsLabelsHtmlAndFramesInContainersLoadAndSaveBackByteIdentical)
{
  const auto Factory = OwnFactory();
  TControlCreation::LoadViewControls(View(), Holder, *Factory);

  // Counts the top level alone; what lies inside Panel and Inner is checked through those
  // containers. The check is fatal because the indexes 0 to 6 are used right after it.
  ASSERT_EQ(Holder.Count(), 7);
  auto* Title = dynamic_cast<TLabelControl*>(Holder.Controls(0));
  auto* Greet = dynamic_cast<TPushButtonControl*>(Holder.Controls(1));
  auto* Menu = dynamic_cast<TDropdownControl*>(Holder.Controls(2));
  auto* Logo = dynamic_cast<TImagePushControl*>(Holder.Controls(3));
  auto* Banner = dynamic_cast<THtmlControl*>(Holder.Controls(4));
  auto* Panel = dynamic_cast<TContainerControl*>(Holder.Controls(5));
  auto* Header = dynamic_cast<TFrameControl*>(Holder.Controls(6));
  // A control of another class makes its cast null. Stopping here keeps the lines below from going
  // through a null pointer.
  ASSERT_TRUE(Title && Greet && Menu && Logo && Banner && Panel && Header);
  ASSERT_EQ(Panel->ControlCount(), 3);
  auto* Footer = dynamic_cast<TFrameControl*>(Panel->Controls(1));
  auto* Inner = dynamic_cast<TContainerControl*>(Panel->Controls(2));
  ASSERT_TRUE(Footer && Inner);
  ASSERT_EQ(Inner->ControlCount(), 2);
  EXPECT_TRUE(dynamic_cast<TPushButtonControl*>(Inner->Controls(0)));
  EXPECT_TRUE(dynamic_cast<THtmlControl*>(Inner->Controls(1)));

  // Values, translations and the looks drawn after reading.
  EXPECT_EQ(Title->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QString()),
            QStringLiteral("\"¡Hola, mundo!\""));
  EXPECT_EQ(Title->Look().CaptionAlignment, TLookHorizontal::Center);
  EXPECT_EQ(Greet->Text(), QStringLiteral("Say \"hello\""));
  EXPECT_EQ(Greet->Look().Caption, Greet->Text());
  EXPECT_EQ(Greet->Look().FontSize, 13);
  EXPECT_TRUE(Greet->Disabled());
  // The line break inside the value is still a carriage return and line feed. Reading that folded
  // line ends to a single line feed would fail here.
  EXPECT_TRUE(Menu->Items.startsWith(QStringLiteral("[\r\n  {")));
  EXPECT_EQ(Logo->TabIndex, -1);
  EXPECT_TRUE(Logo->Look().PictureIsDefault); // the picture is not there: the view opens all the same
  EXPECT_TRUE(Banner->Locked());
  EXPECT_EQ(Banner->Look().Caption, QStringLiteral("banner"));
  EXPECT_EQ(Footer->FrameView, QStringLiteral("Footer"));
  EXPECT_EQ(Footer->Title, QStringLiteral("Footer"));
  EXPECT_EQ(Footer->Top(), 30);
  // The control sits two containers deep, in Inner within Panel, so the lookup by name has to
  // search below the top level, and the parent it reports is the nearest container.
  EXPECT_EQ(Holder.GetControlByName(QStringLiteral("innerHtml"))->Parent(), Inner);

  // Written back in place of the list read: the same bytes. (The parser
  // drops the declaration; the writer wants it.)
  pugi::xml_node Declaration = Doc.prepend_child(pugi::node_declaration);
  // Attributes are written in the order they are appended, so version has to come before encoding
  // to give the same bytes as the file.
  Declaration.append_attribute("version") = "1.0";
  Declaration.append_attribute("encoding") = "utf-8";
  // SaveToXML adds a Controls element of its own under the node it is given. Without this removal
  // the view would hold both the list read and the list written.
  View().remove_child("Controls");
  Holder.SaveToXML(View());
  const QByteArray Saved = TViewXml::SaveToBytes(Doc);
  // Both sides are turned into standard strings so that a mismatch is printed as readable text.
  EXPECT_EQ(QString::fromUtf8(Saved).toStdString(), QString::fromUtf8(Bytes).toStdString());
}

TEST_F(ViewFile, TheDefaultFactoryReadsTheSameControls)
{
  // Leaving out the factory argument selects the default factory, the one a program uses, in place
  // of the private one of the test above.
  TControlCreation::LoadViewControls(View(), Holder);
  const QStringList Names = Holder.ControlNames();
  // The names of all levels together: 7 controls on the view, 3 in the panel and 2 in the inner
  // container make 12.
  EXPECT_EQ(Names.size(), 12);
  // A raw control in the list would mean that a role of the file found no class in the default
  // factory.
  for (TControlBase* Control : Holder.AllControls())
    EXPECT_FALSE(dynamic_cast<TRawControl*>(Control)) << Control->Name().toStdString();
}

TEST_F(ViewFile, RolesWithoutAClassAreKeptRaw)
{
  pugi::xml_document Other;
  const pugi::xml_node Controls = ParseXml(
    Other, QStringLiteral("<Controls><Control Role=\"5005\"><Name>agree</Name><Top>1</Top><Left>2</Left>"
                          "<Width>3</Width><Height>4</Height><Languages/><Text><![CDATA[I agree]]></Text>"
                          "<Checked>1</Checked></Control></Controls>"));
  const auto Factory = OwnFactory();
  // Has to happen before the load, since the class of a control is chosen while its element is
  // read.
  Factory->Unregister(Role::Checkbox); // a role whose class this program lacks
  Holder.LoadFromXML(Controls, Factory.get());
  ASSERT_EQ(Holder.Count(), 1);
  EXPECT_TRUE(dynamic_cast<TRawControl*>(Holder.Controls(0)));
  pugi::xml_document Out;
  Holder.SaveToXML(Out.append_child("View"));
  // Compares the whole list, including the empty Languages element and the Checked item: a raw
  // control must give back items that no class has interpreted.
  EXPECT_EQ(XmlText(Out.first_child().first_child()), XmlText(Controls));
}

// ---- The paste factory -----------------------------------------------------------------------

class Paste : public ::testing::Test
{
protected:
  TViewControls Holder;
  // The generator is given a function, not a list of names, so the names in use are gathered from
  // Holder as it stands at that moment. This is how a control added a moment ago is taken into
  // account.
  TControlNames Names{[this] { return TControlCreation::NamesInUse(Holder, QStringLiteral("Main")); }};
  std::unique_ptr<TControlFactory> Factory = OwnFactory();
  pugi::xml_document Doc;

  void SetUp() override { Holder.ViewRect = ViewRect; }

  // Adds every "Control" under the root of Text, as a paste does, into
  // Parent; returns what was added.
  QList<TControlBase*> PasteText(const QString& Text, TContainerControl* Parent = nullptr,
                                 TPasteMode Mode = TPasteMode::Clipboard)
  {
    // Plain pointers to controls that live on in the view. Whatever the factory returns is
    // appended, a null included, so the size alone does not prove that each control was made.
    QList<TControlBase*> Added;
    const pugi::xml_node Root = ParseXml(Doc, QStringLiteral("<QuorvelVantaroControls>") + Text +
                                                QStringLiteral("</QuorvelVantaroControls>"));
    // Elements are added one by one in document order, so each name given is already in use when
    // the next element is handled.
    for (pugi::xml_node Element = Root.child("Control"); Element; Element = Element.next_sibling("Control"))
      Added << TControlCreation::AddControlFromXML(Element, Holder, Parent, Names, *Factory, Mode);
    return Added;
  }
};

TEST_F(Paste, ATakenNameIsReplacedByAGeneratedOne)
{
  const QString Label = QStringLiteral("<Control Role=\"1010\"><Name>label1</Name><Top>7</Top><Left>8</Left>"
                                       "<Width>90</Width><Height>21</Height><Text><![CDATA[Hi]]></Text></Control>");
  // The view is still empty, so the name in the element is free and is kept.
  const auto First = PasteText(Label);
  ASSERT_EQ(First.size(), 1);
  EXPECT_EQ(First[0]->Name(), QStringLiteral("label1"));
  EXPECT_EQ(First[0]->Look().Caption, QStringLiteral("Hi"));

  // The same text again: every control gets a new name, the same place.
  const auto Second = PasteText(Label + Label);
  ASSERT_EQ(Second.size(), 2);
  EXPECT_EQ(Second[0]->Name(), QStringLiteral("label2"));
  EXPECT_EQ(Second[1]->Name(), QStringLiteral("label3")); // added earlier in the same paste counts
  for (TControlBase* Control : Second)
    EXPECT_EQ(QRect(Control->Left(), Control->Top(), Control->Width(), Control->Height()), QRect(8, 7, 90, 21));

  // The taken-name test compares exactly; the generator ignores case.
  const auto Upper = PasteText(QStringLiteral("<Control Role=\"1010\"><Name>LABEL1</Name></Control>"
                                              "<Control Role=\"1010\"><Name>label9</Name></Control>"));
  EXPECT_EQ(Upper[0]->Name(), QStringLiteral("LABEL1"));
  EXPECT_EQ(Upper[1]->Name(), QStringLiteral("label9"));
  // The generator goes on from its own last number and not from the highest one in use: it gave 2
  // and 3 before, so the next is label4, although label9 is on the view.
  EXPECT_EQ(PasteText(QStringLiteral("<Control Role=\"1010\"><Name>label9</Name></Control>"))[0]->Name(),
            QStringLiteral("label4"));
}

TEST_F(Paste, MissingItemsTakeTheRoleDefaults)
{
  struct TCase
  {
    qint32 Role;
    const char* FirstName;
    const char* SecondName;
    QSize Size;
  };
  // The first name is a fixed default of the role, and the generator steps in once that is taken.
  // Image buttons show the difference: the first is imagePush1, and the second is imgpush1 because
  // the generator uses another word and starts at 1. For multi-select, select1 and select2 are
  // taken by the row before, which leads to select3 and select4.
  for (const TCase& Case : {TCase{Role::Push, "button1", "button2", {100, 40}},
                            TCase{Role::Dropdown, "dropdown1", "dropdown2", {200, 40}},
                            TCase{Role::ImagePush, "imagePush1", "imgpush1", {80, 75}},
                            TCase{Role::Label, "label1", "label2", {200, 20}},
                            TCase{Role::Html, "html1", "html2", {200, 200}},
                            TCase{Role::Frame, "frame1", "frame2", {200, 50}},
                            TCase{Role::Select, "select1", "select2", {200, 40}},
                            // The selects of the row before are still on the view.
                            TCase{Role::MultiSelect, "select3", "select4", {200, 40}},
                            TCase{Role::Timer, "timer1", "timer2", {200, 50}}}) {
    SCOPED_TRACE(Case.Role);
    // A name made of blanks counts as no name. Position and size are left out altogether, so both
    // have to come from defaults.
    const QString Element = QStringLiteral("<Control Role=\"%1\"><Name>  </Name></Control>").arg(Case.Role);
    const auto Added = PasteText(Element + Element);
    ASSERT_EQ(Added.size(), 2);
    EXPECT_EQ(Added[0]->Name(), QLatin1String(Case.FirstName));
    EXPECT_EQ(Added[1]->Name(), QLatin1String(Case.SecondName));
    // Without a position in the element the control lands at 10, 10, and the size is the one of
    // its role.
    EXPECT_EQ(QRect(Added[0]->Left(), Added[0]->Top(), Added[0]->Width(), Added[0]->Height()),
              QRect(QPoint(10, 10), Case.Size));
    // A control that gets no look of its own shows its name.
    if (Case.Role == Role::Frame) {
      EXPECT_EQ(Added[0]->DisplayText(), QLatin1String(Case.FirstName));
    }
  }
}

TEST_F(Paste, ContainersAlwaysGetANewNameAndComponentsStayOnTheView)
{
  Factory->Unregister(Role::Timer); // a component whose class this program lacks
  const auto Added = PasteText(QStringLiteral("<Control Role=\"1001\"><Name>panel</Name><Top>50</Top><Left>60</Left>"
                                              "</Control>"));
  ASSERT_EQ(Added.size(), 1);
  auto* Panel = dynamic_cast<TContainerControl*>(Added[0]);
  ASSERT_TRUE(Panel);
  // The name panel was free, yet it is not kept: a pasted container takes a generated name in any
  // case.
  EXPECT_EQ(Panel->Name(), QStringLiteral("container1"));
  // Top and Left are taken from the element, while the missing Width and Height fall back to 200
  // each.
  EXPECT_EQ(QRect(Panel->Left(), Panel->Top(), Panel->Width(), Panel->Height()), QRect(60, 50, 200, 200));

  const auto Inside = PasteText(QStringLiteral("<Control Role=\"3001\"><Name>ok</Name><Top>3</Top><Left>4</Left>"
                                               "</Control><Control Role=\"6002\"><Name>tick</Name></Control>"),
                                Panel);
  ASSERT_EQ(Inside.size(), 2);
  EXPECT_EQ(Inside[0]->Parent(), Panel);
  EXPECT_EQ(Inside[0]->Top(), 3); // relative to the container, as written
  // The panel was passed as parent for both elements, but the component is put on the view itself
  // and has no parent.
  EXPECT_EQ(Inside[1]->Parent(), nullptr);
  // The two are the panel and tick; the button is counted by the panel that holds it.
  EXPECT_EQ(Holder.Count(), 2);
  // The component's role has no class here: its element is kept whole,
  // under the name it was given.
  ASSERT_TRUE(dynamic_cast<TRawControl*>(Inside[1]));
  pugi::xml_document Out;
  Inside[1]->SaveToXML(Out.append_child("Controls"));
  EXPECT_EQ(TXmlIO::ReadText(Out.first_child().first_child(), "Name"), QStringLiteral("tick"));
  // The size default belongs to the role and not to the class, so a raw control gets the timer's
  // width of 200 as well.
  EXPECT_EQ(Inside[1]->Width(), 200);
}

TEST_F(Paste, ElementsOfNoKnownClassComeBackKeptAsRead)
{
  // What a view file keeps unread the undo of a deletion keeps too: nothing
  // of a deletion is lost on its way back.
  TTestCatalogue Catalogue;
  // Five ways to be unknown: no role, a role that is not a number, a role without a row, a plugin
  // with a blank ID, and a plugin whose ID is not in the catalogue.
  const QString Kept = QStringLiteral("<Control><Name>a</Name></Control>"
                                      "<Control Role=\"x\"><Name>b</Name><Text><![CDATA[bee]]></Text></Control>"
                                      "<Control Role=\"4242\"><Name>c</Name></Control>"
                                      "<Control Role=\"20000\"><Name>d</Name><ID>  </ID></Control>"
                                      "<Control Role=\"20000\"><ID>nope</ID><Name>e</Name><Properties><Color>"
                                      "<![CDATA[red]]></Color></Properties></Control>");
  const auto Added = PasteText(Kept, nullptr, TPasteMode::Undo);
  ASSERT_EQ(Added.size(), 5);
  ASSERT_FALSE(Added.contains(nullptr));
  EXPECT_EQ(Holder.ControlNames().join(QLatin1Char(',')), QStringLiteral("a,b,c,d,e"));
  // The first three have no usable role, so there is no class to create and the raw control takes
  // them.
  for (int I = 0; I < 3; ++I)
    EXPECT_TRUE(dynamic_cast<TRawControl*>(Added[I])) << I;
  // The plugin role does have a class, so these two become plugin controls that hold on to their
  // element because no component was found. The static cast is reached just when the dynamic cast
  // before it succeeded.
  for (int I = 3; I < 5; ++I)
    EXPECT_TRUE(dynamic_cast<TPluginVisualControl*>(Added[I]) &&
                static_cast<TPluginVisualControl*>(Added[I])->HasKeptElement())
      << I;
  pugi::xml_document Out;
  Holder.SaveToXML(Out.append_child("View"));
  EXPECT_EQ(XmlText(Out.first_child().first_child()),
            XmlText(ParseXml(Doc, QStringLiteral("<Controls>") + Kept + QStringLiteral("</Controls>"))));

  // Brought back again, each is renamed, and written under its new name.
  const auto Again = PasteText(Kept, nullptr, TPasteMode::Undo);
  ASSERT_EQ(Again.size(), 5);
  QStringList Renamed;
  for (TControlBase* Control : Again) {
    Renamed.append(Control->Name());
    pugi::xml_document One;
    // Each control is written into a document of its own, so that the first child of the list is
    // the one being checked. The new name has to reach the kept element, which still held the old
    // one.
    Control->SaveToXML(One.append_child("Controls"));
    EXPECT_EQ(TXmlIO::ReadText(One.first_child().first_child(), "Name"), Control->Name());
  }
  // All five old names are taken. With no known class or component to name them after, plugins
  // included, they share the general word control and a single counter.
  EXPECT_EQ(Renamed.join(QLatin1Char(',')), QStringLiteral("control1,control2,control3,control4,control5"));
}

TEST_F(Paste, AKnownComponentTakesItsInsertNameWhenTheElementHasNone)
{
  TTestCatalogue Catalogue;
  const auto Chart = PasteText(
    QStringLiteral("<Control Role=\"20000\"><ID>%1</ID></Control><Control Role=\"20000\"><ID>%1</ID></Control>")
      .arg(Catalogue.ID(QStringLiteral("Chart"))));
  ASSERT_EQ(Chart.size(), 2);
  // A pasted component starts with the bare word and gets a number from the second one on, unlike
  // an inserted one, which starts at chart1.
  EXPECT_EQ(Chart[0]->Name(), QStringLiteral("chart"));
  EXPECT_EQ(Chart[1]->Name(), QStringLiteral("chart1"));
  EXPECT_EQ(Chart[0]->Height(), 20);
}

TEST_F(Paste, TheControlReadsTheRestOfItsElementButNotItsPlace)
{
  const auto Added = PasteText(QStringLiteral(
    "<Control Role=\"3001\"><Name>go</Name><Top>1</Top><Left>2</Left><Width>3</Width><Height>4</Height>"
    "<Classes>x</Classes><Languages><Language Code=\"es\"><text><![CDATA[\"Ir\"]]></text></Language></Languages>"
    "<Text><![CDATA[Go]]></Text><Kind>danger</Kind><ClickEvent><![CDATA[go();]]></ClickEvent></Control>"));
  // QList::value returns a null pointer when the list is empty, so the assertion below covers both
  // a failed paste and a control of another class.
  auto* Go = dynamic_cast<TPushButtonControl*>(Added.value(0));
  ASSERT_TRUE(Go);
  EXPECT_EQ(Go->Classes(), QStringLiteral("x"));
  EXPECT_EQ(Go->EventOnClick, QStringLiteral("go();"));
  EXPECT_EQ(Go->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QString()),
            QStringLiteral("\"Ir\""));
  // The element has Top 1 and Left 2, and QRect takes left before top, hence 2, 1, 3, 4.
  EXPECT_EQ(QRect(Go->Left(), Go->Top(), Go->Width(), Go->Height()), QRect(2, 1, 3, 4));
  // Its look was refreshed.
  EXPECT_EQ(Go->Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("danger")));
}

// ---- The insert factory ---------------------------------------------------------------------

class Insert : public ::testing::Test
{
protected:
  TTempHome Home;
  TStagedProgramFolder Program;
  TAppModule App;
  TViewControls Holder;
  TControlNames Names{[this] { return TControlCreation::NamesInUse(Holder, QStringLiteral("Main")); }};
  std::unique_ptr<TControlFactory> Factory = OwnFactory();
  // Filled in stages: SetUp provides the application and the message function, and the tests that
  // need a frame picker or a component ID set those themselves.
  TInsertContext Context;
  QStringList Messages;

  void SetUp() override
  {
    Context.App = &App;
    // Collects the messages in place of showing them, so a test can check both their text and that
    // none came.
    Context.ShowMessage = [this](const QString& Text) { Messages << Text; };
  }

  std::unique_ptr<TControlBase> New(qint32 ControlRole)
  {
    // The control returned belongs to the caller and is not on Holder. Its name is therefore not
    // among the names in use, and the generator's counter alone keeps the next one different.
    return TControlCreation::NewControl(ControlRole, ViewRect, Names, Context, *Factory);
  }
};

TEST_F(Insert, NewControlsGetANameAndTheirFirstValues)
{
  auto First = New(Role::Push);
  auto* Push = dynamic_cast<TPushButtonControl*>(First.get());
  ASSERT_TRUE(Push);
  EXPECT_EQ(Push->Name(), QStringLiteral("button1"));
  EXPECT_EQ(Push->Text(), QStringLiteral("button1"));
  EXPECT_EQ(Push->DisplayText(), QStringLiteral("button1"));
  // Numbers are not reused, also when the first control was never placed.
  EXPECT_EQ(New(Role::Push)->Name(), QStringLiteral("button2"));
  Holder.AddControl(std::move(First));
  // Puts the next number in the way: 1 and 2 have been handed out, 3 is now taken by this rename,
  // and so the generator moves on to 4.
  Holder.Controls(0)->SetName(QStringLiteral("button3"));
  EXPECT_EQ(New(Role::Push)->Name(), QStringLiteral("button4"));

  auto Dropdown = New(Role::Dropdown);
  EXPECT_EQ(static_cast<TDropdownControl*>(Dropdown.get())->Text(), QStringLiteral("dropdown1"));
  EXPECT_EQ(static_cast<TDropdownControl*>(Dropdown.get())->Items, QStringLiteral("[]"));

  auto Label = New(Role::Label);
  EXPECT_EQ(static_cast<TLabelControl*>(Label.get())->Text, QStringLiteral("label1"));

  auto Html = New(Role::Html);
  EXPECT_EQ(Html->DisplayText(), QStringLiteral("html1"));
  EXPECT_EQ(static_cast<THtmlControl*>(Html.get())->Html, QString());

  auto Image = New(Role::ImagePush);
  EXPECT_EQ(Image->Name(), QStringLiteral("imgpush1"));
  // The text shown is a single blank, so the picture button does not show its name as the other
  // new controls here do.
  EXPECT_EQ(Image->DisplayText(), QStringLiteral(" "));
  EXPECT_TRUE(Image->Look().PictureIsDefault); // drawn already
  EXPECT_FALSE(Image->Look().Picture.isNull());

  // Select and multi-select share one counter, text inputs another.
  EXPECT_EQ(New(Role::Select)->Name(), QStringLiteral("select1"));
  EXPECT_EQ(New(Role::MultiSelect)->Name(), QStringLiteral("select2"));
  EXPECT_EQ(New(Role::Text)->Name(), QStringLiteral("input1"));
  EXPECT_EQ(New(Role::Password)->Name(), QStringLiteral("input2"));

  // An unknown role gives null without a message to the user, which the empty list below confirms.
  EXPECT_EQ(New(4242), nullptr);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(Insert, AFrameControlShowsAFrameOfTheApp)
{
  EXPECT_EQ(New(Role::Frame), nullptr);
  // The message is compared word for word, so a change to its wording has to be made here too.
  EXPECT_EQ(Messages, QStringList{QStringLiteral(
                        "There is no frames in this app. You can create one from the Menu -> App -> New frame")});

  App.CreateNewView(true, false)->SetName(QStringLiteral("Header"));
  App.CreateNewView(true, false)->SetName(QStringLiteral("Footer"));
  QStringList Offered;
  // Captured by reference, so changing it later changes the picker's answer without setting a new
  // function.
  bool Choose = false;
  Context.PickFrame = [&](const QStringList& FrameNames, QString& FrameName) {
    Offered = FrameNames;
    EXPECT_EQ(FrameName, FrameNames.first()); // the first one is selected
    // The name goes both ways: it arrives preset to the first frame and leaves with the choice.
    // Picking the last one proves that the choice is used and not the preset.
    FrameName = FrameNames.last();
    return Choose;
  };
  // The picker has already written a name when it returns false, so the result has to be checked
  // before the name is used.
  EXPECT_EQ(New(Role::Frame), nullptr); // cancelled
  Choose = true;
  const auto Frame = New(Role::Frame);
  ASSERT_TRUE(dynamic_cast<TFrameControl*>(Frame.get()));
  EXPECT_EQ(Offered, (QStringList{QStringLiteral("Header"), QStringLiteral("Footer")}));
  EXPECT_EQ(static_cast<TFrameControl*>(Frame.get())->FrameView, QStringLiteral("Footer"));
  // Nothing was named while nothing was inserted.
  EXPECT_EQ(Frame->Name(), QStringLiteral("frame1"));
  EXPECT_EQ(Frame->DisplayText(), QStringLiteral("frame1"));
  // Still the one message from the call without frames: cancelling the picker adds none.
  EXPECT_EQ(Messages.size(), 1);
}

TEST_F(Insert, TextInputsStartWithAValueOfTheirKind)
{
  // A fixed moment makes the expected texts independent of the clock. The 41 seconds show that the
  // time is cut to minutes and not rounded: 09:05, not 09:06.
  const QDateTime Now(QDate(2026, 3, 7), QTime(9, 5, 41));
  struct TCase { qint32 Role; const char* Value; };
  for (const TCase& Case : {TCase{Role::Text, "input1"}, TCase{Role::Number, "0"}, TCase{Role::Password, "input1"},
                            TCase{Role::Search, "input1"}, TCase{Role::Email, "input1"}, TCase{Role::Color, "#ffffff"},
                            TCase{Role::Phone, ""}, TCase{Role::Date, "2026-03-07"}, TCase{Role::Time, "09:05"}})
    EXPECT_EQ(TControlCreation::InitialTextInputValue(Case.Role, QStringLiteral("input1"), Now),
              QLatin1String(Case.Value))
      << Case.Role;

  // Without a moment of its own the factory takes the present one.
  const QString Today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(TControlCreation::InitialTextInputValue(Role::Date, QString(), QDateTime::currentDateTime()), Today);
}

TEST_F(Insert, PluginControlsAreNamedAfterTheirComponent)
{
  TTestCatalogue Catalogue;
  // Without a component ID the result is null, whereas an ID that is set but unknown throws, as
  // the end of this test shows.
  EXPECT_EQ(New(Role::PluginVisual), nullptr); // no component chosen
  Context.CompID = Catalogue.ID(QStringLiteral("Chart"));
  EXPECT_EQ(New(Role::PluginVisual)->Name(), QStringLiteral("chart1"));
  // The first chart was destroyed at the end of its statement, yet its number stays used.
  EXPECT_EQ(New(Role::PluginVisual)->Name(), QStringLiteral("chart2"));
  Context.CompID = QStringLiteral("nope");
  EXPECT_THROW(New(Role::PluginVisual), Shared::ENotFoundError);
}

} // namespace OWN
} // namespace
