// The designer over a large project, against the model alone on the same
// project:
//   model   TAppModule::LoadFromFile of the project (no window)
//   open    the registry opens the project until its start view's design
//           surface has painted itself (grabbed), panels and lists filled
//   drag    a selection of N controls dragged across the surface: mouse
//           moves handled and the surface repainted, in frames per second
//
//   vantaro_bench_designer <program folder> <project.kov> [rounds]
//
// Prints the median of each (milliseconds; frames per second for the
// drag), the ratio open/model and the targets.
#include "designtime/controls/labelcontrols.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/designer/designresizer.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/appprompts.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Vantaro;
using namespace Vantaro::Designtime;

namespace {

double Median(std::vector<double> Values)
{
  std::sort(Values.begin(), Values.end());
  return Values.empty() ? 0 : Values[Values.size() / 2];
}

// Answers nothing and shows nothing: a benchmark has no user.
class TSilentPrompts : public IAppPrompts
{
public:
  void ShowError(const QString& Text) override { std::fprintf(stderr, "error: %s\n", qPrintable(Text)); }
  void ShowWarning(const QString&) override {}
  bool Confirm(const QString&, Shared::TMsgDlgBtn) override { return false; }
  void SetBusy(bool) override {}
};

} // namespace

int main(int argc, char** argv)
{
  QApplication Application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <program folder> <project.kov> [rounds]\n", argv[0]);
    return 2;
  }
  const QString Project = QString::fromLocal8Bit(argv[2]);
  const int Rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 5;
  QTemporaryDir Home;
  qputenv("HOME", Home.path().toLocal8Bit());
  Shared::TProgramPaths::SetProgramFolderOverride(QString::fromLocal8Bit(argv[1]));
  Shared::ProgramConfig = new Shared::TProgramConfig(QStringList());
  Shared::I18nModule = new Shared::TI18nModule();
  TSilentPrompts Prompts;

  std::vector<double> Model, Open, Fps;
  int Controls = 0;
  for (int Round = 0; Round < Rounds; ++Round) {
    {
      QElapsedTimer Clock;
      Clock.start();
      TAppModule App;
      App.SetPrompts(&Prompts);
      if (!App.LoadFromFile(Project)) {
        std::fprintf(stderr, "designer: the project did not load\n");
        return 1;
      }
      Model.push_back(double(Clock.nsecsElapsed()) / 1e6);
    }

    QMainWindow Window;
    Window.resize(1600, 1000);
    TDockSite Site(&Window, QStringLiteral("DockSite"));
    Window.show();
    QCoreApplication::processEvents();
    TAppsModule Apps(&Site, nullptr, &Prompts);
    QElapsedTimer Clock;
    Clock.start();
    Apps.OpenApp(Project);
    TAppModule* App = Apps.CurrentApp();
    TViewDesignerForm* Form = Apps.DockFormOf(App)->ViewDesigner(App->CurrentView());
    QCoreApplication::processEvents();
    // The start view as the user sees it: painted.
    const QPixmap Painted = Form->grab();
    Open.push_back(double(Clock.nsecsElapsed()) / 1e6);
    if (Painted.isNull()) {
      std::fprintf(stderr, "designer: the start view did not paint\n");
      return 1;
    }

    // A selection of 30 labels beside the view's own controls, dragged in
    // steps across the surface.
    QList<TControlBase*> Dragged;
    for (int I = 0; I < 30; ++I) {
      TControlBase* Label = App->CurrentView()->Controls.AddControl(std::make_unique<TLabelControl>(QRect()));
      Label->SetName(QStringLiteral("dragged%1").arg(I));
      Label->SetBounds(10 + (I % 5) * 70, 700 + (I / 5) * 30, 60, 20);
      Form->AddControlWidgets(Label);
      Dragged.append(Label);
    }
    Controls = int(Dragged.count());
    TControlBase* Leader = Dragged.constFirst();
    Form->Selection().SetAll(Dragged);
    QWidget* Tool = Form->Resizer();
    const QPoint Start = TDesignResizer::PanelRect(Leader).center();
    QTest::mousePress(Tool, Qt::LeftButton, {}, Start);
    QWidget* Viewport = Form->DesignerScrollBox()->viewport();
    constexpr int Steps = 60;
    Clock.restart();
    for (int Step = 1; Step <= Steps; ++Step) {
      QTest::mouseMove(Tool, Start + QPoint(Step * 3, Step * 2));
      Viewport->repaint();
    }
    Fps.push_back(Steps / (double(Clock.nsecsElapsed()) / 1e9));
    QTest::mouseRelease(Tool, Qt::LeftButton, {}, Start + QPoint(Steps * 3, Steps * 2));
    if (TDesignResizer::PanelRect(Leader).center() == Start) {
      std::fprintf(stderr, "designer: the drag moved nothing\n");
      return 1;
    }
    App->SetIsModified(false);
    for (const auto& View : App->ViewsList())
      View->IsModified = false;
  }

  const double ModelMs = Median(Model), OpenMs = Median(Open), DragFps = Median(Fps);
  std::printf("project          %s (a selection of %d controls dragged)\n", qPrintable(Project), Controls);
  std::printf("model load       %8.1f ms\n", ModelMs);
  std::printf("open and paint   %8.1f ms   open/model %.2f   (targets: <= 1000 ms, <= 5.00)\n", OpenMs,
              OpenMs / ModelMs);
  std::printf("drag selection   %8.1f frames/s  (target: >= 30)\n", DragFps);
  delete Shared::I18nModule;
  delete Shared::ProgramConfig;
  return 0;
}
