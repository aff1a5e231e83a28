// The app document: its creation values, the size and name setters, the view
// documents with their generated names, the current view and removal, the
// compile-cache files each operation drops, and the progress of a load.
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlselection.h"
#include "designtime/controls/labelcontrols.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "projecttesting.h"
#include "support/temphome.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// Each test gets a fresh instance of this fixture, so documents, prompts and cache files of one
// test never reach the next. Most tests build their documents with CreateNewView, call Save when
// they need files on disk, then compare names, flags and the cache folder's content with what one
// operation should leave.
class AppModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    App.SetPrompts(&Prompts);
    // The size is set while the app has no documents, so the ones a test creates start from 360 x
    // 640 and no layout change is counted for it.
    App.SetWidth(360);
    App.SetHeight(640);
  }

  // Saves the app as <Work>/Shop/Shop.kov (views written, cache folder made).
  void Save()
  {
    // The name given here lies directly in the work folder, while the app ends up in a Shop folder
    // of its own. For that reason the save below, and the tests, ask App.FilePath() for the place
    // and never reuse FileName.
    const QString FileName = Work.path() + QStringLiteral("/Shop.kov");
    ASSERT_TRUE(App.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName));
    App.SaveToFile(App.FilePath());
  }

  // Call Save first, since the cache folder is made there. The files are written by
  // WriteCacheFragment and not by WriteBytes: a file that merely has a fragment's name counts as
  // the user's and would survive the operations under test. CacheDirPath() must end in a
  // separator, as the name is appended directly.
  void Touch(const QStringList& CacheFiles)
  {
    for (const QString& Name : CacheFiles)
      WriteCacheFragment(App.CacheDirPath() + Name);
  }

  QStringList CacheFiles() const
  {
    // QDir sorts without regard to letter case by default, so the list is sorted again to give the
    // same order as Sorted() does. Without it two equal sets of names could compare as different.
    QStringList Names = QDir(App.CacheDirPath()).entryList(QDir::Files);
    Names.sort();
    return Names;
  }

  // The order of these members matters: they are destroyed from the last to the first, so App goes
  // while the prompts it points to and the folders it works in still exist. Keep App last.
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  TRecordingPrompts Prompts;
  TAppModule App;
};

// Lets the tests list file names grouped by document and still compare them with CacheFiles(). The
// order is by character code: "view1-button1_control.js" comes before "view10_view.js", and that
// before "view1_view.js", because '-' is below '0' and '0' below '_'.
QStringList Sorted(std::initializer_list<const char*> Items)
{
  QStringList List;
  for (const char* Item : Items)
    List.append(QString::fromLatin1(Item));
  List.sort();
  return List;
}

// A plain TEST without the fixture, because the fixture's SetUp gives the app a size and would
// hide the initial -1 values.
TEST(AppModuleCreationTest, ANewDocumentHasTheCreationValues)
{
  TTempHome Home;
  TStagedProgramFolder Program;
  TAppModule App;
  TAppModule Other;
  EXPECT_EQ(App.Width(), -1);
  EXPECT_EQ(App.Height(), -1);
  EXPECT_EQ(App.MaxWidth, -1);
  EXPECT_EQ(App.MaxHeight, -1);
  EXPECT_TRUE(App.Scale);
  EXPECT_TRUE(App.IncludeAppInfoMetaTags);
  EXPECT_EQ(App.SidebarHeaderKind.Value(), QStringLiteral("none"));
  EXPECT_EQ(App.SidebarDirection.Value(), QStringLiteral("left"));
  EXPECT_EQ(App.Theme.Value(), QStringLiteral("Default"));
  EXPECT_EQ(App.Language, QStringLiteral("en"));
  EXPECT_EQ(App.AppName(), QStringLiteral("New app"));
  EXPECT_TRUE(App.ViewsList().IsEmpty());
  EXPECT_EQ(App.CurrentView(), nullptr);
  EXPECT_FALSE(App.IsModified());
  // The pattern is anchored at both ends: braces are part of the id, and the hex digits must be
  // upper case, in groups of 8, 4, 4, 4 and 12.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                .match(App.GUID())
                .hasMatch())
    << App.GUID().toStdString();
  EXPECT_NE(App.GUID(), Other.GUID());
  EXPECT_EQ(App.GetEditableProps(), QStringLiteral("Style,Metatags"));
  // A change to the list of app events has to be matched here.
  EXPECT_EQ(TAppModule::AppEvents().size(), 34);
}

TEST_F(AppModuleTest, ViewsAndDialogsFollowTheAppSizeAndFramesKeepTheirs)
{
  // The first flag asks for a frame and the second for a dialog; with neither set the result is a
  // view.
  TViewDocument* View = App.CreateNewView(false, false);
  TViewDocument* Frame = App.CreateNewView(true, false);
  TViewDocument* Dialog = App.CreateNewView(false, true);
  EXPECT_EQ(Frame->FrameWidth(), 360);
  // A new frame takes the app's width, 360, but a height of its own. Both are fixed at creation:
  // the later change to 400 x 700 leaves it at 360 x 97.
  EXPECT_EQ(Frame->FrameHeight(), 97);
  EXPECT_EQ(Dialog->FrameHeight(), 640);
  int Changes = 0;
  for (TViewDocument* Doc : {View, Frame, Dialog})
    Doc->OnLayoutChange = [&](TViewDocument*) { ++Changes; };

  // Setting the width it already has must not reach the documents, or every repeated assignment
  // would lay them all out again.
  App.SetWidth(360);
  EXPECT_EQ(Changes, 0);
  App.SetWidth(400);
  App.SetHeight(700);
  EXPECT_EQ(View->LayoutWidth(), 400);
  EXPECT_EQ(Dialog->FrameHeight(), 700);
  EXPECT_EQ(Frame->FrameWidth(), 360);
  EXPECT_EQ(Frame->FrameHeight(), 97);
  // Two setters that changed a value, times the two documents that follow the app, the view and
  // the dialog. The frame adds nothing.
  EXPECT_EQ(Changes, 4);

  qint32 Width = 0, Height = 0;
  App.GetFrameSize(QStringLiteral("frame1"), Width, Height);
  EXPECT_EQ(Width, 360);
  EXPECT_EQ(Height, 97);
  // view1 exists but is no frame, so the call gives 200 x 200 and overwrites the 360 x 97 still in
  // the variables from the call before.
  App.GetFrameSize(QStringLiteral("view1"), Width, Height);
  EXPECT_EQ(Width, 200);
  EXPECT_EQ(Height, 200);
  // The old entry shows that the list is replaced and not appended to.
  QStringList Frames = {QStringLiteral("stale")};
  App.GetFramesNames(Frames);
  EXPECT_EQ(Frames, QStringList{QStringLiteral("frame1")});
}

TEST_F(AppModuleTest, ANewNameRetitlesOnce)
{
  int Captions = 0;
  App.OnCaptionsChange = [&](TAppModule*) { ++Captions; };
  // This is the name a new app already has, so no caption change is reported.
  App.SetAppName(QStringLiteral("New app"));
  EXPECT_EQ(Captions, 0);
  App.SetAppName(QStringLiteral("Shop"));
  EXPECT_EQ(Captions, 1);
  EXPECT_EQ(App.AppName(), QStringLiteral("Shop"));
}

TEST_F(AppModuleTest, NewDocumentsGetFreeNamesAndOnlyLaterOnesModifyTheApp)
{
  QStringList Current;
  App.OnCurrentViewChange = [&](TAppModule*, TViewDocument* View, bool) { Current.append(View->Name()); };
  EXPECT_EQ(App.CreateNewView(false, false)->Name(), QStringLiteral("view1"));
  // The first document leaves the app unmodified although the document itself is marked; from the
  // second one on, creation modifies the app too.
  EXPECT_FALSE(App.IsModified());
  EXPECT_TRUE(App.ViewsList()[0]->IsModified);
  EXPECT_EQ(App.CreateNewView(false, false)->Name(), QStringLiteral("view2"));
  EXPECT_TRUE(App.IsModified());
  EXPECT_EQ(App.CurrentView()->Name(), QStringLiteral("view2"));
  // One entry for each creation: a new document becomes the current one at once.
  EXPECT_EQ(Current, (QStringList{QStringLiteral("view1"), QStringLiteral("view2")}));

  // Names of views and dialogs share one space, compared in any letter case.
  TViewDocument* Dialog = App.CreateNewView(false, true);
  EXPECT_EQ(Dialog->Name(), QStringLiteral("dialog1"));
  Dialog->SetName(QStringLiteral("View3"));
  // view1 and view2 are in use and the dialog now called View3 blocks view3, so the next free name
  // is view4.
  EXPECT_EQ(App.GetNewViewName(), QStringLiteral("view4"));
  EXPECT_EQ(App.GetNewFrameName(), QStringLiteral("frame1"));
  // The rename has freed dialog1, yet dialog2 is expected: the generated name is not simply the
  // lowest free number.
  EXPECT_EQ(App.GetNewDialogName(), QStringLiteral("dialog2"));

  EXPECT_TRUE(App.ViewExists(QStringLiteral("view1")));
  // Look-up by name respects letter case, unlike the search for a free name above.
  EXPECT_FALSE(App.ViewExists(QStringLiteral("View1")));
  EXPECT_EQ(App.GetViewByName(QStringLiteral("nothing")), nullptr);
  // An unknown name leaves the current document as it was, here the dialog, which was created last
  // and then renamed.
  App.SetCurrentView(QStringLiteral("nothing"), true);
  EXPECT_EQ(App.CurrentView()->Name(), QStringLiteral("View3"));
}

TEST_F(AppModuleTest, CacheOperationsDropExactlyTheirFragments)
{
  // Only view1 and frame1 exist as documents. The view10, greet and fr names below are just files
  // in the cache folder, there to show that an operation aimed at another unit passes them by.
  App.CreateNewView(false, false);
  App.CreateNewView(true, false);
  Save();
  const QStringList All = Sorted({"view1_view.js", "view1_fixed.css", "view1_scaled.css", "view1_refs.json",
                                  "view1-button1_control.js", "view1-button1_fixed.css", "view1-button1_scaled.css",
                                  "view10_view.js", "view10-button1_control.js", "frame1_view.js", "frame1_fixed.css",
                                  "greet_function.js", "fr_language.js"});
  // The user's files beside them, some named as fragments are: no compile
  // wrote them, so no operation removes them.
  const QStringList Theirs = Sorted({"view1-notes.txt", "view1me.docx", "view1-button2_control.js", "view1_view.js.bak",
                                     "frame1_fixed.css.orig"});
  // Written as plain bytes, so view1-button2_control.js differs from a real fragment by its
  // content alone.
  for (const QString& Name : Theirs)
    WriteBytes(App.CacheDirPath() + Name, "the user's");
  struct TCase
  {
    const char* Label;
    std::function<void()> Run;
    // The names from All that the case must remove; what it must leave is worked out from this in
    // the loop.
    QStringList Gone;
  };
  // The last case removes two sets: view1's own script and styles, and frame1's, because marking a
  // view also marks the app as modified and that drops the current document's fragments. The
  // references file and the control fragments of view1 stay.
  const QList<TCase> Cases = {
    {"control", [&] { App.RemoveControlCache(QStringLiteral("view1"), QStringLiteral("button1")); },
     Sorted({"view1_view.js", "view1_fixed.css", "view1_scaled.css", "view1-button1_control.js",
             "view1-button1_fixed.css", "view1-button1_scaled.css"})},
    {"control without files", [&] { App.RemoveControlCache(QStringLiteral("view1"), QStringLiteral("none")); },
     Sorted({"view1_view.js", "view1_fixed.css", "view1_scaled.css"})},
    // Its own fragments and its controls', never another unit's whose name
    // merely begins with its name.
    {"everything of view1", [&] { App.RemoveAllViewCache(QStringLiteral("view1")); },
     Sorted({"view1_view.js", "view1_fixed.css", "view1_scaled.css", "view1_refs.json", "view1-button1_control.js",
             "view1-button1_fixed.css", "view1-button1_scaled.css"})},
    {"scripts of views", [&] { App.RemoveAllViewsJsCache(); }, Sorted({"view1_view.js"})},
    {"function", [&] { App.RemoveFunctionCache(QStringLiteral("greet")); }, Sorted({"greet_function.js"})},
    {"modified, frame1 current", [&] { App.SetIsModified(true); }, Sorted({"frame1_view.js", "frame1_fixed.css"})},
    {"not modified", [&] { App.SetIsModified(false); }, {}},
    {"view marked modified", [&] { App.SetViewModifiedState(QStringLiteral("view1"), true); },
     Sorted({"view1_view.js", "view1_fixed.css", "view1_scaled.css", "frame1_view.js", "frame1_fixed.css"})},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    // frame1 is made current before the files are written, so the switch itself cannot affect the
    // result, and the cases that mark the app as modified have a known document to drop. Touch
    // then restores whatever the previous case removed.
    App.SetCurrentView(QStringLiteral("frame1"), false);
    Touch(All);
    Case.Run();
    // The full remainder is compared, so removing too much fails just as removing too little does.
    // For the function case, 13 fragments less greet_function.js plus the 5 user files leave 17.
    QStringList Left = Theirs;
    for (const QString& Name : All)
      if (!Case.Gone.contains(Name))
        Left.append(Name);
    Left.sort();
    EXPECT_EQ(CacheFiles(), Left);
    // Surviving by name is not enough: a file that was rewritten would show here.
    for (const QString& Name : Theirs)
      EXPECT_EQ(ReadBytes(App.CacheDirPath() + Name), QByteArray("the user's")) << Name.toStdString();
  }
  // Relies on the last case of the table having marked view1.
  EXPECT_TRUE(App.GetViewByName(QStringLiteral("view1"))->IsModified);
}

TEST_F(AppModuleTest, AnEditMarksTheObjectsOwnViewAndDropsWhatItMakesStale)
{
  TViewDocument* View = App.CreateNewView(false, false);
  TViewDocument* Other = App.CreateNewView(false, false);
  TViewDocument* Frame = App.CreateNewView(true, false);
  // AddControl takes over the control and returns a pointer to its base type. The cast is valid
  // because the object was created as a TContainerControl in the same statement.
  auto* Container = static_cast<TContainerControl*>(
      View->Controls.AddControl(std::make_unique<TContainerControl>(QRect())));
  Container->SetName(QStringLiteral("box"));
  TControlBase* Label = View->Controls.AddControl(std::make_unique<TLabelControl>(QRect()), Container);
  Label->SetName(QStringLiteral("label1"));
  TControlBase* Framed = Frame->Controls.AddControl(std::make_unique<TLabelControl>(QRect()));
  // The same name as the label in view1, on purpose: the owning document must be found from the
  // object and not from its name.
  Framed->SetName(QStringLiteral("label1"));
  Save();
  EXPECT_EQ(App.ViewOfControl(Label), View);
  EXPECT_EQ(App.ViewOfControl(Framed), Frame);

  const QStringList All = Sorted({"view1_view.js", "view1_fixed.css", "view1-label1_control.js", "view1-box_control.js",
                             "view2_view.js", "frame1_view.js", "frame1-label1_control.js"});
  TAppModule Stranger;
  // Left lists what remains, the opposite of Gone in the test above. Marked is the one document
  // whose flag the edit sets, or null for none. Inside the struct Label is the case's title, but
  // in the rows below it is the label control created above.
  const struct
  {
    const char* Label;
    TDesignObject Object;
    QStringList Left;
    TViewDocument* Marked;
  } Cases[] = {
    // The current view (view2) is dropped by the app's modified mark, as
    // every edit's; the edited control's own view is what the edit marks.
    {"control in a container", Label,
     Sorted({"view1-box_control.js", "frame1_view.js", "frame1-label1_control.js"}), View},
    {"view", View, Sorted({"view1-label1_control.js", "view1-box_control.js", "frame1_view.js", "frame1-label1_control.js"}),
     View},
    // A frame's change reaches every view's and dialog's script.
    {"control in a frame", Framed, Sorted({"view1_fixed.css", "view1-label1_control.js", "view1-box_control.js"}), Frame},
    {"app", &App, Sorted({"view1_view.js", "view1_fixed.css", "view1-label1_control.js", "view1-box_control.js",
                     "frame1_view.js", "frame1-label1_control.js"}),
     nullptr},
    {"another app's object", &Stranger, All, nullptr},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    // Every case starts from the same state: view2 current, no modified flags, all fragments
    // present. The files are written last, so none of these resets can remove one of them.
    App.SetCurrentView(Other->Name(), false);
    App.SetIsModified(false);
    for (const auto& Each : App.ViewsList())
      Each->IsModified = false;
    Touch(All);
    App.MarkEdited(Case.Object);
    EXPECT_EQ(CacheFiles(), Case.Left);
    // The app is marked for each of its own objects and stays unmarked for an object that belongs
    // to another app.
    EXPECT_EQ(App.IsModified(), Case.Object.App() != &Stranger);
    // Checks every document, so a mark on the wrong one fails as well. With a null Marked no
    // pointer matches, and no document may be marked.
    for (const auto& Each : App.ViewsList())
      EXPECT_EQ(Each->IsModified, Each.get() == Case.Marked) << Each->Name().toStdString();
  }
}

TEST_F(AppModuleTest, ViewsMoveAmongTheirOwnKind)
{
  // Each pair holds the frame and dialog flags. Only the first names its type; the others take it
  // from that one.
  for (const auto& [Frame, Dialog] : {std::pair{false, false}, {true, false}, {false, true}, {false, false}})
    App.CreateNewView(Frame, Dialog);
  const auto Order = [this] {
    QStringList Names;
    for (const auto& View : App.ViewsList())
      Names.append(View->Name());
    return Names.join(QLatin1Char(' '));
  };
  ASSERT_EQ(Order(), QStringLiteral("view1 frame1 dialog1 view2"));
  App.SetIsModified(false);
  // view2 stands fourth and the nearest view before it is view1, in first place, so one step up
  // carries it past the dialog and the frame.
  EXPECT_TRUE(App.MoveView(QStringLiteral("view2"), -1));
  EXPECT_EQ(Order(), QStringLiteral("view2 view1 frame1 dialog1"));
  EXPECT_TRUE(App.IsModified());
  // Nothing of its own kind lies in that direction: view2 is already the first view, and dialog1
  // is the only dialog. An unknown name gives false too.
  EXPECT_FALSE(App.MoveView(QStringLiteral("view2"), -1));
  EXPECT_FALSE(App.MoveView(QStringLiteral("dialog1"), 1));
  EXPECT_FALSE(App.MoveView(QStringLiteral("nothing"), 1));
  // Down: it takes the place of the next view.
  EXPECT_TRUE(App.MoveView(QStringLiteral("view2"), 1));
  // view2 lands directly behind view1, not back at the end where it started.
  EXPECT_EQ(Order(), QStringLiteral("view1 view2 frame1 dialog1"));
}

TEST(ControlSelectionTest, SelectedControlsShareAParentAndFreedOnesAreForgotten)
{
  // Declared before the selection so that it outlives it: the selection holds plain pointers to
  // controls that this object owns.
  TViewControls Controls;
  auto* Box = static_cast<TContainerControl*>(Controls.AddControl(std::make_unique<TContainerControl>(QRect())));
  TControlBase* Top1 = Controls.AddControl(std::make_unique<TLabelControl>(QRect()));
  TControlBase* Top2 = Controls.AddControl(std::make_unique<TLabelControl>(QRect()));
  TControlBase* Inner = Controls.AddControl(std::make_unique<TLabelControl>(QRect()), Box);
  TControlSelection Selection;
  int Changes = 0;
  Selection.OnChange = [&Changes] { ++Changes; };

  Selection.Add(Top1);
  Selection.Add(Top2);
  Selection.Add(Top2);
  EXPECT_EQ(Selection.Controls(), (QList<TControlBase*>{Top1, Top2}));
  // Three calls but two changes, as adding a control that is already selected does nothing.
  EXPECT_EQ(Changes, 2);
  // Inner lies in the box while the selected two lie at the top level. The newest control wins and
  // the others are dropped.
  Selection.Add(Inner);
  EXPECT_EQ(Selection.Controls(), QList<TControlBase*>{Inner});
  EXPECT_EQ(Selection.Parent(), Box);
  // Here the first control decides the parent: Top1 is at the top level, so Inner is left out and
  // Top2 stays.
  Selection.SetAll({Top1, Inner, Top2});
  EXPECT_EQ(Selection.Controls(), (QList<TControlBase*>{Top1, Top2}));
  // Frees Top1, so the pointer must not be used after this line. The selection drops it without
  // being told by the test.
  Controls.RemoveControl(Top1);
  EXPECT_EQ(Selection.Single(), Top2);
  Selection.Set(Inner);
  // Frees Inner along with its container, so the selection has to notice controls deleted
  // indirectly as well.
  Controls.RemoveControl(Box);
  EXPECT_TRUE(Selection.IsEmpty()) << "a freed control (inside a freed container) is no longer selected";
}

TEST_F(AppModuleTest, RemovingAViewDropsItsFileAndCacheAndSavesTheProject)
{
  App.CreateNewView(false, false);
  App.CreateNewView(false, false);
  App.CreateNewView(true, false);
  Save();
  const QString Views = App.ProjectViewsDirPath();
  Touch(Sorted({"view1_view.js", "view1-x_control.js", "view10_view.js", "view2_view.js"}));
  QStringList Removed;
  App.OnViewRemove = [&](TAppModule* Sender, TViewDocument* View) {
    // The handler runs before the document is deleted, so it may still use the pointer and look it
    // up by name.
    EXPECT_EQ(Sender->GetViewByName(View->Name()), View); // still in the list
    Removed.append(View->Name());
  };

  // Makes the document about to be removed the current one, so that the removal has to choose
  // another.
  App.SetCurrentView(QStringLiteral("view1"), false);
  App.RemoveViewByName(QStringLiteral("view1"));
  EXPECT_EQ(Removed, QStringList{QStringLiteral("view1")});
  EXPECT_FALSE(QFileInfo::exists(Views + QStringLiteral("view1.xml")));
  EXPECT_TRUE(QFileInfo::exists(Views + QStringLiteral("view2.xml")));
  // Its fragments and its controls', none of another unit whose name merely
  // begins with its name.
  EXPECT_EQ(CacheFiles(), Sorted({"view10_view.js", "view2_view.js"}));
  EXPECT_EQ(App.CurrentView()->Name(), QStringLiteral("view2"));
  // Saved at once: the project file no longer lists it.
  EXPECT_FALSE(App.IsModified());
  EXPECT_FALSE(ReadBytes(App.FilePath()).contains("Name=\"view1\""));
  EXPECT_TRUE(ReadBytes(App.FilePath()).contains("Name=\"view2\""));

  // Removing a frame keeps the first view current; removing the last view
  // leaves a frame and no current view.
  App.RemoveViewByName(QStringLiteral("frame1"));
  EXPECT_EQ(App.CurrentView()->Name(), QStringLiteral("view2"));
  App.RemoveViewByName(QStringLiteral("view2"));
  EXPECT_EQ(App.CurrentView(), nullptr);
  EXPECT_TRUE(App.ViewsList().IsEmpty());
  Touch(Sorted({"view3_view.js"}));
  App.SetIsModified(true);
  // With no current view the modified mark has nothing to drop, so the new view3 fragment stays.
  // view2's script has gone by now, and view10's was never touched.
  EXPECT_EQ(CacheFiles(), Sorted({"view10_view.js", "view3_view.js"}));
  // An unknown name must simply be tolerated; the test only needs the call to return.
  App.RemoveViewByName(QStringLiteral("unknown"));
}

TEST_F(AppModuleTest, RemovingTheSelectedDocumentAsksFirst)
{
  App.CreateNewView(false, false);
  App.CreateNewView(true, false);
  Prompts.Answer = false;
  App.RemoveSelectedFrame(QStringLiteral("frame1"));
  EXPECT_TRUE(App.ViewExists(QStringLiteral("frame1")));
  // The whole text is compared, so a change of wording has to be made here too.
  EXPECT_EQ(Prompts.Questions,
            QStringList{QStringLiteral(
              "Confirm you want to delete the \"frame1\" app frame? Be careful! This operation cannot be undo.")});
  Prompts.Answer = true;
  // An empty name asks nothing: the count below is 2, one question for the refused frame and one
  // for view1.
  App.RemoveSelectedView(QString());
  App.RemoveSelectedView(QStringLiteral("view1"));
  EXPECT_FALSE(App.ViewExists(QStringLiteral("view1")));
  EXPECT_TRUE(Prompts.Questions.last().contains(QStringLiteral("\"view1\" app view?")));
  EXPECT_EQ(Prompts.Questions.size(), 2);
}

TEST_F(AppModuleTest, TranslationLookUpsAreExact)
{
  App.Translations.AddLanguage(QStringLiteral("fr"), QStringLiteral("French"));
  EXPECT_TRUE(App.TranslationLanguageExists(QStringLiteral("fr")));
  EXPECT_FALSE(App.TranslationLanguageExists(QStringLiteral("FR")));
  EXPECT_EQ(App.GetTranslationLanguageCodeFromName(QStringLiteral("French")), QStringLiteral("fr"));
  EXPECT_EQ(App.GetTranslationLanguageCodeFromName(QStringLiteral("french")), QString());
  // An unknown view empties the list, so a caller never keeps the names of the view it asked about
  // before.
  QStringList Names = {QStringLiteral("stale")};
  App.GetAppViewControlsNames(QStringLiteral("missing"), Names);
  EXPECT_TRUE(Names.isEmpty());
}

// Records the loader's calls; cancels when asked to after some steps.
class TRecordingProgress : public ILoadProgress
{
public:
  // The prefixes for captions and maximums keep them apart from the progress labels, which go into
  // the same list as they are. One list for all of them makes their order testable.
  void SetCaption(const QString& Caption) override { Calls.append(QStringLiteral("caption ") + Caption); }
  void SetMaximum(int Maximum) override { Calls.append(QStringLiteral("maximum %1").arg(Maximum)); }
  void ShowProgress() override { Calls.append(QStringLiteral("show")); }
  void SetProgressLabel(const QString& Text) override { Calls.append(Text); }
  // Kept apart from Calls, so that the exact comparison of Calls does not depend on the position
  // texts.
  void SetPositionLabel(const QString& Text) override { Positions.append(Text); }
  void StepIt() override { ++Steps; }
  void ProcessMessages() override {}
  // Turns true only once the steps exceed the limit: with a limit of 1 it is false after one step
  // and true after two. The default of -1 never cancels.
  bool Cancelled() const override { return CancelAfter >= 0 && Steps > CancelAfter; }

  QStringList Calls;
  QStringList Positions;
  int Steps = 0;
  int CancelAfter = -1;
};

TEST_F(AppModuleTest, LoadingShowsProgressForMoreThanThreeDocumentsAndCanBeCancelled)
{
  App.SetAppName(QStringLiteral("Shop"));
  App.CreateNewView(false, false);
  App.CreateNewView(false, false);
  App.CreateNewView(false, true);
  Save();

  TRecordingProgress Three;
  TAppModule Small;
  Small.SetPrompts(&Prompts);
  ASSERT_TRUE(Small.LoadFromFile(App.FilePath(), &Three));
  // Three documents are the most that load without the progress being shown. The caption is set
  // and the steps are counted all the same.
  EXPECT_FALSE(Three.Calls.contains(QStringLiteral("show")));
  EXPECT_EQ(Three.Steps, 3);
  EXPECT_TRUE(Three.Calls.contains(QStringLiteral("caption Open Shop")));

  // The fourth document crosses the limit. The project is saved again to the same file, since the
  // loads below read it from disk.
  App.CreateNewView(true, false);
  App.SaveToFile(App.FilePath());
  TRecordingProgress Four;
  TAppModule Large;
  Large.SetPrompts(&Prompts);
  ASSERT_TRUE(Large.LoadFromFile(App.FilePath(), &Four));
  // The exact order matters: the maximum is set before the progress is shown, and documents load
  // by kind, with views first, then dialogs, then frames.
  EXPECT_EQ(Four.Calls, (QStringList{QStringLiteral("caption Open Shop"), QStringLiteral("maximum 4"),
                                     QStringLiteral("show"), QStringLiteral("Loading views..."),
                                     QStringLiteral("Loading dialogs..."), QStringLiteral("Loading frames...")}));
  EXPECT_EQ(Four.Positions.last(), QStringLiteral("frame1 - 1 / 1"));
  EXPECT_TRUE(Four.Positions.contains(QStringLiteral("1/1")));
  EXPECT_EQ(Large.CurrentView()->Name(), QStringLiteral("view1"));

  TRecordingProgress Cancel;
  Cancel.CancelAfter = 1;
  TAppModule Cancelled;
  Cancelled.SetPrompts(&Prompts);
  EXPECT_FALSE(Cancelled.LoadFromFile(App.FilePath(), &Cancel));
  // The first document is in the list when the second step triggers the cancel, and it is not
  // taken out again. The load returns false and the file path stays empty, so a caller must go by
  // the result and not by the list.
  EXPECT_EQ(Cancelled.ViewsList().Count(), 1);
  EXPECT_TRUE(Cancelled.FilePath().isEmpty());
}

} // namespace OWN
} // namespace
