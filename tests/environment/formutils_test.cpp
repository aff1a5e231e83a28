// Form and list utilities and the corner preference of top-level windows.
#include "designtime/widgets/formutils.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;

// Reads the rows from top to bottom, so comparing the result checks their order as well as their
// content; an empty list gives an empty result.
QStringList Texts(const QListWidget& List)
{
  QStringList result;
  for (int i = 0; i < List.count(); ++i)
    result.append(List.item(i)->text());
  return result;
}

TEST(VclUtils, ListBoxMovesKeepTheSelectionAndStopAtTheEnds)
{
  QListWidget list;
  list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  struct TCase
  {
    const char* Name;
    // Row made current before the move; -1 leaves the list with no current row.
    int Current;
    bool Up;
    QStringList Expected;
    int ExpectedCurrent;
  };
  const TCase cases[] = {
      {"middle up", 1, true, {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}, 0},
      {"middle down", 1, false, {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}, 2},
      {"first up: nothing", 0, true, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0},
      {"last down: nothing", 2, false, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2},
      {"no selection: nothing", -1, true, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, -1},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // Refilled for each case because the previous case may have reordered the rows. Clearing also
    // drops the current row, so it is set again only once the new rows exist.
    list.clear();
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list.setCurrentRow(test.Current);
    if (test.Up)
      TVclUtils::ListBoxItemUp(&list);
    else
      TVclUtils::ListBoxItemDown(&list);
    EXPECT_EQ(Texts(list), test.Expected);
    // The current row has to follow the moved text: in "middle up", "b" starts at row 1 and ends
    // at row 0, and so does the current row.
    EXPECT_EQ(list.currentRow(), test.ExpectedCurrent);
  }
}

TEST(VclUtils, ListViewRowsExchangeEveryColumnAndRoleButStayInPlace)
{
  QTreeWidget view;
  view.setColumnCount(2);
  auto* first = new QTreeWidgetItem(&view, {QStringLiteral("one"), QStringLiteral("1")});
  auto* second = new QTreeWidgetItem(&view, {QStringLiteral("two"), QStringLiteral("2")});
  auto* third = new QTreeWidgetItem(&view, {QStringLiteral("three"), QStringLiteral("3")});
  // Only the first row gets a user value, so the exchange has to carry the missing value across
  // too: afterwards the first item must hold none, not a leftover 100.
  first->setData(0, Qt::UserRole, 100);
  first->setCheckState(0, Qt::Checked);
  second->setCheckState(0, Qt::Unchecked);
  // Flags belong to the whole item rather than to a column's data, so copying columns and roles
  // alone would leave them behind.
  first->setFlags(first->flags() & ~Qt::ItemIsEnabled);
  view.setCurrentItem(third);

  TVclUtils::ExchangeListViewItems(&view, 0, 1);
  EXPECT_EQ(view.topLevelItem(0), first) << "the item objects stay where they are";
  EXPECT_EQ(first->text(0), QStringLiteral("two"));
  EXPECT_EQ(first->text(1), QStringLiteral("2"));
  EXPECT_EQ(first->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(first->data(0, Qt::UserRole).isValid()) << "no content of the old row survives";
  EXPECT_TRUE(first->flags().testFlag(Qt::ItemIsEnabled));
  EXPECT_EQ(second->text(0), QStringLiteral("one"));
  EXPECT_EQ(second->data(0, Qt::UserRole).toInt(), 100);
  EXPECT_EQ(second->checkState(0), Qt::Checked);
  EXPECT_FALSE(second->flags().testFlag(Qt::ItemIsEnabled));
  EXPECT_EQ(view.currentItem(), third) << "the selection is not touched";

  // Exchanging a row with itself must leave its content intact.
  TVclUtils::ExchangeListViewItems(&view, 2, 2);
  EXPECT_EQ(third->text(0), QStringLiteral("three"));

  // Up and down carry the selection with the content.
  view.setCurrentItem(third);
  // The item objects keep their rows, so moving "three" from row 2 to row 1 puts its text into the
  // second item, and the current item has to change from third to second to stay with it.
  TVclUtils::ListViewItemUp(&view);
  EXPECT_EQ(view.currentItem(), second);
  EXPECT_EQ(second->text(0), QStringLiteral("three"));
  TVclUtils::ListViewItemDown(&view);
  EXPECT_EQ(view.currentItem(), third);
  EXPECT_EQ(third->text(0), QStringLiteral("three"));
  TVclUtils::ListViewItemDown(&view);
  EXPECT_EQ(view.currentItem(), third) << "no neighbour below: nothing";
}

TEST(VclUtils, TreeNodeByTextSearchesDepthFirstFoldingOnlyAsciiLetters)
{
  QTreeWidget tree;
  auto* views = new QTreeWidgetItem(&tree, {QStringLiteral("Views")});
  auto* main = new QTreeWidgetItem(views, {QStringLiteral("Main")});
  auto* button = new QTreeWidgetItem(main, {QStringLiteral("BUTTON1")});
  // Matches "button1" letter for letter, yet must lose to "BUTTON1": depth first, the search goes
  // through Views and Main before it reaches this top-level node.
  auto* later = new QTreeWidgetItem(&tree, {QStringLiteral("button1")});
  new QTreeWidgetItem(&tree, {QStringLiteral("Straße")});
  new QTreeWidgetItem(&tree, {QStringLiteral("Émile")});
  // Starts with every branch closed, so the expansion checks below show what the last argument
  // does: false leaves the branches as they are, true opens the ancestors of the node found.
  tree.collapseAll();

  EXPECT_EQ(TVclUtils::GetTreeviewNodeByText(&tree, QStringLiteral("button1"), false), button)
      << "inside a collapsed branch, before a later top-level node";
  EXPECT_FALSE(views->isExpanded());
  EXPECT_EQ(TVclUtils::GetTreeviewNodeByText(&tree, QStringLiteral("Button1"), true), button);
  EXPECT_TRUE(views->isExpanded());
  EXPECT_TRUE(main->isExpanded());
  // The letters around the ß fold, and the ß itself matches unchanged. Full Unicode case folding
  // would turn it into "ss" and make the next search succeed as well.
  EXPECT_NE(TVclUtils::GetTreeviewNodeByText(&tree, QStringLiteral("STRAßE"), false), nullptr);
  EXPECT_EQ(TVclUtils::GetTreeviewNodeByText(&tree, QStringLiteral("STRASSE"), false), nullptr);
  EXPECT_EQ(TVclUtils::GetTreeviewNodeByText(&tree, QStringLiteral("émile"), false), nullptr)
      << "only a to z are folded";
  EXPECT_EQ(TVclUtils::GetTreeviewNodeByText(&tree, QStringLiteral("missing"), false), nullptr);
  QTreeWidget empty;
  EXPECT_EQ(TVclUtils::GetTreeviewNodeByText(&empty, QStringLiteral("x"), true), nullptr);
  (void)later;
}

TEST(VclUtils, FormFontSizeReachesEveryWidget)
{
  QDialog form;
  auto* label = new QLabel(QStringLiteral("Name"), &form);
  auto* button = new QPushButton(QStringLiteral("OK"), &form);
  TVclUtils::SetFormComponentsFontSize(&form, 17);
  EXPECT_EQ(form.font().pointSize(), 17);
  EXPECT_EQ(label->font().pointSize(), 17);
  EXPECT_EQ(button->font().pointSize(), 17);
}

// A value read from an editor is the value typed: no-break spaces, line
// separators and lone surrogates stay, lines are joined by line feeds, as
// whatever way the text came in (set whole, typed, inserted in pieces).
TEST(VclUtils, AnEditorsTextIsTheTextItHolds)
{
  // The last text keeps its two surrogate halves apart with other characters, so they never form a
  // pair, and a conversion through UTF-8 would lose them. The texts ending in a line feed check
  // that the empty last line is kept.
  const QString cases[] = {
      QStringLiteral("Bonjour\u00a0!\u00a0\u00a0Voici"),
      QStringLiteral("'line\u2028separator'"),
      QStringLiteral("two\nlines\n"),
      QStringLiteral("\n"),
      QString(),
      QStringLiteral("'\xd83d\\\"\u2028\xde00'"),
  };
  for (const QString& text : cases) {
    SCOPED_TRACE(text.toStdString());
    QPlainTextEdit editor;
    editor.setPlainText(text);
    // QPlainTextEdit's toPlainText() would fail here: it turns no-break spaces into plain spaces
    // and line separators into line feeds.
    EXPECT_EQ(TVclUtils::EditorText(&editor), text);
    editor.clear();
    QTextCursor cursor(editor.document());
    // Inserts two UTF-16 units at a time, the last piece being shorter when the length is odd. The
    // seven units of the last text go in as 2, 2, 2 and 1. An empty text inserts nothing, so the
    // cleared editor itself must read as empty.
    for (qsizetype i = 0; i < text.size(); i += 2) {
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(text.mid(i, 2));
    }
    EXPECT_EQ(TVclUtils::EditorText(&editor), text);
  }
  // A paragraph separator is a line break like any other.
  QPlainTextEdit editor;
  // Qt's text document starts a new block at this character just as at a line feed, so the two
  // can't be told apart afterwards and both are read back as a line feed.
  editor.setPlainText(QStringLiteral("a\u2029b"));
  EXPECT_EQ(TVclUtils::EditorText(&editor), QStringLiteral("a\nb"));
  EXPECT_EQ(TVclUtils::EditorText(nullptr), QString());
}

TEST(RoundedCorners, PreferenceValuesFollowTheFormThenTheProgramDefault)
{
  // The default is shared by the whole program, so it is kept here and put back after the loop;
  // otherwise later tests in the same process would see the last case's value.
  const TRoundedCornerType saved = DefaultRoundedCornerType;
  EXPECT_EQ(saved, TRoundedCornerType::rcOn);
  struct TCase
  {
    TRoundedCornerType Form;
    TRoundedCornerType Default;
    int Expected;
  };
  // A form's own choice wins: off gives 1 although the default is on. A form left at rcDefault
  // takes the program's default, so small gives 3, and 0 comes out only when both are rcDefault.
  const TCase cases[] = {
      {TRoundedCornerType::rcOff, TRoundedCornerType::rcOn, 1},
      {TRoundedCornerType::rcOn, TRoundedCornerType::rcOff, 2},
      {TRoundedCornerType::rcSmall, TRoundedCornerType::rcDefault, 3},
      {TRoundedCornerType::rcDefault, TRoundedCornerType::rcOn, 2},
      {TRoundedCornerType::rcDefault, TRoundedCornerType::rcSmall, 3},
      {TRoundedCornerType::rcDefault, TRoundedCornerType::rcDefault, 0},
  };
  for (const TCase& test : cases) {
    // Set before the call, because the form's value is the only argument and the default is read
    // from this variable.
    DefaultRoundedCornerType = test.Default;
    EXPECT_EQ(TRoundedCorners::PreferenceValue(test.Form), test.Expected);
  }
  // Reached even when a case fails, since EXPECT_EQ records the failure and carries on.
  DefaultRoundedCornerType = saved;

  // The window system here has no corner preference: setting it is stored
  // and harmless, before and after the native window exists.
  TRoundedCornerForm<QDialog> dialog;
  EXPECT_EQ(dialog.RoundedCorners(), TRoundedCornerType::rcDefault);
  dialog.SetRoundedCorners(TRoundedCornerType::rcSmall);
  dialog.show();
  EXPECT_EQ(dialog.RoundedCorners(), TRoundedCornerType::rcSmall);
  EXPECT_FALSE(TRoundedCorners::Apply(&dialog, TRoundedCornerType::rcOn));
}

} // namespace OWN
} // namespace
