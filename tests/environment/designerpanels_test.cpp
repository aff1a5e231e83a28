// The panels around the design surface: the palette and its filter, the
// controls tree, the views, frames and dialogs lists, the App menu's view
// commands, the designer documents' captions, and what a save writes.
#include "designtime/designer/toolsimages.h"
#include "designtime/designer/viewdesignermodule.h"
#include "designtime/panels/controlstreeform.h"
#include "designtime/widgets/filteredit.h"
#include "designtime/panels/viewslistforms.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/dockutils.h"
#include "environment/designertesting.h"
#include "shared/controltypes.h"
#include "shared/sysutils.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

using namespace Vantaro::Designtime;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;
using Vantaro::Tests::WaitUntil;

namespace {

QStringList List(std::initializer_list<const char*> Items)
{
  QStringList Result;
  for (const char* Item : Items)
    Result.append(QString::fromUtf8(Item));
  return Result;
}

class DesignerPanelsTest : public Vantaro::Tests::TDesignerTest
{
protected:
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
      for (int J = 0; J < Tree->topLevelItem(I)->childCount(); ++J)
        Entries.append(Tree->topLevelItem(I)->child(J)->data(0, Qt::AccessibleTextRole).toString());
      Shown.append({Tree->topLevelItem(I)->text(0), Entries});
    }
    return Shown;
  }

  static QStringList Items(const QListWidget* List)
  {
    QStringList Names;
    for (int I = 0; I < List->count(); ++I)
      Names.append(List->item(I)->text());
    return Names;
  }

  static QStringList TreeTexts(const QTreeWidget* Tree)
  {
    QStringList Texts;
    for (QTreeWidgetItemIterator It(const_cast<QTreeWidget*>(Tree)); *It; ++It)
      Texts.append(QString((*It)->parent() ? QStringLiteral("  ") : QString()) + (*It)->text(0));
    return Texts;
  }

  static QByteArray Digest(const QString& Path)
  {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(File.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
  }

  QString Project;
};

} // namespace

TEST_F(DesignerPanelsTest, ThePaletteListsItsCategoriesInOrderAndFilters)
{
  TAppModule* App = NewApp();
  TAppToolsDockForm* Form = Hub(App)->AppToolsDockForm();
  const struct
  {
    const char* Filter;
    QStringList Categories;
    int Entries;
  } Cases[] = {
    {"", List({"Buttons", "Inputs", "Multimedia", "Additional", "Non visuals", "Design"}), 37},
    {"   ", List({"Buttons", "Inputs", "Multimedia", "Additional", "Non visuals", "Design"}), 37},
    {"PLAYER", List({"Multimedia"}), 2},
    {"zzz", List({"No results found"}), 0},
  };
  for (const auto& Case : Cases) {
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
  EXPECT_TRUE(Palette(Form).constFirst().second.isEmpty()) << "the red category holds no entry";
  // Escape released in the box clears the filter.
  QTest::keyClick(Form->FilterEdit(), Qt::Key_Escape);
  EXPECT_EQ(Form->FilterEdit()->text(), QString());
  EXPECT_EQ(Palette(Form).count(), 6);
  EXPECT_EQ(Palette(Form).at(2).second, (QStringList{QStringLiteral("VideoPlayer"), QStringLiteral("AudioPlayer")}));
}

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
  EXPECT_EQ(TreeTexts(Tree->ControlsTreeView()),
            (List({"aboutButton", "card", "  cardLabel", "  countButton", "galleryButton", "greetButton",
                         "greeting", "logoButton", "mainFooter", "title", "visits"})));
  // A container that does not match goes with its children, even matching ones.
  QTest::keyClicks(Tree->FilterEdit(), QStringLiteral("count"));
  EXPECT_TRUE(TreeTexts(Tree->ControlsTreeView()).isEmpty());
  Tree->FilterEdit()->clear();
  QTest::keyClicks(Tree->FilterEdit(), QStringLiteral("CARD"));
  EXPECT_EQ(TreeTexts(Tree->ControlsTreeView()), (List({"card", "  cardLabel"})));
  QTest::keyClick(Tree->FilterEdit(), Qt::Key_Escape);

  // A click selects the control on the surface.
  TViewDesignerForm* Form = Surface(App);
  QTreeWidget* View = Tree->ControlsTreeView();
  QTreeWidgetItem* Item = View->findItems(QStringLiteral("countButton"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
  ASSERT_NE(Item, nullptr);
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualItemRect(Item).center());
  ASSERT_NE(Form->Selection().Single(), nullptr);
  EXPECT_EQ(Form->Selection().Single()->Name(), QStringLiteral("countButton"));
  // And a click on the surface selects the node.
  Click(Form, QPoint(40, 50));
  EXPECT_EQ(View->currentItem()->text(0), QStringLiteral("title"));
}

TEST_F(DesignerPanelsTest, ListsShowTheirKindFilterAndMakeTheClickedEntryCurrent)
{
  TAppModule* App = OpenExample();
  TAppMainDockForm* Form = Hub(App);
  QListWidget* Views = Form->AppViewsListDockForm()->ListBox();
  EXPECT_EQ(Items(Views), (List({"Main", "About", "Gallery"})));
  EXPECT_EQ(Items(Form->AppFramesListDockForm()->ListBox()), List({"Footer"}));
  EXPECT_EQ(Items(Form->AppDialogsListDockForm()->ListBox()), List({"Greeting"}));
  EXPECT_EQ(Form->AppViewsListDockForm()->SelectedName(), QStringLiteral("Main"));

  QTest::keyClicks(Form->AppViewsListDockForm()->FilterEdit(), QStringLiteral(" AL "));
  EXPECT_EQ(Items(Views), List({"Gallery"}));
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
  EXPECT_TRUE(Dialog->Texts.contains(QStringLiteral("App frames do not have events.")));
}

TEST_F(DesignerPanelsTest, TheAppMenuAddsRemovesAndReordersViewsFramesAndDialogs)
{
  TAppModule* App = OpenExample();
  TAppMainDockForm* Form = Hub(App);
  ASSERT_TRUE(Trigger("NewViewAction"));
  ASSERT_TRUE(Trigger("NewDialogAction"));
  ASSERT_TRUE(Trigger("NewFrameAction"));
  EXPECT_EQ(Items(Form->AppViewsListDockForm()->ListBox()), (List({"Main", "About", "Gallery", "view1"})));
  EXPECT_EQ(Items(Form->AppDialogsListDockForm()->ListBox()), (List({"Greeting", "dialog1"})));
  EXPECT_EQ(Items(Form->AppFramesListDockForm()->ListBox()), (List({"Footer", "frame1"})));
  EXPECT_EQ(App->CurrentView()->Name(), QStringLiteral("frame1"));
  EXPECT_EQ(Form->ViewDesignerModule(App->GetViewByName(QStringLiteral("view1")))->DockPanel()->Caption(),
            QStringLiteral("Hello view1 Designer"));

  // view1 moves up among the views: over Gallery, not over the frames and
  // dialogs the document list holds between them.
  App->SetCurrentView(QStringLiteral("view1"), true);
  ASSERT_TRUE(Trigger("MoveViewUpAction"));
  EXPECT_EQ(Items(Form->AppViewsListDockForm()->ListBox()), (List({"Main", "About", "view1", "Gallery"})));
  EXPECT_EQ(Form->AppViewsListDockForm()->SelectedName(), QStringLiteral("view1"));
  ASSERT_TRUE(Trigger("MoveViewDownAction"));
  EXPECT_FALSE(Trigger("MoveViewDownAction")) << "the last view moves no further";
  QTest::keyClicks(Form->AppViewsListDockForm()->FilterEdit(), QStringLiteral("view"));
  EXPECT_FALSE(Trigger("MoveViewUpAction")) << "not while the list is filtered";
  Form->AppViewsListDockForm()->FilterEdit()->clear();

  // Removing asks first (No keeps it), then saves the app without it.
  Dialog->Answers = {Shared::ModalResult::No};
  ASSERT_TRUE(Trigger("RemoveViewAction"));
  EXPECT_TRUE(App->ViewExists(QStringLiteral("view1")));
  Dialog->Answers = {Shared::ModalResult::Yes};
  ASSERT_TRUE(Trigger("RemoveViewAction"));
  EXPECT_FALSE(App->ViewExists(QStringLiteral("view1")));
  EXPECT_EQ(Form->ViewDesignerModule(nullptr), nullptr);
  EXPECT_EQ(Items(Form->AppViewsListDockForm()->ListBox()), (List({"Main", "About", "Gallery"})));
  App->SetCurrentView(QStringLiteral("frame1"), true);
  Dialog->Answers = {Shared::ModalResult::Yes};
  ASSERT_TRUE(Trigger("RemoveFrameAction"));
  EXPECT_EQ(Items(Form->AppFramesListDockForm()->ListBox()), List({"Footer"}));

  // The saved project lists the views in their new order and reopens so.
  App->SetIsModified(true);
  ASSERT_TRUE(Trigger("SaveAction"));
  App->SetIsModified(false);
  ASSERT_TRUE(AppsModule->CloseApp(App));
  AppsModule->OpenApp(Project);
  TAppModule* Reopened = AppsModule->CurrentApp();
  EXPECT_EQ(Items(Hub(Reopened)->AppDialogsListDockForm()->ListBox()), (List({"Greeting", "dialog1"})));
  EXPECT_FALSE(Reopened->ViewExists(QStringLiteral("view1")));
}

TEST_F(DesignerPanelsTest, ASaveWritesOnlyTheChangedViewAndTheProjectReopensWithIt)
{
  TAppModule* App = OpenExample();
  const QString Views = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/");
  const QStringList Others = {QStringLiteral("About.xml"), QStringLiteral("Gallery.xml"), QStringLiteral("Footer.xml"),
                              QStringLiteral("Greeting.xml")};
  QMap<QString, QPair<QByteArray, QDateTime>> Before;
  for (const QString& Name : Others)
    Before.insert(Name, {Digest(Views + Name), QFileInfo(Views + Name).lastModified()});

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
  EXPECT_TRUE(Text.startsWith("\xEF\xBB\xBF<?xml"));
  EXPECT_TRUE(Text.contains("      <Control Role=\"1010\">\r\n        <Name>label1</Name>\r\n        <Top>530</Top>\r\n"
                            "        <Left>100</Left>\r\n        <Width>200</Width>\r\n        <Height>20</Height>\r\n"));

  ASSERT_TRUE(AppsModule->CloseApp(App));
  AppsModule->OpenApp(Project);
  TAppModule* Reopened = AppsModule->CurrentApp();
  const TControlBase* Again = Reopened->GetViewByName(QStringLiteral("Main"))->Controls.GetControlByName(QStringLiteral("label1"));
  ASSERT_NE(Again, nullptr);
  EXPECT_EQ(QRect(Again->Left(), Again->Top(), Again->Width(), Again->Height()), QRect(100, 530, 200, 20));
}

TEST_F(DesignerPanelsTest, AnAppOpenedAgainThroughAnotherPathIsTheOneOpen)
{
  TAppModule* App = OpenExample();
  const QString Link = HomePath() + QStringLiteral("/link.kov");
  ASSERT_TRUE(QFile::link(Project, Link));
  AppsModule->OpenApp(Link);
  AppsModule->OpenApp(QFileInfo(Project).absolutePath() + QStringLiteral("/../Hello/./Hello.kov"));
  EXPECT_EQ(AppsModule->AppsList(), QList<TAppModule*>{App});
}

TEST_F(DesignerPanelsTest, EveryButtonOfAnOpenAppHasANameForAssistiveTechnology)
{
  ASSERT_TRUE(OpenExample());
  QStringList unnamed;
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button)
      continue;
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
  EXPECT_EQ(Panel->windowTitle(), QStringLiteral("Shop && Go Main Designer")) << "the tab shows the \"&\"";
}

namespace {

// The designer with a plug-in installed before the program starts.
class DesignerPluginsTest : public Vantaro::Tests::TDesignerTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    ASSERT_TRUE(Shared::TSysUtils::CopyDirectory(
        QStringLiteral(VANTARO_TEST_DATA_DIR "/pluginscompile/plugins/Testware"),
        Shared::TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("Testware")));
    StartWindow();
    Shared::ProgramConfig->Designer.Grid.SnapToGrid = false;
  }
};

} // namespace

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
  EXPECT_EQ(Control->Name(), QStringLiteral("TestGauge1"));
  EXPECT_EQ(QRect(Control->Left(), Control->Top(), Control->Width(), Control->Height()), QRect(10, 10, 200, 40));
}
