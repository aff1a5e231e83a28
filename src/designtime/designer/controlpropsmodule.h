#pragma once

#include "designtime/designer/codedocumentmodule.h"
#include "designtime/designer/controlsutils.h"

#include <QString>
#include <QWidget>

namespace Vantaro::Designtime {

class TMonacoEditorForm;

// The form of a long-property editor: one code editor in the language of
// the property's editor kind.
class TControlPropsForm : public QWidget
{
  Q_OBJECT

public:
  TControlPropsForm(const TDesignObject& Control, const QString& PropName, TEditorKind EditorKind,
                    QWidget* Parent = nullptr);

  const TDesignObject& Control() const { return FControl; }
  const QString& PropName() const { return FPropName; }
  TEditorKind EditorKind() const { return FEditorKind; }
  TMonacoEditorForm* CodeEditorForm() const { return FCodeEditorForm; }

  // The editor language of a kind: "javascript", "css", "html", "json",
  // "php", "xml", "bat", "shell", "plaintext".
  static QString EditorLanguage(TEditorKind Kind);

private:
  TDesignObject FControl;
  QString FPropName;
  TEditorKind FEditorKind;
  TMonacoEditorForm* FCodeEditorForm;
};

// The long-property editor of one property of one object (a control's
// Html, a table's Rows, the app's Style, a plug-in property): captioned
// "<object> <property> Property" ("<app> <property> Property" for the app).
// A CSS editor gets the app's CSS selectors as completions.
class TControlPropsModule : public TCodeDocumentModule
{
  Q_OBJECT

public:
  TControlPropsModule(TAppDesignerHost* Host, const TDesignObject& Control, const QString& PropName,
                      TEditorKind EditorKind, QObject* Parent = nullptr);

  TControlPropsForm* ControlPropsForm() const { return FControlPropsForm; }
  const QString& PropName() const { return FControlPropsForm->PropName(); }
  TEditorKind EditorKind() const { return FControlPropsForm->EditorKind(); }
  QString Caption() const override;

protected:
  QString CurrentKey() const override { return PropName(); }
  std::optional<QString> StoredText(const QString& Key) const override;
  bool StoreText(const QString& Key, const QString& Text) override;
  void ResetEditorMetadata() override;
  void ShowHelp() override;

private:
  TControlPropsForm* FControlPropsForm;
};

} // namespace Vantaro::Designtime
