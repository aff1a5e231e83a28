#include "editor/monacoeditorpool.h"

#include "editor/monacobrowserform.h"
#include "editor/monacoeditor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace Vantaro::Designtime {

namespace {

struct TPool
{
  // The hidden window the spares' page hosts lie on while they wait.
  std::unique_ptr<QWidget> Parking;
  // Oldest first; all of SpareDirPath.
  std::vector<std::unique_ptr<TMonacoEditor>> Spares;
  QString SpareDirPath;
  // A Prepare waiting for its delay: the folder to warm.
  QPointer<QTimer> Pending;
  bool PostRoutineAdded = false;
  // Released: editors given back are freed until the next Prepare.
  bool Closed = false;
  // The size of the last editor that showed: the next one waits at that
  // size, so it is laid out for its place before it gets there.
  QSize LastSize = QSize(800, 600);
};

TPool& Pool()
{
  static TPool pool;
  return pool;
}

void ReleasePool() { TMonacoEditorPool::Release(); }

QString FolderPath(const QString& EditorDirPath)
{
  return EditorDirPath.endsWith(QLatin1Char('/')) ? EditorDirPath : EditorDirPath + QLatin1Char('/');
}

QWidget* Parking()
{
  TPool& pool = Pool();
  if (!pool.Parking) {
    pool.Parking = std::make_unique<QWidget>();
    pool.Parking->setObjectName(QStringLiteral("MonacoEditorParking"));
    // The page lays itself out once for this size; the editor follows its
    // real panel's size from the moment it is taken.
    pool.Parking->setAttribute(Qt::WA_DontShowOnScreen);
  }
  if (!pool.PostRoutineAdded) {
    // Widgets and pages must go before the application object and the
    // browser engine; post routines run first added last, so this one
    // runs before the engine's own (added when the first page was made).
    qAddPostRoutine(&ReleasePool);
    pool.PostRoutineAdded = true;
  }
  pool.Parking->resize(pool.LastSize);
  return pool.Parking.get();
}

// Loads Editor's page as a spare of the pool's folder and keeps it.
void KeepSpare(TMonacoEditor* Editor)
{
  TPool& pool = Pool();
  Editor->SetEditorDirPath(pool.SpareDirPath);
  // Most editors edit JavaScript (events, functions, search results): the
  // spare loads that language's services while it waits, rather than when
  // its host shows it.
  Editor->Options().Language = QStringLiteral("javascript");
  pool.Spares.emplace_back(Editor);
  Editor->Preload();
}

void Warm(const QString& EditorDirPath)
{
  TPool& pool = Pool();
  if (!pool.Spares.empty() && pool.SpareDirPath == EditorDirPath)
    return;
  pool.Spares.clear();
  pool.SpareDirPath = EditorDirPath;
  KeepSpare(new TMonacoEditor(Parking()));
}

// The spare Take hands out: the oldest whose page is ready, else the oldest.
TMonacoEditor* Next()
{
  TPool& pool = Pool();
  for (const auto& spare : pool.Spares)
    if (spare->Browser() && spare->Browser()->EditorCreated)
      return spare.get();
  for (const auto& spare : pool.Spares)
    if (spare->Browser())
      return spare.get();
  return nullptr;
}

} // namespace

TMonacoEditor* TMonacoEditorPool::Take(QWidget* Parent, const QString& EditorDirPath)
{
  TPool& pool = Pool();
  TMonacoEditor* editor = pool.SpareDirPath == FolderPath(EditorDirPath) ? Next() : nullptr;
  if (!editor)
    return nullptr;
  for (auto& spare : pool.Spares)
    if (spare.get() == editor)
      spare.release();
  std::erase(pool.Spares, nullptr);
  editor->OnPreloaded = nullptr;
  editor->SetParent(Parent);
  return editor;
}

void TMonacoEditorPool::Prepare(const QString& EditorDirPath, QWidget* SizeOf, int DelayMs)
{
  TPool& pool = Pool();
  pool.Closed = false;
  const QString wanted = FolderPath(EditorDirPath);
  if (!pool.Spares.empty() && pool.SpareDirPath == wanted)
    return;
  if (!QCoreApplication::instance())
    return;
  delete pool.Pending.data();
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setSingleShot(true);
  pool.Pending = timer;
  const QPointer<QWidget> place = SizeOf;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, wanted, place] {
    timer->deleteLater();
    if (place && !place->size().isEmpty())
      Pool().LastSize = place->size();
    Warm(wanted);
  });
  timer->start(DelayMs);
}

void TMonacoEditorPool::GiveBack(TMonacoEditor* Editor)
{
  if (!Editor)
    return;
  TPool& pool = Pool();
  // The page's document scripts stay with it: only a page without a
  // locale of its own (the spares' kind) serves again.
  const bool serves = !pool.Closed && QCoreApplication::instance() && Editor->Browser() &&
                      !Editor->Browser()->DevToolsView() && Editor->EditorDirPath() == pool.SpareDirPath &&
                      Editor->LocaleLanguage.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 &&
                      int(pool.Spares.size()) < MaxSpares;
  if (!serves) {
    delete Editor;
    return;
  }
  KeepSpare(TMonacoEditor::Renewed(Editor, Parking()));
}

TMonacoEditor* TMonacoEditorPool::Spare() { return Next(); }

int TMonacoEditorPool::SpareCount() { return int(Pool().Spares.size()); }

void TMonacoEditorPool::Release()
{
  TPool& pool = Pool();
  pool.Closed = true;
  delete pool.Pending.data();
  pool.Spares.clear();
  pool.Parking.reset();
}

} // namespace Vantaro::Designtime
