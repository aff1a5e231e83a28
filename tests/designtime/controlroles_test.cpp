// Every role of the role table has its class: a view holding the inputs,
// lists, checks, range, progress, table, navbar, iframe, pictures, players,
// components and a note loads into those classes (none kept raw) and is
// written back byte for byte; the insert factory gives new controls their
// first values and pasted elements take the role defaults.
#include "controlunits.h"
#include "designtime/controls/checkcontrols.h"
#include "designtime/controls/commentcontrol.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/fileinputcontrol.h"
#include "designtime/controls/imagecontrols.h"
#include "designtime/controls/listcontrols.h"
#include "designtime/controls/mediacontrols.h"
#include "designtime/controls/navbarcontrols.h"
#include "designtime/controls/nonvisualcomponents.h"
#include "designtime/controls/progresscontrol.h"
#include "designtime/controls/rangecontrol.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/tablecontrol.h"
#include "designtime/controls/textinputcontrols.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewxml.h"
#include "projecttesting.h"
#include "support/temphome.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

TEST(ControlRoles, EveryRoleOfTheTableHasItsClass)
{
  // The loop runs over the table itself, so a role added there is checked here without touching
  // the test.
  for (const TControlRoleDef& Def : TControlCreation::RoleTable()) {
    SCOPED_TRACE(Def.Role);
    ASSERT_TRUE(TControlCreation::HasClass(Def.Role));
    // Plug-in rows stop after the HasClass check and are not created through the default factory
    // here.
    if (Def.IsPlugin())
      continue;
    const auto Control = TControlFactory::Default().Create(Def.Role, UnitViewRect);
    // Fatal, because the lines below dereference the control.
    ASSERT_TRUE(Control);
    EXPECT_EQ(Control->Role(), Def.Role); // the text inputs take the role they are made for
    EXPECT_EQ(Control->ClassInfo().ClassName(), Def.ClassName);
    // Compares two yes-or-no answers, so a mismatch fails in either direction: a role listed as
    // non-visual with a visual class, or a non-visual class under a visual role.
    EXPECT_EQ(Shared::TControlTypes::IsNonVisualControl(Def.Role), dynamic_cast<TNonVisualControl*>(Control.get()) != nullptr);
  }
}

class InputsView : public ::testing::Test
{
protected:
  TTempHome Home;
  TStagedProgramFolder Program;
  // Declared before Holder, which keeps a pointer to it, so Holder is destroyed first.
  TAppModule App;
  TViewControls Holder;
  // The file as read, kept unchanged until the end of the test as the text that saving must
  // reproduce.
  QByteArray Bytes;
  pugi::xml_document Doc;

  void SetUp() override
  {
    App.Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));
    Holder.AppModuleRef = &App;
    Holder.ViewRect = UnitViewRect;
    Bytes = ReadBytes(TestDataDir(QStringLiteral("controls/inputsview.xml")));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an empty
    // document.
    ASSERT_FALSE(Bytes.isEmpty());
    QString Error;
    ASSERT_TRUE(TXmlIO::LoadFromBytes(Doc, Bytes, &Error)) << Error.toStdString();
  }

  // Looks the node up again on each call. The handle refers into Doc, so changes made through it
  // change the document even though the method is const.
  pugi::xml_node View() const { return Doc.document_element().child("View"); }
  template <class C>
  C* Get(const char* Name) const
  {
    // Null stands for two cases: no control has that name, or it has another class. Calls below
    // that use the result directly rely on the name and the class both being right.
    return dynamic_cast<C*>(Holder.GetControlByName(QLatin1String(Name)));
  }
};

TEST_F(InputsView, LoadsIntoTheClassesOfItsRolesAndSavesBackByteForByte)
{
  TControlCreation::LoadViewControls(View(), Holder);
  // Guards the loop below, which visits just the controls that were loaded and could not notice
  // one that was dropped.
  ASSERT_EQ(Holder.ControlNames().size(), 27);
  for (TControlBase* Control : Holder.AllControls()) {
    SCOPED_TRACE(Control->Name().toStdString());
    EXPECT_FALSE(dynamic_cast<TRawControl*>(Control));
    // Being no raw control is not enough: the class must also be the one the table names for the
    // control's own role.
    EXPECT_EQ(Control->ClassInfo().ClassName(), TControlCreation::FindRole(Control->Role())->ClassName);
  }

  // A few values and the looks drawn after reading.
  auto* Name = Get<TTextInputControl>("nameInput");
  ASSERT_TRUE(Name);
  EXPECT_EQ(Name->Title, QStringLiteral("Your \"name\""));
  EXPECT_EQ(Name->Look().Caption, QStringLiteral("Ada"));
  EXPECT_EQ(Name->Look().CaptionAlignment, TLookHorizontal::Right);
  // The quotation marks are part of the stored translation, so the expected text carries them too.
  EXPECT_EQ(Name->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("placeholder"), QString()),
            QStringLiteral("\"Nombre\""));
  auto* Age = Get<TTextInputControl>("ageInput");
  ASSERT_TRUE(Age);
  // 0.5 has an exact binary form, so plain equality of doubles is reliable here, as it is for the
  // volume further down.
  EXPECT_EQ(Age->Min, 0.5);
  EXPECT_TRUE(Age->ReadOnly);
  // XML parsers commonly fold a carriage return and line feed into a single line feed. The pair
  // must survive reading, or the saved bytes would differ from the file.
  EXPECT_EQ(Get<TTextareaInputControl>("notes")->Value(), QStringLiteral("one\r\ntwo"));
  EXPECT_EQ(Get<TFileInputControl>("photo")->GetLanguageProperty(QStringLiteral("es"), QStringLiteral("browse"),
                                                                 QString()),
            QStringLiteral("\"Buscar\""));
  EXPECT_EQ(Get<TSelectInputControl>("country")->ItemIndex, 1);
  EXPECT_EQ(Get<TSelectInputControl>("country")->Look().Caption, QStringLiteral("country"));
  EXPECT_EQ(Get<TRangeInputControl>("volume")->Look().CaptionOrientation, TLookOrientation::Vertical);
  EXPECT_EQ(Get<TRangeInputControl>("volume")->Look().Caption, QStringLiteral("volume"));
  EXPECT_EQ(Get<TCheckboxInputControl>("agree")->Look().Caption, QStringLiteral("I agree"));
  // Qt treats a null string and an empty one as equal, so this does not tell a missing text from
  // an empty one.
  EXPECT_EQ(Get<TSwitchInputControl>("wifi")->Text, QString());
  EXPECT_EQ(Get<TRadioInputControl>("small")->Group, QStringLiteral("size"));
  // The expected colour is taken from the same lookup by kind, so changing the shade behind
  // "danger" does not break the test, while ignoring the kind does.
  EXPECT_EQ(Get<TProgressControl>("upload")->Look().FaceFromColor,
            Shared::TControlTypes::KindToBgColor(QStringLiteral("danger")));
  EXPECT_EQ(Get<TTableControl>("orders")->Look().Caption, QStringLiteral("orders"));
  EXPECT_EQ(Get<TNavbarControl>("menu")->Look().Caption, QStringLiteral("Shop"));
  EXPECT_TRUE(Get<TImageControl>("logo")->Look().PictureIsDefault); // not there: the view opens all the same
  EXPECT_EQ(Get<TFigureControl>("photoFigure")->Look().Caption, QStringLiteral("Our team"));
  EXPECT_EQ(Get<TVideoPlayerControl>("trailer")->Volume, 0.5);
  EXPECT_TRUE(Get<TVideoPlayerControl>("trailer")->PlaysInline);
  EXPECT_EQ(Get<TCheckboxInputControl>("inner")->Parent(), Get<TContainerControl>("box"));
  // One class serves several input roles, so the control itself has to keep the role it was loaded
  // with.
  EXPECT_EQ(Get<TTextInputControl>("day")->Role(), Role::Date);
  EXPECT_EQ(Get<THttpClientControl>("api")->Method().Value(), QStringLiteral("POST"));
  EXPECT_EQ(Get<TTimerControl>("tick")->Look().Caption, QStringLiteral("tick"));
  // The line break at the end belongs to the value: trimming it on load would change the saved
  // bytes.
  EXPECT_EQ(Get<TWebsocketControl>("socket")->Protocols, QStringLiteral("chat\r\n"));
  auto* Note = Get<TDesignerCommentControl>("note");
  ASSERT_TRUE(Note);
  EXPECT_EQ(Note->Look().Caption, Note->Comment());
  EXPECT_EQ(Note->Foreground(), QStringLiteral("#000000"));

  // Written back in place of the list read: the same bytes. (The parser
  // drops the declaration; the writer wants it.)
  pugi::xml_node Declaration = Doc.prepend_child(pugi::node_declaration);
  // Attributes are written in the order they are appended, and a comparison of bytes sees that
  // order, so version has to come before encoding.
  Declaration.append_attribute("version") = "1.0";
  Declaration.append_attribute("encoding") = "utf-8";
  // The old list has to go first. If it stayed in the tree, the output would still hold elements
  // that Holder never wrote.
  View().remove_child("Controls");
  Holder.SaveToXML(View());
  // Both sides take the same conversion, which lets a mismatch be printed as readable text.
  EXPECT_EQ(QString::fromUtf8(TViewXml::SaveToBytes(Doc)).toStdString(), QString::fromUtf8(Bytes).toStdString());
}

class NewControls : public ::testing::Test
{
protected:
  TViewControls Holder;
  // Controls made by New are never put into Holder, so in the insert test the numbers rise through
  // the counters and not because names are found in use.
  TControlNames Names{[this] { return TControlCreation::NamesInUse(Holder, QStringLiteral("Main")); }};
  TInsertContext Context;
  pugi::xml_document Doc;

  void SetUp() override
  {
    Holder.ViewRect = UnitViewRect;
    // A fixed moment makes the first values of date and time inputs independent of the clock. The
    // time 09:05:41 must appear as 09:05, so the seconds are seen to be dropped.
    Context.Now = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 41));
  }

  // The caller owns the result, and the control is destroyed with the returned pointer unless it
  // is added to a holder.
  std::unique_ptr<TControlBase> New(qint32 ControlRole)
  {
    return TControlCreation::NewControl(ControlRole, UnitViewRect, Names, Context);
  }
};

TEST_F(NewControls, InsertedControlsGetTheirFirstValues)
{
  struct TCase
  {
    qint32 Role;
    const char* Name;
    const char* DisplayText; // what the box shows once inserted
    const char* Property;    // the first value the factory set, by name
    const char* Value;
  };
  // The order of rows matters where roles share a counter: the six inputs from Text to Time take
  // input1 to input6, and MultiSelect gets select2 after Select. Moving or inserting such a row
  // shifts the names after it.
  const QList<TCase> Cases = {
    {Role::Progress, "progress1", "progress1", "Caption", "progress1"},
    {Role::IFrame, "iframe1", "iframe1", nullptr, nullptr},
    {Role::Table, "table1", "table1", nullptr, nullptr},
    {Role::Image, "image1", " ", nullptr, nullptr},
    {Role::Figure, "figure1", " ", "Caption", "figure1"},
    {Role::Carousel, "carousel1", "carousel1", nullptr, nullptr},
    {Role::Navbar, "navbar1", "navbar1", "BrandText", "Navbar"},
    {Role::VideoPlayer, "video1", "video1", "Sources", "[]"},
    {Role::AudioPlayer, "audio1", "audio1", nullptr, nullptr},
    {Role::Text, "input1", "input1", "Value", "input1"},
    {Role::Number, "input2", "0", "Value", "0"},
    {Role::Color, "input3", "#ffffff", "Value", "#ffffff"},
    {Role::Phone, "input4", "input4", "Value", ""},
    {Role::Date, "input5", "2026-03-07", "Value", "2026-03-07"},
    {Role::Time, "input6", "09:05", "Value", "09:05"},
    {Role::File, "file1", "file1", nullptr, nullptr},
    {Role::Select, "select1", "select1", "ItemIndex", "0"},
    {Role::MultiSelect, "select2", "select2", nullptr, nullptr},
    {Role::Textarea, "textarea1", "textarea1", "Value", "textarea1"},
    {Role::Checkbox, "checkbox1", "checkbox1", "Text", "checkbox1"},
    {Role::Switch, "switch1", "switch1", "Text", "switch1"},
    {Role::Range, "range1", "range1", nullptr, nullptr},
    {Role::Radio, "radio1", "radio1", "Text", "radio1"},
    // A value of its own: two new buttons of the default group are two
    // choices, not one.
    {Role::Radio, "radio2", "radio2", "Value", "radio2"},
    {Role::Http, "http1", "http1", nullptr, nullptr},
    {Role::Timer, "timer1", "timer1", nullptr, nullptr},
    {Role::Websocket, "websocket1", "websocket1", nullptr, nullptr},
    {Role::Comment, "comment1", "comment1", "Comment", ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Role);
    const auto Control = New(Case.Role);
    ASSERT_TRUE(Control);
    EXPECT_EQ(Control->Name(), QLatin1String(Case.Name));
    EXPECT_EQ(Control->DisplayText(), QLatin1String(Case.DisplayText));
    // A null Property skips this check, while an empty Value is a real expectation. The phone
    // input, for example, must have an empty value, and its box then shows the name input4.
    if (Case.Property) {
      // Values are compared as text, so a number such as the item index 0 is written "0" in the
      // table.
      EXPECT_EQ(Control->GetPropValue(QLatin1String(Case.Property)).toString(), QLatin1String(Case.Value));
    }
  }

  // What a new control writes of its own: the first values the designer
  // gave it, and the exceptions that are always written.
  const auto Progress = New(Role::Progress);
  // The number is 2 because the loop above already used progress1, and that name stays used
  // although its control is gone.
  EXPECT_EQ(OwnElements(*Progress).toStdString(), "  <Caption>progress2</Caption>\n");
  const auto Checkbox = New(Role::Checkbox);
  EXPECT_EQ(OwnElements(*Checkbox).toStdString(), "  <Text>checkbox2</Text>\n");
  const auto Date = New(Role::Date);
  EXPECT_EQ(OwnElements(*Date).toStdString(), "  <Value>2026-03-07</Value>\n");
}

TEST_F(NewControls, PastedElementsTakeTheRoleDefaults)
{
  struct TCase
  {
    qint32 Role;
    const char* FirstName;
    const char* SecondName;
    QSize Size;
    const char* DisplayText; // of the first, after its look was refreshed
  };
  // Two equal elements without a name are pasted per row. The first gets the role's default name
  // and the second, finding it taken, gets one from the counters: player1 and then video1 for the
  // video player. For Email the counter meets input1 in use and moves on to input2.
  const QList<TCase> Cases = {
    {Role::VideoPlayer, "player1", "video1", {250, 250}, "player1"},
    // The audio player falls back to the same name, now taken.
    {Role::AudioPlayer, "audio1", "audio2", {250, 50}, "audio1"},
    {Role::Textarea, "textarea", "textarea1", {200, 200}, "textarea"},
    {Role::Switch, "switch1", "switch2", {200, 20}, "switch1"},
    {Role::Email, "input1", "input2", {200, 40}, "input1"},
    {Role::Websocket, "websocket1", "websocket2", {200, 50}, "websocket1"},
    {Role::Comment, "comment1", "comment2", {500, 225}, "comment1"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Role);
    const QString Element = QStringLiteral("<Control Role=\"%1\"></Control>").arg(Case.Role);
    // Doc is reused for every row, so nodes taken from it are not to be kept beyond the row that
    // parsed them.
    const pugi::xml_node Root = ParseXml(Doc, QStringLiteral("<Controls>") + Element + Element +
                                                QStringLiteral("</Controls>"));
    QList<TControlBase*> Added;
    // A null parent pastes onto the view. Holder is not cleared between rows, so names from
    // earlier rows stay in use, and a new row must not expect one of them.
    for (pugi::xml_node Node = Root.child("Control"); Node; Node = Node.next_sibling("Control"))
      Added << TControlCreation::AddControlFromXML(Node, Holder, nullptr, Names);
    ASSERT_EQ(Added.size(), 2);
    // Checked before use, because the lines below dereference both pointers.
    ASSERT_TRUE(Added[0] && Added[1]);
    EXPECT_FALSE(dynamic_cast<TRawControl*>(Added[0]));
    EXPECT_EQ(Added[0]->Name(), QLatin1String(Case.FirstName));
    EXPECT_EQ(Added[1]->Name(), QLatin1String(Case.SecondName));
    // The element gives no position or size, so both come from defaults: the corner at 10, 10 and
    // the size set for the role.
    EXPECT_EQ(QRect(Added[0]->Left(), Added[0]->Top(), Added[0]->Width(), Added[0]->Height()),
              QRect(QPoint(10, 10), Case.Size));
    EXPECT_EQ(Added[0]->DisplayText(), QLatin1String(Case.DisplayText));
  }
  // A component pasted into a container goes onto the view.
  auto* Box = static_cast<TContainerControl*>(
    Holder.AddControl(std::make_unique<TContainerControl>(UnitViewRect)));
  const pugi::xml_node Timer = ParseXml(Doc, QStringLiteral("<Control Role=\"6002\"><Name>tick</Name></Control>"));
  // Box is passed as the parent on purpose. The null parent expected below shows that a non-visual
  // component ignores it and lands directly on the view.
  TControlBase* Tick = TControlCreation::AddControlFromXML(Timer, Holder, Box, Names);
  ASSERT_TRUE(dynamic_cast<TTimerControl*>(Tick));
  EXPECT_EQ(Tick->Parent(), nullptr);
}

} // namespace OWN
} // namespace
