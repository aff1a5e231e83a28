// The panels around the design surface: the palette and its filter, the
// controls tree, the views, frames and dialogs lists, the App menu's view
// commands, the designer documents' captions, and what a save writes.
#include "designtime/designer/inspectormodel.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/designer/toolsimages.h"
#include "designtime/designer/viewdesignermodule.h"
#include "designtime/panels/appfilespanel.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/applanguagespanel.h"
#include "designtime/panels/appoptionspanel.h"
#include "designtime/panels/appresourcespanel.h"
#include "designtime/panels/appsearchpanel.h"
#include "designtime/panels/controlpropsdockform.h"
#include "designtime/panels/controlstreeform.h"
#include "designtime/panels/controlstyledockform.h"
#include "designtime/panels/viewslistforms.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/helppanel.h"
#include "designtime/shell/optionspanel.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/filteredit.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/pagehost.h"
#include "environment/designertesting.h"
#include "environment/pagetesting.h"
#include "shared/controltypes.h"
#include "shared/sysutils.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QWebEngineView>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;
using Vantaro::Tests::WaitUntil;

// Decodes each literal as UTF-8 and keeps the given order, because the tests compare the result
// with what a panel shows from top to bottom.
QStringList List(std::initializer_list<const char*> Items)
{
  QStringList Result;
  for (const char* Item : Items)
    Result.append(QString::fromUtf8(Item));
  return Result;
}

// Fixture for the panel tests. A test gets its app from NewApp or OpenExample, reaches the app's
// dock forms through Hub, drives them with mouse and key events and reads the result back through
// the static helpers below.
class DesignerPanelsTest : public Vantaro::Tests::TDesignerTest
{
protected:
  // Opens the project file that CopyExample returns and keeps its path in Project, so a test can
  // close the app and open the same file again. The return value is whichever app is current after
  // the open; callers that depend on it check it themselves.
  TAppModule* OpenExample()
  {
    Project = CopyExample();
    AppsModule->OpenApp(Project);
    return AppsModule->CurrentApp();
  }

  // Category captions and, per category, the entries' names, as shown.
  static QList<QPair<QString, QStringList>> Palette(TAppToolsDockForm* Form)
  {
    QList<QPair<QString, QStringList>> Shown;
    QTreeWidget* Tree = Form->CategoryButtons();
    for (int I = 0; I < Tree->topLevelItemCount(); ++I) {
      QStringList Entries;
      // The entries are read by their accessible text, so the names compared here are those given
      // to assistive technology.
      for (int J = 0; J < Tree->topLevelItem(I)->childCount(); ++J)
        Entries.append(Tree->topLevelItem(I)->child(J)->data(0, Qt::AccessibleTextRole).toString());
      // A category without children is added with an empty list. That is how the "No results
      // found" row reads as one category with no entries. The counts include hidden items too, so
      // a filter passes only if it removes entries from the tree.
      Shown.append({Tree->topLevelItem(I)->text(0), Entries});
    }
    return Shown;
  }

  // The row texts from top to bottom. QListWidget counts hidden rows as well, so a test that
  // expects a shorter list after filtering requires the rows to be gone, not just hidden.
  static QStringList Items(const QListWidget* List)
  {
    QStringList Names;
    for (int I = 0; I < List->count(); ++I)
      Names.append(List->item(I)->text());
    return Names;
  }

  // Walks the tree depth first, so children follow their container directly. An item with a parent
  // gets two leading spaces whatever its depth. The const_cast is there because the iterator takes
  // a non-const tree; nothing is changed through it.
  static QStringList TreeTexts(const QTreeWidget* Tree)
  {
    QStringList Texts;
    for (QTreeWidgetItemIterator It(const_cast<QTreeWidget*>(Tree)); *It; ++It)
      Texts.append(QString((*It)->parent() ? QStringLiteral("  ") : QString()) + (*It)->text(0));
    return Texts;
  }

  // SHA-256 over the whole file. A file that cannot be opened gives an empty array, which never
  // equals a real digest of 32 bytes.
  static QByteArray Digest(const QString& Path)
  {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(File.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
  }

  // Clicks the value of the row Name as a person does; the row's editor
  // takes the keyboard.
  static void ClickRow(TInspectorView* Inspector, const QString& Name)
  {
    const QModelIndex Index = Inspector->InspectorModel()->ValueIndexOf(Name);
    // A failed ASSERT returns from this helper only, and the calling test goes on. Callers
    // therefore check afterwards that the focus really is inside the inspector before they send it
    // keys.
    ASSERT_TRUE(Index.isValid()) << Name.toStdString();
    // The click goes to viewport coordinates, so the row has to be scrolled into view first;
    // otherwise the centre of its rectangle could lie outside the visible part.
    Inspector->scrollTo(Index);
    QTest::mouseClick(Inspector->viewport(), Qt::LeftButton, {}, Inspector->visualRect(Index).center());
    // The click counts as done once the view has an editor widget at the index. The wait's result
    // is not returned, so a row that never gets an editor shows up in the caller's focus check.
    WaitUntil([&] { return Inspector->indexWidget(Index) != nullptr; });
  }

  // Clicks the tab captioned Caption among the host's docked panels.
  static bool ClickTab(QWidget* Host, const QString& Caption)
  {
    // Looks through the tab bars at any depth below Host and skips those not visible. Caption is
    // compared with the raw tab text, where a literal ampersand is doubled, so pass a panel's
    // windowTitle() and not its Caption().
    for (QTabBar* Bar : Host->findChildren<QTabBar*>())
      for (int I = 0; I < Bar->count(); ++I)
        if (Bar->isVisible() && Bar->tabText(I) == Caption) {
          QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(I).center());
          return true;
        }
    return false;
  }

  // Path of the copied project file. It is empty until OpenExample has run, so tests that reopen
  // the project or look for files next to it must call that first.
  QString Project;
};

// Types each filter into the palette's box and compares the categories left and the total number
// of entries under them.
TEST_F(DesignerPanelsTest, ThePaletteListsItsCategoriesInOrderAndFilters)
{
  TAppModule* App = NewApp();
  TAppToolsDockForm* Form = Hub(App)->AppToolsDockForm();
  // A filter of blanks acts like no filter, and case does not matter: "PLAYER" leaves VideoPlayer
  // and AudioPlayer, hence one category and 2 entries. No match at all still leaves one row, the
  // notice, with 0 entries.
  const struct
  {
    const char* Filter;
    QStringList Categories;
    int Entries;
  } Cases[] = {
    {"", OWN::List({"Buttons", "Inputs", "Multimedia", "Additional", "Non visuals", "Design"}), 37},
    {"   ", OWN::List({"Buttons", "Inputs", "Multimedia", "Additional", "Non visuals", "Design"}), 37},
    {"PLAYER", OWN::List({"Multimedia"}), 2},
    {"zzz", OWN::List({"No results found"}), 0},
  };
  for (const auto& Case : Cases) {
    // keyClicks adds to the text already there, so the filter of the previous case has to go
    // first.
    Form->FilterEdit()->clear();
    QTest::keyClicks(Form->FilterEdit(), QString::fromLatin1(Case.Filter));
    const auto Shown = Palette(Form);
    QStringList Categories;
    int Entries = 0;
    for (const auto& Category : Shown) {
      Categories.append(Category.first);
      Entries += int(Category.second.count());
    }
    EXPECT_EQ(Categories, Case.Categories) << Case.Filter;
    EXPECT_EQ(Entries, Case.Entries) << Case.Filter;
    // The clear button shows only for a filter that is not blank.
    EXPECT_EQ(Form->FilterEdit()->ClearButton()->isVisible(), !QString::fromLatin1(Case.Filter).trimmed().isEmpty());
  }
  // The last case, "zzz", is still in the box here, so the first category is the notice row.
  EXPECT_TRUE(Palette(Form).constFirst().second.isEmpty()) << "the red category holds no entry";
  // Escape released in the box clears the filter.
  QTest::keyClick(Form->FilterEdit(), Qt::Key_Escape);
  EXPECT_EQ(Form->FilterEdit()->text(), QString());
  EXPECT_EQ(Palette(Form).count(), 6);
  // Index 2 is Multimedia, the third of the six categories that are back once the filter is gone.
  EXPECT_EQ(Palette(Form).at(2).second, (QStringList{QStringLiteral("VideoPlayer"), QStringLiteral("AudioPlayer")}));
}

// The first click, in the design view, makes Label the control to insert. The second one, outside
// it, must not only leave Push unarmed but also drop the pending Label: the ID has to read 0, not
// Role::Label.
TEST_F(DesignerPanelsTest, OutsideTheDesignViewAPaletteClickLeavesNothingPending)
{
  TAppModule* App = NewApp();
  TViewDesignerForm* Surface = this->Surface(App);
  ASSERT_TRUE(ClickPaletteEntry(Hub(App)->AppToolsDockForm(), QStringLiteral("Label")));
  EXPECT_EQ(Surface->ControlToInsert().ID, Role::Label);
  App->InDesignView = false;
  ASSERT_TRUE(ClickPaletteEntry(Hub(App)->AppToolsDockForm(), QStringLiteral("Push")));
  EXPECT_EQ(Surface->ControlToInsert().ID, 0);
}

TEST_F(DesignerPanelsTest, TheControlsTreeSortsFiltersAndSelectsOnTheSurface)
{
  TAppModule* App = OpenExample();
  TAppControlsDockForm* Tree = Hub(App)->AppControlsDockForm();
  // Sorting works per level: card takes its place among the top controls by name, and its own
  // children are sorted directly beneath it.
  EXPECT_EQ(TreeTexts(Tree->ControlsTreeView()),
            (OWN::List({"aboutButton", "card", "  cardLabel", "  countButton", "galleryButton", "greetButton",
                         "greeting", "logoButton", "mainFooter", "title", "visits"})));
  // A container that does not match goes with its children, even matching ones.
  QTest::keyClicks(Tree->FilterEdit(), QStringLiteral("count"));
  EXPECT_TRUE(TreeTexts(Tree->ControlsTreeView()).isEmpty());
  Tree->FilterEdit()->clear();
  QTest::keyClicks(Tree->FilterEdit(), QStringLiteral("CARD"));
  // Once the container matches, its children are still filtered one by one: cardLabel contains
  // "card" and stays, countButton does not and goes.
  EXPECT_EQ(TreeTexts(Tree->ControlsTreeView()), (OWN::List({"card", "  cardLabel"})));
  // Brings the whole tree back. Without it countButton would still be filtered out and the search
  // below would find nothing.
  QTest::keyClick(Tree->FilterEdit(), Qt::Key_Escape);

  // A click selects the control on the surface.
  TViewDesignerForm* Form = Surface(App);
  QTreeWidget* View = Tree->ControlsTreeView();
  // countButton sits inside card, and findItems looks at top-level items only unless it is told to
  // recurse. value(0) gives null when nothing is found, which the next line catches.
  QTreeWidgetItem* Item = View->findItems(QStringLiteral("countButton"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
  ASSERT_NE(Item, nullptr);
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualItemRect(Item).center());
  ASSERT_NE(Form->Selection().Single(), nullptr);
  EXPECT_EQ(Form->Selection().Single()->Name(), QStringLiteral("countButton"));
  // And a click on the surface selects the node.
  Click(Form, QPoint(40, 50));
  EXPECT_EQ(View->currentItem()->text(0), QStringLiteral("title"));
}

// Checks the three lists against the example app, then that clicking an entry changes the app's
// current view and that the views list follows when the current one is of another kind.
TEST_F(DesignerPanelsTest, ListsShowTheirKindFilterAndMakeTheClickedEntryCurrent)
{
  TAppModule* App = OpenExample();
  TAppMainDockForm* Form = Hub(App);
  QListWidget* Views = Form->AppViewsListDockForm()->ListBox();
  EXPECT_EQ(Items(Views), (OWN::List({"Main", "About", "Gallery"})));
  EXPECT_EQ(Items(Form->AppFramesListDockForm()->ListBox()), OWN::List({"Footer"}));
  EXPECT_EQ(Items(Form->AppDialogsListDockForm()->ListBox()), OWN::List({"Greeting"}));
  EXPECT_EQ(Form->AppViewsListDockForm()->SelectedName(), QStringLiteral("Main"));

  // The blanks around the filter are ignored and so is case: "al" is found in "Gallery" but in
  // neither "Main" nor "About".
  QTest::keyClicks(Form->AppViewsListDockForm()->FilterEdit(), QStringLiteral(" AL "));
  EXPECT_EQ(Items(Views), OWN::List({"Gallery"}));
  // Gallery is row 0 only because the filter has removed the others, so this click depends on the
  // filter still being set.
  QTest::mouseClick(Views->viewport(), Qt::LeftButton, {}, Views->visualItemRect(Views->item(0)).center());
  EXPECT_EQ(App->CurrentView()->Name(), QStringLiteral("Gallery"));
  EXPECT_TRUE(Form->ViewDesignerModule(App->CurrentView())->DockPanel()->isVisible());
  Form->AppViewsListDockForm()->FilterEdit()->clear();

  // A frame made current leaves the views list without selection.
  QListWidget* Frames = Form->AppFramesListDockForm()->ListBox();
  QTest::mouseClick(Frames->viewport(), Qt::LeftButton, {}, Frames->visualItemRect(Frames->item(0)).center());
  EXPECT_EQ(App->CurrentView()->Name(), QStringLiteral("Footer"));
  EXPECT_TRUE(Form->AppViewsListDockForm()->SelectedName().isEmpty());
  QTest::mouseDClick(Frames->viewport(), Qt::LeftButton, {}, Frames->visualItemRect(Frames->item(0)).center());
  // Dialog collects the texts of the messages shown during the test. A double click on a frame
  // must end in this message.
  EXPECT_TRUE(Dialog->Texts.contains(QStringLiteral("App frames do not have events.")));
}

TEST_F(DesignerPanelsTest, TheAppMenuAddsRemovesAndReordersViewsFramesAndDialogs)
{
  TAppModule* App = OpenExample();
  TAppMainDockForm* Form = Hub(App);
  ASSERT_TRUE(Trigger("NewViewAction"));
  ASSERT_TRUE(Trigger("NewDialogAction"));
  // The frame is created last on purpose: each new document becomes the current one, which the
  // check for frame1 below relies on.
  ASSERT_TRUE(Trigger("NewFrameAction"));
  EXPECT_EQ(Items(Form->AppViewsListDockForm()->ListBox()), (OWN::List({"Main", "About", "Gallery", "view1"})));
  EXPECT_EQ(Items(Form->AppDialogsListDockForm()->ListBox()), (OWN::List({"Greeting", "dialog1"})));
  EXPECT_EQ(Items(Form->AppFramesListDockForm()->ListBox()), (OWN::List({"Footer", "frame1"})));
  EXPECT_EQ(App->CurrentView()->Name(), QStringLiteral("frame1"));
  // The caption is made of the app's name, the view's name and the word Designer. It is read from
  // the view's own module, so view1 need not be the current document.
  EXPECT_EQ(Form->ViewDesignerModule(App->GetViewByName(QStringLiteral("view1")))->DockPanel()->Caption(),
            QStringLiteral("Hello view1 Designer"));

  // view1 moves up among the views: over Gallery, not over the frames and
  // dialogs the document list holds between them.
  App->SetCurrentView(QStringLiteral("view1"), true);
  ASSERT_TRUE(Trigger("MoveViewUpAction"));
  EXPECT_EQ(Items(Form->AppViewsListDockForm()->ListBox()), (OWN::List({"Main", "About", "view1", "Gallery"})));
  EXPECT_EQ(Form->AppViewsListDockForm()->SelectedName(), QStringLiteral("view1"));
  // This takes view1 back to the end of the list, below Gallery, so that the second attempt has
  // nowhere to go and Trigger must return false.
  ASSERT_TRUE(Trigger("MoveViewDownAction"));
  EXPECT_FALSE(Trigger("MoveViewDownAction")) << "the last view moves no further";
  // view1 matches this filter and stays visible, so the refusal below comes from the filter being
  // set and not from a missing entry.
  QTest::keyClicks(Form->AppViewsListDockForm()->FilterEdit(), QStringLiteral("view"));
  EXPECT_FALSE(Trigger("MoveViewUpAction")) << "not while the list is filtered";
  Form->AppViewsListDockForm()->FilterEdit()->clear();

  // Removing asks first (No keeps it), then saves the app without it.
  Dialog->Answers = {Shared::ModalResult::No};
  // Each answer list serves the question raised by the next command. It is set before Trigger
  // because the question comes up while the command runs.
  ASSERT_TRUE(Trigger("RemoveViewAction"));
  EXPECT_TRUE(App->ViewExists(QStringLiteral("view1")));
  Dialog->Answers = {Shared::ModalResult::Yes};
  ASSERT_TRUE(Trigger("RemoveViewAction"));
  EXPECT_FALSE(App->ViewExists(QStringLiteral("view1")));
  // Asking for the designer of no view gives null and must not fail, which matters to callers that
  // pass on a view they did not find.
  EXPECT_EQ(Form->ViewDesignerModule(nullptr), nullptr);
  EXPECT_EQ(Items(Form->AppViewsListDockForm()->ListBox()), (OWN::List({"Main", "About", "Gallery"})));
  // The remove command works on the current document, so frame1 has to be made current again after
  // view1 is gone.
  App->SetCurrentView(QStringLiteral("frame1"), true);
  Dialog->Answers = {Shared::ModalResult::Yes};
  ASSERT_TRUE(Trigger("RemoveFrameAction"));
  EXPECT_EQ(Items(Form->AppFramesListDockForm()->ListBox()), OWN::List({"Footer"}));

  // The saved project lists the views in their new order and reopens so.
  App->SetIsModified(true);
  ASSERT_TRUE(Trigger("SaveAction"));
  App->SetIsModified(false);
  ASSERT_TRUE(AppsModule->CloseApp(App));
  AppsModule->OpenApp(Project);
  TAppModule* Reopened = AppsModule->CurrentApp();
  EXPECT_EQ(Items(Hub(Reopened)->AppDialogsListDockForm()->ListBox()), (OWN::List({"Greeting", "dialog1"})));
  // dialog1, which was added, and view1, which was added and then removed, show both directions:
  // the project file keeps the first and has no trace of the second.
  EXPECT_FALSE(Reopened->ViewExists(QStringLiteral("view1")));
}

// Records the state of the view files that should stay as they are, changes only Main through an
// insert, saves, and compares. It then checks the text written for Main and reads it back by
// reopening the project.
TEST_F(DesignerPanelsTest, ASaveWritesOnlyTheChangedViewAndTheProjectReopensWithIt)
{
  TAppModule* App = OpenExample();
  const QString Views = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/");
  const QStringList Others = {QStringLiteral("About.xml"), QStringLiteral("Gallery.xml"), QStringLiteral("Footer.xml"),
                              QStringLiteral("Greeting.xml")};
  // Both the digest and the time of last change are kept per file. The digest alone would miss a
  // file that was written again with the same bytes.
  QMap<QString, QPair<QByteArray, QDateTime>> Before;
  for (const QString& Name : Others)
    Before.insert(Name, {Digest(Views + Name), QFileInfo(Views + Name).lastModified()});

  // Main is the view current after opening, so the label lands there and the files in Others have
  // no reason to change.
  TControlBase* Label = Insert(App, QStringLiteral("Label"), QPoint(100, 530));
  ASSERT_NE(Label, nullptr);
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_FALSE(App->IsModified());
  for (const QString& Name : Others) {
    EXPECT_EQ(Digest(Views + Name), Before.value(Name).first) << qPrintable(Name);
    EXPECT_EQ(QFileInfo(Views + Name).lastModified(), Before.value(Name).second) << qPrintable(Name);
  }
  QFile Main(Views + QStringLiteral("Main.xml"));
  ASSERT_TRUE(Main.open(QIODevice::ReadOnly));
  const QByteArray Text = Main.readAll();
  // The file starts with the UTF-8 byte order mark, directly followed by the XML declaration.
  EXPECT_TRUE(Text.startsWith("\xEF\xBB\xBF<?xml"));
  // Pins the exact form: CRLF line ends, two more blanks per level, and Top before Left. The point
  // (100, 530) is x then y, so it is written as Top 530 and Left 100; 200 by 20 is the size the
  // label was inserted with.
  EXPECT_TRUE(Text.contains("      <Control Role=\"1010\">\r\n        <Name>label1</Name>\r\n        <Top>530</Top>\r\n"
                            "        <Left>100</Left>\r\n        <Width>200</Width>\r\n        <Height>20</Height>\r\n"));

  ASSERT_TRUE(AppsModule->CloseApp(App));
  AppsModule->OpenApp(Project);
  TAppModule* Reopened = AppsModule->CurrentApp();
  const TControlBase* Again = Reopened->GetViewByName(QStringLiteral("Main"))->Controls.GetControlByName(QStringLiteral("label1"));
  ASSERT_NE(Again, nullptr);
  EXPECT_EQ(QRect(Again->Left(), Again->Top(), Again->Width(), Again->Height()), QRect(100, 530, 200, 20));
}

// Opens the same file through a link and then through a path with ".." and "." in it. The list
// must still hold just the first module, so neither path may open a second app on the same file.
TEST_F(DesignerPanelsTest, AnAppOpenedAgainThroughAnotherPathIsTheOneOpen)
{
  TAppModule* App = OpenExample();
  const QString Link = HomePath() + QStringLiteral("/link.kov");
  ASSERT_TRUE(QFile::link(Project, Link));
  AppsModule->OpenApp(Link);
  AppsModule->OpenApp(QFileInfo(Project).absolutePath() + QStringLiteral("/../Hello/./Hello.kov"));
  EXPECT_EQ(AppsModule->AppsList(), QList<TAppModule*>{App});
}

// Goes through the widgets of the whole application, hidden ones included, and collects the
// buttons without an accessible name. A failure lists them all at once as object name, "@" and the
// parent's object name.
TEST_F(DesignerPanelsTest, EveryButtonOfAnOpenAppHasANameForAssistiveTechnology)
{
  ASSERT_TRUE(OpenExample());
  QStringList unnamed;
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button)
      continue;
    // A button without an accessible interface is passed over; only one that has an interface with
    // a blank name is reported.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    if (accessible && accessible->text(QAccessible::Name).trimmed().isEmpty())
      unnamed.append(button->objectName() + QLatin1Char('@') +
                     (button->parentWidget() ? button->parentWidget()->objectName() : QString()));
  }
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DesignerPanelsTest, DesignerCaptionsFollowTheAppNameAndShowItLiterally)
{
  TAppModule* App = OpenExample();
  App->SetAppName(QStringLiteral("Shop & Go"));
  TDockPanel* Panel = Hub(App)->ViewDesignerModule(App->GetViewByName(QStringLiteral("Main")))->DockPanel();
  EXPECT_EQ(Panel->Caption(), QStringLiteral("Shop & Go Main Designer"));
  // Qt takes a single "&" in a tab's text as the mark of a mnemonic and does not draw it. The
  // window title, which feeds the tab, doubles it, while Caption() keeps the plain text.
  EXPECT_EQ(Panel->windowTitle(), QStringLiteral("Shop && Go Main Designer")) << "the tab shows the \"&\"";
}

// F1 inside the main window, whose Product help has the same key: the
// page of what it is pressed on, loaded once, never the index before it.
TEST_F(DesignerPanelsTest, F1ShowsThePageOfWhatItIsPressedOnAndNotTheIndex)
{
  TAppModule* App = NewApp();
  ASSERT_TRUE(App);
  TAppMainDockForm* Host = Hub(App);
  TViewDesignerForm* Form = Surface(App);
  ASSERT_TRUE(Insert(App, QStringLiteral("Push"), QPoint(20, 30)));
  // The window's shortcuts see the keys only while it is the active window.
  QApplication::setActiveWindow(Window.get());
  ASSERT_EQ(QApplication::activeWindow(), Window.get());
  // Counts how often the window's own help action fires. It has to stay 0: one trigger would mean
  // that F1 reached the window's shortcut and not the help of the focused part.
  int ProductHelp = 0;
  QObject::connect(Window->Action(QLatin1String("ProgramHelpAction")), &QAction::triggered,
                   [&ProductHelp] { ++ProductHelp; });
  // The help panel's page once it has loaded Page, and the loads it began.
  int Loads = 0;
  // Waits until the help browser has loaded the given page, anchor included. It dereferences the
  // help form, so it may be called only once that form is known to exist.
  const auto Shown = [&](const QString& Page) {
    TBrowserForm& Help = *ProgramHelpDockForm->BrowserForm();
    return Vantaro::Tests::WaitForDocument(Help, QStringLiteral("/Help/en-US/") + Page);
  };

  // On the surface: the selected control's page.
  QTest::keyClick(Form->Resizer(), Qt::Key_F1);
  ASSERT_TRUE(ProgramHelpDockForm && ProgramHelpDockForm->BrowserForm()->Browser());
  ASSERT_TRUE(Shown(QStringLiteral("control-push-button.html")));
  EXPECT_EQ(ProductHelp, 0);
  // Connected only after the first page is in, because the browser is checked for just above and
  // the loads of that first page are not to be counted.
  QObject::connect(ProgramHelpDockForm->BrowserForm()->Browser(), &QWebEngineView::loadStarted, [&Loads] { ++Loads; });

  // On a row of the Properties panel, clicked as a person does: the row's
  // entry of the control's page.
  TInspectorView* Props = Host->AppControlPropsDockForm()->GeneralInspector();
  ClickRow(Props, QStringLiteral("Text"));
  // The key goes to whatever has the focus, so this makes sure that it is the row's editor and not
  // the surface, whose help would be the page without the anchor.
  ASSERT_TRUE(Props->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  EXPECT_TRUE(Shown(QStringLiteral("control-push-button.html#text-variable"))) << ProgramHelpDockForm->BrowserForm()->Browser()->url().toString().toStdString();

  // On the Style panel, its tab clicked first: the control's style entry.
  ASSERT_TRUE(ClickTab(Host, Host->AppControlStyleDockPanel()->windowTitle()));
  TInspectorView* Style = Host->AppControlStyleDockForm()->NormalStyleInspector();
  ASSERT_TRUE(WaitUntil([Style] { return Style->isVisible(); }));
  // The inner index is the first category and the outer one its first row. Taking the name from
  // the model keeps the test free of any particular style property.
  ClickRow(Style, Style->InspectorModel()->RowAt(Style->InspectorModel()->index(0, 0, Style->InspectorModel()->index(0, 0)))->Name());
  ASSERT_TRUE(Style->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  EXPECT_TRUE(Shown(QStringLiteral("control-push-button.html#style-options")));

  // Back on the surface, now showing another page: one load, the control's.
  Loads = 0;
  // The button was inserted at (20, 30), so (25, 35) is 5 pixels inside it and the click selects
  // it again and takes the focus off the Style panel.
  Click(Form, QPoint(25, 35));
  QTest::keyClick(Form->Resizer(), Qt::Key_F1);
  EXPECT_TRUE(Shown(QStringLiteral("control-push-button.html")));
  // Showing the index first and then the page would make 2 loads, even though the page at the end
  // would be the right one.
  EXPECT_EQ(Loads, 1);
  EXPECT_EQ(ProductHelp, 0);
}

// F1 in the app's document panels and in the program options, each clicked
// into as a person does, while the main window's Product help has the same
// key: the panel's own page, loaded once, never the index before it.
TEST_F(DesignerPanelsTest, F1InADocumentPanelShowsItsOwnPageOnceAndNotTheIndex)
{
  TAppModule* App = OpenExample();
  ASSERT_TRUE(App);
  TAppMainDockForm* Host = Hub(App);
  QApplication::setActiveWindow(Window.get());
  ASSERT_EQ(QApplication::activeWindow(), Window.get());
  int ProductHelp = 0;
  QObject::connect(Window->Action(QLatin1String("ProgramHelpAction")), &QAction::triggered,
                   [&ProductHelp] { ++ProductHelp; });
  const auto Shown = [](const QString& Page) {
    return Vantaro::Tests::WaitForDocument(*ProgramHelpDockForm->BrowserForm(), QStringLiteral("/Help/en-US/") + Page);
  };
  // The help panel at a page of its own first: each F1 below is one load.
  ShowProgramHelpTopic(QStringLiteral("app-view.html"));
  ASSERT_TRUE(ProgramHelpDockForm && ProgramHelpDockForm->BrowserForm()->Browser());
  ASSERT_TRUE(Shown(QStringLiteral("app-view.html")));
  int Loads = 0;
  QObject::connect(ProgramHelpDockForm->BrowserForm()->Browser(), &QWebEngineView::loadStarted, [&Loads] { ++Loads; });

  // The first row of a list or tree, or the edit of a box.
  const auto FirstRow = [](QAbstractItemView* View) {
    return std::make_pair(static_cast<QWidget*>(View->viewport()), View->visualRect(View->model()->index(0, 0)).center());
  };
  // One case per panel: the command that opens it, the panel, the place to click and the page F1
  // must show. Panel and Place are functions because they may be asked only after the command has
  // run; the forms and row positions are not settled before that.
  const struct
  {
    const char* Command;
    std::function<QWidget*()> Panel;
    std::function<std::pair<QWidget*, QPoint>()> Place;
    const char* Page;
  } Cases[] = {
    {"ShowAppFilesManagerAction", [Host] { return Host->AppFilesDockForm(); },
     [&] { return FirstRow(Host->AppFilesDockForm()->FilesListView()); }, "app-files-manager.html"},
    {"AppOptionsDockViewAction", [Host] { return Host->AppOptionsDockForm(); },
     [&] { return FirstRow(Host->AppOptionsDockForm()->TreeView()); }, "app-options.html#interface-options"},
    {"AppLanguagesDockViewAction", [Host] { return Host->AppLanguagesDockForm(); },
     [&] { return FirstRow(Host->AppLanguagesDockForm()->ViewsListBox()); }, "app-languages.html"},
    {"AppResourcesDockViewAction", [Host] { return Host->AppResourcesDockForm(); },
     [&] {
       QLineEdit* Edit = Host->AppResourcesDockForm()->FilterEdit();
       return std::make_pair(static_cast<QWidget*>(Edit), Edit->rect().center());
     },
     "app-resources.html"},
    {"ShowAppFunctionsManagerAction", [Host] { return Host->AppFunctionsDockForm(); },
     [&] { return FirstRow(Host->AppFunctionsDockForm()->FunctionsListBox()); }, "app-user-functions.html"},
    {"AppSearchDockViewAction", [Host] { return Host->AppSearchDockForm(); },
     [&] {
       // The click goes to the edit inside the combo box, so that it puts the cursor in the text
       // and cannot hit the drop-down arrow.
       QLineEdit* Edit = Host->AppSearchDockForm()->SearchComboBox()->lineEdit();
       return std::make_pair(static_cast<QWidget*>(Edit), Edit->rect().center());
     },
     "app-search.html"},
    // Last: the program panel takes the place of the app's document.
    {"ProgramOptionsAction", [] { return static_cast<QWidget*>(ProgramOptionsDockForm); },
     [&] { return FirstRow(ProgramOptionsDockForm->OptionsTreeView()); }, "ide-options.html#interface-options"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Command);
    ASSERT_TRUE(Trigger(Case.Command));
    QWidget* Panel = Case.Panel();
    ASSERT_TRUE(Panel);
    ASSERT_TRUE(WaitUntil([Panel] { return Panel->isVisible(); }));
    const auto [Target, Point] = Case.Place();
    QTest::mouseClick(Target, Qt::LeftButton, {}, Point);
    // If the click had left the focus elsewhere, F1 would show another part's help and the page
    // check would blame the wrong thing.
    ASSERT_TRUE(Panel->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    // Reset directly before the key, so that loads caused by opening the panel or clicking in it
    // are not counted.
    Loads = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_TRUE(Shown(QString::fromLatin1(Case.Page)))
        << ProgramHelpDockForm->BrowserForm()->Browser()->url().toString().toStdString();
    // Nothing else starts after it either, once what the key queued has
    // run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Loads, 1);
    EXPECT_EQ(ProductHelp, 0);
    // Checked again after the queued events have run: a late second request could have replaced
    // the page that Shown found.
    EXPECT_TRUE(ProgramHelpDockForm->BrowserForm()->Browser()->url().toString().endsWith(QString::fromLatin1(Case.Page)));
  }
}

// A new app (Ctrl+N) lays its panels out as an opened app does: the side
// panels as wide and as evenly shared, and an inspector whose property names
// can be read.
TEST_F(DesignerPanelsTest, ANewAppHasSidePanelsAsWideAsAnOpenedAppAndReadableNames)
{
  TAppModule* Opened = OpenExample();
  ASSERT_TRUE(Opened);
  const TAppMainDockForm* OpenedHost = Hub(Opened);
  ASSERT_TRUE(WaitUntil([OpenedHost] { return OpenedHost->isVisible(); }));
  // The sizes of the opened app are taken once its window is visible, since the layout has not
  // given the panels their final size before.
  const int OpenedLeft = OpenedHost->AppViewsListDockPanel()->width();
  const int OpenedRight = OpenedHost->AppControlPropsDockPanel()->width();
  const int OpenedPalette = OpenedHost->AppToolsDockPanel()->height();
  const int OpenedTree = OpenedHost->AppViewControlsDockPanel()->height();

  // The keys of the window reach its shortcuts only while it is active.
  QApplication::setActiveWindow(Window.get());
  ASSERT_EQ(QApplication::activeWindow(), Window.get());
  QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
  TAppModule* App = AppsModule->CurrentApp();
  ASSERT_TRUE(App && App != Opened);
  TAppMainDockForm* Host = Hub(App);
  ASSERT_TRUE(WaitUntil([Host] { return Host->isVisible(); }));
  // Only a lower bound, with 4 pixels of slack; a wider panel passes.
  EXPECT_GE(Host->AppViewsListDockPanel()->width(), OpenedLeft - 4);
  EXPECT_GE(Host->AppControlPropsDockPanel()->width(), OpenedRight - 4);
  // The palette and the controls tree share their sides as they do there.
  EXPECT_GE(Host->AppToolsDockPanel()->height(), OpenedPalette * 9 / 10);
  EXPECT_GE(Host->AppViewControlsDockPanel()->height(), OpenedTree * 9 / 10);

  // The rows it shows: every name fits its column.
  TInspectorView* Props = Host->AppControlPropsDockForm()->GeneralInspector();
  ASSERT_TRUE(WaitUntil([Props] { return Props->isVisible(); }));
  TInspectorModel* Model = Props->InspectorModel();
  QStringList Cut;
  // The model has two levels: the outer loop takes the categories, the inner one the property rows
  // under each. Names that are too wide are collected, so one failure shows all of them.
  for (int C = 0; C < Model->rowCount(); ++C)
    for (int R = 0; R < Model->rowCount(Model->index(C, 0)); ++R) {
      const QModelIndex Name = Model->index(R, TInspectorModel::NameColumn, Model->index(C, 0));
      const QRect Cell = Props->visualRect(Name);
      // A name as wide as its cell still counts as readable; only a wider one is cut. For example,
      // 81 pixels of text in a cell of 80 is reported.
      if (Props->fontMetrics().horizontalAdvance(Name.data().toString()) > Cell.width())
        Cut.append(Name.data().toString());
    }
  EXPECT_TRUE(Cut.isEmpty()) << Cut.join(QLatin1Char(' ')).toStdString();
}

// The translator's auxiliary text 1 stays in English whatever the
// interface language: it is not among the texts the translator holds.
TEST_F(DesignerPanelsTest, APictureRowOfANeverSavedAppAsksForASaveInEnglish)
{
  TAppModule* App = NewApp();
  TControlBase* Image = Insert(App, QStringLiteral("Image"), QPoint(20, 20));
  ASSERT_NE(Image, nullptr);
  // The language is switched before the row is clicked, so a message that went through the
  // translator would come out in Spanish and fail the comparison below.
  ASSERT_TRUE(Shared::I18nModule->SetCurrentLanguage(QStringLiteral("es-ES")));
  TInspectorView* Props = Hub(App)->AppControlPropsDockForm()->GeneralInspector();
  const QModelIndex Url = Props->InspectorModel()->ValueIndexOf(QStringLiteral("Url"));
  ASSERT_TRUE(Url.isValid());
  Props->scrollTo(Url);
  QTest::mouseClick(Props->viewport(), Qt::LeftButton, {}, Props->visualRect(Url).center());
  ASSERT_TRUE(WaitUntil([&] { return Props->indexWidget(Url) != nullptr; }));
  auto* Edit = Props->indexWidget(Url)->findChild<QAbstractButton*>(TInspectorDelegate::EditButtonName());
  ASSERT_NE(Edit, nullptr);
  // Drops texts from earlier steps. The comparison at the end is with the whole list, so the click
  // must produce exactly this one message.
  Dialog->Texts.clear();
  QTest::mouseClick(Edit, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral(
                               "The app must be saved in order to properly set this control property.")});
}

// The designer with a plug-in installed before the program starts.
class DesignerPluginsTest : public Vantaro::Tests::TDesignerTest
{
protected:
  // Calls the SetUp of TEnvironmentTest directly and then does the remaining steps itself, because
  // the plug-in has to be in the user's folder before StartWindow runs.
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    ASSERT_TRUE(Shared::TSysUtils::CopyDirectory(
        QStringLiteral(VANTARO_TEST_DATA_DIR "/pluginscompile/plugins/Testware"),
        Shared::TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("Testware")));
    StartWindow();
    // With snapping off, an inserted control stays at the very point given, and the tests can
    // compare positions such as (10, 10) exactly.
    Shared::ProgramConfig->Designer.Grid.SnapToGrid = false;
  }
};

TEST_F(DesignerPluginsTest, PluginControlsJoinThePaletteUnderTheirVendorWithTheirPicturesReadOnce)
{
  TAppModule* App = NewApp();
  TAppToolsDockForm* Palette = Hub(App)->AppToolsDockForm();
  QTreeWidget* Tree = Palette->CategoryButtons();
  const QList<QTreeWidgetItem*> Vendor = Tree->findItems(QStringLiteral("Testware"), Qt::MatchExactly);
  ASSERT_EQ(Vendor.count(), 1);
  ASSERT_EQ(Vendor.constFirst()->childCount(), 2);
  QTreeWidgetItem* Gauge = Vendor.constFirst()->child(0);
  EXPECT_EQ(Gauge->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("Gauge"));
  EXPECT_EQ(Gauge->toolTip(0),
            QStringLiteral("Click here and then in the app designer to insert a Gauge plugin control"));
  EXPECT_FALSE(Gauge->icon(0).isNull()) << "the default plug-in picture stands in";

  // Typing in the filter rebuilds the palette without reading the pictures again.
  const int Pictures = TToolsImages::Instance().Count();
  QTest::keyClicks(Palette->FilterEdit(), QStringLiteral("gauge"));
  Palette->FilterEdit()->clear();
  EXPECT_EQ(TToolsImages::Instance().Count(), Pictures);

  // A click inserts the component's control at its own size.
  TControlBase* Control = Insert(App, QStringLiteral("Gauge"), QPoint(10, 10));
  ASSERT_NE(Control, nullptr);
  EXPECT_EQ(Control->Role(), Role::PluginVisual);
  // The palette shows the component as Gauge, but the control is named after the component's
  // insert name with a number added.
  EXPECT_EQ(Control->Name(), QStringLiteral("TestGauge1"));
  EXPECT_EQ(QRect(Control->Left(), Control->Top(), Control->Width(), Control->Height()), QRect(10, 10, 200, 40));
}

// A plug-in whose first component's insert name has a blank, installed
// before the program starts.
class DesignerRefusedPluginTest : public Vantaro::Tests::TDesignerTest
{
protected:
  // Writes a plug-in with two components: "rel widget", whose blank makes it unusable as an
  // identifier, and "relDial", which is valid. One file thus shows that a refused component does
  // not take its neighbour with it.
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    PluginFile = Shared::TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("relco/widgets/plugin.xml");
    // Opening a file for writing does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(PluginFile).absolutePath());
    QFile File(PluginFile);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AppPlugin><Name>Widgets</Name><Vendor>Relco</Vendor>"
               "<Components><Component><Name>Rel widget</Name><InsertName>rel widget</InsertName></Component>"
               "<Component><Name>Dial</Name><InsertName>relDial</InsertName></Component></Components></AppPlugin>\n");
    // Closing flushes the text to disk; it must happen before StartWindow, which is when the
    // plug-in has to be complete.
    File.close();
    StartWindow();
    Shared::ProgramConfig->Designer.Grid.SnapToGrid = false;
  }

  // Kept as a member because the message expected in the test names this very path, there with
  // native separators.
  QString PluginFile;
};

TEST_F(DesignerRefusedPluginTest, AComponentWhoseControlsCouldNotBeNamedIsNotOfferedAndTheMessagesSayWhy)
{
  TAppModule* App = NewApp();
  QTreeWidget* Tree = Hub(App)->AppToolsDockForm()->CategoryButtons();
  const QList<QTreeWidgetItem*> Vendor = Tree->findItems(QStringLiteral("Relco"), Qt::MatchExactly);
  ASSERT_EQ(Vendor.count(), 1);
  // The vendor's category is still there with the valid component alone; refusing one component
  // does not refuse the plug-in.
  ASSERT_EQ(Vendor.constFirst()->childCount(), 1);
  EXPECT_EQ(Vendor.constFirst()->child(0)->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("Dial"));
  EXPECT_TRUE(ProgramMessagesDockForm->TreeText().contains(
    QStringLiteral("The plugin file \"%1\" gives the component \"Rel widget\" the insert name \"rel widget\", which "
                   "is not a JavaScript identifier; the component was skipped.")
      .arg(QDir::toNativeSeparators(PluginFile))))
    << ProgramMessagesDockForm->TreeText().toStdString();

  // The one it offers inserts a control named after its insert name.
  TControlBase* Dial = Insert(App, QStringLiteral("Dial"), QPoint(10, 10));
  ASSERT_NE(Dial, nullptr);
  EXPECT_EQ(Dial->Name(), QStringLiteral("relDial1"));
}

} // namespace OWN
} // namespace
