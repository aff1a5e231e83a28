#pragma once

#include "designtime/widgets/formutils.h"

#include <QString>

#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Vantaro::Designtime {

// The picker of one stylesheet or script reference of an app: a path or URL
// and a query string (scripts: also the type attribute). Created for one use
// by the files manager, which fills it and reads the fields after OK.
//
// OK is enabled exactly while the path is app-relative ("app/files/..."),
// an http or https URL, or names an existing file that the name rule takes;
// a relative path names a file of BaseDir (the folder of the project file).
class TFilePickerForm : public TRememberedDialog
{
  Q_OBJECT

public:
  QLineEdit* FilePathEdit() const { return FFilePathEdit; }
  QLineEdit* FileQueryEdit() const { return FFileQueryEdit; }
  QPushButton* OkButton() const { return FOkButton; }
  QPushButton* BrowseButton() const { return FBrowseButton; }

  QLabel* ProblemLabel() const { return FProblemLabel; }

  void SetBaseDir(const QString& BaseDir);
  // Why a file at FilePath (absolute) can't be copied into the app, in the
  // compiler's words, or "" when it can: asked of every local file before
  // OK is enabled, its answer shown under the fields.
  void SetNameRule(std::function<QString(const QString& FilePath)> Rule);
  // The path names something OK accepts (see above).
  static bool IsAcceptablePath(const QString& Path, const QString& BaseDir);

protected:
  struct TKind
  {
    const char* Title;
    const char* Tip;
    const char* FilterName;
    const char* FilterMask;
    const char* DialogTitle;
    const char* HelpTopic;
  };
  TFilePickerForm(TConfigEntry Entry, const TKind& Kind, QWidget* Parent);
  // Rows between the query and the tip (the script picker's type).
  QFormLayout* Form() const { return FForm; }

private:
  void UpdateOkButton();
  void Browse();

  TKind FKind;
  QString FBaseDir;
  std::function<QString(const QString&)> FNameRule;
  QLineEdit* FFilePathEdit = nullptr;
  QLabel* FProblemLabel = nullptr;
  QLineEdit* FFileQueryEdit = nullptr;
  QPushButton* FBrowseButton = nullptr;
  QPushButton* FOkButton = nullptr;
  QFormLayout* FForm = nullptr;
};

// "Stylesheet picker".
class TStylesheetPickerForm : public TFilePickerForm
{
  Q_OBJECT

public:
  explicit TStylesheetPickerForm(QWidget* Parent = nullptr);
};

// "JavaScript picker": also the type attribute, "none" by default.
class TJavaScriptPickerForm : public TFilePickerForm
{
  Q_OBJECT

public:
  explicit TJavaScriptPickerForm(QWidget* Parent = nullptr);
  QComboBox* FileTypeComboBox() const { return FFileTypeComboBox; }

private:
  QComboBox* FFileTypeComboBox = nullptr;
};

} // namespace Vantaro::Designtime
