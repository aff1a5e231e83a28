// The property and style panels on a real dock host: what each class of
// object fills them with, row by row and kind by kind; edits typed, chosen
// and made in the rows' dialogs, written into the object the row belongs to,
// booked (its view and the app modified, its compile cache dropped) and
// found in the saved files; the name rules with their messages; plug-in
// controls in their grid; objects let go of when they are freed.
#include "designtime/controlcases.h"
#include "designtime/designer/arraypropertyform.h"
#include "designtime/designer/iconpickerform.h"
#include "designtime/designer/menuitemsforms.h"
#include "designtime/designer/sourcesforms.h"
#include "designtime/designer/frameviewform.h"
#include "environment/helptesting.h"
#include "environment/inspectortesting.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/compilernames.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

using K = TInspectorRowKind;

// What FillPropsInspectors asks for, to compare with what the panel shows.
class TAskedRows : public IPropsInspector
{
public:
  // Rebuilds the rows a category should show: the published properties named in Props, without
  // those of kind Style or Object. Names are matched and sorted ignoring case, so the order in
  // Props has no effect; Name and Classes under Designtime become Designtime/Classes, then
  // Designtime/Name.
  void AddInspectorProps(const QString& Category, TPublishedObject& Object, const QStringList& Props) override
  {
    QStringList Names;
    for (const TPropertyInfo* Info : Object.PublishedProperties())
      if (Props.contains(Info->Name, Qt::CaseInsensitive) && Info->Kind != TPropertyKind::Style &&
          Info->Kind != TPropertyKind::Object)
        Names.append(Info->Name);
    Names.sort(Qt::CaseInsensitive);
    for (const QString& Name : Names)
      Rows.append(Category + QLatin1Char('/') + Name);
  }
  // A plug-in's grid row is recorded by its bare key, with no category in front and in the order
  // the control gives it.
  void AddGridRow(const TGridRow& Row) override { Rows.append(Row.Key); }
  QStringList Rows;
};

// Adds the compile cache to the inspector fixture. A test calls FillCache before an edit, keeps
// the returned names and passes them to NoneLeft afterwards, so files that were never there cannot
// pass for dropped ones.
class InspectorsTest : public TInspectorTest
{
protected:
  // The cache files of view1 and of Control (view1's), which an edit of
  // the control must drop, beside one of view2.
  QStringList FillCache(const TControlBase* Control)
  {
    // The names are built from the control's name at the moment of the call. A test that renames
    // the control must therefore call this before the rename to get the old name's files.
    const QStringList Stale = {
      QStringLiteral("view1_view.js"), QStringLiteral("view1_fixed.css"),
      Vantaro::Shared::TCompilerNames::ControlCacheFileName(QStringLiteral("view1"), Control->Name(), "control.js"),
      Vantaro::Shared::TCompilerNames::ControlCacheFileName(QStringLiteral("view1"), Control->Name(), "scaled.css")};
    // view2's file is written too but left out of the returned list, so NoneLeft speaks of view1's
    // files alone.
    for (const QString& Name : Stale + QStringList{QStringLiteral("view2_view.js")})
      WriteCacheFragment(App->CacheDirPath() + Name);
    return Stale;
  }

  // None of Names is left in the cache folder.
  bool NoneLeft(const QStringList& Names) const
  {
    for (const QString& Name : Names)
      if (QFileInfo::exists(App->CacheDirPath() + Name))
        return false;
    return true;
  }
};

// Compares the panel with two sources for each class in the role table: the rows
// FillPropsInspectors asks for, and the values and types the control itself reports. A new
// built-in role is covered as soon as it is in the table.
TEST_F(InspectorsTest, EveryControlClassFillsItsRowsInOrderReadLiveAndReachable)
{
  for (const TControlRoleDef& Def : TControlCreation::RoleTable()) {
    // Plug-in roles are shown in a grid rather than in the general inspector;
    // PluginControlsAreEditedInTheirGrid covers that path.
    if (Def.IsPlugin())
      continue;
    SCOPED_TRACE(Def.ClassName.toStdString());
    // The role number makes the name and so the caption: role 3001 is added as c3001 and captioned
    // "c3001 Properties".
    TControlBase* Control = AddControl(Def.Role, QStringLiteral("c%1").arg(Def.Role));
    Host->InspectObject(Control);
    EXPECT_EQ(PropsForm()->CurrentControl(), TDesignObject(Control));

    TAskedRows Asked;
    Control->FillPropsInspectors(Asked);
    // Without this an empty panel would equal an empty list, and the loop over the rows would
    // check nothing.
    ASSERT_FALSE(Asked.Rows.isEmpty());
    EXPECT_EQ(ShownRows(Props()), Asked.Rows);
    EXPECT_TRUE(Props()->isVisible());
    EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(),
              QStringLiteral("c%1 Properties").arg(Def.Role));

    // Every row shows the value it reads from the control, to the eye and
    // to assistive technology, and is typed by its declared type.
    for (const QString& Shown : Asked.Rows) {
      // Takes the part after the slash, so Designtime/Name looks up the property Name.
      const QString Name = Shown.section(QLatin1Char('/'), 1);
      const QModelIndex Cell = Props()->InspectorModel()->ValueIndexOf(Name);
      const TInspectorRow* Row = Props()->InspectorModel()->RowAt(Cell);
      ASSERT_NE(Row, nullptr) << Name.toStdString();
      const TPropertyInfo* Info = Control->FindProperty(Name);
      EXPECT_EQ(Row->Kind(), TInspectorRow::KindOfType(Info->TypeName, Info->Kind == TPropertyKind::ValueList))
        << Name.toStdString();
      const QVariant Value = Control->GetPropValue(Name);
      // QVariant turns a boolean into lower-case "true" or "false", while the rows show True and
      // False, so booleans are spelled out here before comparing.
      const QString Expected = Value.typeId() == QMetaType::Bool
                                 ? (Value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                 : Value.toString();
      EXPECT_EQ(Cell.data().toString(), Expected) << Name.toStdString();
      QString Description;
      EXPECT_TRUE(AccessibleRow(Props(), Name, Description)) << Name.toStdString();
      EXPECT_EQ(Description, Expected) << Name.toStdString();
    }
    // Controls of the page have a style; non-visual ones and comments none.
    TRecordingStyleInspectors Styles;
    Control->FillStyleInspectors(Styles);
    // isVisibleTo asks whether the pages would show if the style form did, so the check holds even
    // while the style dock itself is hidden.
    EXPECT_EQ(StyleForm()->PageControl()->isVisibleTo(StyleForm()), !Styles.Entries.isEmpty());
    EXPECT_EQ(StyleForm()->NormalStyleInspector()->InspectorModel()->RowCount() > 0, !Styles.Entries.isEmpty());
  }
}

// A row's kind depends on the property's declared type, not on its name, so the table repeats
// names across classes on purpose.
TEST_F(InspectorsTest, PropertyTypesGetTheirRowKinds)
{
  struct TCase
  {
    qint32 Role;
    const char* Property;
    K Kind;
  };
  // Items is a plain array on 5002, dropdown items on 3002 and navbar items on 1011; Sources is
  // media on 2005 and 2006 but carousel on 1009. A lookup by property name alone would fail here.
  const TCase Cases[] = {
    {3001, "Text", K::Text},          {3001, "TabIndex", K::Integer},       {3001, "Pilled", K::Boolean},
    {3001, "Kind", K::StringsList},   {3001, "LeftIcon", K::Icon},          {3001, "RightIcon", K::Icon},
    {1002, "FrameView", K::FrameView}, {5002, "Items", K::Array},           {5003, "Value", K::Array},
    {6003, "Protocols", K::Array},    {1003, "Html", K::Html},             {1006, "Rows", K::Html},
    {1006, "Header", K::Html},        {2005, "Sources", K::MediaSources},  {2006, "Sources", K::MediaSources},
    {2005, "Poster", K::Image},       {3002, "Items", K::DropdownItems},   {3002, "Direction", K::StringsList},
    {1007, "Url", K::Image},          {3003, "Image", K::Image},           {1009, "Sources", K::CarouselSources},
    {5004, "Value", K::MultilineText}, {7001, "Comment", K::MultilineText}, {7001, "Background", K::Color},
    {1011, "Color", K::Color},        {1011, "Items", K::NavbarItems},     {1011, "Position", K::StringsList},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Role) + " " + Case.Property);
    // The number of controls already in view1 goes into the name, because several cases use the
    // same role (3001 comes up six times) and control names within a view must differ.
    TControlBase* Control = AddControl(Case.Role, QStringLiteral("k%1").arg(View1->Controls.Count()));
    Host->InspectObject(Control);
    const TInspectorRow* Row =
      Props()->InspectorModel()->RowAt(Props()->InspectorModel()->ValueIndexOf(QLatin1String(Case.Property)));
    // A missing property ends the test here, since the next lines read through Row.
    ASSERT_NE(Row, nullptr);
    EXPECT_EQ(Row->Kind(), Case.Kind);
    // The long texts are edited in their own editor, never in one line.
    EXPECT_EQ(Row->ReadOnlyText(), Case.Kind == K::Html || Case.Kind == K::MultilineText);
  }
  // The app's own texts and lists, and a style's colours and lists.
  Host->InspectObject(nullptr);
  // Returns a value, so a fatal ASSERT cannot be used inside it. A missing row is reported by the
  // EXPECT, and the Text fallback lets the remaining checks run without reading through null.
  const auto AppKind = [this](const char* Name) {
    const TInspectorRow* Row =
      Props()->InspectorModel()->RowAt(Props()->InspectorModel()->ValueIndexOf(QLatin1String(Name)));
    EXPECT_NE(Row, nullptr) << Name << " in " << ShownRows(Props()).join(QLatin1Char(' ')).toStdString();
    return Row ? Row->Kind() : K::Text;
  };
  EXPECT_EQ(AppKind("Style"), K::Css);
  EXPECT_EQ(AppKind("Metatags"), K::Html);
  EXPECT_EQ(AppKind("SidebarItems"), K::SidebarItems);
  EXPECT_EQ(AppKind("Scale"), K::Boolean);
  EXPECT_EQ(AppKind("Theme"), K::StringsList);
  EXPECT_EQ(AppKind("Width"), K::Integer);
  // With the app inspected, the style panel shows the app's own style, so these kinds are read
  // without adding a control.
  TInspectorModel* Normal = StyleForm()->NormalStyleInspector()->InspectorModel();
  // FontSize is expected to be Text, which is also the fallback, so for it the EXPECT_NE is what
  // tells a missing row from a text row.
  const auto StyleKind = [Normal](const char* Name) {
    const TInspectorRow* Row = Normal->RowAt(Normal->ValueIndexOf(QLatin1String(Name)));
    EXPECT_NE(Row, nullptr) << Name;
    return Row ? Row->Kind() : K::Text;
  };
  EXPECT_EQ(StyleKind("BackgroundColor"), K::Color);
  EXPECT_EQ(StyleKind("Cursor"), K::StringsList);
  EXPECT_EQ(StyleKind("FontSize"), K::Text);
}

TEST_F(InspectorsTest, ViewsFramesDialogsAndTheAppShowTheirOwnRowsAndStyles)
{
  // The two flags pick the sort of view: true, false gives a frame named frame1, and false, true
  // gives a dialog named dialog1, as the captions below expect.
  TViewDocument* Frame = App->CreateNewView(true, false);
  TViewDocument* Dialog = App->CreateNewView(false, true);
  struct TCase
  {
    TDesignObject Object;
    const char* Caption;
    QStringList Rows;
    QStringList StyleCategories;
  };
  const QStringList ViewStyle = {QStringLiteral("Color"),      QStringLiteral("Interface"), QStringLiteral("Font"),
                                 QStringLiteral("Text"),       QStringLiteral("Background"), QStringLiteral("Border"),
                                 QStringLiteral("Box"),        QStringLiteral("Layout")};
  // Puts the category in front of each name, so "Name" becomes Designtime/Name. The lists must be
  // given in alphabetical order, because that is how the rows stand in the panel and the
  // comparison is exact.
  const auto Designtime = [](std::initializer_list<const char*> Names) {
    QStringList Rows;
    for (const char* Name : Names)
      Rows.append(QStringLiteral("Designtime/") + QLatin1String(Name));
    return Rows;
  };
  // The frame's empty category list drives three checks below: no style rows, the bare caption
  // "Style" and hidden style pages.
  const TCase Cases[] = {
    {View1, "view1", Designtime({"Classes", "InAnimation", "Name", "OutAnimation", "TransitionMode", "TransitionName"}),
     ViewStyle},
    {Frame, "frame1", Designtime({"FrameHeight", "FrameWidth", "Name"}), {}},
    {Dialog, "dialog1", Designtime({"Classes", "Fullscreen", "Name", "Size"}), ViewStyle},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    Host->InspectObject(Case.Object);
    EXPECT_EQ(ShownRows(Props()), Case.Rows);
    EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(), QLatin1String(Case.Caption) + QStringLiteral(" Properties"));
    EXPECT_EQ(StyleForm()->NormalStyleInspector()->InspectorModel()->CategoryCaptions(), Case.StyleCategories);
    // Hover offers the same categories as the normal state for all three cases; the focus state is
    // shorter and is checked on the app further down.
    EXPECT_EQ(StyleForm()->HoverStyleInspector()->InspectorModel()->CategoryCaptions(), Case.StyleCategories);
    EXPECT_EQ(Host->AppControlStyleDockPanel()->Caption(),
              Case.StyleCategories.isEmpty() ? QStringLiteral("Style")
                                             : QLatin1String(Case.Caption) + QStringLiteral(" Style"));
    EXPECT_EQ(StyleForm()->PageControl()->isVisibleTo(StyleForm()), !Case.StyleCategories.isEmpty());
  }

  // Nothing inspected is the app.
  Host->InspectObject(nullptr);
  EXPECT_EQ(PropsForm()->CurrentControl(), TDesignObject(App.get()));
  EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(), QStringLiteral("Shop Properties"));
  // The order counts as well as the names: General stands before Sidebar, which the slice in the
  // next check depends on.
  EXPECT_EQ(Props()->InspectorModel()->CategoryCaptions(), (QStringList{QStringLiteral("General"), QStringLiteral("Sidebar")}));
  // mid(16) skips the rows in front of the Sidebar category. The slice must equal the six sidebar
  // rows exactly, so adding or removing a General property of the app shifts it and this number
  // has to change too.
  EXPECT_EQ(ShownRows(Props()).mid(16),
            (QStringList{QStringLiteral("Sidebar/SidebarDirection"), QStringLiteral("Sidebar/SidebarHeader"),
                         QStringLiteral("Sidebar/SidebarHeaderAlign"), QStringLiteral("Sidebar/SidebarHeaderKind"),
                         QStringLiteral("Sidebar/SidebarImageUrl"), QStringLiteral("Sidebar/SidebarItems")}));
  // The focus state has five of the eight categories in ViewStyle; Text, Box and Layout are
  // absent.
  EXPECT_EQ(StyleForm()->FocusStyleInspector()->InspectorModel()->CategoryCaptions(),
            (QStringList{QStringLiteral("Color"), QStringLiteral("Interface"), QStringLiteral("Font"),
                         QStringLiteral("Background"), QStringLiteral("Border")}));
  EXPECT_EQ(StyleForm()->PageControl()->currentIndex(), 0) << "the Style page shows first";

  // Asked again for what it shows, the panel keeps its rows unless forced.
  const TInspectorModel* Model = Props()->InspectorModel();
  // A rebuild of the rows shows up as a model reset. Asking again for the same object must cause
  // none, as a reset would also close an editor the user has open.
  QSignalSpy Resets(Model, &QAbstractItemModel::modelReset);
  Host->InspectObject(App.get());
  EXPECT_EQ(Resets.count(), 0);
  Host->InspectObject(App.get(), true);
  // At least one reset is asked for rather than exactly one, so a forced refresh is free to
  // rebuild in more than one step.
  EXPECT_GT(Resets.count(), 0);
}

// Typed text, a choice from a drop-down and a word a value list does not
// offer: written into the control, its view and the app marked, its cache
// dropped, and the saved view file holds it.
TEST_F(InspectorsTest, TypedAndChosenValuesAreWrittenBookedAndSaved)
{
  TControlBase* Button = AddControl(3001, QStringLiteral("button1"));
  struct TCase
  {
    const char* Property;
    const char* Typed; // null: the next entry of the drop-down
    QVariant Expected;
  };
  // The three Kind cases fix that a drop-down row keeps free text as typed: "sparkly" is accepted,
  // "Dan" is not completed to a longer entry, and "DANGER" keeps its capitals.
  const TCase Cases[] = {
    {"Text", "Buy now", QStringLiteral("Buy now")},
    {"TabIndex", "7", 7},
    {"Pilled", nullptr, true},
    {"Kind", "sparkly", QStringLiteral("sparkly")},
    {"Kind", "Dan", QStringLiteral("Dan")},
    {"Kind", "DANGER", QStringLiteral("DANGER")},
    {"Size", nullptr, QVariant()}, // the entry after the current one
    {"Width", "150", 150},
  };
  Host->InspectObject(Button);
  QSignalSpy Changed(Host.get(), &TAppMainDockForm::ObjectValuesChanged);
  for (const TCase& Case : Cases) {
    const QString Name = QLatin1String(Case.Property);
    SCOPED_TRACE(Case.Property);
    // Saving clears the modified marks left by the case before, so the checks below can only be
    // met by this case's own edit.
    App->SaveToFile(App->FilePath());
    ASSERT_FALSE(View1->IsModified);
    // Filled anew for each case, since the previous edit has already dropped these files.
    const QStringList Stale = FillCache(Button);
    Changed.clear();
    QVariant Expected = Case.Expected;
    // An invalid Expected means the entry after the current one, worked out before the edit while
    // the row still holds the old text: from index 0 the expected entry is index 1. If the current
    // text were the last entry, value() would give an empty string and the assert would stop the
    // test.
    if (!Expected.isValid()) {
      const TInspectorRow* Row = Props()->InspectorModel()->RowAt(ValueCell(Props(), Name));
      Expected = Row->Choices().value(Row->Choices().indexOf(Row->Text()) + 1);
      ASSERT_FALSE(Expected.toString().isEmpty());
    }
    if (Case.Typed)
      TypeInto(Props(), Name, QString::fromUtf8(Case.Typed));
    else
      ChooseNext(Props(), Name);
    ASSERT_TRUE(WaitUntil([&] { return Button->GetPropValue(Name) == Expected; }))
      << Button->GetPropValue(Name).toString().toStdString();
    EXPECT_TRUE(View1->IsModified);
    EXPECT_FALSE(View2->IsModified);
    EXPECT_TRUE(App->IsModified());
    EXPECT_TRUE(NoneLeft(Stale)) << "the control's and its view's";
    // One edit gives exactly one notice; a second would make listeners refresh twice for the same
    // change.
    EXPECT_EQ(Changed.count(), 1);
    // value() gives a default instead of reading out of range, so a missing signal is a failed
    // comparison and not a crash.
    EXPECT_EQ(Changed.value(0).value(0).value<TDesignObject>(), TDesignObject(Button));
    QString Shown;
    EXPECT_TRUE(AccessibleRow(Props(), Name, Shown));
    // The accessible text is compared with the cell and not with Expected, because the cell's
    // wording may differ from the value, as with True for a boolean.
    EXPECT_EQ(Shown, ValueCell(Props(), Name).data().toString());
    // The value is read from a separate view document, so it must have survived writing and
    // reading; looking at Button again would only show what is in memory.
    const std::unique_ptr<TViewDocument> Saved = SavedView(View1);
    EXPECT_EQ(Saved->Controls.GetControlByName(QStringLiteral("button1"))->GetPropValue(Name), Expected);
  }
  EXPECT_EQ(Dialog->Texts, QStringList()) << "no message for a valid edit";

  // A value an integer row cannot hold is refused with a message.
  TypeInto(Props(), QStringLiteral("TabIndex"), QStringLiteral("seven"));
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  EXPECT_EQ(Dialog->Texts.last(), QStringLiteral("\"seven\" is not a valid integer value."));
  // 7 is what the TabIndex case above wrote, so the refused text has changed nothing.
  EXPECT_EQ(Button->GetPropValue(QStringLiteral("TabIndex")), 7);
}

// Every row kind with a dialog writes what the dialog gives, into the
// control it was opened for, while another view is current.
TEST_F(InspectorsTest, DialogRowsWriteWhatTheirDialogGivesIntoTheirOwnView)
{
  // Two frames give the frame picker a choice: its row 1 is the second one, which is why that case
  // expects frame2.
  App->CreateNewView(true, false);
  App->CreateNewView(true, false);
  QDir().mkpath(QFileInfo(App->FilePath()).absolutePath() + QStringLiteral("/images"));
  // The content is no real picture; what counts is the path. The picture case expects it stored
  // relative to the project's folder, as images/logo.png.
  const QString Logo = QFileInfo(App->FilePath()).absolutePath() + QStringLiteral("/images/logo.png");
  {
    QFile File(Logo);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("png");
  }
  // The button's object name is the action's name with Button added, so AddAction finds
  // AddActionButton. A failed ASSERT here leaves only the lambda, and the case then fails on the
  // value it expects.
  const auto Click = [](QWidget* Dialog, const char* Button) {
    auto* Target = Dialog->findChild<QToolButton*>(QLatin1String(Button) + QStringLiteral("Button"));
    ASSERT_NE(Target, nullptr) << Button;
    QTest::mouseClick(Target, Qt::LeftButton);
  };
  // Clears the box before typing, so a default the dialog puts there does not end up in the
  // expected text.
  const auto Type = [](QWidget* Dialog, const char* Edit, const char* Text) {
    auto* Box = Dialog->findChild<QLineEdit*>(QLatin1String(Edit));
    ASSERT_NE(Box, nullptr) << Edit;
    Box->clear();
    QTest::keyClicks(Box, QString::fromUtf8(Text));
  };
  const auto Accept = [](QWidget* Dialog) { static_cast<QDialog*>(Dialog)->accept(); };
  struct TCase
  {
    qint32 Role;
    const char* Property;
    const char* DialogName;
    TModalAnswers::TAnswer Answer;
    QString Expected;
  };
  const TCase Cases[] = {
    {1002, "FrameView", "FrameViewForm",
     [&](QWidget* D) {
       // Rows count from 0, so this picks the second frame.
       static_cast<TFrameViewForm*>(D)->FramesNamesListBox()->setCurrentRow(1);
       Accept(D);
     },
     QStringLiteral("frame2")},
    {5002, "Items", "ArrayPropertyForm",
     [&](QWidget* D) {
       // Return pressed twice leaves an empty line between a and b. The expected value shows that
       // it is dropped and that each remaining item ends in CR LF, the last one included.
       auto* Memo = static_cast<TArrayPropertyForm*>(D)->ArrayItemsMemo();
       Memo->clear();
       QTest::keyClicks(Memo, QStringLiteral("a"));
       QTest::keyClick(Memo, Qt::Key_Return);
       QTest::keyClick(Memo, Qt::Key_Return);
       QTest::keyClicks(Memo, QStringLiteral("b"));
       Accept(D);
     },
     QStringLiteral("a\r\nb\r\n")},
    {2005, "Sources", "MediaSourcesForm",
     [&](QWidget* D) {
       // Typed with a space on both sides; the expected JSON holds movie.mp4 without them, so the
       // dialog trims the address.
       Type(D, "MediaUrlEdit", " movie.mp4 ");
       Type(D, "MediaTypeEdit", "video/mp4");
       Click(D, "AddAction");
       Accept(D);
     },
     QStringLiteral("[\r\n  {\r\n    \"url\": \"movie.mp4\",\r\n    \"type\": \"video/mp4\"\r\n  }\r\n]")},
    {1009, "Sources", "CarouselSourcesForm",
     [&](QWidget* D) {
       Type(D, "ImageUrlEdit", "a.png");
       Type(D, "ImageCaptionEdit", "First");
       Click(D, "AddAction");
       Accept(D);
     },
     QStringLiteral("[\r\n  {\r\n    \"url\": \"a.png\",\r\n    \"caption\": \"First\"\r\n  }\r\n]")},
    {3002, "Items", "DropdownItemsForm",
     [&](QWidget* D) {
       // Only the text and the active mark are entered. The class "item" and "disabled": false in
       // the expected JSON come from the dialog's own defaults.
       Type(D, "ItemTextEdit", "Open");
       static_cast<TDropdownItemsForm*>(D)->ActivedCheckBox()->setChecked(true);
       Click(D, "AddAction");
       Accept(D);
     },
     QStringLiteral("[\r\n  {\r\n    \"class\": \"item\",\r\n    \"text\": \"Open\",\r\n    \"actived\": true,\r\n"
                    "    \"disabled\": false\r\n  }\r\n]")},
    {1011, "Items", "NavbarItemsForm",
     [&](QWidget* D) {
       // The class is left empty and no sub-items are added, yet both keys are written, as "" and
       // [].
       Type(D, "ItemTextEdit", "Home");
       Type(D, "ItemIconEdit", "bi bi-house");
       Click(D, "AddItemAction");
       Accept(D);
     },
     QStringLiteral("[\r\n  {\r\n    \"text\": \"Home\",\r\n    \"class\": \"\",\r\n    \"icon\": \"bi bi-house\",\r\n"
                    "    \"items\": []\r\n  }\r\n]")},
    {1007, "Url", "PictureDialog",
     [&](QWidget* D) {
       auto* Files = static_cast<QFileDialog*>(D);
       Files->setDirectory(QFileInfo(Logo).absolutePath());
       // fileNameEdit is the object name of the name box in Qt's own file dialog; a platform's
       // native dialog has no such child widget.
       if (auto* Edit = Files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
         Edit->setText(QFileInfo(Logo).fileName());
       // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
       // virtual, so the file dialog's own version still runs.
       static_cast<QDialog*>(Files)->accept();
     },
     QStringLiteral("images/logo.png")},
    {1011, "Color", "ColorDialog",
     [&](QWidget* D) {
       // The colour is stored as lower-case hex: 0x12, 0xAB, 0xEF becomes #12abef.
       static_cast<QColorDialog*>(D)->setCurrentColor(QColor(0x12, 0xAB, 0xEF));
       Accept(D);
     },
     QStringLiteral("#12abef")},
    {3001, "LeftIcon", "IconPickerForm",
     [&](QWidget* D) { static_cast<TIconPickerForm*>(D)->IconPicked(QStringLiteral("bi bi-cart")); },
     QStringLiteral("bi bi-cart")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.DialogName);
    TControlBase* Control = AddControl(Case.Role, QStringLiteral("d%1").arg(View1->Controls.Count()));
    const QString Name = QLatin1String(Case.Property);
    // Saved after the control is added, because adding it may mark the view. The IsModified checks
    // below then speak of the dialog's result alone.
    App->SaveToFile(App->FilePath());
    // Another view is current while the row is edited.
    App->SetCurrentView(QStringLiteral("view2"), false);
    Host->InspectObject(Control);
    // Must exist before the button is pressed: the dialog is modal, so its answer has to be ready
    // when it opens.
    TModalAnswers Answers({Case.Answer});
    PressEditButton(Props(), Name);
    ASSERT_TRUE(WaitUntil([&] { return Control->GetPropValue(Name).toString() == Case.Expected; }))
      << Control->GetPropValue(Name).toString().toStdString();
    // Exact equality means the expected dialog opened, that it opened once and that no other came
    // with it.
    EXPECT_EQ(Answers.Seen, QStringList{QLatin1String(Case.DialogName)});
    EXPECT_TRUE(View1->IsModified) << "the control's own view";
    EXPECT_FALSE(View2->IsModified) << "not the current one";
    const std::unique_ptr<TViewDocument> Saved = SavedView(View1);
    EXPECT_EQ(Saved->Controls.GetControlByName(Control->Name())->GetPropValue(Name).toString(), Case.Expected);
  }
  // The colour dialog keeps its custom colours in Colors.ini.
  EXPECT_TRUE(QFileInfo::exists(UserConfigDir() + QStringLiteral("Colors.ini")));

  // The app's sidebar items, in the project file.
  Host->InspectObject(nullptr);
  {
    TModalAnswers Answers({[&](QWidget* D) {
      Type(D, "ItemTextEdit", "Start");
      Click(D, "AddItemAction");
      Accept(D);
    }});
    PressEditButton(Props(), QStringLiteral("SidebarItems"));
    ASSERT_TRUE(WaitUntil([&] { return App->SidebarItems.contains(QStringLiteral("Start")); }));
  }
  App->SaveToFile(App->FilePath());
  // A second module loads the project file, so the comparison covers both the writing and the
  // reading of the items.
  TAppModule Reopened;
  ASSERT_TRUE(Reopened.LoadFromFile(App->FilePath()));
  EXPECT_EQ(Reopened.SidebarItems, App->SidebarItems);
  // The dialog was given only a text; the kind "none" is its default and is written out too.
  EXPECT_TRUE(App->SidebarItems.contains(QStringLiteral("\"kind\": \"none\"")));
}

TEST_F(InspectorsTest, CancelledDialogsAndMalformedListsChangeNothing)
{
  TControlBase* Video = AddControl(2005, QStringLiteral("video1"));
  const QString Broken = QStringLiteral("[{");
  Video->SetPropValue(QStringLiteral("Sources"), Broken);
  // The broken value is set and saved before the row is touched, so a modified view at the end
  // could only come from pressing the button.
  App->SaveToFile(App->FilePath());
  Host->InspectObject(Video);
  // Cut-off JSON: why, and no dialog.
  TModalAnswers None({});
  PressEditButton(Props(), QStringLiteral("Sources"));
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  EXPECT_TRUE(Dialog->Texts.last().startsWith(QStringLiteral("The list is not valid JSON:")))
    << Dialog->Texts.last().toStdString();
  EXPECT_TRUE(None.Seen.isEmpty());
  // The cut-off text stays as it was: the row neither empties nor repairs a list it cannot read.
  EXPECT_EQ(Video->GetPropValue(QStringLiteral("Sources")).toString(), Broken);
  EXPECT_FALSE(View1->IsModified);

  // Cancel writes nothing, not even Colors.ini.
  TControlBase* Navbar = AddControl(1011, QStringLiteral("navbar1"));
  App->SaveToFile(App->FilePath());
  Host->InspectObject(Navbar);
  const QString Before = Navbar->GetPropValue(QStringLiteral("Color")).toString();
  TModalAnswers Cancel({[](QWidget* D) { static_cast<QDialog*>(D)->reject(); }});
  PressEditButton(Props(), QStringLiteral("Color"));
  // Done only tells that the dialog was answered. Settle then gives a write still on its way time
  // to land, without which the checks that nothing changed could pass too early.
  ASSERT_TRUE(WaitUntil([&] { return Cancel.Done(); }));
  Settle();
  EXPECT_EQ(Navbar->GetPropValue(QStringLiteral("Color")).toString(), Before);
  EXPECT_FALSE(View1->IsModified);
  // An accepted colour dialog leaves this file, as
  // DialogRowsWriteWhatTheirDialogGivesIntoTheirOwnView checks, so this test must not share a
  // settings folder with that one.
  EXPECT_FALSE(QFileInfo::exists(UserConfigDir() + QStringLiteral("Colors.ini")));
}

TEST_F(InspectorsTest, FrameAndImageRowsSayWhatIsMissing)
{
  // No frame has been created in this test, so the row has nothing to offer and answers with a
  // message instead of an empty dialog.
  TControlBase* Frame = AddControl(1002, QStringLiteral("frameView1"));
  Host->InspectObject(Frame);
  TModalAnswers None({});
  PressEditButton(Props(), QStringLiteral("FrameView"));
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  EXPECT_EQ(Dialog->Texts.last(),
            QStringLiteral("There is no frames in this app. You can create one from the Menu -> App -> New frame"));

  // A never-saved app cannot take a picture path yet.
  TAppModule Unsaved;
  // A module of its own is needed because the fixture's App already has a file path, which is the
  // very condition this part must do without.
  TViewDocument* View = Unsaved.CreateNewView(false, false);
  std::unique_ptr<TControlBase> Image = TControlFactory::Default().Create(1007, QRect());
  Image->SetName(QStringLiteral("image1"));
  // Ownership moves into the view and leaves Image empty, so the control is reached through the
  // returned pointer from here on.
  TControlBase* Added = View->Controls.AddControl(std::move(Image));
  // Declared after Unsaved and therefore destroyed before it, so the host does not outlive the
  // module it refers to.
  TAppMainDockForm UnsavedHost;
  UnsavedHost.SetAppModuleRef(&Unsaved);
  UnsavedHost.show();
  UnsavedHost.InspectObject(Added);
  PressEditButton(UnsavedHost.AppControlPropsDockForm()->GeneralInspector(), QStringLiteral("Url"));
  // The frame message is the first entry, so the second one belongs to the picture row.
  ASSERT_TRUE(WaitUntil([&] { return Dialog->Texts.size() == 2; }));
  EXPECT_EQ(Dialog->Texts.last(), QStringLiteral("The app must be saved in order to properly set this control property."));
  EXPECT_TRUE(None.Seen.isEmpty()) << "no dialog opened";
  UnsavedHost.FormDestroy();
}

TEST_F(InspectorsTest, LongTextRowsTakeNoTypingAndWriteNothingThemselves)
{
  TControlBase* Html = AddControl(1003, QStringLiteral("html1"));
  Html->SetPropValue(QStringLiteral("Html"), QStringLiteral("<b>Hi</b>\r\n<p>there</p>"));
  App->SaveToFile(App->FilePath());
  Host->InspectObject(Html);
  auto* Box = qobject_cast<QLineEdit*>(ClickRow(Props(), QStringLiteral("Html")));
  ASSERT_NE(Box, nullptr);
  // Read-only rather than disabled: the row can still be entered and its text selected, but keys
  // do not change it.
  EXPECT_TRUE(Box->isReadOnly());
  QTest::keyClicks(Box, QStringLiteral("typed"));
  // Return is what commits an ordinary row, so it is pressed here to show that even a commit
  // writes nothing back.
  QTest::keyClick(Box, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Html->GetPropValue(QStringLiteral("Html")).toString(), QStringLiteral("<b>Hi</b>\r\n<p>there</p>"));
  TModalAnswers None({});
  PressEditButton(Props(), QStringLiteral("Html"));
  Settle();
  EXPECT_TRUE(None.Seen.isEmpty()) << "the long-property editor is a document, not a dialog";
  EXPECT_FALSE(View1->IsModified);
}

TEST_F(InspectorsTest, RenamesAreCheckedWithTheirMessagesAndBooked)
{
  // QSignalSpy keeps signal arguments as QVariants and has to know their types; registering the
  // pointer type lets the view be read back from Controls below.
  qRegisterMetaType<TViewDocument*>("TViewDocument*");
  TControlBase* Button = AddControl(3001, QStringLiteral("button1"));
  AddControl(3001, QStringLiteral("button2"));
  App->SaveToFile(App->FilePath());
  Host->InspectObject(Button);
  QSignalSpy Controls(Host.get(), &TAppMainDockForm::ViewControlsChanged);
  struct TCase
  {
    const char* Typed;
    const char* Message;
  };
  // The refusals cover a leading digit, a space, the name of a view and the name of a control in
  // the same view. Views and controls share one set of names, so view2 is refused for a button
  // although no control has that name.
  const TCase Refused[] = {
    {"2buy", "\"2buy\" is not a valid identifier."},
    {"buy now", "\"buy now\" is not a valid identifier."},
    {"view2", "A view with name \"view2\" already exists in the app."},
    {"button2", "A control with name \"button2\" already exists in the current app view."},
  };
  for (const TCase& Case : Refused) {
    SCOPED_TRACE(Case.Typed);
    // Messages pile up in Texts across the cases, so the test waits for the list to grow instead
    // of for it to be non-empty, which is already so from the second case on.
    const qsizetype Shown = Dialog->Texts.size();
    TypeInto(Props(), QStringLiteral("Name"), QString::fromUtf8(Case.Typed));
    ASSERT_TRUE(WaitUntil([&] { return Dialog->Texts.size() > Shown; }));
    EXPECT_EQ(Dialog->Texts.last(), QString::fromUtf8(Case.Message));
    EXPECT_EQ(Button->Name(), QStringLiteral("button1"));
    // After a refusal the cell goes back to the name in force and does not keep the rejected text.
    EXPECT_EQ(ValueCell(Props(), QStringLiteral("Name")).data().toString(), QStringLiteral("button1"));
  }
  EXPECT_FALSE(View1->IsModified);
  EXPECT_EQ(Controls.count(), 0);

  // Called while the control is still button1, so Stale names the files that the rename leaves
  // without an owner.
  const QStringList Stale = FillCache(Button);
  TypeInto(Props(), QStringLiteral("Name"), QStringLiteral("buyButton"));
  ASSERT_TRUE(WaitUntil([&] { return Button->Name() == QStringLiteral("buyButton"); }));
  EXPECT_EQ(Controls.count(), 1);
  EXPECT_EQ(Controls.value(0).value(0).value<TViewDocument*>(), View1);
  EXPECT_TRUE(NoneLeft(Stale)) << "the old name's cache went";
  EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(), QStringLiteral("buyButton Properties"));
  EXPECT_EQ(Host->AppControlStyleDockPanel()->Caption(), QStringLiteral("buyButton Style"));
  EXPECT_NE(SavedView(View1)->Controls.GetControlByName(QStringLiteral("buyButton")), nullptr);

  // Letters of any script, as the compiler takes them.
  for (const char* Name : {"käufer", "名前"}) {
    TypeInto(Props(), QStringLiteral("Name"), QString::fromUtf8(Name));
    ASSERT_TRUE(WaitUntil([&] { return Button->Name() == QString::fromUtf8(Name); })) << Name;
  }
  // Only the last of the two names can be in the file, since each rename replaces the one before.
  EXPECT_NE(SavedView(View1)->Controls.GetControlByName(QString::fromUtf8("名前")), nullptr);

  // The app's name.
  Host->InspectObject(nullptr);
  TypeInto(Props(), QStringLiteral("AppName"), QStringLiteral(" ab "));
  // Waits for this exact text, because the list already holds the refusals from the control names
  // above.
  ASSERT_TRUE(WaitUntil(
    [&] { return !Dialog->Texts.isEmpty() && Dialog->Texts.last() == QStringLiteral("\" ab \" is not a valid app name."); }));
  EXPECT_EQ(App->AppName(), QStringLiteral("Shop"));
  TypeInto(Props(), QStringLiteral("AppName"), QStringLiteral("Bakery"));
  ASSERT_TRUE(WaitUntil([&] { return App->AppName() == QStringLiteral("Bakery"); }));
  EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(), QStringLiteral("Bakery Properties"));
  EXPECT_TRUE(App->IsModified());
}

TEST_F(InspectorsTest, AViewRenamedInTheInspectorRenamesItsFileAndIsAnnounced)
{
  AddControl(3001, QStringLiteral("button1"));
  App->SaveToFile(App->FilePath());
  QStringList Notices;
  // Notes each rename as old>new, for example view1>home, so one string list shows the number,
  // order and content of the notices.
  QObject::connect(App.get(), &TAppModule::ViewRenamed, [&Notices](TViewDocument* View, const QString& OldName) {
    Notices.append(OldName + QStringLiteral(">") + View->Name());
  });
  Host->InspectObject(View1);
  // The clash also counts the other way round: a view may not take the name of a control it
  // contains.
  TypeInto(Props(), QStringLiteral("Name"), QStringLiteral("button1"));
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  EXPECT_EQ(Dialog->Texts.last(), QStringLiteral("A control with name \"button1\" already exists in the current app view."));

  TypeInto(Props(), QStringLiteral("Name"), QStringLiteral("home"));
  ASSERT_TRUE(WaitUntil([&] { return View1->Name() == QStringLiteral("home"); }));
  // The list has one entry, so the refused attempt with button1 announced nothing.
  EXPECT_EQ(Notices, QStringList{QStringLiteral("view1>home")});
  EXPECT_TRUE(QFileInfo::exists(App->ProjectViewsDirPath() + QStringLiteral("home.xml")));
  EXPECT_FALSE(QFileInfo::exists(App->ProjectViewsDirPath() + QStringLiteral("view1.xml")));
  // Differs from renaming a control, which leaves the view modified until the next save: a view's
  // name is also its file's name, so the rename goes to disk together with the new file.
  EXPECT_FALSE(App->IsModified()) << "saved at once";
  EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(), QStringLiteral("home Properties"));
}

// With no current view (an app left with a frame only) names are checked
// all the same.
TEST_F(InspectorsTest, NamesAreCheckedWithoutACurrentView)
{
  // The clash needs two labels in the same frame, as the fixture's own views are removed below.
  TViewDocument* Frame = App->CreateNewView(true, false);
  AddControl(1010, QStringLiteral("label1"), Frame);
  TControlBase* Label = AddControl(1010, QStringLiteral("label2"), Frame);
  // The current view goes and no plain view is left to take its place.
  App->SetCurrentView(QStringLiteral("view2"), false);
  // view1 goes first while view2 is current, then the current one itself. The frame that is left
  // does not become the current view, which the assert below confirms.
  App->RemoveViewByName(QStringLiteral("view1"));
  App->RemoveViewByName(QStringLiteral("view2"));
  // The pointers are cleared because their views have left the app and nothing may reach them
  // through the fixture any more.
  View1 = View2 = nullptr;
  ASSERT_EQ(App->CurrentView(), nullptr);
  Host->InspectObject(Label);
  TypeInto(Props(), QStringLiteral("Name"), QStringLiteral("label1"));
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  // The clash is found among the controls of the label's own frame, although the message speaks of
  // the current view and there is none.
  EXPECT_EQ(Dialog->Texts.last(), QStringLiteral("A control with name \"label1\" already exists in the current app view."));
  EXPECT_EQ(Label->Name(), QStringLiteral("label2"));
  // A good name still goes through and marks the frame.
  TypeInto(Props(), QStringLiteral("Name"), QStringLiteral("caption"));
  ASSERT_TRUE(WaitUntil([&] { return Label->Name() == QStringLiteral("caption"); }));
  // The mark goes to the view that holds the control, so it needs no current view either.
  EXPECT_TRUE(Frame->IsModified);
}

TEST_F(InspectorsTest, StyleEditsInEveryStateAreBookedAndRedrawTheControl)
{
  TControlBase* Button = AddControl(3001, QStringLiteral("button1"));
  App->SaveToFile(App->FilePath());
  // The button belongs to view1 while view2 is current, so a style edit booked on the current view
  // would fail the IsModified checks below.
  App->SetCurrentView(QStringLiteral("view2"), false);
  Host->InspectObject(Button);
  Host->AppControlStyleDockPanel()->Show();
  int Redrawn = 0;
  // Counts the redraws the control asks for. Hover and focus edits must ask for one too, although
  // they do not alter the normal look.
  Button->OnLookChange = [&Redrawn](TControlBase*) { ++Redrawn; };
  struct TCase
  {
    int Page;
    TInspectorView* Inspector;
    const char* Property;
    const char* Typed;
    const char* Path;
  };
  // Page and Path go together: 0 is NormalStyle, 1 HoverStyle and 2 FocusStyle. An edit that
  // landed in the wrong state would leave the expected path unchanged and the wait would fail.
  const TCase Cases[] = {
    {0, StyleForm()->NormalStyleInspector(), "Padding", "4px", "NormalStyle.Padding"},
    {1, StyleForm()->HoverStyleInspector(), "Opacity", "0.5", "HoverStyle.Opacity"},
    {2, StyleForm()->FocusStyleInspector(), "Cursor", "pointer", "FocusStyle.Cursor"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    App->SaveToFile(App->FilePath());
    const QStringList Stale = FillCache(Button);
    // The page has to be in front before typing, as an inspector on a hidden page cannot be
    // clicked or take the keyboard.
    StyleForm()->PageControl()->setCurrentIndex(Case.Page);
    // Set back after the page change, so only redraws caused by the edit are counted.
    Redrawn = 0;
    TypeInto(Case.Inspector, QLatin1String(Case.Property), QLatin1String(Case.Typed));
    ASSERT_TRUE(WaitUntil([&] { return Button->GetPropValue(QLatin1String(Case.Path)).toString() == QLatin1String(Case.Typed); }));
    EXPECT_TRUE(View1->IsModified);
    EXPECT_FALSE(View2->IsModified);
    EXPECT_TRUE(NoneLeft(Stale)) << "hover and focus drop it too";
    EXPECT_GT(Redrawn, 0);
    EXPECT_EQ(SavedView(View1)->Controls.GetControlByName(QStringLiteral("button1"))->GetPropValue(QLatin1String(Case.Path)),
              QLatin1String(Case.Typed));
  }
  // A colour of the hover state through the colour dialog.
  App->SaveToFile(App->FilePath());
  StyleForm()->PageControl()->setCurrentIndex(1);
  TModalAnswers Answers({[](QWidget* D) {
    // 0x80 in the green channel alone gives #008000.
    static_cast<QColorDialog*>(D)->setCurrentColor(QColor(0, 0x80, 0));
    static_cast<QDialog*>(D)->accept();
  }});
  PressEditButton(StyleForm()->HoverStyleInspector(), QStringLiteral("BackgroundColor"));
  ASSERT_TRUE(WaitUntil([&] {
    return Button->GetPropValue(QStringLiteral("HoverStyle.BackgroundColor")).toString() == QStringLiteral("#008000");
  }));
  EXPECT_TRUE(View1->IsModified) << "a colour row marks its view, so the save writes it";
  EXPECT_EQ(SavedView(View1)->Controls.GetControlByName(QStringLiteral("button1"))
              ->GetPropValue(QStringLiteral("HoverStyle.BackgroundColor")).toString(),
            QStringLiteral("#008000"));
}

TEST_F(InspectorsTest, PluginControlsAreEditedInTheirGrid)
{
  // Supplies the identity of the Chart control and lives only as long as this test, so the control
  // has to leave the view before the test ends.
  TTestCatalogue Catalogue;
  auto Chart = std::make_unique<TPluginVisualControl>(QRect(), Catalogue.ID(QStringLiteral("Chart")));
  Chart->SetName(QStringLiteral("chart1"));
  TControlBase* Control = View1->Controls.AddControl(std::move(Chart));
  App->SaveToFile(App->FilePath());
  Host->InspectObject(Control);
  // The general inspector and the plug-in panel take turns: inspecting a plug-in control hides the
  // one and shows the other.
  EXPECT_FALSE(Props()->isVisibleTo(PropsForm()));
  EXPECT_TRUE(PropsForm()->PluginControlInspectorPanel()->isVisibleTo(PropsForm()));
  EXPECT_EQ(PropsForm()->PluginControlInspectorLabel()->text(), QStringLiteral("Properties"));
  TAskedRows Asked;
  Control->FillPropsInspectors(Asked);
  // Plug-in rows are compared by key in the order the control adds them, without the sorting that
  // AddInspectorProps does.
  EXPECT_EQ(ShownRows(Grid()), Asked.Rows);
  EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(), QStringLiteral("chart1 Properties"));
  QString Shown;
  EXPECT_TRUE(AccessibleRow(Grid(), QStringLiteral("Title"), Shown));
  EXPECT_EQ(Shown, Control->GetPropValue(QStringLiteral("Title")).toString());
  EXPECT_EQ(Shown, QStringLiteral("Sales"));

  TypeInto(Grid(), QStringLiteral("Title"), QStringLiteral("Revenue"));
  ASSERT_TRUE(WaitUntil([&] { return Control->GetPropValue(QStringLiteral("Title")) == QStringLiteral("Revenue"); }));
  EXPECT_TRUE(View1->IsModified);
  ChooseNext(Grid(), QStringLiteral("Kind"));
  ASSERT_TRUE(WaitUntil([&] { return Control->GetPropValue(QStringLiteral("Kind")) == QStringLiteral("bar"); }));
  auto* KindBox = qobject_cast<QComboBox*>(ClickRow(Grid(), QStringLiteral("Kind")));
  ASSERT_NE(KindBox, nullptr);
  // Differs from the Kind row of a built-in button, which accepts a free word such as "sparkly".
  EXPECT_FALSE(KindBox->isEditable()) << "a plug-in list is not typed into";
  TypeInto(Grid(), QStringLiteral("Top"), QStringLiteral("12"));
  ASSERT_TRUE(WaitUntil([&] { return Control->Top() == 12; }));
  TypeInto(Grid(), QStringLiteral("Left"), QStringLiteral("x1"));
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  // The grid words its refusal differently from the general inspector, which says that a value is
  // not a valid integer value.
  EXPECT_EQ(Dialog->Texts.last(), QStringLiteral("The \"x1\" value is not valid for the Left property"));
  TypeInto(Grid(), QStringLiteral("Name"), QStringLiteral("view1"));
  // The refused Left value left one message, so a second one means the name was refused.
  ASSERT_TRUE(WaitUntil([&] { return Dialog->Texts.size() == 2; }));
  EXPECT_EQ(Dialog->Texts.last(), QStringLiteral("A view with name \"view1\" already exists in the app."));
  EXPECT_EQ(Control->Name(), QStringLiteral("chart1"));

  // An array property through the array editor.
  TModalAnswers Answers({[](QWidget* D) {
    // Plain line feeds go in and CR LF comes out, with one after the last item too: Jan, Feb is
    // stored as Jan\r\nFeb\r\n, the same form as for a built-in array row.
    static_cast<TArrayPropertyForm*>(D)->ArrayItemsMemo()->setPlainText(QStringLiteral("Jan\nFeb"));
    static_cast<QDialog*>(D)->accept();
  }});
  PressEditButton(Grid(), QStringLiteral("Labels"));
  ASSERT_TRUE(WaitUntil([&] { return Control->GetPropValue(QStringLiteral("Labels")) == QStringLiteral("Jan\r\nFeb\r\n"); }));
  const std::unique_ptr<TViewDocument> Saved = SavedView(View1);
  TControlBase* Read = Saved->Controls.GetControlByName(QStringLiteral("chart1"));
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(Read->GetPropValue(QStringLiteral("Title")), QStringLiteral("Revenue"));
  EXPECT_EQ(Read->GetPropValue(QStringLiteral("Kind")), QStringLiteral("bar"));
  EXPECT_EQ(Read->GetPropValue(QStringLiteral("Labels")), QStringLiteral("Jan\r\nFeb\r\n"));
  // View1 belongs to the fixture and outlives the local Catalogue, so the control made from that
  // catalogue is taken out while the catalogue still exists.
  View1->Controls.RemoveControl(Control);
}

// The keyboard alone: Tab takes the editor to the next row.
TEST_F(InspectorsTest, TabMovesTheEditorToTheNextRow)
{
  TControlBase* Button = AddControl(3001, QStringLiteral("button1"));
  Host->InspectObject(Button);
  auto* Box = qobject_cast<QLineEdit*>(ClickRow(Props(), QStringLiteral("Left")));
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->accessibleName(), QStringLiteral("Left"));
  // Selects the old value so that 33 replaces it; without this the digits could be added to the
  // number already there.
  QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Box, QStringLiteral("33"));
  QTest::keyClick(Box, Qt::Key_Tab);
  Settle();
  ASSERT_TRUE(WaitUntil([&] { return Button->Left() == 33; }));
  // Rows are sorted by name within their category, so Locked comes right after Left. A widget at
  // its index means the editor has opened there.
  const QModelIndex Next = Props()->InspectorModel()->ValueIndexOf(QStringLiteral("Locked"));
  EXPECT_TRUE(WaitUntil([&] { return Props()->indexWidget(Next) != nullptr; })) << "the next row edits";
}

// F1 on a row opens the help of the object at the row's anchor; on the
// style panel, the object's style help.
TEST_F(InspectorsTest, F1ShowsTheHelpOfTheObjectAtTheSelectedRow)
{
  QMainWindow Window;
  TDockSite Site(&Window, QStringLiteral("DockSite"));
  TWidgetAppPrompts Prompts;
  TAppsModule Apps(&Site, nullptr, &Prompts);
  // Registers itself as the help service when built and withdraws when destroyed. As the last of
  // these helpers to be declared it goes first, while the others still exist.
  Vantaro::Tests::TRecordedHelp Help;
  const QList<THelpPage>& Pages = Help.Pages;
  TControlBase* Button = AddControl(3001, QStringLiteral("button1"));
  Host->InspectObject(Button);
  // The selected row decides the anchor: with Text current, F1 asks for the button's page at
  // #text-variable.
  Props()->setCurrentIndex(ValueCell(Props(), QStringLiteral("Text")));
  Props()->setFocus();
  QTest::keyClick(Props(), Qt::Key_F1);
  ASSERT_EQ(Pages.size(), 1);
  EXPECT_EQ(Pages.at(0).Topic, QStringLiteral("control-push-button.html"));
  EXPECT_EQ(Pages.at(0).Anchor, QStringLiteral("#text-variable"));
  Host->AppControlStyleDockPanel()->Show();
  StyleForm()->NormalStyleInspector()->setFocus();
  QTest::keyClick(StyleForm()->NormalStyleInspector(), Qt::Key_F1);
  ASSERT_EQ(Pages.size(), 2);
  // The style panel leads to one common anchor, whichever style row is current.
  EXPECT_EQ(Pages.at(1).Anchor, QStringLiteral("#style-options"));
}

TEST_F(InspectorsTest, ObjectsAboutToBeFreedAreLetGoAndChangesElsewhereAreReadAgain)
{
  TControlBase* Button = AddControl(3001, QStringLiteral("button1"));
  Host->InspectObject(Button);
  // Moved on the surface: the rows read the new values.
  Button->SetLeft(77);
  // SetLeft goes straight to the control and past the inspector, so this notice is what makes the
  // rows read the value again.
  emit Host->ObjectValuesChanged(Button);
  EXPECT_EQ(ValueCell(Props(), QStringLiteral("Left")).data().toString(), QStringLiteral("77"));

  // Its view goes: both panels let go at once.
  emit Host->ObjectRemoving(View1);
  // The button is inspected but its view is announced as going. The panels must let go of a
  // control when its view leaves, not only when the control itself is named.
  EXPECT_TRUE(PropsForm()->CurrentControl().IsNull());
  EXPECT_TRUE(StyleForm()->CurrentControl().IsNull());
  EXPECT_EQ(Props()->InspectorModel()->RowCount(), 0);
  EXPECT_EQ(Host->AppControlPropsDockPanel()->Caption(), QStringLiteral("Properties"));
  EXPECT_EQ(Host->AppControlStyleDockPanel()->Caption(), QStringLiteral("Style"));

  // Freed without a notice: the panel shows nothing of it, never the freed
  // memory.
  Host->InspectObject(Button);
  // No ObjectRemoving is sent here, so the panel is not told; its reference to the control has to
  // come out null by itself.
  View1->Controls.RemoveControl(Button);
  EXPECT_TRUE(PropsForm()->CurrentControl().IsNull());
  // Makes the panel read its rows again after the control is gone. The row for Left may still
  // exist, but it must give an empty text.
  emit Host->ObjectValuesChanged(View2);
  EXPECT_EQ(ValueCell(Props(), QStringLiteral("Left")).data().toString(), QString());

  // Another object's removal leaves the panel as it is.
  TControlBase* Other = AddControl(3001, QStringLiteral("button9"), View2);
  Host->InspectObject(View2);
  // The removed button lies inside the inspected view. Letting go works from a view down to its
  // controls and not upwards, so the view stays in the panel.
  emit Host->ObjectRemoving(Other);
  EXPECT_EQ(PropsForm()->CurrentControl(), TDesignObject(View2));
}

} // namespace OWN
} // namespace
