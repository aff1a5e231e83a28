// The checkbox, the switch and the radio button: their elements (Text
// always written), reading back every property, the radio button's value
// and group, their translations, inspectors and box.
#include "controlunits.h"
#include "designtime/controls/checkcontrols.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// A control as the designer adds it: named, then its Text set to the name.
template <class C>
std::unique_ptr<C> Added(const QString& Name)
{
  auto Control = Placed<C>(Name);
  // Assigned after the name and equal to it, so the expected elements of a new control repeat the
  // name as Text.
  Control->Text = Name;
  return Control;
}

TEST(CheckControls, ElementsAreWrittenInTheirOrder)
{
  // Each case gives the elements of the class itself, as exact text with indentation; name, place
  // and languages are not repeated in them.
  ExpectOwnElements({
    {"new checkbox", [] { return Added<TCheckboxInputControl>(QStringLiteral("checkbox1")); },
     "  <Text>checkbox1</Text>\n"},
    {"new switch", [] { return Added<TSwitchInputControl>(QStringLiteral("switch1")); }, "  <Text>switch1</Text>\n"},
    {"new radio button: its group is written", [] { return Added<TRadioInputControl>(QStringLiteral("radio1")); },
     "  <Text>radio1</Text>\n  <Group>radioGroup</Group>\n"},
    {"an emptied text is written empty", [] {
       auto C = Added<TCheckboxInputControl>(QStringLiteral("c"));
       // The empty element has to be there: a missing Text reads as the control's name, so leaving
       // it out would bring the name back as the caption.
       C->Text.clear();
       return C;
     },
     "  <Text />\n"},
    {"checkbox: every element", [] {
       // The properties are set in another order than the expected text lists them, so the order
       // comes from the writing and not from the assignments.
       auto C = Added<TCheckboxInputControl>(QStringLiteral("c"));
       C->Kind().SetValue(QStringLiteral("none"));
       C->Title = QStringLiteral("Agree");
       // A checked box is written as 1, although reading accepts "true" as well.
       C->Value = true;
       C->TabIndex = 5;
       C->EventOnContextMenu = QStringLiteral("m();");
       C->EventOnChange = QStringLiteral("c();");
       C->EventOnFocus = QStringLiteral("f();");
       C->EventOnBlur = QStringLiteral("b();");
       return C;
     },
     "  <Text>c</Text>\n  <TabIndex>5</TabIndex>\n  <Value>1</Value>\n  <Title>Agree</Title>\n  <Kind>none</Kind>\n"
     "  <ChangeEvent>\n    <![CDATA[c();]]>\n  </ChangeEvent>\n  <BlurEvent>\n    <![CDATA[b();]]>\n  </BlurEvent>\n"
     "  <FocusEvent>\n    <![CDATA[f();]]>\n  </FocusEvent>\n"
     "  <ContextMenuEvent>\n    <![CDATA[m();]]>\n  </ContextMenuEvent>\n"},
    {"radio button: value, emptied group, title", [] {
       auto C = Added<TRadioInputControl>(QStringLiteral("r"));
       // The radio button's value is text, so "0" is a value like others and is written, not
       // dropped as a zero.
       C->Value = QStringLiteral("0");
       C->Group.clear();
       C->Title = QStringLiteral("Zero");
       // This is the default kind, so the expected text has no Kind element.
       C->Kind().SetValue(QStringLiteral("primary"));
       return C;
     },
     "  <Text>r</Text>\n  <Value>0</Value>\n  <Title>Zero</Title>\n"},
  });
}

TEST(CheckControls, EveryPropertyChangedReadsBackEqual)
{
  {
    SCOPED_TRACE("checkbox");
    // The control is held by a temporary pointer that lives until the helper has returned.
    ExpectEveryPropertyReadsBack(*Added<TCheckboxInputControl>(QStringLiteral("checkbox1")));
  }
  {
    SCOPED_TRACE("switch");
    ExpectEveryPropertyReadsBack(*Added<TSwitchInputControl>(QStringLiteral("switch1")));
  }
  {
    SCOPED_TRACE("radio button");
    ExpectEveryPropertyReadsBack(*Added<TRadioInputControl>(QStringLiteral("radio1")));
  }
}

TEST(CheckControls, ElementsAreReadByTheTextRules)
{
  // One element is read into both a checkbox and a radio button. Value is a boolean for the first
  // and text for the second, so it has two expected results; Group concerns the radio button
  // alone.
  struct TCase
  {
    const char* Element;
    const char* Text;
    bool CheckboxValue;
    const char* RadioValue;
    const char* Group;
  };
  // A missing element and an empty one differ: without Text the caption is "named", with an empty
  // Text it is empty. Likewise a missing Group gives radioGroup and an empty one gives none. The
  // value " on " is trimmed to "on" for the radio button and is not true for the checkbox.
  const QList<TCase> Cases = {
    // No "Text": the control's name.
    {"", "named", false, "", "radioGroup"},
    {"<Text></Text><Group></Group>", "", false, "", ""},
    {"<Text>  Yes  </Text><Value>true</Value><Group> g1 </Group>", "Yes", true, "true", "g1"},
    {"<Value>false</Value>", "named", false, "false", "radioGroup"},
    {"<Value> on </Value>", "named", false, "on", "radioGroup"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Element);
    // The role number is the same for both controls read from it; the class of the object decides
    // how the element is understood, not the number.
    const QString Element = QStringLiteral("<Control Role=\"5005\"><Name>named</Name>") +
                            QLatin1String(Case.Element) + QStringLiteral("</Control>");
    TCheckboxInputControl Checkbox(UnitViewRect);
    LoadText(Checkbox, Element);
    EXPECT_EQ(Checkbox.Text, QLatin1String(Case.Text));
    EXPECT_EQ(Checkbox.Value, Case.CheckboxValue);
    TRadioInputControl Radio(UnitViewRect);
    LoadText(Radio, Element);
    EXPECT_EQ(Radio.Text, QLatin1String(Case.Text));
    EXPECT_EQ(Radio.Value, QLatin1String(Case.RadioValue));
    EXPECT_EQ(Radio.Group, QLatin1String(Case.Group));
  }

  // A paste reads without the name: a missing "Text" takes the name the
  // designer gave the control.
  TSwitchInputControl Pasted(UnitViewRect);
  // The name has to be set before loading, because that is when a missing Text is filled in. The
  // result is switch4, and the switch1 of the element is passed over.
  Pasted.SetName(QStringLiteral("switch4"));
  LoadText(Pasted, QStringLiteral("<Control Role=\"5006\"><Name>switch1</Name></Control>"), false);
  EXPECT_EQ(Pasted.Text, QStringLiteral("switch4"));
}

TEST(CheckControls, InterfaceInspectorsTranslationsAndBox)
{
  // The part the three classes share: eleven events with the change event first, then Text and
  // TabIndex.
  const QStringList Head = Split(
    "EventOnChange:TEventCode,EventOnFocus:TEventCode,EventOnBlur:TEventCode,EventOnClick:TEventCode,"
    "EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,"
    "EventOnMouseEnter:TEventCode,EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode,Text:TStringProperty,"
    "TabIndex:Integer");
  // The checkbox and the switch publish the same list. The radio button differs in the type of
  // Value and has Group before Kind.
  const QStringList Checked = Head + Split("Value:Boolean,Title:TStringProperty,Kind:TBootstrapKindProperty");
  EXPECT_EQ(OwnProperties(TCheckboxInputControl::StaticClassInfo()), Checked);
  EXPECT_EQ(OwnProperties(TSwitchInputControl::StaticClassInfo()), Checked);
  EXPECT_EQ(OwnProperties(TRadioInputControl::StaticClassInfo()),
            Head + Split("Value:TStringProperty,Title:TStringProperty,Group:TStringProperty,"
                         "Kind:TBootstrapKindProperty"));
  // Three control types, not one kind of another.
  TSwitchInputControl Switch(UnitViewRect);
  // The cast goes through the common base so that the question is put to the object at run time;
  // null means the switch does not derive from the checkbox.
  EXPECT_FALSE(dynamic_cast<TCheckboxInputControl*>(static_cast<TVisualControl*>(&Switch)));
  EXPECT_EQ(Switch.Role(), Role::Switch);

  TCheckboxInputControl Checkbox(UnitViewRect);
  TRadioInputControl Radio(UnitViewRect);
  // Title is published but not among these names for the checkbox and the switch; the radio button
  // shows it last.
  EXPECT_EQ(RuntimeGroup(Checkbox), Split("Name,TabIndex,Value,Text,Kind,Classes,Hidden,Disabled"));
  EXPECT_EQ(RuntimeGroup(Switch), Split("Name,TabIndex,Value,Text,Kind,Classes,Hidden,Disabled"));
  EXPECT_EQ(RuntimeGroup(Radio), Split("Name,TabIndex,Value,Group,Text,Kind,Classes,Hidden,Disabled,Title"));
  EXPECT_EQ(GroupNames(StyleGroups(Radio)), Split("Animation,Color,Interface,Font,Border,Box,Layout"));

  Checkbox.Text = QStringLiteral("I \"agree\"");
  EXPECT_EQ(Checkbox.TranslatableProps(), (QStringList{QStringLiteral("text"), QStringLiteral("title")}));
  EXPECT_EQ(Checkbox.GetTranslatablePropValue(QStringLiteral("text")).toStdString(), "\"I \\x22agree\\x22\"");
  EXPECT_EQ(Checkbox.GetTranslatablePropValue(QStringLiteral("Text")), QString());
  // The keys are given as title, text, value, while the check below expects them in alphabetical
  // order.
  LoadText(Radio, QStringLiteral("<Control Role=\"5008\"><Languages><Language Code=\"es\"><title>"
                                 "<![CDATA[\"T\"]]></title><text><![CDATA[\"Uno\"]]></text><value>"
                                 "<![CDATA[\"v\"]]></value></Language></Languages></Control>"));
  // Guards the index in the next check, which takes the first language.
  ASSERT_EQ(Radio.Languages().Count(), 1);
  // "value" is no key of the class: kept as read, for the next save.
  EXPECT_EQ(Radio.Languages()[0]->Resources.keys(),
            (QStringList{QStringLiteral("text"), QStringLiteral("title"), QStringLiteral("value")}));

  // The caption is Text; Kind, Value and Title do not show.
  EXPECT_EQ(Checkbox.Look().FontSize, 11);
  EXPECT_EQ(Checkbox.Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Checkbox));
  // Attached after the text was set, so that only the kind and the value could add to the count.
  int Redraws = 0;
  Checkbox.OnLookChange = [&](TControlBase*) { ++Redraws; };
  Checkbox.Kind().SetValue(QStringLiteral("danger"));
  Checkbox.Value = true;
  EXPECT_EQ(Redraws, 0);
  // Remembered before drawing again with the kind "danger": the same colour afterwards shows that
  // the face does not depend on the kind, even on a full redraw.
  const Shared::TColor Face = Checkbox.Look().FaceFromColor;
  Checkbox.RenderHtml();
  EXPECT_EQ(Checkbox.Look().Caption, QStringLiteral("I \"agree\""));
  EXPECT_EQ(Checkbox.Look().FaceFromColor, Face);
}

} // namespace OWN
} // namespace
