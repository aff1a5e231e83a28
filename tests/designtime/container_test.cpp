// The container: its element (new, every property changed, defaults), its
// children written as a tree, the plug-ins of its plug-in children recorded
// once, what it refuses to hold, and its inspector groups.
#include "controltesting.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/exceptions.h"
#include "support/temphome.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Checks the container's element in both directions, the tree of children it writes and the groups
// it fills in the inspectors. NewContainer() gives a named box whose bounds, 10, 20, 300 and 150,
// differ from the 200 by 200 used for a missing size, so a lost element shows up. The tree tests
// hand their controls to a TViewControls, which owns them from then on, and keep plain pointers
// only to look at them. The plug-in test adds an app module and a catalogue, because saving the
// controls has to leave a record in the app.
std::unique_ptr<TContainerControl> NewContainer(const QString& Name)
{
  auto Container = std::make_unique<TContainerControl>(ViewRect);
  Container->SetName(Name);
  Container->SetBounds(10, 20, 300, 150);
  return Container;
}

TEST(ContainerControl, NewContainerWritesItsBareElement)
{
  const auto Container = NewContainer(QStringLiteral("container1"));
  EXPECT_EQ(Container->Role(), 1001);
  // Properties still at their defaults are left out, but an empty Languages element is always
  // expected. Top is written before Left, although SetBounds takes the left edge first.
  EXPECT_EQ(SavedText(*Container).toStdString(), "<Control Role=\"1001\">\n"
                                                 "  <Name>container1</Name>\n"
                                                 "  <Top>20</Top>\n"
                                                 "  <Left>10</Left>\n"
                                                 "  <Width>300</Width>\n"
                                                 "  <Height>150</Height>\n"
                                                 "  <Languages />\n"
                                                 "</Control>\n");
  // A bordered, captionless box.
  EXPECT_TRUE(Container->Look().Caption.isEmpty());
  // The size is asserted before first() is called, since first() on an empty list is undefined.
  ASSERT_EQ(Container->Look().Bevels.size(), 1);
  EXPECT_EQ(Container->Look().Bevels.first().HighlightColor, 0x999999);
}

// One property is changed per round, on a new container, so a value that lands in the wrong
// property is seen as a change somewhere else.
TEST(ContainerControl, EveryPropertyChangedReadsBackEqual)
{
  struct TCase
  {
    // The name of a published property, or a dotted path into a style such as "NormalStyle.Color".
    const char* Path;
    QVariant Value;
  };
  // Many values are awkward to store: Left is negative, "]]>" would end a CDATA section early, "a
  // < b && c" holds characters that XML reserves, and the line end and the outer spaces of the
  // event codes must survive.
  const QList<TCase> Cases = {
    {"Name", QStringLiteral("box")},
    {"Top", 7},
    {"Left", -3},
    {"Width", 640},
    {"Height", 1},
    {"Hidden", true},
    {"Title", QStringLiteral("Say \"hi\" & <bye>")},
    {"Classes", QStringLiteral("row g-2")},
    {"EventOnClick", QStringLiteral("a();")},
    {"EventOnDblClick", QStringLiteral("b();\r\nc();")},
    {"EventOnMouseUp", QStringLiteral("  indented();  ")},
    {"EventOnMouseDown", QStringLiteral("if (a < b && c) {}")},
    {"EventOnMouseMove", QStringLiteral("x = ']]>';")},
    {"EventOnMouseEnter", QStringLiteral("e();")},
    {"EventOnMouseLeave", QStringLiteral("f();")},
    {"EventOnContextMenu", QStringLiteral("g();")},
    {"NormalStyle.Color", QStringLiteral("#112233")},
    {"NormalStyle.LineHeight", QStringLiteral("1.5")},
    {"HoverStyle.Cursor", QStringLiteral("pointer")},
    {"FocusStyle.BoxShadow", QStringLiteral("0 0 2px red")},
  };
  for (const TCase& Case : Cases) {
    const QString Path = QString::fromLatin1(Case.Path);
    const auto Container = NewContainer(QStringLiteral("container1"));
    // A path that does not resolve must stop the test here, or two untouched defaults would be
    // compared and found equal.
    ASSERT_TRUE(Container->SetPropValue(Path, Case.Value)) << Case.Path;
    const QByteArray Saved = SavedBytes(*Container);
    TContainerControl Read(ViewRect);
    LoadBytes(Read, Saved);
    // Both sides are compared as text, so a number and its string form count as equal whatever
    // type the QVariant holds.
    EXPECT_EQ(Read.GetPropValue(Path).toString().toStdString(), Case.Value.toString().toStdString())
      << Case.Path << "\n" << Saved.toStdString();
    // Nothing else moved.
    for (const TPropertyInfo* Info : Read.PublishedProperties())
      if (Info->Name.compare(Path, Qt::CaseInsensitive) != 0 && Info->Get) {
        // The changed property was checked above and is skipped here. For a dotted path no
        // published name matches, so with "NormalStyle.Color" every property that has a getter is
        // compared, NormalStyle itself included.
        EXPECT_EQ(Read.GetPropValue(Info->Name).toString().toStdString(),
                  Container->GetPropValue(Info->Name).toString().toStdString())
          << Case.Path << " / " << Info->Name.toStdString();
      }
  }

  // The lock lasts while the object lives: it is not part of the element.
  const auto Locked = NewContainer(QStringLiteral("container1"));
  Locked->SetLocked(true);
  EXPECT_FALSE(SavedText(*Locked).contains(QStringLiteral("Locked")));
}

// Unset items are left out of the element, so each optional one needs a value before the whole
// order can be seen.
TEST(ContainerControl, ElementOrderFollowsTheFormat)
{
  auto Container = NewContainer(QStringLiteral("c"));
  Container->SetHidden(true);
  Container->SetClasses(QStringLiteral("x"));
  Container->SetTitle(QStringLiteral("T"));
  Container->NormalStyle().Opacity = QStringLiteral("0.5");
  Container->HoverStyle().Opacity = QStringLiteral("0.6");
  Container->FocusStyle().Opacity = QStringLiteral("0.7");
  // Event.Member is a pointer to a member, so this loop fills every event in the class's table. An
  // event added to that table also needs its place in the expected list below.
  for (const auto& Event : TContainerControl::Events())
    (*Container).*Event.Member = QStringLiteral("go();");
  Container->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("\"T\""));
  pugi::xml_document Doc;
  pugi::xml_node Parent = Doc.append_child("Controls");
  Container->SaveToXML(Parent);
  QStringList Order;
  // SaveToXML appends the control's own element under Parent, so the names to compare are one
  // level further down.
  for (const pugi::xml_node& Child : Parent.first_child().children())
    Order.append(QString::fromUtf8(Child.name()));
  EXPECT_EQ(Order.join(QLatin1Char(',')).toStdString(),
            "Name,Top,Left,Width,Height,Hidden,Classes,Title,NormalStyle,HoverStyle,FocusStyle,ClickEvent,"
            "DblClickEvent,MouseUpEvent,MouseDownEvent,MouseMoveEvent,MouseEnterEvent,MouseLeaveEvent,"
            "ContextMenuEvent,Languages");
}

TEST(ContainerControl, MissingSizeReadsAs200By200WithName)
{
  pugi::xml_document Doc;
  TContainerControl Container(ViewRect);
  // Locked before loading, so that a load which reset the lock would be noticed.
  Container.SetLocked(true);
  Container.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control Role=\"1001\"><Name>c</Name></Control>")), true);
  // The arguments are left, top, width and height. The height of 200 is the container's own
  // default; the plain visual control in controlbase_test.cpp reads a missing height as 50.
  EXPECT_EQ(QRect(Container.Left(), Container.Top(), Container.Width(), Container.Height()), QRect(10, 10, 200, 200));
  EXPECT_TRUE(Container.Locked()) << "loading does not touch the lock";
}

TEST(ContainerControl, TitleIsItsOneTranslatableText)
{
  TContainerControl Container(ViewRect);
  Container.SetTitle(QStringLiteral("Say \"hi\" it's"));
  EXPECT_EQ(Container.TranslatableProps(), QStringList{QStringLiteral("title")});
  // The text is given as a quoted script string: both kinds of quote inside it become \x22 and
  // \x27, and the outer quotes belong to the value. Translations are stored in the same quoted
  // form.
  EXPECT_EQ(Container.GetTranslatablePropValue(QStringLiteral("title")).toStdString(),
            "\"Say \\x22hi\\x22 it\\x27s\"");
  // The key is matched by case: "title" is known, while the property's own name "Title" gives
  // nothing.
  EXPECT_TRUE(Container.GetTranslatablePropValue(QStringLiteral("Title")).isEmpty());

  // Translations read back hold the key "title" only.
  Container.SetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("\"Hola\""));
  pugi::xml_document Doc;
  TContainerControl Read(ViewRect);
  Read.LoadFromXML(ParseXml(Doc, SavedText(Container)), true);
  EXPECT_EQ(Read.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QString()).toStdString(),
            "\"Hola\"");
}

TEST(ContainerControl, ChildrenAreWrittenAsATreeInChildOrder)
{
  TViewControls Holder;
  // The holder takes ownership and answers with a base pointer. The cast is valid because the
  // object handed in is a TContainerControl.
  auto* Outer = static_cast<TContainerControl*>(Holder.AddControl(NewContainer(QStringLiteral("outer"))));
  for (const char* Name : {"button1", "button2"}) {
    auto Button = std::make_unique<TTestVisualControl>(ViewRect);
    Button->SetName(QString::fromLatin1(Name));
    Holder.AddControl(std::move(Button), Outer);
  }
  auto* Inner = static_cast<TContainerControl*>(Holder.AddControl(NewContainer(QStringLiteral("inner")), Outer));
  auto Label = std::make_unique<TTestVisualControl>(ViewRect);
  Label->SetName(QStringLiteral("label1"));
  TControlBase* LabelPtr = Holder.AddControl(std::move(Label), Inner);
  // An insertion at an index goes below the controls after it.
  auto Under = std::make_unique<TTestVisualControl>(ViewRect);
  Under->SetName(QStringLiteral("under"));
  // Index 0 puts the control in front of button1, and both the list of names and the written
  // element follow that order.
  Holder.AddControl(std::move(Under), Outer, 0);

  EXPECT_EQ(LabelPtr->Parent(), Inner);
  EXPECT_EQ(LabelPtr->Owner(), &Holder);
  // Each parent comes before its children: inner stands after its siblings, followed at once by
  // label1. With false the containers outer and inner drop out, while the controls inside them
  // stay.
  EXPECT_EQ(Holder.ControlNames().join(QLatin1Char(',')).toStdString(), "outer,under,button1,button2,inner,label1");
  EXPECT_EQ(Holder.ControlNames(false).join(QLatin1Char(',')).toStdString(), "under,button1,button2,label1");
  EXPECT_EQ(Holder.GetControlByName(QStringLiteral("label1")), LabelPtr);
  EXPECT_EQ(Holder.GetControlByName(QStringLiteral("Label1")), nullptr);

  pugi::xml_document Doc;
  const pugi::xml_node Controls = Holder.SaveToXML(Doc.append_child("View"));
  const pugi::xml_node OuterElement = Controls.child("Control");
  QStringList Children;
  // Only direct children are collected, so label1 is not among them; it is written in the Controls
  // element of inner.
  for (const pugi::xml_node& Child : OuterElement.child("Controls").children("Control"))
    Children.append(TXmlIO::ReadText(Child, "Name"));
  EXPECT_EQ(Children.join(QLatin1Char(',')).toStdString(), "under,button1,button2,inner");
  const pugi::xml_node InnerElement = OuterElement.child("Controls").last_child();
  EXPECT_EQ(TXmlIO::ReadText(InnerElement.child("Controls").child("Control"), "Name").toStdString(), "label1");
  EXPECT_EQ(OuterElement.last_child().name(), std::string("Controls")) << "Controls comes after Languages";

  // Removing the container frees what it holds.
  EXPECT_TRUE(Holder.RemoveControl(Outer));
  // All six controls go with Outer, those inside inner too. Outer, Inner and LabelPtr point at
  // freed objects from here on.
  EXPECT_EQ(Holder.AllControls().size(), 0);
}

TEST(ContainerControl, RefusesComponentsThatItWouldNotWrite)
{
  TViewControls Holder;
  auto* Container = static_cast<TContainerControl*>(Holder.AddControl(NewContainer(QStringLiteral("c"))));
  EXPECT_THROW(Holder.AddControl(std::make_unique<TTestNonVisualControl>(ViewRect), Container),
               Shared::EArgumentError);
  // The refusal leaves the container as it was. The same kind of component is accepted at the top
  // level of the holder.
  EXPECT_EQ(Container->ControlCount(), 0);
  EXPECT_NO_THROW(Holder.AddControl(std::make_unique<TTestNonVisualControl>(ViewRect)));
}

TEST(ContainerControl, FillsRuntimeBeforeDesigntimeAndItsStyleCategories)
{
  TContainerControl Container(ViewRect);
  TRecordingPropsInspector Inspector;
  Container.FillPropsInspectors(Inspector);
  ASSERT_EQ(Inspector.Categories.size(), 2);
  EXPECT_EQ(Inspector.Categories[0].first.toStdString(), "Runtime");
  EXPECT_EQ(Inspector.Categories[0].second.join(QLatin1Char(',')).toStdString(), "Title,Classes,Hidden,Name");
  EXPECT_EQ(Inspector.Categories[1].first.toStdString(), "Designtime");
  EXPECT_EQ(Inspector.Categories[1].second.join(QLatin1Char(',')).toStdString(), "Top,Left,Width,Height,Locked");
  // Every name the groups show is published.
  for (const auto& Category : Inspector.Categories)
    for (const QString& Name : Category.second)
      EXPECT_NE(Container.FindProperty(Name), nullptr) << Name.toStdString();

  TRecordingStyleInspectors Styles;
  Container.FillStyleInspectors(Styles);
  // Three states with eight categories each: entries 0 to 7 are normal, 8 to 15 hover and 16 to 23
  // focus. The indexes below rest on this layout.
  ASSERT_EQ(Styles.Entries.size(), 24);
  EXPECT_EQ(Styles.Entries[0].State, TStyleState::Normal);
  // The address is compared, because an inspector has to edit the container's own style and not a
  // copy.
  EXPECT_EQ(Styles.Entries[0].Style, &Container.NormalStyle());
  EXPECT_EQ(Styles.Entries[8].State, TStyleState::Hover);
  EXPECT_EQ(Styles.Entries[16].Style, &Container.FocusStyle());
  EXPECT_EQ(Styles.Entries[7].Category.toStdString(), "Layout");
  EXPECT_EQ(Styles.Entries[7].Props.last().toStdString(), "LineHeight");
  for (const auto& Entry : Styles.Entries)
    for (const QString& Name : Entry.Props)
      EXPECT_GE(TControlStyle::IndexOfProperty(Name), 0) << Name.toStdString();
}

// Members are destroyed in reverse order, so Holder, which is given a pointer to App, goes before
// App does.
class ContainerPlugins : public ::testing::Test
{
protected:
  TTempHome Home;
  TStagedProgramFolder Program;
  TTestCatalogue Catalogue;
  TAppModule App;
  TViewControls Holder;
};

TEST_F(ContainerPlugins, PluginsOfPluginChildrenAreRecordedOnce)
{
  // This link leads from the controls to App; the list of plug-ins checked at the end is App's.
  Holder.AppModuleRef = &App;
  auto* Container = static_cast<TContainerControl*>(Holder.AddControl(NewContainer(QStringLiteral("c"))));
  auto* Inner = static_cast<TContainerControl*>(Holder.AddControl(NewContainer(QStringLiteral("d")), Container));
  const QString ChartID = Catalogue.ID(QStringLiteral("Chart"));
  ASSERT_FALSE(ChartID.isEmpty());
  Holder.AddControl(std::make_unique<TPluginVisualControl>(ViewRect, ChartID), Container);
  Holder.AddControl(std::make_unique<TPluginVisualControl>(ViewRect, ChartID), Inner);
  pugi::xml_document Doc;
  Holder.SaveToXML(Doc.append_child("View"));
  Holder.SaveToXML(Doc.append_child("View"));
  // One plug-in is used by two controls at different depths and saved twice, yet it is listed
  // once. The list holds the ID of the plug-in, which is looked up through PluginRef, and not the
  // component's ChartID.
  EXPECT_EQ(App.IncludedAppPlugins, QStringList{Catalogue.Component(QStringLiteral("Chart"))->PluginRef->ID});
}

} // namespace OWN
} // namespace
