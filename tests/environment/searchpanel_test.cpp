// The search panel over a whole app (tests/data/apppanels/search plus two
// plug-in controls): a table of searches (letter case, whole words,
// plug-in events and properties, the containers' own events), what
// selecting and opening a hit does, the panel as the main window shows it
// (no replace command, the result lines in the interface language), and
// where the confirm-replace dialog, which no command shows, would stand.
#include "designtime/controls/framecontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/appsearchpanel.h"
#include "designtime/panels/confirmreplaceform.h"
#include "designtime/project/designobject.h"
#include "designtime/controltesting.h"
#include "environment/apppanelstesting.h"
#include "environment/mainwindowtesting.h"
#include "environment/pagetesting.h"
#include "editor/monacobrowserform.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <optional>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::ProgramConfig;
namespace ModalResult = Vantaro::Shared::ModalResult;

class SearchPanelTest : public TAppPanelsTest
{
protected:
  void SetUp() override
  {
    TAppPanelsTest::SetUp();
    Catalogue = std::make_unique<TTestCatalogue>();
    App = OpenCopy(QStringLiteral("search"), QStringLiteral("Search.kov"));
    ASSERT_NE(App, nullptr);
    // A visual and a non-visual plug-in control, with code and texts.
    TViewDocument* main = App->GetViewByName(QStringLiteral("Main"));
    auto chart = std::make_unique<TPluginVisualControl>(QRect(0, 0, 360, 640), Catalogue->ID(QStringLiteral("Chart")));
    chart->SetName(QStringLiteral("Sales"));
    chart->SetCompPropValue(QStringLiteral("Title"), QStringLiteral("needle sales"));
    chart->SetCompEventCode(QStringLiteral("OnClick"), QStringLiteral("alert(needle);"));
    main->Controls.AddControl(std::move(chart));
    auto feed = std::make_unique<TPluginNonVisualControl>(QRect(0, 0, 360, 640), Catalogue->ID(QStringLiteral("DataFeed")));
    feed->SetName(QStringLiteral("Feed"));
    feed->SetCompEventCode(QStringLiteral("OnData"), QStringLiteral("store(data); // no needle here? a needle!"));
    main->Controls.AddControl(std::move(feed));
    App->SaveToFile(App->FilePath());
    Panel = Host(App)->AppSearchDockForm();
    ShowPanel(Host(App), Host(App)->AppSearchDockPanel());
  }

  void TearDown() override
  {
    TAppPanelsTest::TearDown();
    Catalogue.reset();
  }

  void Search(const QString& Text, bool MatchCase = false, bool WholeWords = false)
  {
    Panel->UseMatchCaseButton()->setChecked(MatchCase);
    Panel->UseWholeWordsButton()->setChecked(WholeWords);
    Panel->SearchComboBox()->setCurrentText(Text);
    QTest::mouseClick(Panel->SearchButton(), Qt::LeftButton);
  }
  QStringList Lines() const
  {
    QStringList lines;
    for (int i = 0; i < Panel->ResultsListBox()->count(); ++i)
      lines.append(Panel->ResultsListBox()->item(i)->text());
    return lines;
  }
  TControlBase* Control(const QString& View, const QString& Name) const
  {
    return App->GetViewByName(View)->Controls.GetControlByName(Name);
  }

  std::unique_ptr<TTestCatalogue> Catalogue;
  TAppModule* App = nullptr;
  TAppSearchDockForm* Panel = nullptr;
};

TEST_F(SearchPanelTest, SearchesFindTheTextWhereverTheAppHoldsIt)
{
  // A control's line: its properties start with a capital and are no
  // events ("Text", "Html", "Title"); events are named without "EventOn".
  const QStringList properties = {QStringLiteral("Text"), QStringLiteral("Html"), QStringLiteral("Title")};
  const auto control = [&](const char* Text, const char* View, const char* Control, const char* What, const char* Kind) {
    const QString what = QLatin1String(What);
    return QStringLiteral("\"%1\" matched in app -> \"%2\" view -> \"%3\" %4 -> \"%5\" %6")
        .arg(QLatin1String(Text), QLatin1String(View), QLatin1String(Control), QLatin1String(Kind), what,
             properties.contains(what) ? QStringLiteral("property") : QStringLiteral("event"));
  };
  struct TCase
  {
    const char* Name;
    const char* Text;
    bool MatchCase;
    bool WholeWords;
    QStringList Lines;
  };
  const TCase cases[] = {
      {"any case, anywhere",
       "needle",
       false,
       false,
       {QStringLiteral("\"needle\" matched in app \"Mounted\" event"),
        QStringLiteral("\"needle\" matched in app \"Style\" property"),
        QStringLiteral("\"needle\" matched in \"findNeedle\" function"),
        QStringLiteral("\"needle\" matched in app -> \"Main\" view -> \"Show\" event"),
        control("needle", "Main", "Caption", "Text", "control"),
        control("needle", "Main", "Box", "Click", "control"),
        control("needle", "Main", "Inner", "Text", "control"),
        control("needle", "Main", "Block", "Html", "control"),
        control("needle", "Main", "Go", "Click", "control"),
        control("needle", "Main", "Sales", "OnClick", "plugin control"),
        control("needle", "Main", "Sales", "Title", "plugin control"),
        control("needle", "Main", "Feed", "OnData", "plugin control"),
        QStringLiteral("\"needle\" matched in app -> \"Ask\" dialog -> \"Show\" event"),
        control("needle", "Side", "Note", "Text", "control")}},
      {"letter case counts",
       "Needle",
       true,
       false,
       {QStringLiteral("\"Needle\" matched in app \"Mounted\" event"),
        QStringLiteral("\"Needle\" matched in app -> \"Main\" view -> \"Show\" event"),
        control("Needle", "Main", "Caption", "Text", "control"),
        control("Needle", "Main", "Go", "Click", "control")}},
      {"whole words",
       "needle",
       false,
       true,
       {QStringLiteral("\"needle\" matched in app \"Mounted\" event"),
        QStringLiteral("\"needle\" matched in app \"Style\" property"),
        QStringLiteral("\"needle\" matched in \"findNeedle\" function"),
        control("needle", "Main", "Caption", "Text", "control"),
        control("needle", "Main", "Inner", "Text", "control"),
        control("needle", "Main", "Block", "Html", "control"),
        control("needle", "Main", "Sales", "OnClick", "plugin control"),
        control("needle", "Main", "Sales", "Title", "plugin control"),
        control("needle", "Main", "Feed", "OnData", "plugin control"),
        QStringLiteral("\"needle\" matched in app -> \"Ask\" dialog -> \"Show\" event")}},
      {"nothing found", "haystacks", false, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialog->Texts.clear();
    Search(QLatin1String(c.Text), c.MatchCase, c.WholeWords);
    EXPECT_EQ(Lines(), c.Lines);
    EXPECT_FALSE(Panel->IsSearching());
    EXPECT_FALSE(App->InTextSearch);
    if (c.Lines.isEmpty()) {
      EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral(
                                   "No results found! Please, try with other search text or modify the search filters.")});
    } else {
      EXPECT_TRUE(Dialog->Texts.isEmpty());
      EXPECT_EQ(Panel->ResultsLabel()->text(), QStringLiteral("Search results (%1 matched found)").arg(c.Lines.size()));
      EXPECT_EQ(Panel->ResultsListBox()->currentRow(), 0);
    }
  }
  // Each text once in the history, newest first, letter case ignored.
  Search(QStringLiteral("NEEDLE"));
  EXPECT_EQ(ProgramConfig->History.Searchs, (QStringList{QStringLiteral("haystacks"), QStringLiteral("needle")}));
  // Blanks do nothing.
  Dialog->Texts.clear();
  Search(QStringLiteral("   "));
  EXPECT_TRUE(Dialog->Texts.isEmpty());
}

TEST_F(SearchPanelTest, OpeningAHitShowsItWhereItIsEditedAndGoneHitsSaySo)
{
  Search(QStringLiteral("needle"), false, true);
  QList<TDesignObject> inspected;
  // Disconnected when the test ends: the app's panels ask for inspection
  // again while the app closes.
  QObject listening;
  QObject::connect(Host(App), &TAppMainDockForm::InspectObjectRequested, &listening,
                   [&](const TDesignObject& Object, bool) { inspected.append(Object); });
  // A plug-in property: the property panel shows the control.
  const int title = int(Lines().indexOf(QRegularExpression(QStringLiteral(".*\"Title\" property"))));
  ASSERT_GE(title, 0);
  Panel->OpenSearchResult(title);
  ASSERT_EQ(inspected.size(), 1);
  EXPECT_EQ(inspected[0], TDesignObject(Control(QStringLiteral("Main"), QStringLiteral("Sales"))));
  // A user function: the functions panel selects it.
  Panel->OpenSearchResult(2);
  EXPECT_TRUE(Host(App)->AppFunctionsDockPanel()->PanelVisible());
  EXPECT_EQ(Host(App)->AppFunctionsDockForm()->SelectedFunction()->Name, QStringLiteral("findNeedle"));

  // A hit whose control went.
  const int inner = int(Lines().indexOf(QRegularExpression(QStringLiteral(".*\"Inner\" control.*"))));
  ASSERT_GE(inner, 0);
  App->GetViewByName(QStringLiteral("Main"))->Controls.RemoveControl(Control(QStringLiteral("Main"), QStringLiteral("Box")));
  Dialog->Texts.clear();
  Panel->ShowSearchResultFromListBox(inner);
  EXPECT_EQ(Dialog->Texts,
            QStringList{QStringLiteral("Sorry, but this result is no more available, since the control do not exists anymore!")});
  EXPECT_FALSE(TAppTextSearch::Write(Panel->Results().at(inner), QStringLiteral("x")));
}

// A result editor that changes a frame control's frame stores only a frame
// of the app: any other text would make a project that no longer compiles.
TEST_F(SearchPanelTest, AFrameWrittenFromTheResultEditorMustBeAFrameOfTheApp)
{
  auto frame = std::make_unique<TFrameControl>(QRect(0, 0, 360, 640));
  frame->SetName(QStringLiteral("sidePlace"));
  frame->FrameView = QStringLiteral("Side");
  TControlBase* placed = App->GetViewByName(QStringLiteral("Main"))->Controls.AddControl(std::move(frame));
  App->CreateNewView(true, false); // frame1
  Search(QStringLiteral("Side"), true, true);
  std::optional<TTextSearchResultData> hit;
  for (const TTextSearchResultData& each : Panel->Results())
    if (each.ControlName == QStringLiteral("sidePlace") && each.Name == QStringLiteral("FrameView"))
      hit = each;
  ASSERT_TRUE(hit) << Lines().join(QLatin1Char('\n')).toStdString();

  QString refused;
  EXPECT_FALSE(TAppTextSearch::Write(*hit, QStringLiteral("Sidebar"), &refused));
  EXPECT_EQ(refused, QStringLiteral("The frame control \"sidePlace\" in \"Main\" shows \"Sidebar\", which is not a "
                                    "frame of the app."));
  EXPECT_EQ(placed->GetPropValue(QStringLiteral("FrameView")).toString(), QStringLiteral("Side"));
  refused.clear();
  EXPECT_TRUE(TAppTextSearch::Write(*hit, QStringLiteral("frame1"), &refused));
  EXPECT_TRUE(refused.isEmpty());
  EXPECT_EQ(placed->GetPropValue(QStringLiteral("FrameView")).toString(), QStringLiteral("frame1"));
}

// The search panel of an app opened in the real main window.
class SearchWindowTest : public TMainWindowTest
{
protected:
  TAppSearchDockForm* OpenSearch()
  {
    const QString target = HomePath() + QStringLiteral("/Projects/search");
    EXPECT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(TestDataDir(QStringLiteral("apppanels/search")), target));
    AppsModule->OpenApp(target + QStringLiteral("/Search.kov"));
    App = AppsModule->CurrentApp();
    EXPECT_TRUE(Trigger("AppSearchDockViewAction"));
    return App ? AppsModule->DockFormOf(App)->AppSearchDockForm() : nullptr;
  }

  TAppModule* App = nullptr;
};

// The panel only searches: edits are made in its result editor. A result
// line is one whole text per kind of place, so a translation can word a
// dialog, a frame and a view each its own way.
TEST_F(SearchWindowTest, OnlySearchesAndWordsEachKindOfViewInTheInterfaceLanguage)
{
  TAppSearchDockForm* panel = OpenSearch();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  // The bar above the result editor (whose own find box may replace in
  // the text it shows).
  auto* bar = panel->findChild<QWidget*>(QStringLiteral("SearchPanel"));
  ASSERT_NE(bar, nullptr);
  for (const char* name : {"Replace with", "Replace", "Replace all", "Regular expression"})
    EXPECT_EQ(Named<QWidget>(bar, QLatin1String(name)), nullptr) << name;
  auto* text = Named<QComboBox>(bar, QStringLiteral("Search text"));
  ASSERT_NE(text, nullptr);

  App->GetViewByName(QStringLiteral("Side"))->EventOnShow = QStringLiteral("needle.show();");
  ASSERT_TRUE(Vantaro::Shared::I18nModule->SetCurrentLanguage(QStringLiteral("es-ES")));
  // The keys go where the window sends them: to the widget with the focus.
  QApplication::setActiveWindow(Window.get());
  QTest::mouseClick(text->lineEdit(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([text] { return QApplication::focusWidget() == text; }));
  TypeText(QApplication::focusWidget(), QStringLiteral("needle"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(panel->IsSearching());
  QStringList lines;
  for (int i = 0; i < panel->ResultsListBox()->count(); ++i)
    lines.append(panel->ResultsListBox()->item(i)->text());
  for (const QString& line :
       {QStringLiteral("\"needle\" encontrado en app -> diálogo \"Ask\" -> evento \"Show\""),
        QStringLiteral("\"needle\" encontrado en app -> marco \"Side\" -> evento \"Show\""),
        QStringLiteral("\"needle\" encontrado en app -> vista \"Main\" -> evento \"Show\"")})
    EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join(QLatin1Char('\n')).toStdString();
}

// A frame control's frame typed over in the result editor is one whole
// name: nothing is stored and nothing is said while it is typed (the letters
// on the way name no frame, and a box at each key took the keys away); it is
// checked once the edit is committed (the editor left, Ctrl+S): a frame of
// the app is stored, anything else is refused once and the editor shows the
// stored frame again.
TEST_F(SearchWindowTest, AFrameTypedInTheResultEditorIsCheckedWhenTheEditIsCommitted)
{
  const QString target = HomePath() + QStringLiteral("/Projects/search");
  ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(TestDataDir(QStringLiteral("apppanels/search")), target));
  AppsModule->OpenApp(target + QStringLiteral("/Search.kov"));
  App = AppsModule->CurrentApp();
  ASSERT_NE(App, nullptr);
  auto frame = std::make_unique<TFrameControl>(QRect(0, 0, 360, 640));
  frame->SetName(QStringLiteral("sidePlace"));
  frame->FrameView = QStringLiteral("Side");
  TControlBase* placed = App->GetViewByName(QStringLiteral("Main"))->Controls.AddControl(std::move(frame));
  const QString other = App->CreateNewView(true, false)->Name();
  ASSERT_TRUE(Trigger("AppSearchDockViewAction"));
  TAppSearchDockForm* panel = AppsModule->DockFormOf(App)->AppSearchDockForm();
  ASSERT_TRUE(WaitUntil([panel] { return panel->isVisible(); }));
  TMonacoEditor* editor = panel->CodeEditorForm()->Editor();
  ASSERT_TRUE(WaitUntil([editor] { return editor->EditorCreated(); }));

  QApplication::setActiveWindow(Window.get());
  QTest::mouseClick(panel->SearchComboBox()->lineEdit(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([panel] { return QApplication::focusWidget() == panel->SearchComboBox(); }));
  TypeText(QApplication::focusWidget(), QStringLiteral("Side"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  int row = -1;
  for (int i = 0; i < panel->Results().size(); ++i)
    if (panel->Results().at(i).ControlName == QStringLiteral("sidePlace"))
      row = i;
  ASSERT_GE(row, 0);
  QListWidget* list = panel->ResultsListBox();
  const auto pageText = [editor] {
    const auto value = RunScript(*editor->Browser(), QStringLiteral("monaco.editor.getModels()[0].getValue()"));
    return value ? value->toString() : QStringLiteral("<none>");
  };
  // A click on the hit's line, the editor focused, the frame typed over it.
  const auto typeOver = [&](const QString& Text) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    EXPECT_TRUE(WaitUntil([&] { return pageText() == placed->GetPropValue(QStringLiteral("FrameView")).toString(); }));
    QWidget* keys = editor->Browser()->Browser()->focusProxy() ? editor->Browser()->Browser()->focusProxy()
                                                                : editor->Browser()->Browser();
    QApplication::setActiveWindow(Window.get());
    QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_TRUE(WaitUntil([&] { return panel->CodeEditorForm()->isAncestorOf(QApplication::focusWidget()); }))
      << "the result editor never took the focus";
    RunScript(*editor->Browser(), QStringLiteral("var e = monaco.editor.getEditors()[0]; e.focus(); "
                                                 "e.setSelection(e.getModel().getFullModelRange()); true"));
    for (const QChar c : Text) {
      QTest::keyClicks(keys, QString(c));
      // Each key's text read back before the next one; a key that never
      // arrives ends the typing, so that the rest do not wait in turn.
      if (!WaitUntil([&] { return pageText().endsWith(c); })) {
        ADD_FAILURE() << "the key " << QString(c).toStdString() << " never reached the editor, which shows "
                      << pageText().toStdString();
        break;
      }
    }
    EXPECT_TRUE(WaitUntil([&] { return pageText() == Text; })) << pageText().toStdString();
    return keys;
  };

  // Through the name of the other frame to one that is none.
  Dialog->Texts.clear();
  const QString refused = other + QStringLiteral("2");
  typeOver(refused);
  WaitUntil([] { return false; }, 300);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(placed->GetPropValue(QStringLiteral("FrameView")).toString(), QStringLiteral("Side"));
  // Committed by leaving the editor: said once, though a read of the
  // editor's text asked for before it was left (a key's release reported
  // late) comes back while the box is up; and the editor shows Side.
  Dialog->WhileShown = [editor] {
    editor->OnKeyUp(editor, QString());
    const auto answered = std::make_shared<bool>(false);
    editor->GetValue([answered](TMonacoEditor*, const QString&) { *answered = true; });
    EXPECT_TRUE(WaitUntil([answered] { return *answered; })) << "the editor never answered";
  };
  QTest::mouseClick(panel->SearchComboBox()->lineEdit(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("The frame control \"sidePlace\" in \"Main\" shows \"%1\", "
                                                      "which is not a frame of the app.")
                                           .arg(refused)});
  EXPECT_TRUE(WaitUntil([&] { return pageText() == QStringLiteral("Side"); })) << pageText().toStdString();
  EXPECT_EQ(placed->GetPropValue(QStringLiteral("FrameView")).toString(), QStringLiteral("Side"));

  // A frame of the app, committed by Ctrl+S right after the last letter:
  // stored and saved without a word.
  Dialog->Texts.clear();
  QWidget* keys = typeOver(other);
  QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([&] { return placed->GetPropValue(QStringLiteral("FrameView")).toString() == other; }));
  ASSERT_TRUE(WaitUntil([&] { return !App->IsModified(); }));
  EXPECT_TRUE(ReadBytes(target + QStringLiteral("/__project/views/Main.xml"))
                .contains(QStringLiteral("<FrameView>%1</FrameView>").arg(other).toUtf8()));
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('\n')).toStdString();
}

TEST(ConfirmReplaceFormTest, StandsBesideTheOccurrenceWithoutLeavingTheEditor)
{
  TConfirmReplaceForm form;
  form.resize(300, 100);
  struct TCase
  {
    QRect Editor;
    int X, Y1, Y2;
    QPoint Expected;
  };
  const TCase cases[] = {
      // Narrower editor: centred over it.
      {QRect(100, 100, 200, 600), 150, 200, 220, QPoint(50, 224)},
      // Wide editor, room on the right: at X, below the line.
      {QRect(0, 0, 1000, 600), 400, 100, 120, QPoint(400, 124)},
      // Too far right: ends at the editor's right edge.
      {QRect(0, 0, 1000, 600), 900, 100, 120, QPoint(700, 124)},
      // In the last third: above the line.
      {QRect(0, 0, 1000, 600), 10, 450, 470, QPoint(10, 346)},
  };
  for (const TCase& c : cases) {
    form.PrepareShow(c.Editor, c.X, c.Y1, c.Y2, QStringLiteral("a & b"));
    EXPECT_EQ(form.PreparedPosition(), c.Expected) << c.X << "," << c.Y1;
  }
  EXPECT_EQ(form.MessageLabel()->text(), QStringLiteral("Replace this occurrence of \"a & b\"?"));
  EXPECT_TRUE(form.Button(ModalResult::Cancel)->isDefault());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirm replace"));
}

} // namespace OWN
} // namespace
