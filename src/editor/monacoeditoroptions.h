#pragma once

#include <QString>

namespace Vantaro::Designtime {

// The options the code editor page gets with "start" and "updateOptions".
// Owned by its TMonacoEditor; hosts change the fields and send them again
// with TMonacoEditor::UpdateOptions.
class TMonacoEditorOptions
{
public:
  QString Theme = QStringLiteral("vs"); // "vs" (light) or "vs-dark"
  QString Language;                     // empty: sent as null (plain text)
  bool ReadOnly = false;
  bool WordWrap = false;
  QString Placeholder;
  bool LineNumbers = true;
  bool ContextMenu = true;
  // Not sent: gates TMonacoEditor::OnDropFile.
  bool AllowDropFiles = false;

  // One compact JSON object: "theme", "language", "placeholder", "readOnly",
  // "lineNumbers", "contextmenu", "wordWrap", then the fixed members
  // "showDeprecated", "automaticLayout" and "dropIntoEditor", in this order
  // (the page passes it to the editor as it is).
  QString ToJSONString() const;
};

} // namespace Vantaro::Designtime
