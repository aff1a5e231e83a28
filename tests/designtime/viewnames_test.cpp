// View documents and the app as published objects (their by-name values and
// what they fill the inspectors with), the name rules of controls, views and
// the app, and renaming a view: its file, its cache, its notice.
#include "controltesting.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlsclipboard.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "projecttesting.h"
#include "shared/compilernames.h"
#include "shared/exceptions.h"
#include "support/temphome.h"

#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// The names come in the order PublishedProperties() lists them, so comparing the result with an
// expected list checks the order of publication as well as the set of names.
QStringList Names(const TPublishedObject& Object)
{
  QStringList Result;
  for (const TPropertyInfo* Info : Object.PublishedProperties())
    Result.append(Info->Name);
  return Result;
}

// Empty parts are skipped, so a doubled or trailing space adds no entry. The long lists below are
// split over several literals, and each of those but the last must end in a space: without it the
// last name of one literal and the first of the next would join into one.
QStringList NameList(const char* Text)
{
  return QString::fromLatin1(Text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Builds the small app the tests share: two plain views, with button1 in the first. It lives in
// memory until a test calls Save(), which is what separates the never-saved case from the saved
// one. Googletest makes a new fixture for each test, so the generated names start again at view1.
class ViewNamesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    App.SetPrompts(&Prompts);
    App.SetWidth(360);
    App.SetHeight(640);
    // The order of these two calls matters: the tests count on the generated names view1 and
    // view2, and on button1 lying in view1. The flags choose the kind of document: tests below
    // pass true, false for a frame and false, true for a dialog, so two false values give a plain
    // view.
    View1 = App.CreateNewView(false, false);
    View2 = App.CreateNewView(false, false);
    Button = AddControl(View1, QStringLiteral("button1"));
  }

  // The view's control list takes over the object; the returned pointer is borrowed and is good
  // while the control stays in that list. Nothing here asks NameProblem first, so the caller picks
  // a name that suits its test.
  TControlBase* AddControl(TViewDocument* View, const QString& Name)
  {
    // The empty rectangle is enough because these tests look at names, files and published values,
    // not at geometry.
    auto Control = std::make_unique<TTestVisualControl>(QRect());
    Control->SetName(Name);
    return View->Controls.AddControl(std::move(Control));
  }

  // Gives the app a location inside the temporary folder and writes it there. A failed ASSERT
  // leaves just this helper, so the save is skipped while the calling test goes on.
  void Save()
  {
    const QString FileName = Work.path() + QStringLiteral("/Shop.kov");
    // The location has to be set before the save: the next line takes its target from FilePath(),
    // which is empty for an app that was never saved.
    ASSERT_TRUE(App.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName));
    App.SaveToFile(App.FilePath());
  }

  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  // App is handed the address of Prompts in SetUp. Members are destroyed in reverse order of
  // declaration, so Prompts and the folders above must stay declared before App in order to
  // outlive it.
  TRecordingPrompts Prompts;
  TAppModule App;
  // These three point into the app's model and own nothing. They are null until SetUp has run.
  TViewDocument* View1 = nullptr;
  TViewDocument* View2 = nullptr;
  TControlBase* Button = nullptr;
};

TEST_F(ViewNamesTest, ViewsAndTheAppPublishTheirValuesInOrder)
{
  EXPECT_EQ(Names(*View1),
            NameList("Name Classes FrameWidth FrameHeight Size Fullscreen InAnimation OutAnimation TransitionName "
                  "TransitionMode EventOnShow EventOnHide EventOnCreated EventOnClick EventOnDblClick "
                  "EventOnSwipeRight EventOnSwipeLeft EventOnMouseUp EventOnMouseMove EventOnMouseDown "
                  "EventOnMouseEnter EventOnMouseLeave EventOnContextMenu"));
  // The app publishes a fixed run of properties first and its events after them. The event names
  // are taken from AppEvents() rather than spelled out, so an added event has to turn up at the
  // matching place in the published list but needs no change here.
  QStringList AppNames = NameList("Language LanguageName AppName Version LargeName ShortName Description TextDirection "
                               "Width Height MaxWidth MaxHeight ID Scale Theme ThemeColor BuildNumber "
                               "AutoincrementBuild Style Metatags AuthorUrl AuthorName AuthorEmail SidebarHeader "
                               "SidebarDirection SidebarImageUrl SidebarItems SidebarHeaderKind SidebarHeaderAlign");
  for (const TAppModule::TEventInfo& Event : TAppModule::AppEvents())
    AppNames.append(QLatin1String(Event.Property));
  EXPECT_EQ(Names(App), AppNames);
  EXPECT_EQ(App.FindProperty(QStringLiteral("Style"))->TypeName, QStringLiteral("TCssProperty"));
  EXPECT_EQ(App.FindProperty(QStringLiteral("Metatags"))->TypeName, QStringLiteral("THtmlProperty"));
  EXPECT_EQ(App.FindProperty(QStringLiteral("SidebarItems"))->TypeName, QStringLiteral("TSidebarItemsProperty"));

  // By name, through the object's own setters.
  EXPECT_TRUE(App.SetPropValue(QStringLiteral("AppName"), QStringLiteral("Shop")));
  EXPECT_EQ(App.AppName(), QStringLiteral("Shop"));
  // The value arrives as text and has to be converted to a number on its way to the setter. SetUp
  // gave the app a width of 360, so a view reading 400 can have it from this call alone.
  EXPECT_TRUE(App.SetPropValue(QStringLiteral("Width"), QStringLiteral("400")));
  EXPECT_EQ(View1->FrameWidth(), 400) << "the app's width is its views' width";
  EXPECT_TRUE(App.SetPropValue(QStringLiteral("ThemeColor"), QStringLiteral("dark")));
  EXPECT_EQ(App.ThemeColor.Value(), QStringLiteral("dark"));
  EXPECT_TRUE(View1->SetPropValue(QStringLiteral("InAnimation"), QStringLiteral("fadeIn")));
  EXPECT_EQ(View1->InAnimation.Value(), QStringLiteral("fadeIn"));
  EXPECT_TRUE(View1->SetPropValue(QStringLiteral("EventOnShow"), QStringLiteral("go();")));
  EXPECT_EQ(View1->EventOnShow, QStringLiteral("go();"));

  // A design object can stand for a view, the app or a control. Each of the three must give back
  // the very pointer it was made from.
  EXPECT_EQ(TDesignObject(View1).Published(), View1);
  EXPECT_EQ(TDesignObject(&App).Published(), &App);
  EXPECT_EQ(TDesignObject(Button).Published(), Button);
  // The way back is harder: FromPublished gets a published object and must find out which of the
  // three kinds it is. Equality with a directly built design object shows that it picked the right
  // one.
  EXPECT_EQ(TDesignObject::FromPublished(View1), TDesignObject(View1));
  EXPECT_EQ(TDesignObject::FromPublished(Button), TDesignObject(Button));
  EXPECT_EQ(TDesignObject::FromPublished(&App), TDesignObject(&App));
}

TEST_F(ViewNamesTest, EachKindOfDocumentAndTheAppFillTheirCategories)
{
  TViewDocument* Frame = App.CreateNewView(true, false);
  TViewDocument* Dialog = App.CreateNewView(false, true);
  // One row for each kind of object. Props pairs a category's title with its properties in display
  // order; StyleCategories holds the categories of a single state, not of all three. An empty list
  // means that the object has no style to edit, as for a frame.
  struct TCase
  {
    const char* Label;
    IInspectControl* Object;
    QList<QPair<QString, QStringList>> Props;
    QStringList StyleCategories;
  };
  const QStringList ViewStyle = NameList("Color Interface Font Text Background Border Box Layout");
  // The rows differ on purpose: a plain view has animations and transitions, a frame has its own
  // size instead and no styles, a dialog has Size and Fullscreen but the same style categories as
  // a view. The app splits its properties over two categories.
  const TCase Cases[] = {
    {"view", View1, {{QStringLiteral("Designtime"), NameList("Name Classes InAnimation OutAnimation TransitionName TransitionMode")}}, ViewStyle},
    {"frame", Frame, {{QStringLiteral("Designtime"), NameList("Name FrameWidth FrameHeight")}}, {}},
    {"dialog", Dialog, {{QStringLiteral("Designtime"), NameList("Name Size Fullscreen Classes")}}, ViewStyle},
    {"app", &App,
     {{QStringLiteral("General"), NameList("ID AppName ShortName Description Scale Theme ThemeColor Width Height MaxWidth "
                                         "MaxHeight Style Metatags TextDirection Language LanguageName")},
      {QStringLiteral("Sidebar"), NameList("SidebarDirection SidebarImageUrl SidebarHeader SidebarHeaderKind "
                                         "SidebarHeaderAlign SidebarItems")}},
     NameList("Color Interface Font Background Border")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    TRecordingPropsInspector Props;
    Case.Object->FillPropsInspectors(Props);
    EXPECT_EQ(Props.Categories, Case.Props);
    TRecordingStyleInspectors Styles;
    Case.Object->FillStyleInspectors(Styles);
    // Category names are compared for the normal state; the count below then speaks for the other
    // two. A view's 8 categories must give 24 entries, the app's 5 give 15, and a frame gives
    // none.
    QStringList Normal;
    for (const auto& Entry : Styles.Entries)
      if (Entry.State == TStyleState::Normal)
        Normal.append(Entry.Category);
    EXPECT_EQ(Normal, Case.StyleCategories);
    EXPECT_EQ(Styles.Entries.size(), Case.StyleCategories.size() * 3) << "the same categories in all three states";
  }
  // Without the animations, the z-order and the line height of controls;
  // the app's border category starts with the shorthand.
  TRecordingStyleInspectors ViewStyles;
  View1->FillStyleInspectors(ViewStyles);
  // Entries run through the categories of one state before the next state begins. With the view's
  // order, index 0 is Color, 6 is Box and 7 is Layout, so this line reads the Box category of the
  // normal state.
  EXPECT_EQ(ViewStyles.Entries.at(6).Props,
            NameList("Overflow OverflowX OverflowY Padding PaddingTop PaddingRight PaddingBottom PaddingLeft"));
  EXPECT_EQ(ViewStyles.Entries.at(7).Props.last(), QStringLiteral("MinWidth"));
  // Eight categories take indexes 0 to 7, so index 8 is the first entry of the second state,
  // hover. The inspectors must be given the addresses of the view's own style objects: an edit
  // made to a copy would never reach the view.
  EXPECT_EQ(ViewStyles.Entries.at(0).Style, &View1->NormalStyle);
  EXPECT_EQ(ViewStyles.Entries.at(8).Style, &View1->HoverStyle);
  TRecordingStyleInspectors AppStyles;
  App.FillStyleInspectors(AppStyles);
  // The app has five categories, so its Border entry is at index 4, not at 5 as for a view.
  EXPECT_EQ(AppStyles.Entries.at(4).Props.first(), QStringLiteral("Border"));
  EXPECT_EQ(AppStyles.Entries.at(4).Props.last(), QStringLiteral("BorderWidth"));
  EXPECT_FALSE(AppStyles.Entries.at(4).Props.contains(QStringLiteral("BoxShadow")));
}

TEST_F(ViewNamesTest, NamesMustBeFreeIdentifiersOfTheObjectsOwnView)
{
  AddControl(View2, QStringLiteral("label1"));
  // The current view is another one: the rules follow the object's own view.
  App.SetCurrentView(View2->Name(), false);
  ASSERT_EQ(App.CurrentView(), View2);
  // Object is the one to be renamed and Problem the exact message expected. The rows only ask and
  // rename nothing, so they don't depend on one another.
  struct TCase
  {
    TDesignObject Object;
    const char* NewName;
    const char* Problem; // empty: accepted
  };
  // Three rules meet here. An object's own name is no clash, even in another letter case, so view1
  // may become View1. Names of views are compared without regard to case and the message quotes
  // the existing spelling, so asking for View2 reports view2. Names of controls are compared
  // exactly. Controls of different views may share a name, which is why button1 may become label1
  // although view2 has a label1.
  const TCase Cases[] = {
    {Button, "buyButton_2", ""},
    {Button, "button1", ""},
    {Button, "2button", "\"2button\" is not a valid identifier."},
    {Button, "buy.button", "\"buy.button\" is not a valid identifier."},
    // Identifiers of JavaScript, letters of any script included, as the
    // compiler reads names; nothing else.
    {Button, "käufer", ""},
    {Button, "名前", ""},
    {View1, "Über", ""},
    {Button, "٣x", "\"٣x\" is not a valid identifier."},
    {Button, "a–b", "\"a–b\" is not a valid identifier."},
    {Button, "\u0301a", "\"\u0301a\" is not a valid identifier."},
    {Button, "", "\"\" is not a valid identifier."},
    {Button, "view2", "A view with name \"view2\" already exists in the app."},
    {Button, "label1", ""},
    {View2, "label1", "A control with name \"label1\" already exists in the current app view."},
    {View1, "button1", "A control with name \"button1\" already exists in the current app view."},
    {View1, "view2", "A view with name \"view2\" already exists in the app."},
    {View1, "View2", "A view with name \"view2\" already exists in the app."},
    {View1, "View1", ""},
    {View1, "view1", ""},
    // A control of another document: the page would find both by one id.
    {View2, "button1", "A control with name \"button1\" already exists in the app view \"view1\"."},
    // Ids are told apart by letter case.
    {View2, "Button1", ""},
  };
  for (const TCase& Case : Cases) {
    const QString NewName = QString::fromUtf8(Case.NewName);
    SCOPED_TRACE(NewName.toStdString());
    EXPECT_EQ(App.NameProblem(Case.Object, NewName), QString::fromUtf8(Case.Problem));
  }
  // A control inside a container is checked against its view too.
  auto Container = std::make_unique<TContainerControl>(QRect());
  Container->SetName(QStringLiteral("box1"));
  // AddControl returns the base type. The cast is sound because the object handed over was created
  // as a container just above.
  auto* Box = static_cast<TContainerControl*>(View1->Controls.AddControl(std::move(Container)));
  auto Inner = std::make_unique<TTestVisualControl>(QRect());
  Inner->SetName(QStringLiteral("inner1"));
  // The second argument puts the control inside Box, yet it is added through the view's own list.
  // A name check that looked at top-level controls alone would miss it.
  TControlBase* InnerControl = View1->Controls.AddControl(std::move(Inner), Box);
  EXPECT_EQ(App.NameProblem(InnerControl, QStringLiteral("button1")),
            QStringLiteral("A control with name \"button1\" already exists in the current app view."));
  // A unit's new name is held against the controls inside containers of
  // every document, a frame's and a dialog's too.
  TViewDocument* Frame = App.CreateNewView(true, false);
  TViewDocument* Dialog = App.CreateNewView(false, true);
  // Here the clash lies in another document than the one being renamed, so the message names view1
  // instead of speaking of the current app view.
  for (TViewDocument* Unit : {View2, Frame, Dialog})
    EXPECT_EQ(App.NameProblem(Unit, QStringLiteral("inner1")),
              QStringLiteral("A control with name \"inner1\" already exists in the app view \"view1\"."))
      << Unit->Name().toStdString();
  // The generated names of new documents pass over the names of controls.
  InnerControl->SetName(QStringLiteral("dialog2"));
  // The dialog made above holds the first generated name, and the nested control has just been
  // given dialog2. The generator must step over both, which leaves dialog3.
  EXPECT_EQ(App.CreateNewView(false, true)->Name(), QStringLiteral("dialog3"));
  // LiesIn climbs through the parents: the nested control lies in its container and in the view
  // around that. The relation has a direction, so the container does not lie in its own child.
  EXPECT_TRUE(TDesignObject(InnerControl).LiesIn(Box));
  EXPECT_TRUE(TDesignObject(InnerControl).LiesIn(View1));
  EXPECT_FALSE(TDesignObject(InnerControl).LiesIn(View2));
  EXPECT_FALSE(TDesignObject(Box).LiesIn(InnerControl));

  // Both names have a blank at each end, so the blanks are not what decides: two letters between
  // them are too few and three are enough. The message quotes the name as it was given, blanks
  // included.
  EXPECT_EQ(TAppModule::AppNameProblem(QStringLiteral(" ab ")), QStringLiteral("\" ab \" is not a valid app name."));
  EXPECT_EQ(TAppModule::AppNameProblem(QStringLiteral(" abc ")), QString());
}

// A control takes no name a view, frame or dialog of its app bears: the
// names generated for new controls pass over them, and a pasted control
// whose name one bears gets a generated one (a name differing in letter
// case is another id, and kept).
TEST_F(ViewNamesTest, NewAndPastedControlsPassOverTheNamesOfTheAppsDocuments)
{
  // A frame takes the name that the first new label would get. View2 has no controls at this
  // point, so a generator that looked at controls alone would answer label1.
  App.RenameView(App.CreateNewView(true, false), QStringLiteral("label1"));
  // Names gets a function, not a finished list, so the names in use can be asked for again as
  // View2 fills up. NamesInUse is given the view's name besides its controls.
  TControlNames Names([this] { return TControlCreation::NamesInUse(View2->Controls, View2->Name()); });
  EXPECT_EQ(Names.GetNewLabelName(), QStringLiteral("label2"));
  // Builds the XML of one control with the wanted name. Only the name varies, so whatever happens
  // to a pasted control's name follows from the name itself.
  const auto Label = [](const char* Name) {
    return QStringLiteral("<Control Role=\"1010\"><Name>%1</Name><Text><![CDATA[x]]></Text></Control>")
      .arg(QLatin1String(Name));
  };
  // A paste from the clipboard and one made by undo must treat taken names alike. The second round
  // needs View2 empty again, which the removal at the end of the loop body sees to.
  for (const TPasteMode Mode : {TPasteMode::Clipboard, TPasteMode::Undo}) {
    const TControlsClipboard::TPasteResult Pasted = TControlsClipboard::AddControlsFromXML(
      QStringLiteral("<QuorvelVantaroControls>") + Label("view1") + Label("label1") + Label("View1") +
        QStringLiteral("</QuorvelVantaroControls>"),
      View2->Controls, nullptr, Names, false, Mode);
    ASSERT_TRUE(Pasted.Error.isEmpty()) << Pasted.Error.toStdString();
    // The generated names are not spelled out. It is enough that the two taken names are gone,
    // that View1 is kept for its different letter case, and that three controls arrived, so none
    // was dropped instead of renamed.
    QStringList Taken;
    for (const TControlBase* Control : Pasted.Added)
      Taken.append(Control->Name());
    EXPECT_FALSE(Taken.contains(QStringLiteral("view1")));
    EXPECT_FALSE(Taken.contains(QStringLiteral("label1")));
    EXPECT_TRUE(Taken.contains(QStringLiteral("View1")));
    EXPECT_EQ(Taken.size(), 3);
    // Pasted.Added lists the controls as const while RemoveControl wants them writable; the cast
    // is allowed because the objects themselves were not created const. The loop walks the
    // result's own list, so taking controls out of the view does not disturb it.
    for (const TControlBase* Control : Pasted.Added)
      View2->Controls.RemoveControl(const_cast<TControlBase*>(Control));
  }
  // The same rule from the other side: a control that already exists may not take the frame's name
  // either, though the button lies in a different view from the one pasted into.
  EXPECT_EQ(App.NameProblem(Button, QStringLiteral("label1")),
            QStringLiteral("A view with name \"label1\" already exists in the app."));
}

// Every name the app model takes is held against the compiler's rules for
// its kind, with the compiler's reason, before anything changes: a save can
// then never write a name that makes the compiler leave a unit or a control
// out of a project that compiled.
TEST_F(ViewNamesTest, NamesTheCompilerRefusesAreRefusedByEveryEntryOfTheModel)
{
  using Vantaro::Shared::TCompilerNames;
  using TNameKind = TCompilerNames::TNameKind;
  TViewDocument* Frame = App.CreateNewView(true, false);
  TViewDocument* Dialog = App.CreateNewView(false, true);
  const QString InUse = QStringLiteral("the app run-time or the browser already uses this name");
  const QString Member = QStringLiteral("views, dialogs and frames already have a member of this name");
  // Kind is what NameKindOf must answer for Object. Reason is the part of the message after the
  // colon; the loop puts the rest around it.
  struct TCase
  {
    TDesignObject Object;
    TNameKind Kind;
    const char* NewName;
    QString Reason; // empty: accepted
  };
  // The same name can pass for one kind and fail for another: window is refused for a view and
  // accepted for a control. For a dialog the element made from its name is judged, so RouterView
  // fails as router-view. The names are well-formed identifiers and free in this app, so a refusal
  // comes from the compiler's rules and not from the earlier checks.
  const TCase Cases[] = {
    {View1, TNameKind::View, "__proto__", InUse},
    {View1, TNameKind::View, "window", InUse},
    {View1, TNameKind::View, "toString", InUse},
    {View1, TNameKind::View, "Vue", InUse},
    {View1, TNameKind::View, "class", QStringLiteral("it is a reserved word of JavaScript")},
    {View1, TNameKind::View, "shop", QString()},
    {Frame, TNameKind::Frame, "Object", InUse},
    {Frame, TNameKind::Frame, "footer", QString()},
    {Dialog, TNameKind::Dialog, "Button", QStringLiteral("its element <button> is an element of HTML")},
    {Dialog, TNameKind::Dialog, "RouterView", QStringLiteral("the app page already uses its element <router-view>")},
    {Dialog, TNameKind::Dialog, "_ask", QStringLiteral("a dialog name must begin with a letter from A to Z")},
    {Dialog, TNameKind::Dialog, "__proto__", InUse},
    {Dialog, TNameKind::Dialog, "AskName", QString()},
    {Button, TNameKind::Control, "constructor", Member},
    {Button, TNameKind::Control, "show", Member},
    {Button, TNameKind::Control, "Math", QStringLiteral("templates read this name as a global of JavaScript")},
    {Button, TNameKind::Control, "_private", QStringLiteral("a control name must not begin with \"$\" or \"_\"")},
    {Button, TNameKind::Control, "window", QString()},
    // Letters of any script, as the compiler takes them, for every kind; a
    // dialog's element name must begin with one from A to Z.
    {View1, TNameKind::View, "Über", QString()},
    {Frame, TNameKind::Frame, "Fußzeile", QString()},
    {Button, TNameKind::Control, "botónGalería", QString()},
    {Dialog, TNameKind::Dialog, "Ärger", QStringLiteral("a dialog name must begin with a letter from A to Z")},
  };
  for (const TCase& Case : Cases) {
    const QString NewName = QString::fromUtf8(Case.NewName);
    SCOPED_TRACE(NewName.toStdString());
    // An empty Reason gives an empty message, which means accepted. Otherwise class for a view
    // becomes: Invalid name "class": it is a reserved word of JavaScript.
    const QString Message = Case.Reason.isEmpty()
                              ? QString()
                              : QStringLiteral("Invalid name \"%1\": %2.").arg(NewName, Case.Reason);
    // The one question: the kind the model asks about, and its answer.
    EXPECT_EQ(TAppModule::NameKindOf(Case.Object), Case.Kind);
    EXPECT_EQ(TCompilerNames::InvalidNameMessage(Case.Kind, NewName), Message);
    // The inspector's check.
    EXPECT_EQ(App.NameProblem(Case.Object, NewName), Message);
    // A rename through the published name, as the inspector writes it.
    if (Case.Object.View() && !Message.isEmpty()) {
      // View() is null for a control, so the button's rows do not get here; frames and dialogs do.
      // Accepted names are not applied either, so each document keeps its first name for the rows
      // that follow. The old name is read before the attempt to have something to compare with.
      const QString OldName = Case.Object.View()->Name();
      // A plain try is used because the text of the exception matters as well as its type. An
      // exception of another type would escape and fail the test.
      try {
        Case.Object.View()->SetPropValue(QStringLiteral("Name"), NewName);
        ADD_FAILURE() << "the rename went through";
      } catch (const Vantaro::Shared::EArgumentError& E) {
        EXPECT_EQ(E.Message(), Message);
      }
      // The refusal has to come before the change: a document left half renamed would no longer
      // match its old name.
      EXPECT_EQ(Case.Object.View()->Name(), OldName);
    }
  }
  // Functions and resources have no document of their own: the panels ask
  // the same question before a name is taken.
  EXPECT_EQ(TCompilerNames::InvalidNameMessage(TNameKind::Function, QStringLiteral("resource")),
            QStringLiteral("Invalid name \"resource\": the app run-time already uses this name."));
  EXPECT_EQ(TCompilerNames::InvalidNameMessage(TNameKind::Function, QStringLiteral("valueOf")),
            QStringLiteral("Invalid name \"valueOf\": the app run-time already uses this name."));
  EXPECT_EQ(TCompilerNames::InvalidNameMessage(TNameKind::Function, QStringLiteral("greet")), QString());
  // Reserved words are no obstacle for a resource: class passes here although it was refused for a
  // view above.
  EXPECT_EQ(TCompilerNames::InvalidNameMessage(TNameKind::Resource, QStringLiteral("__proto__")),
            QStringLiteral("Invalid name \"__proto__\": a resource name must be a JavaScript identifier."));
  EXPECT_EQ(TCompilerNames::InvalidNameMessage(TNameKind::Resource, QStringLiteral("class")), QString());
  // After all the questions and refused renames, the view and the button still have the names
  // SetUp gave them.
  EXPECT_EQ(View1->Name(), QStringLiteral("view1"));
  EXPECT_EQ(Button->Name(), QStringLiteral("button1"));
}

TEST_F(ViewNamesTest, RenamingAViewOfANeverSavedAppAnnouncesItAndWritesNothing)
{
  QStringList Notices;
  // The view has its new name by the time the notice goes out, so the old one has to travel along.
  // The connection has no context object and lasts as long as App, while Notices is local: nothing
  // may rename a view after the test body has ended.
  QObject::connect(&App, &TAppModule::ViewRenamed, [&Notices](TViewDocument* View, const QString& OldName) {
    Notices.append(OldName + QStringLiteral(">") + View->Name());
  });
  // Building the fixture may have set both marks. They are cleared here so that finding them set
  // below can be put down to the rename.
  App.SetIsModified(false);
  View1->IsModified = false;
  // Through the published name, as the inspector writes it.
  EXPECT_TRUE(View1->SetPropValue(QStringLiteral("Name"), QStringLiteral("home")));
  EXPECT_EQ(View1->Name(), QStringLiteral("home"));
  EXPECT_EQ(Notices, QStringList{QStringLiteral("view1>home")});
  EXPECT_TRUE(View1->IsModified);
  EXPECT_TRUE(App.IsModified());
  EXPECT_TRUE(App.FilePath().isEmpty()) << "a never-saved app is not saved";
  // The name of another view is refused by an exception, and the lines below show that nothing
  // moved: the name stays home and no second notice was sent.
  EXPECT_THROW(App.RenameView(View1, QStringLiteral("view2")), Vantaro::Shared::EArgumentError);
  EXPECT_EQ(View1->Name(), QStringLiteral("home"));
  EXPECT_EQ(Notices.size(), 1);
}

TEST_F(ViewNamesTest, RenamingAViewOfASavedAppMovesItsFileDropsItsCacheAndSavesAtOnce)
{
  Save();
  // Both folder paths end with a separator, since file names are appended to them directly.
  const QString Views = App.ProjectViewsDirPath();
  const QString Cache = App.CacheDirPath();
  // Makes sure that the file was there to begin with; otherwise its absence after the rename would
  // prove nothing.
  ASSERT_TRUE(QFileInfo::exists(Views + QStringLiteral("view1.xml")));
  // Three fragments belong to view1, the button's among them, and one to view2 as the control
  // sample. The button's file name is asked of TCompilerNames, so that this test does not repeat
  // the rule by which it is formed.
  for (const QString& Name : {QStringLiteral("view1_view.js"), QStringLiteral("view1_fixed.css"),
                              Vantaro::Shared::TCompilerNames::ControlCacheFileName(QStringLiteral("view1"),
                                                                           QStringLiteral("button1"), "control.js"),
                              QStringLiteral("view2_view.js")})
    WriteCacheFragment(Cache + Name);

  // No save follows this call. Everything checked below on disk must have been written by the
  // rename itself.
  App.RenameView(View1, QStringLiteral("home"));

  EXPECT_FALSE(QFileInfo::exists(Views + QStringLiteral("view1.xml")));
  ASSERT_TRUE(QFileInfo::exists(Views + QStringLiteral("home.xml")));
  // Moving the file would not be enough, because the view's name also stands inside it.
  EXPECT_TRUE(ReadBytes(Views + QStringLiteral("home.xml")).contains("<Name>home</Name>"));
  EXPECT_TRUE(ReadBytes(App.FilePath()).contains("home"));
  // The old name may not remain anywhere in the project file: a leftover reference would point to
  // a view file that is gone.
  EXPECT_FALSE(ReadBytes(App.FilePath()).contains("view1"));
  EXPECT_FALSE(App.IsModified()) << "the project and its view files agree and are written";
  EXPECT_EQ(QDir(Cache).entryList(QDir::Files), QStringList{QStringLiteral("view2_view.js")});

  // The project opens with the new name.
  TAppModule Reopened;
  // Reopened is a second model that shares nothing with App but the prompts, so what it knows
  // about the views comes from the files.
  Reopened.SetPrompts(&Prompts);
  ASSERT_TRUE(Reopened.LoadFromFile(App.FilePath()));
  ASSERT_NE(Reopened.GetViewByName(QStringLiteral("home")), nullptr);
  // The result is used as a pointer here, which is why the check before it is an ASSERT and stops
  // the test on null.
  EXPECT_NE(Reopened.GetViewByName(QStringLiteral("home"))->Controls.GetControlByName(QStringLiteral("button1")),
            nullptr);
  EXPECT_EQ(Reopened.GetViewByName(QStringLiteral("view1")), nullptr);
}

TEST_F(ViewNamesTest, EditsDropExactlyTheCacheTheyMakeStale)
{
  Save();
  const QString Cache = App.CacheDirPath();
  const QString ButtonScript =
    Vantaro::Shared::TCompilerNames::ControlCacheFileName(QStringLiteral("view1"), QStringLiteral("button1"), "control.js");
  // Two documents with their own fragments, and one control's script. With both in place a test
  // can tell dropping too little from dropping too much.
  const QStringList All = {QStringLiteral("view1_view.js"), QStringLiteral("view1_fixed.css"), ButtonScript,
                           QStringLiteral("view2_view.js"), QStringLiteral("view2_scaled.css")};
  const auto Fill = [&] {
    for (const QString& Name : All)
      WriteCacheFragment(Cache + Name);
  };
  // The expected lists below must be in sorted order to match, whatever order the folder listing
  // gives.
  const auto Left = [&] {
    QStringList Names = QDir(Cache).entryList(QDir::Files);
    Names.sort();
    return Names;
  };
  // View1 must be the current view, because an edit to an app value drops the fragments of
  // whichever view is current.
  App.SetCurrentView(QStringLiteral("view1"), false);

  // A control's Width is no app size: the control and its view only.
  Fill();
  // All three of view1's files must go, the button's script included, and both of view2's must
  // stay. View2 is not marked as modified either.
  App.MarkEdited(Button, QStringLiteral("Width"));
  EXPECT_EQ(Left(), (QStringList{QStringLiteral("view2_scaled.css"), QStringLiteral("view2_view.js")}));
  EXPECT_TRUE(View1->IsModified);
  EXPECT_FALSE(View2->IsModified);
  EXPECT_TRUE(App.IsModified());

  // An app value no unit holds drops the current view's only (every edit's
  // mark does); the app's size drops every unit (their controls are laid
  // out in it).
  Fill();
  App.MarkEdited(&App, QStringLiteral("SidebarHeader"));
  // The button's script survives this time: the current view's own two files are dropped, but not
  // those of its controls.
  EXPECT_EQ(Left(), (QStringList{ButtonScript, QStringLiteral("view2_scaled.css"), QStringLiteral("view2_view.js")}));
  // There is no refill before this call. It starts from the three files left above, which include
  // a control's script and the other view's files, so an empty folder shows that both kinds went.
  App.MarkEdited(&App, QStringLiteral("Height"));
  EXPECT_TRUE(Left().isEmpty());
}

} // namespace OWN
} // namespace
