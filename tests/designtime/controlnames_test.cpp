// Fresh control names: the search over the view's names (containers
// included, letter case ignored), counters that never go back, the shared
// counters, and the plug-in counter shared by all components.
#include "controltesting.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlnames.h"
#include "designtime/controls/viewcontrols.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Role = Vantaro::Shared::ControlRole;

// A view named "Main" with its controls in a holder, as a designer has it.
class ControlNames : public ::testing::Test
{
protected:
  // The list of names in use is handed over as a callback while Holder is still empty. Controls
  // added later in a test must still block a name, so the callback reads Holder when it is called
  // instead of keeping a copy made here.
  ControlNames()
      : Names([this] {
          QStringList List = {QStringLiteral("Main")};
          List += Holder.ControlNames();
          return List;
        })
  {
  }

  // Ownership moves into Holder, so the returned pointer is a borrowed one and dies with the
  // control. A null Parent puts the control directly on the view.
  TControlBase* Add(const QString& Name, TContainerControl* Parent = nullptr)
  {
    auto Control = std::make_unique<TTestVisualControl>(ViewRect);
    Control->SetName(Name);
    return Holder.AddControl(std::move(Control), Parent);
  }

  TViewControls Holder;
  // Declared after Holder because the callback reads Holder: members are destroyed in reverse
  // order, so Names is gone before the controls are.
  TControlNames Names;
};

TEST_F(ControlNames, CountsFromOneOnAnEmptyView)
{
  EXPECT_EQ(Names.GetNewPushButtonName().toStdString(), "button1");
  // Nothing was added to Holder between the two calls, so the step from 1 to 2 comes from the
  // counter and not from the search. Labels count separately and still start at 1.
  EXPECT_EQ(Names.GetNewPushButtonName().toStdString(), "button2");
  EXPECT_EQ(Names.GetNewLabelName().toStdString(), "label1");
}

TEST_F(ControlNames, SkipsNamesInUseAndNeverGoesBack)
{
  Add(QStringLiteral("button1"));
  TControlBase* Button3 = Add(QStringLiteral("button3"));
  // With 1 and 3 taken, the first call passes over 1 and gives 2. The next call finds 3 taken and
  // gives 4.
  EXPECT_EQ(Names.GetNewPushButtonName().toStdString(), "button2");
  EXPECT_EQ(Names.GetNewPushButtonName().toStdString(), "button4");
  // Deleting a control does not give its number back.
  Holder.RemoveControl(Button3);
  // The name button3 is free again, but the counter already stands at 4, so the next number is 5.
  EXPECT_EQ(Names.GetNewPushButtonName().toStdString(), "button5");
}

TEST_F(ControlNames, ComparesWithoutCaseAndLooksInsideContainers)
{
  Add(QStringLiteral("Button1"));
  auto Box = std::make_unique<TContainerControl>(ViewRect);
  Box->SetName(QStringLiteral("container1"));
  auto* Container = static_cast<TContainerControl*>(Holder.AddControl(std::move(Box)));
  auto Inner = std::make_unique<TContainerControl>(ViewRect);
  Inner->SetName(QStringLiteral("inner"));
  auto* InnerPtr = static_cast<TContainerControl*>(Holder.AddControl(std::move(Inner), Container));
  // This label sits two containers deep and differs in letter case from label1, so the result
  // label2 needs both the nested search and the comparison without case.
  Add(QStringLiteral("LABEL1"), InnerPtr);
  EXPECT_EQ(Names.GetNewPushButtonName().toStdString(), "button2");
  EXPECT_EQ(Names.GetNewLabelName().toStdString(), "label2");
  EXPECT_EQ(Names.GetNewContainerName().toStdString(), "container2");
}

TEST_F(ControlNames, TheViewsOwnNameBlocksToo)
{
  // The callback returns just one fixed name and no control exists, so frame1 can be blocked by
  // the list alone.
  TControlNames ByView([] { return QStringList{QStringLiteral("frame1")}; });
  EXPECT_EQ(ByView.GetNewFrameName().toStdString(), "frame2");
}

TEST_F(ControlNames, SharedCountersAndRoleDispatch)
{
  // Select and multi-select share a counter, all text inputs share one.
  EXPECT_EQ(Names.GetNewNameByRole(Role::Select).toStdString(), "select1");
  EXPECT_EQ(Names.GetNewNameByRole(Role::MultiSelect).toStdString(), "select2");
  EXPECT_EQ(Names.GetNewNameByRole(Role::Text).toStdString(), "input1");
  EXPECT_EQ(Names.GetNewNameByRole(Role::Password).toStdString(), "input2");
  // One counter for every plug-in component.
  EXPECT_EQ(Names.GetNewNameByRole(Role::PluginVisual, QStringLiteral("chart")).toStdString(), "chart1");
  // The stem comes from the second argument while the number comes from the shared counter: chart
  // took 1, so map gets 2 although no map1 exists.
  EXPECT_EQ(Names.GetNewNameByRole(Role::PluginNonVisual, QStringLiteral("map")).toStdString(), "map2");
  // A role without a name stem yields an empty string, which callers can tell from a usable name.
  EXPECT_TRUE(Names.GetNewNameByRole(9999).isEmpty());

  struct TCase
  {
    qint32 Role;
    const char* First;
  };
  for (const TCase& Case : {
         TCase{Role::Container, "container1"}, TCase{Role::Frame, "frame1"},       TCase{Role::Html, "html1"},
         TCase{Role::Progress, "progress1"},   TCase{Role::IFrame, "iframe1"},     TCase{Role::Table, "table1"},
         TCase{Role::Image, "image1"},         TCase{Role::Figure, "figure1"},     TCase{Role::Carousel, "carousel1"},
         TCase{Role::Label, "label1"},         TCase{Role::Navbar, "navbar1"},     TCase{Role::VideoPlayer, "video1"},
         TCase{Role::AudioPlayer, "audio1"},   TCase{Role::Push, "button1"},       TCase{Role::Dropdown, "dropdown1"},
         TCase{Role::ImagePush, "imgpush1"},   TCase{Role::File, "file1"},         TCase{Role::Textarea, "textarea1"},
         TCase{Role::Checkbox, "checkbox1"},   TCase{Role::Switch, "switch1"},     TCase{Role::Range, "range1"},
         TCase{Role::Radio, "radio1"},         TCase{Role::Http, "http1"},         TCase{Role::Timer, "timer1"},
         TCase{Role::Websocket, "websocket1"}, TCase{Role::Comment, "comment1"},
       }) {
    // A new generator for every row keeps rows independent: roles that share a counter would
    // otherwise push each other past 1. It has no callback, so no name is blocked.
    TControlNames Fresh;
    EXPECT_EQ(Fresh.GetNewNameByRole(Case.Role).toStdString(), Case.First) << Case.Role;
  }
}

} // namespace OWN
} // namespace
