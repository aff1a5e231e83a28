// A large AI answer streamed into the panels that show it as text, from a
// fake Ollama server on 127.0.0.1 (the tests' own): one line of N
// characters in 4 KB pieces, written as fast as the server writes, of
// words, or of one word without a blank. For each panel and answer:
//   total    from the press until the run has ended (the answer stored)
//   still    the longest time the window did not answer meanwhile: the
//            longest gap between two turns of its event loop
//   layout   one layout of the same text in the same kind of editor
//            (setPlainText and a paint): what showing it costs at least
// The panels: the translation editor of the languages panel (a code box
// with its problem label) and the code generation panel.
//
//   vantaro_bench_aianswers <program folder> [rounds] [characters]
//
// Prints the medians (milliseconds) and still/layout. Exit status 1 when
// the window was still for longer than three layouts of the answer, or an
// answer did not arrive whole.
#include "designtime/ai/aiclientholders.h"
#include "designtime/ai/aitranslation.h"
#include "designtime/ai/codegenpanel.h"
#include "designtime/panels/panelutils.h"
#include "designtime/widgets/formutils.h"
#include "environment/fakeaiserver.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Vantaro;
using namespace Vantaro::Designtime;
using Vantaro::Tests::TFakeAIServer;
using Vantaro::Tests::TFakeAnswer;

namespace {

double Median(std::vector<double> Values)
{
  std::sort(Values.begin(), Values.end());
  return Values.empty() ? 0 : Values[Values.size() / 2];
}

// One line of Chars characters, a JavaScript string (what the translation
// stores), of Unit repeated.
QString Answer(const QString& Unit, qsizetype Chars)
{
  QString Text = Unit.repeated(Chars / Unit.size() + 1);
  Text.truncate(Chars - 2);
  return QLatin1Char('"') + Text + QLatin1Char('"');
}

// Answer in chunks of 4 KB of text, all blocks written at once.
TFakeAnswer Stream(const QString& Text)
{
  TFakeAnswer Result;
  for (qsizetype From = 0; From < Text.size(); From += 4096)
    Result.Blocks.push_back(TFakeAIServer::OllamaChunk(Text.mid(From, 4096)));
  Result.Blocks.push_back(TFakeAIServer::OllamaFinal());
  return Result;
}

// A translation tab as the languages panel builds it: the code boxes, the
// problem label under the target, the button and the tool box.
struct TTranslationTab
{
  QWidget Window;
  QPlainTextEdit* Source = new QPlainTextEdit(&Window);
  QPlainTextEdit* Target = new QPlainTextEdit(&Window);
  QLabel* Problem = TPanelUtils::NewProblemLabel(&Window, QStringLiteral("ResTranslationProblemLabel"));
  QPushButton* Button = new QPushButton(&Window);
  QComboBox* Box = new QComboBox(&Window);
  QAction Action{&Window};
  QString Stored;
  std::unique_ptr<TAITranslation> Translation;

  TTranslationTab()
  {
    TPanelUtils::SetupCodeBox(Source);
    TPanelUtils::SetupCodeBox(Target);
    QObject::connect(Target, &QPlainTextEdit::textChanged,
                     [this] { TPanelUtils::ShowValueProblem(Problem, Target); });
    auto* Layout = new QVBoxLayout(&Window);
    for (QWidget* Widget : std::initializer_list<QWidget*>{Source, Target, Problem, Box, Button})
      Layout->addWidget(Widget);
    Window.resize(900, 700);
    Window.show();
    Source->setPlainText(QStringLiteral("\"Good morning\""));
    Translation = std::make_unique<TAITranslation>(
        TAITranslation::TControls{&Action, Button, Box, Source, Target}, [] { return QStringLiteral("Spanish"); },
        [this] { return TAITranslation::TTarget{QStringLiteral("greeting"), [this](const QString& Text) { Stored = Text; }}; });
    Box->setCurrentText(OllamaAIToolText());
  }
};

struct TFigures
{
  std::vector<double> Total, Still, Layout;
  bool Whole = true;
};

// Presses Press and measures the run until it returns.
void Measure(const std::function<void()>& Press, TFigures& Figures)
{
  QElapsedTimer Clock;
  qint64 Last = 0;
  qint64 Still = 0;
  QTimer Ticker;
  QObject::connect(&Ticker, &QTimer::timeout, [&] {
    const qint64 Now = Clock.nsecsElapsed();
    Still = std::max(Still, Now - Last);
    Last = Now;
  });
  Ticker.start(0);
  Clock.start();
  Press();
  const qint64 End = Clock.nsecsElapsed();
  Ticker.stop();
  Figures.Still.push_back(double(std::max(Still, End - Last)) / 1e6);
  Figures.Total.push_back(double(End) / 1e6);
}

// One layout of Text in Editor, shown.
double LayoutOnce(QPlainTextEdit* Editor, const QString& Text)
{
  QElapsedTimer Clock;
  Clock.start();
  Editor->setPlainText(Text);
  Editor->viewport()->repaint();
  QCoreApplication::processEvents();
  const double Ms = double(Clock.nsecsElapsed()) / 1e6;
  Editor->clear();
  QCoreApplication::processEvents();
  return Ms;
}

} // namespace

int main(int argc, char** argv)
{
  QApplication Application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <program folder> [rounds] [characters]\n", argv[0]);
    return 2;
  }
  const int Rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  const qsizetype Chars = argc > 3 ? std::max(4096, atoi(argv[3])) : 1048576;
  QTemporaryDir Home;
  qputenv("HOME", Home.path().toLocal8Bit());
  Shared::TProgramPaths::SetProgramFolderOverride(QString::fromLocal8Bit(argv[1]));
  Shared::ProgramConfig = new Shared::TProgramConfig(QStringList());
  Shared::I18nModule = new Shared::TI18nModule();

  TFakeAIServer Server;
  auto Ollama = std::make_unique<TOllamaAITools>(Server.Url("/api/"));
  OllamaAITools = Ollama.get();

  struct TKind
  {
    const char* Name;
    QString Text;
  };
  const TKind Kinds[] = {
      {"words", Answer(QStringLiteral("lorem ipsum dolor sit amet, "), Chars)},
      {"one word", Answer(QStringLiteral("a"), Chars)},
  };
  bool Missed = false;
  std::printf("%-28s %10s %10s %10s %12s\n", "panel, answer", "total ms", "still ms", "layout ms", "still/layout");
  for (const TKind& Kind : Kinds) {
    TFigures Translation, Code;
    for (int Round = 0; Round < Rounds; ++Round) {
      {
        TTranslationTab Tab;
        Translation.Layout.push_back(LayoutOnce(Tab.Target, Kind.Text));
        Server.Enqueue(Stream(Kind.Text));
        Measure([&] { Tab.Button->click(); }, Translation);
        Translation.Whole = Translation.Whole && Tab.Stored == Kind.Text;
      }
      {
        TProgramAICodGenDockForm Panel;
        Panel.resize(900, 700);
        Panel.show();
        Panel.AIToolCodeGenerationComboBox()->setCurrentText(OllamaAIToolText());
        Panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("a long text"));
        Code.Layout.push_back(LayoutOnce(Panel.ResponseEditor(), Kind.Text));
        Server.Enqueue(Stream(Kind.Text));
        Measure([&] { Panel.GenerateCodeButton()->click(); }, Code);
        Code.Whole = Code.Whole && TVclUtils::EditorText(Panel.ResponseEditor()) == Kind.Text;
      }
    }
    for (const auto& [Panel, Figures] : {std::pair{"translation", &Translation}, std::pair{"code generation", &Code}}) {
      const double Still = Median(Figures->Still);
      const double Layout = Median(Figures->Layout);
      const QByteArray Label = QByteArray(Panel) + ", " + Kind.Name;
      std::printf("%-28s %10.0f %10.0f %10.0f %12.2f%s\n", Label.constData(), Median(Figures->Total), Still, Layout,
                  Layout > 0 ? Still / Layout : 0.0, Figures->Whole ? "" : "  (the answer did not arrive whole)");
      Missed = Missed || !Figures->Whole || Still > 3 * Layout;
    }
  }
  std::printf("target: the window never still for longer than three layouts of the answer\n");
  OllamaAITools = nullptr;
  Ollama.reset();
  delete Shared::I18nModule;
  delete Shared::ProgramConfig;
  return Missed ? 1 : 0;
}
