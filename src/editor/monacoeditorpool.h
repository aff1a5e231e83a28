#pragma once

#include <QString>

class QWidget;

namespace Vantaro::Designtime {

class TMonacoEditor;

// Warm code editors kept ready for the next editor form: loading the
// editor page costs the better part of a second, handing over a page that
// has loaded already costs a few milliseconds. The spares wait, loaded and
// hidden, on a parking window of their own; Take moves one into its new
// parent. A closed form gives its editor back (GiveBack): its page host
// serves the next editor with a new document, so opening and closing
// editors all day makes no browser page beyond the first few (each page
// made and freed left memory behind in the program).
//
// Invariants a change must keep:
//  - A spare is handed out only for the editor folder it was loaded from.
//  - A spare never ran a host's operation: its text is empty and its page
//    has only the options of its preloading (Start sends the host's); a
//    page given back is a new editor object over a new document.
//  - At most MaxSpares editors wait; any other given back is freed.
//  - Nothing of the pool outlives the application object (Release runs
//    among its post routines at the latest).
class TMonacoEditorPool
{
public:
  TMonacoEditorPool() = delete;

  static constexpr int MaxSpares = 2;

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
  // Takes the editor of a form that goes (instead of freeing it): its page
  // is loaded again, empty, as a spare, when it can serve as one (a page of
  // the spares' folder, in the editor's own language, without developer
  // tools, while fewer than MaxSpares wait); otherwise it is freed.
  static void GiveBack(TMonacoEditor* Editor);
  // The spare Take would hand out (for tests and the benchmark): null
  // while none is kept.
  static TMonacoEditor* Spare();
  // How many spares wait.
  static int SpareCount();
  // Frees the spares and forgets a pending Prepare; until the next Prepare
  // editors given back are freed.
  static void Release();
};

} // namespace Vantaro::Designtime
