// The dialogs of the list-valued properties (media and carousel sources,
// dropdown, navbar and sidebar items): their JSON read and written back with
// the exact members and order, hand-edited and malformed lists, and the
// commands a person uses in them; the array editor; the icon picker on its
// real page.
#include "designtime/designer/arraypropertyform.h"
#include "designtime/designer/iconpickerform.h"
#include "designtime/designer/listitemsjson.h"
#include "designtime/designer/menuitemsforms.h"
#include "designtime/designer/sourcesforms.h"
#include "environment/inspectortesting.h"
#include "environment/pagetesting.h"
#include "shared/exceptions.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// A JSON text as the dialogs write it, from lines joined by CR LF.
QString CrLfLines(std::initializer_list<const char*> Parts)
{
  // The join puts CR LF between the parts and none after the last: "[" and "]" give "[\r\n]". The
  // checks that use this text are exact, so a dialog that ended its JSON with a line break would
  // fail them.
  QStringList Result;
  for (const char* Part : Parts)
    Result.append(QString::fromUtf8(Part));
  return Result.join(QStringLiteral("\r\n"));
}

// Reads what the list shows, not the items the form holds. Each top-level row becomes its column
// texts joined by '|', so an empty cell stays visible: URL "c.mp4" with no type gives "c.mp4|".
// Child rows are not visited.
QStringList RowTexts(const QTreeWidget* List)
{
  QStringList Rows;
  for (int Row = 0; Row < List->topLevelItemCount(); ++Row) {
    QStringList Cells;
    for (int Column = 0; Column < List->columnCount(); ++Column)
      Cells.append(List->topLevelItem(Row)->text(Column));
    Rows.append(Cells.join(QLatin1Char('|')));
  }
  return Rows;
}

// Clicks the real button instead of triggering the action, so the link between the two is tested
// as well. The button is found by name: the action's object name plus "Button". A failed ASSERT
// here returns from this helper only; the calling test goes on.
void Press(QWidget* Dialog, QAction* Action)
{
  auto* Button = Dialog->findChild<QToolButton*>(Action->objectName() + QStringLiteral("Button"));
  ASSERT_NE(Button, nullptr) << Action->objectName().toStdString();
  ASSERT_TRUE(Button->isEnabled()) << Action->objectName().toStdString();
  QTest::mouseClick(Button, Qt::LeftButton);
}

// Selecting everything first makes the keys replace the old text. An empty Text sends no keys and
// so leaves the box unchanged, which means this helper cannot clear a box.
void TypeInto(QLineEdit* Box, const QString& Text)
{
  Box->selectAll();
  QTest::keyClicks(Box, Text);
}

// Mouse events of an item view go to its viewport, and visualItemRect gives the row's place in the
// viewport's coordinates. The two belong together: the same point sent to the list itself could
// miss the row.
void ClickRow(QTreeWidget* List, int Row)
{
  QTreeWidgetItem* Item = List->topLevelItem(Row);
  ASSERT_NE(Item, nullptr);
  QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(Item).center());
}

using ListDialogsTest = TEnvironmentTest;

// Each dialog reads its own text and writes back exactly that text: the
// members in their order, strings escaped, CR LF between lines.
TEST_F(ListDialogsTest, EachDialogWritesBackWhatItReadsMemberForMember)
{
  // Holds a function that makes the form, not a form, because every case needs two new ones: one
  // for its text and one for the empty list.
  struct TCase
  {
    const char* Label;
    std::function<std::unique_ptr<TListPropertyForm>()> Create;
    QString Json;
  };
  // The texts are escaped twice, once for C++ and once for JSON: four backslashes in the carousel
  // caption are two in the JSON and one in the value. The cases also fix that an empty member is
  // still written, as "type": "", and that an empty "items" stays on one line as [] while a filled
  // one is spread over several.
  const TCase Cases[] = {
    {"media", [] { return std::make_unique<TMediaSourcesForm>(); },
     CrLfLines({"[", "  {", "    \"url\": \"clip \\\"one\\\".mp4\",", "    \"type\": \"video/mp4; codecs=\\\"avc1\\\"\"",
            "  },", "  {", "    \"url\": \"https://cdn.example/two.webm\",", "    \"type\": \"\"", "  }", "]"})},
    {"carousel", [] { return std::make_unique<TCarouselSourcesForm>(); },
     CrLfLines({"[", "  {", "    \"url\": \"app/images/a.png\",", "    \"caption\": \"Día \\\\ noche\"", "  }", "]"})},
    {"dropdown", [] { return std::make_unique<TDropdownItemsForm>(); },
     CrLfLines({"[", "  {", "    \"class\": \"header\",", "    \"text\": \"Files\",", "    \"actived\": false,",
            "    \"disabled\": false", "  },", "  {", "    \"class\": \"item\",", "    \"text\": \"Open\",",
            "    \"actived\": true,", "    \"disabled\": true", "  },", "  {", "    \"class\": \"divider\",",
            "    \"text\": \"\",", "    \"actived\": false,", "    \"disabled\": false", "  }", "]"})},
    {"navbar", [] { return std::make_unique<TNavbarItemsForm>(); },
     CrLfLines({"[", "  {", "    \"text\": \"Home\",", "    \"class\": \"fw-bold\",", "    \"icon\": \"bi bi-house\",",
            "    \"items\": []", "  },", "  {", "    \"text\": \"Shop\",", "    \"class\": \"\",", "    \"icon\": \"\",",
            "    \"items\": [", "      {", "        \"text\": \"Cart\",", "        \"class\": \"\",",
            "        \"icon\": \"bi bi-cart\",", "        \"actived\": true,", "        \"disabled\": false", "      }",
            "    ]", "  }", "]"})},
    {"sidebar", [] { return std::make_unique<TSidebarItemsForm>(); },
     CrLfLines({"[", "  {", "    \"text\": \"Start\",", "    \"kind\": \"primary\",", "    \"class\": \"\",",
            "    \"icon\": \"bi bi-play\",", "    \"actived\": false,", "    \"disabled\": true,", "    \"items\": [",
            "      {", "        \"text\": \"Now\",", "        \"kind\": \"none\",", "        \"class\": \"x\",",
            "        \"icon\": \"\",", "        \"actived\": true,", "        \"disabled\": false", "      }", "    ]",
            "  }", "]"})},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    std::unique_ptr<TListPropertyForm> Form = Case.Create();
    Form->ParseJson(Case.Json);
    // Parsing fills only the list. The JSON text is made when the dialog is accepted, so a caller
    // must not read it before that.
    EXPECT_TRUE(Form->JsonString().isEmpty()) << "nothing until OK";
    QTest::mouseClick(Form->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_EQ(Form->JsonString().toStdString(), Case.Json.toStdString());
    // And an empty list.
    std::unique_ptr<TListPropertyForm> Empty = Case.Create();
    // A null text counts as an empty list and raises no error, unlike broken JSON. Calling
    // accept() directly must give the text just as the click on OK does, and for no items that is
    // "[]" without any line break.
    Empty->ParseJson(QString());
    Empty->accept();
    EXPECT_EQ(Empty->JsonString(), QStringLiteral("[]"));
  }
}

// Hand-edited lists: every object on its own (a member one lacks is its
// default, never the object before's), members in any order and letter
// case, a single object as a list of one.
TEST_F(ListDialogsTest, HandEditedListsReadEachObjectOnItsOwn)
{
  // The first object sets both flags and the second leaves out "text" and "actived". Its row
  // "item||False|False" shows that neither "A" nor True carried over. In the third, "TEXT" and
  // "Class" are read like "text" and "class".
  TDropdownItemsForm Dropdown;
  Dropdown.ParseJson(QStringLiteral(R"([{"class": "item", "text": "A", "actived": true, "disabled": true},
                                       {"disabled": false, "class": "item"},
                                       {"TEXT": "C", "Class": "header"}])"));
  EXPECT_EQ(RowTexts(Dropdown.ListView()),
            (QStringList{QStringLiteral("item|A|True|True"), QStringLiteral("item||False|False"),
                         QStringLiteral("header|C|False|False")}));

  TMediaSourcesForm Media;
  Media.ParseJson(QStringLiteral(R"([{"type": "video/ogg", "url": "b.ogv"}, {"url": "c.mp4"}])"));
  EXPECT_EQ(RowTexts(Media.ListView()), (QStringList{QStringLiteral("b.ogv|video/ogg"), QStringLiteral("c.mp4|")}));
  // Parsing again replaces the list and does not add to it: the two rows from before are gone and
  // one is left.
  Media.ParseJson(QStringLiteral(R"({"url": "only.mp4", "type": "video/mp4"})"));
  EXPECT_EQ(RowTexts(Media.ListView()), QStringList{QStringLiteral("only.mp4|video/mp4")});

  // "items" stands before "text" here, so sub-items must find their item even when they are read
  // first. The flag given as the string "true" counts as true, and a missing kind becomes "none",
  // not an empty text.
  TSidebarItemsForm Sidebar;
  Sidebar.ParseJson(QStringLiteral(R"([{"items": [{"text": "Sub"}], "text": "One", "kind": "danger", "icon": "bi bi-1",
                                        "actived": "true"},
                                       {"text": ""}])"));
  ASSERT_EQ(Sidebar.Items().size(), 2);
  EXPECT_EQ(RowTexts(Sidebar.ListView()), (QStringList{QStringLiteral("One|danger||bi bi-1|True|False"),
                                                      QStringLiteral("|none|||False|False")}));
  // Fatal, because at(0) below needs an element. Sub-items do not appear among the rows of
  // ListView(), so they are checked through Items().
  ASSERT_EQ(Sidebar.Items().at(0).Items.size(), 1);
  EXPECT_EQ(Sidebar.Items().at(0).Items.at(0).Text, QStringLiteral("Sub"));
  EXPECT_TRUE(Sidebar.Items().at(1).Items.isEmpty()) << "sub-items stay with their own item";

  TNavbarItemsForm Navbar;
  Navbar.ParseJson(QStringLiteral(R"({"text": "Solo", "items": [{"text": "x", "disabled": true}]})"));
  EXPECT_EQ(RowTexts(Navbar.ListView()), QStringList{QStringLiteral("Solo||")});
  ASSERT_EQ(Navbar.Items().at(0).Items.size(), 1);
  EXPECT_TRUE(Navbar.Items().at(0).Items.at(0).Disabled);
}

// A list is replaced only after the whole text has been accepted. The last case proves it: its
// first object is good and its second is not, yet the row "kept.mp4|" must still be there and "a"
// must not.
TEST_F(ListDialogsTest, MalformedListsAreRefusedWithAClearMessageAndChangeNothing)
{
  struct TCase
  {
    const char* Json;
    const char* Message;
  };
  // A bare number or string gets the same message as broken syntax, since the top level has to be
  // an array or a single object. Items are counted from 1 in the message: the 7 at index 1 is
  // "Item 2".
  const TCase Cases[] = {
    {"[{", "The list is not valid JSON: "},
    {"[{\"url\": \"a\"},]", "The list is not valid JSON: "},
    {"42", "The list is not valid JSON: "},
    {"\"text\"", "The list is not valid JSON: "},
    {"[{\"url\": \"a\"}, 7]", "Item 2 of the list is not a JSON object."},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Json);
    TMediaSourcesForm Media;
    Media.ParseJson(QStringLiteral(R"([{"url": "kept.mp4", "type": ""}])"));
    try {
      Media.ParseJson(QString::fromUtf8(Case.Json));
      ADD_FAILURE() << "no error";
    } catch (const Vantaro::Shared::EArgumentError& E) {
      // Only the start is compared, which leaves the detail after the colon free. An exception of
      // another type is not caught here and fails the test.
      EXPECT_TRUE(E.Message().startsWith(QString::fromUtf8(Case.Message))) << E.Message().toStdString();
    }
    EXPECT_EQ(RowTexts(Media.ListView()), QStringList{QStringLiteral("kept.mp4|")});
    // The menu dialogs must refuse the same texts with the same exception type; their message is
    // not checked.
    TSidebarItemsForm Sidebar;
    EXPECT_THROW(Sidebar.ParseJson(QString::fromUtf8(Case.Json)), Vantaro::Shared::EArgumentError);
  }
}

// One form is used throughout, so each step depends on the rows, the selection and the box texts
// left by the one before.
TEST_F(ListDialogsTest, SourcesAreAddedTrimmedUniqueUpdatedRemovedAndMoved)
{
  TMediaSourcesForm Form;
  Form.show();
  EXPECT_FALSE(Form.AddAction->isEnabled()) << "no URL yet";
  TypeInto(Form.UrlEdit(), QStringLiteral("  a.mp4 "));
  TypeInto(Form.SecondEdit(), QStringLiteral(" video/mp4 "));
  Press(&Form, Form.AddAction);
  // Only the URL is typed, yet the second row is "b.mp4|" with no type. So adding the first row
  // must also have emptied the type box, which would otherwise still hold "video/mp4".
  TypeInto(Form.UrlEdit(), QStringLiteral("b.mp4"));
  Press(&Form, Form.AddAction);
  EXPECT_EQ(RowTexts(Form.ListView()), (QStringList{QStringLiteral("a.mp4|video/mp4"), QStringLiteral("b.mp4|")}));
  EXPECT_EQ(Form.ListView()->currentItem(), Form.ListView()->topLevelItem(1)) << "the new row is selected";

  // A URL that is there already (once trimmed) cannot be added; another
  // letter case can.
  TypeInto(Form.UrlEdit(), QStringLiteral(" a.mp4"));
  EXPECT_FALSE(Form.AddAction->isEnabled());
  TypeInto(Form.UrlEdit(), QStringLiteral("A.mp4"));
  EXPECT_TRUE(Form.AddAction->isEnabled());

  // Selecting a row copies it into the boxes, in their trimmed form. Update relies on this: the
  // type is not typed again below and still comes out as "video/mp4".
  ClickRow(Form.ListView(), 0);
  EXPECT_EQ(Form.UrlEdit()->text(), QStringLiteral("a.mp4"));
  EXPECT_EQ(Form.SecondEdit()->text(), QStringLiteral("video/mp4"));
  EXPECT_FALSE(Form.UpItemAction->isEnabled());
  TypeInto(Form.UrlEdit(), QStringLiteral("b.mp4"));
  Press(&Form, Form.UpdateAction);
  EXPECT_EQ(RowTexts(Form.ListView()), (QStringList{QStringLiteral("b.mp4|video/mp4"), QStringLiteral("b.mp4|")}))
    << "Update does not check for duplicates";
  // Both rows now have the URL "b.mp4" and only the type tells them apart. The selection moves
  // along with the row, so the Remove that follows takes the one with "video/mp4".
  Press(&Form, Form.DownItemAction);
  EXPECT_EQ(RowTexts(Form.ListView()), (QStringList{QStringLiteral("b.mp4|"), QStringLiteral("b.mp4|video/mp4")}));
  EXPECT_EQ(Form.ListView()->currentItem(), Form.ListView()->topLevelItem(1));
  Press(&Form, Form.RemoveAction);
  EXPECT_EQ(RowTexts(Form.ListView()), QStringList{QStringLiteral("b.mp4|")});
  EXPECT_EQ(Form.ListView()->currentItem(), Form.ListView()->topLevelItem(0)) << "the first row is selected";
  // Removing the last row leaves nothing selected, and Remove must then be disabled.
  Press(&Form, Form.RemoveAction);
  EXPECT_FALSE(Form.RemoveAction->isEnabled());
  Form.accept();
  EXPECT_EQ(Form.JsonString(), QStringLiteral("[]"));
}

TEST_F(ListDialogsTest, DropdownHeadersAndDividersCarryNoFlags)
{
  TDropdownItemsForm Form;
  Form.show();
  Form.ClassComboBox()->setCurrentText(QStringLiteral("header"));
  EXPECT_FALSE(Form.ActivedCheckBox()->isEnabled());
  EXPECT_FALSE(Form.AddAction->isEnabled()) << "a header needs a text";
  TypeInto(Form.ItemTextEdit(), QStringLiteral(" Section "));
  Press(&Form, Form.AddAction);
  // A divider is the opposite of a header: it takes no text, and Add is enabled without one, which
  // Press checks before it clicks. Its row is stored with an empty text.
  Form.ClassComboBox()->setCurrentText(QStringLiteral("divider"));
  EXPECT_FALSE(Form.ItemTextEdit()->isEnabled());
  Press(&Form, Form.AddAction);
  Form.ClassComboBox()->setCurrentText(QStringLiteral("item"));
  TypeInto(Form.ItemTextEdit(), QStringLiteral("Open"));
  // One click gives True in the new row, so the box was still unchecked after the header and the
  // divider.
  QTest::mouseClick(Form.DisabledCheckBox(), Qt::LeftButton);
  Press(&Form, Form.AddAction);
  EXPECT_EQ(RowTexts(Form.ListView()),
            (QStringList{QStringLiteral("header|Section|False|False"), QStringLiteral("divider||False|False"),
                         QStringLiteral("item|Open|False|True")}));

  // A class the list does not offer selects nothing and offers no flags.
  Form.ParseJson(QStringLiteral(R"([{"class": "banner", "text": "Hi", "actived": true, "disabled": false}])"));
  ClickRow(Form.ListView(), 0);
  EXPECT_EQ(Form.ClassComboBox()->currentIndex(), -1);
  EXPECT_FALSE(Form.ActivedCheckBox()->isEnabled());
  EXPECT_EQ(Form.ItemTextEdit()->text(), QStringLiteral("Hi"));
  // Accepting writes the items as the form holds them, not what the editors show. Without an
  // Update, the class "banner" and its flag survive although the editors can offer neither.
  Form.accept();
  EXPECT_TRUE(Form.JsonString().contains(QStringLiteral("\"class\": \"banner\"")));
  EXPECT_TRUE(Form.JsonString().contains(QStringLiteral("\"actived\": true"))) << "flags read stay as read";
}

// Checks the rule that ties the two levels together: the sub-item list and its editors belong to
// the selected item, and follow it when it is changed, moved or removed.
TEST_F(ListDialogsTest, MenuItemsAndTheirSubitemsAreEditedLevelByLevel)
{
  TSidebarItemsForm Form;
  Form.show();
  // Both levels use the same type for their editors. These references point into the form and are
  // valid only while it lives.
  const TMenuLevelEditors& Item = Form.ItemEditors();
  const TMenuLevelEditors& Sub = Form.SubitemEditors();
  EXPECT_FALSE(Sub.Text->isEnabled()) << "sub-items wait for an item";
  EXPECT_FALSE(Form.AddSubitemAction->isEnabled());

  TypeInto(Item.Text, QStringLiteral("First"));
  Item.Kind->setCurrentText(QStringLiteral("success"));
  Press(&Form, Form.AddItemAction);
  // The kind is not chosen again, and the second row still reads "success": adding an item leaves
  // the kind as it was. This differs from the sources dialogs, where Add empties the type box.
  TypeInto(Item.Text, QStringLiteral("Second"));
  QTest::mouseClick(Item.Disabled, Qt::LeftButton);
  Press(&Form, Form.AddItemAction);
  EXPECT_EQ(RowTexts(Form.ListView()), (QStringList{QStringLiteral("First|success|||False|False"),
                                                   QStringLiteral("Second|success|||False|True")}));

  ClickRow(Form.ListView(), 0);
  EXPECT_TRUE(Sub.Text->isEnabled());
  EXPECT_EQ(Item.Text->text(), QStringLiteral("First"));
  TypeInto(Sub.Text, QStringLiteral("Child"));
  TypeInto(Sub.Icon, QStringLiteral("bi bi-star"));
  Press(&Form, Form.AddSubitemAction);
  // The icon is not typed again either; "Child 2" gets "bi bi-star" from the box that the first
  // sub-item left filled.
  TypeInto(Sub.Text, QStringLiteral("Child 2"));
  Press(&Form, Form.AddSubitemAction);
  EXPECT_EQ(RowTexts(Form.SubitemsListView()), (QStringList{QStringLiteral("Child|none||bi bi-star|False|False"),
                                                           QStringLiteral("Child 2|none||bi bi-star|False|False")}));
  ClickRow(Form.SubitemsListView(), 1);
  Press(&Form, Form.SubitemUpAction);
  // Read from the items and not from the list, so a move that changed only the rows on screen
  // would fail.
  EXPECT_EQ(Form.Items().at(0).Items.at(0).Text, QStringLiteral("Child 2"));

  // Another item shows its own sub-items; Update keeps an item's sub-items.
  ClickRow(Form.ListView(), 1);
  EXPECT_EQ(Form.SubitemsListView()->topLevelItemCount(), 0);
  ClickRow(Form.ListView(), 0);
  EXPECT_EQ(Form.SubitemsListView()->topLevelItemCount(), 2);
  TypeInto(Item.Text, QStringLiteral("Renamed"));
  Press(&Form, Form.UpdateItemAction);
  EXPECT_EQ(Form.Items().at(0).Text, QStringLiteral("Renamed"));
  EXPECT_EQ(Form.Items().at(0).Items.size(), 2);
  // "Renamed" goes from index 0 to 1 and stays selected. The other item has no sub-items, so a
  // count of 2 can only come from the moved one.
  Press(&Form, Form.ItemDownAction);
  EXPECT_EQ(Form.Items().at(1).Text, QStringLiteral("Renamed"));
  EXPECT_EQ(Form.SubitemsListView()->topLevelItemCount(), 2) << "the moved item's sub-items";

  // Remove selects the last item left and shows its sub-items.
  ClickRow(Form.ListView(), 0);
  Press(&Form, Form.RemoveItemAction);
  EXPECT_EQ(Form.Items().size(), 1);
  EXPECT_EQ(Form.ListView()->currentItem(), Form.ListView()->topLevelItem(0));
  EXPECT_EQ(Form.SubitemsListView()->topLevelItemCount(), 2);
  Press(&Form, Form.RemoveItemAction);
  EXPECT_FALSE(Sub.Text->isEnabled()) << "no item left";

  // A kind the list does not offer selects nothing; Update stores it empty.
  Form.ParseJson(QStringLiteral(R"([{"text": "K", "kind": "fancy"}])"));
  ClickRow(Form.ListView(), 0);
  EXPECT_EQ(Item.Kind->currentIndex(), -1);
  // Update takes the kind from the box, and with nothing selected that is an empty text. "fancy"
  // is lost here, while a list accepted without Update keeps what it read.
  Press(&Form, Form.UpdateItemAction);
  EXPECT_EQ(Form.Items().at(0).Kind, QString());

  // The icon button fills the icon box from the icon picker.
  TModalAnswers Answers({[](QWidget* D) { static_cast<TIconPickerForm*>(D)->IconPicked(QStringLiteral("bi bi-gem")); }});
  Press(&Form, Form.findChild<QAction*>(QStringLiteral("BrowserItemIconAction")));
  ASSERT_TRUE(WaitUntil([&] { return Item.Icon->text() == QStringLiteral("bi bi-gem"); }));
  EXPECT_EQ(Answers.Seen, QStringList{QStringLiteral("IconPickerForm")});
}

// An editor that a level does not have is a null pointer, so code that works on either level must
// test Kind and Actived before using them. The column counts follow the members in the JSON: text,
// class and icon for an item, and the two flags besides for a sub-item.
TEST_F(ListDialogsTest, NavbarItemsHaveNoKindAndFlagsOnlyBelow)
{
  TNavbarItemsForm Form;
  EXPECT_EQ(Form.ItemEditors().Kind, nullptr);
  EXPECT_EQ(Form.ItemEditors().Actived, nullptr);
  EXPECT_NE(Form.SubitemEditors().Actived, nullptr);
  EXPECT_EQ(Form.ListView()->columnCount(), 3);
  EXPECT_EQ(Form.SubitemsListView()->columnCount(), 5);
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("Navbar items"));
}

TEST_F(ListDialogsTest, ArrayEditorKeepsTheNonEmptyLines)
{
  struct TCase
  {
    const char* Value;
    const char* Memo; // typed instead of the value when set
    const char* Result;
  };
  // Every line kept ends in CR LF, the last one too. "a\n\nb" splits into "a", "" and "b", and the
  // empty one is dropped. Only a line without any characters counts as empty: the two blanks in
  // the third case are kept as they are.
  const TCase Cases[] = {
    {"a\r\nb\r\n", nullptr, "a\r\nb\r\n"},
    {"", "a\n\nb", "a\r\nb\r\n"},
    {"", "  \nx", "  \r\nx\r\n"},
    {"", "", ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Value);
    TArrayPropertyForm Form;
    Form.SetArrayText(QString::fromUtf8(Case.Value));
    // An empty Memo is not null, so the last case does set the text. The other branch compares
    // with a fixed "a\nb" and fits only the first case; a new case without a Memo would need its
    // own expected text. The CR LF at the end of the value adds no empty line to the box.
    if (Case.Memo)
      Form.ArrayItemsMemo()->setPlainText(QString::fromUtf8(Case.Memo));
    else
      EXPECT_EQ(Form.ArrayItemsMemo()->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(Form.ArrayText(), QString::fromUtf8(Case.Result));
  }
  TArrayPropertyForm Form;
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("Array editor"));
  EXPECT_EQ(Form.ArrayItemsMemo()->accessibleName(), QStringLiteral("Array items"));
}

// The icon picker on its real page: the page asks for the theme and lists
// the icon set; a click on an icon is the result, as text or as an element.
TEST_F(ListDialogsTest, IconPickerPageListsTheIconsAndReturnsTheOneClicked)
{
  // Set before the form is made, because the page asks for the theme while it loads.
  Vantaro::Shared::ProgramConfig->GUI.DarkTheme = true;
  for (const TResultIconType Type : {TResultIconType::ritText, TResultIconType::ritHtml}) {
    TIconPickerForm Form;
    Form.SetResultIconType(Type);
    Form.show();
    TBrowserForm& Page = *Form.BrowserForm();
    // The order matters: scripts need the document, and the icons and the theme are put in by the
    // page's own script afterwards. That is why each condition is waited for and not checked once.
    ASSERT_TRUE(WaitForDocument(Page, QStringLiteral("Icons/en-US/index.html")));
    ASSERT_TRUE(WaitForScript(Page, QStringLiteral("document.querySelectorAll('button.icon').length > 1000")));
    ASSERT_TRUE(WaitForScript(Page, QStringLiteral("document.body.classList.contains('dark')")));
    // Filtered, then clicked as a person does.
    ASSERT_TRUE(RunScript(Page, QStringLiteral("var f = document.getElementById('filter'); f.value = 'cart-check';"
                                              "f.dispatchEvent(new Event('input')); true")));
    ASSERT_TRUE(WaitForScript(Page, QStringLiteral("document.querySelectorAll('button.icon').length >= 1")));
    // The button is picked by its exact label, since the filter may leave other icons whose names
    // merely contain "cart-check".
    RunScript(Page, QStringLiteral("document.querySelector('button[aria-label=\"cart-check\"]').click(); true"));
    // The click travels from the page to the form, so the result arrives some time after the
    // script has returned.
    ASSERT_TRUE(WaitUntil([&] { return Form.result() == QDialog::Accepted; }));
    EXPECT_EQ(Form.SelectedIcon(), Type == TResultIconType::ritText ? QStringLiteral("bi bi-cart-check")
                                                                   : QStringLiteral("<i class=\"bi bi-cart-check\"></i>"));
  }
}

// Every control a person can reach in the dialogs has a name that
// assistive technology reads.
TEST_F(ListDialogsTest, EveryReachableControlOfTheDialogsHasAName)
{
  const std::function<std::unique_ptr<QDialog>()> Dialogs[] = {
    [] { return std::make_unique<TMediaSourcesForm>(); }, [] { return std::make_unique<TCarouselSourcesForm>(); },
    [] { return std::make_unique<TDropdownItemsForm>(); }, [] { return std::make_unique<TNavbarItemsForm>(); },
    [] { return std::make_unique<TSidebarItemsForm>(); },  [] { return std::make_unique<TArrayPropertyForm>(); },
  };
  for (const auto& Create : Dialogs) {
    std::unique_ptr<QDialog> Dialog = Create();
    Dialog->show();
    SCOPED_TRACE(Dialog->objectName().toStdString());
    // Passed over are widgets that take no focus, hidden ones, those that hand their focus to
    // another widget, and direct children of a scroll area such as its viewport, where the area
    // itself is the control that needs the name.
    for (QWidget* Widget : Dialog->findChildren<QWidget*>()) {
      if (Widget->focusPolicy() == Qt::NoFocus || !Widget->isVisibleTo(Dialog.get()) ||
          Widget->focusProxy() || qobject_cast<QAbstractScrollArea*>(Widget->parentWidget()))
        continue;
      QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Widget);
      // A missing interface ends the whole test, as the next line would use it. A missing name is
      // only noted, so one run lists all unnamed controls of all the dialogs.
      ASSERT_NE(Accessible, nullptr);
      EXPECT_FALSE(Accessible->text(QAccessible::Name).trimmed().isEmpty())
        << Widget->metaObject()->className() << " " << Widget->objectName().toStdString();
    }
  }
}

} // namespace OWN
} // namespace
