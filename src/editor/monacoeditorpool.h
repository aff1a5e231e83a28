#pragma once

#include <QString>

class QWidget;

namespace Vantaro::Designtime {

class TMonacoEditor;

// One warm code editor kept ready for the next editor form: loading the
// editor page costs the better part of a second, handing over a page that
// has loaded already costs a few milliseconds. The spare waits, loaded and
// hidden, on a parking window of its own; Take moves it into its new parent.
//
// Invariants a change must keep:
//  - A spare is handed out only for the editor folder it was loaded from.
//  - A spare never ran a host's operation: its text is empty and its page
//    has only the options of its preloading (Start sends the host's).
//  - Nothing of the pool outlives the application object (Release runs
//    among its post routines at the latest).
class TMonacoEditorPool
{
public:
  TMonacoEditorPool() = delete;

  // The spare editor of EditorDirPath moved under Parent (its page may
  // still be loading); null when there is none. The next spare is warmed
  // after Prepare.
  static TMonacoEditor* Take(QWidget* Parent, const QString& EditorDirPath);
  // Starts warming a spare for EditorDirPath after DelayMs, unless one
  // exists (a spare of another folder is replaced). The delay keeps the
  // loading page off the renderer while the editor just shown loads its
  // text. SizeOf: the place of the editor that just showed; the spare is
  // laid out at its size as it is when the warming starts (null keeps the
  // last size), so it needs no new layout when it is taken for a place
  // like it.
  static void Prepare(const QString& EditorDirPath, QWidget* SizeOf = nullptr, int DelayMs = 300);
  // The spare (for tests and the benchmark): null while none is kept.
  static TMonacoEditor* Spare();
  // Frees the spare and forgets a pending Prepare.
  static void Release();
};

} // namespace Vantaro::Designtime
