// The progress bar: its elements (Booleans whose default is true written as
// "0"), reading back every property, the box painted by Kind and showing
// the name, its inspectors and translations.
#include "controlunits.h"
#include "designtime/controls/progresscontrol.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

std::unique_ptr<TProgressControl> Progress()
{
  auto Control = std::make_unique<TProgressControl>(UnitViewRect);
  NameAndPlace(*Control, QStringLiteral("progress1"));
  return Control;
}

TEST(ProgressControl, WritesOnlyWhatDiffersFromTheDefaults)
{
  auto Control = Progress();
  EXPECT_EQ(OwnElements(*Control), QString());
  TProgressControl Copy(UnitViewRect);
  LoadBytes(Copy, SavedBytes(*Control));
  EXPECT_EQ(Snapshot(Copy), Snapshot(*Control));
  EXPECT_TRUE(Copy.Striped);
  EXPECT_TRUE(Copy.Animated);
  EXPECT_EQ(Copy.Value(), 50);

  // As the designer adds one: Caption is the name.
  Control->Caption = Control->Name();
  EXPECT_EQ(OwnElements(*Control).toStdString(), "  <Caption>progress1</Caption>\n");

  Control->EventOnMouseDown = QStringLiteral("d();");
  Control->EventOnClick = QStringLiteral("c();");
  Control->Title = QStringLiteral("Done");
  Control->SetValue(0);
  Control->Animated = false;
  Control->Striped = false;
  Control->Kind().SetValue(QStringLiteral("success"));
  EXPECT_EQ(OwnElements(*Control).toStdString(),
            "  <Kind>success</Kind>\n  <Striped>0</Striped>\n  <Animated>0</Animated>\n  <Value>0</Value>\n"
            "  <Title>Done</Title>\n  <Caption>progress1</Caption>\n  <ClickEvent>\n    <![CDATA[c();]]>\n"
            "  </ClickEvent>\n  <MouseDownEvent>\n    <![CDATA[d();]]>\n  </MouseDownEvent>\n");

  // Out of range values are kept.
  for (const qint32 Value : {-7, 0, 250}) {
    Control->SetValue(Value);
    LoadBytes(Copy, SavedBytes(*Control));
    EXPECT_EQ(Copy.Value(), Value);
  }
}

TEST(ProgressControl, EveryPropertyChangedReadsBackEqual)
{
  auto Control = Progress();
  TProgressControl Copy(UnitViewRect);
  ExpectEveryPropertyReadsBack(*Control, Copy);
}

TEST(ProgressControl, TheBoxShowsTheNameInTheKindsColours)
{
  auto Control = Progress();
  Control->RenderHtml();
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("progress1"));
  EXPECT_EQ(Control->Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("primary")));
  EXPECT_EQ(Control->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Progress));
  EXPECT_EQ(Control->Look().FontSize, 10);

  int Redraws = 0;
  Control->OnLookChange = [&](TControlBase*) { ++Redraws; };
  Control->SetValue(50); // the same value: nothing
  Control->Caption = QStringLiteral("Loading");
  Control->Striped = false;
  EXPECT_EQ(Redraws, 0);
  Control->Kind().SetValue(QStringLiteral("danger"));
  EXPECT_EQ(Redraws, 1);
  EXPECT_EQ(Control->Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("danger")));
  EXPECT_EQ(Control->Look().FaceToColor, Control->Look().FaceFromColor);
  EXPECT_EQ(Control->Look().FontColor, Shared::TControlTypes::KindToFgColor(QStringLiteral("danger")));
  Control->SetValue(80);
  EXPECT_EQ(Redraws, 2);
  // The caption is the name, not the Caption property.
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("progress1"));
  Control->SetName(QStringLiteral("upload"));
  Control->RenderHtml();
  EXPECT_EQ(Control->Look().Caption, QStringLiteral("upload"));
  // A word outside the kinds is kept and gets the colours of unknown words.
  Control->Kind().SetValue(QStringLiteral("Primary"));
  EXPECT_EQ(Control->Look().FaceFromColor, Shared::TControlTypes::KindToBgColor(QStringLiteral("Primary")));
}

TEST(ProgressControl, InterfaceInspectorsAndTranslations)
{
  EXPECT_EQ(OwnProperties(TProgressControl::StaticClassInfo()),
            Split("EventOnClick:TEventCode,EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,"
                  "EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,"
                  "EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode,Striped:Boolean,Animated:Boolean,"
                  "Value:Integer,Caption:TStringProperty,Title:TStringProperty,Kind:TBootstrapKindProperty"));
  auto Control = Progress();
  EXPECT_EQ(RuntimeGroup(*Control), Split("Value,Name,Caption,Title,Classes,Hidden,Animated,Striped,Kind"));
  EXPECT_EQ(GroupNames(StyleGroups(*Control)), Split("Animation,Color,Interface,Font,Border,Box,Layout"));

  Control->Caption = QStringLiteral("50% \"done\"");
  EXPECT_EQ(Control->TranslatableProps(), (QStringList{QStringLiteral("caption"), QStringLiteral("title")}));
  EXPECT_EQ(Control->GetTranslatablePropValue(QStringLiteral("caption")).toStdString(), "\"50% \\x22done\\x22\"");
  EXPECT_EQ(Control->GetTranslatablePropValue(QStringLiteral("value")), QString());

  TProgressControl Read(UnitViewRect);
  LoadText(Read, QStringLiteral("<Control Role=\"1004\"><Striped>no</Striped><Value>1.5</Value><Languages>"
                                "<Language Code=\" \"><title><![CDATA[\"x\"]]></title></Language>"
                                "<Language Code=\"fr\"><title><![CDATA[\"Titre\"]]></title></Language>"
                                "</Languages></Control>"));
  EXPECT_TRUE(Read.Striped);
  EXPECT_EQ(Read.Value(), 50);
  ASSERT_EQ(Read.Languages().Count(), 1);
  // Only the key the element holds: a missing caption is not stored empty.
  EXPECT_EQ(Read.Languages()[0]->Resources.keys(), QStringList{QStringLiteral("title")});
}

} // namespace OWN
} // namespace
