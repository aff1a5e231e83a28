// The one introspection of published properties: the walk of a class from
// the most-derived class up against the published order of each base, the
// by-name access (texts, Booleans, integers, value lists, styles) and the
// inspector groups built from it.
#include "controltesting.h"
#include "designtime/controls/containercontrol.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// "Name:Type:Category" for every published property, in walk order.
QStringList Walk(const TPublishedObject& Object)
{
  // The category may be empty, as it is for events and styles. Such a line ends in a bare colon,
  // for example "EventOnClick:TEventCode:".
  QStringList Lines;
  for (const TPropertyInfo* Info : Object.PublishedProperties())
    Lines.append(Info->Name + QLatin1Char(':') + Info->TypeName + QLatin1Char(':') + Info->Category);
  return Lines;
}

// One property per line in a standard string, so that a failed comparison prints as readable text
// and shows the line that differs.
std::string Joined(const QStringList& Lines)
{
  return Lines.join(QLatin1Char('\n')).toStdString();
}

// The root class comes last in each walk tested here, so the expected texts end with this block.
// It has no final line break because Joined puts breaks only between lines, while the blocks
// before it must end with one.
const char* const RootWalk = "Name:TComponentName:Runtime\n"
                             "Top:Integer:Designtime\n"
                             "Left:Integer:Designtime\n"
                             "Width:Integer:Designtime\n"
                             "Height:Integer:Designtime";

// Three levels are checked in one list: the test control's own properties, those of the visual
// base and those of the root. A property moved within its class changes the walk and fails here.
TEST(Introspection, AVisualControlTypeListsItsOwnThenTheVisualBaseThenTheRoot)
{
  TTestVisualControl Control(ViewRect);
  // The first part is made a standard string because two plain character pointers cannot be added.
  EXPECT_EQ(Joined(Walk(Control)), std::string("EventOnClick:TEventCode:\n"
                                               "Text:TTranslatableProperty:Runtime\n"
                                               "Kind:TBootstrapKindProperty:Runtime\n"
                                               "Pilled:Boolean:Runtime\n"
                                               "TabIndex:Integer:Runtime\n"
                                               // the published order of the visual base
                                               "Locked:Boolean:Designtime\n"
                                               "Hidden:Boolean:Runtime\n"
                                               "Disabled:Boolean:Runtime\n"
                                               "Classes:TStringProperty:Runtime\n"
                                               "NormalStyle:TControlStyle:\n"
                                               "HoverStyle:TControlStyle:\n"
                                               "FocusStyle:TControlStyle:\n"
                                               "Languages:TAppLanguages:\n") +
                                   RootWalk);
  // The property is published as Kind but found as "kind", so the lookup ignores letter case.
  EXPECT_EQ(Control.FindProperty(QStringLiteral("kind"))->Kind, TPropertyKind::ValueList);
  // The class information follows the C++ bases: the visual base is among the ancestors, its
  // non-visual counterpart is not.
  EXPECT_TRUE(Control.ClassInfo().InheritsFrom(TVisualControl::StaticClassInfo()));
  EXPECT_FALSE(Control.ClassInfo().InheritsFrom(TNonVisualControl::StaticClassInfo()));
}

TEST(Introspection, TheContainerListsItsEventsFirst)
{
  TContainerControl Container(ViewRect);
  // Compared with the control above, Hidden comes before Locked here, Title is added, and Disabled
  // and Languages are absent. The three styles and the root block close both lists.
  EXPECT_EQ(Joined(Walk(Container)), std::string("EventOnClick:TEventCode:\n"
                                                 "EventOnDblClick:TEventCode:\n"
                                                 "EventOnMouseUp:TEventCode:\n"
                                                 "EventOnMouseDown:TEventCode:\n"
                                                 "EventOnMouseMove:TEventCode:\n"
                                                 "EventOnMouseEnter:TEventCode:\n"
                                                 "EventOnMouseLeave:TEventCode:\n"
                                                 "EventOnContextMenu:TEventCode:\n"
                                                 "Hidden:Boolean:Runtime\n"
                                                 "Locked:Boolean:Designtime\n"
                                                 "Title:TTranslatableProperty:Runtime\n"
                                                 "Classes:TStringProperty:Runtime\n"
                                                 "NormalStyle:TControlStyle:\n"
                                                 "HoverStyle:TControlStyle:\n"
                                                 "FocusStyle:TControlStyle:\n") +
                                       RootWalk);
}

TEST(Introspection, NonVisualAndPluginClasses)
{
  TTestNonVisualControl Component(ViewRect);
  // A non-visual control has no Hidden, Classes or styles: after its own properties come only
  // Locked and the root block.
  EXPECT_EQ(Joined(Walk(Component)), std::string("EventOnTimer:TEventCode:\n"
                                                 "Url:TStringProperty:Runtime\n"
                                                 "Locked:Boolean:Designtime\n") +
                                       RootWalk);
  // Plug-in controls publish no values of their own: the grid shows them.
  TPluginVisualControl Plugin(ViewRect);
  // Not even Locked is published by the visual plug-in class. Its three styles lead straight to
  // the root block.
  EXPECT_EQ(Joined(Walk(Plugin)), std::string("NormalStyle:TControlStyle:\n"
                                              "HoverStyle:TControlStyle:\n"
                                              "FocusStyle:TControlStyle:\n") +
                                    RootWalk);
  TPluginNonVisualControl NonVisualPlugin(ViewRect);
  // The non-visual plug-in class adds nothing, so its walk is the root block alone.
  EXPECT_EQ(Joined(Walk(NonVisualPlugin)), std::string(RootWalk));
}

TEST(Introspection, ByNameAccessConvertsAndRefuses)
{
  TTestVisualControl Control(ViewRect);
  int Changes = 0;
  // Only the value list reports to this counter. The other properties set below leave it alone.
  Control.Kind().OnSelectedChange = [&Changes](TStringsProperty*) { ++Changes; };

  // The rows run in order on the same control, so each one starts from what the earlier rows left
  // behind. That is how a refused value shows that it changed nothing.
  struct TCase
  {
    const char* Path;
    QVariant Value;
    bool Accepted;
    const char* ReadBack; // toString of the value afterwards
  };
  // "maybe" is refused and Pilled keeps the false of the row before, just as "twelve" leaves
  // TabIndex at 12. A value list takes even a text it does not offer. Names match in any letter
  // case, also after the dot that leads into a style.
  for (const TCase& Case : {
         TCase{"text", QStringLiteral("Hello"), true, "Hello"},
         TCase{"Pilled", QStringLiteral("1"), true, "true"},
         TCase{"Pilled", QStringLiteral("false"), true, "false"},
         TCase{"Pilled", QStringLiteral("maybe"), false, "false"},
         TCase{"TabIndex", QStringLiteral("12"), true, "12"},
         TCase{"TabIndex", QStringLiteral("twelve"), false, "12"},
         TCase{"Kind", QStringLiteral("danger"), true, "danger"},
         TCase{"Kind", QStringLiteral("not-offered"), true, "not-offered"},
         TCase{"NormalStyle.backgroundcolor", QStringLiteral("#abcdef"), true, "#abcdef"},
         TCase{"HoverStyle.Cursor", QStringLiteral("wait"), true, "wait"},
         TCase{"NormalStyle.NoSuch", QStringLiteral("x"), false, ""},
         TCase{"Languages", QStringLiteral("x"), false, ""},
         TCase{"NoSuchProperty", QStringLiteral("x"), false, ""},
         TCase{"Width", 320, true, "320"},
       }) {
    EXPECT_EQ(Control.SetPropValue(QString::fromLatin1(Case.Path), Case.Value), Case.Accepted) << Case.Path;
    // The value is read back after refusals too. For an unknown name, an unknown style member or
    // Languages, the result reads as an empty text.
    EXPECT_EQ(Control.GetPropValue(QString::fromLatin1(Case.Path)).toString().toStdString(), Case.ReadBack)
      << Case.Path;
  }
  // "danger" and "not-offered" each count once, which makes two: a value outside the list fires
  // the event as well.
  EXPECT_EQ(Changes, 2) << "the value list's change event fires through the by-name setter";
  // The typed members have to show the same values, which proves that access by name works on the
  // control itself and not on a copy.
  EXPECT_EQ(Control.Text().toStdString(), "Hello");
  EXPECT_EQ(Control.NormalStyle().BackgroundColor.toStdString(), "#abcdef");
  EXPECT_EQ(Control.HoverStyle().Cursor.Value().toStdString(), "wait");
  // A whole style reads as its CSS text.
  EXPECT_EQ(Control.GetPropValue(QStringLiteral("NormalStyle")).toString().toStdString(),
            "background-color: #abcdef; ");
  // Languages does appear in the walk, yet by-name access denies it, in line with the refused row
  // above.
  EXPECT_FALSE(Control.HasProp(QStringLiteral("Languages")));
  // A style member exists by name even while it has no value.
  EXPECT_TRUE(Control.HasProp(QStringLiteral("FocusStyle.ZIndex")));
}

TEST(Introspection, TheRuntimeGroupIsBuiltFromTheCategories)
{
  TTestVisualControl Control(ViewRect);
  TRecordingPropsInspector Inspector;
  Control.FillPropsInspectors(Inspector);
  // The fatal check comes first because both entries are read by index below.
  ASSERT_EQ(Inspector.Categories.size(), 2);
  EXPECT_EQ(Inspector.Categories[0].first.toStdString(), "Designtime");
  // Locked stands last here, although the walk meets it before the root properties. Name is
  // missing because its category is Runtime.
  EXPECT_EQ(Inspector.Categories[0].second.join(QLatin1Char(',')).toStdString(), "Top,Left,Width,Height,Locked");
  EXPECT_EQ(Inspector.Categories[1].first.toStdString(), "Runtime");
  // This group keeps the order of the walk, so Name from the root class ends it. Events, styles
  // and Languages have no category and appear in neither group.
  EXPECT_EQ(Inspector.Categories[1].second.join(QLatin1Char(',')).toStdString(),
            "Text,Kind,Pilled,TabIndex,Hidden,Disabled,Classes,Name");
}

} // namespace OWN
} // namespace
