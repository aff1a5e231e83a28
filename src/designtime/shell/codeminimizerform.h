#pragma once

#include "designtime/widgets/formutils.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Vantaro::Designtime {

// The "Code minimizer tool": minifies in place the scripts and style sheets
// of an app's last compile (the output folder OutputDir), in a fixed order,
// stopping at the first file the minifier reports an error for. Files
// before it stay minified; the error shows in the dialog, which stays open
// with OK disabled. Its position is kept in the settings entry
// CodeMinimizerForm (top, left and state).
class TCodeMinimizerForm : public TRoundedCornerForm<QDialog>
{
  Q_OBJECT

public:
  explicit TCodeMinimizerForm(const QString& OutputDir, QWidget* Parent = nullptr);

  // The files in the order they are minified: app.js, applangs.js,
  // fixed.css, scaled.css, pluginscomps.js, pluginscomps.css.
  static QStringList FilesToMinimize(const QString& OutputDir);

  QLabel* TipLabel() const { return FTipLabel; }
  QPlainTextEdit* OutputMemo() const { return FOutputMemo; }
  QPushButton* OkButton() const { return FOkButton; }

  // Runs the minifier over the files (the OK button).
  void OkButtonClick();

  // The Help button: opens a help topic ("dialog-code-minimizer.html").
  std::function<void(TCodeMinimizerForm* Sender, const QString& Topic)> OnShowHelpTopic;

  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QString FOutputDir;
  bool FPositionRestored = false;
  QLabel* FTipLabel = nullptr;
  QPlainTextEdit* FOutputMemo = nullptr;
  QPushButton* FOkButton = nullptr;
};

} // namespace Vantaro::Designtime
