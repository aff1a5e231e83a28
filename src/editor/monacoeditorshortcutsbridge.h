#pragma once

#include <QString>

class QKeyEvent;

namespace Vantaro::Designtime {

// The shortcut bridge of the code editors: keys pressed inside an editor
// page never reach the main window's shortcuts, so the hosts of a code
// editor (events editor, long-property editor, functions and search panels,
// text documents) pass the page's key-down events here. Taken when pressed,
// not when released: a person may let go of Ctrl before the letter. A
// repeated key-down (a key held) runs nothing.
//
// EventJSON is the page's key event object ("ctrlKey", "code" as the browser
// names the key: "KeyS", "F8", "F9"). Runs, first match only and only when
// the command is enabled: Ctrl+S save; Ctrl+F9 compile; F9 (with or without
// Ctrl, so Ctrl+F9 debugs while compiling is disabled) debug; F8 run. True
// when it ran a command: the caller then skips its own handling of the key.
// False without a main window.
//
// With Editor the command runs once the editor has answered every request
// for its text made before (its answers come in order): a host that stores
// the text at each key release asks first, so Ctrl+S right after the last
// letter saves that letter too. True then means the key is such a command.
bool HandleEditorShortcut(const QString& EventJSON, class TMonacoEditor* Editor = nullptr);
// True for a page's key event HandleEditorShortcut runs a command for: a
// host that holds text back until it is committed commits it first.
bool IsEditorShortcutEvent(const QString& EventJSON);

// True for a key HandleEditorShortcut runs a command for (Ctrl+S, F8, F9,
// Ctrl+F9). An editor page claims such a key before the main window's
// shortcuts see it, so that the command runs through the bridge, after the
// text typed before it.
bool IsEditorShortcutKey(const QKeyEvent* Event);

} // namespace Vantaro::Designtime
