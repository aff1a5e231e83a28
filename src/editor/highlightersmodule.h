#pragma once

#include "editor/synhighlighters.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Vantaro::Designtime {

// One row of a file dialog's file types: "Javascript files" with "*.js".
// Masks are separated by ";" or ",".
struct TFileTypeItem
{
  QString DisplayName;
  QString FileMask;

  // The row as a Qt name filter: "Javascript files (*.js)"; empty for an
  // empty row (the dialog then lists every file).
  QString NameFilter() const;
};

// The syntax highlighters of the plain text editors (resource texts, app
// options scripts, AI-generated code), a light and a dark one per language;
// the panel that uses one picks the variant by GUI.DarkTheme. Also the file
// dialog row of a highlighter's language and the test for dropped project
// files.
//
// One instance, HighlightersModule, created by the main window at its first
// showing and freed when it closes; the other parts read the global (null
// while there is none).
class THighlightersModule : public QObject
{
  Q_OBJECT

public:
  explicit THighlightersModule(QObject* Parent = nullptr);

  TSynHighlighter* SynCssSyn;
  TSynHighlighter* SynHTMLSyn;
  TSynHighlighter* SynJSONSyn;
  TSynHighlighter* SynJScriptSyn;
  TSynHighlighter* SynXMLSyn;
  TSynHighlighter* SynUNIXShellScriptSyn;
  TSynHighlighter* SynBatSyn;
  TSynHighlighter* DarkSynJScriptSyn;
  TSynHighlighter* DarkSynHTMLSyn;
  TSynHighlighter* DarkSynCssSyn;
  TSynHighlighter* DarkSynJSONSyn;
  TSynHighlighter* DarkSynXMLSyn;
  TSynHighlighter* DarkSynUNIXShellScriptSyn;
  TSynHighlighter* DarkSynBatSyn;
  TSynHighlighter* SynPHPSyn;
  TSynHighlighter* DarkSynPHPSyn;

  // The highlighters in declaration order.
  QList<TSynHighlighter*> Highlighters() const;

  // Clears FileTypes and adds the one row of EditorHighlighter's language
  // (light and dark alike); "TXT files" with "*.txt" for no highlighter.
  static void FillDialogFileTypesFromHighlighter(const TSynHighlighter* EditorHighlighter,
                                                 QList<TFileTypeItem>& FileTypes);
  // Whether a dropped file is a project file: its extension, in any letter
  // case, is ".kov".
  static bool IsAcceptedFileExt(const QString& FilePath);
};

// The one highlighters module; null while none exists.
extern THighlightersModule* HighlightersModule;

} // namespace Vantaro::Designtime
