#pragma once

#include <QString>
#include <functional>

namespace Vantaro::Shared {

class TRequisitesModule;

using TOnRequisiteError = std::function<void(TRequisitesModule* Sender)>;

// The start-up check of the installation and the first-run setup of the user
// folder. Three program files must exist (the command-line compiler, the
// projects icon, the translation catalogue); the user's Template, Themes,
// Plugins and Samples folders are copied from the program folder when they
// are missing. A user folder that exists is never refreshed: the user's own
// templates, themes, plug-ins and samples are never overwritten.
//
// Contract of CheckRequisites: it never ends the process. On the first failed
// requisite it fires OnRequisiteError once (when assigned), skips the other
// steps and returns false; the program then ends through its ordinary exit
// path with exit code 1, so the settings are still counted and saved. True
// means start-up may continue.
//
// A missing user folder is copied into a temporary sibling
// ("<Name>.partial-<pid>") that is renamed into place only when the whole copy
// succeeded, so a copy cut short (a crash, a full disk, a killed process)
// never leaves a half-filled folder that a later start would take as
// complete. Temporaries left by processes that no longer run are removed
// before the copy is redone.
class TRequisitesModule
{
public:
  TRequisitesModule() = default;
  TRequisitesModule(const TRequisitesModule&) = delete;
  TRequisitesModule& operator=(const TRequisitesModule&) = delete;

  // Fired at most once per CheckRequisites call, with this module as Sender.
  TOnRequisiteError OnRequisiteError;

  // Checks and sets up, in order, stopping at the first failure; may be
  // called again (a folder copied earlier is found and not copied again).
  bool CheckRequisites();

  // Makes sure the folder UserDirPath exists, copying DefaultDirPath to it
  // through a temporary sibling when it does not. False when the copy failed
  // or the folder is still missing afterwards; nothing half-copied remains.
  static bool EnsureUserFolder(const QString& DefaultDirPath, const QString& UserDirPath);

  // The prefix of the temporary siblings of a user folder ("<Name>.partial-").
  static QString PartialPrefix(const QString& UserDirPath);

private:
  bool Fail();
};

// The one requisites module of the run; null while none exists. The program
// that creates it sets it and resets it when freeing it.
extern TRequisitesModule* RequisitesModule;

} // namespace Vantaro::Shared
