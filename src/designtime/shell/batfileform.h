#pragma once

#include "designtime/widgets/formutils.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace Vantaro::Designtime {

// Writes the batch file that compiles one app with the command-line
// compiler, so that a build can run without the environment:
//   "%COMPILER% %APP%" [/fresh] [/debug] [/minimize]
// with APP and COMPILER set to the quoted project and compiler paths. The
// file is UTF-8 with a byte-order mark, every line ending CR LF.
class TBatFileModule
{
public:
  explicit TBatFileModule(const QString& AppFilePath);

  bool Fresh() const { return FFresh; }
  void SetFresh(bool Value) { FFresh = Value; }
  bool Debug() const { return FDebug; }
  void SetDebug(bool Value) { FDebug = Value; }
  bool Pause() const { return FPause; }
  void SetPause(bool Value) { FPause = Value; }
  bool Minimize() const { return FMinimize; }
  void SetMinimize(bool Value) { FMinimize = Value; }

  QString AppFilePath() const { return FAppFilePath; }

  // The lines of the batch file, without line ends. Throws EArgumentError
  // when the project or compiler path holds a double quote or a line break:
  // no quoting of the command processor can carry those, and a line break
  // would start a command of its own.
  QStringList BatFileLines() const;
  // Writes the batch file to FilePath, replacing it atomically. Throws
  // EArgumentError (see BatFileLines) or EFileError.
  void WriteBatFile(const QString& FilePath) const;
  // Asks for the file name (the project's name with the extension ".bat"
  // proposed), writes the file and shows it selected in the file manager.
  // False when the user cancelled (nothing is written). Throws as
  // WriteBatFile.
  bool SaveBatFile(QWidget* Parent);

  // A path as the value of a quoted SET: '%' doubled, so the command
  // processor does not expand a variable out of a file name.
  static QString BatchQuotedValue(const QString& Path);

private:
  QString FAppFilePath;
  bool FFresh = true;
  bool FDebug = false;
  bool FPause = true;
  bool FMinimize = false;
};

// The "Batch compiler" dialog: chooses the options of the batch file and
// writes it for the app whose project file is AppFilePath. Its options are
// kept in the settings group BatFile, its position in AppBatFileForm.
class TAppBatFileForm : public TRoundedCornerForm<QDialog>
{
  Q_OBJECT

public:
  explicit TAppBatFileForm(const QString& AppFilePath, QWidget* Parent = nullptr);

  QCheckBox* RemoveCacheCheckBox() const { return FRemoveCacheCheckBox; }
  QCheckBox* IncludeDebugCheckbox() const { return FIncludeDebugCheckbox; }
  QCheckBox* IncludeMinimizeCheckBox() const { return FIncludeMinimizeCheckBox; }
  QCheckBox* IncludePauseCheckbox() const { return FIncludePauseCheckbox; }
  QPushButton* OkButton() const { return FOkButton; }

  // Stores the options, then writes the batch file (asking for its name);
  // the dialog closes once a file was written.
  void OkButtonClick();

  // The Help button: opens a help topic ("cli-compiler.html").
  std::function<void(TAppBatFileForm* Sender, const QString& Topic)> OnShowHelpTopic;

  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QString FAppFilePath;
  bool FPositionRestored = false;
  QLabel* FTipLabel = nullptr;
  QCheckBox* FRemoveCacheCheckBox = nullptr;
  QCheckBox* FIncludeDebugCheckbox = nullptr;
  QCheckBox* FIncludeMinimizeCheckBox = nullptr;
  QCheckBox* FIncludePauseCheckbox = nullptr;
  QPushButton* FOkButton = nullptr;
};

} // namespace Vantaro::Designtime
