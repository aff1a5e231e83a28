#include "editor/monacoeditorpool.h"

#include "editor/monacoeditor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

struct TPool
{
  // The hidden window the spare's page host lies on while it waits.
  std::unique_ptr<QWidget> Parking;
  std::unique_ptr<TMonacoEditor> Spare;
  QString SpareDirPath;
  // A Prepare waiting for its delay: the folder to warm.
  QPointer<QTimer> Pending;
  bool PostRoutineAdded = false;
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

void Warm(const QString& EditorDirPath)
{
  TPool& pool = Pool();
  if (pool.Spare && pool.SpareDirPath == EditorDirPath)
    return;
  pool.Spare.reset();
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
  pool.Spare = std::make_unique<TMonacoEditor>(pool.Parking.get());
  pool.Spare->SetEditorDirPath(EditorDirPath);
  // Most editors edit JavaScript (events, functions, search results): the
  // spare loads that language's services while it waits, rather than when
  // its host shows it.
  pool.Spare->Options().Language = QStringLiteral("javascript");
  pool.SpareDirPath = pool.Spare->EditorDirPath();
  pool.Spare->Preload();
}

} // namespace OWN
} // namespace

TMonacoEditor* TMonacoEditorPool::Take(QWidget* Parent, const QString& EditorDirPath)
{
  OWN::TPool& pool = OWN::Pool();
  QString wanted = EditorDirPath;
  if (!wanted.endsWith(QLatin1Char('/')))
    wanted += QLatin1Char('/');
  if (!pool.Spare || pool.SpareDirPath != wanted || !pool.Spare->Browser())
    return nullptr;
  TMonacoEditor* editor = pool.Spare.release();
  editor->OnPreloaded = nullptr;
  editor->SetParent(Parent);
  return editor;
}

void TMonacoEditorPool::Prepare(const QString& EditorDirPath, QWidget* SizeOf, int DelayMs)
{
  OWN::TPool& pool = OWN::Pool();
  QString wanted = EditorDirPath;
  if (!wanted.endsWith(QLatin1Char('/')))
    wanted += QLatin1Char('/');
  if (pool.Spare && pool.SpareDirPath == wanted)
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
      OWN::Pool().LastSize = place->size();
    OWN::Warm(wanted);
  });
  timer->start(DelayMs);
}

TMonacoEditor* TMonacoEditorPool::Spare() { return OWN::Pool().Spare.get(); }

void TMonacoEditorPool::Release()
{
  OWN::TPool& pool = OWN::Pool();
  delete pool.Pending.data();
  pool.Spare.reset();
  pool.Parking.reset();
}

} // namespace Vantaro::Designtime
