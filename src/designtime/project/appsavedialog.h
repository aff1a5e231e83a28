#pragma once

#include <QString>

namespace Vantaro::Designtime {

// The file-save dialog of the app documents ("Save app", one "App files"
// type "*.kov", default extension "kov", asking before it overwrites). One
// dialog serves every open app: its file name stays from one use to the
// next unless a caller sets it. The environment's registry implements it
// with a real dialog; the model only asks through this interface.
class IAppSaveDialog
{
public:
  virtual ~IAppSaveDialog() = default;

  virtual QString FileName() const = 0;
  virtual void SetFileName(const QString& FileName) = 0;
  // Shows the dialog; true when the user chose a file, which FileName then
  // returns (absolute, with the default extension added when missing).
  virtual bool Execute() = 0;
};

} // namespace Vantaro::Designtime
