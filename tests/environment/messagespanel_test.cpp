// The messages panel (roots, line formats, compile reset, report) and the
// progress windows (threshold and Cancel).
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/progresswindow.h"
#include "environment/environmenttesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;

// Compares the whole caption of top-level items only and returns the first match. A missing root
// gives null, which the tests use to show that a root is gone; ImageOf and Lines dereference their
// item, so a root has to be known to exist before it is passed on.
QTreeWidgetItem* Root(TProgramMessagesDockForm& Panel, const QString& Caption)
{
  QTreeWidget* tree = Panel.MessagesTreeView();
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == Caption)
      return tree->topLevelItem(i);
  return nullptr;
}

// The image number is kept as data under Qt::UserRole in column 0, not read from an icon. An item
// without that data reads as 0.
int ImageOf(const QTreeWidgetItem* Item) { return Item->data(0, Qt::UserRole).toInt(); }

// Takes direct children in tree order and does not descend further.
QStringList Lines(const QTreeWidgetItem* Root)
{
  QStringList result;
  for (int i = 0; i < Root->childCount(); ++i)
    result.append(Root->child(i)->text(0));
  return result;
}

// The stamp has a colon before the milliseconds too. In "10:00:00:123 :: Compiling app..." capture
// 1 is "Compiling app...". Both ends are anchored, so nothing may stand before the stamp.
const QRegularExpression StampedLine(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}:\\d{3} :: (.*)$"));

// Processes events for Milliseconds, as a long operation that lets messages
// through does.
void RunFor(int Milliseconds)
{
  QElapsedTimer timer;
  timer.start();
  // Each pass handles pending events for about 10 ms at most and returns at once when there are
  // none, so the elapsed time is looked at often and the loop spins instead of sleeping.
  while (timer.elapsed() < Milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(MessagesPanel, InformationLinesSurviveACompileResetAndCompilationStartsAnew)
{
  TProgramMessagesDockForm panel;
  // Creating the panel is enough to make the global pointer refer to it; the test assigns nothing
  // itself.
  EXPECT_EQ(ProgramMessagesDockForm, &panel);
  // The %s is filled from the argument list, giving the line "Program starts at 10:00:00.000" that
  // is compared below.
  panel.Info(QStringLiteral("Program starts at %s"), {QStringLiteral("10:00:00.000")});
  panel.Info(QStringLiteral("Welcome to Quorvel Vantaro!"));
  panel.Compiler(QStringLiteral("Compiling app..."));
  panel.Error(QStringLiteral("Missing view file"));

  QTreeWidgetItem* compilation = OWN::Root(panel, QStringLiteral("Compilation"));
  ASSERT_NE(compilation, nullptr);
  // The first line under the root decides its image: the compiler line came first, and the error
  // that followed left the image alone.
  EXPECT_EQ(OWN::ImageOf(compilation), TProgramMessagesDockForm::CompilerRootImage);
  // The error line goes under Compilation as well, so two children are expected there.
  ASSERT_EQ(compilation->childCount(), 2);
  const QRegularExpressionMatch compilerLine = OWN::StampedLine.match(compilation->child(0)->text(0));
  ASSERT_TRUE(compilerLine.hasMatch()) << compilation->child(0)->text(0).toStdString();
  EXPECT_EQ(compilerLine.captured(1), QStringLiteral("Compiling app..."));
  EXPECT_EQ(OWN::ImageOf(compilation->child(0)), TProgramMessagesDockForm::CompilerLineImage);
  EXPECT_TRUE(OWN::StampedLine.match(compilation->child(1)->text(0)).hasMatch());
  EXPECT_EQ(OWN::ImageOf(compilation->child(1)), TProgramMessagesDockForm::ErrorLineImage);

  panel.ResetCompilation();
  // The reset takes the whole root out of the tree instead of emptying it. The old pointer no
  // longer stands for a root in the tree and is looked up again before it is used.
  EXPECT_EQ(OWN::Root(panel, QStringLiteral("Compilation")), nullptr);
  QTreeWidgetItem* information = OWN::Root(panel, QStringLiteral("Information"));
  ASSERT_NE(information, nullptr);
  EXPECT_EQ(OWN::ImageOf(information), TProgramMessagesDockForm::InfoRootImage);
  // Information lines carry no time stamp, so they can be compared whole.
  EXPECT_EQ(OWN::Lines(information),
            (QStringList{QStringLiteral("Program starts at 10:00:00.000"), QStringLiteral("Welcome to Quorvel Vantaro!")}));
  EXPECT_EQ(OWN::ImageOf(information->child(0)), TProgramMessagesDockForm::InfoLineImage);
  EXPECT_FALSE(information->isExpanded()) << "a reset collapses what stays";

  // After a reset an error comes first: the new root takes the error image.
  panel.Error(QStringLiteral("Cannot write app.js"));
  compilation = OWN::Root(panel, QStringLiteral("Compilation"));
  ASSERT_NE(compilation, nullptr);
  // With an error as the first line the root is expected to carry InfoRootImage, the constant the
  // Information root has above, where a compiler line gave CompilerRootImage.
  EXPECT_EQ(OWN::ImageOf(compilation), TProgramMessagesDockForm::InfoRootImage);
  EXPECT_EQ(compilation->childCount(), 1);
  panel.Info(QStringLiteral("Third line"));
  // The two lines that outlived the reset plus the new one make three.
  EXPECT_EQ(OWN::Lines(OWN::Root(panel, QStringLiteral("Information"))).size(), 3) << "one Information root only";
  EXPECT_EQ(panel.MessagesTreeView()->topLevelItemCount(), 2);
}

TEST(MessagesPanel, ReportHoldsTheTreeWithOneTabPerLevelAndCrLfLines)
{
  TProgramMessagesDockForm panel;
  const QString dashes(80, QLatin1Char('-'));
  const QString empty = panel.GetMessagesReport();
  const QStringList emptyLines = empty.split(QStringLiteral("\r\n"));
  // Were the dashes at index 5 the last line, the split would give 7 pieces, the last one empty
  // after the final line break. Requiring 8 means the closing part has more than one line, and it
  // guards the at() calls below.
  ASSERT_GE(emptyLines.size(), 8);
  EXPECT_EQ(emptyLines.at(0), dashes);
  EXPECT_EQ(emptyLines.at(1), QStringLiteral("Quorvel Vantaro compilation messages"));
  EXPECT_TRUE(emptyLines.at(2).startsWith(QStringLiteral("Generated: ")));
  EXPECT_EQ(emptyLines.at(3), dashes);
  EXPECT_EQ(emptyLines.at(4), QString());
  EXPECT_EQ(emptyLines.at(5), dashes) << "an empty tree adds nothing before the closing part";
  EXPECT_TRUE(empty.endsWith(dashes + QStringLiteral("\r\n")));
  // Looks for a line feed whose preceding character is not a carriage return.
  EXPECT_FALSE(empty.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));

  panel.Info(QStringLiteral("Started"));
  panel.Compiler(QStringLiteral("Build success."));
  const QString tree = panel.TreeText();
  const QStringList treeLines = tree.split(QStringLiteral("\r\n"));
  // Two roots with one child each make four lines; the fifth piece is the empty text after the
  // last line break.
  ASSERT_EQ(treeLines.size(), 5) << tree.toStdString();
  EXPECT_EQ(treeLines.at(0), QStringLiteral("Information"));
  EXPECT_EQ(treeLines.at(1), QStringLiteral("\tStarted"));
  EXPECT_EQ(treeLines.at(2), QStringLiteral("Compilation"));
  // The stamp differs from run to run, so only the tab before it and the text after it are
  // checked.
  EXPECT_TRUE(treeLines.at(3).startsWith(QLatin1Char('\t')) && treeLines.at(3).endsWith(QStringLiteral(" :: Build success.")));
  EXPECT_EQ(treeLines.at(4), QString());
  // The report holds TreeText unchanged between the blank line and the closing dashes. The tree
  // text ends with its own line break, so the dashes start a new line.
  EXPECT_TRUE(panel.GetMessagesReport().contains(QStringLiteral("\r\n\r\n") + tree + dashes));
}

TEST(MessagesPanel, SavedReportIsUtf16LittleEndianWithByteOrderMark)
{
  TProgramMessagesDockForm panel;
  panel.Info(QStringLiteral("Ünïcode line"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Messages.txt"));
  ASSERT_TRUE(panel.SaveMessagesToFile(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Two bytes for the mark and at least one UTF-16 unit; the pointer arithmetic below relies on
  // this.
  ASSERT_GE(bytes.size(), 4);
  EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
  // Skips the two bytes of the mark and counts units, not bytes: 164 bytes would give 81 units.
  // The units are read in the byte order of the host, so the text comparison expects a
  // little-endian machine.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  EXPECT_TRUE(text.contains(QStringLiteral("\tÜnïcode line\r\n")));
  EXPECT_TRUE(text.startsWith(QString(80, QLatin1Char('-')) + QStringLiteral("\r\n")));
}

TEST(ProgressWindows, CompileWindowShowsOnlyPastItsThresholdAndCancelRaisesTheFlag)
{
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  TAppCompileProgressForm form(&owner);
  form.SetAppName(QStringLiteral("Shop"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Compile Shop"));
  EXPECT_EQ(form.size(), QSize(386, 111));

  // Set up before ShowAfter, so the moment of showing cannot be missed.
  const Vantaro::Tests::TShownAt Shown(&form);
  form.ShowAfter(800);
  ASSERT_TRUE(Vantaro::Tests::WaitUntil([&form] { return form.isVisible(); }));
  // A coarse Qt timer may fire up to 5 percent early, for 800 ms as soon as 760 ms, so the bound
  // comes from CoarseTimerLeastMs and is not 800 itself.
  EXPECT_GE(Shown.Ms(), Vantaro::Tests::CoarseTimerLeastMs(800)) << "a short compile never shows its window";

  EXPECT_FALSE(form.Cancelled());
  QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
  EXPECT_TRUE(form.Cancelled());
  // The disabled button keeps a second click from asking again while the operation winds down.
  EXPECT_FALSE(form.CancelButton()->isEnabled());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Cancelling..."));
  EXPECT_EQ(form.CancelButton()->text(), QStringLiteral("Cancelling..."));
  EXPECT_EQ(form.ProgressLabel()->text(), QStringLiteral("Cancelling..."));
  EXPECT_TRUE(form.isVisible()) << "the operation frees its window, not the button";
}

TEST(ProgressWindows, OperationThatEndsBeforeTheThresholdNeverShowsItsWindow)
{
  // Created on the heap because it has to be deleted in the middle of the test, while its show is
  // still pending.
  auto* form = new TAppCompileProgressForm(nullptr);
  const Vantaro::Tests::TShownAt Shown(form);
  form->ShowAfter(800);
  OWN::RunFor(50);
  // A machine that stalled the test past the threshold showed it, in time.
  EXPECT_TRUE(Shown.Ms() < 0 || Shown.Ms() >= Vantaro::Tests::CoarseTimerLeastMs(800)) << Shown.Ms() << " ms";
  delete form; // the compile ended
  // The pending show must die with its window: nothing fires into the freed
  // form, and no window of the kind is left or made afresh.
  OWN::RunFor(1000);
  // topLevelWidgets lists hidden windows too, so a form left behind unseen would also be found.
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_NE(widget->objectName(), QStringLiteral("AppCompileProgressForm"));
}

TEST(ProgressWindows, EscapeCancelsTheOpenFilesWindowInsteadOfHidingIt)
{
  TOpenFilesProgressForm form(nullptr);
  form.ShowCentred();
  ASSERT_TRUE(form.isVisible());
  form.PositionLabel()->setText(QStringLiteral("a.kov - 3 / 12"));
  // Escape has to count as Cancel: if it closed the window, the visibility check below would fail.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.Cancelled());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.PositionLabel()->text(), QStringLiteral("Cancelling..."));
  EXPECT_EQ(form.ProgressLabel()->text(), QStringLiteral("Cancelling..."));
}

TEST(ProgressWindows, OpenAppProgressReportsTheLoaderStepsAndCancel)
{
  TAppOpenProgressForm form(nullptr);
  // Until the loader reaches the views it loads the app itself.
  EXPECT_EQ(form.ProgressLabel()->text(), QStringLiteral("Loading app..."));
  // The steps go in through the interface, as from a loader, and the results are read from the
  // widgets of the form.
  ILoadProgress& progress = form;
  progress.SetCaption(QStringLiteral("Open Shop"));
  progress.SetMaximum(4);
  progress.ShowProgress();
  progress.SetProgressLabel(QStringLiteral("Loading views..."));
  progress.SetPositionLabel(QStringLiteral("Main - 1 / 4"));
  progress.StepIt();
  progress.StepIt();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Open Shop"));
  // Each StepIt moves the bar by one. The position label is plain text and does not drive it: it
  // still says 1 / 4 while the bar stands at 2.
  EXPECT_EQ(form.ProgressBar()->value(), 2);
  EXPECT_EQ(form.PositionLabel()->text(), QStringLiteral("Main - 1 / 4"));
  EXPECT_FALSE(progress.Cancelled());
  form.CancelButtonClick();
  // Set after the cancel on purpose: the new text has to be dropped, or it would overwrite the
  // notice.
  progress.SetPositionLabel(QStringLiteral("Second - 2 / 4"));
  EXPECT_TRUE(progress.Cancelled());
  EXPECT_EQ(form.PositionLabel()->text(), QStringLiteral("Cancelling...")) << "the cancel notice stays";
}

} // namespace OWN
} // namespace
