#pragma once

#include <QString>

namespace Vantaro::Designtime {

// The shortcut bridge of the code editors: keys released inside an editor
// page never reach the main window's shortcuts, so the hosts of a code
// editor (events editor, long-property editor, functions and search panels)
// pass the page's key events here first.
//
// EventJSON is the page's key event object ("ctrlKey", "code" as the browser
// names the key: "KeyS", "F8", "F9"). Runs, first match only and only when
// the command is enabled: Ctrl+S save; Ctrl+F9 compile; F9 (with or without
// Ctrl, so Ctrl+F9 debugs while compiling is disabled) debug; F8 run. True
// when it ran a command: the caller then skips its own handling of the key.
// False without a main window.
bool HandleEditorShortcut(const QString& EventJSON);

} // namespace Vantaro::Designtime
