// Memory over a long designer session in the real main window:
//   open     the project opened, every view's surface shown once, the
//            spare code editor the window warms loaded
//   200      after 200 seeded actions on the same views
//   1000     after all the actions (1,000 by default)
//   per view views added (each shown on its surface) and removed again,
//            in rounds: what one costs open and what its removal gives back
//
// An action is what a person does, with real mouse and key events on the
// surface or the calls the panels make (TSession::Kinds): save, switch to
// another view, click a control and delete it, undo the last deletion,
// double-click a control for its events editor and close that again, copy
// a control and paste it, enter a new Left or Top in the inspector.
//
//   vantaro_bench_session <program folder> <project.kov> [actions] [seed] [kind]
//
// Prints at each point the resident set, the heap in use, the proportional
// sets of the browser engine's processes (megabytes), the browser pages and
// the widgets alive; the growth per 100 actions over the first 200 and over
// the rest, the ratio 1000/200 of the resident set, and per view what adding
// costs and removing gives back. Each figure is taken after a pause in the
// input, as a person's session has them: the window gives the heap's free
// pages back at such a pause (TIdleHeapTrim). Figures only, never a pass or
// fail; a kind (a name of TSession::Kinds) runs only that action, to see
// what one costs.
#include "designtime/controls/controlbase.h"
#include "designtime/designer/appcodeeditors.h"
#include "designtime/designer/controleventsmodule.h"
#include "designtime/designer/designercommands.h"
#include "designtime/designer/designresizer.h"
#include "designtime/designer/inspectormodel.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/controlpropsdockform.h"
#include "designtime/panels/viewslistforms.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewdocument.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/idleheaptrim.h"
#include "designtime/widgets/pagehost.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorpool.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTest>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Vantaro;
using namespace Vantaro::Designtime;

namespace {

// Every question answered Yes (the removal of a view asks), nothing shown.
class TYesDialog : public Shared::IMessageDialog
{
protected:
  int DoShow(const QString&, const QString&, Shared::TMsgDlgType, Shared::TMsgDlgButtons,
             Shared::TMsgDlgBtn) override
  {
    return ModalResultOf(Shared::TMsgDlgBtn::Yes);
  }
};

struct TMemory
{
  double Resident = 0; // MB
  double Heap = 0;     // MB in use by malloc
  double Engine = 0;   // MB: the proportional sets of the browser engine's processes
  int Widgets = 0;     // live widgets of the program
  int Pages = 0;       // browser pages alive (editors, the welcome page, the editor kept warm)
};

// The proportional set size of a process (its share of shared pages), MB.
double ProportionalSet(const QString& Pid)
{
  QFile Rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(Pid));
  if (!Rollup.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& Line : Rollup.readAll().split('\n'))
    if (Line.startsWith("Pss:"))
      return Line.mid(4).trimmed().split(' ').constFirst().toDouble() / 1024.0;
  return 0;
}

// The processes started by this one and by those, in any depth (the
// browser engine's zygote, renderers and utility processes).
QStringList Descendants()
{
  QHash<QString, QStringList> Children;
  for (const QString& Entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(Entry));
    if (!Entry.at(0).isDigit() || !Stat.open(QIODevice::ReadOnly))
      continue;
    // pid (comm) state ppid ...: the command may hold blanks.
    const QByteArray Line = Stat.readAll();
    const QList<QByteArray> Fields = Line.mid(Line.lastIndexOf(')') + 2).split(' ');
    if (Fields.size() > 1)
      Children[QString::fromLatin1(Fields[1])].append(Entry);
  }
  QStringList Found;
  QStringList Pending = Children.value(QString::number(QCoreApplication::applicationPid()));
  while (!Pending.isEmpty()) {
    const QString Pid = Pending.takeFirst();
    Found.append(Pid);
    Pending.append(Children.value(Pid));
  }
  return Found;
}

// What the program's event loop does once the handler of a user's action
// returns: the events the action posted, then the deletions it asked for
// (processEvents alone never runs a deletion asked for outside an event, as
// the session's calls of the panels are; piled up over hundreds of actions
// they would be freed all at once, and the heap would show what the program
// never does).
void Settle()
{
  for (int Round = 0; Round < 3; ++Round) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Runs the event loop until Done or TimeoutMs have passed.
void SpinUntil(const std::function<bool()>& Done, int TimeoutMs)
{
  QElapsedTimer Clock;
  Clock.start();
  while (!Done() && Clock.elapsed() < TimeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The user's pause before each figure is taken: the window gives the
// heap's free pages back after input stops, as at every pause of a session
// (a pause with no input since the last one gives nothing back).
void Pause()
{
  const TIdleHeapTrim* Trim = VtIdeMainForm->HeapTrim();
  const int Before = Trim->Trims();
  SpinUntil([&] { return Trim->Trims() != Before; }, Trim->IdleMs() + 1000);
}

TMemory Measure()
{
  // What the last action asked for is done first, as it would be before the
  // next thing the user does.
  Settle();
  Pause();
  TMemory Memory;
  QFile Statm(QStringLiteral("/proc/self/statm"));
  if (Statm.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> Fields = Statm.readAll().split(' ');
    if (Fields.size() > 1)
      Memory.Resident = Fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
  }
  const struct mallinfo2 Info = mallinfo2();
  Memory.Heap = double(Info.uordblks + Info.hblkhd) / 1048576.0;
  const QWidgetList Widgets = QApplication::allWidgets();
  Memory.Widgets = int(Widgets.size());
  Memory.Pages = int(std::count_if(Widgets.begin(), Widgets.end(),
                                   [](const QWidget* Each) { return qobject_cast<const QWebEngineView*>(Each); }));
  for (const QString& Pid : Descendants())
    Memory.Engine += ProportionalSet(Pid);
  return Memory;
}

// The spare code editor the window warms a few seconds after it starts:
// waited for until its page has loaded, so that every figure counts it.
void WaitForSpareEditor()
{
  SpinUntil([] { return TMonacoEditorPool::Spare() && TMonacoEditorPool::Spare()->EditorCreated(); }, 30000);
}

class TSession
{
public:
  TSession(TVtIdeMainForm& Window, TAppModule* App, quint32 Seed)
      : FWindow(Window), FApp(App), FHub(AppsModule->DockFormOf(App)), FRandom(Seed)
  {
  }

  TViewDesignerForm* Surface() const { return FHub->ViewDesigner(FApp->CurrentView()); }

  void SwitchTo(TViewDocument* View)
  {
    FApp->SetCurrentView(View->Name(), true);
    Surface()->show();
    Settle();
  }

  // A control of the current view picked at random (null: none).
  TControlBase* AnyControl()
  {
    const QList<TControlBase*> Controls = FApp->CurrentView()->Controls.AllControls();
    return Controls.isEmpty() ? nullptr : Controls.at(FRandom.bounded(int(Controls.size())));
  }


  // Clicks Control on the surface as a person selects it.
  void ClickOn(TControlBase* Control)
  {
    TViewDesignerForm* Form = Surface();
    const QRect Place = TDesignResizer::PanelRect(Control);
    Form->DesignerScrollBox()->ensureVisible(Place.center().x(), Place.center().y());
    QTest::mouseClick(Form->Resizer(), Qt::LeftButton, {}, Place.topLeft() + QPoint(3, 3));
    Settle();
  }

  void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {})
  {
    QTest::keyClick(Surface()->Resizer(), Key, Modifiers);
    Settle();
  }

  // The kinds of action, each with its share of a session in percent
  // (about the mix of a person's session); one picked at random per action.
  // An action that finds nothing to act on does nothing.
  struct TKind
  {
    const char* Name;
    int Weight;
    void (TSession::*Run)();
  };
  static const std::vector<TKind>& Kinds()
  {
    static const std::vector<TKind> List = {
      {"save", 3, &TSession::Save},           {"switch", 17, &TSession::SwitchView},
      {"delete", 30, &TSession::Delete},      {"undo", 15, &TSession::Undo},
      {"events", 7, &TSession::OpenEvents},   {"paste", 8, &TSession::CopyPaste},
      {"inspector", 20, &TSession::EditInInspector},
    };
    return List;
  }

  // One action; Only, when not empty, names the only kind used.
  void Action(const QString& Only)
  {
    int Pick = FRandom.bounded(100);
    for (const TKind& Kind : Kinds()) {
      if (Only.isEmpty() ? Pick < Kind.Weight : Only == QLatin1String(Kind.Name)) {
        (this->*Kind.Run)();
        return;
      }
      Pick -= Kind.Weight;
    }
  }

  void SwitchView()
  {
    const TObjectList<TViewDocument>& Views = FApp->ViewsList();
    SwitchTo((Views.begin() + FRandom.bounded(Views.Count()))->get());
  }

  // A control clicked and deleted with the Delete key; the views keep ten.
  void Delete()
  {
    TControlBase* Control = AnyControl();
    if (!Control || FApp->CurrentView()->Controls.AllControls().size() <= 10)
      return;
    ClickOn(Control);
    Key(Qt::Key_Delete);
  }

  void Undo()
  {
    if (Surface()->Commands()->UndoList().CanUndo())
      Key(Qt::Key_Z, Qt::ControlModifier);
  }

  int EventsOpened = 0;

  // A double-click opens the control's events in the code editor; once its
  // page shows, the editor's panel is closed again.
  void OpenEvents()
  {
    TControlBase* Control = AnyControl();
    if (!Control)
      return;
    ClickOn(Control);
    TViewDesignerForm* Form = Surface();
    QTest::mouseDClick(Form->Resizer(), Qt::LeftButton, {}, TDesignResizer::PanelRect(Control).topLeft() + QPoint(3, 3));
    Settle();
    // The editor the double-click opened or showed again, whichever object
    // it is for (a control inside a container may open its container's):
    // the one whose panel shows.
    const QList<TControlEventsModule*> Modules = FHub->CodeEditors()->ControlEventsModules();
    for (TControlEventsModule* Module : Modules) {
      if (!Module->DockPanel() || !Module->DockPanel()->PanelVisible())
        continue;
      ++EventsOpened;
      const QPointer<TControlEventsModule> Events(Module);
      SpinUntil([&] { return !Events || Events->EditorIsCreated(); }, 10000);
      if (Events)
        Events->DockPanel()->Close();
      break;
    }
    SwitchTo(FApp->CurrentView());
  }

  // A control clicked, Ctrl+C, Ctrl+V.
  void CopyPaste()
  {
    if (TControlBase* Control = AnyControl()) {
      ClickOn(Control);
      Key(Qt::Key_C, Qt::ControlModifier);
      Key(Qt::Key_V, Qt::ControlModifier);
    }
  }

  // A control clicked, a new Left or Top entered in the inspector's row.
  void EditInInspector()
  {
    TControlBase* Control = AnyControl();
    if (!Control)
      return;
    ClickOn(Control);
    TInspectorModel* Model = FHub->AppControlPropsDockForm()->GeneralInspector()->InspectorModel();
    const QString Row = FRandom.bounded(2) ? QStringLiteral("Left") : QStringLiteral("Top");
    const QModelIndex Value = Model->ValueIndexOf(Row);
    if (Value.isValid())
      Model->setData(Value, QString::number(FRandom.bounded(5, 300)));
    Settle();
  }

  // Ctrl+S: File > Save.
  void Save()
  {
    FWindow.UpdateActions();
    if (QAction* Save = FWindow.Action(QStringLiteral("SaveAction")); Save->isEnabled())
      Save->trigger();
    Settle();
  }

  // Adds a view as File > New view does; it becomes current and shows.
  QString AddView()
  {
    FWindow.UpdateActions();
    FWindow.Action(QStringLiteral("NewViewAction"))->trigger();
    Surface()->show();
    Settle();
    return FApp->CurrentView()->Name();
  }

  // Removes the view Name as a person does: its entry chosen in the views
  // list, then Remove view (the question answered Yes).
  bool RemoveView(const QString& Name)
  {
    QListWidget* List = FHub->AppViewsListDockForm()->ListBox();
    const QList<QListWidgetItem*> Items = List->findItems(Name, Qt::MatchExactly);
    if (Items.isEmpty())
      return false;
    List->setCurrentItem(Items.constFirst());
    Settle();
    FWindow.UpdateActions();
    QAction* Remove = FWindow.Action(QStringLiteral("RemoveViewAction"));
    if (Remove->isEnabled())
      Remove->trigger();
    Settle();
    return !FApp->GetViewByName(Name);
  }

  int ControlCount() const
  {
    int Count = 0;
    for (const auto& View : FApp->ViewsList())
      Count += int(View->Controls.AllControls().size());
    return Count;
  }

private:
  TVtIdeMainForm& FWindow;
  TAppModule* FApp;
  TAppMainDockForm* FHub;
  QRandomGenerator FRandom;
};

void Print(const char* What, const TMemory& Memory, const QString& Note = QString())
{
  std::printf("%-30s resident %7.1f MB   heap %7.1f MB   engine %7.1f MB   pages %3d   widgets %6d   %s\n", What,
              Memory.Resident, Memory.Heap, Memory.Engine, Memory.Pages, Memory.Widgets, qPrintable(Note));
}

} // namespace

int main(int argc, char** argv)
{
  Designtime::PrepareBeforeApplication();
  QApplication Application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <program folder> <project.kov> [actions] [seed] [kind]\n", argv[0]);
    return 2;
  }
  const QString Project = QString::fromLocal8Bit(argv[2]);
  const int Actions = argc > 3 ? std::max(200, atoi(argv[3])) : 1000;
  const quint32 Seed = argc > 4 ? quint32(strtoul(argv[4], nullptr, 10)) : 40;
  const QString Only = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
  QTemporaryDir Home;
  qputenv("HOME", Home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (Home.path() + QStringLiteral("/.config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (Home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (Home.path() + QStringLiteral("/.cache")).toLocal8Bit());
  Shared::TProgramPaths::SetProgramFolderOverride(QString::fromLocal8Bit(argv[1]));
  Shared::ProgramConfig = new Shared::TProgramConfig(QStringList());
  Shared::ProgramConfig->Behaviour.CheckForNewReleasesAtStart = false;
  Shared::I18nModule = new Shared::TI18nModule();
  Shared::I18nModule->SetMessageDlg(std::make_unique<TYesDialog>());

  int Status = 0;
  {
    TVtIdeMainForm Window;
    if (!Window.Created()) {
      std::fprintf(stderr, "session: the main window was not created\n");
      return 1;
    }
    Window.resize(1600, 1000);
    Window.show();
    Settle();
    const TMemory Empty = Measure();
    AppsModule->OpenApp(Project);
    TAppModule* App = AppsModule->CurrentApp();
    if (!App) {
      std::fprintf(stderr, "session: the project did not open\n");
      return 1;
    }
    TSession Session(Window, App, Seed);
    QList<TViewDocument*> Views;
    for (const auto& View : App->ViewsList())
      Views.append(View.get());
    for (TViewDocument* View : Views)
      Session.SwitchTo(View);
    WaitForSpareEditor();
    const int ControlsAtStart = Session.ControlCount();
    const TMemory Opened = Measure();

    for (int I = 0; I < 200; ++I)
      Session.Action(Only);
    const TMemory After200 = Measure();
    for (int I = 200; I < Actions; ++I)
      Session.Action(Only);
    const TMemory AfterAll = Measure();

    // Views opened and closed in rounds: the first round's growth is what
    // views cost open; the later rounds show whether closing gives it back.
    constexpr int ViewsPerRound = 10, Rounds = 3;
    std::vector<TMemory> WithViews, WithoutViews;
    for (int Round = 0; Round < Rounds; ++Round) {
      QStringList Added;
      for (int I = 0; I < ViewsPerRound; ++I)
        Added.append(Session.AddView());
      WithViews.push_back(Measure());
      for (const QString& Name : Added)
        if (!Session.RemoveView(Name)) {
          std::fprintf(stderr, "session: the view %s was not removed\n", qPrintable(Name));
          Status = 1;
        }
      WithoutViews.push_back(Measure());
    }
    if (int(App->ViewsList().Count()) != Views.size()) {
      std::fprintf(stderr, "session: %d views at the end, %d at the start\n", int(App->ViewsList().Count()),
                   int(Views.size()));
      Status = 1;
    }

    std::printf("project %s: %d views, %d controls at the start, %d after %d actions (seed %u%s), "
                "%d events editors opened and closed, %d kept\n",
                qPrintable(Project), int(Views.size()), ControlsAtStart, Session.ControlCount(), Actions, Seed,
                qPrintable(Only.isEmpty() ? QString() : QStringLiteral(", only ") + Only), Session.EventsOpened,
                int(AppsModule->DockFormOf(App)->CodeEditors()->ControlEventsModules().size()));
    Print("main window, no app", Empty);
    Print("project open, views shown", Opened);
    Print("after 200 actions", After200,
          QStringLiteral("%1 MB per 100 actions").arg((After200.Resident - Opened.Resident) / 2, 0, 'f', 1));
    if (Actions > 200) // 200 actions alone have no rest to show
      Print(qPrintable(QStringLiteral("after %1 actions").arg(Actions)), AfterAll,
            QStringLiteral("%1 MB per 100 actions, resident %2/200 %3")
              .arg((AfterAll.Resident - After200.Resident) / ((Actions - 200) / 100.0), 0, 'f', 1)
              .arg(Actions)
              .arg(AfterAll.Resident / After200.Resident, 0, 'f', 2));
    for (int Round = 0; Round < Rounds; ++Round) {
      const TMemory Before = Round == 0 ? AfterAll : WithoutViews[Round - 1];
      Print(qPrintable(QStringLiteral("round %1: %2 views added").arg(Round + 1).arg(ViewsPerRound)), WithViews[Round],
            QStringLiteral("%1 MB resident, %2 MB heap per view")
              .arg((WithViews[Round].Resident - Before.Resident) / ViewsPerRound, 0, 'f', 2)
              .arg((WithViews[Round].Heap - Before.Heap) / ViewsPerRound, 0, 'f', 2));
      Print(qPrintable(QStringLiteral("round %1: removed again").arg(Round + 1)), WithoutViews[Round],
            QStringLiteral("heap given back %1 of %2 MB")
              .arg(WithViews[Round].Heap - WithoutViews[Round].Heap, 0, 'f', 2)
              .arg(WithViews[Round].Heap - Before.Heap, 0, 'f', 2));
    }
    App->SetIsModified(false);
    for (const auto& View : App->ViewsList())
      View->IsModified = false;
    Window.close();
  }
  delete Shared::I18nModule;
  delete Shared::ProgramConfig;
  return Status;
}
